/*
 * Drives the document menu through its button, its dialogs and a fake server, and checks what is
 * sent, shown and announced. The fixture signs in, gives the session a Word store with a fake
 * opener and converter, and opens a menu whose changed signal is counted. A test picks an entry by
 * key, runs the event loop until an effect shows, then looks at the requests, notices and
 * navigation. Further fixtures add the deletion countdown, run on hand-moved time, and the preview
 * that carries the same menu in its title.
 */
#include "app/documents/document_actions.h"
#include "app/documents/pages/document_page_editor.h"
#include "app/documents/pending_file_deletion.h"
#include "app/documents/view/document_preview.h"
#include "app/native/pdf_converter.h"
#include "app/net/api/api_client.h"
#include "app/offline/word_autosave.h"
#include "app/offline/word_document.h"
#include "app/ui/forms/document_preview_loader.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/page/not_in_this_build_page.h"
#include "app/ui/theme.h"
#include "tests/documents/word_view_fixtures.h"
#include "tests/support/edit_dialog_fields.h"
#include "tests/support/multipart_reader.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>

namespace rarade::test {
namespace {

using native::DesktopOpenResult;

const char *const wordType = "application/vnd.openxmlformats-officedocument.wordprocessingml.document";
// The Word file and the PDF have different contents, so the bytes of an upload tell which of the
// two was sent.
const QByteArray wordBytes = QByteArrayLiteral("PK\x03\x04 a lease in Word");
const QByteArray signedPdf = QByteArrayLiteral("%PDF-1.4 the lease to sign");
const QByteArray documentsPath = QByteArrayLiteral("/api/v1/documents");
const QByteArray documentPath = QByteArrayLiteral("/api/v1/documents/d1");
const QByteArray contentPath = QByteArrayLiteral("/api/v1/documents/d1/content");

// The version 4 comes back as expected_version in the rename and delete checks. Keys in extra are
// added to the record or replace its defaults.
Json record(const char *name, const char *type, Json extra = Json::object())
{
    Json made { { "id", "d1" }, { "name", name }, { "media_type", type }, { "version", 4 } };
    made.update(extra);
    return made;
}

FakeReply bytesReply(QByteArray body)
{
    FakeReply reply;
    reply.headers = { { "Content-Type", "application/octet-stream" } };
    reply.body = std::move(body);
    return reply;
}

// LibreOffice as the tests see it: it writes a PDF, or fails as told.
class FakePdfConverter final : public native::PdfConverter {
public:
    // The source is recorded before the outcome is chosen, so a test can see that a conversion was
    // tried even when it is told to fail. A failure writes no output file; a success writes the
    // fixed PDF whatever the source was.
    Task<bool> convert(QString source, QString output, QString scratch) override
    {
        Q_UNUSED(scratch);
        QFile given(source);
        if (given.open(QIODevice::ReadOnly)) {
            received << given.readAll();
        }
        if (!succeed) {
            co_return false;
        }
        QFile made(output);
        if (made.open(QIODevice::WriteOnly)) {
            made.write(signedPdf);
        }
        co_return true;
    }
    bool succeed = true;
    QList<QByteArray> received;
};

// Goes through UTF-8 because some of the expected labels are Arabic.
QStringList texts(const std::vector<const char *> &items)
{
    QStringList out;
    for (const char *item : items) {
        out << QString::fromUtf8(item);
    }
    return out;
}

// The names of a multipart body's parts, in the order they were sent.
QStringList partNames(const QByteArray &body)
{
    QStringList names;
    // The "; name=" in front keeps file names out: in a part headed form-data; name="file";
    // filename="Lease.pdf" only file is captured, since "; filename=" does not match.
    static const QRegularExpression name(QStringLiteral("; name=\"([^\"]+)\""));
    auto matches = name.globalMatch(QString::fromUtf8(body));
    while (matches.hasNext()) {
        names << matches.next().captured(1);
    }
    return names;
}

// Only visible dialogs count, so the tests can wait for null to learn that one has closed.
QDialog *topDialog(const char *name)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QLatin1String(name) && top->isVisible()) {
            return qobject_cast<QDialog *>(top);
        }
    }
    return nullptr;
}

class DocumentActionsTest : public PageTest {
protected:
    void SetUp() override { signInAs(Json::array({ "documents.read", "documents.write" })); }
    void TearDown() override
    {
        // The share flow is set through a free function and would outlive the fixture, so it is
        // cleared here or the next test would share through this one's fake.
        setDocumentShare({});
        for (const char *name : { "pending-file-deletion", "editDialog", "document-preview" }) {
            // Rejecting hides a dialog, topDialog() then no longer finds it, and the loop ends
            // when none of that name is left. This runs before the base class takes down what the
            // dialogs use.
            while (QDialog *left = topDialog(name)) {
                left->reject();
            }
        }
        PageTest::TearDown();
    }

    // A session with these permissions whose Word copies open through the test's desktop and whose
    // PDF export is the test's converter.
    void signInAs(Json permissions)
    {
        signIn(officeUser(std::move(permissions), "LAWYER"));
        // Succeeds when the folder is already there, so a test may sign in again with other
        // permissions.
        ASSERT_TRUE(QDir().mkpath(folder_.filePath(QStringLiteral("temporary"))));
        offline::WordDocuments::Options documents;
        documents.root = folder_.filePath(QStringLiteral("copies"));
        documents.temporaryFolder = folder_.filePath(QStringLiteral("temporary"));
        // The fixture keeps its own share of the opener and the converter, so a test can change
        // their result and read what they received after the store has been made.
        documents.opener = opener_;
        documents.converter = converter_;
        offline::WordAutoSaveOptions options;
        options.documents = std::make_shared<offline::WordDocuments>(std::move(documents));
        // The autosave's passes run on their own time, apart from the page's.
        options.clock = &wordTime_;
        options.timers = &wordTime_;
        // Sets up the session's autosave before any menu uses it; the opening test later asks for
        // it by session alone and finds its entries there.
        offline::wordAutoSaveFor(*session_, std::move(options));
    }

