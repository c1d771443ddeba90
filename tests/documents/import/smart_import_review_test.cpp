/*
 * Drives the smart import review page against a fake server and checks the requests it sends, the
 * state its controller holds and the texts and buttons it shows. The file and folder dialogs are
 * replaced by coroutines that answer from fixture fields, so a test sets those fields, runs a
 * controller step and waits for the event loop to settle. Server replies have to be routed before
 * the step that reads them. The folder transfer tests build on the same fixture and add upload
 * replies and a way to see whether the source tree was touched.
 */
#include "app/documents/import/smart_import_review_page.h"
#include "app/offline/word_document.h"
#include "app/ui/failure_texts.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/record_picker.h"
#include "tests/modules/act_form_driving.h"
#include "tests/support/edit_dialog_fields.h"
#include "tests/support/page_test.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <filesystem>

namespace rarade::documents {
namespace {

using test::processUntil;

// Expected digests come from the application's own byte hash, so a staged or reviewed checksum can
// be compared without a literal hash in the tests.
QString sha(const QByteArray &bytes)
{
    return offline::wordBytesHash(bytes);
}

// The list is taken by value, so the coroutine owns its copy. A test may change its picked files
// afterwards without altering an answer already given.
Task<std::vector<PickedFile>> answer(std::vector<PickedFile> files)
{
    co_return files;
}

Task<std::optional<QString>> answerFolder(std::optional<QString> folder)
{
    co_return folder;
}

// Without a size, the file declares the true length of its bytes. Passing one makes the two
// disagree: "abc" with size 2 looks like a file that grew by a byte after it was picked.
PickedFile inMemory(const QString &name, const QByteArray &bytes, std::optional<qint64> size = std::nullopt)
{
    PickedFile file;
    file.name = name;
    file.bytes = bytes;
    file.size = size ? *size : bytes.size();
    return file;
}

// Hash and length are both derived from the bytes given, so a file written with the same bytes
// matches this candidate whatever its own name is. The id also gives the display name: "c1"
// becomes "c1.pdf".
Json candidate(const char *id, const char *status, const QByteArray &bytes, bool assigned = true)
{
    Json c = { { "id", id }, { "display_name", std::string(id) + ".pdf" }, { "status", status },
        { "sha256", sha(bytes).toStdString() }, { "byte_length", bytes.size() } };
    // An unassigned candidate lacks the case key altogether; it is not sent as null.
    if (assigned) {
        c["selected_case_id"] = "case-1";
    }
    return c;
}

// The option callbacks capture the fixture, and the page is reached through a plain pointer that
// stays null until a page is opened. Helpers that go through the controller therefore need
// openPage first.
class SmartImportReviewTest : public test::PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        // These defaults let a page open and stage into batch "b1" with no candidates. A test that
        // routes the same path again replaces the reply, which the table-driven tests do between
        // their rows.
        server_->route(
            "GET", "/api/v1/smart-import/batches", test::jsonReply(Json { { "items", batches_ } }));
        server_->route("POST", "/api/v1/smart-import/batches", test::jsonReply(Json { { "id", "b1" } }));
        server_->route("POST", "/api/v1/smart-import/batches/b1/stage", test::jsonReply("{}"));
        candidates(Json::array(), 0);
    }

    // The total is independent of the items sent, so an empty list with total 101 still describes
    // two pages. The route ignores the query, so different page numbers get the same items.
    void candidates(const Json &items, qint64 total, const char *batch = "b1")
    {
        server_->route("GET", QByteArray("/api/v1/smart-import/batches/") + batch + "/candidates",
            test::jsonReply(Json { { "items", items }, { "total", total } }));
    }
    // Call this before openPage, which waits until the controller lists as many batches as are
    // stored here.
    void batches(Json list)
    {
        batches_ = std::move(list);
        server_->route(
            "GET", "/api/v1/smart-import/batches", test::jsonReply(Json { { "items", batches_ } }));
    }

