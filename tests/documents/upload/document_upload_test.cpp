/*
 * Tests the upload dialog and its controller: choosing a file, the refusals before sending, the
 * multipart fields sent, idempotency keys, office types and scanning. Picker, scanner, page
 * editor, PDF writer, phone and manual recovery are replaced through seams, while requests go to a
 * scripted server whose log the tests read. A test sets its seams, opens the dialog with
 * options(), acts through the widgets or the controller and waits until the controller is no
 * longer busy. The scan fixture adds a scanner that writes real temporary files, so the tests can
 * see whether they are removed.
 */
#include "app/core/errors.h"
#include "app/documents/pages/document_page_editor.h"
#include "app/documents/upload/document_upload_dialog.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/recovery/manual_recovery_controller.h"
#include "tests/documents/page_fixtures.h"
#include "tests/support/multipart_reader.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPdfDocument>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace rarade {
namespace {

using test::FakeReply;
using test::jsonReply;
using test::processUntil;

const QByteArray documentsPath = QByteArrayLiteral("/api/v1/documents");
const QByteArray typesPath = QByteArrayLiteral("/api/v1/office/document-types");

QString utf8(const char *text)
{
    return QString::fromUtf8(text);
}

// What the test's picker hands over next: a file, nothing, or a failure.
struct PickerScript {
    std::optional<PickedFile> file;
    bool fails = false;
    int calls = 0;
};

// Reads the script at the time of the pick, so a test can change the shared script between two
// picks of the same dialog. The file is copied out and stays in the script.
Task<std::optional<PickedFile>> scriptedPick(std::shared_ptr<PickerScript> script)
{
    ++script->calls;
    if (script->fails) {
        // Not an ApiFailure, so this takes the dialog's path for local errors, which shows the
        // general message.
        throw FileSystemError("Cannot open the picker", QString(), 5);
    }
    co_return script->file;
}

PickedFile inMemory(const char *name, QByteArray bytes)
{
    PickedFile file;
    file.name = QString::fromUtf8(name);
    file.bytes = std::move(bytes);
    // The size is kept beside the bytes because the limit is checked against it before anything is
    // read.
    file.size = file.bytes->size();
    return file;
}

// The phones' scanner as the tests give it: pictures written to temporary files, or a failure.
class FakeScanner final : public native::DocumentScanner {
public:
    // Logs the page limit it was asked for and leaves the work to a static coroutine. That
    // coroutine holds a bare pointer, so the scanner has to outlive the task; the fixture keeps it
    // in a shared_ptr.
    Task<std::optional<QStringList>> scan(int maxPages) override
    {
        asked.append(maxPages);
        return answer(this);
    }
    static Task<std::optional<QStringList>> answer(FakeScanner *scanner)
    {
        // A failing scan throws before it counts a run or writes a file, so waiting for runs to
        // rise would never end in that case.
        if (scanner->fails) {
            throw FileSystemError("Camera permission refused", QString(), 1);
        }
        QStringList paths;
        for (qsizetype i = 0; i < scanner->pages.size(); ++i) {
            // Run and page number both go into the name, so a second scan cannot overwrite files
            // of the first. The second page of the first run is page-0-1.jpg.
            const QString path
                = scanner->dir.path() + QStringLiteral("/page-%1-%2.jpg").arg(scanner->runs).arg(i);
            QFile file(path);
            if (file.open(QIODevice::WriteOnly)) {
                file.write(scanner->pages[i]);
            }
            paths << path;
        }
        // Raised after the files are written, so a test that sees the new count can rely on the
        // files having existed.
        ++scanner->runs;
        written << paths;
        co_return paths;
    }
    QList<QByteArray> pages;
    bool fails = false;
    int runs = 0;
    QList<int> asked;
    // Static, so that a replaced editor can reach the paths without the scanner object. It
    // outlives a single test, and DocumentScanTest::SetUp() therefore clears it.
    inline static QStringList written;
    QTemporaryDir dir;
};

// Stands in for the PDF writer where just the length matters; the content is no PDF.
Task<QByteArray> pdfOfSize(qint64 size)
{
    co_return QByteArray(size, 'p');
}

// Acts like a user who accepts the pages unchanged. The counter shows how often an editor was
// opened, which also lets a test prove that none was.
Task<std::optional<QList<QByteArray>>> editorKeeps(QList<QByteArray> pictures, std::shared_ptr<int> opened)
{
    ++*opened;
    co_return std::optional<QList<QByteArray>>(std::move(pictures));
}

// Acts like a user who leaves the editor: the empty answer means no pages, which differs from an
// empty list.
Task<std::optional<QList<QByteArray>>> editorLeft(std::shared_ptr<int> opened)
{
    ++*opened;
    co_return std::nullopt;
}

// Stores the options it was given, so the test can check what the dialog prefilled, and then gives
// the answer the test chose.
Task<std::optional<bool>> recoveryAnswers(
    std::shared_ptr<std::optional<ManualRecoveryOptions>> seen, ManualRecoveryOptions options, bool answer)
{
    *seen = std::move(options);
    co_return answer;
}

// Fixture for one dialog at a time. options() copies the seams, openDialog() sets dialog_, and the
// helpers after it work on that dialog until closePage().
class DocumentUploadTest : public test::PageTest {
protected:
    void signIn(const char *role = "LAWYER", Json permissions = Json::array({ "documents.write" }))
    {
        PageTest::signIn(test::userPrincipal(7, role, std::move(permissions)));
    }
    void SetUp() override
    {
        PageTest::SetUp();
        server_->route("GET", typesPath, jsonReply(R"({"items":[{"name":"عقد"},{"name":"وكالة"}]})"));
        // Uploads succeed by default; a test that wants a refusal routes the same path again with
        // another reply.
        server_->route("POST", documentsPath, jsonReply(R"({"id":"d-1","version":1})", 201));
        // The lambdas hold copies of the shared pointers and not the fixture, so changes to the
        // script or the counter are seen by a dialog that is already open.
        seams_.picker = [script = picker_](QWidget *) { return scriptedPick(script); };
        seams_.editor = [opened = editorOpened_](PageContext, QList<QByteArray> pictures) {
            return editorKeeps(std::move(pictures), opened);
        };
    }
    // Copies seams_ as they are at the call, so a test has to change them before it calls this.
    // The case link makes the dialog ready to upload as soon as a file is held.
    DocumentUploadOptions options() const
    {
        DocumentUploadOptions options;
        options.caseId = QStringLiteral("c1");
        options.seams = seams_;
        return options;
    }
    DocumentUploadDialog &openDialog(DocumentUploadOptions options, const char *language = "en")
    {
        language_ = language;
        dialog_ = &open<DocumentUploadDialog>(std::move(options));
        // Waits until the types or their error message have arrived, so a late reply cannot change
        // the dialog in the middle of a test. A new version never asks for types and would wait in
        // vain.
        if (!dialog_->controller().newVersion()) {
            processUntil([this] {
                return !dialog_->controller().documentTypes().isEmpty()
                    || dialog_->controller().typesMessage().has_value();
            });
        }
        return *dialog_;
    }
    DocumentUploadController &controller() const { return dialog_->controller(); }
    template<class W = QWidget> W *find(const char *name) const
    {
        return dialog_->findChild<W *>(QString::fromLatin1(name));
    }
    // A widget that does not exist and one that is hidden both count as not shown, so a test need
    // not know which way the dialog leaves it out.
    bool shown(const char *name) const
    {
        QWidget *widget = find(name);
        return widget && widget->isVisibleTo(dialog_);
    }
    // Empty while the label is hidden, so a text left in a hidden label does not count as an
    // error.
    QString error() const { return shown("error") ? find<QLabel>("error")->text() : QString(); }
    void click(const char *name) { QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton); }
    void choose(PickedFile file)
    {
        picker_->file = std::move(file);
        // Every taken or refused file ends with a change.
        int changes = 0;
        // Connected before the click so that no change can be missed, and disconnected below
        // because the lambda refers to a local variable.
        const auto counting
            = QObject::connect(&controller(), &DocumentUploadController::changed, [&changes] { ++changes; });
        click("chooseFile");
        EXPECT_TRUE(processUntil([&] { return changes > 0; }));
        QObject::disconnect(counting);
    }
    // Presses Upload and waits for the dialog to close or its error line to show.
    void uploadNow()
    {
        const auto before = server_->requests().size();
        click("upload");
        // An upload ends in one of three ways: the dialog has an outcome, an error is set, or the
        // page is gone. Not being busy is required on top, so the wait does not stop on an error
        // while a request is still running.
        processUntil([&] {
            return !controller().busy() && (dialog_->outcome() || controller().error() || !openedPage());
        });
        (void)before;
    }
    // resize() sets the length without writing any content, so a file as large as the upload limit
    // costs next to nothing to make.
    QString sparseFile(const char *name, qint64 size)
    {
        const QString path = dir_.path() + QLatin1Char('/') + QString::fromLatin1(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(file.resize(size));
        return path;
    }
    std::vector<test::FakeRequest> uploads(const QByteArray &path = documentsPath) const
    {
        return requestsTo(path, "POST");
    }

    DocumentUploadSeams seams_;
    std::shared_ptr<PickerScript> picker_ = std::make_shared<PickerScript>();
    std::shared_ptr<int> editorOpened_ = std::make_shared<int>(0);
    DocumentUploadDialog *dialog_ = nullptr;
    QTemporaryDir dir_;
};

// --- choosing a file ---

TEST_F(DocumentUploadTest, TakesFilesUpToTheUploadLimitAndKeepsTheHeldOneOtherwise)
{
    struct Case {
        const char *what;
        const char *language;
        bool heldBefore;
        qint64 size;
        bool taken;
        const char *message;
    };
    // The limit itself is still accepted and one byte more is refused. The last row also checks
    // that a refusal leaves the file held before in place.
    const Case cases[] = {
        { "exactly the limit", "en", false, ApiClient::maxUploadBytes, true, "" },
        { "one byte more, nothing held", "en", false, ApiClient::maxUploadBytes + 1, false,
            "Document exceeds the 20 MB upload limit." },
        { "one byte more, a file held", "ar", true, ApiClient::maxUploadBytes + 1, false,
            "يتجاوز المستند حد الرفع البالغ 20 ميغابايت." },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        signIn();
        openDialog(options(), c.language);
        if (c.heldBefore) {
            choose(inMemory("held.pdf", "held"));
            ASSERT_EQ(controller().fileName(), QStringLiteral("held.pdf"));
        }
        // Taken after the held file was chosen, since choosing that file gives a key of its own.
        const QString oldKey = controller().requestKey();
        choose(PickedFile::onDisk(QStringLiteral("big.pdf"), sparseFile("big.pdf", c.size)));
        if (c.taken) {
            EXPECT_EQ(controller().fileName(), QStringLiteral("big.pdf"));
            EXPECT_EQ(controller().bytes()->size(), c.size);
            // Another file means another write, so it gets a new key. A refused file changes
            // nothing that would be sent and keeps the old one.
            EXPECT_NE(controller().requestKey(), oldKey);
            EXPECT_EQ(error(), QString());
        } else {
            EXPECT_EQ(error(), utf8(c.message));
            EXPECT_EQ(controller().fileName(),
                c.heldBefore ? std::optional<QString>(QStringLiteral("held.pdf")) : std::nullopt);
            EXPECT_EQ(controller().requestKey(), oldKey);
        }
        closePage();
    }
}

TEST_F(DocumentUploadTest, ATooLargeFileIsRefusedFromItsSizeBeforeItIsRead)
{
    signIn();
    openDialog(options());
    // A path that cannot be read: reading it would fail with the general error instead.
    PickedFile file
        = PickedFile::onDisk(QStringLiteral("huge.pdf"), dir_.path() + QStringLiteral("/absent.pdf"));
    // Set by hand, since no such file exists to measure. The message about the limit can then only
    // come from this number.
    file.size = ApiClient::maxUploadBytes + 1;
    choose(file);
    EXPECT_EQ(error(), QStringLiteral("Document exceeds the 20 MB upload limit."));
    EXPECT_FALSE(controller().bytes());
}

// Covers two failures at different steps: the picker itself throws, and then the picker works but
// its file cannot be read. Both give the same message, and the file chosen first stays held.
TEST_F(DocumentUploadTest, APickerOrReadFailureShowsTheGeneralError)
{
    signIn();
    openDialog(options());
    choose(inMemory("held.pdf", "held"));
    picker_->fails = true;
    // The script throws before it returns the file, so other.pdf never reaches the dialog.
    choose(inMemory("other.pdf", "x"));
    EXPECT_EQ(error(), QStringLiteral("The request could not be completed."));
    picker_->fails = false;
    choose(PickedFile::onDisk(QStringLiteral("gone.pdf"), dir_.path() + QStringLiteral("/gone.pdf")));
    EXPECT_EQ(error(), QStringLiteral("The request could not be completed."));
    EXPECT_EQ(controller().fileName(), QStringLiteral("held.pdf"));
}

TEST_F(DocumentUploadTest, TheFileLineReadsNameAndRoundedUpKilobytesLeftToRight)
{
    for (const char *language : { "en", "ar" }) {
        SCOPED_TRACE(language);
        signIn();
        openDialog(options(), language);
        EXPECT_FALSE(shown("fileLine"));
        // 2049 bytes are just over two times 1024, and a started kilobyte counts in full, which
        // gives 3 KB.
        choose(inMemory("lease.pdf", QByteArray(2049, 'x')));
        ASSERT_TRUE(shown("fileLine"));
        EXPECT_EQ(find<QLabel>("fileLine")->text(), QStringLiteral("lease.pdf · 3 KB"));
        // Kept left to right in Arabic too, since the Latin name and the size would otherwise be
        // reordered around the dot.
        EXPECT_EQ(find<QLabel>("fileLine")->layoutDirection(), Qt::LeftToRight);
        closePage();
    }
    // Exact multiples are not rounded further: 1024 bytes are 1 KB and an empty file is 0 KB.
    EXPECT_EQ(document_upload::fileLine(QStringLiteral("a"), 1024), QStringLiteral("a · 1 KB"));
    EXPECT_EQ(document_upload::fileLine(QStringLiteral("a"), 0), QStringLiteral("a · 0 KB"));
}

// --- refusals before sending ---

TEST_F(DocumentUploadTest, UploadWithoutAFileOrALinkSendsNothing)
{
    signIn();
    DocumentUploadOptions unlinked = options();
    unlinked.caseId.reset();
    openDialog(std::move(unlinked));
    // File and link are both missing, and the message is about the file, so the file is checked
    // first.
    uploadNow();
    EXPECT_EQ(error(), QStringLiteral("Choose a document first"));
    choose(inMemory("lease.pdf", "pdf"));
    uploadNow();
    EXPECT_EQ(error(), QStringLiteral("Required"));
    // The phone needs a link as well, although it needs no file from this device.
    click("upload-from-phone");
    EXPECT_EQ(error(), QStringLiteral("Required"));
    EXPECT_TRUE(uploads().empty());
    EXPECT_TRUE(requestsTo("/api/v1/mobile-uploads").empty());
    EXPECT_FALSE(dialog_->outcome());
}

// --- what is sent ---

TEST_F(DocumentUploadTest, ANewVersionSendsOnlyTheExpectedVersionAndNeverReadsTheTypes)
{
    signIn();
    // The id "d 7" contains a space that has to be percent-encoded in the path, or the request
    // would miss this route.
    const QByteArray versions = QByteArrayLiteral("/api/v1/documents/d%207/versions");
    server_->route("POST", versions, jsonReply(R"({"id":"d 7","version":4})", 201));
    DocumentUploadOptions given = options();
    // A new version needs no link, because the upload goes to the existing document.
    given.caseId.reset();
    given.document = Json::parse(R"({"id":"d 7","version":3,"document_type":"عقد"})");
    openDialog(std::move(given));
    // None of these controls has a field in a version upload, so the dialog leaves them out.
    for (const char *name : { "documentType", "expiry", "accessScope", "pickCase", "pickClient", "addType",
             "upload-from-phone", "typesMenu" }) {
        EXPECT_FALSE(shown(name)) << name;
    }
    EXPECT_EQ(dialog_->windowTitle(), QStringLiteral("Upload document"));
    choose(inMemory("v2.pdf", "version two"));
    uploadNow();
    ASSERT_EQ(dialog_->outcome(), true);
    const auto sent = uploads(versions);
    ASSERT_EQ(sent.size(), 1u);
    auto fields = test::multipartFields(sent.front());
    EXPECT_EQ(fields.at("file"), "version two");
    // Taking the file out first lets the size check prove that the expected version is the one
    // remaining field.
    fields.erase("file");
    ASSERT_EQ(fields.size(), 1u);
    // The version the dialog was opened with and not the next one, so the server can notice that
    // somebody else was faster.
    EXPECT_EQ(fields.at("expected_version"), "3");
    // openDialog() relies on this too, since it does not wait for types in this mode.
    EXPECT_TRUE(requestsTo(typesPath).empty());
}

TEST_F(DocumentUploadTest, SendsTrimmedFieldsAndLeavesBlankOnesOut)
{
    struct Case {
        const char *what;
        const char *type;
        const char *expiry;
        // The fields beside the file, by name.
        const char *expected;
    };
    // Fields with nothing but spaces are left out instead of being sent empty. "  عقد " is sent as
    // عقد and " 2027-01-31 " as 2027-01-31.
    const Case cases[] = {
        { "blanks only", "   ", "  ", "access_scope=case case_id=5 client_id=9" },
        { "trimmed", "  عقد ", " 2027-01-31 ",
            "access_scope=case case_id=5 client_id=9 document_type=عقد expires_on=2027-01-31" },
    };
    signIn();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        DocumentUploadOptions unlinked = options();
        unlinked.caseId.reset();
        openDialog(std::move(unlinked));
        ASSERT_TRUE(shown("pickCase"));
        // Links the records directly on the controller and so bypasses the pickers. The numeric
        // ids 5 and 9 are sent as text.
        controller().linkCase(Json::parse(R"({"id":5,"case_number":"2024/17"})"));
        controller().linkClient(Json::parse(R"({"id":9,"name":"Salim"})"));
        // Once linked, the button shows the readable label of the record and not its id.
        EXPECT_EQ(find<QPushButton>("pickCase")->text(), QStringLiteral("2024/17"));
        EXPECT_EQ(find<QPushButton>("pickClient")->text(), QStringLiteral("Salim"));
        find<QLineEdit>("documentType")->setText(utf8(c.type));
        find<QLineEdit>("expiry")->setText(utf8(c.expiry));
        choose(inMemory("lease.pdf", "pdf"));
        // The server log grows across the rounds, so the check below is for exactly one upload
        // more.
        const auto before = uploads().size();
        uploadNow();
        ASSERT_EQ(dialog_->outcome(), true);
        const auto sent = uploads();
        ASSERT_EQ(sent.size(), before + 1);
        auto fields = test::multipartFields(sent.back());
        EXPECT_EQ(fields.at("file"), "pdf");
        fields.erase("file");
        QStringList named;
        for (const auto &[name, value] : fields) {
            named << QString::fromUtf8(name + '=' + value);
        }
        EXPECT_EQ(named.join(QLatin1Char(' ')), utf8(c.expected));
        closePage();
    }
}