    // Opens a fresh menu and a fresh spy, so changes() starts at zero for each menu and rows can
    // wait for exactly one change. The front-most check is copied into the options here, so a test
    // has to set frontMost_ before this call.
    DocumentActionsButton &menuFor(Json document, bool writable = true)
    {
        DocumentActionsOptions options;
        options.frontMost = frontMost_;
        menu_ = &open<DocumentActionsButton>(std::move(document), writable, std::move(options));
        changed_ = std::make_unique<QSignalSpy>(menu_, &DocumentActionsButton::changed);
        return *menu_;
    }
    // The listed entries in order: the key, with "-" for a disabled one.
    QStringList entries() const
    {
        QStringList out;
        for (const QAction *entry : menu_->menu()->actions()) {
            out << entry->objectName() + (entry->isEnabled() ? QString() : QStringLiteral("-"));
        }
        return out;
    }
    QStringList labels() const
    {
        QStringList out;
        for (const QAction *entry : menu_->menu()->actions()) {
            out << entry->text();
        }
        return out;
    }
    // A missing entry fails the test but returns only from this helper, so the test itself goes
    // on.
    void choose(const char *key)
    {
        QAction *entry = menu_->entry(QLatin1String(key));
        ASSERT_NE(entry, nullptr) << key;
        entry->trigger();
    }
    int changes() const { return int(changed_->count()); }
    // Lets the event loop run what it has ready; true when nothing more came of it.
    void settle()
    {
        settlesWithoutWaiting([] { return false; });
    }

    EditDialog *renameForm() const { return qobject_cast<EditDialog *>(topDialog("editDialog")); }
    PendingFileDeletion *countdown() const
    {
        return qobject_cast<PendingFileDeletion *>(topDialog("pending-file-deletion"));
    }
    // Needs an open countdown, as do the other direct uses of countdown().
    QString countdownLine() const
    {
        return countdown()->findChild<QLabel *>(QStringLiteral("pending-file-deletion-line"))->text();
    }
    void tick() { time_.advance(std::chrono::seconds(1)); }

    QTemporaryDir folder_;
    // Kept apart from the page's clock so that pendingTimers() on that clock counts no autosave
    // timers and can be expected to reach zero. No test here moves it.
    ManualTime wordTime_;
    std::shared_ptr<HeldOpener> opener_ = std::make_shared<HeldOpener>();
    std::shared_ptr<FakePdfConverter> converter_ = std::make_shared<FakePdfConverter>();
    // Says yes by default, so the deletion does not depend on which window the desktop really puts
    // in front.
    PendingFileDeletion::FrontMost frontMost_ = [](const QWidget *) { return true; };
    DocumentActionsButton *menu_ = nullptr;
    std::unique_ptr<QSignalSpy> changed_;
};