    SmartImportReviewPage &openPage(bool consent = true)
    {
        SmartImportReviewOptions options;
        // The pickers read the fixture when they are invoked, not when the page is built, so files
        // and folder may be set or changed after opening.
        options.pickFiles = [this](QWidget *) { return answer(picked_); };
        options.pickOne = [this](QWidget *) { return answer(picked_); };
        options.pickPdf = [this](QWidget *) { return answer(picked_); };
        options.pickFolder = [this](QWidget *, QString) { return answerFolder(folder_); };
        // The limits are copied at this point. A test that lowers them has to do so before it
        // opens the page.
        options.limits = limits_;
        // The hook is looked up at each call, so it can be installed after the page is open. The
        // check matters because calling an empty std::function throws.
        options.beforeDigest = [this](const office_folder::Entry &entry) {
            if (beforeDigest_) {
                beforeDigest_(entry);
            }
        };
        page_ = &open<SmartImportReviewPage>(std::move(options));
        // The row count alone would not do: with no batches it is 0 == 0 before anything has been
        // read. Requiring the GET as well shows that the read was at least sent.
        EXPECT_TRUE(processUntil([this] {
            return !requestsTo("/api/v1/smart-import/batches", "GET").empty()
                && size_t(controller().batches().rowCount()) == batches_.size();
        }));
        EXPECT_TRUE(idle());
        controller().setConsent(consent);
        return *page_;
    }
    SmartImportReviewController &controller() const { return page_->controller(); }
    const SmartImportReviewController::ReviewState &state() const { return controller().review(); }
    bool idle() const
    {
        // Both flags are needed because a folder transfer runs while the page is otherwise not
        // busy, so a wait on busy alone could end in the middle of an upload.
        return processUntil([this] { return !state().busy && !state().transferRunning; });
    }
    // Runs a step and waits until the candidates read it ends with have arrived.
    void runToCandidates(const std::function<void()> &step, const char *batch = "b1")
    {
        const auto path = QByteArray("/api/v1/smart-import/batches/") + batch + "/candidates";
        // Counting the earlier reads first means only a new one ends the wait. A test that opens
        // the same batch several times would otherwise be satisfied by a previous read.
        const size_t before = requestsTo(path).size();
        step();
        // A failed assertion here leaves this helper and not the calling test, which goes on with
        // its own checks.
        ASSERT_TRUE(processUntil([&] { return requestsTo(path).size() > before && !state().busy; }));
        ASSERT_TRUE(idle());
    }
    QString shown(const char *name) const
    {
        // A missing label gives an empty string, so the caller's comparison fails with a readable
        // message instead of dereferencing null.
        auto *label = page_->findChild<QLabel *>(QLatin1String(name));
        return label ? label->text() : QString();
    }
    // No error and an empty error text look the same here; tests that need the difference look at
    // the optional itself.
    QString error() const { return state().error.value_or(QString()); }
    // A file picked from the tree with the size it had then; the bytes are read later.
    PickedFile onDisk(const QString &name, const QByteArray &bytes, qint64 sizeAtPick)
    {
        // The bytes stay empty and the path is set, which makes the page read the file itself and
        // lets the size at pick differ from what is on disk.
        PickedFile file;
        file.name = name;
        file.path = writeFile(name, bytes);
        file.size = sizeAtPick;
        return file;
    }
    // Chooses the first row of the record picker once it shows one; the query it read its rows with.
    QByteArray pickFirstRow(const QByteArray &source)
    {
        RecordPicker *picker = nullptr;
        // The picker is a separate top-level window filled by a request, so it counts as ready
        // when it is visible, has stopped loading and has at least one row title.
        EXPECT_TRUE(processUntil([&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *shown = qobject_cast<RecordPicker *>(widget);
                if (shown && shown->isVisible() && !shown->controller().loading()
                    && shown->findChild<QLabel *>(QStringLiteral("rowTitle"))) {
                    picker = shown;
                }
            }
            return picker != nullptr;
        }));
        if (!picker) {
            return {};
        }
        // The click goes to the widget two levels above the title label, so this depends on how
        // the picker nests its rows. A change to that nesting has to be followed here.
        QTest::mouseClick(
            picker->findChild<QLabel *>(QStringLiteral("rowTitle"))->parentWidget()->parentWidget(),
            Qt::LeftButton);
        // The source name is also the end of the path: "cases" reads "/api/v1/cases". The latest
        // GET is the one that belongs to the picker just used.
        const auto reads = requestsTo("/api/v1/" + source, "GET");
        return reads.empty() ? QByteArray() : reads.back().query;
    }
    // The bodies gather over the whole test in the order sent, so a test that stages repeatedly
    // looks at the last one.
    std::vector<Json> stagedBodies() const
    {
        std::vector<Json> bodies;
        for (const auto &request : requestsTo("/api/v1/smart-import/batches/b1/stage", "POST")) {
            bodies.push_back(json::parse(request.body));
        }
        return bodies;
    }
    QString writeFile(const QString &relative, const QByteArray &bytes)
    {
        const QString path = tree_.filePath(relative);
        // Parent folders are created on the way, so a name such as "sub/two.docx" works on an
        // empty tree.
        QDir().mkpath(QFileInfo(path).absolutePath());
        // The file is closed when this function returns, so its bytes are written out before
        // anyone opens the path. Writing an existing name replaces its contents, which is how a
        // test changes a file in the middle of a review.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    Json batches_ = Json::array();
    std::vector<PickedFile> picked_;
    std::optional<QString> folder_;
    office_folder::Limits limits_;
    std::function<void(const office_folder::Entry &)> beforeDigest_;
    QTemporaryDir tree_;
    SmartImportReviewPage *page_ = nullptr;
};

// Equal bytes under two names give one staged entry, under the name picked first, while the
// progress text still counts both picks.
TEST_F(SmartImportReviewTest, IdenticalFilesAreStagedOnceAndBothCountAsProcessed)
{
    openPage();
    picked_ = { inMemory(QStringLiteral("a.pdf"), "same"), inMemory(QStringLiteral("b.pdf"), "same") };
    runToCandidates([this] { controller().chooseAndStage(); });
    const std::vector<Json> bodies = stagedBodies();
    ASSERT_EQ(bodies.size(), 1u);
    // The whole body is compared, so an additional key in the request would fail as well. The
    // length 4 is that of "same".
    EXPECT_EQ(bodies[0],
        (Json { { "files",
            Json::array({ Json { { "display_name", "a.pdf" }, { "sha256", sha("same").toStdString() },
                { "byte_length", 4 } } }) } }));
    EXPECT_EQ(shown("smart-import-processed"), QStringLiteral("Processed 2 of 2 selected files"));
    EXPECT_EQ(state().batchId, QStringLiteral("b1"));
}

