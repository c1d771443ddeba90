/*
 * Checks the marks page end to end: what each role sees, which requests an action sends and in
 * what order, and what the page shows after the answer. Most tests open the page, note the request
 * count, act through the page's controls, wait until the controller is idle and then compare the
 * traffic and the controller's state. Fixtures build on one another: the plain page, the page with
 * a pending review, the page with a document, and printing on top of the review. Requests pile up
 * on one server during a test, so tests that loop compare counts taken in the same round or look
 * at the latest request. The placement arithmetic is tested by itself, without a page.
 */
#include "app/documents/view/pdf_preview.h"
#include "app/ui/kit/report_desktop.h"
#include "tests/documents/marks/document_marks_fixture.h"
#include "tests/support/private_cupsd.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPrintDialog>
#include <QProgressBar>
#include <QSlider>
#include <QTemporaryDir>

#include <optional>
#include <string>
#include <vector>

namespace rarade::documents::test {
namespace {

// Builds the wire form of a placement. The four doubles are fractions of the page's size, while
// the page number stays an integer.
Json placementJson(qint64 page, double x, double y, double width, double height)
{
    return Json { { "page", page }, { "x", x }, { "y", y }, { "width", width }, { "height", height } };
}

using DocumentMarksPageTest = DocumentMarksFixture;

// Opened from the hub: no source and no section; the owner's pictures, grants and reviews.
TEST_F(DocumentMarksPageTest, WithoutADocumentTheOwnerSeesPicturesGrantsAndPendingReviews)
{
    // The signature flag is sent as the text "true" to show that it does not count. One pending
    // and one approved request go in, and the pending one alone may get a button.
    serveWorkspace(workspace({ { "has_signature", "true" },
        { "requests",
            Json::array({ Json { { "id", "r1" }, { "status", "PENDING" }, { "document_name", "Lease.pdf" } },
                Json { { "id", "r2" }, { "status", "APPROVED" }, { "document_name", "Old.pdf" } } }) } }));
    openMarks();
    EXPECT_EQ(find(QStringLiteral("marks-source")), nullptr);
    EXPECT_EQ(find(QStringLiteral("marks-document")), nullptr);
    EXPECT_TRUE(requestsTo(sourcePath).empty());
    // A flag counts only when it is JSON true.
    EXPECT_EQ(find<QLabel>(QStringLiteral("marks-signature-status"))->text(),
        QStringLiteral("Add your PNG signature"));
    // The personal stamp's flag is false and the office stamp's is true, so these two lines show
    // both wordings.
    EXPECT_EQ(find<QLabel>(QStringLiteral("marks-personal_stamp-status"))->text(), QStringLiteral("PNG"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("marks-stamp-status"))->text(), QStringLiteral("Registered"));
    // User 7 is the owner himself and gets no switch. Of the other two, 9 is in the default grant
    // list and 8 is not.
    EXPECT_EQ(find(QStringLiteral("marks-grant-7")), nullptr);
    ASSERT_TRUE(find<QCheckBox>(QStringLiteral("marks-grant-8")));
    EXPECT_FALSE(find<QCheckBox>(QStringLiteral("marks-grant-8"))->isChecked());
    EXPECT_TRUE(find<QCheckBox>(QStringLiteral("marks-grant-9"))->isChecked());
    EXPECT_TRUE(find(QStringLiteral("marks-review-r1")));
    EXPECT_EQ(find(QStringLiteral("marks-review-r2")), nullptr);
    EXPECT_EQ(find(QStringLiteral("marks-no-reviews")), nullptr);

    // The default workspace has no requests at all, so a refresh must replace the review button
    // with the line that says so.
    serveWorkspace(workspace());
    click(&page(), QStringLiteral("marks-refresh"));
    ASSERT_TRUE(processUntil([this] { return find(QStringLiteral("marks-no-reviews")) != nullptr; }));
    EXPECT_EQ(find<QLabel>(QStringLiteral("marks-no-reviews"))->text(), QStringLiteral("No pending reviews"));
}

TEST_F(DocumentMarksPageTest, RolesDecideThePersonalAndOfficeRows)
{
    struct Case {
        const char *role;
        bool personal;
        bool office;
    };
    // The server gives the same workspace to all three roles, so the differences come from the
    // signed-in role: a secretary has no picture rows, a lawyer has the personal ones, an owner
    // has the office ones too. The reviews heading is there for each of them.
    for (const Case &row : { Case { "SECRETARY", false, false }, Case { "LAWYER", true, false },
             Case { "OFFICE_OWNER", true, true } }) {
        SCOPED_TRACE(row.role);
        signInAs(row.role);
        openMarks();
        EXPECT_EQ(find(QStringLiteral("marks-signature-row")) != nullptr, row.personal);
        EXPECT_EQ(find(QStringLiteral("marks-personal_stamp-row")) != nullptr, row.personal);
        EXPECT_EQ(find(QStringLiteral("marks-stamp-row")) != nullptr, row.office);
        EXPECT_EQ(find(QStringLiteral("marks-grants-heading")) != nullptr, row.office);
        EXPECT_TRUE(find(QStringLiteral("marks-reviews-heading")));
    }
}

// Each upload: the picture's size, who asks, and what happens at the password.
TEST_F(DocumentMarksPageTest, PicturesGoUpOnlyAfterAConfirmedPassword)
{
    // What the test does at the password dialog. With none, no dialog is awaited, either because
    // the file is refused beforehand or because the platform owner is not asked.
    enum class Prompt { none, confirm, cancel, wrong, offline };
    struct Case {
        const char *name;
        const char *role;
        qint64 size;
        Prompt prompt;
        // The requests expected after the first load, in order; empty means that the action must
        // not reach the server.
        std::vector<std::string> sent;
        const char *error;
    };
    const std::string asset = "PUT /api/v1/document-marks/asset";
    const std::string reload = std::string("GET ") + workspacePath;
    // The limit is inclusive: 256,000 bytes pass, while 256,001 and 0 are turned away before the
    // password is asked. An upload that succeeds ends with a fresh read of the workspace, one that
    // fails or is cancelled does not. A refusal by the server adds its status to the message; with
    // no server there is no status to add, and cancelling is no error.
    const std::vector<Case> cases {
        { "exactly the limit", "OFFICE_OWNER", 256'000, Prompt::confirm,
            { "POST /api/v1/auth/reauth", asset, reload }, "" },
        { "one byte over", "OFFICE_OWNER", 256'001, Prompt::none, {}, "Could not complete the action" },
        { "no bytes", "LAWYER", 0, Prompt::none, {}, "Could not complete the action" },
        { "platform owner", "PLATFORM_OWNER", 10, Prompt::none, { asset, reload }, "" },
        { "cancelled", "LAWYER", 10, Prompt::cancel, {}, "" },
        { "refused password", "LAWYER", 10, Prompt::wrong, { "POST /api/v1/auth/reauth" },
            "Action failed. Reload and check permissions and the file. (403)" },
        { "offline", "LAWYER", 10, Prompt::offline, {},
            "Action failed. Reload and check permissions and the file." },
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        // An offline row destroys the server, so a row after it needs a new one with its routes.
        // The page goes first because it belongs to the old session.
        if (!server_) {
            closePage();
            server_ = std::make_unique<FakeOfficeServer>();
            SetUp();
        }
        signInAs(row.role);
        openMarks();
        pickPng(row.size);
        // Taken after the first load, so that the load's own requests stay out of the comparison.
        const size_t before = server_->requests().size();
        const bool platform = QByteArray(row.role) == "PLATFORM_OWNER";
        // The platform owner has no rows of pictures of his own; the operation is what is shown.
        if (platform) {
            marks().uploadAsset(Mark::stamp);
        } else {
            click(&page(), QStringLiteral("marks-signature-upload"));
        }
        if (row.prompt != Prompt::none) {
            QDialog *prompt = dialog("marks-password-dialog");
            ASSERT_TRUE(prompt);
            // The guarded pointer turns null when the dialog destroys its field, so the field can
            // still be asked about after the click.
            QPointer<QLineEdit> field = prompt->findChild<QLineEdit *>(QStringLiteral("marks-password"));
            ASSERT_TRUE(field);
            EXPECT_EQ(field->echoMode(), QLineEdit::Password);
            EXPECT_EQ(field->inputMethodHints(),
                Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
            field->setText(row.prompt == Prompt::wrong ? QStringLiteral("guess") : QStringLiteral("secret"));
            // The server goes away after the dialog is shown and before it is confirmed, so it is
            // the password check itself that cannot be sent.
            if (row.prompt == Prompt::offline) {
                server_.reset();
            }
            click(prompt,
                row.prompt == Prompt::cancel ? QStringLiteral("marks-password-dialog-cancel")
                                             : QStringLiteral("marks-password-dialog-confirm"));
            // The typed password must not linger: directly after the click the field is either
            // gone or empty, and soon afterwards it is destroyed, whichever button was pressed.
            EXPECT_TRUE(!field || field->text().isEmpty());
            EXPECT_TRUE(processUntil([&field] { return field.isNull(); }));
        }
        ASSERT_TRUE(idle());
        EXPECT_EQ(find(QStringLiteral("marks-password-dialog")), nullptr);
        EXPECT_EQ(errorText(), QString::fromUtf8(row.error));
        // Without a server there is no list of requests to compare.
        if (!server_) {
            continue;
        }
        EXPECT_EQ(sentSince(before), row.sent);
        if (row.prompt == Prompt::confirm) {
            EXPECT_EQ(body(requestsTo("/api/v1/auth/reauth").back()), (Json { { "password", "secret" } }));
        }
        const std::vector<FakeRequest> all = server_->requests();
        // Starts at the noted count, so pictures sent in earlier rows are not compared with this
        // row's size. At the limit, 256,000 bytes become 341,336 base64 characters.
        for (size_t i = before; i < all.size(); ++i) {
            if (all.at(i).path == "/api/v1/document-marks/asset") {
                // Compared whole but not printed: the picture is large.
                EXPECT_TRUE(body(all.at(i))
                    == (Json { { "kind", platform ? "stamp" : "signature" },
                        { "png_base64", QByteArray(row.size, 'p').toBase64().toStdString() } }));
            }
        }
    }
}

TEST_F(DocumentMarksPageTest, AGrantSwitchShowsTheServersStateAfterThePassword)
{
    openMarks();
    // The answer changes after the page has loaded and before the click, so the read that follows
    // the PUT returns both 9 and 8. With the old list still served, that read would say that 8 has
    // no grant.
    serveWorkspace(workspace({ { "stamp_grants", Json::array({ "9", "8" }) } }));
    const size_t before = server_->requests().size();
    find<QCheckBox>(QStringLiteral("marks-grant-8"))->click();
    QDialog *prompt = dialog("marks-password-dialog");
    ASSERT_TRUE(prompt);
    prompt->findChild<QLineEdit *>(QStringLiteral("marks-password"))->setText(QStringLiteral("secret"));
    click(prompt, QStringLiteral("marks-password-dialog-confirm"));
    ASSERT_TRUE(idle());
    // One password check comes before the one PUT it pays for, and the workspace is read again
    // last.
    EXPECT_EQ(sentSince(before),
        (std::vector<std::string> { "POST /api/v1/auth/reauth", "PUT /api/v1/document-marks/stamp-grant",
            std::string("GET ") + workspacePath }));
    // The body carries the wanted state for one member, not the whole list of grants.
    EXPECT_EQ(body(requestsTo("/api/v1/document-marks/stamp-grant").front()),
        (Json { { "user_id", "8" }, { "allowed", true } }));
    EXPECT_TRUE(find<QCheckBox>(QStringLiteral("marks-grant-8"))->isChecked());
    EXPECT_EQ(errorText(), QString());
}

// Adds one pending review, r1, with its preview and its approved version 3. The review's own
// answer is left to serveReview, which must run before the review is opened because it decides
// whose review it is.
class DocumentMarksReviewTest : public DocumentMarksFixture {
protected:
    void SetUp() override
    {
        DocumentMarksFixture::SetUp();
        serveWorkspace(workspace({ { "requests",
            Json::array(
                { Json { { "id", "r1" }, { "status", "PENDING" }, { "document_name", "Lease.pdf" } } }) } }));
        server_->route("GET", "/api/v1/document-marks/reviews/r1/preview", bytesReply(a4Pdf(1)));
        server_->route("POST", "/api/v1/document-marks/reviews/r1/approve",
            jsonReply(Json {
                { "document", { { "id", "d1" }, { "version", 3 }, { "name", "Lease signed.pdf" } } } }));
        // The approved file has three pages, the preview one and the source two, so a comparison
        // of bytes cannot pass with the wrong document.
        server_->route("GET", "/api/v1/documents/d1/versions/3/content", bytesReply(approved_));
    }
    void serveReview(const char *lawyer)
    {
        // The workspace's user is 7: with "7" the review can be approved, with another id it can
        // just be closed. The hash is what the approval must send back.
        server_->route("GET", "/api/v1/document-marks/reviews/r1",
            jsonReply(Json { { "lawyer_id", lawyer }, { "expected_sha256", "ab12" } }));
    }
    // Opens the review and approves it; the approved dialog, or null.
    QDialog *approve()
    {
        // Needs an open page and a review served for lawyer 7. Callers have to check the result,
        // since a dialog that does not appear gives null and does not end the test.
        click(&page(), QStringLiteral("marks-review-r1"));
        QDialog *review = dialog("marks-review-dialog");
        if (!review) {
            return nullptr;
        }
        click(review, QStringLiteral("marks-review-approve"));
        return dialog("marks-approved-dialog");
    }
    // Counts all reads since the server started; it means something when compared with a count
    // taken earlier in the same round.
    size_t workspaceReads() const { return requestsTo(workspacePath).size(); }

    const QByteArray approved_ = a4Pdf(3);
};

// The signed-in user is 7 and the review belongs to 8, so the missing approve button comes from
// the lawyer's id and not from the role, which is the owner's.
TEST_F(DocumentMarksReviewTest, AnotherLawyersReviewOffersOnlyClosingAndClosingDoesNotReload)
{
    serveReview("8");
    openMarks();
    const size_t reads = workspaceReads();
    click(&page(), QStringLiteral("marks-review-r1"));
    QDialog *review = dialog("marks-review-dialog");
    ASSERT_TRUE(review);
    EXPECT_TRUE(review->findChild<QPushButton *>(QStringLiteral("marks-review-close")));
    EXPECT_EQ(review->findChild<QPushButton *>(QStringLiteral("marks-review-approve")), nullptr);
    auto *preview = review->findChild<PdfPreview *>();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->width(), 850);
    // A version still under review must not be printable from its preview.
    EXPECT_EQ(preview->findChild<QPushButton *>(QStringLiteral("pdf-print")), nullptr);
    click(review, QStringLiteral("marks-review-close"));
    ASSERT_TRUE(idle());
    EXPECT_TRUE(requestsTo("/api/v1/document-marks/reviews/r1/approve").empty());
    // Closing changes nothing on the server, so the page has no reason to read the workspace
    // again.
    EXPECT_EQ(workspaceReads(), reads);
}

TEST_F(DocumentMarksReviewTest, YourOwnReviewIsApprovedIntoTheFinalVersionWhichPrintsWhereThereIsAPrinter)
{
    serveReview("7");
    for (const bool printer : { true, false }) {
        SCOPED_TRACE(printer);
        // Set before the page and its dialogs are built, so the second round shows that the print
        // button is absent when the desktop reports no printer.
        desktop_.printer = printer;
        openMarks();
        const size_t reads = workspaceReads();
        QDialog *shown = approve();
        ASSERT_TRUE(shown);
        // The hash goes back exactly as the review gave it. The second round approves again on the
        // same server, hence the latest request.
        EXPECT_EQ(body(requestsTo("/api/v1/document-marks/reviews/r1/approve").back()),
            (Json { { "approve", true }, { "expected_sha256", "ab12" } }));
        EXPECT_EQ(shown->windowTitle(), QStringLiteral("Approved final version"));
        auto *preview = shown->findChild<PdfPreview *>();
        ASSERT_TRUE(preview);
        EXPECT_EQ(preview->controller().pages().bytes(), approved_);
        EXPECT_EQ(preview->findChild<QPushButton *>(QStringLiteral("pdf-print")) != nullptr, printer);
        // The dialog is still part of the action; closing it reloads the workspace.
        EXPECT_TRUE(marks().marks().busy);
        // Needed in each round: the action would otherwise still be running when the next page is
        // opened.
        click(shown, QStringLiteral("marks-approved-close"));
        ASSERT_TRUE(idle());
        // Exactly one more read, compared with the count taken in this round after the first load.
        EXPECT_EQ(workspaceReads(), reads + 1);
    }
}

TEST_F(DocumentMarksReviewTest, SaveCopyProposesTheNameAndTellsWhenTheFolderCannotBeWritten)
{
    serveReview("7");
    QTemporaryDir folder;
    struct Case {
        const char *name;
        Json document;
        QString path;
        const char *proposed;
        bool written;
    };
    // A document without a name is proposed as approved.pdf. The last path lies in a folder that
    // does not exist, so the file cannot be created there.
    const std::vector<Case> cases {
        { "named", Json { { "id", "d1" }, { "version", 3 }, { "name", "Lease signed.pdf" } },
            folder.filePath(QStringLiteral("copy.pdf")), "Lease signed.pdf", true },
        { "unnamed", Json { { "id", "d1" }, { "version", 3 } }, folder.filePath(QStringLiteral("other.pdf")),
            "approved.pdf", true },
        { "unwritable", Json { { "id", "d1" }, { "version", 3 } },
            folder.filePath(QStringLiteral("missing/copy.pdf")), "approved.pdf", false },
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        // Routed again for each row, because the proposed name comes from the document in the
        // approval's answer.
        server_->route("POST", "/api/v1/document-marks/reviews/r1/approve",
            jsonReply(Json { { "document", row.document } }));
        // What earlier rows left behind is cleared, so the single question and the notices checked
        // below belong to this row.
        desktop_.asked.clear();
        desktop_.saveAs = row.path;
        notices_.clear();
        openMarks();
        QDialog *shown = approve();
        ASSERT_TRUE(shown);
        click(shown, QStringLiteral("marks-save-copy"));
        // The file is made before its bytes are written: wait for all of them.
        ASSERT_TRUE(processUntil(
            [&] { return QFileInfo(row.path).size() == approved_.size() || !notices_.isEmpty(); }));
        // Asked once, also when writing fails: the failure is told by a notice and not by a second
        // question.
        ASSERT_EQ(desktop_.asked.size(), 1);
        EXPECT_EQ(desktop_.asked.front().name, QString::fromUtf8(row.proposed));
        EXPECT_EQ(desktop_.asked.front().extension, QStringLiteral("pdf"));
        if (row.written) {
            QFile file(row.path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), approved_);
            EXPECT_TRUE(notices_.isEmpty());
        } else {
            // The wording is looked up under its key, so the test checks which message appears and
            // not how it is phrased.
            EXPECT_EQ(notices_, QStringList { context().strings()(QStringLiteral("saveCopyUnavailable")) });
        }
        // Saving leaves the dialog open, so it has to be closed for the action to end before the
        // next row.
        click(shown, QStringLiteral("marks-approved-close"));
        ASSERT_TRUE(idle());
    }
}

TEST(MarkPlacementTest, SliderRangesFollowTheOtherValues)
{
    using Field = MarkPlacement::Field;
    struct Case {
        MarkPlacement placement;
        Field field;
        double low;
        double high;
    };
    // A size starts at 0.02 and ends where the mark would leave the page, but at 0.8 at most: x
    // 0.3 leaves 0.7 for the width, while x 0.1 would leave 0.9 and is cut to 0.8. A position
    // starts at 0 and ends at 1 minus the size, so width 0.25 lets x reach 0.75 and height 0.4
    // lets y reach 0.6.
    const std::vector<Case> cases {
        { { -1, 0.3, 0.2, 0.3, 0.1 }, Field::width, 0.02, 0.7 },
        { { -1, 0.1, 0.2, 0.3, 0.1 }, Field::width, 0.02, 0.8 },
        { { -1, 0.1, 0.5, 0.3, 0.1 }, Field::height, 0.02, 0.5 },
        { { -1, 0.1, 0.1, 0.3, 0.1 }, Field::height, 0.02, 0.8 },
        { { -1, 0.1, 0.1, 0.25, 0.4 }, Field::x, 0.0, 0.75 },
        { { -1, 0.1, 0.1, 0.25, 0.4 }, Field::y, 0.0, 0.6 },
    };
    for (const Case &row : cases) {
        const auto [low, high] = row.placement.range(row.field);
        // Compared with a rounding tolerance, since a difference such as 1 - 0.3 need not equal
        // the written decimal bit for bit.
        EXPECT_DOUBLE_EQ(low, row.low);
        EXPECT_DOUBLE_EQ(high, row.high);
    }
}

// Opens the page with a document, which adds the part with cards, sliders, template and lawyer.
class DocumentMarksSectionTest : public DocumentMarksFixture {
protected:
    DocumentMarksPage &openDocument(Json document = markedDocument())
    {
        DocumentMarksPage &shown = openMarks(std::move(document));
        // Waits for loading to end, not for success, so the test with unreadable bytes can open
        // its page this way too.
        EXPECT_TRUE(
            processUntil([this] { return marks().source() != DocumentMarksController::Source::loading; }));
        return shown;
    }
    // Each value differs from the controller's default for the same mark, so a placement shows at
    // once whether it came from this template or from the defaults.
    static Json courtMemo()
    {
        return Json { { "signature", placementJson(0, 0.5, 0.5, 0.2, 0.1) },
            { "stamp", placementJson(-2, 0.2, 0.3, 0.25, 0.2) },
            { "personal_stamp", placementJson(3, 0.4, 0.6, 0.2, 0.2) } };
    }
};

TEST_F(DocumentMarksSectionTest, TheFirstLoadAppliesTheTemplateOfTheDocumentTypeOrTheDefault)
{
    using Marks = DocumentMarksController;
    // "Other" holds nulls, so if it were applied in place of "Lease" the stamp and the signature's
    // placement would come out differently.
    const Json profiles { { "Lease", courtMemo() },
        { "Other", Json { { "signature", nullptr }, { "stamp", nullptr } } } };
    struct Case {
        const char *name;
        Json extra;
        bool canStamp;
        QString templateName;
        bool stamp;
        bool personal;
        MarkPlacement signature;
    };
    const MarkPlacement memoSignature { 0, 0.5, 0.5, 0.2, 0.1 };
    // The template named after the document's type wins even when another is the default; the
    // default is used when no name fits. With neither, the name is "Court request", the signature
    // alone is on and the built-in placements stand. Without the right to stamp, the rest of the
    // template is applied but the office stamp stays off.
    const std::vector<Case> cases {
        { "named after the type", Json { { "profiles", profiles }, { "default_profile", "Other" } }, true,
            QStringLiteral("Lease"), true, true, memoSignature },
        { "the default",
            Json { { "profiles", Json { { "Memo", courtMemo() } } }, { "default_profile", "Memo" } }, true,
            QStringLiteral("Memo"), true, true, memoSignature },
        { "neither", Json { { "profiles", Json { { "Memo", courtMemo() } } } }, true,
            QStringLiteral("Court request"), false, false, Marks::defaultSignature },
        { "no stamp right", Json { { "profiles", profiles } }, false, QStringLiteral("Lease"), false, true,
            memoSignature },
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        Json answer = workspace(row.extra);
        // Set after the merge, so the row's right to stamp holds whatever its extra keys are.
        answer["can_stamp"] = row.canStamp;
        serveWorkspace(answer);
        // Opened anew for each row, because a template is applied by a page's first load and not
        // by later ones.
        openDocument();
        const auto &s = marks().marks();
        EXPECT_EQ(s.templateName, row.templateName);
        EXPECT_TRUE(s.signatureOn);
        EXPECT_EQ(s.stampOn, row.stamp);
        EXPECT_EQ(s.personalStampOn, row.personal);
        EXPECT_EQ(s.signature, row.signature);
        // The signed-in owner is preselected as the lawyer, being member 7 of the workspace.
        EXPECT_EQ(s.lawyerId, std::optional<QString>(QStringLiteral("7")));
        if (row.stamp) {
            EXPECT_EQ(s.stamp, (MarkPlacement { -2, 0.2, 0.3, 0.25, 0.2 }));
        } else {
            // A stamp left off keeps the built-in placement; the template's values are not stored
            // behind the switch.
            EXPECT_EQ(s.stamp, Marks::defaultStamp);
            EXPECT_FALSE(find<QCheckBox>(QStringLiteral("marks-stamp"))->isChecked());
        }
        // The personal stamp follows the template although the workspace says that no such picture
        // is registered.
        EXPECT_EQ(s.personalStamp,
            row.personal ? MarkPlacement({ 3, 0.4, 0.6, 0.2, 0.2 }) : Marks::defaultPersonalStamp);
        EXPECT_EQ(find<QLineEdit>(QStringLiteral("marks-template-name"))->text(), row.templateName);
    }
}

TEST_F(DocumentMarksSectionTest, TheDefaultsAndTheCardsSliders)
{
    using Marks = DocumentMarksController;
    EXPECT_EQ(Marks::defaultSignature, (MarkPlacement { -1, 0.6, 0.75, 0.3, 0.12 }));
    EXPECT_EQ(Marks::defaultPersonalStamp, (MarkPlacement { -1, 0.12, 0.58, 0.27, 0.15 }));
    EXPECT_EQ(Marks::defaultStamp, (MarkPlacement { -1, 0.12, 0.75, 0.27, 0.15 }));
    openDocument();
    auto *page = find<QComboBox>(QStringLiteral("marks-signature-page"));
    ASSERT_TRUE(page);
    // The entries run from -2 to 49, so entry i holds page i - 2: entry 1 is the default -1 and
    // entry 51 is 49.
    ASSERT_EQ(page->count(), 52);
    EXPECT_EQ(page->itemData(0).toLongLong(), -2);
    EXPECT_EQ(page->itemData(1).toLongLong(), -1);
    EXPECT_EQ(page->itemData(51).toLongLong(), 49);
    EXPECT_EQ(page->currentIndex(), 1);
    auto *x = find<QSlider>(QStringLiteral("marks-signature-x"));
    auto *width = find<QSlider>(QStringLiteral("marks-signature-width"));
    auto *widthValue = find<QLabel>(QStringLiteral("marks-signature-width-value"));
    EXPECT_EQ(widthValue->text(), QStringLiteral("30%"));
    // The sliders count in ten-thousandths: 3000 is 0.3, which leaves the width between 0.02 and
    // 0.7, or 200 and 7000.
    x->setValue(3000);
    EXPECT_EQ(width->minimum(), 200);
    EXPECT_EQ(width->maximum(), 7000);
    // At x 0.1 there is room for 0.9, but the width's own ceiling of 0.8 makes the maximum 8000.
    x->setValue(1000);
    EXPECT_EQ(width->maximum(), 8000);
    // The state keeps 0.3333 while the label rounds to whole percent. The limits work the other
    // way too: x may now reach 10000 - 3333 = 6667.
    width->setValue(3333);
    EXPECT_EQ(marks().marks().signature.width, 0.3333);
    EXPECT_EQ(widthValue->text(), QStringLiteral("33%"));
    EXPECT_EQ(x->maximum(), 6667);
    // Setting the index from code does not emit activated, which Qt sends for a user's choice, so
    // the test emits it. Entry 4 is page 2.
    page->setCurrentIndex(4);
    emit page->activated(4);
    EXPECT_EQ(marks().marks().signature.page, 2);
}

TEST_F(DocumentMarksSectionTest, ChoosingATemplateKeepsThePersonalStampAndLaterLoadsKeepTheChoices)
{
    Json answer = workspace({ { "profiles", Json { { "Memo", courtMemo() } } } });
    // Without the right to stamp, choosing the template must leave its office stamp off.
    answer["can_stamp"] = false;
    serveWorkspace(answer);
    // No profile is called "Lease" and there is no default, so the page starts from the built-in
    // placements.
    openDocument();
    find<QCheckBox>(QStringLiteral("marks-personal_stamp"))->click();
    ASSERT_TRUE(find<QSlider>(QStringLiteral("marks-personal_stamp-x")));
    // Moves x to 0.05, a value found in neither the defaults nor the template, so it can be
    // recognised after the template is chosen.
    find<QSlider>(QStringLiteral("marks-personal_stamp-x"))->setValue(500);
    auto *chooser = find<QComboBox>(QStringLiteral("marks-template"));
    ASSERT_TRUE(chooser);
    chooser->setCurrentIndex(0);
    emit chooser->activated(0);
    // A reference to the live state: the checks further down see what the reload made of it, while
    // the copy called before keeps the earlier values.
    const auto &s = marks().marks();
    EXPECT_EQ(s.templateName, QStringLiteral("Memo"));
    EXPECT_TRUE(s.signatureOn);
    EXPECT_FALSE(s.stampOn);
    EXPECT_TRUE(s.personalStampOn);
    // x is still 0.05 and the rest is still the default; the template's own personal stamp, at x
    // 0.4, is not taken, while its signature is.
    EXPECT_EQ(s.personalStamp, (MarkPlacement { -1, 0.05, 0.58, 0.27, 0.15 }));
    EXPECT_EQ(s.signature, (MarkPlacement { 0, 0.5, 0.5, 0.2, 0.1 }));

    find<QComboBox>(QStringLiteral("marks-lawyer"))->setCurrentIndex(1);
    emit find<QComboBox>(QStringLiteral("marks-lawyer"))->activated(1);
    find<QLineEdit>(QStringLiteral("marks-template-name"))->setText(QStringLiteral("Mine"));
    // Setting the text from code emits no textEdited, so the edit is announced by hand as the
    // combo boxes' choices are.
    emit find<QLineEdit>(QStringLiteral("marks-template-name"))->textEdited(QStringLiteral("Mine"));
    const DocumentMarksController::MarksState before = s;
    // The new answer has no signature, no profiles and the right to stamp again, so a page that
    // ran its first-load choices once more would lose what was chosen.
    serveWorkspace(workspace({ { "has_signature", false } }));
    click(&page(), QStringLiteral("marks-refresh"));
    // Seeing the flag change proves that the new answer has been taken in; being idle would not
    // show that by itself.
    ASSERT_TRUE(processUntil([this] { return !marks().flag("has_signature"); }));
    ASSERT_TRUE(idle());
    // The switch stays on although the server now says that there is no signature.
    EXPECT_TRUE(s.signatureOn);
    EXPECT_EQ(s.personalStampOn, before.personalStampOn);
    EXPECT_EQ(s.personalStamp, before.personalStamp);
    EXPECT_EQ(s.signature, before.signature);
    EXPECT_EQ(s.lawyerId, std::optional<QString>(QStringLiteral("8")));
    EXPECT_EQ(s.templateName, QStringLiteral("Mine"));
}

TEST_F(DocumentMarksSectionTest, WithEverySwitchOffOnlyTheTemplateCanBeSavedWithoutAPassword)
{
    // Without a registered signature the first load leaves that switch off, and no template turns
    // on the stamps, so there is nothing to prepare.
    Json answer = workspace({ { "has_signature", false } });
    serveWorkspace(answer);
    openDocument();
    auto *prepare = find<QPushButton>(QStringLiteral("marks-prepare"));
    ASSERT_TRUE(prepare);
    EXPECT_FALSE(prepare->isEnabled());
    const size_t before = server_->requests().size();
    click(&page(), QStringLiteral("marks-save-template"));
    ASSERT_TRUE(idle());
    // Saving a template asks for no password: the PUT goes out directly and the workspace is read
    // again.
    EXPECT_EQ(sentSince(before),
        (std::vector<std::string> {
            "PUT /api/v1/document-marks/profile", std::string("GET ") + workspacePath }));
    // Compared as text, which also shows what is left out: marks that are off are sent as null,
    // and there is no personal_stamp key.
    EXPECT_EQ(body(requestsTo("/api/v1/document-marks/profile").front()).dump(),
        R"({"name":"Court request","signature":null,"stamp":null})");
    EXPECT_EQ(find(QStringLiteral("marks-password-dialog")), nullptr);
}

TEST_F(DocumentMarksSectionTest, PrepareSendsThePayloadAndOpensTheReviewOfTheAnswer)
{
    serveWorkspace(workspace({ { "has_stamp", true } }));
    // The answer's id is not among the workspace's requests, so the review dialog that opens can
    // only have come from the answer.
    server_->route("POST", "/api/v1/document-marks/prepare", jsonReply(R"({"id":"r9"})"));
    server_->route(
        "GET", "/api/v1/document-marks/reviews/r9", jsonReply(R"({"lawyer_id":"7","expected_sha256":"x"})"));
    server_->route("GET", "/api/v1/document-marks/reviews/r9/preview", bytesReply(a4Pdf(1)));
    openDocument();
    find<QCheckBox>(QStringLiteral("marks-stamp"))->click();
    find<QCheckBox>(QStringLiteral("marks-personal_stamp"))->click();
    // The spaces around the name must be gone from the payload.
    find<QLineEdit>(QStringLiteral("marks-template-name"))->setText(QStringLiteral("  Appeal  "));
    emit find<QLineEdit>(QStringLiteral("marks-template-name"))->textEdited(QStringLiteral("  Appeal  "));
    click(&page(), QStringLiteral("marks-prepare"));
    QDialog *review = dialog("marks-review-dialog");
    ASSERT_TRUE(review);
    // The review belongs to the same action as the preparation, so the page stays busy until it is
    // closed.
    EXPECT_TRUE(marks().marks().busy);
    const Json sent = body(requestsTo("/api/v1/document-marks/prepare").front());
    const auto &d = DocumentMarksController::defaultSignature;
    const auto &st = DocumentMarksController::defaultStamp;
    const auto &ps = DocumentMarksController::defaultPersonalStamp;
    // No slider was moved, so the three placements are the controller's defaults. The version
    // comes from the opened document, and the lawyer is the owner himself.
    EXPECT_EQ(sent,
        (Json { { "name", "Appeal" }, { "signature", placementJson(d.page, d.x, d.y, d.width, d.height) },
            { "stamp", placementJson(st.page, st.x, st.y, st.width, st.height) },
            { "personal_stamp", placementJson(ps.page, ps.x, ps.y, ps.width, ps.height) },
            { "document_id", "d1" }, { "expected_version", 2 }, { "lawyer_id", "7" } }));
    click(review, QStringLiteral("marks-review-close"));
    ASSERT_TRUE(idle());
}

TEST_F(DocumentMarksSectionTest, ASecretaryChoosesTheLawyerFromLawyersAndOwnersBeforePreparing)
{
    signInAs("SECRETARY");
    openDocument();
    auto *lawyer = find<QComboBox>(QStringLiteral("marks-lawyer"));
    ASSERT_TRUE(lawyer);
    // Nobody is preselected for a secretary, so index -1 is expected although the list has
    // entries.
    EXPECT_EQ(lawyer->currentIndex(), -1);
    // The owner and the lawyer are offered; member 9, a secretary, is left out.
    ASSERT_EQ(lawyer->count(), 2);
    EXPECT_EQ(lawyer->itemData(0).toString(), QStringLiteral("7"));
    EXPECT_EQ(lawyer->itemData(1).toString(), QStringLiteral("8"));
    // The signature is already on, so the missing lawyer is what keeps the button disabled;
    // choosing one enables it.
    EXPECT_TRUE(marks().marks().signatureOn);
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("marks-prepare"))->isEnabled());
    lawyer->setCurrentIndex(1);
    emit lawyer->activated(1);
    EXPECT_TRUE(find<QPushButton>(QStringLiteral("marks-prepare"))->isEnabled());
}

