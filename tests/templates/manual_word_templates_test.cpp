#include "app/native/desktop_open.h"
#include "app/net/api/api_failure.h"
#include "app/offline/word_autosave.h"
#include "app/offline/word_document.h"
#include "app/templates/manual_word_templates_controller.h"
#include "app/templates/manual_word_templates_page.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/tappable.h"
#include "app/ui/strings.h"
#include "tests/documents/word_view_fixtures.h"
#include "tests/support/edit_dialog_fields.h"
#include "tests/support/page_test.h"
#include "tests/templates/name_dialog_steps.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace rarade::test {
namespace {

using templates::ManualWordTemplatesController;
using templates::ManualWordTemplatesPage;

// PK\x03\x04 is the signature of a ZIP archive, which a .docx file is. The space after \x04 also
// ends the hex escape.
const QByteArray wordBytes = QByteArrayLiteral("PK\x03\x04 a lawyer's own Word template");

// A revision record; ids are UUIDs, as the content path wants them.
Json revision(
    int id, const char *templateId, const QString &title, int number, const QByteArray &bytes = wordBytes)
{
    // The digest is taken from `bytes`, so a record made from bytes other than the stored ones
    // describes content that cannot match it.
    return Json {
        { "id",
            QStringLiteral("a0000000-0000-4000-8000-%1").arg(id, 12, 10, QLatin1Char('0')).toStdString() },
        { "template_id", templateId }, { "title", title.toStdString() }, { "revision", number },
        { "sha256", hexDigest(bytes).toStdString() }
    };
}

QString contentPathOf(const Json &record)
{
    // Uses the id of the revision, not of the template, and leaves out the /api/v1 prefix: record
    // 1 gives /manual-word-templates/a0000000-0000-4000-8000-000000000001/content.
    return QStringLiteral("/manual-word-templates/") + json::text(record, "id").value_or(QString())
        + QStringLiteral("/content");
}

QString failureTextOf(const char *key)
{
    return Strings(QStringLiteral("en"))(QLatin1String(key));
}

// Expected for a copy that fails before its upload, as with a wrong digest, as well as for one
// whose upload succeeded but whose file could not be opened.
const QString caseCopyFailed = QStringLiteral(
    "Could not finish opening. An uploaded copy stays in the case and can be reopened without duplication.");

// Starts each test as a lawyer without direct object storage. Tests that need storage call
// `useDirectStorage` before opening a page, since a page works on the session it was opened with.
class ManualTemplatesTest : public PageTest {
protected:
    void SetUp() override
    {
        signIn(person("LAWYER"));
        openWordHere();
    }
    static Json person(const char *role)
    {
        return officeUser(Json::array({ "documents.read", "documents.write" }), role);
    }
    // Signs in anew, so opening Word files has to be connected again to the session that
    // `session_` now points to.
    void useDirectStorage(const char *role = "LAWYER")
    {
        signInWithDirectStorage(person(role));
        openWordHere();
    }
    void openWordHere() { openWordThrough(*session_, folder_, opener_, time_); }
    // Sets the answer for later reads of the list and may be called again in mid-test to change
    // it. With a status other than 200 the items are ignored and an empty object is sent.
    void list(const Json &items, int status = 200)
    {
        server_->route("GET", "/api/v1/manual-word-templates",
            status == 200 ? jsonReply(Json { { "items", items } }) : jsonReply("{}", status));
    }
    // Includes the read made when the page opens, so the first reload brings the count to 2.
    int loads() const { return int(requestsTo("/api/v1/manual-word-templates").size()); }

    ManualWordTemplatesPage &openPage(
        std::optional<QString> caseId = std::nullopt, std::optional<QString> clientId = std::nullopt)
    {
        // A second call in one test moves `page_` to the new page, while `finished_` keeps what
        // earlier pages reported.
        page_ = &open<ManualWordTemplatesPage>(std::move(caseId), std::move(clientId));
        page_->watchFinish([this](const Json &result) { finished_.push_back(result); });
        // The lambda reads `picked_` when the picker is called, not now, so a test can choose the
        // file after the page is open.
        page_->controller().setFilePicker(
            [this](QWidget *) -> Task<std::optional<QString>> { return answerPick(picked_); });
        // This is EXPECT because GoogleTest's ASSERT macros return without a value, which a
        // function returning a reference cannot do.
        EXPECT_TRUE(processUntil(
            [this] { return page_->controller().rowsGeneration() > 0 || page_->controller().error(); }));
        return *page_;
    }
    // Takes the path by value, so the coroutine frame owns its copy and does not depend on the
    // member or on the lambda that called it.
    static Task<std::optional<QString>> answerPick(std::optional<QString> path) { co_return path; }