TEST_F(DocumentUploadTest, TheScopesFollowRoleAndPermissions)
{
    struct Case {
        const char *role;
        std::vector<std::string> permissions;
        const char *offered;
        const char *start;
    };
    // "case" is offered to every role here, "finance" and "hr" depend on their read permission,
    // and "owner" comes with the two owner roles. The finance role is the one that starts on
    // another scope than "case".
    const Case cases[] = {
        { "SECRETARY", {}, "case", "case" },
        { "LAWYER", { "finance.read" }, "case finance", "case" },
        { "LAWYER", { "hr.read" }, "case hr", "case" },
        { "OFFICE_OWNER", {}, "case owner", "case" },
        { "PLATFORM_OWNER", { "finance.read", "hr.read" }, "case finance hr owner", "case" },
        { "FINANCE", { "finance.read" }, "case finance", "finance" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.role);
        Json permissions = Json::array();
        for (const std::string &permission : c.permissions) {
            permissions.push_back(permission);
        }
        signIn(c.role, permissions);
        openDialog(options());
        auto *scope = find<QComboBox>("accessScope");
        QStringList offered;
        for (int i = 0; i < scope->count(); ++i) {
            // Reads the data behind the entries and not their text, so the check does not depend
            // on the language.
            offered << scope->itemData(i).toString();
        }
        EXPECT_EQ(offered.join(QLatin1Char(' ')), QString::fromLatin1(c.offered));
        EXPECT_EQ(scope->currentData().toString(), QString::fromLatin1(c.start));
        // The phone is offered only while the scope is "case", so the finance role does not see
        // the button at first.
        EXPECT_EQ(shown("upload-from-phone"), QByteArray(c.start) == "case");
        closePage();
    }
    signIn("LAWYER", Json::array({ "hr.read" }));
    openDialog(options());
    auto *scope = find<QComboBox>("accessScope");
    // A lawyer with hr.read gets "case hr", so index 1 is "hr".
    scope->setCurrentIndex(1);
    // QComboBox emits activated for a user's choice but not for setCurrentIndex(), so the signal
    // has to be sent by hand for the controller to hear of it.
    Q_EMIT scope->activated(1);
    EXPECT_EQ(controller().accessScope(), QStringLiteral("hr"));
    EXPECT_FALSE(shown("upload-from-phone"));
}