TEST_F(DocumentMarksSectionTest, RemovingTheSignatureAsksFirstAndThenClosesThePage)
{
    // Replaces the fixture's answer, which says that the signature cannot be removed, before the
    // page asks.
    server_->route(
        "GET", "/api/v1/document-marks/documents/d1/signature", jsonReply(R"({"can_remove":true})"));
    server_->route("POST", "/api/v1/document-marks/documents/d1/remove-signature", jsonReply("{}"));
    openDocument();
    // The right to remove comes from a request of its own, so the button may appear after the page
    // has loaded.
    ASSERT_TRUE(processUntil([this] { return find(QStringLiteral("marks-remove-signature")) != nullptr; }));
    EXPECT_EQ(find<QPushButton>(QStringLiteral("marks-remove-signature"))->text(),
        QStringLiteral("Remove my signature and save a new version"));
    // Cancelling comes first, while the page is still open, and must send nothing; confirming then
    // ends with the page closed.
    for (const bool confirm : { false, true }) {
        SCOPED_TRACE(confirm);
        click(&page(), QStringLiteral("marks-remove-signature"));
        QDialog *ask = dialog("marks-remove-dialog");
        ASSERT_TRUE(ask);
        click(ask,
            confirm ? QStringLiteral("marks-remove-dialog-confirm")
                    : QStringLiteral("marks-remove-dialog-cancel"));
        if (!confirm) {
            ASSERT_TRUE(idle());
            EXPECT_TRUE(requestsTo("/api/v1/document-marks/documents/d1/remove-signature").empty());
        }
    }
    // Looks at openedPage directly, since page() and idle() need a page and this one is about to
    // disappear.
    ASSERT_TRUE(processUntil([this] { return openedPage() == nullptr; }));
    EXPECT_EQ(body(requestsTo("/api/v1/document-marks/documents/d1/remove-signature").front()),
        (Json { { "expected_version", 2 } }));
}

