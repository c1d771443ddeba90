/*
 * Drives the review page of one template revision: what it offers to whom, approval, the Word copy
 * and the independent preview. The fixture signs a user in, points the Word handling at temporary
 * folders and a recording opener, and opens the page with callbacks that count edits and collect
 * results. Tests click buttons by object name and wait on the event loop for a message, a finish
 * result or an opened path. The preview tests start a real child program, and the test itself then
 * talks to the address handed to that child.
 */
#include "app/native/desktop_open.h"
#include "app/offline/word_autosave.h"
#include "app/offline/word_document.h"
#include "app/templates/template_preview.h"
#include "app/templates/template_revision_review.h"
#include "app/templates/template_revision_review_controller.h"
#include "tests/support/page_test.h"
#include "tests/templates/template_preview_test_support.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

namespace rarade::test {
namespace {

using templates::TemplateRevisionReview;

// The desktop as the tests see it: it opens nothing and keeps the paths it was given.
class RecordingOpener final : public native::DesktopOpener {
public:
    // Answers Opened at once, so the caller carries on as after a real success and no application
    // starts.
    Task<native::DesktopOpenResult> open(QString path, QString mimeType) override
    {
        Q_UNUSED(mimeType);
        opened << path;
        co_return native::DesktopOpenResult::Opened;
    }
    QStringList opened;
};

// The space after \x04 ends the escape. A hex digit there would be read as part of the same
// character.
const QByteArray wordBytes = QByteArrayLiteral("PK\x03\x04 a template's Word copy");

// A fresh copy per call, so a test may change or erase members freely. The id "rev-7" is also part
// of the routed paths, and title and revision together make the window title "Notice · 3".
Json draftRevision()
{
    return Json { { "id", "rev-7" }, { "slot", 2 }, { "revision", 3 }, { "approved", false },
        { "title", "Notice" }, { "body", "Dear {{client_name}}" },
        { "uncertainties", Json::array({ "Check the court's name", "Is the hearing date right?" }) } };
}

// The digest is a separate argument, not computed from the bytes, so that a test can send content
// and digest that disagree.
Json wordAnswer(const QByteArray &bytes, const QString &digest, const char *name = "Notice.docx")
{
    return Json { { "content_base64", json::toStd(QString::fromLatin1(bytes.toBase64())) },
        { "sha256", json::toStd(digest) }, { "name", name } };
}

class TemplateReviewTest : public PageTest {
protected:
    void SetUp() override
    {
        // The signed-in user may read and write documents in all these tests. Whether the page
        // offers approval is varied through canManage, not through these permissions.
        signIn(officeUser(Json::array({ "documents.read", "documents.write" })));
        offline::WordDocuments::Options documents;
        documents.root = folder_.filePath(QStringLiteral("copies"));
        documents.temporaryFolder = folder_.filePath(QStringLiteral("temporary"));
        documents.opener = opener_;
        offline::WordAutoSaveOptions options;
        options.documents = std::make_shared<offline::WordDocuments>(std::move(documents));
        options.clock = &time_;
        options.timers = &time_;
        // Sets up the session's Word handling before any review opens. The later call with the
        // session alone reaches this same instance, so its entries reflect what the review did.
        offline::wordAutoSaveFor(*session_, std::move(options));
    }

    // Points review_ at the newest page and hooks up both outcomes: edits_ counts calls of the
    // edit action, finished_ keeps each result the page ends with. The two are not reset here, so
    // they add up over several openings in one test. A test that opens a second review calls
    // closePage() first.
    TemplateRevisionReview &openReview(Json revision = draftRevision(), bool canManage = true)
    {
        review_ = &open<TemplateRevisionReview>(std::move(revision), canManage, [this] { ++edits_; });
        review_->watchFinish([this](const Json &result) { finished_.push_back(result); });
        return *review_;
    }
    // Looks in the current review only and gives null if the button was not built; the screen test
    // relies on that for "not offered".
    QPushButton *button(const char *name) const
    {
        return review_->findChild<QPushButton *>(QLatin1String(name));
    }
    QCheckBox *box() const { return review_->findChild<QCheckBox *>(QStringLiteral("template-reviewed")); }
    std::optional<QString> message() const { return review_->controller().message(); }
    void routeWord(const Json &answer)
    {
        server_->route("GET", "/api/v1/document-templates/revisions/rev-7/word", jsonReply(answer));
    }