    ManualWordTemplatesController &controller() const { return page_->controller(); }
    // Builds lines such as "Lease · Revision 3" from two sources: the title comes from the
    // controller's model and the revision from the label on screen. The number of lines gathered
    // so far serves as the model row, so the widgets have to be found in model order.
    QStringList shownRows() const
    {
        QStringList out;
        for (auto *row : page_->findChildren<QWidget *>()) {
            // Widgets inside a row, such as manual-word-template-revision, share the name prefix;
            // the cast to Tappable keeps only the rows themselves.
            if (row->objectName().startsWith(u"manual-word-template-")
                && dynamic_cast<Tappable<QWidget> *>(row)) {
                auto *line = row->findChild<QLabel *>(QStringLiteral("manual-word-template-revision"));
                out << controller().rows().value(int(out.size()), "title").toString() + QStringLiteral(" · ")
                        + (line ? line->text() : QString());
            }
        }
        return out;
    }
    // Gives null when the template has no row, which `tap` checks.
    QWidget *rowOf(const char *templateId) const
    {
        return page_->findChild<QWidget *>(
            QStringLiteral("manual-word-template-") + QLatin1String(templateId));
    }
    void tap(const char *templateId) const
    {
        // A failed ASSERT in a helper returns from the helper only. The test is marked as failed,
        // but its next statements still run.
        QWidget *row = rowOf(templateId);
        ASSERT_TRUE(row) << templateId;
        QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    }
    QString error() const { return controller().error().value_or(QString()); }

    // Waits up to five seconds for the form. On a timeout the result is null, so callers assert it
    // before use.
    EditDialog *form() const
    {
        processUntil([] { return topDialog("editDialog") != nullptr; }, std::chrono::seconds(5));
        return qobject_cast<EditDialog *>(topDialog("editDialog"));
    }
    // A file of this size whose first bytes make it a Word file.
    QString fileOf(const QString &name, qint64 size)
    {
        const QString path = folder_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // Writes at most the 33 bytes of `wordBytes`, then lets `resize` cut or pad the file with
        // zeros. A size of 64 gives the 33 bytes and 31 zeros, and a file at the upload limit
        // needs no buffer of that size.
        file.write(wordBytes.left(int(std::min<qint64>(size, wordBytes.size()))));
        EXPECT_TRUE(file.resize(size));
        return path;
    }
    // Refused attempts are recorded as well: a failure followed by a successful retry gives two
    // entries.
    std::vector<RecordingDirectUploads::Sent> uploadsTo(const char *path) const
    {
        std::vector<RecordingDirectUploads::Sent> out;
        for (const auto &sent : directUploads_->sent) {
            if (sent.path == QLatin1String(path)) {
                out.push_back(sent);
            }
        }
        return out;
    }
    bool idle() const { return !controller().busy(); }

    // Over a client with direct storage: one template (its digest that of digestOf) whose content
    // is wordBytes, on the page opened for this case or client.
    Json openForCopy(std::optional<QString> caseId, std::optional<QString> clientId = std::nullopt,
        const QString &title = QStringLiteral("Lease"), const QByteArray &digestOf = wordBytes)
    {
        // The order counts: signing in comes first, and content and list are in place before the
        // page opens and reads. With a `digestOf` other than `wordBytes`, the download itself
        // works but its content does not match the record.
        useDirectStorage();
        const Json record = revision(1, "t1", title, 1, digestOf);
        store(contentPathOf(record), wordBytes);
        list(Json::array({ record }));
        openPage(std::move(caseId), std::move(clientId));
        return record;
    }