TEST_F(DocumentMarksSectionTest, TheSourceIsFetchedFirstAndBytesThatAreNoPdfOfferARetry)
{
    // Four bytes that begin like a PDF but hold no document, so the download succeeds and opening
    // the pages fails.
    server_->route("GET", sourcePath, bytesReply("%PDF"));
    openDocument();
    std::vector<QByteArray> marksPaths;
    for (const FakeRequest &request : server_->requests()) {
        // Other requests of the opening page are left out; what counts is that the source was
        // asked for before the workspace.
        if (request.path == sourcePath || request.path == workspacePath) {
            marksPaths.push_back(request.path);
        }
    }
    EXPECT_EQ(marksPaths, (std::vector<QByteArray> { sourcePath, workspacePath }));
    auto *retry = find<QPushButton>(QStringLiteral("marks-source-retry"));
    ASSERT_TRUE(retry);
    EXPECT_EQ(retry->text(), QStringLiteral("Could not open document pages · Retry"));
    EXPECT_EQ(find<QWidget>(QStringLiteral("marks-source"))->height(), 258);
    // Good bytes are routed before the click, so the retry's own request finds them: two reads of
    // the source in all.
    server_->route("GET", sourcePath, bytesReply(source_));
    retry->click();
    ASSERT_TRUE(processUntil([this] { return marks().source() == DocumentMarksController::Source::ready; }));
    EXPECT_EQ(requestsTo(sourcePath).size(), 2U);
    auto *preview = find<QWidget>(QStringLiteral("marks-source"))->findChild<PdfPreview *>();
    ASSERT_TRUE(preview);
    // The source is shown without a print button, as the review's preview is.
    EXPECT_EQ(preview->findChild<QPushButton *>(QStringLiteral("pdf-print")), nullptr);
}