// --- keys and failures ---

TEST_F(DocumentUploadTest, ARefusedUploadKeepsItsKeyAndOffersManualRecovery)
{
    signIn();
    server_->route("POST", documentsPath, jsonReply(R"({"error":{"code":"version_conflict"}})", 409));
    // Shared, because the recovery coroutine fills it later while the test keeps reading it. It
    // stays empty if recovery was never opened.
    auto seen = std::make_shared<std::optional<ManualRecoveryOptions>>();
    DocumentUploadOptions given = options();
    given.seams.recovery = [seen](QWidget *, PageContext, ManualRecoveryOptions options) {
        return recoveryAnswers(seen, std::move(options), true);
    };
    openDialog(std::move(given));
    choose(inMemory("lease.pdf", "first"));
    uploadNow();
    const QString refusal = controller().error().value_or(QString());
    EXPECT_FALSE(refusal.isEmpty());
    EXPECT_TRUE(shown("manualFile"));
    // The same file again: a retry has to carry the same idempotency key, so the server can
    // recognise it as the same write.
    uploadNow();
    // Choosing another file makes it a new write, so the third request must carry a new key. With
    // the old one it could be taken for a repeat of the first file.
    choose(inMemory("other.pdf", "second"));
    uploadNow();
    const auto sent = uploads();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].header("Idempotency-Key"), sent[1].header("Idempotency-Key"));
    EXPECT_NE(sent[1].header("Idempotency-Key"), sent[2].header("Idempotency-Key"));
    EXPECT_EQ(sent[2].header("Idempotency-Key"), controller().requestKey().toLatin1());

    ASSERT_TRUE(shown("manualFile"));
    // A positive answer from manual recovery closes the dialog with true, just like a successful
    // upload.
    click("manualFile");
    ASSERT_TRUE(processUntil([&] { return dialog_->outcome().has_value() || !openedPage(); }));
    EXPECT_EQ(dialog_->outcome(), true);
    ASSERT_TRUE(seen->has_value());
    // Recovery gets the file held now, the second one, and not the one that was refused first. The
    // file name serves as the title too.
    EXPECT_EQ((*seen)->initialName, QStringLiteral("other.pdf"));
    EXPECT_EQ((*seen)->initialTitle, QStringLiteral("other.pdf"));
    EXPECT_EQ((*seen)->initialBytes, QByteArray("second"));
    EXPECT_EQ((*seen)->caseId, QStringLiteral("c1"));
    EXPECT_EQ((*seen)->accessScope, QStringLiteral("case"));
}