    QTemporaryDir folder_;
    // Shared with the Word documents object, so the test can read the paths that object passed on.
    std::shared_ptr<RecordingOpener> opener_ = std::make_shared<RecordingOpener>();
    TemplateRevisionReview *review_ = nullptr;
    int edits_ = 0;
    std::vector<Json> finished_;
};

struct ScreenCase {
    const char *name;
    bool canManage;
    bool approved;
    // The box flag stands for both the tick box and the approve button, which must appear together
    // or not at all.
    bool edit, note, box;
};

// TemplateReviewTest is not a parameterized fixture, so the parameter interface is mixed in here;
// TEST_P needs both.
class TemplateReviewScreen : public TemplateReviewTest, public ::testing::WithParamInterface<ScreenCase> { };

TEST_P(TemplateReviewScreen, OffersApprovalOnlyToAManagerOfADraft)
{
    const ScreenCase &c = GetParam();
    Json revision = draftRevision();
    revision["approved"] = c.approved;
    openReview(revision, c.canManage);
    EXPECT_EQ(review_->windowTitle(), QStringLiteral("Notice · 3"));
    EXPECT_TRUE(button("open-template-word"));
    EXPECT_TRUE(button("open-template-preview"));
    EXPECT_EQ(button("edit-template-revision") != nullptr, c.edit);
    EXPECT_EQ(review_->findChild<QLabel *>(QStringLiteral("template-approved-note")) != nullptr, c.note);
    EXPECT_EQ(box() != nullptr, c.box);
    EXPECT_EQ(button("approve-template") != nullptr, c.box);
    if (c.note) {
        EXPECT_EQ(review_->findChild<QLabel *>(QStringLiteral("template-approved-note"))->text(),
            QStringLiteral("Approved. Editing creates a new draft."));
    }
}

// Editing follows canManage alone. The note needs a manager and an approved revision, the box a
// manager and a draft. A reader gets neither edit button, note nor box, whatever the revision's
// state.
INSTANTIATE_TEST_SUITE_P(Reviews, TemplateReviewScreen,
    ::testing::Values(ScreenCase { "reader", false, false, false, false, false },
        ScreenCase { "readerOfApproved", false, true, false, false, false },
        ScreenCase { "managerOfApproved", true, true, true, true, false },
        ScreenCase { "managerOfDraft", true, false, true, false, true }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TemplateReviewTest, ShowsTheWordingAndEachPointToCheck)
{
    openReview();
    EXPECT_EQ(review_->findChild<QLabel *>(QStringLiteral("template-body"))->text(),
        QStringLiteral("Dear {{client_name}}"));
    // The names count from zero, so "template-uncertainty-1" is the second point of the draft.
    EXPECT_EQ(review_->findChild<QLabel *>(QStringLiteral("template-uncertainty-1"))->text(),
        QStringLiteral("Is the hearing date right?"));
    closePage();
    Json plain = draftRevision();
    // The key is removed, not emptied: a revision without it must open and simply show no points.
    plain.erase("uncertainties");
    openReview(plain);
    EXPECT_FALSE(review_->findChild<QLabel *>(QStringLiteral("template-uncertainty-0")));
}

TEST_F(TemplateReviewTest, ApprovalNeedsTheTickAndClosesTheReview)
{
    server_->route("POST", "/api/v1/document-templates/revisions/rev-7/approve", jsonReply(Json::object()));
    openReview();
    EXPECT_FALSE(button("approve-template")->isEnabled());
    box()->setChecked(true);
    EXPECT_TRUE(button("approve-template")->isEnabled());
    box()->setChecked(false);
    EXPECT_FALSE(button("approve-template")->isEnabled());
    box()->setChecked(true);
    button("approve-template")->click();
    // Checked straight after the click, before the event loop runs again, so the answer cannot
    // have ended the busy state yet.
    EXPECT_FALSE(box()->isEnabled()) << "busy";
    ASSERT_TRUE(processUntil([&] { return !finished_.empty(); }));
    const auto posts = requestsTo("/api/v1/document-templates/revisions/rev-7/approve", "POST");
    // Exactly one request, and its body states the tick explicitly. The page then finishes with
    // true, which is how its opener learns of the approval.
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(json::parse(posts.front().body), (Json { { "reviewed", true } }));
    EXPECT_EQ(finished_, std::vector<Json> { Json(true) });
}

TEST_F(TemplateReviewTest, ARefusedApprovalStaysOpenWithItsMessage)
{
    server_->route("POST", "/api/v1/document-templates/revisions/rev-7/approve",
        jsonReply(Json { { "error", "conflict" } }, 409));
    openReview();
    box()->setChecked(true);
    button("approve-template")->click();
    ASSERT_TRUE(processUntil([&] { return message().has_value(); }));
    EXPECT_EQ(message(), QStringLiteral("Could not approve. Retry."));
    // isVisibleTo asks whether the label would show if the review did, so the result does not
    // depend on the windows around it.
    EXPECT_TRUE(
        review_->findChild<QLabel *>(QStringLiteral("template-review-message"))->isVisibleTo(review_));
    EXPECT_TRUE(finished_.empty());
    // The tick survives the refusal, so the user can press approve again without going through the
    // box once more.
    EXPECT_TRUE(box()->isChecked());
    EXPECT_TRUE(button("approve-template")->isEnabled());
}

TEST_F(TemplateReviewTest, EditingRunsTheLibrarysActionAndTheReviewStays)
{
    openReview();
    button("edit-template-revision")->click();
    EXPECT_EQ(edits_, 1);
    EXPECT_TRUE(finished_.empty());
}

struct WordCase {
    const char *name;
    Json answer;
};

class TemplateReviewWordRefused : public TemplateReviewTest,
                                  public ::testing::WithParamInterface<WordCase> { };

TEST_P(TemplateReviewWordRefused, NothingIsOpened)
{
    routeWord(GetParam().answer);
    openReview();
    // The wait below ends on the message, so the empty path list after it is read once the attempt
    // has failed, not while it is still running.
    button("open-template-word")->click();
    ASSERT_TRUE(processUntil([&] { return message().has_value(); }));
    EXPECT_EQ(message(), QStringLiteral("Could not open Word. Retry."));
    EXPECT_TRUE(opener_->opened.isEmpty());
    EXPECT_TRUE(button("open-template-word")->isEnabled());
}

// The digest is always the right one for wordBytes, so a refusal of these answers must come from
// the encoding and not from the digest check.
Json withBase64(const char *encoded)
{
    return Json { { "content_base64", encoded }, { "sha256", json::toStd(offline::wordBytesHash(wordBytes)) },
        { "name", "Notice.docx" } };
}

// The first two rows carry intact content: one has the digest of other bytes, the other the right
// digest in upper case, which shows that the comparison is exact as text. The last row has no
// content at all. Any of them must lead to the same message, with nothing handed to the desktop.
INSTANTIATE_TEST_SUITE_P(Answers, TemplateReviewWordRefused,
    ::testing::Values(
        WordCase { "otherDigest", wordAnswer(wordBytes, offline::wordBytesHash(QByteArrayLiteral("other"))) },
        WordCase { "upperCaseDigest", wordAnswer(wordBytes, offline::wordBytesHash(wordBytes).toUpper()) },
        // Lenient decoding would skip the stray characters and find the right bytes.
        WordCase { "invalidBase64", withBase64("UEsDBCBhIHRlbXBsYXRlJ3MgV29yZCBjb3B5!!") },
        WordCase { "base64WithLineBreak", withBase64("UEsDBCBhIHRlbXBs\nYXRlJ3MgV29yZCBjb3B5") },
        WordCase { "noContent", Json { { "sha256", "00" }, { "name", "Notice.docx" } } }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TemplateReviewTest, CheckedBytesOpenAsAnUntrackedDocxCopy)
{
    routeWord(wordAnswer(wordBytes, offline::wordBytesHash(wordBytes)));
    openReview();
    button("open-template-word")->click();
    EXPECT_FALSE(button("open-template-word")->isEnabled()) << "busy";
    ASSERT_TRUE(processUntil([&] { return !opener_->opened.isEmpty(); }));
    ASSERT_EQ(opener_->opened.size(), 1);
    EXPECT_TRUE(opener_->opened.front().endsWith(QStringLiteral("/document-Notice.docx")));
    // Read from the path the desktop was given, so this proves that the complete file was on disk
    // and not just that a name was formed.
    QFile copy(opener_->opened.front());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), wordBytes);
    // A second wait is needed, because the opener records the path before the review has finished
    // its work and enabled the button again.
    ASSERT_TRUE(processUntil([&] { return button("open-template-word")->isEnabled(); }));
    EXPECT_FALSE(message());
    EXPECT_TRUE(offline::wordAutoSaveFor(*session_).entries().empty()) << "not followed";
    EXPECT_TRUE(finished_.empty());
}

TEST_F(TemplateReviewTest, AnyNameOfTheWordCopyOpensUnderAPlainName)
{
    struct Case {
        const char *name;
        const char *file;
    };
    // The copy's name is "document-" plus the sent name. ".docx" is added unless the name already
    // ends in it, so "Notice.exe" becomes "document-Notice.exe.docx" and cannot open as a program.
    // A slash turns into an underscore and thus makes no folder, and an empty name is replaced by
    // "document".
    const std::vector<Case> cases {
        { "Notice", "document-Notice.docx" },
        { "Notice.exe", "document-Notice.exe.docx" },
        { "Rent 1/2.docx", "document-Rent 1_2.docx" },
        { "", "document-document.docx" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The opener lives through all the passes. With the last pass's path still in the list,
        // the wait below would end at once and check the wrong file.
        opener_->opened.clear();
        routeWord(wordAnswer(wordBytes, offline::wordBytesHash(wordBytes), c.name));
        openReview();
        button("open-template-word")->click();
        ASSERT_TRUE(processUntil([&] { return !opener_->opened.isEmpty(); }));
        EXPECT_EQ(QFileInfo(opener_->opened.front()).fileName(), QString::fromUtf8(c.file));
        // The review must be done with this copy before closePage() takes the page away under it.
        ASSERT_TRUE(processUntil([&] { return button("open-template-word")->isEnabled(); }));
        EXPECT_FALSE(message());
        closePage();
    }
}

TEST_F(TemplateReviewTest, ThePreviewOpensInASecondProcessWithoutApprovalAndApprovesNothing)
{
    QTemporaryDir out;
    // Both variables are inherited by the child, so they must be set before the click that starts
    // it. The one after this names the folder in which the child leaves its file.
    test::ScopedVariable mode("RARADE_PREVIEW_CHILD", "hold");
    test::ScopedVariable folder("RARADE_PREVIEW_CHILD_OUT", out.path().toUtf8());
    templates::setIndependentPreviewProgram(QString::fromUtf8(RARADE_TEMPLATE_PREVIEW_CHILD));
    openReview();
    button("open-template-preview")->click();
    QStringList written;
    ASSERT_TRUE(processUntil([&] {
        // Only names made of digits count, so any other file in the folder does not end the wait.
        written = QDir(out.path()).entryList(QDir::Files).filter(QRegularExpression(u"^[0-9]+$"_qs));
        return !written.isEmpty();
    }));
    QFile arguments(out.filePath(written.front()));
    ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
    // Skips the 19 characters of "--template-preview=", which leaves the address the child was
    // told to fetch.
    const QUrl address(QString::fromUtf8(arguments.readAll()).mid(19));
    EXPECT_TRUE(navigator_.pushedPages.empty()) << "nothing opens in this window";
    EXPECT_TRUE(button("open-template-preview")->isEnabled()) << "the review stays usable";
    // The test fetches the record itself over a raw connection, as the child would, and so sees
    // exactly what the review handed over.
    const test::RawAnswer record = test::rawExchange(
        quint16(address.port()), "GET " + address.path().toLatin1() + " HTTP/1.1\r\n\r\n");
    // Compared as text, so the order of the members matters too. "allowApproval" is false although
    // this manager could approve the draft on the review page.
    EXPECT_EQ(record.body,
        R"({"title":"Notice","text":"Dear {{client_name}}","arabic":false,"allowApproval":false})");
    // Sends the answer "approve", 7 bytes as the header says, even though the record offered no
    // approval. The checks below prove that it does not approve the revision: no approve request
    // goes out and the review does not finish.
    test::rawExchange(quint16(address.port()),
        "POST " + address.path().toLatin1() + " HTTP/1.1\r\nContent-Length: 7\r\n\r\napprove");
    // The child has to be gone and its end processed before the checks that nothing happened, or
    // they could pass too early.
    ASSERT_TRUE(processUntil([] { return test::childProcesses().isEmpty(); }));
    settleWidgets();
    EXPECT_FALSE(message());
    EXPECT_TRUE(finished_.empty());
    EXPECT_TRUE(requestsTo("/api/v1/document-templates/revisions/rev-7/approve").empty());
    // The program path is a process-wide setting, and an empty string takes the test's choice back
    // for later tests.
    templates::setIndependentPreviewProgram(QString());
}

TEST_F(TemplateReviewTest, APreviewThatCannotStartSaysSoAndTheReviewStaysUsable)
{
    QTemporaryDir out;
    // A path inside a new, empty folder, so the program is certain not to exist and the start
    // itself fails.
    templates::setIndependentPreviewProgram(out.filePath(QStringLiteral("no-such-program")));
    openReview();
    button("open-template-preview")->click();
    ASSERT_TRUE(processUntil([&] { return message().has_value(); }));
    EXPECT_EQ(*message(), u"Could not open the independent preview. Retry."_qs);
    EXPECT_TRUE(button("open-template-preview")->isEnabled());
    templates::setIndependentPreviewProgram(QString());
}

TEST_F(TemplateReviewTest, TheReviewLaysOutRightToLeftInArabic)
{
    // Set before the review opens, since the page takes its texts and direction from the language
    // when it is built.
    language_ = "ar";
    openReview();
    EXPECT_TRUE(laidOutRightToLeft(review_));
    EXPECT_EQ(button("approve-template")->text(), QStringLiteral("اعتماد القالب"));
    EXPECT_EQ(box()->text(), QStringLiteral("راجعت الصياغة والحقول وأوافق على إتاحة هذا الإصدار للقضايا"));
}

} // namespace
} // namespace rarade::test