    QTemporaryDir folder_;
    // Shared with the session's file opening, so a test can change `result` between two taps and
    // read the opened paths from `opened`.
    std::shared_ptr<HeldOpener> opener_ = std::make_shared<HeldOpener>();
    // Not owned, and set only by `openPage`; tests that call `open` directly must use the
    // reference they get back.
    ManualWordTemplatesPage *page_ = nullptr;
    // Gets one entry for each finish the page reports, so an empty list means that the page did
    // not close itself with a result.
    std::vector<Json> finished_;
    std::optional<QString> picked_;
};

// --- the list ---

struct ListingCase {
    // Becomes the suffix of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char *name;
    Json items;
    QStringList shown;
};

class ManualTemplatesListing : public ManualTemplatesTest,
                               public ::testing::WithParamInterface<ListingCase> { };

TEST_P(ManualTemplatesListing, ShowsEachTemplatesNewestRevisionInFirstOrder)
{
    list(GetParam().items);
    openPage();
    EXPECT_EQ(shownRows(), GetParam().shown);
    EXPECT_FALSE(page_->findChild<QLabel *>(QStringLiteral("manual-word-templates-hint"))->isVisible());
}

// A record replaces its template's row only if its revision is strictly higher, so of two records
// at revision 2 the first one stays. The row keeps the place of the template's first record: A1,
// B1, A2 gives A at revision 2, then B at revision 1.
INSTANTIATE_TEST_SUITE_P(Answers, ManualTemplatesListing,
    ::testing::Values(ListingCase { "newestRevision",
                          Json::array({ revision(1, "t1", QStringLiteral("Lease"), 2),
                              revision(2, "t1", QStringLiteral("Lease"), 3) }),
                          { QStringLiteral("Lease · Revision 3") } },
        ListingCase { "olderAfterNewer",
            Json::array({ revision(1, "t1", QStringLiteral("Lease"), 3),
                revision(2, "t1", QStringLiteral("Lease"), 2) }),
            { QStringLiteral("Lease · Revision 3") } },
        ListingCase { "sameRevisionKeepsTheFirst",
            Json::array({ revision(1, "t1", QStringLiteral("First"), 2),
                revision(2, "t1", QStringLiteral("Second"), 2) }),
            { QStringLiteral("First · Revision 2") } },
        ListingCase { "templatesInFirstOrder",
            Json::array({ revision(1, "tA", QStringLiteral("A"), 1),
                revision(2, "tB", QStringLiteral("B"), 1), revision(3, "tA", QStringLiteral("A"), 2) }),
            { QStringLiteral("A · Revision 2"), QStringLiteral("B · Revision 1") } }),
    [](const auto &info) { return std::string(info.param.name); });

// `edit` stands for the add button and the revision button on the row together. The widget named
// manual-word-template-open is expected exactly when `edit` is false.
struct RoleCase {
    const char *name;
    const char *role;
    std::optional<QString> caseId, clientId;
    bool edit, chooseExisting;
    const char *title;
};

class ManualTemplatesRoles : public ManualTemplatesTest, public ::testing::WithParamInterface<RoleCase> { };

TEST_P(ManualTemplatesRoles, OffersUploadsToLawyersAndOwnersInOfficeModeOnly)
{
    const RoleCase &c = GetParam();
    // Replaces the lawyer signed in by `SetUp`. Opening Word is not connected again, because this
    // test opens no file.
    signIn(person(c.role));
    list(Json::array({ revision(1, "t1", QStringLiteral("Lease"), 1) }));
    openPage(c.caseId, c.clientId);
    EXPECT_EQ(page_->findChild<QPushButton *>(QStringLiteral("add-manual-word-template")) != nullptr, c.edit);
    EXPECT_EQ(
        page_->findChild<QPushButton *>(QStringLiteral("upload-manual-word-revision-t1")) != nullptr, c.edit);
    EXPECT_EQ(page_->findChild<QWidget *>(QStringLiteral("manual-word-template-open")) != nullptr, !c.edit);
    EXPECT_EQ(page_->findChild<QPushButton *>(QStringLiteral("choose-existing-template")) != nullptr,
        c.chooseExisting);
    EXPECT_EQ(page_->findChild<QLabel *>(QStringLiteral("manual-word-templates-title"))->text(),
        QLatin1String(c.title));
}

// A case id or a client id takes the upload buttons away, even from owners and lawyers, and
// changes the title. Choosing an existing template depends on the case id and not on the role: the
// secretary with a case gets it, the lawyer with only a client does not.
INSTANTIATE_TEST_SUITE_P(Users, ManualTemplatesRoles,
    ::testing::Values(RoleCase { "secretary", "SECRETARY", std::nullopt, std::nullopt, false, false,
                          "Office Word templates" },
        RoleCase { "lawyer", "LAWYER", std::nullopt, std::nullopt, true, false, "Office Word templates" },
        RoleCase {
            "owner", "OFFICE_OWNER", std::nullopt, std::nullopt, true, false, "Office Word templates" },
        RoleCase { "platformOwner", "PLATFORM_OWNER", std::nullopt, std::nullopt, true, false,
            "Office Word templates" },
        RoleCase { "ownerForACase", "OFFICE_OWNER", QStringLiteral("c-1"), std::nullopt, false, true,
            "Add template copy to case" },
        RoleCase { "lawyerForACaseAndClient", "LAWYER", QStringLiteral("c-1"), QStringLiteral("k-1"), false,
            true, "Add template copy to case" },
        RoleCase { "lawyerForAClient", "LAWYER", std::nullopt, QStringLiteral("k-1"), false, false,
            "Add template copy to case" },
        RoleCase { "secretaryForACase", "SECRETARY", QStringLiteral("c-1"), std::nullopt, false, true,
            "Add template copy to case" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ManualTemplatesTest, AFailedReloadKeepsTheRowsUnderItsError)
{
    list(Json::array({ revision(1, "t1", QStringLiteral("Lease"), 1) }));
    openPage();
    // The new route affects only the reload below, as the first list has already been read.
    list(Json(), 500);
    controller().load();
    ASSERT_TRUE(processUntil([this] { return controller().error().has_value(); }));
    EXPECT_EQ(error(), QStringLiteral("Could not load Word templates"));
    EXPECT_TRUE(page_->findChild<QLabel *>(QStringLiteral("manual-word-templates-error"))->isVisible());
    EXPECT_EQ(shownRows(), QStringList { QStringLiteral("Lease · Revision 1") });

    // A later success leaves the error line as it is.
    list(Json::array(
        { revision(1, "t1", QStringLiteral("Lease"), 1), revision(2, "t2", QStringLiteral("Notice"), 1) }));
    controller().load();
    // Waits for the row count and not for the error, because the error is still set from the
    // failed reload and would end the wait at once.
    ASSERT_TRUE(processUntil([this] { return controller().rows().rowCount() == 2; }));
    EXPECT_EQ(error(), QStringLiteral("Could not load Word templates"));
}

TEST_F(ManualTemplatesTest, TheFirstLoadShowsItsProgressAndTheHintWaitsForAnEmptyAnswer)
{
    FakeReply held = jsonReply(Json { { "items", Json::array() } });
    // Holding the reply keeps the page in its loading state for as long as the checks need it.
    held.holdUntilReleased = true;
    server_->route("GET", "/api/v1/manual-word-templates", held);
    // Opened directly, because `openPage` waits for an answer and this one is held back until
    // `releaseAll`.
    auto &page = open<ManualWordTemplatesPage>();
    ASSERT_TRUE(processUntil([this] { return server_->requestCount("/api/v1/manual-word-templates") == 1; }));
    auto *hint = page.findChild<QLabel *>(QStringLiteral("manual-word-templates-hint"));
    auto *busy = page.findChild<QWidget *>(QStringLiteral("manual-word-templates-busy"));
    EXPECT_FALSE(hint->isVisible()) << "no template is known of while the list is read";
    EXPECT_TRUE(busy->isVisible());
    server_->releaseAll();
    ASSERT_TRUE(processUntil([&page] { return page.controller().rowsGeneration() > 0; }));
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text(), QStringLiteral("Add Word templates from the template panel first."));
    EXPECT_FALSE(busy->isVisible());
    // An empty list has no rows widget at all, so the lookup gives null rather than a hidden
    // widget.
    EXPECT_FALSE(page.findChild<QWidget *>(QStringLiteral("manual-word-templates-rows")));
}

TEST_F(ManualTemplatesTest, AFailedFirstLoadShowsItsErrorAndARetryThatReadsAgain)
{
    list(Json(), 500);
    // Returns although no rows arrived, since the failed read sets the error that also ends the
    // wait in `openPage`.
    openPage();
    auto *hint = page_->findChild<QLabel *>(QStringLiteral("manual-word-templates-hint"));
    auto *retry = page_->findChild<QPushButton *>(QStringLiteral("manual-word-templates-retry"));
    ASSERT_TRUE(retry);
    EXPECT_EQ(error(), QStringLiteral("Could not load Word templates"));
    EXPECT_TRUE(retry->isVisible());
    EXPECT_FALSE(hint->isVisible()) << "a failed read says nothing of the templates";
    EXPECT_FALSE(page_->findChild<QWidget *>(QStringLiteral("manual-word-templates-busy"))->isVisible());

    list(Json::array({ revision(1, "t1", QStringLiteral("Lease"), 1) }));
    QTest::mouseClick(retry, Qt::LeftButton);
    // Waits for rows, as the error text may outlast a successful load and so cannot tell when the
    // retry has finished.
    ASSERT_TRUE(processUntil([this] { return controller().rowsGeneration() > 0; }));
    EXPECT_EQ(loads(), 2);
    EXPECT_EQ(shownRows(), QStringList { QStringLiteral("Lease · Revision 1") });
    EXPECT_FALSE(retry->isVisible());
    EXPECT_FALSE(hint->isVisible());
}

TEST_F(ManualTemplatesTest, ArabicLaysOutRightToLeft)
{
    language_ = "ar";
    signIn(person("LAWYER"));
    list(Json::array({ revision(1, "t1", QStringLiteral("عقد إيجار"), 2) }));
    openPage();
    EXPECT_TRUE(laidOutRightToLeft(page_));
    EXPECT_EQ(page_->findChild<QLabel *>(QStringLiteral("manual-word-template-revision"))->text(),
        QStringLiteral("الإصدار 2"));
    // In a right-to-left layout the first column lies on the right, so the revision label has to
    // be to the right of the upload button.
    EXPECT_TRUE(
        firstColumnOnTheRight(page_->findChild<QLabel *>(QStringLiteral("manual-word-template-revision")),
            page_->findChild<QPushButton *>(QStringLiteral("upload-manual-word-revision-t1"))));
}

// --- this build: no direct object storage ---

TEST_F(ManualTemplatesTest, WithoutDirectStorageReadingAndCopyingFailWithoutAContentRequest)
{
    list(Json::array({ revision(1, "t1", QStringLiteral("Lease"), 1) }));
    openPage();
    tap("t1");
    ASSERT_TRUE(processUntil([this] { return controller().error().has_value(); }));
    EXPECT_EQ(error(), QStringLiteral("Could not open template"));

    // The same session, now with a page for a case. Its controller has no error yet, so the wait
    // below cannot be met by the reading error of the first page.
    openPage(QStringLiteral("c-1"));
    tap("t1");
    giveName(QStringLiteral("Lease"));
    ASSERT_TRUE(processUntil([this] { return controller().error().has_value(); }));
    EXPECT_EQ(error(), caseCopyFailed);
    EXPECT_TRUE(idle());
    // Requests for the list are expected. What must be missing is a request for the content or for
    // any storage path, which shows that both actions stop before a download.
    for (const FakeRequest &request : server_->requests()) {
        EXPECT_FALSE(request.path.endsWith("/content") || request.path.contains("storage"))
            << request.path.constData();
    }
    EXPECT_TRUE(offline::wordAutoSaveFor(*session_).entries().empty());
    EXPECT_TRUE(opener_->opened.isEmpty());
}

TEST_F(ManualTemplatesTest, WithoutDirectStorageTheUploadFormShowsUnavailableAndStaysOpen)
{
    list(Json::array());
    openPage();
    picked_ = fileOf(QStringLiteral("Lease.docx"), 100);
    QTest::mouseClick(
        page_->findChild<QPushButton *>(QStringLiteral("add-manual-word-template")), Qt::LeftButton);
    EditDialog *dialog = form();
    ASSERT_TRUE(dialog);
    dialog->controller().save();
    ASSERT_TRUE(processUntil([dialog] { return dialog->controller().error().has_value(); }));
    EXPECT_EQ(dialog->controller().error(), failureTextOf("serviceUnavailable"));
    EXPECT_TRUE(dialog->isVisible());
    // The failed save must not reload the list; only closing the form does, even when it is closed
    // by `reject`.
    EXPECT_EQ(loads(), 1);
    dialog->reject();
    ASSERT_TRUE(processUntil([this] { return loads() == 2; })) << "the list loads again when the form closes";
    EXPECT_TRUE(requestsTo("/api/v1/manual-word-templates", "POST").empty());
}

// --- a client with direct object storage ---

TEST_F(ManualTemplatesTest, ChecksTheSizeBeforeAnyForm)
{
    useDirectStorage();
    list(Json::array());
    openPage();
    auto *add = page_->findChild<QPushButton *>(QStringLiteral("add-manual-word-template"));

    // The limit is inclusive: one byte above it is refused before a form opens, while a file of
    // exactly that size gets its form.
    picked_ = fileOf(QStringLiteral("big.docx"), ManualWordTemplatesController::maxTemplateBytes + 1);
    QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_TRUE(processUntil([this] { return controller().error().has_value(); }));
    EXPECT_EQ(error(), QStringLiteral("Choose a Word file smaller than 20 MB"));
    EXPECT_FALSE(topDialog("editDialog"));

    picked_ = fileOf(QStringLiteral("exact.docx"), ManualWordTemplatesController::maxTemplateBytes);
    QTest::mouseClick(add, Qt::LeftButton);
    EditDialog *dialog = form();
    ASSERT_TRUE(dialog) << "exactly 20 MiB is taken";
    dialog->reject();
    // Lets the reload caused by closing the form finish before the next pick begins.
    ASSERT_TRUE(processUntil([this] { return loads() == 2; }));

    // A file gone before it was read gives the same text and no form.
    picked_ = folder_.filePath(QStringLiteral("gone.docx"));
    QTest::mouseClick(add, Qt::LeftButton);
    // The condition is never true, so this simply processes events for 50 ms, giving a form that
    // should not come the time to appear.
    processUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_FALSE(topDialog("editDialog"));
    EXPECT_EQ(error(), QStringLiteral("Choose a Word file smaller than 20 MB"));
}

// `revision` chooses which button starts the upload. `expectedRevision` is text because the
// upload's field is compared as text.
struct FormCase {
    const char *name;
    const char *file;
    bool revision;
    const char *suggested;
    const char *expectedRevision;
};

class ManualTemplatesForm : public ManualTemplatesTest, public ::testing::WithParamInterface<FormCase> { };

TEST_P(ManualTemplatesForm, SuggestsTheNameAndSendsTheRevisionItReplaces)
{
    const FormCase &c = GetParam();
    useDirectStorage();
    list(Json::array({ revision(1, "t1", QStringLiteral("Lease"), 4) }));
    openPage();
    picked_ = fileOf(QLatin1String(c.file), 64);
    QTest::mouseClick(
        page_->findChild<QPushButton *>(c.revision ? QStringLiteral("upload-manual-word-revision-t1")
                                                   : QStringLiteral("add-manual-word-template")),
        Qt::LeftButton);
    EditDialog *dialog = form();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(fieldKeys(*dialog), QStringList { QStringLiteral("title") });
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Save Word template unchanged"));
    EXPECT_EQ(dialog->controller().text(0), QLatin1String(c.suggested));

    // A refused save stays in the form; the next goes under the same key.
    directUploads_->failures.push_back(ApiFailure(QStringLiteral("conflict"), { .status = 409 }));
    // The single queued failure is used up by this save, so the second save succeeds and closes
    // the form.
    dialog->controller().save();
    ASSERT_TRUE(processUntil([dialog] { return dialog->controller().error().has_value(); }));
    EXPECT_TRUE(dialog->isVisible());
    dialog->controller().save();
    ASSERT_TRUE(processUntil([this] { return loads() == 2; })) << "the list loads again after the form";

    // Both attempts are recorded, which is why the refused one is counted and its key can be
    // compared with that of the retry.
    const auto sent = uploadsTo("/manual-word-templates");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].key, sent[1].key);
    EXPECT_EQ(sent[1].fileName, QLatin1String(c.file));
    EXPECT_EQ(sent[1].bytes.size(), 64);
    EXPECT_EQ(json::text(sent[1].fields, "title"), QLatin1String(c.suggested));
    EXPECT_EQ(json::text(sent[1].fields, "expected_revision"), QLatin1String(c.expectedRevision));
    // A new template has no id yet, so the field must be missing, not empty.
    EXPECT_EQ(json::text(sent[1].fields, "template_id"),
        c.revision ? std::optional<QString>(QStringLiteral("t1")) : std::nullopt);
}