// This error code means the write is already saved and waiting, so a copy made by hand would be a
// second one. The dialog shows the error but no recovery button, stays open, and keeps its key for
// the pending write.
TEST_F(DocumentUploadTest, AWriteTheJournalKeptOffersNoSecondCopyByHand)
{
    signIn();
    server_->route("POST", documentsPath, jsonReply(R"({"error":{"code":"write_saved_pending"}})", 400));
    openDialog(options());
    choose(inMemory("lease.pdf", "first"));
    const QString key = controller().requestKey();
    uploadNow();
    EXPECT_FALSE(error().isEmpty());
    EXPECT_FALSE(shown("manualFile"));
    EXPECT_EQ(controller().requestKey(), key);
    EXPECT_FALSE(dialog_->outcome());
}

// An empty answer stands for a refusal and throws. The type is stored first, so the test can see
// that the phone was asked even then.
Task<std::optional<bool>> phoneAnswer(
    std::shared_ptr<QString> type, QString asked, std::optional<bool> answer)
{
    *type = std::move(asked);
    if (!answer) {
        throw ApiFailure(QStringLiteral("forbidden"), { .status = 403 });
    }
    co_return answer;
}

TEST_F(DocumentUploadTest, UploadFromPhoneClosesOnlyWhenThePhoneDelivered)
{
    struct Case {
        const char *what;
        std::optional<bool> answer;
        std::optional<bool> outcome;
        bool failureShown;
    };
    // Just the answer true closes the dialog. After false or a refusal the outcome stays empty,
    // and the refusal also shows an error.
    const Case cases[] = {
        { "delivered", true, true, false },
        { "went on without it", false, std::nullopt, false },
        { "refused", std::nullopt, std::nullopt, true },
    };
    signIn();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto type = std::make_shared<QString>();
        DocumentUploadOptions given = options();
        given.seams.phone = [type, answer = c.answer](QWidget *, PageContext, std::optional<QString>,
                                std::optional<QString>,
                                QString asked) { return phoneAnswer(type, std::move(asked), answer); };
        openDialog(std::move(given));
        find<QLineEdit>("documentType")->setText(QStringLiteral("  Lease "));
        click("upload-from-phone");
        // The stored type proves that the phone function ran; without it the wait could end before
        // the click had any effect.
        ASSERT_TRUE(processUntil([&] { return !type->isEmpty() && !controller().busy(); }));
        // The typed "  Lease " is trimmed before it goes to the phone, as it is for an upload.
        EXPECT_EQ(*type, QStringLiteral("Lease"));
        EXPECT_EQ(dialog_->outcome(), c.outcome);
        EXPECT_EQ(!error().isEmpty(), c.failureShown);
        closePage();
    }
}