TEST_F(SmartImportReviewTest, StagingGoesInRequestsOfAHundredEachWithItsOwnKey)
{
    openPage();
    for (int i = 0; i < 250; ++i) {
        // Each file holds its own number, so the 250 digests differ. Equal contents would be
        // merged and there would be too few entries to split.
        picked_.push_back(inMemory(QStringLiteral("f%1.pdf").arg(i), QByteArray::number(i)));
    }
    runToCandidates([this] { controller().chooseAndStage(); });
    const auto batch = requestsTo("/api/v1/smart-import/batches", "POST");
    ASSERT_EQ(batch.size(), 1u);
    // The batch declares the full selection of 250 up front, before it is split into stage
    // requests.
    EXPECT_EQ(json::parse(batch[0].body),
        (Json { { "mode", "INITIAL" }, { "explicit_consent", true }, { "declared_file_count", 250 } }));
    const auto stages = requestsTo("/api/v1/smart-import/batches/b1/stage", "POST");
    ASSERT_EQ(stages.size(), 3u);
    // One batch request and three stage requests must give four different keys. A missing header
    // enters the set as an empty string, and since a single missing one would still leave four
    // entries, the empty string is ruled out separately below.
    std::set<QByteArray> keys { batch[0].header("Idempotency-Key").value_or("") };
    std::vector<size_t> sizes;
    for (const auto &request : stages) {
        sizes.push_back(json::parse(request.body)["files"].size());
        keys.insert(request.header("Idempotency-Key").value_or(""));
    }
    EXPECT_EQ(sizes, (std::vector<size_t> { 100, 100, 50 }));
    EXPECT_EQ(keys.size(), 4u);
    EXPECT_FALSE(keys.contains(""));
}

TEST_F(SmartImportReviewTest, ALawyerStagesManuallyWithoutOwnerControls)
{
    // The role has to be in place before the page opens, because the checks below expect the owner
    // controls not to exist at all rather than to be hidden or disabled.
    signIn(officeUser(Json::array(), "LAWYER"));
    openPage();
    for (const char *name : { "smart-import-owner-approved", "smart-import-allow-ocr",
             "smart-import-inspect-poa", "smart-import-folder" }) {
        EXPECT_EQ(page_->findChild<QWidget *>(QLatin1String(name)), nullptr) << name;
    }
    picked_ = { inMemory(QStringLiteral("a.pdf"), "x") };
    runToCandidates([this] { controller().chooseAndStage(); });
    const auto batch = requestsTo("/api/v1/smart-import/batches", "POST");
    ASSERT_EQ(batch.size(), 1u);
    EXPECT_EQ(json::parse(batch[0].body)["mode"], "MANUAL");
}

TEST_F(SmartImportReviewTest, SkippedFilesSayWhyAndTheRestIsStaged)
{
    struct Case {
        PickedFile file;
        const char *error;
    } cases[] = {
        { inMemory(QStringLiteral("empty.pdf"), ""), "An oversized file was skipped" },
        { inMemory(QStringLiteral("big.pdf"), "x", 20'971'521), "An oversized file was skipped" },
        { inMemory(QStringLiteral("grew.pdf"), "abc", 2), "A file size changed during review" },
        // Picked at 3 bytes, a byte longer on disk by the time it is read.
        { onDisk(QStringLiteral("grew-on-disk.pdf"), "abcd", 3), "A file size changed during review" },
    };
    openPage();
    for (const Case &c : cases) {
        // A good file goes with every bad one, so a stage request is still sent and its single
        // entry shows that just the bad file was dropped.
        picked_ = { inMemory(QStringLiteral("ok.pdf"), "ok"), c.file };
        runToCandidates([this] { controller().chooseAndStage(); });
        EXPECT_EQ(error(), QLatin1String(c.error)) << c.error;
        // Requests from earlier rows are still recorded, so the last body is the one for this row.
        EXPECT_EQ(stagedBodies().back()["files"].size(), 1u) << c.error;
    }
}

// A page holds 100 candidates. Total 0 still reads "1 / 1", 100 exactly fills one page, and 101
// opens a second and enables the next button.
TEST_F(SmartImportReviewTest, ThePagerCountsHundredsOfCandidates)
{
    struct Case {
        qint64 total;
        const char *page;
        bool next;
    } cases[] = { { 0, "1 / 1", false }, { 100, "1 / 1", false }, { 101, "1 / 2", true } };
    openPage();
    for (const Case &c : cases) {
        candidates(Json::array(), c.total);
        runToCandidates([this] { controller().openBatch(QStringLiteral("b1")); });
        EXPECT_EQ(
            page_->findChild<QLabel *>(QStringLiteral("smart-import-page"))->text(), QLatin1String(c.page));
        EXPECT_EQ(page_->findChild<QPushButton *>(QStringLiteral("smart-import-next"))->isEnabled(), c.next)
            << c.total;
    }
}

