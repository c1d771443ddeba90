/*
 * Tests the bulk linking page from its widgets down to the requests it sends, with a fake server
 * and a scripted picker in place of the real ones. A test opens the page, hands it files with
 * pick, gives rows a client and case with assign, and sends them with uploadAll; it then compares
 * the controller's rows, the visible labels and the recorded requests. openPage has to come first,
 * since the other page helpers work through page_. Time is moved by hand through time_, and held
 * replies let a test look at the page while a request is still open.
 */
#include "app/documents/import/bulk_document_link_page.h"
#include "app/net/api/api_failure.h"
#include "app/ui/failure_texts.h"
#include "tests/support/multipart_reader.h"
#include "tests/support/page_test.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <memory>

namespace rarade::documents {
namespace {

using test::FakeReply;
using test::jsonReply;
using test::processUntil;

const QByteArray clientsPath = "/api/v1/clients";
const QByteArray casesPath = "/api/v1/cases";
const QByteArray documentsPath = "/api/v1/documents";

// What the test's picker answers next: files, or a failure.
struct PickerScript {
    std::vector<PickedFile> files;
    bool fails = false;
};

// The co_return makes this a coroutine, so the throw goes to the task's promise instead of
// straight out of the picker call. The shared pointer is taken by value, which keeps the script
// alive for as long as the coroutine's frame.
Task<std::vector<PickedFile>> scripted(std::shared_ptr<PickerScript> script)
{
    if (script->fails) {
        throw ApiFailure(QStringLiteral("picker_unavailable"));
    }
    co_return script->files;
}

// Without a size the byte count is reported. Giving one lets a small array pose as a huge file,
// such as 5 bytes reported as 20'971'521.
PickedFile inMemory(const QString &name, const QByteArray &bytes, std::optional<qint64> size = std::nullopt)
{
    PickedFile file;
    file.name = name;
    file.bytes = bytes;
    file.size = size.value_or(bytes.size());
    return file;
}

QString queryValue(const test::FakeRequest &request, const char *key)
{
    // Full decoding turns percent escapes back into characters, so tests can compare with the
    // plain text that was typed.
    return QUrlQuery(QString::fromUtf8(request.query)).queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
}

Json client(const char *id, const char *name, const char *phone)
{
    return Json { { "id", id }, { "name", name }, { "phone", phone } };
}

class BulkDocumentLinkTest : public test::PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        server_->route("GET", clientsPath, [](const test::FakeRequest &request) {
            FakeReply reply = jsonReply(Json { { "items",
                Json::array({ client("c1", "Salim Al Harthy", "+968 9123 4567"),
                    client("c2", "Noor Trading", "+968 2450 1100") }) } });
            // The answer is the same two clients whatever is searched for; only the text "held"
            // changes anything, by keeping the reply back until the test releases it.
            reply.holdUntilReleased = queryValue(request, "q") == QLatin1String("held");
            return reply;
        });
        server_->route("GET", casesPath, [](const test::FakeRequest &request) {
            // The client decides the outcome: c1 has one case, c3 gets a bare array, and any other
            // client gets an empty list.
            const QString owner = queryValue(request, "client_id");
            if (owner == QLatin1String("c1")) {
                return jsonReply(Json { { "items",
                    Json::array({ Json { { "id", "k1" }, { "number", "2024/118" },
                        { "court", "Muscat Primary Court" }, { "status", "open" } } }) } });
            }
            if (owner == QLatin1String("c3")) {
                // A list where an object with "items" was expected: no cases, no error.
                return jsonReply(R"([{"id":"k9","number":"1/1"}])");
            }
            return jsonReply(R"({"items":[]})");
        });
        server_->route("POST", documentsPath, jsonReply(R"({"id":"d-1","version":1})", 201));
    }

    BulkDocumentLinkPage &openPage()
    {
        BulkDocumentLinkOptions options;
        // The page's picker and the fixture share one script, so pick can change the next answer
        // after the page has been opened.
        options.pickFiles = [script = picker_](QWidget *) { return scripted(script); };
        page_ = &open<BulkDocumentLinkPage>(std::move(options));
        return *page_;
    }
    BulkDocumentLinkController &controller() const { return page_->controller(); }