// --- types ---

TEST_F(DocumentUploadTest, TypesThatCannotBeReadLeaveTheFieldToTyping)
{
    signIn();
    // Valid JSON but without the "items" list, so the request succeeds and it is the reading of
    // the types that fails.
    server_->route("GET", typesPath, jsonReply(R"({"names":["عقد"]})"));
    openDialog(options());
    EXPECT_EQ(find<QLabel>("typesMessage")->text(),
        QStringLiteral("Could not load office types; enter a type manually."));
    EXPECT_TRUE(shown("typesMessage"));
    EXPECT_FALSE(find<QToolButton>("typesMenu")->isEnabled());
    EXPECT_TRUE(find<QToolButton>("typesMenu")->menu()->actions().isEmpty());
    // Typing stays possible and still reaches the controller, so missing types do not block an
    // upload.
    QTest::keyClicks(find<QLineEdit>("documentType"), QStringLiteral("Lease"));
    EXPECT_EQ(controller().typeText(), QStringLiteral("Lease"));
}

TEST_F(DocumentUploadTest, TheMenuListsTheSavedTypesAndAnAddedTypeIsTaken)
{
    signIn();
    // The reply names the type differently from what is typed below, so the test can tell which of
    // the two ends up in the field.
    server_->route("POST", typesPath, jsonReply(R"({"id":3,"name":"عقد إيجار"})", 201));
    openDialog(options());
    const auto actions = find<QToolButton>("typesMenu")->menu()->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_TRUE(find<QToolButton>("typesMenu")->isEnabled());
    // The menu keeps the server's order, so the second action is the second type of the scripted
    // reply.
    actions[1]->trigger();
    EXPECT_EQ(find<QLineEdit>("documentType")->text(), utf8("وكالة"));

    // Emptied so that the text checked at the end can only come from the added type.
    find<QLineEdit>("documentType")->clear();
    click("addType");
    QDialog *ask = nullptr;
    ASSERT_TRUE(processUntil([&] {
        ask = dialog_->findChild<QDialog *>(QStringLiteral("addTypeDialog"));
        return ask && ask->isVisible();
    }));
    EXPECT_EQ(ask->findChild<QLineEdit *>(QStringLiteral("typeName"))->maxLength(), 80);
    ask->findChild<QLineEdit *>(QStringLiteral("typeName"))->setText(utf8(" عقد "));
    QTest::mouseClick(ask->findChild<QPushButton *>(QStringLiteral("save")), Qt::LeftButton);
    // The first read came from opening the dialog; the second shows that the list is read again
    // after a type was added.
    ASSERT_TRUE(processUntil([&] { return requestsTo(typesPath, "GET").size() == 2; }));
    const auto posted = requestsTo(typesPath, "POST");
    ASSERT_EQ(posted.size(), 1u);
    // The name was typed with spaces around it and is sent trimmed.
    EXPECT_EQ(Json::parse(posted.front().body.toStdString()), Json::parse(R"({"name":"عقد"})"));
    EXPECT_FALSE(posted.front().header("Idempotency-Key").has_value());
    // The field takes the name from the server's reply and not the one typed, since the two differ
    // here.
    ASSERT_TRUE(processUntil([&] { return find<QLineEdit>("documentType")->text() == utf8("عقد إيجار"); }));
}