// A new template takes the file name without its last .docx, in capitals or not, so
// contract.v2.docx suggests contract.v2, and it expects revision 0. A new revision ignores the
// name edited.docx: it suggests the listed title, Lease, and sends the listed revision, 4.
INSTANTIATE_TEST_SUITE_P(Uploads, ManualTemplatesForm,
    ::testing::Values(FormCase { "newFromCapitals", "X.DOCX", false, "X", "0" },
        FormCase { "newKeepsOtherDots", "contract.v2.docx", false, "contract.v2", "0" },
        FormCase { "revisionTakesTheTitle", "edited.docx", true, "Lease", "4" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ManualTemplatesTest, ReadingOpensAnUntrackedCopyEvenOfATitleWithASlash)
{
    useDirectStorage("SECRETARY");
    // The slash cannot be part of a file name, so the local copy needs a name other than the raw
    // title.
    const Json record = revision(1, "t1", QStringLiteral("عقد إيجار 2024/1"), 1);
    store(contentPathOf(record), wordBytes);
    list(Json::array({ record }));
    openPage();
    tap("t1");
    // Ends on an error as well, so a failure shows its text in the next check instead of a bare
    // timeout.
    ASSERT_TRUE(processUntil([this] { return !opener_->opened.isEmpty() || controller().error(); }));
    EXPECT_EQ(error(), QString());
    ASSERT_EQ(opener_->opened.size(), 1);
    QFile copy(opener_->opened.front());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), wordBytes);
    EXPECT_TRUE(offline::wordAutoSaveFor(*session_).entries().empty()) << "a reading copy is not followed";
    EXPECT_TRUE(directUploads_->sent.empty());
    EXPECT_TRUE(finished_.empty());
}