// Closed candidates offer no action, and a proposed one can be assigned or discarded but not yet
// uploaded or confirmed. Every candidate here carries a case, so the differences come from the
// status alone.
TEST_F(SmartImportReviewTest, ActionsFollowTheCandidateStatus)
{
    struct Case {
        const char *status;
        bool assign;
        bool upload;
    } cases[] = { { "DISCARDED", false, false }, { "IMPORTED", false, false }, { "ASSIGNED", true, true },
        { "PROPOSED", true, false } };
    openPage();
    for (const Case &c : cases) {
        candidates(Json::array({ candidate("c1", c.status, "x") }), 1);
        runToCandidates([this] { controller().openBatch(QStringLiteral("b1")); });
        // Discard is expected wherever assign is, and confirm wherever upload is, so two flags
        // cover four buttons. A button that does not apply must be absent, not merely disabled.
        for (const auto &[name, shownHere] :
            { std::pair { "smart-import-assign", c.assign }, std::pair { "smart-import-discard", c.assign },
                std::pair { "smart-import-upload-matched", c.upload },
                std::pair { "smart-import-confirm", c.upload } }) {
            EXPECT_EQ(page_->findChild<QToolButton *>(QLatin1String(name)) != nullptr, shownHere)
                << c.status << " " << name;
        }
    }
}

// The details line holds classification, case hint and status in that order. A hint that is
// missing or empty is dropped together with its separator.
TEST_F(SmartImportReviewTest, ACandidateRowNamesItsFileAndJoinsTheHintsPresent)
{
    struct Case {
        const char *name;
        Json extra;
        const char *details;
    } cases[] = {
        { "only the status", Json::object(), "PROPOSED" },
        { "all three", { { "classification", "POA" }, { "case_hint", "12/2025" } },
            "POA · 12/2025 · PROPOSED" },
        { "an empty hint is left out", { { "classification", "" }, { "case_hint", "12/2025" } },
            "12/2025 · PROPOSED" },
        { "a numeric hint as written", { { "case_hint", 77 } }, "77 · PROPOSED" },
    };
    openPage();
    for (const Case &c : cases) {
        Json row = candidate("c1", "PROPOSED", "x");
        // The extra keys are merged over the basic candidate, so a row without any shows what a
        // bare record gives.
        row.update(c.extra);
        candidates(Json::array({ row }), 1);
        runToCandidates([this] { controller().openBatch(QStringLiteral("b1")); });
        const RecordListModel &rows = controller().candidates();
        ASSERT_EQ(rows.rowCount(), 1) << c.name;
        EXPECT_EQ(rows.value(0, "display_name").toString(), u"c1.pdf"_qs) << c.name;
        // The middle dot takes two bytes in UTF-8; read as Latin-1 it would become two characters
        // and the comparison would fail.
        EXPECT_EQ(rows.value(0, "details").toString(), QString::fromUtf8(c.details)) << c.name;
        EXPECT_EQ(rows.value(0, "status").toString(), u"PROPOSED"_qs) << c.name;
    }
}

TEST_F(SmartImportReviewTest, AssignDiscardAndConfirmPostWithTheirFormsAndReadThePageAgain)
{
    server_->route("GET", "/api/v1/cases",
        test::jsonReply(R"({"items":[{"id":"case-9","title":"Lease dispute"}],"total":1})"));
    server_->route("GET", "/api/v1/documents",
        test::jsonReply(R"({"items":[{"id":"doc-4","name":"lease.pdf"}],"total":1})"));
    for (const char *action : { "assign", "discard", "confirm-upload" }) {
        server_->route("POST", QByteArray("/api/v1/smart-import/candidates/c1/") + action,
            test::jsonReply(R"({"status":"ok"})"));
    }
    candidates(Json::array({ candidate("c1", "ASSIGNED", "x") }), 1);
    openPage();
    runToCandidates([this] { controller().openBatch(QStringLiteral("b1")); });
    // The record is copied, because each action below reads the candidates again and refills the
    // model it came from.
    const Json c = controller().candidates().record(0);

    // Each row describes one action as up to two steps: an optional record picker followed by an
    // optional reason form. A null skips that step, so assign goes through both, discard has just
    // the form and confirm just the picker.
    struct Case {
        const char *name;
        std::function<void()> start;
        const char *picks; // the record source picked from first, or null
        const char *formTitle; // the catalog key of the reason form's title, or null
        QByteArray path;
        Json body;
    };
    const std::vector<Case> cases {
        { "assign", [&] { controller().assign(c); }, "cases", "case",
            "/api/v1/smart-import/candidates/c1/assign",
            { { "case_id", "case-9" }, { "reason", "Same lease" } } },
        { "discard", [&] { controller().discard(c); }, nullptr, "delete",
            "/api/v1/smart-import/candidates/c1/discard", { { "reason", "Same lease" } } },
        { "confirm", [&] { controller().confirmExisting(c); }, "documents", nullptr,
            "/api/v1/smart-import/candidates/c1/confirm-upload", { { "document_id", "doc-4" } } },
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        // The picker and the form are driven inside the step, so the candidates read that is
        // awaited is one sent after the action began, and it arrives once the dialogs have been
        // answered.
        runToCandidates([&] {
            row.start();
            if (row.picks) {
                const QByteArray query = pickFirstRow(row.picks);
                // The documents offered are those of the candidate's chosen case.
                EXPECT_EQ(query.contains("case_id=case-1"), QByteArray(row.picks) == "documents")
                    << query.toStdString();
            }
            if (row.formTitle) {
                auto *dialog = test::shownWindow<EditDialog>();
                ASSERT_NE(dialog, nullptr);
                EXPECT_EQ(dialog->windowTitle(), context().strings()(QLatin1String(row.formTitle)));
                EXPECT_EQ(test::fieldKeys(*dialog), QStringList { QStringLiteral("reason") });
                EXPECT_TRUE(
                    test::saveForm(dialog, { { QStringLiteral("reason"), QStringLiteral("Same lease") } }));
            }
        });
        const auto sent = requestsTo(row.path, "POST");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(json::parse(sent[0].body), row.body);
        EXPECT_FALSE(sent[0].header("Idempotency-Key").value_or(QByteArray()).isEmpty());
    }
}