// --- scan ---

TEST_F(DocumentUploadTest, WithoutAScannerTheScanStepSaysWhereScanningIs)
{
    const QString unavailable
        = QStringLiteral("Scanning is available on Android and iOS. Use document upload on this device.");
    signIn();
    DocumentUploadOptions scan = options();
    scan.scan = true;
    // The scan mode starts scanning as it opens, so the message is there without a click.
    openDialog(std::move(scan));
    EXPECT_EQ(error(), unavailable);
    EXPECT_FALSE(controller().busy());
    EXPECT_EQ(dialog_->windowTitle(), QStringLiteral("Scan document"));
    EXPECT_TRUE(shown("scanHint"));
    EXPECT_FALSE(shown("upload-from-phone"));
    EXPECT_FALSE(shown("chooseFile"));
    closePage();

    openDialog(options());
    // Without a scanner the plain dialog has no scan button at all, while the scan mode keeps its
    // button and explains itself when pressed.
    auto *scanButton = find<QPushButton>("scan");
    EXPECT_EQ(scanButton, nullptr);
    DocumentUploadOptions again = options();
    again.scan = true;
    openDialog(std::move(again));
    controller().setTypeText(QStringLiteral("x"));
    click("scan");
    EXPECT_EQ(error(), unavailable);
    // The missing scanner must not leave the controller busy, or the dialog could no longer be
    // cancelled.
    EXPECT_FALSE(controller().busy());
}

// Adds the file-writing scanner to the seams. The dialog opened with scanOptions() scans by
// itself, while one opened with options() scans when a test calls capture().
class DocumentScanTest : public DocumentUploadTest {
protected:
    void SetUp() override
    {
        DocumentUploadTest::SetUp();
        // One upright and one wide picture, so a test can see that both end up on the same page
        // format.
        scanner_->pages = { test::jpegOf({ 80, 120 }, Qt::red), test::jpegOf({ 120, 80 }, Qt::blue) };
        seams_.scanner = scanner_;
        FakeScanner::written.clear();
    }
    DocumentUploadOptions scanOptions() const
    {
        // The local variable hides the method of the same name, so the call needs this->.
        DocumentUploadOptions options = this->options();
        options.scan = true;
        return options;
    }
    void scanOnce()
    {
        const int runs = scanner_->runs;
        click("scan");
        // Waits for the run count to rise first, because the controller is also idle before the
        // scan has started.
        processUntil([&] { return scanner_->runs > runs && !controller().busy(); });
    }
    // Looks at the paths of every run in the test, so leftovers of an earlier scan are noticed as
    // well.
    bool filesLeft() const
    {
        for (const QString &path : FakeScanner::written) {
            if (QFile::exists(path)) {
                return true;
            }
        }
        return false;
    }
    std::shared_ptr<FakeScanner> scanner_ = std::make_shared<FakeScanner>();
};