    // Picks the files through the page's button and waits for the pick to be taken.
    void pick(std::vector<PickedFile> files, bool fails = false)
    {
        picker_->files = std::move(files);
        picker_->fails = fails;
        // Both values are read before the click so that the wait can tell a change from the
        // earlier state. A failing pick adds no row, and it is the new error that ends its wait.
        const std::size_t before = controller().rows().size();
        const auto error = controller().error();
        page_->findChild<QPushButton *>(QStringLiteral("bulk-choose-files"))->click();
        ASSERT_TRUE(processUntil(
            [&] { return controller().rows().size() != before || controller().error() != error || !fails; }));
        test::settleWidgets();
    }
    QString onDisk(const QString &name, const QByteArray &bytes)
    {
        // Opening for writing truncates, so a name used again replaces the earlier content at the
        // same path. The local QFile closes and flushes when the function returns, before a caller
        // can read the path.
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    PickedFile disk(const QString &name, const QByteArray &bytes)
    {
        return PickedFile::onDisk(name, onDisk(name, bytes));
    }

    QString key(int row) const { return controller().rows().at(row)->key; }
    const BulkDocumentLinkController::Row &row(int index) const { return *controller().rows().at(index); }
    // Cards are named after the row's key, not its position, so the index is first turned into a
    // key through the controller.
    QWidget *card(int row) const
    {
        return page_->findChild<QWidget *>(QStringLiteral("bulk-row-") + key(row));
    }
    // Widgets inside the cards carry the same object names in every row, so the lookup starts at
    // the row's own card. It gives null when the card has no such child, which some tests rely on.
    template<class W> W *in(int row, const char *name) const
    {
        return card(row)->findChild<W *>(QLatin1String(name));
    }
    QLineEdit *search(int row) const { return in<QLineEdit>(row, "bulk-search"); }
    // An empty result can mean that the label is missing, hidden or without text. isVisibleTo asks
    // about visibility relative to the page, so it does not depend on the page itself being on
    // screen.
    QString shown(const char *name) const
    {
        auto *label = page_->findChild<QLabel *>(QLatin1String(name));
        return label && label->isVisibleTo(page_) ? label->text() : QString();
    }
    // Lists the search texts in the order of the recorded requests, including those sent from
    // pages a test has closed since.
    QStringList searched() const
    {
        QStringList queries;
        for (const auto &request : requestsTo(clientsPath, "GET")) {
            queries.append(queryValue(request, "q"));
        }
        return queries;
    }
    void typeIn(int row, const char *text) { QTest::keyClicks(search(row), QLatin1String(text)); }
    void confirm(int row) { QTest::keyClick(search(row), Qt::Key_Return); }
    // The row searched for a client, that client chosen and, when it has cases, its first case.
    void assign(int index, const char *clientId = "c1")
    {
        // typeIn appends to what is in the field, so text from an earlier search is removed first.
        search(index)->clear();
        typeIn(index, "sa");
        confirm(index);
        ASSERT_TRUE(processUntil([&] { return !row(index).clients.empty() && !row(index).searching; }));
        // The temporary string lives until the end of this full expression, which covers the whole
        // lookup that uses its characters.
        auto *choice = in<QPushButton>(index, (std::string("bulk-client-") + clientId).c_str());
        ASSERT_TRUE(choice);
        choice->click();
        ASSERT_TRUE(processUntil([&] { return !row(index).loadingCases; }));
        auto *cases = in<QComboBox>(index, "bulk-case");
        if (cases->count() > 0) {
            // Setting the index by code would not emit activated, so the signal is emitted to
            // stand for a user's choice. A client without cases leaves the box empty, and then
            // there is nothing to choose.
            Q_EMIT cases->activated(0);
        }
    }
    // Returns only once the whole upload run has ended, so it cannot be used while a reply is
    // held.
    void uploadAll()
    {
        page_->findChild<QPushButton *>(QStringLiteral("bulk-upload"))->click();
        ASSERT_TRUE(processUntil([&] { return !controller().uploading(); }));
        test::settleWidgets();
    }

    std::shared_ptr<PickerScript> picker_ = std::make_shared<PickerScript>();
    BulkDocumentLinkPage *page_ = nullptr;
    // The directory is removed with the fixture, so files written by onDisk stay readable for
    // uploads late in a test.
    QTemporaryDir dir_;
};

// --- files ---

TEST_F(BulkDocumentLinkTest, APathPickedTwiceGivesOneRowAndAFailedPickerSaysSo)
{
    openPage();
    EXPECT_EQ(shown("bulk-empty"), QStringLiteral("No files selected"));
    const PickedFile lease = disk(QStringLiteral("lease.pdf"), "lease");
    const PickedFile deed = disk(QStringLiteral("deed.pdf"), "deed");
    // Covers a repeat within one pick: three entries, two paths, two rows. The next pick repeats
    // deed.pdf across picks and so adds only poa.docx, giving three.
    pick({ lease, lease, deed });
    ASSERT_EQ(controller().rows().size(), 2u);
    pick({ deed, disk(QStringLiteral("poa.docx"), "poa") });
    ASSERT_EQ(controller().rows().size(), 3u);
    // Files without a path are never taken for one another.
    pick({ inMemory(QStringLiteral("scan.png"), "png"), inMemory(QStringLiteral("scan.png"), "png") });
    ASSERT_EQ(controller().rows().size(), 5u);
    QStringList names;
    std::set<QString> keys;
    for (const auto &listed : controller().rows()) {
        names.append(listed->file.name);
        // Keys must differ even between the two scan.png rows, whose name and bytes are equal,
        // because cards are found by key and uploads are sent with it.
        keys.insert(listed->key);
        EXPECT_EQ(listed->key.size(), 48);
    }
    EXPECT_EQ(names.join(u','), QStringLiteral("lease.pdf,deed.pdf,poa.docx,scan.png,scan.png"));
    EXPECT_EQ(keys.size(), 5u);
    // The size is the one on disk when the picker gave none.
    EXPECT_EQ(row(0).file.size, 5);
    // 5 bytes read as 1 KB: a size below one kilobyte is not shown as 0.
    EXPECT_EQ(in<QLabel>(0, "bulk-size")->text(), QStringLiteral("1 KB"));
    EXPECT_TRUE(shown("bulk-empty").isEmpty());

    pick({}, true);
    EXPECT_EQ(shown("bulk-error"), QStringLiteral("File selection was unsuccessful"));
    EXPECT_EQ(controller().rows().size(), 5u);
    // A failed pick leaves the five rows alone, and the next pick that works clears its error.
    pick({ disk(QStringLiteral("memo.pdf"), "memo") });
    EXPECT_TRUE(shown("bulk-error").isEmpty());
}

// --- search ---

TEST_F(BulkDocumentLinkTest, OneCharacterSearchesOnlyWhenConfirmed)
{
    struct Case {
        const char *how;
        std::function<void()> confirm;
    };
    // Both lambdas look up row 0 when they are called, so they act on the page opened in that pass
    // of the loop.
    const Case cases[] = {
        { "Enter", [this] { confirm(0); } },
        { "arrow", [this] { in<QAction>(0, "bulk-search-go")->trigger(); } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        openPage();
        pick({ inMemory(QStringLiteral("lease.pdf"), "lease") });
        // The server's record carries over from one pass to the next: the first starts from 0
        // searches and the second from 1, so only the difference counts.
        const qsizetype before = searched().size();
        typeIn(0, "s");
        // No search is timed for one character.
        EXPECT_EQ(time_.pendingTimers(), 0);
        time_.advance(std::chrono::milliseconds(350));
        EXPECT_TRUE(test::settlesWithoutWaiting([&] { return searched().size() == before; }));
        c.confirm();
        ASSERT_TRUE(processUntil([&] { return searched().size() > before && !row(0).searching; }));
        // The one request is the confirmed one: the character alone started none.
        ASSERT_EQ(searched().size(), before + 1);
        EXPECT_EQ(searched().back(), QStringLiteral("s"));
        EXPECT_EQ(queryValue(requestsTo(clientsPath).back(), "page_size"), QStringLiteral("20"));
        EXPECT_EQ(row(0).clients.size(), 2u);
        closePage();
    }
}

TEST_F(BulkDocumentLinkTest, KeystrokesWithin350MillisecondsSendOneSearch)
{
    openPage();
    pick({ inMemory(QStringLiteral("lease.pdf"), "lease") });
    typeIn(0, "a");
    time_.advance(std::chrono::milliseconds(200));
    typeIn(0, "b");
    // The second key restarts the wait. Counted from the first key, "b" comes at 200 ms and this
    // step ends at 549 ms, still pending; the next millisecond makes 350 since "b" and sends "ab".
    // A timer left running from "a" would have gone off at 350 ms.
    time_.advance(std::chrono::milliseconds(349));
    EXPECT_EQ(time_.pendingTimers(), 1);
    time_.advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(processUntil([&] { return !row(0).clients.empty(); }));
    // Enter sends the same text again: what came before it was the one timed search.
    confirm(0);
    ASSERT_TRUE(processUntil([&] { return searched().size() == 2 && !row(0).searching; }));
    EXPECT_EQ(searched().join(u','), QStringLiteral("ab,ab"));
    // A page that goes cancels a pending search.
    typeIn(0, "c");
    EXPECT_EQ(time_.pendingTimers(), 1);
    closePage();
    EXPECT_EQ(time_.pendingTimers(), 0);
}

TEST_F(BulkDocumentLinkTest, TheEarlierSearchAnsweredLastIsDropped)
{
    server_->route("GET", clientsPath, [](const test::FakeRequest &request) {
        const bool held = queryValue(request, "q") == QLatin1String("held");
        FakeReply reply = jsonReply(Json { { "items",
            Json::array(
                { held ? client("c-old", "Old answer", "1") : client("c-new", "New answer", "2") }) } });
        reply.holdUntilReleased = held;
        return reply;
    });
    openPage();
    pick({ inMemory(QStringLiteral("a.pdf"), "a"), inMemory(QStringLiteral("b.pdf"), "b") });
    typeIn(0, "held");
    confirm(0);
    // The held request must have reached the server before the new text is typed, otherwise it
    // would not be the earlier of the two.
    ASSERT_TRUE(processUntil([&] { return searched().size() == 1; }));
    search(0)->clear();
    typeIn(0, "new");
    confirm(0);
    ASSERT_TRUE(processUntil([&] { return !row(0).clients.empty(); }));
    // The second row joins the held read (one request for the same query): when its copy of the
    // answer is shown, the first row's copy has been handed over too.
    typeIn(1, "held");
    confirm(1);
    server_->release(clientsPath);
    ASSERT_TRUE(processUntil([&] { return !row(1).clients.empty(); }));
    // Row 1 showing c-old proves that the late answer did arrive, so its absence from row 0 means
    // it was dropped there and not merely still on its way.
    EXPECT_EQ(row(1).clients.front().id, QStringLiteral("c-old"));
    ASSERT_EQ(row(0).clients.size(), 1u);
    EXPECT_EQ(row(0).clients.front().id, QStringLiteral("c-new"));
    EXPECT_FALSE(row(0).searching);
    EXPECT_TRUE(in<QPushButton>(0, "bulk-client-c-new"));
    EXPECT_FALSE(in<QPushButton>(0, "bulk-client-c-old"));
}

TEST_F(BulkDocumentLinkTest, CasesReadAsNumberCourtAndStatusAndTypingStartsTheRowAfresh)
{
    openPage();
    pick({ inMemory(QStringLiteral("a.pdf"), "a") });
    assign(0);
    EXPECT_EQ(row(0).clientId, QStringLiteral("c1"));
    EXPECT_EQ(in<QLabel>(0, "bulk-client-name")->text(), QStringLiteral("Salim Al Harthy"));
    auto *cases = in<QComboBox>(0, "bulk-case");
    ASSERT_EQ(cases->count(), 1);
    // The status goes through the page's string table, so the expected text is built from the same
    // table instead of a fixed word.
    EXPECT_EQ(cases->itemText(0),
        QStringLiteral("2024/118 · Muscat Primary Court · ") + context().strings()(QStringLiteral("open")));
    EXPECT_EQ(cases->currentIndex(), 0);
    EXPECT_EQ(row(0).caseId, QStringLiteral("k1"));
    EXPECT_EQ(queryValue(requestsTo(casesPath).back(), "page_size"), QStringLiteral("100"));
    EXPECT_EQ(shown("bulk-summary"), QStringLiteral("Files: 1 · Completed: 0 · Assigned: 1"));
    EXPECT_TRUE(page_->findChild<QPushButton *>(QStringLiteral("bulk-upload"))->isEnabled());

    // One more character undoes the whole assignment: client, case and case list go, the assigned
    // count falls from 1 to 0, and the upload button is disabled because no row is left to send.
    typeIn(0, "x");
    EXPECT_FALSE(row(0).clientId);
    EXPECT_FALSE(row(0).caseId);
    EXPECT_TRUE(row(0).cases.empty());
    EXPECT_FALSE(in<QLabel>(0, "bulk-client-name")->isVisibleTo(page_));
    // This is the pointer taken before typing, so the card has to hide its combo box, not delete
    // it.
    EXPECT_FALSE(cases->isVisibleTo(page_));
    EXPECT_EQ(shown("bulk-summary"), QStringLiteral("Files: 1 · Completed: 0 · Assigned: 0"));
    EXPECT_FALSE(page_->findChild<QPushButton *>(QStringLiteral("bulk-upload"))->isEnabled());

    // No cases, and cases in a shape other than an object with "items": the same sentence.
    for (const char *without : { "c2", "c3" }) {
        SCOPED_TRACE(without);
        // The new route offers just the client under test, so that assign finds a button with its
        // id; the cases still come from the route in SetUp.
        server_->route("GET", clientsPath,
            jsonReply(Json { { "items", Json::array({ client(without, "Without cases", "0") }) } }));
        assign(0, without);
        EXPECT_TRUE(row(0).cases.empty());
        EXPECT_FALSE(row(0).error);
        EXPECT_EQ(in<QLabel>(0, "bulk-no-cases")->text(),
            QStringLiteral("No authorized cases found for this client"));
        EXPECT_TRUE(in<QLabel>(0, "bulk-no-cases")->isVisibleTo(page_));
        EXPECT_FALSE(in<QComboBox>(0, "bulk-case")->isVisibleTo(page_));
    }
}

TEST_F(BulkDocumentLinkTest, ARefusedSearchShowsItsTextOnTheRow)
{
    server_->route("GET", clientsPath, jsonReply(R"({"error":{"code":"forbidden"}})", 403));
    openPage();
    pick({ inMemory(QStringLiteral("a.pdf"), "a") });
    // assign does not fit here: it waits for clients to appear, and a refused search brings none.
    typeIn(0, "sa");
    confirm(0);
    ASSERT_TRUE(processUntil([&] { return row(0).error.has_value(); }));
    EXPECT_EQ(in<QLabel>(0, "bulk-row-error")->text(), context().strings()(QStringLiteral("unauthorized")));
    EXPECT_FALSE(row(0).searching);
}

// --- uploads ---

TEST_F(BulkDocumentLinkTest, EmptyAndOversizedRowsFailAloneWhileTheOthersAreUploadedIntoTheirCases)
{
    openPage();
    // Row 1 has no bytes, and row 2 reports 20'971'521, which is 20 × 1024 × 1024 plus one, while
    // holding only 5. Row 4 is never assigned, so the loop below stops before it.
    pick({ inMemory(QStringLiteral("one.pdf"), "first file"), inMemory(QStringLiteral("empty.pdf"), ""),
        inMemory(QStringLiteral("huge.pdf"), "small", 20'971'521),
        inMemory(QStringLiteral("two.png"), "second"), inMemory(QStringLiteral("unassigned.pdf"), "later") });
    for (int i = 0; i < 4; ++i) {
        assign(i);
    }
    uploadAll();
    const auto sent = requestsTo(documentsPath, "POST");
    ASSERT_EQ(sent.size(), 2u);
    // Pairs each request, in sending order, with its row: rows 1 and 2 send nothing, so the second
    // request belongs to row 3.
    const std::pair<int, const char *> uploaded[] = { { 0, "first file" }, { 3, "second" } };
    for (std::size_t i = 0; i < sent.size(); ++i) {
        auto fields = test::multipartFields(sent[i]);
        EXPECT_EQ(fields.at("file"), uploaded[i].second);
        EXPECT_EQ(fields.at("case_id"), "k1");
        EXPECT_EQ(fields.at("access_scope"), "case");
        EXPECT_EQ(sent[i].header("Idempotency-Key"), key(uploaded[i].first).toLatin1());
    }
    const QString tooLarge = forms::failureText(
        context().strings(), ApiFailure(QStringLiteral("fileTooLarge"), { .status = 413 }));
    EXPECT_EQ(tooLarge, context().strings()(QStringLiteral("manualFileLimit")));
    // The empty file gets the same text as the oversized one.
    for (int failed : { 1, 2 }) {
        EXPECT_EQ(row(failed).error, tooLarge) << failed;
        EXPECT_EQ(in<QLabel>(failed, "bulk-row-error")->text(), tooLarge);
        EXPECT_FALSE(row(failed).uploaded);
    }
    // Rows 0 and 3 are completed. Rows 1 and 2 failed but keep their client and case, so they
    // still count as assigned; row 4 is in neither number.
    EXPECT_EQ(shown("bulk-summary"), QStringLiteral("Files: 5 · Completed: 2 · Assigned: 2"));
    // An uploaded row shows only its success.
    EXPECT_EQ(in<QLabel>(0, "bulk-uploaded")->text(), QStringLiteral("Uploaded and linked"));
    EXPECT_TRUE(in<QLabel>(0, "bulk-uploaded")->isVisibleTo(page_));
    EXPECT_FALSE(search(0)->isVisibleTo(page_));
    EXPECT_FALSE(in<QComboBox>(0, "bulk-case")->isVisibleTo(page_));
    EXPECT_FALSE(in<QLabel>(0, "bulk-row-error")->isVisibleTo(page_));
    EXPECT_FALSE(in<QLabel>(1, "bulk-uploaded")->isVisibleTo(page_));
}

TEST_F(BulkDocumentLinkTest, StopAfterThisFileFinishesTheHeldUploadAndSendsNoOther)
{
    FakeReply held = jsonReply(R"({"id":"d-1","version":1})", 201);
    held.holdUntilReleased = true;
    server_->route("POST", documentsPath, held);
    openPage();
    pick({ inMemory(QStringLiteral("one.pdf"), "one"), inMemory(QStringLiteral("two.pdf"), "two"),
        inMemory(QStringLiteral("three.pdf"), "three") });
    for (int i = 0; i < 3; ++i) {
        assign(i);
    }
    auto *stop = page_->findChild<QPushButton *>(QStringLiteral("bulk-stop"));
    EXPECT_FALSE(stop->isVisibleTo(page_));
    // The button is clicked directly because uploadAll would wait for the end of a run that cannot
    // end while the reply is held.
    page_->findChild<QPushButton *>(QStringLiteral("bulk-upload"))->click();
    ASSERT_TRUE(processUntil([&] { return requestsTo(documentsPath, "POST").size() == 1; }));
    EXPECT_TRUE(stop->isVisibleTo(page_));
    EXPECT_FALSE(page_->findChild<QPushButton *>(QStringLiteral("bulk-choose-files"))->isEnabled());
    EXPECT_FALSE(search(1)->isEnabled());
    // Stop has to come before the release: once the first upload is answered, the run could go
    // straight on to the second file.
    stop->click();
    server_->release(documentsPath);
    ASSERT_TRUE(processUntil([&] { return !controller().uploading(); }));
    EXPECT_EQ(requestsTo(documentsPath, "POST").size(), 1u);
    EXPECT_TRUE(row(0).uploaded);
    EXPECT_FALSE(row(1).uploaded);
    // The two files that were not sent stay assigned, ready for another run.
    EXPECT_EQ(shown("bulk-summary"), QStringLiteral("Files: 3 · Completed: 1 · Assigned: 2"));
    EXPECT_FALSE(stop->isVisibleTo(page_));
}

TEST_F(BulkDocumentLinkTest, AFailedRowIsSentAgainWithItsKeyAndAnUnreadableFileSaysSo)
{
    server_->route("POST", documentsPath, [](const test::FakeRequest &request) {
        if (request.body.contains("filename=\"refused.pdf\"")) {
            return jsonReply(R"({"error":{"code":"version_conflict"}})", 409);
        }
        return jsonReply(R"({"id":"d-1","version":1})", 201);
    });
    openPage();
    const PickedFile gone = disk(QStringLiteral("gone.pdf"), "soon gone");
    pick({ inMemory(QStringLiteral("fine.pdf"), "fine"), inMemory(QStringLiteral("refused.pdf"), "refused"),
        inMemory(QStringLiteral("waiting.pdf"), "waiting"), gone });
    for (int i : { 0, 1, 3 }) {
        assign(i);
    }
    // Removed only after the row was made and assigned, so the failure appears when the upload
    // reads the file.
    ASSERT_TRUE(QFile::remove(gone.path));
    uploadAll();
    // Row 0 is completed, and rows 1 and 3 failed but stay assigned. Row 2 has no client and is
    // not counted.
    EXPECT_EQ(shown("bulk-summary"), QStringLiteral("Files: 4 · Completed: 1 · Assigned: 2"));
    EXPECT_TRUE(row(1).error.has_value());
    EXPECT_EQ(row(3).error, QStringLiteral("Unable to read or upload this file"));
    EXPECT_EQ(in<QLabel>(3, "bulk-row-error")->text(), QStringLiteral("Unable to read or upload this file"));

    server_->route("POST", documentsPath, jsonReply(R"({"id":"d-2","version":1})", 201));
    // Writes the file back to the path that row 3 already holds, so the row can be sent without
    // being picked again.
    ASSERT_TRUE(onDisk(QStringLiteral("gone.pdf"), "soon gone").size() > 0);
    uploadAll();
    const auto sent = requestsTo(documentsPath, "POST");
    // The four requests are rows 0 and 1 from the first run, then rows 1 and 3 from the second.
    // The unreadable file made no request in the first run, and the completed row 0 is not sent
    // again.
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[1].header("Idempotency-Key"), key(1).toLatin1());
    // The repeat carries the same key as the refused attempt, which is what lets a server
    // recognise both as one upload.
    EXPECT_EQ(sent[2].header("Idempotency-Key"), key(1).toLatin1());
    EXPECT_EQ(sent[3].header("Idempotency-Key"), key(3).toLatin1());
    EXPECT_EQ(test::multipartFields(sent[3]).at("file"), "soon gone");
    EXPECT_FALSE(row(1).error);
    EXPECT_EQ(shown("bulk-summary"), QStringLiteral("Files: 4 · Completed: 3 · Assigned: 0"));
}

TEST_F(BulkDocumentLinkTest, InArabicThePageLaysOutRightToLeft)
{
    // Set before openPage, so that the page is opened with Arabic as its language.
    language_ = "ar";
    openPage();
    pick({ inMemory(QStringLiteral("عقد.pdf"), "lease"), inMemory(QStringLiteral("b.pdf"), "b") });
    assign(0);
    EXPECT_EQ(shown("bulk-summary"), QStringLiteral("الملفات: 2 · تم الربط والرفع: 0 · جاهز للرفع: 1"));
    EXPECT_TRUE(test::laidOutRightToLeft(page_));
    // Looks inside a card as well: the mark, which is the first column, must be to the right of
    // the file name.
    EXPECT_TRUE(test::firstColumnOnTheRight(in<QLabel>(0, "bulk-mark"), in<QLabel>(0, "bulk-name")));
}

} // namespace
} // namespace rarade::documents