// Rejecting the dialog ends the action without a request. The discard route exists all the same,
// so a request sent by mistake would be answered and then found by the last check.
TEST_F(SmartImportReviewTest, AReasonFormLeftUnsavedSendsNothing)
{
    server_->route("POST", "/api/v1/smart-import/candidates/c1/discard", test::jsonReply("{}"));
    candidates(Json::array({ candidate("c1", "PROPOSED", "x") }), 1);
    openPage();
    runToCandidates([this] { controller().openBatch(QStringLiteral("b1")); });
    controller().discard(controller().candidates().record(0));
    auto *dialog = test::shownWindow<EditDialog>();
    ASSERT_NE(dialog, nullptr);
    dialog->reject();
    ASSERT_TRUE(idle());
    EXPECT_TRUE(requestsTo("/api/v1/smart-import/candidates/c1/discard").empty());
}

TEST_F(SmartImportReviewTest, LatinFileNamesStartAtTheRightOfAnArabicPage)
{
    // The language has to be set before the page is built.
    language_ = "ar";
    candidates(Json::array({ candidate("c1", "PROPOSED", "x") }), 1);
    openPage();
    runToCandidates([this] { controller().openBatch(QStringLiteral("b1")); });
    QLabel *name = nullptr;
    for (QLabel *label : page_->findChildren<QLabel *>()) {
        if (label->text() == QLatin1String("c1.pdf")) {
            name = label;
        }
    }
    ASSERT_NE(name, nullptr);
    // In a right-to-left layout Qt mirrors plain right alignment to the left side. The absolute
    // flag switches that off, so both flags must be present for the name to sit at the right. The
    // mask leaves vertical alignment out of the comparison.
    EXPECT_EQ(name->alignment() & (Qt::AlignHorizontal_Mask | Qt::AlignAbsolute),
        Qt::AlignRight | Qt::AlignAbsolute);
}

// A batch already in review is continued under its own id. A new batch would be answered as "b1",
// so the missing batch POST and the stage request under "b7" together show that none was started.
TEST_F(SmartImportReviewTest, AnInitialBatchInReviewResumesTheFolderReview)
{
    batches(Json::array({ Json {
        { "id", "b7" }, { "mode", "INITIAL" }, { "state", "REVIEW" }, { "created_at", "today" } } }));
    server_->route("POST", "/api/v1/smart-import/batches/b7/stage", test::jsonReply("{}"));
    candidates(Json::array(), 0, "b7");
    openPage();
    runToCandidates([this] { controller().openBatch(QStringLiteral("b7")); }, "b7");
    EXPECT_EQ(page_->findChild<QPushButton *>(QStringLiteral("smart-import-folder"))->text(),
        QStringLiteral("Resume a selected folder review"));
    writeFile(QStringLiteral("one.pdf"), "1");
    // A file in a subfolder must be found too, which is what makes the expected count two.
    writeFile(QStringLiteral("sub/two.docx"), "22");
    folder_ = tree_.path();
    runToCandidates([this] { controller().selectOfficeFolder(); }, "b7");
    EXPECT_TRUE(requestsTo("/api/v1/smart-import/batches", "POST").empty());
    const auto stages = requestsTo("/api/v1/smart-import/batches/b7/stage", "POST");
    ASSERT_EQ(stages.size(), 1u);
    EXPECT_EQ(json::parse(stages[0].body)["files"].size(), 2u);
    EXPECT_EQ(shown("smart-import-processed"), QStringLiteral("Processed 2 of 2 selected files"));
}

// A file that differs between listing and hashing is left out of the stage request but still
// counts as processed, giving 3 of 3 with two files staged.
TEST_F(SmartImportReviewTest, AFileChangedWhileHashedIsSkippedButCounted)
{
    writeFile(QStringLiteral("a.pdf"), "a");
    writeFile(QStringLiteral("b.pdf"), "b");
    writeFile(QStringLiteral("c.pdf"), "c");
    // The hook runs after the folder has been listed and before the entry is hashed. Rewriting
    // "b.pdf" from one byte to six at that moment makes it differ from its listed state.
    beforeDigest_ = [this](const office_folder::Entry &entry) {
        if (entry.displayName == QStringLiteral("b.pdf")) {
            writeFile(QStringLiteral("b.pdf"), "b grew");
        }
    };
    openPage();
    folder_ = tree_.path();
    runToCandidates([this] { controller().selectOfficeFolder(); });
    EXPECT_EQ(error(), QStringLiteral("A file changed during inspection; it was skipped."));
    EXPECT_EQ(shown("smart-import-processed"), QStringLiteral("Processed 3 of 3 selected files"));
    ASSERT_EQ(stagedBodies().size(), 1u);
    EXPECT_EQ(stagedBodies()[0]["files"].size(), 2u);
}