TEST_F(ManualTemplatesTest, ACopyWhoseContentDiffersFromItsDigestIsNeverUploaded)
{
    // Storage serves `wordBytes` while the record carries the digest of other bytes. The download
    // therefore succeeds, and the copy has to stop at the comparison, before any upload.
    openForCopy(QStringLiteral("c-1"), std::nullopt, QStringLiteral("Lease"),
        QByteArrayLiteral("PK\x03\x04 other bytes"));
    tap("t1");
    giveName(QStringLiteral("Lease"));
    ASSERT_TRUE(processUntil([this] { return controller().error().has_value(); }));
    EXPECT_EQ(error(), caseCopyFailed);
    EXPECT_TRUE(idle());
    EXPECT_TRUE(directUploads_->sent.empty());
    EXPECT_TRUE(finished_.empty());
}

TEST_F(ManualTemplatesTest, ACopyGoesIntoTheCaseUnderItsCleanNameAndOpensFollowed)
{
    // 85 characters in all: 70 letters and 15 more. The dialog suggests the full title, but
    // `document_type` holds the first 80 characters, which end with the space after "more".
    const QString longTitle = QString(70, u'T') + QStringLiteral(" and more words");
    openForCopy(QStringLiteral("c-1"), std::nullopt, longTitle);
    tap("t1");
    EXPECT_EQ(suggestedName(), longTitle);
    // The given .docx is dropped, the slash and the colon become underscores, and the extension is
    // put back, which makes a_b_c.docx.
    giveName(QStringLiteral("a/b:c.docx"));
    ASSERT_TRUE(processUntil([this] { return !finished_.empty() || controller().error(); }));
    EXPECT_EQ(error(), QString());

    const auto sent = uploadsTo("/documents");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].fileName, QStringLiteral("a_b_c.docx"));
    EXPECT_EQ(sent[0].bytes, wordBytes);
    // Compares the whole object, so an additional field, such as a `client_id` without a value,
    // would fail here.
    EXPECT_EQ(sent[0].fields,
        (Json { { "case_id", "c-1" }, { "access_scope", "case" },
            { "document_type", longTitle.left(80).toStdString() } }));
    ASSERT_TRUE(sent[0].key.has_value());
    const auto &entries = offline::wordAutoSaveFor(*session_).entries();
    ASSERT_EQ(entries.size(), 1u);
    // The id differs from that of the template's record: what is followed for saving is the case
    // document, not the template.
    EXPECT_EQ(entries.front()->id, QStringLiteral("3c2b1a09-8f7e-4d6c-b5a4-000000000001"));
    EXPECT_EQ(opener_->opened.size(), 1);
    EXPECT_EQ(finished_, std::vector<Json> { Json(true) }) << "the page closes with true";
}