TEST_F(DocumentMarksPageTest, AFailedFirstLoadOffersItsTextToLoadAgain)
{
    server_->route("GET", workspacePath, jsonReply(R"({"detail":"no"})", 403));
    // A refused first load also ends with the controller idle, so the wait inside openMarks
    // succeeds here.
    openMarks();
    auto *retry = find<QPushButton>(QStringLiteral("marks-retry"));
    ASSERT_TRUE(retry);
    EXPECT_EQ(
        retry->text(), QStringLiteral("Action failed. Reload and check permissions and the file. (403)"));
    serveWorkspace(workspace());
    retry->click();
    // The explanation belongs to the loaded page; its arrival shows that the second read replaced
    // the retry button.
    ASSERT_TRUE(processUntil([this] { return find(QStringLiteral("marks-explanation")) != nullptr; }));
    EXPECT_EQ(requestsTo(workspacePath).size(), 2U);
}

TEST_F(DocumentMarksPageTest, OneActionAtATimeWithEveryControlDisabledAndClosingEndsItQuietly)
{
    FakeReply held = jsonReply("{}");
    // The server receives the request but keeps its reply back, so the action stays unfinished for
    // as long as the test needs.
    held.holdUntilReleased = true;
    server_->route("PUT", "/api/v1/document-marks/profile", held);
    openMarks(markedDocument());
    auto *save = find<QPushButton>(QStringLiteral("marks-save-template"));
    save->click();
    // Waits until the request has reached the server, so that what follows happens in the middle
    // of the action.
    ASSERT_TRUE(processUntil([this] { return !requestsTo("/api/v1/document-marks/profile").empty(); }));
    // The click meets a disabled button, while the two direct calls pass by the buttons and reach
    // the controller, which has to refuse them itself.
    save->click();
    marks().saveTemplate();
    marks().reload();
    for (const char *key :
        { "marks-save-template", "marks-prepare", "marks-refresh", "marks-signature-upload" }) {
        EXPECT_FALSE(find<QWidget>(QLatin1String(key))->isEnabled()) << key;
    }
    for (QWidget *control : page().findChildren<QSlider *>()) {
        EXPECT_FALSE(control->isEnabled());
    }
    for (QWidget *control : page().findChildren<QComboBox *>()) {
        EXPECT_FALSE(control->isEnabled());
    }
    for (QCheckBox *control : page().findChildren<QCheckBox *>()) {
        // Check boxes that are hidden within the page are left out, since nobody can press them.
        if (control->isVisibleTo(&page())) {
            EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
        }
    }
    // Counted before closing, so that a reload started by the late reply would show as one more
    // read.
    const size_t reads = requestsTo(workspacePath).size();
    // The page goes while its request is still held, and the reply is released afterwards. It must
    // cause no second save, no reload and no notice.
    closePage();
    server_->releaseAll();
    ASSERT_TRUE(settlesWithoutWaiting([] { return true; }));
    EXPECT_EQ(requestsTo("/api/v1/document-marks/profile").size(), 1U);
    EXPECT_EQ(requestsTo(workspacePath).size(), reads);
    EXPECT_TRUE(notices_.isEmpty());
}