TEST_F(SmartImportReviewTest, StoppingTheFolderReviewStillStagesWhatWasHashed)
{
    for (const char *name : { "a.pdf", "b.pdf", "c.pdf", "d.pdf" }) {
        // Each file contains its own name, so no two are merged as duplicates and the staged count
        // equals the number hashed.
        writeFile(QLatin1String(name), name);
    }
    int hashed = 0;
    beforeDigest_ = [this, &hashed](const office_folder::Entry &) {
        // Stop is pressed just before the second digest. That file is still finished and the third
        // is never begun, so two of the four are staged.
        if (++hashed == 2) {
            QPushButton *stop
                = page_->findChild<QPushButton *>(QStringLiteral("smart-import-stop-inventory"));
            ASSERT_TRUE(stop && stop->isEnabled());
            stop->click();
        }
    };
    openPage();
    folder_ = tree_.path();
    runToCandidates([this] { controller().selectOfficeFolder(); });
    EXPECT_EQ(hashed, 2);
    ASSERT_EQ(stagedBodies().size(), 1u);
    EXPECT_EQ(stagedBodies()[0]["files"].size(), 2u);
    // The stop request must not outlast the run, or it would still be set when the next folder
    // review starts.
    EXPECT_FALSE(state().stopInventory);
}

TEST_F(SmartImportReviewTest, AFailingFolderPickerSaysSo)
{
    openPage();
    SmartImportReviewOptions options;
    options.pickFolder = [](QWidget *, QString) -> Task<std::optional<QString>> {
        throw FileSystemError("no portal", QString(), 0);
        // This line is never reached, but it makes the lambda a coroutine. Without it the
        // exception would leave the call itself instead of being delivered through the awaited
        // task.
        co_return std::nullopt;
    };
    closePage();
    // The second page gets just the failing folder picker and none of the fixture's callbacks or
    // limits. The pointer is moved to it so that the state helpers follow the new page.
    page_ = &open<SmartImportReviewPage>(std::move(options));
    controller().setConsent(true);
    controller().selectOfficeFolder();
    ASSERT_TRUE(processUntil([this] { return state().error.has_value(); }));
    EXPECT_EQ(error(), QStringLiteral("The folder picker is unavailable. Check file permissions."));
    EXPECT_FALSE(state().busy);
}

TEST_F(SmartImportReviewTest, AnEmptyFolderStagesNothing)
{
    openPage();
    // A text file is not a supported type, so a folder holding nothing else counts as empty, and
    // no batch is created for it.
    writeFile(QStringLiteral("notes.txt"), "text");
    folder_ = tree_.path();
    controller().selectOfficeFolder();
    // Nothing was staged, so the wait is for the error and not for another candidates read.
    ASSERT_TRUE(processUntil([this] { return state().error.has_value(); }));
    ASSERT_TRUE(idle());
    EXPECT_EQ(error(), QStringLiteral("The selected folder contains no supported files"));
    EXPECT_TRUE(requestsTo("/api/v1/smart-import/batches", "POST").empty());
}

TEST_F(SmartImportReviewTest, AFolderRefusedByTheInventorySaysOriginalsAreIntact)
{
    for (int i = 0; i < 3; ++i) {
        writeFile(QStringLiteral("d%1.pdf").arg(i), "d");
    }
    // Three documents against a limit of two refuse the whole folder: the first two are not staged
    // and no batch is created. The limit is set before the page opens because it is copied then.
    limits_.documents = 2;
    openPage();
    folder_ = tree_.path();
    controller().selectOfficeFolder();
    ASSERT_TRUE(processUntil([this] { return state().error.has_value(); }));
    ASSERT_TRUE(idle());
    EXPECT_EQ(error(), QStringLiteral("Inventory was not completed. Original files are intact."));
    EXPECT_TRUE(requestsTo("/api/v1/smart-import/batches", "POST").empty());
}

// A picked file is checked against the reviewed length and digest before anything is sent. Both
// refusals leave the upload path without a request, and the matching file then goes through.
TEST_F(SmartImportReviewTest, SingleUploadSendsOnlyTheExactReviewedBytes)
{
    const QByteArray reviewed = "reviewed contents";
    server_->route(
        "POST", "/api/v1/smart-import/candidates/c1/upload", test::jsonReply(R"({"status":"IMPORTED"})"));
    candidates(Json::array({ candidate("c1", "ASSIGNED", reviewed) }), 1);
    openPage();
    runToCandidates([this] { controller().openBatch(QStringLiteral("b1")); });
    const Json c = controller().candidates().record(0);
    struct Case {
        QByteArray bytes;
        QString error;
    } cases[] = {
        { reviewed + "!",
            forms::failureText(
                context().strings(), ApiFailure(QStringLiteral("fileTooLarge"), { .status = 413 })) },
        { QByteArray(reviewed).replace('r', 'R'),
            QStringLiteral("Selected file does not match the reviewed checksum; no upload occurred.") },
    };
    for (const Case &k : cases) {
        picked_ = { inMemory(QStringLiteral("picked.pdf"), k.bytes) };
        controller().uploadMatched(c);
        ASSERT_TRUE(processUntil([this] { return state().error.has_value(); }));
        ASSERT_TRUE(idle());
        EXPECT_EQ(error(), k.error);
        EXPECT_TRUE(requestsTo("/api/v1/smart-import/candidates/c1/upload").empty());
    }
    picked_ = { inMemory(QStringLiteral("picked.pdf"), reviewed) };
    runToCandidates([&] { controller().uploadMatched(c); });
    const auto sent = requestsTo("/api/v1/smart-import/candidates/c1/upload", "POST");
    ASSERT_EQ(sent.size(), 1u);
    // The candidate id serves as the key, so sending the same candidate again repeats the key
    // rather than making a new one.
    EXPECT_EQ(sent[0].header("Idempotency-Key"), QByteArray("c1"));
    EXPECT_TRUE(sent[0].body.contains(reviewed));
    // A single part means the form carries the file and no further fields, such as a case or a
    // name of their own.
    EXPECT_EQ(sent[0].body.count("Content-Disposition"), 1) << sent[0].body.toStdString();
    EXPECT_FALSE(state().error);
}