// The one test that uses the real page editor. The flow runs from the scanner through normalising
// and the editor to a PDF, which is then opened and measured.
TEST_F(DocumentScanTest, TwoPagesThroughTheRealEditorBecomeOneA4PdfNamedByTheClock)
{
    signIn();
    // Makes the milliseconds of the clock end in 234, which the file name is checked for below.
    time_.advance(std::chrono::milliseconds(1234));
    test::FinishingNavigator frame;
    seams_.editor = [&frame](PageContext context, QList<QByteArray> pictures) {
        // Same session and strings but another navigator, so the editor is pushed into frame,
        // where the test can get hold of it. The lambda refers to frame, which therefore has to
        // outlive the scan.
        return editPagePictures(
            PageContext(context.session(), context.strings(), frame), std::move(pictures));
    };
    openDialog(scanOptions());
    ASSERT_TRUE(processUntil([&] { return frame.pushed != nullptr; }));
    auto *editor = dynamic_cast<DocumentPageEditor *>(frame.pushed.get());
    ASSERT_TRUE(editor);
    // The controller stays busy while the editor is open, so nothing can be uploaded in the middle
    // of a scan.
    EXPECT_TRUE(controller().busy());
    EXPECT_FALSE(find<QPushButton>("upload")->isEnabled());
    // Both pages normalised before the editor opened, and the bar says so.
    EXPECT_EQ(controller().scanProgress(), std::make_pair(2, 2));
    ASSERT_TRUE(shown("scanProgress"));
    EXPECT_EQ(find<QProgressBar>("scanProgress")->value(), 2);
    // The editor works on its pages when it opens, and its action button is pressed only after
    // that has finished.
    ASSERT_TRUE(processUntil([&] { return !editor->controller().working(); }));
    editor->findChild<QPushButton *>(QStringLiteral("page-editor-action"))->click();
    ASSERT_TRUE(processUntil([&] { return !controller().busy(); }));
    const QString name = QStringLiteral("scan-%1.pdf").arg(time_.nowUtc().toMSecsSinceEpoch());
    EXPECT_TRUE(name.endsWith(QStringLiteral("234.pdf")));
    EXPECT_EQ(controller().fileName(), name);
    EXPECT_EQ(controller().titleText(), name);
    // The scanner is asked exactly once, for at most 40 pages.
    EXPECT_EQ(scanner_->asked, QList<int> { 40 });
    ASSERT_TRUE(controller().bytes());
    // A copy of its own, since QBuffer needs a modifiable array that lives as long as the document
    // reads from it.
    QByteArray pdf = *controller().bytes();
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    ASSERT_EQ(document.pageCount(), 2);
    for (int page = 0; page < 2; ++page) {
        // A4 in points of 1/72 inch: 210 mm / 25.4 * 72 = 595.2756 and 297 mm / 25.4 * 72 =
        // 841.8898. The wide second picture also lands on an upright page.
        EXPECT_NEAR(document.pagePointSize(page).width(), 595.2756, 0.01);
        EXPECT_NEAR(document.pagePointSize(page).height(), 841.8898, 0.01);
    }
    EXPECT_FALSE(filesLeft());
    EXPECT_EQ(error(), QString());
}

TEST_F(DocumentScanTest, APdfOverTheLimitIsRefusedAndTheFilesAreRemovedEitherWay)
{
    for (const qint64 size : { ApiClient::maxUploadBytes, ApiClient::maxUploadBytes + 1 }) {
        SCOPED_TRACE(size);
        signIn();
        // Replaces the PDF writer with one that returns just the wanted length. It has to be set
        // before options() copies the seams.
        seams_.writer = [size](QList<QByteArray>) { return pdfOfSize(size); };
        openDialog(options());
        choose(inMemory("held.pdf", "held"));
        const int runs = scanner_->runs;
        // Scans through the controller because this dialog is not in scan mode: a file has to be
        // held first, and a scan at opening would come too early.
        launch(&controller(), controller().capture(), [](const ApiFailure &) {});
        ASSERT_TRUE(processUntil([&] { return scanner_->runs > runs && !controller().busy(); }));
        if (size == ApiClient::maxUploadBytes) {
            ASSERT_TRUE(controller().bytes());
            EXPECT_EQ(controller().bytes()->size(), size);
            EXPECT_EQ(error(), QString());
        } else {
            EXPECT_EQ(error(), QStringLiteral("Document exceeds the 20 MB upload limit."));
            // A scan that is too large is treated like a chosen file that is too large: the one
            // held before stays.
            EXPECT_EQ(controller().fileName(), QStringLiteral("held.pdf"));
        }
        // The page files go whether the PDF was taken or refused.
        EXPECT_FALSE(filesLeft());
        closePage();
    }
}

TEST_F(DocumentScanTest, AFileThatCannotBeRemovedWarnsWithThePdfHeld)
{
    signIn();
    // The editor puts a folder where the second page was: removing it as a file fails.
    seams_.editor = [](PageContext, QList<QByteArray> pictures) {
        // The editor runs after the pages were read and before they are removed, which makes it
        // the place to spoil the removal.
        const QString second = FakeScanner::written.at(1);
        QFile::remove(second);
        QDir().mkpath(second);
        return editorKeeps(std::move(pictures), std::make_shared<int>(0));
    };
    openDialog(scanOptions());
    ASSERT_TRUE(processUntil([&] { return scanner_->runs == 1 && !controller().busy(); }));
    EXPECT_EQ(error(),
        QStringLiteral(
            "The scan is ready, but temporary-page cleanup could not be confirmed. Check the device "
            "storage policy."));
    // The failed removal is a warning and not a failure of the scan, so the finished PDF is held
    // all the same.
    ASSERT_TRUE(controller().fileName());
    EXPECT_TRUE(controller().fileName()->startsWith(QStringLiteral("scan-")));
    // The page that could be removed is gone, although the other one could not be.
    EXPECT_FALSE(QFile::exists(FakeScanner::written.at(0)));
}