// Editing needs three things at once: a record that is neither an attachment nor shared read-only,
// a holder that allows writing, and the documents.write permission. Losing any one gives the same
// short list, with signing shown but disabled. Opening depends on the Word type alone and stays in
// both cases, while page editing is for PDF, JPEG and PNG.
TEST_F(DocumentActionsTest, TheMenuListsWhatTheRecordTheSessionAndTheHolderAllow)
{
    const Json write = Json::array({ "documents.read", "documents.write" });
    const Json readOnly = Json::array({ "documents.read" });
    const struct {
        const char *name;
        Json document;
        bool writable;
        Json permissions;
        std::vector<const char *> listed;
    } cases[] = {
        { "an editable Word document", record("a.docx", wordType), true, write,
            { "open", "rename", "sign", "share", "delete" } },
        { "an editable PDF", record("a.pdf", "application/pdf"), true, write,
            { "rename", "sign", "pages", "share", "delete" } },
        { "an editable JPEG", record("a.jpg", "image/jpeg"), true, write,
            { "rename", "sign", "pages", "share", "delete" } },
        { "an editable PNG", record("a.png", "image/png"), true, write,
            { "rename", "sign", "pages", "share", "delete" } },
        { "a GIF has no page editing", record("a.gif", "image/gif"), true, write,
            { "rename", "sign", "share", "delete" } },
        { "an attachment", record("a.docx", wordType, { { "source", "attachment" } }), true, write,
            { "open", "sign-", "share" } },
        { "shared read-only", record("a.pdf", "application/pdf", { { "shared_read_only", true } }), true,
            write, { "sign-", "share" } },
        { "a read-only holder", record("a.docx", wordType), false, write, { "open", "sign-", "share" } },
        { "no documents.write", record("a.png", "image/png"), true, readOnly, { "sign-", "share" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Comes before the menu is made, because the menu's entries depend on the permissions of
        // the session.
        signInAs(c.permissions);
        DocumentActionsButton &menu = menuFor(c.document, c.writable);
        EXPECT_EQ(entries(), texts(c.listed));
        EXPECT_EQ(menu.button()->objectName(), QStringLiteral("document-actions-d1"));
        EXPECT_EQ(menu.button()->toolTip(), QStringLiteral("Document actions"));
        // A key the menu does not offer changes nothing, even when called by name.
        if (!texts(c.listed).contains(QStringLiteral("delete"))) {
            // Calls the action directly, past the list of entries, so the refusal has to come from
            // the action and not from a missing line in the menu.
            menu.action(QStringLiteral("delete"));
            menu.action(QStringLiteral("rename"));
            settle();
            EXPECT_EQ(countdown(), nullptr);
            EXPECT_EQ(renameForm(), nullptr);
        }
        closePage();
    }
}

TEST_F(DocumentActionsTest, TheLabelsAreTheFixedOnesAndArabicLaysOutRightToLeft)
{
    const struct {
        const char *language;
        const char *tooltip;
        std::vector<const char *> labels;
    } cases[] = {
        { "en", "Document actions",
            { "Open in Word or document editor", "Rename", "Electronic signature and stamp", "Share",
                "Delete document" } },
        { "ar", "إجراءات المستند",
            { "فتح في Word أو محرر المستندات", "إعادة التسمية", "التوقيع والختم الإلكتروني", "مشاركة",
                "حذف المستند" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        language_ = c.language;
        DocumentActionsButton &menu = menuFor(record("a.docx", wordType));
        EXPECT_EQ(labels(), texts(c.labels));
        EXPECT_EQ(menu.button()->toolTip(), QString::fromUtf8(c.tooltip));
        EXPECT_FALSE(menu.entry(QStringLiteral("sign"))->icon().isNull()) << "the pen";
        // The delete entry draws itself in the error colour.
        auto *red = menu.menu()->findChild<QLabel *>(QStringLiteral("danger-entry-text"));
        // The entry is drawn by a widget of its own, so its text and colour are checked on that
        // label, besides the text of the action above.
        ASSERT_NE(red, nullptr);
        EXPECT_EQ(red->text(), QString::fromUtf8(c.labels.back()));
        EXPECT_EQ(red->palette().color(QPalette::WindowText), context().theme().scheme.error);
        const bool arabic = QLatin1String(c.language) == QLatin1String("ar");
        EXPECT_EQ(menu.menu()->layoutDirection(), arabic ? Qt::RightToLeft : Qt::LeftToRight);
        if (arabic) {
            EXPECT_TRUE(laidOutRightToLeft(menu.menu()));
        }
        closePage();
    }
    // A Word document has no page entry, so its label is read from a PDF's menu, once in each
    // language.
    language_ = "en";
    menuFor(record("a.pdf", "application/pdf"));
    EXPECT_EQ(
        menu_->entry(QStringLiteral("pages"))->text(), QStringLiteral("Rotate, crop and reorder pages"));
    closePage();
    language_ = "ar";
    menuFor(record("a.pdf", "application/pdf"));
    EXPECT_EQ(menu_->entry(QStringLiteral("pages"))->text(), QStringLiteral("تدوير وقص وترتيب الصفحات"));
}

// The case page knows this button only through JSON arguments and names. Renaming the signal or
// the method would still compile, and only the string lookups here would fail.
TEST_F(DocumentActionsTest, TheCasePageReachesTheActionAndTheChangeByName)
{
    Json args { { "document", record("a.png", "image/png") }, { "writable", false } };
    // Made without a parent, so the test owns the button and has to delete it.
    std::unique_ptr<QWidget> made(makeDocumentActionsButton(context(), args, nullptr));
    auto *menu = qobject_cast<DocumentActionsButton *>(made.get());
    ASSERT_NE(menu, nullptr);
    EXPECT_GE(menu->metaObject()->indexOfSignal("changed()"), 0);
    EXPECT_EQ(menu->entry(QStringLiteral("delete")), nullptr) << "writable false is kept";
    // invokeMethod() returns false when the name is no slot or invokable method, or when the
    // argument type differs.
    EXPECT_TRUE(QMetaObject::invokeMethod(menu, "action", Q_ARG(QString, QStringLiteral("sign"))));

    args.erase("writable");
    // Deletes the first button, so the menu pointer from above must not be used after this.
    made.reset(makeDocumentActionsButton(context(), args, nullptr));
    EXPECT_NE(qobject_cast<DocumentActionsButton *>(made.get())->entry(QStringLiteral("delete")), nullptr)
        << "writable unless told otherwise";
}

// The form offers the name without its extension and puts it back on saving: minutes.final.docx is
// cut at the last dot, so typing reply sends reply.docx. The dot that starts .profile begins no
// extension, so the whole name is offered and nothing is added; the blanks around the typed name
// are trimmed. Lease has no extension to keep.
TEST_F(DocumentActionsTest, RenameKeepsTheExtensionAndSendsTheExpectedNameAndVersion)
{
    const struct {
        const char *name;
        const char *initial;
        const char *typed;
        const char *sent;
    } cases[] = {
        { "minutes.final.docx", "minutes.final", "reply", "reply.docx" },
        { ".profile", ".profile", "  profile  ", "profile" },
        { "Lease", "Lease", "Lease 2", "Lease 2" },
    };
    server_->route("PATCH", documentPath, jsonReply(R"({"id":"d1"})"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        menuFor(record(c.name, wordType));
        choose("rename");
        ASSERT_TRUE(processUntil([&] { return renameForm() != nullptr; }));
        EditDialog &form = *renameForm();
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Rename document"));
        EXPECT_EQ(fieldKeys(form), QStringList { QStringLiteral("name") });
        const int field = fieldIndex(form, "name");
        EXPECT_TRUE(form.controller().fields()[size_t(field)].required);
        EXPECT_EQ(form.controller().fields()[size_t(field)].label, QStringLiteral("Document name"));
        EXPECT_EQ(form.controller().text(field), QString::fromUtf8(c.initial));
        // Requests add up over the rows, so the count before saving is what the one new request is
        // measured against.
        const size_t before = requestsTo(documentPath, "PATCH").size();
        form.controller().setText(field, QString::fromUtf8(c.typed));
        form.controller().save();
        ASSERT_TRUE(processUntil([&] { return changes() == 1; }));
        const auto sent = requestsTo(documentPath, "PATCH");
        ASSERT_EQ(sent.size(), before + 1);
        // expected_name is the full stored name with its extension, not the part shown in the
        // form. Together with the version it tells the server which state of the document the user
        // was renaming.
        EXPECT_EQ(Json::parse(sent.back().body.toStdString()),
            (Json { { "name", c.sent }, { "expected_name", c.name }, { "expected_version", 4 } }));
        EXPECT_FALSE(sent.back().header("Idempotency-Key").has_value());
        EXPECT_EQ(renameForm(), nullptr);
        closePage();
    }
}

TEST_F(DocumentActionsTest, ARefusedRenameStaysInTheFormAndChangesNothing)
{
    server_->route("PATCH", documentPath, jsonReply(R"({"error":{"code":"conflict"}})", 409));
    menuFor(record("minutes.docx", wordType));
    choose("rename");
    ASSERT_TRUE(processUntil([&] { return renameForm() != nullptr; }));
    renameForm()->controller().setText(0, QStringLiteral("reply"));
    renameForm()->controller().save();
    // Two waits, because the request reaches the server before its refusal gets back to the form.
    ASSERT_TRUE(processUntil([&] { return !requestsTo(documentPath, "PATCH").empty(); }));
    ASSERT_TRUE(processUntil([&] { return renameForm()->controller().error().has_value(); }));
    EXPECT_FALSE(renameForm()->controller().error()->isEmpty());
    EXPECT_NE(renameForm(), nullptr);
    EXPECT_EQ(changes(), 0);
    EXPECT_TRUE(notices_.isEmpty()) << "the form shows the refusal itself";
    renameForm()->reject();
    // Leaving the form after a refusal must not count as a change either, so the spy is read again
    // once the loop has settled.
    ASSERT_TRUE(processUntil([&] { return renameForm() == nullptr; }));
    settle();
    EXPECT_EQ(changes(), 0);
}

// Follows the whole chain: the Word bytes are downloaded, converted, uploaded as a new PDF with
// the record's links, and the page for marks is opened on the reply. The extension is replaced
// whatever its case, Lease.DOCX giving Lease.pdf, and added when there is none, notes giving
// notes.pdf.
TEST_F(DocumentActionsTest, SigningAWordDocumentStoresANewPdfWithTheSameLinksAndOpensTheMarksOnIt)
{
    server_->route("GET", contentPath, bytesReply(wordBytes));
    // The reply to the upload, with another id than the source document; the marks page has to
    // receive this record and not d1.
    const Json created { { "id", "p9" }, { "name", "Lease.pdf" }, { "version", 1 } };
    server_->route("POST", documentsPath, jsonReply(created.dump().c_str(), 201));
    const struct {
        const char *name;
        const char *pdfName;
    } cases[] = { { "Lease.DOCX", "Lease.pdf" }, { "notes", "notes.pdf" } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each row, so that exactly one navigation can be expected below.
        navigator_.requests.clear();
        Json links { { "expires_on", "2027-01-31" }, { "case_id", "c1" }, { "client_id", 12 },
            { "session_id", nullptr }, { "task_id", "t3" }, { "correspondence_id", "m4" },
            { "access_scope", "case" }, { "document_type", "عقد" } };
        menuFor(record(c.name, wordType, links));
        const size_t before = requestsTo(documentsPath, "POST").size();
        choose("sign");
        ASSERT_TRUE(processUntil([&] { return changes() == 1; }))
            << notices_.join(QStringLiteral(" | ")).toStdString();
        const auto uploads = requestsTo(documentsPath, "POST");
        ASSERT_EQ(uploads.size(), before + 1);
        EXPECT_EQ(converter_->received.back(), wordBytes);
        const auto fields = multipartFields(uploads.back());
        EXPECT_EQ(fields.at("file"), signedPdf);
        EXPECT_TRUE(uploads.back().body.contains(QByteArray("filename=\"") + c.pdfName + "\""));
        // The write journal sends a document's fields in its own order: the set is checked here,
        // the order where the menu makes them.
        QStringList names = partNames(uploads.back().body);
        // The file part is dropped and the rest sorted, which compares the names without regard to
        // their order.
        names.removeAll(QStringLiteral("file"));
        names.sort();
        EXPECT_EQ(names,
            texts({ "access_scope", "case_id", "client_id", "correspondence_id", "document_type",
                "expires_on", "task_id" }))
            << "the null session is left out";
        // Walks the fields as linkFields() put them in. The expected order is not alphabetical, so
        // this also relies on the Json type keeping insertion order.
        QStringList ordered;
        const Json made = DocumentActionsController::linkFields(menu_->controller().record());
        for (const auto &item : made.items()) {
            ordered << QString::fromStdString(item.key());
        }
        EXPECT_EQ(ordered,
            texts({ "case_id", "client_id", "task_id", "correspondence_id", "access_scope", "document_type",
                "expires_on" }));
        // The number 12 in the record travels as text, as multipart fields have no number type.
        EXPECT_EQ(fields.at("client_id"), "12");
        EXPECT_EQ(QString::fromUtf8(fields.at("document_type")), QStringLiteral("عقد"));
        ASSERT_EQ(navigator_.requests.size(), 1u);
        EXPECT_EQ(navigator_.requests.back().kind, NavigationRequest::Kind::pushNamed);
        EXPECT_EQ(navigator_.requests.back().target, QStringLiteral("DocumentMarksPage"));
        EXPECT_EQ(navigator_.requests.back().args, (Json { { "document", created } }));
        closePage();
    }
    // The Word document itself was only read.
    for (const FakeRequest &sent : server_->requests()) {
        // The prefix covers the document and its content. The upload goes to the collection's
        // shorter path and is not caught by it.
        if (sent.path.startsWith(documentPath)) {
            EXPECT_EQ(sent.method, QByteArray("GET")) << sent.path.toStdString();
        }
    }
}

// A PDF needs no conversion, so its own record goes straight to the marks page and still counts as
// a change. An image is turned away with a notice. A Word document whose export fails gives a
// notice too, and must leave no upload, no page and no change behind.
TEST_F(DocumentActionsTest, SigningOtherTypesOpensTheMarksOrExplainsAndAFailedExportIsANotice)
{
    menuFor(record("scan.pdf", "application/pdf"));
    choose("sign");
    ASSERT_TRUE(processUntil([&] { return changes() == 1; }));
    ASSERT_EQ(navigator_.requests.size(), 1u);
    EXPECT_EQ(navigator_.requests.back().target, QStringLiteral("DocumentMarksPage"));
    EXPECT_EQ(
        navigator_.requests.back().args, (Json { { "document", record("scan.pdf", "application/pdf") } }));
    closePage();

    navigator_.requests.clear();
    menuFor(record("photo.png", "image/png"));
    choose("sign");
    ASSERT_TRUE(processUntil([&] { return !notices_.isEmpty(); }));
    EXPECT_EQ(notices_.back(), QStringLiteral("A PDF is required to sign this format."));
    EXPECT_TRUE(navigator_.requests.empty());
    closePage();

    // The notice about the image is still in the list and would end the next wait at once.
    notices_.clear();
    converter_->succeed = false;
    server_->route("GET", contentPath, bytesReply(wordBytes));
    menuFor(record("Lease.docx", wordType));
    choose("sign");
    ASSERT_TRUE(processUntil([&] { return !notices_.isEmpty(); }));
    EXPECT_EQ(notices_.back(), QStringLiteral("The request could not be completed."));
    EXPECT_TRUE(requestsTo(documentsPath, "POST").empty());
    EXPECT_TRUE(navigator_.requests.empty());
    EXPECT_EQ(changes(), 0);
}

// Signing takes several steps with waits between them, and the session may move to another office
// during any of these. The download is held, the address changed and the bytes released, so the
// flow resumes under a session that is no longer the one it began with.
TEST_F(DocumentActionsTest, AnotherOfficeSignedInAfterTheDownloadUploadsNothingAndShowsNothing)
{
    FakeReply held = bytesReply(wordBytes);
    held.holdUntilReleased = true;
    server_->route("GET", contentPath, held);
    server_->route("POST", documentsPath, jsonReply(R"({"id":"p9"})", 201));
    menuFor(record("Lease.docx", wordType));
    choose("sign");
    // The download has to be under way before the address changes, or the flow would simply start
    // in the new office.
    ASSERT_TRUE(processUntil([&] { return server_->requestCount(contentPath) == 1; }));
    ApiClient &api = session_->api();
    api.setInProcessAddress(api.server(), QStringLiteral("54321"), api.deviceKey());
    server_->release(contentPath);
    settle();
    // The condition is never met, so this just lets 50 ms pass for a late step to show itself; the
    // result is of no interest. All the checks that follow are for things that must not happen,
    // and they would pass too early without it.
    processUntil([] { return false; }, std::chrono::milliseconds(50));
    // The flow stops before the conversion, not merely before the upload.
    EXPECT_TRUE(converter_->received.isEmpty());
    EXPECT_TRUE(requestsTo(documentsPath, "POST").empty());
    EXPECT_TRUE(notices_.isEmpty()) << notices_.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(navigator_.requests.empty());
    EXPECT_EQ(changes(), 0);
}

// The same entry takes two ways. A writable document is followed by the autosave under its id, so
// that edits can go back; a read-only holder gets a plain copy that the autosave does not know.
TEST_F(DocumentActionsTest, OpeningGoesToTheAutosaveWhenEditableAndToAReadingCopyOtherwise)
{
    server_->route("GET", contentPath, bytesReply(wordBytes));
    offline::WordAutoSaveManager &autosave = offline::wordAutoSaveFor(*session_);
    menuFor(record("Lease 2/3", wordType));
    choose("open");
    ASSERT_TRUE(processUntil([&] { return autosave.entry(QStringLiteral("d1")) != nullptr; }));
    EXPECT_EQ(opener_->opened.size(), 1);
    closePage();

    menuFor(record("Lease 2/3", wordType), false);
    choose("open");
    // The opener's list runs on from the first half, so the second opening makes it two.
    ASSERT_TRUE(processUntil([&] { return opener_->opened.size() == 2; }));
    // The copy's name is built from the record's: document- in front, the slash turned into an
    // underscore because it cannot stand in a file name, and .docx added since Lease 2/3 has no
    // extension.
    EXPECT_EQ(QFileInfo(opener_->opened.back()).fileName(), QStringLiteral("document-Lease 2_3.docx"));
    EXPECT_EQ(autosave.entries().size(), 1u) << "a reading copy is not followed";
    QFile copy(opener_->opened.back());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), wordBytes);
    settle();
    EXPECT_TRUE(notices_.isEmpty());
    EXPECT_EQ(changes(), 0);
}

TEST_F(DocumentActionsTest, AnOpeningThatFailsIsANoticeInTheWordsOfItsCause)
{
    server_->route("GET", contentPath, bytesReply(wordBytes));
    const struct {
        const char *name;
        DesktopOpenResult result;
        const char *notice;
    } cases[] = {
        { "no program", DesktopOpenResult::NoProgram, "No compatible Word application is installed." },
        { "the desktop failed", DesktopOpenResult::Failed,
            "Could not open the document editor. Save a copy and retry." },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        notices_.clear();
        // The opener is shared with the store made at sign-in, so the new result applies to the
        // next opening without signing in again.
        opener_->result = c.result;
        menuFor(record("Lease.docx", wordType), false);
        choose("open");
        ASSERT_TRUE(processUntil([&] { return !notices_.isEmpty(); }));
        EXPECT_EQ(notices_.back(), QString::fromUtf8(c.notice));
        closePage();
    }
    server_->route("GET", contentPath, jsonReply(R"({"error":{"code":"forbidden"}})", 403));
    notices_.clear();
    menuFor(record("Lease.docx", wordType));
    choose("open");
    ASSERT_TRUE(processUntil([&] { return !notices_.isEmpty(); }));
    // The refusal has to be explained in words of its own, not by the general line; the exact text
    // is left open here.
    EXPECT_NE(notices_.back(), QStringLiteral("The request could not be completed."));
    // The opener records an attempt even when it reports failure: the two rows make two, and the
    // refused download adds none.
    EXPECT_EQ(opener_->opened.size(), 2) << "nothing opened without the bytes";
}

TEST_F(DocumentActionsTest, ThePageEditorRunsTheChangeOnlyWhenItAnswersTrue)
{
    // The title serves as the key for the prepared answer and as the target expected in the
    // request, so both use the same string.
    const QString title = DocumentPageEditor::title(false);
    const struct {
        const char *name;
        Json answer;
        int changes;
    } cases[] = { { "saved", true, 1 }, { "left", nullptr, 0 } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        navigator_.requests.clear();
        // Decides what the pushed page returns to the menu: true stands for saved pages, null for
        // leaving without a result.
        navigator_.pushAnswers[title] = c.answer;
        menuFor(record("scan.pdf", "application/pdf"));
        choose("pages");
        ASSERT_TRUE(processUntil([&] { return !navigator_.requests.empty(); }));
        EXPECT_EQ(navigator_.requests.back().kind, NavigationRequest::Kind::pushPage);
        EXPECT_EQ(navigator_.requests.back().target, title);
        ASSERT_NE(dynamic_cast<DocumentPageEditor *>(navigator_.pushedPages.back().get()), nullptr);
        // The cast needs no check of its own, because the assertion above has already proved the
        // type.
        EXPECT_FALSE(
            static_cast<DocumentPageEditor *>(navigator_.pushedPages.back().get())->controller().pagesMode());
        // The second row expects no change, which means something only after the loop has had its
        // chance to deliver one.
        settle();
        EXPECT_EQ(changes(), c.changes);
        closePage();
    }
}

// The menu passes on a loader and not the bytes, so the download happens when the share flow asks
// for it. A record without a type or a name falls back to application/octet-stream and document.
// The rows use a read-only menu, where sharing is still offered.
TEST_F(DocumentActionsTest, SharingHandsTheFlowALoaderOfTheContentAndItsFallbacks)
{
    struct Given {
        QString mediaType;
        QString fileName;
        QByteArray bytes;
    };
    // Shared, since the coroutine fills it after the call that started it has returned. It is
    // emptied for each row, so a value means that this row's flow has finished.
    auto given = std::make_shared<std::optional<Given>>();
    setDocumentShare([given](QWidget *, PageContext, Json, std::function<Task<QByteArray>()> content,
                         QString mediaType, QString fileName) -> Task<> {
        // The inner lambda is the coroutine and captures nothing; all it uses is passed by value
        // and kept in its frame. A coroutine with captures would read them from a lambda object
        // that may be gone when the loader resumes it.
        return [](std::shared_ptr<std::optional<Given>> given, std::function<Task<QByteArray>()> content,
                   QString mediaType, QString fileName) -> Task<> {
            QByteArray bytes = co_await content();
            *given = Given { mediaType, fileName, bytes };
        }(given, std::move(content), std::move(mediaType), std::move(fileName));
    });
    // Attachments are read from an address of their own. The different bytes show which of the two
    // addresses the loader chose.
    server_->route("GET", "/api/v1/daily-bag/attachments/d1/content", bytesReply("attached bytes"));
    server_->route("GET", contentPath, bytesReply("stored bytes"));
    const struct {
        const char *name;
        Json document;
        const char *mediaType;
        const char *fileName;
        const char *bytes;
    } cases[] = {
        { "a stored one", record("a.pdf", "application/pdf"), "application/pdf", "a.pdf", "stored bytes" },
        { "no type, no name", Json { { "id", "d1" } }, "application/octet-stream", "document",
            "stored bytes" },
        { "an attachment, read-only",
            Json { { "id", "d1" }, { "source", "attachment" }, { "name", "b.png" } },
            "application/octet-stream", "b.png", "attached bytes" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        given->reset();
        menuFor(c.document, false);
        choose("share");
        ASSERT_TRUE(processUntil([&] { return given->has_value(); }));
        EXPECT_EQ((*given)->mediaType, QLatin1String(c.mediaType));
        EXPECT_EQ((*given)->fileName, QLatin1String(c.fileName));
        EXPECT_EQ((*given)->bytes, QByteArray(c.bytes));
        closePage();
    }

    // With no share flow set, the entry leads to the page that says the feature is not in this
    // build.
    setDocumentShare({});
    menuFor(record("a.pdf", "application/pdf"));
    choose("share");
    ASSERT_TRUE(processUntil([&] { return !navigator_.pushedPages.empty(); }));
    EXPECT_NE(dynamic_cast<NotInThisBuildPage *>(navigator_.pushedPages.back().get()), nullptr);
}

class DeletionTest : public DocumentActionsTest {
protected:
    // Opens the countdown of a deletion of d1.
    void startDeletion()
    {
        // Replaces any earlier route for the deletion, so a test that wants a refusal has to open
        // the countdown by its own steps.
        server_->route("DELETE", documentPath, jsonReply(R"({"deleted":true})"));
        menuFor(record("Lease.pdf", "application/pdf"));
        choose("delete");
        ASSERT_TRUE(processUntil([&] { return countdown() != nullptr; }));
    }
    size_t deletes() const { return requestsTo(documentPath, "DELETE").size(); }
};

TEST_F(DeletionTest, TheLineCountsDownOnTheClockInBothLanguages)
{
    startDeletion();
    EXPECT_EQ(countdown()->windowTitle(), QStringLiteral("Delete a document"));
    EXPECT_EQ(countdown()->findChild<QLabel *>(QStringLiteral("pending-file-deletion-name"))->text(),
        QStringLiteral("Lease.pdf"));
    EXPECT_TRUE(countdown()->isModal());
    // The first line is read before any tick and six ticks follow, which gives the seven lines
    // from 7 down to 1. The loop stops one short because the seventh tick ends the countdown.
    QStringList seen { countdownLine() };
    for (int second = 1; second < PendingFileDeletion::seconds; ++second) {
        tick();
        seen << countdownLine();
    }
    EXPECT_EQ(seen,
        texts({ "Undo within 7 seconds.", "Undo within 6 seconds.", "Undo within 5 seconds.",
            "Undo within 4 seconds.", "Undo within 3 seconds.", "Undo within 2 seconds.",
            "Undo within 1 seconds." }));
    EXPECT_EQ(deletes(), 0u);
    // The countdown is ended by hand before its page closes, so that the Arabic half starts with
    // none open.
    countdown()->findChild<QPushButton *>(QStringLiteral("undo-deletion"))->click();
    closePage();

    language_ = "ar";
    startDeletion();
    EXPECT_EQ(countdown()->windowTitle(), QStringLiteral("حذف مستند"));
    EXPECT_EQ(countdownLine(), QStringLiteral("يمكنك التراجع خلال 7 ثوانٍ."));
    EXPECT_EQ(countdown()->findChild<QPushButton *>(QStringLiteral("undo-deletion"))->text(),
        QStringLiteral("تراجع عن الحذف"));
    EXPECT_TRUE(laidOutRightToLeft(countdown()));
}

TEST_F(DeletionTest, UndoSendsNothingAndStopsTheClock)
{
    startDeletion();
    tick();
    tick();
    countdown()->findChild<QPushButton *>(QStringLiteral("undo-deletion"))->click();
    ASSERT_TRUE(processUntil([&] { return countdown() == nullptr; }));
    // No timer may be left behind, or a later tick could still set off the deletion; moving on by
    // 30 seconds, well past the undo period, checks the same from outside.
    EXPECT_EQ(time_.pendingTimers(), 0);
    time_.advance(std::chrono::seconds(30));
    settle();
    EXPECT_EQ(deletes(), 0u);
    EXPECT_TRUE(notices_.isEmpty());
    // As asked: the holder hears of the undone deletion too and reloads.
    EXPECT_EQ(changes(), 1);
}

TEST_F(DeletionTest, WaitingDeletesRightAfterTheSeventhTick)
{
    startDeletion();
    for (int second = 1; second < PendingFileDeletion::seconds; ++second) {
        tick();
    }
    // After six ticks the loop settles first, so a deletion sent too early would be seen here and
    // not be mistaken for the one after the seventh.
    settle();
    EXPECT_EQ(deletes(), 0u);
    EXPECT_NE(countdown(), nullptr);
    tick();
    ASSERT_TRUE(processUntil([&] { return changes() == 1; }));
    const auto sent = requestsTo(documentPath, "DELETE");
    ASSERT_EQ(sent.size(), 1u);
    // The version is the one in the record when the menu was opened, which lets the server refuse
    // if the document has changed since.
    EXPECT_EQ(Json::parse(sent.back().body.toStdString()),
        (Json { { "reason", "User deleted document after the undo period" }, { "expected_version", 4 } }));
    EXPECT_FALSE(sent.back().header("Idempotency-Key").has_value());
    EXPECT_EQ(countdown(), nullptr);
    EXPECT_EQ(time_.pendingTimers(), 0);
}

// When the dialog is not in front at the last tick, the user may not have seen the offer to undo,
// so the deletion is dropped for good. The first row says so through the given check; the second
// gives no check and lays a real modal dialog on top, which exercises the built-in one.
TEST_F(DeletionTest, CoveredAtTheSeventhTickItStallsAndNeverDeletes)
{
    const struct {
        const char *name;
        bool seam;
    } cases[] = { { "told by the seam", true }, { "another modal dialog over it", false } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        frontMost_ = c.seam ? PendingFileDeletion::FrontMost([](const QWidget *) { return false; })
                            : PendingFileDeletion::FrontMost();
        startDeletion();
        std::unique_ptr<QDialog> cover;
        if (!c.seam) {
            // The cover is a child of the countdown but owned by this pointer, so it has to go
            // first, as the reset further down sees to; a parent deleted earlier would take it
            // along and leave the pointer dangling.
            cover = std::make_unique<QDialog>(countdown());
            cover->setModal(true);
            cover->show();
            // The built-in check depends on which modal window is active, so the clock may start
            // only once the cover has become that window.
            ASSERT_TRUE(processUntil([&] { return QApplication::activeModalWidget() == cover.get(); }));
        }
        for (int second = 0; second < PendingFileDeletion::seconds; ++second) {
            tick();
        }
        settle();
        ASSERT_NE(countdown(), nullptr);
        EXPECT_EQ(countdownLine(), QStringLiteral("Deletion cancelled."));
        EXPECT_EQ(countdown()->remaining(), 0);
        EXPECT_FALSE(countdown()->counting());
        cover.reset();
        // The cover is gone by now, but uncovering the dialog must not bring the deletion back,
        // however long it stays open.
        time_.advance(std::chrono::seconds(60));
        settle();
        EXPECT_NE(countdown(), nullptr) << "only Undo deletion leads out";
        countdown()->findChild<QPushButton *>(QStringLiteral("undo-deletion"))->click();
        ASSERT_TRUE(processUntil([&] { return countdown() == nullptr; }));
        settle();
        EXPECT_EQ(deletes(), 0u);
        closePage();
    }
}

TEST_F(DeletionTest, ASignOutOrAnotherOfficeDuringTheCountdownSendsNothing)
{
    const struct {
        const char *name;
        std::function<void(AppSession &)> change;
    } cases[] = {
        { "another office",
            [](AppSession &session) {
                ApiClient &api = session.api();
                api.setInProcessAddress(api.server(), QStringLiteral("54321"), api.deviceKey());
            } },
        { "signed out", [](AppSession &session) { runToEnd(session.logout()); } },
    };
    // Logging out sends a request of its own, which needs an answer before the second row can
    // finish.
    server_->route("POST", "/api/v1/auth/logout", jsonReply("{}"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each row spoils its session, so the next has to sign in again.
        signInAs(Json::array({ "documents.read", "documents.write" }));
        startDeletion();
        tick();
        c.change(*session_);
        // One tick has already passed, so the loop adds six: the countdown reaches its full seven,
        // and it is the changed session, not a lack of time, that keeps the request back.
        for (int second = 1; second < PendingFileDeletion::seconds; ++second) {
            tick();
        }
        ASSERT_TRUE(processUntil([&] { return countdown() == nullptr; }));
        settle();
        EXPECT_EQ(deletes(), 0u);
        EXPECT_TRUE(notices_.isEmpty());
        // Zero here, while an undo counts as one change: a countdown ended by the session is not
        // reported to the holder.
        EXPECT_EQ(changes(), 0);
        closePage();
    }
}

TEST_F(DeletionTest, ARefusedDeletionIsANoticeAndAGonePageEndsTheCountdown)
{
    // Opened by hand, because startDeletion() would put its successful route over this refusal.
    server_->route("DELETE", documentPath, jsonReply(R"({"error":{"code":"conflict"}})", 409));
    menuFor(record("Lease.pdf", "application/pdf"));
    choose("delete");
    ASSERT_TRUE(processUntil([&] { return countdown() != nullptr; }));
    for (int second = 0; second < PendingFileDeletion::seconds; ++second) {
        tick();
    }
    ASSERT_TRUE(processUntil([&] { return !notices_.isEmpty(); }));
    EXPECT_FALSE(notices_.back().isEmpty());
    EXPECT_EQ(changes(), 0);
    closePage();

    startDeletion();
    // Closing the page under an open countdown must end the dialog and its timer, or the deletion
    // would go out with no page left to hear of it.
    closePage();
    ASSERT_TRUE(processUntil([&] { return countdown() == nullptr; }));
    EXPECT_EQ(time_.pendingTimers(), 0);
    time_.advance(std::chrono::seconds(10));
    settle();
    // The refused deletion from the first half is still in the server's list, so one is the right
    // number and two would mean that the second countdown had fired.
    EXPECT_EQ(deletes(), 1u) << "only the refused one";
}

class PreviewMenuTest : public DocumentActionsTest {
protected:
    void SetUp() override
    {
        DocumentActionsTest::SetUp();
        window_.resize(1280, 720);
        window_.show();
        server_->route("GET", contentPath, bytesReply(QByteArrayLiteral("plain words")));
    }
    void TearDown() override
    {
        // The open dialog is rejected first, then its task is dropped, and only then does the base
        // class clean up, so that neither outlives what it uses.
        if (auto *left = window_.findChild<DocumentPreviewDialog *>()) {
            left->reject();
        }
        preview_.reset();
        DocumentActionsTest::TearDown();
    }
    // Looks among the children of the window and finds hidden dialogs too, so a preview that has
    // stepped aside is not null; whether it shows has to be asked separately.
    DocumentPreviewDialog *preview() const { return window_.findChild<DocumentPreviewDialog *>(); }
    DocumentActionsButton *titleMenu() const
    {
        // Needs an open preview, and returns null when its title holds no menu.
        return preview()->actionsPlace()->findChild<DocumentActionsButton *>();
    }
    void openPreview(Json document)
    {
        DocumentPreviewOptions options;
        options.parent = &window_;
        // The task is kept in the fixture because the preview runs inside it until it is closed,
        // and because its end is one of the things previewEnded() waits for.
        preview_ = std::make_unique<Task<>>(previewDocument(context(), std::move(document), options));
        ASSERT_TRUE(processUntil([this] { return preview() && preview()->isVisible(); }));
    }
    bool previewEnded()
    {
        return processUntil([this] {
            // Objects handed to deleteLater() can stay queued while events are processed outside a
            // running loop, and preview() would go on finding the closed dialog, so their deletion
            // is forced here.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return preview_->isReady() && !preview();
        });
    }

    QWidget window_;
    std::unique_ptr<Task<>> preview_;
};

// A saved rename makes the record that the preview holds out of date, so the menu's change closes
// the preview; reopening it is left to the caller.
TEST_F(PreviewMenuTest, ARenameSavedFromTheTitleMenuClosesThePreview)
{
    server_->route("PATCH", documentPath, jsonReply(R"({"id":"d1"})"));
    openPreview(record("notes.txt", "text/plain"));
    ASSERT_NE(titleMenu(), nullptr);
    EXPECT_NE(titleMenu()->findChild<QToolButton *>(QStringLiteral("document-actions-d1")), nullptr);
    titleMenu()->entry(QStringLiteral("rename"))->trigger();
    ASSERT_TRUE(processUntil([&] { return renameForm() != nullptr; }));
    renameForm()->controller().setText(0, QStringLiteral("minutes"));
    renameForm()->controller().save();
    ASSERT_TRUE(previewEnded());
    ASSERT_EQ(requestsTo(documentPath, "PATCH").size(), 1u);
}

// The page editor is run twice from the same preview. Null means that nothing changed and the
// preview has to come back; true means saved pages, and the preview closes as it does after a
// rename.
TEST_F(PreviewMenuTest, ThePreviewStepsAsideForAPageOfTheMenuAndStaysWhenNothingChanged)
{
    const QString title = DocumentPageEditor::title(false);
    navigator_.pushAnswers[title] = nullptr;
    openPreview(record("scan.png", "image/png"));
    titleMenu()->entry(QStringLiteral("pages"))->trigger();
    ASSERT_TRUE(processUntil([&] { return !navigator_.requests.empty(); }));
    // Lets the editor's answer work its way back to the menu, since the preview is visible again
    // only after that.
    settle();
    ASSERT_NE(preview(), nullptr);
    EXPECT_TRUE(preview()->isVisible()) << "back once the editor left";

    navigator_.pushAnswers[title] = true;
    titleMenu()->entry(QStringLiteral("pages"))->trigger();
    ASSERT_TRUE(previewEnded());

    // The title menu follows the same limits as a menu on a page: an attachment offers no page
    // editing and shows signing disabled.
    openPreview(record("scan.png", "image/png", { { "source", "attachment" } }));
    EXPECT_EQ(titleMenu()->entry(QStringLiteral("pages")), nullptr);
    EXPECT_FALSE(titleMenu()->entry(QStringLiteral("sign"))->isEnabled());
}

} // namespace
} // namespace rarade::test