// Every upload succeeds by default; a test that needs another outcome routes that candidate again
// after this setup.
class FolderTransferTest : public SmartImportReviewTest {
protected:
    void SetUp() override
    {
        SmartImportReviewTest::SetUp();
        for (const char *id : { "c1", "c2", "c3" }) {
            server_->route("POST", QByteArray("/api/v1/smart-import/candidates/") + id + "/upload",
                test::jsonReply(R"({"status":"IMPORTED"})"));
        }
    }
    void transfer()
    {
        // The batch is opened first because the transfer works on the open batch. The page must be
        // open and the candidates routed before this is called.
        runToCandidates([this] { controller().openBatch(QStringLiteral("b1")); });
        folder_ = tree_.path();
        runToCandidates([this] { controller().uploadReviewedFolder(); });
    }
    // name → (size, mtime) of every file of the tree.
    std::map<QString, std::pair<qint64, QDateTime>> snapshot() const
    {
        std::map<QString, std::pair<qint64, QDateTime>> out;
        // Hidden files are included, so a dot file left in the user's folder by the transfer would
        // show up as a difference.
        QDirIterator it(tree_.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            out[info.filePath()] = { info.size(), info.lastModified() };
        }
        return out;
    }
};

// Files are matched by content and not by name: "sub/b.pdf" belongs to c2 because both hold
// "beta". The edited "c.pdf" no longer has the digest of c3, so c3 is reported as not found.
TEST_F(FolderTransferTest, MatchedFilesGoUnderTheirCandidateAndOthersAreReported)
{
    writeFile(QStringLiteral("a.pdf"), "alpha");
    writeFile(QStringLiteral("sub/b.pdf"), "beta");
    writeFile(QStringLiteral("c.pdf"), "gamma, edited after staging");
    candidates(Json::array({ candidate("c1", "ASSIGNED", "alpha"), candidate("c2", "ASSIGNED", "beta"),
                   candidate("c3", "ASSIGNED", "gamma"), candidate("c4", "PROPOSED", "delta", false) }),
        4);
    // An upload that is answered without having been imported counts as failed, which gives one
    // completed and one failed.
    server_->route(
        "POST", "/api/v1/smart-import/candidates/c2/upload", test::jsonReply(R"({"status":"PENDING"})"));
    openPage();
    const auto before = snapshot();
    transfer();
    EXPECT_EQ(state().completed, 1);
    EXPECT_EQ(state().failed, 1);
    // Three of the four candidates are approved; c4 is only proposed and has no case.
    EXPECT_EQ(state().approved, 3);
    EXPECT_EQ(
        error(), QStringLiteral("Some approved documents were not in the selected folder. You can retry."));
    const auto first = requestsTo("/api/v1/smart-import/candidates/c1/upload");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].header("Idempotency-Key"), QByteArray("c1"));
    EXPECT_TRUE(requestsTo("/api/v1/smart-import/candidates/c3/upload").empty());
    EXPECT_EQ(snapshot(), before);
}

TEST_F(FolderTransferTest, TheApprovedSetIsReadUntilThePagesCoverTheTotal)
{
    writeFile(QStringLiteral("a.pdf"), "alpha");
    // Two approved candidates of one digest: the later one is sent.
    candidates(
        Json::array({ candidate("c1", "ASSIGNED", "alpha"), candidate("c2", "ASSIGNED", "alpha") }), 250);
    openPage();
    transfer();
    std::vector<QByteArray> pages;
    for (const auto &request : requestsTo("/api/v1/smart-import/batches/b1/candidates")) {
        pages.push_back(request.query);
    }
    // The opening read, three transfer pages, the read back.
    ASSERT_EQ(pages.size(), 5u);
    EXPECT_TRUE(pages[1].contains("page=1") && pages[2].contains("page=2") && pages[3].contains("page=3"));
    EXPECT_TRUE(requestsTo("/api/v1/smart-import/candidates/c1/upload").empty());
    // The same two candidates come back on all three pages, yet the file is sent once.
    EXPECT_EQ(requestsTo("/api/v1/smart-import/candidates/c2/upload").size(), 1u);
}