TEST_F(DocumentScanTest, RunsThatEndWithoutAPdfKeepTheHeldFile)
{
    struct Case {
        const char *what;
        bool scannerFails;
        bool leaveEditor;
        const char *message;
    };
    // A failing scanner shows the general error, while leaving the editor is the user's own choice
    // and shows nothing. Neither touches the held file or its key.
    const Case cases[] = {
        { "the scanner fails", true, false, "The request could not be completed." },
        { "the user leaves the editor", false, true, "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        signIn();
        scanner_->fails = c.scannerFails;
        if (c.leaveEditor) {
            // Put into seams_ before options() below copies them; changed later, it would not
            // reach this dialog.
            seams_.editor
                = [opened = editorOpened_](PageContext, QList<QByteArray>) { return editorLeft(opened); };
        }
        openDialog(options());
        choose(inMemory("held.pdf", "held"));
        const QString key = controller().requestKey();
        launch(&controller(), controller().capture(), [](const ApiFailure &) {});
        ASSERT_TRUE(processUntil([&] { return !controller().busy(); }));
        test::settleWidgets(std::chrono::milliseconds(5));
        EXPECT_EQ(error(), utf8(c.message));
        EXPECT_EQ(controller().fileName(), QStringLiteral("held.pdf"));
        EXPECT_EQ(controller().requestKey(), key);
        EXPECT_FALSE(filesLeft());
        closePage();
    }
}

TEST_F(DocumentScanTest, ClosingWhileNormalisingOpensNoEditorAndStillRemovesTheFiles)
{
    signIn();
    // Enough pages that the dialog is closed while the first are being normalised.
    scanner_->pages = QList<QByteArray>(12, test::jpegOf({ 1600, 1200 }, Qt::green));
    openDialog(scanOptions());
    // The page files are on disk now while the twelve pages still have to be normalised.
    ASSERT_TRUE(processUntil([&] { return scanner_->runs == 1; }));
    closePage();
    // Removing the files must not depend on the dialog, which is already closed here.
    ASSERT_TRUE(processUntil([&] { return !filesLeft(); }));
    // Leaves time for an editor that would open late, so that the zero below means something.
    test::settleWidgets(std::chrono::milliseconds(20));
    EXPECT_EQ(*editorOpened_, 0);
}

TEST_F(DocumentScanTest, TwoScansGiveTwoNamesAndTwoKeys)
{
    signIn();
    openDialog(scanOptions());
    ASSERT_TRUE(processUntil([&] { return scanner_->runs == 1 && !controller().busy(); }));
    const auto first = controller().fileName();
    const QString firstKey = controller().requestKey();
    // Names carry the clock's milliseconds, so moving it by 5 ms is what makes the second name
    // differ from the first.
    time_.advance(std::chrono::milliseconds(5));
    scanOnce();
    // Both names have to exist before they are dereferenced below.
    ASSERT_TRUE(first && controller().fileName());
    EXPECT_NE(*first, *controller().fileName());
    EXPECT_NE(firstKey, controller().requestKey());
    EXPECT_EQ(*editorOpened_, 2);
}

// A scanner that answers when the test says.
class HeldScanner final : public native::DocumentScanner {
public:
    // The scan stays pending until the test completes the answer, which holds the dialog in its
    // busy state for as long as the test needs.
    Task<std::optional<QStringList>> scan(int) override { return held(answer); }
    // The completion is passed by value, yet completing the member ends this wait, so the copies
    // share one state.
    static Task<std::optional<QStringList>> held(Completion<std::optional<QStringList>> answer)
    {
        co_return co_await answer;
    }
    Completion<std::optional<QStringList>> answer;
};

TEST_F(DocumentUploadTest, EscapeAndTheWindowsCloseAreCancelExceptWhileBusy)
{
    signIn();
    auto scanner = std::make_shared<HeldScanner>();
    DocumentUploadOptions scan = options();
    scan.scan = true;
    scan.seams.scanner = scanner;
    openDialog(std::move(scan));
    // The scan started with the dialog and is now waiting for the held scanner.
    ASSERT_TRUE(controller().busy());
    QTest::keyClick(dialog_, Qt::Key_Escape);
    dialog_->close();
    // Neither Escape nor closing the window may end the dialog while a scan runs, since its result
    // would have nowhere to go.
    EXPECT_FALSE(dialog_->outcome());
    EXPECT_TRUE(dialog_->isVisible());
    // An empty answer means the scan gave no pages, which ends the busy state without a file.
    scanner->answer.complete(std::nullopt);
    ASSERT_TRUE(processUntil([&] { return !controller().busy(); }));
    QTest::keyClick(dialog_, Qt::Key_Escape);
    // Escape works again once the controller is idle and gives false, the same as the cancel
    // button.
    EXPECT_EQ(dialog_->outcome(), false);
    EXPECT_FALSE(dialog_->isVisible());
}

TEST_F(DocumentUploadTest, InArabicTheDialogLaysOutRightToLeft)
{
    signIn("OFFICE_OWNER");
    DocumentUploadOptions unlinked = options();
    // Without the case link the pickers are shown too, so more of the dialog is covered by the
    // layout check.
    unlinked.caseId.reset();
    openDialog(std::move(unlinked), "ar");
    EXPECT_TRUE(test::laidOutRightToLeft(dialog_));
    EXPECT_TRUE(test::firstColumnOnTheRight(find("cancel"), find("upload")));
}

} // namespace
} // namespace rarade