TEST_F(DocumentMarksPageTest, InArabicThePageReadsRightToLeft)
{
    // Must be set before the page is opened, as its texts and direction come from it.
    language_ = "ar";
    openMarks(markedDocument());
    EXPECT_TRUE(laidOutRightToLeft(&page()));
    EXPECT_EQ(find<QLabel>(QStringLiteral("marks-explanation"))->text(),
        QStringLiteral(
            "توقيع وختم بصري على PDF. تُحفظ النسخة الأصلية. لا تُحفظ أو تُطبع النسخة النهائية إلا بعد "
            "اعتماد المحامي؛ هذه الميزة لا تنشئ شهادة توقيع رقمي."));
    QWidget *save = find(QStringLiteral("marks-save-template"));
    QWidget *prepare = find(QStringLiteral("marks-prepare"));
    // The positions may still change after the load, so the check is polled first and then made
    // once more as the expectation.
    processUntil([&] { return bool(firstColumnOnTheRight(save, prepare)); });
    EXPECT_TRUE(firstColumnOnTheRight(save, prepare));
}

} // namespace
} // namespace rarade::documents::test

namespace rarade::documents::test {
namespace {

// The approved copy goes through the program's one print seam to the system's printers unchanged.
class DocumentMarksPrintTest : public DocumentMarksReviewTest {
protected:
    void SetUp() override
    {
        DocumentMarksReviewTest::SetUp();
        // A skip returns from here at once and the test body does not run, so cups_ may stay null
        // without being used.
        if (!PrivateCupsd::available()) {
            GTEST_SKIP() << "no cupsd";
        }
        cups_ = std::make_unique<PrivateCupsd>();
        // The fake desktop passes the print on to the system's real one, so the job leaves through
        // the same path as in the program.
        desktop_.printThrough = &ReportDesktop::system();
        // Lawyer 7 is the signed-in user, without which approve would find no button to click.
        serveReview("7");
    }
    std::unique_ptr<PrivateCupsd> cups_;
};

TEST_F(DocumentMarksPrintTest, TheApprovedCopyArrivesByteForByteUnderTheDocumentsName)
{
    openMarks();
    QDialog *shown = approve();
    ASSERT_TRUE(shown);
    auto *print = shown->findChild<QPushButton *>(QStringLiteral("pdf-print"));
    ASSERT_TRUE(print);
    print->click();
    QPrintDialog *chooser = nullptr;
    // The system's print dialog is looked for below the approved dialog and accepted by code,
    // since nobody is there to press its button.
    ASSERT_TRUE(processUntil([&] {
        chooser = shown->findChild<QPrintDialog *>();
        return chooser && chooser->isVisible();
    }));
    chooser->accept();
    // The job passes through a separate print server, so it gets up to thirty seconds.
    ASSERT_TRUE(processUntil([&] { return cups_->jobArrived(); }, std::chrono::seconds(30)));
    // Three-page bytes are compared as a plain condition, so a mismatch does not fill the log with
    // them.
    EXPECT_TRUE(cups_->read() == approved_);
    // The job's title is the name that the approval's answer gave, not the name of the document
    // that was opened.
    EXPECT_EQ(cups_->read(QStringLiteral(".title")), "Lease signed.pdf");
    // Printing does not end the action; the dialog must still be closed before the page is idle.
    click(shown, QStringLiteral("marks-approved-close"));
    ASSERT_TRUE(idle());
}

} // namespace
} // namespace rarade::documents::test