TEST_F(FolderTransferTest, StopAfterTheCurrentFileSendsNothingMore)
{
    writeFile(QStringLiteral("a.pdf"), "alpha");
    writeFile(QStringLiteral("b.pdf"), "beta");
    candidates(Json::array({ candidate("c1", "ASSIGNED", "alpha"), candidate("c2", "ASSIGNED", "beta") }), 2);
    test::FakeReply held = test::jsonReply(R"({"status":"IMPORTED"})");
    // Holding the reply keeps the first upload in flight, which gives the test time to look at the
    // buttons and press stop.
    held.holdUntilReleased = true;
    for (const char *id : { "c1", "c2" }) {
        server_->route("POST", QByteArray("/api/v1/smart-import/candidates/") + id + "/upload", held);
    }
    openPage();
    runToCandidates([this] { controller().openBatch(QStringLiteral("b1")); });
    folder_ = tree_.path();
    // The step is started without the usual wait for a candidates read, since the transfer cannot
    // finish while the reply is held.
    controller().uploadReviewedFolder();
    // Both paths are added up, so the test does not depend on which of the two files is sent
    // first.
    const auto uploads = [this] {
        return requestsTo("/api/v1/smart-import/candidates/c1/upload").size()
            + requestsTo("/api/v1/smart-import/candidates/c2/upload").size();
    };
    ASSERT_TRUE(processUntil([&] { return uploads() == 1; }));
    QPushButton *stop = page_->findChild<QPushButton *>(QStringLiteral("smart-import-stop-transfer"));
    ASSERT_TRUE(stop);
    // The other operations stay open meanwhile.
    EXPECT_TRUE(page_->findChild<QPushButton *>(QStringLiteral("smart-import-select-files"))->isEnabled());
    EXPECT_FALSE(page_->findChild<QPushButton *>(QStringLiteral("smart-import-transfer"))->isEnabled());
    stop->click();
    // Released only after stop was pressed: the upload in flight completes and is counted, and the
    // other file is not sent.
    server_->releaseAll();
    ASSERT_TRUE(idle());
    EXPECT_EQ(uploads(), 1u);
    EXPECT_EQ(state().completed, 1);
    // Stopping is not a failure, so the approved document left unsent is not reported as missing
    // from the folder.
    EXPECT_FALSE(state().error);
}

TEST_F(SmartImportReviewTest, PoaInspectionRefusesOutOfRangeFilesAndShowsTheFirstRows)
{
    openPage();
    for (const PickedFile &file :
        { inMemory(QStringLiteral("p.pdf"), ""), inMemory(QStringLiteral("p.pdf"), "x", 20'971'521) }) {
        // An empty file and one with too large a declared size get the same message, and neither
        // reaches the server.
        picked_ = { file };
        controller().inspectPoaPdf();
        ASSERT_TRUE(processUntil([this] { return state().error.has_value(); }));
        EXPECT_EQ(error(), QStringLiteral("Selected POA PDF exceeds the inspection limit"));
        controller().setConsent(true);
    }
    EXPECT_TRUE(requestsTo("/api/v1/smart-import/poa/inspect").empty());
    // The page lists at most 25 rows. With 30 it adds a notice that there are more; with exactly
    // 25 there is none. The second round also shows that the rows of the first were removed from
    // the page.
    for (const int count : { 30, 25 }) {
        Json rows = Json::array();
        for (int i = 0; i < count; ++i) {
            rows.push_back(
                Json { { "reference", "R" + std::to_string(i) }, { "start_page", 2 }, { "end_page", 5 },
                    { "candidate", Json { { "principals", Json::array({ "a", "b", "c" }) } } } });
        }
        server_->route("POST", "/api/v1/smart-import/poa/inspect",
            test::jsonReply(Json { { "pages", 9.7 }, { "candidates", rows } }));
        picked_ = { inMemory(QStringLiteral("poa.pdf"), "%PDF") };
        controller().inspectPoaPdf();
        // The model holds all the candidates even when the page shows fewer. The two counts
        // differ, so rows left from the first round cannot end the wait of the second.
        ASSERT_TRUE(processUntil([this, count] { return controller().poaCandidates().rowCount() == count; }));
        ASSERT_TRUE(idle());
        EXPECT_EQ(page_->findChildren<QWidget *>(QStringLiteral("smart-import-poa-row")).size(), 25);
        EXPECT_EQ(
            page_->findChild<QLabel *>(QStringLiteral("smart-import-poa-more")) != nullptr, count == 30);
        EXPECT_EQ(page_->findChild<QLabel *>(QStringLiteral("smart-import-poa-line"))->text(),
            QStringLiteral("Pages 2–5 · 3 principals"));
        EXPECT_EQ(state().poaPages, 9);
    }
    const auto sent = requestsTo("/api/v1/smart-import/poa/inspect", "POST");
    ASSERT_EQ(sent.size(), 2u);
    // In a multipart body a blank line separates a field's header from its value, so this matches
    // the field name together with its exact value.
    EXPECT_TRUE(sent[0].body.contains("name=\"explicit_consent\"\r\n\r\ntrue"));
    EXPECT_TRUE(sent[0].body.contains("name=\"allow_local_ocr\"\r\n\r\nfalse"));
    // Each inspection gets a fresh key, unlike a candidate upload, which reuses the candidate's
    // id.
    EXPECT_NE(sent[0].header("Idempotency-Key"), sent[1].header("Idempotency-Key"));
}

} // namespace
} // namespace rarade::documents