TEST_F(ManualTemplatesTest, ACopyForAClientAloneLeavesTheCaseOut)
{
    openForCopy(std::nullopt, QStringLiteral("k-9"));
    tap("t1");
    giveName(QStringLiteral("Lease"));
    ASSERT_TRUE(processUntil([this] { return !finished_.empty() || controller().error(); }));
    const auto sent = uploadsTo("/documents");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(json::text(sent[0].fields, "client_id"), QStringLiteral("k-9"));
    // Checks for the key itself, so a `case_id` sent as null would fail too.
    EXPECT_FALSE(sent[0].fields.contains("case_id")) << sent[0].fields.dump();
}

TEST_F(ManualTemplatesTest, AfterAFailedWordOpenTheSameDocumentOpensAgainWithoutASecondUpload)
{
    openForCopy(QStringLiteral("c-1"));
    // Makes only the last step fail: by then the copy is already uploaded, as the single entry
    // checked below shows.
    opener_->result = native::DesktopOpenResult::NoProgram;
    tap("t1");
    giveName(QStringLiteral("My lease"));
    ASSERT_TRUE(processUntil([this] { return controller().error().has_value(); }));
    EXPECT_EQ(error(), caseCopyFailed);
    EXPECT_TRUE(idle());
    ASSERT_EQ(uploadsTo("/documents").size(), 1u);

    opener_->result = native::DesktopOpenResult::Opened;
    tap("t1");
    EXPECT_EQ(suggestedName(), QStringLiteral("My lease")) << "the name given before";
    giveName(QStringLiteral("My lease"));
    ASSERT_TRUE(processUntil([this] { return !finished_.empty(); }));
    // The count covers both taps, so the second one must have reused the document from the first.
    EXPECT_EQ(uploadsTo("/documents").size(), 1u) << "no second upload";
    const auto &entries = offline::wordAutoSaveFor(*session_).entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.front()->id, QStringLiteral("3c2b1a09-8f7e-4d6c-b5a4-000000000001"));
}

TEST_F(ManualTemplatesTest, AFailedCaseUploadIsRetriedUnderTheSameKey)
{
    openForCopy(QStringLiteral("c-1"));
    // Unlike a failed opening, this leaves no uploaded document to reuse, so the second tap has to
    // send the file again.
    directUploads_->failures.push_back(ApiFailure(QStringLiteral("offline")));
    tap("t1");
    giveName(QStringLiteral("Lease"));
    ASSERT_TRUE(processUntil([this] { return controller().error().has_value(); }));
    EXPECT_TRUE(idle());
    tap("t1");
    giveName(QStringLiteral("Lease"));
    ASSERT_TRUE(processUntil([this] { return !finished_.empty(); }));
    const auto sent = uploadsTo("/documents");
    // Two attempts under one key mark the second as a repeat of the first and not as another
    // document.
    ASSERT_EQ(sent.size(), 2u);
    ASSERT_TRUE(sent[0].key.has_value());
    EXPECT_EQ(sent[0].key, sent[1].key);
}

TEST_F(ManualTemplatesTest, AChangedOfficeWhileTheDownloadWaitsUploadsAndShowsNothing)
{
    const Json record = openForCopy(QStringLiteral("c-1"));
    FakeReply held { .body = wordBytes };
    held.holdUntilReleased = true;
    // The content path of the record is turned into the path under which the fake store serves the
    // object, so that exactly this download can be held.
    const QByteArray objectAt = officeObjectPath(contentPathOf(record).toUtf8());
    storage_->route("GET", objectAt, held);
    tap("t1");
    giveName(QStringLiteral("Lease"));
    // Makes sure that the download is under way before the office changes; otherwise the copy
    // might stop at an earlier step.
    ASSERT_TRUE(processUntil([&] { return storage_->requestCount(objectAt) == 1; }));
    EXPECT_TRUE(controller().busy());
    EXPECT_FALSE(page_->findChild<QWidget *>(QStringLiteral("manual-word-templates-rows"))->isEnabled());
    tap("t1");
    processUntil([] { return false; }, std::chrono::milliseconds(20));
    EXPECT_FALSE(topDialog("case-document-name")) << "busy blocks a second copy";
    ApiClient &api = session_->api();
    // Server and device key stay the same and only the middle argument is new, which is enough for
    // the waiting copy to count as belonging to another office.
    api.setInProcessAddress(api.server(), QStringLiteral("54321"), api.deviceKey());
    storage_->releaseAll();
    ASSERT_TRUE(processUntil([this] { return idle(); }));
    // Processes events a little longer after the controller is idle, so that a late upload, error
    // or opening would still be caught by the checks below.
    processUntil([] { return false; }, std::chrono::milliseconds(20));
    EXPECT_TRUE(directUploads_->sent.empty());
    // This ending is silent, in contrast to the other copies that stop early and show
    // `caseCopyFailed`.
    EXPECT_EQ(error(), QString());
    EXPECT_TRUE(finished_.empty());
    EXPECT_TRUE(opener_->opened.isEmpty());
}

TEST_F(ManualTemplatesTest, ANameDialogLeftByEscapeSendsNothing)
{
    openForCopy(QStringLiteral("c-1"));
    tap("t1");
    ASSERT_EQ(suggestedName(), QStringLiteral("Lease"));
    QTest::keyClick(topDialog("case-document-name")->findChild<QLineEdit *>(), Qt::Key_Escape);
    ASSERT_TRUE(processUntil([] { return topDialog("case-document-name") == nullptr; }));
    processUntil([] { return false; }, std::chrono::milliseconds(20));
    EXPECT_TRUE(idle());
    EXPECT_EQ(error(), QString());
    // Neither the download request to the server nor a read from storage may have happened:
    // nothing is fetched until a name has been given.
    EXPECT_TRUE(requestsTo("/api/v1/storage/direct-download").empty());
    EXPECT_EQ(storage_->requestCount(), 0);
    EXPECT_TRUE(directUploads_->sent.empty());
}

TEST(ManualTemplateNames, CleanToAFileStem)
{
    // One .docx is removed from the end whatever its case, so notes.docx.docx keeps one. Each
    // forbidden or control character becomes its own underscore and runs are not merged: the five
    // characters after z give five underscores. Spaces and Arabic letters stay.
    const std::vector<std::pair<QString, QString>> cases {
        { QStringLiteral("a/b:c.docx"), QStringLiteral("a_b_c") },
        { QStringLiteral("Lease.DOCX"), QStringLiteral("Lease") },
        { QStringLiteral("x\\y<z>\"|?*"), QStringLiteral("x_y_z_____") },
        { QStringLiteral("tab\there") + QChar(0x1f), QStringLiteral("tab_here_") },
        { QStringLiteral("عقد إيجار 2024/1"), QStringLiteral("عقد إيجار 2024_1") },
        { QStringLiteral("notes.docx.docx"), QStringLiteral("notes.docx") },
    };
    for (const auto &[name, clean] : cases) {
        EXPECT_EQ(ManualWordTemplatesController::cleanDocumentName(name), clean) << name.toStdString();
    }
}

} // namespace
} // namespace rarade::test
