/*
 * Runs uploads through a real ApiClient and checks them from three sides: the requests that reach
 * the loopback server, the calls a scripted router notes in a NodeScript, and the ids left in the
 * encrypted store. Replies can be held back, so a test can look at the journal while an upload is
 * still in flight. The store and the script belong to the fixture and outlive the clients, which
 * is how a second client finds what the first one left. A test calls bound() before it asks for
 * journalled ids or files, because both use the current client's scope.
 */
#include "app/net/http/curl_transport.h"
#include "app/offline/core_write_journal.h"
#include "tests/offline/upload_client.h"
#include "tests/support/read_only_router.h"

#include <nlohmann/json.hpp>

#include <QDir>
#include <QTcpServer>

// The document upload with the write journal bound, against the fake server over loopback: which
// uploads are journalled, the size bounds, the office node route with its fixed origin, and an upload
// made while the server was unreachable that a restarted client delivers once.
namespace rarade::test {
namespace {

using offline::CoreWriteJournal;
using offline::RecoveryStore;

const QString versionsPath = QStringLiteral("/documents/0f0e0d0c-0b0a-0908-0706-050403020100/versions");

// What the office node does, as the test scripts it.
struct NodeScript {
    // The origin locate() reports. Empty means no node was found, and the upload then goes to the
    // server.
    std::optional<QUrl> node;
    // Left empty, uploadDocument() returns no response, which the client must treat as an
    // unconfirmed write.
    std::optional<NodeResponse> answer;
    // Wins over answer: the upload throws even if an answer is set.
    bool uncertain = false;
    int locates = 0;
    std::vector<QUrl> pins;
    struct Upload {
        QString path;
        std::optional<QByteArray> key;
        QString fileName;
        QByteArray file;
        QMap<QString, QString> fields;
    };
    std::vector<Upload> uploads;
};

// Stands in for the node route. It decides nothing itself: results come from the script and the
// calls are noted there, so the test can change the outcome between two attempts of one client.
class ScriptedRouter final : public ReadOnlyRouter {
public:
    explicit ScriptedRouter(NodeScript *script)
        : script_(script)
    {
    }
    Task<std::optional<NodeResponse>> get(QString, QString, QString, HttpHeaders, GetOptions) override
    {
        co_return std::nullopt;
    }
    Task<std::optional<QUrl>> locate(QString, QString, HttpHeaders) override
    {
        ++script_->locates;
        co_return script_->node;
    }
    void pinWrite(QString, QString, QString, QString, HttpHeaders, QUrl node) override
    {
        script_->pins.push_back(node);
    }
    Task<std::optional<NodeResponse>> uploadDocument(QString, QString, QString path, HttpHeaders headers,
        QString fileName, QByteArray file, QMap<QString, QString> fields) override
    {
        // Noted before the outcome is chosen, so an attempt that throws or gets no answer is
        // counted too.
        script_->uploads.push_back({ path, headers.value("Idempotency-Key"), fileName, file, fields });
        if (script_->uncertain) {
            throw LocalWriteUncertain();
        }
        co_return script_->answer;
    }

private:
    // Not owned. It points at the fixture's script, which is declared before api and so is
    // destroyed after it.
    NodeScript *script_;
};

// A 201 that the server keeps back until releaseAll(). Until then the upload has been received but
// not answered, the moment at which its journal record must exist.
FakeReply held()
{
    return FakeReply { .status = 201, .body = R"({"id":"d1"})", .holdUntilReleased = true };
}

class JournalledDocumentUpload : public ::testing::Test {
protected:
    // A client with the journal bound; transport: the server's own unless one is given.
    ApiClient &bound(std::unique_ptr<HttpTransport> transport = nullptr)
    {
        ApiClient::Options options;
        options.client = std::move(transport);
        // The journal is new for each client but works on the fixture's one store, so records
        // survive a change of client.
        options.coreWrites = std::make_shared<CoreWriteJournal>(store,
            CoreWriteJournal::lockRunner(RecoveryStore(
                native::PosixFiles::system(), clients.dir.path() + QStringLiteral("/rarade_recovery"))));
        options.makeRouter
            = [this](ManagedHttpClient &) { return std::make_unique<ScriptedRouter>(&script); };
        // The old client is destroyed before the next one starts, so references returned by
        // earlier calls are invalid from here on.
        api.reset();
        api = clients.start(std::move(options));
        api->bindCoreWrites(QString::fromLatin1(uploadUser), QString::fromLatin1(uploadOffice));
        return *api;
    }
    std::vector<QString> journalled() { return runToEnd(store->ids(api->fileWriteScope())); }
    // Every file in the uploads' journal folder but its key lock.
    QStringList journalFiles()
    {
        // Reads the folder itself instead of asking the store, whose ids leave out temporary
        // files. A folder that was never made gives an empty list.
        QDir folder(clients.dir.path() + QStringLiteral("/pending-direct-uploads/") + api->fileWriteScope());
        QStringList files = folder.entryList(QDir::Files | QDir::Hidden);
        files.removeAll(QStringLiteral("key.lock"));
        return files;
    }
    void TearDown() override
    {
        server.releaseAll();
        api.reset();
        // The condition never holds, so this runs the event loop for the full 20 ms and lets work
        // queued by the shutdown finish.
        processUntil([] { return false; }, std::chrono::milliseconds(20));
    }

    FakeOfficeServer server;
    UploadClients clients { server };
    std::shared_ptr<offline::EncryptedPendingUploadStore> store = clients.store();
    NodeScript script;
    std::unique_ptr<ApiClient> api;
};

TEST_F(JournalledDocumentUpload, TwentyMebibytesAreJournalledBeforeTheyAreSentAndDroppedAfterTheAnswer)
{
    server.route("POST", "/api/v1/documents", held());
    auto &client = bound();
    // Exactly the limit, which is still accepted; one byte more is refused in the next test.
    const QByteArray file(ApiClient::maxUploadBytes, 'x');
    auto end = started(client.upload(QStringLiteral("big.pdf"), file, Json::object()));
    // Only a guard against a hang: sealing and writing 20 MiB takes seconds on a loaded machine.
    constexpr auto hang = std::chrono::minutes(2);
    ASSERT_TRUE(processUntil([&] { return server.requestCount() == 1; }, hang));
    EXPECT_EQ(journalled().size(), 1u);
    server.releaseAll();
    ASSERT_TRUE(finished(end, hang));
    ASSERT_TRUE(end->value) << (end->failure ? end->failure->code().toStdString() : "other failure");
    EXPECT_EQ(*end->value, Json::parse(R"({"id":"d1"})"));
    EXPECT_TRUE(journalled().empty());
    const QByteArray sent = server.requests().front().body;
    // The part's content begins after the first blank line that follows its name; the 4 skips the
    // two line breaks themselves.
    const qsizetype content = sent.indexOf("\r\n\r\n", sent.indexOf("name=\"file\"")) + 4;
    // Compared inside EXPECT_TRUE so that a mismatch does not print 20 MiB.
    EXPECT_TRUE(QByteArrayView(sent).sliced(content, file.size()) == file);
    // The next boundary must follow at once, which shows that nothing was added to or cut from the
    // end of the file.
    EXPECT_EQ(sent.mid(content + file.size(), 4), "\r\n--");
}

TEST_F(JournalledDocumentUpload, EmptyOrOversizedFilesAreRefusedAndLeaveNoJournalFile)
{
    auto &client = bound();
    for (const qint64 size : { qint64(0), ApiClient::maxUploadBytes + 1 }) {
        SCOPED_TRACE(size);
        const ApiFailure failure
            = apiFailureOf(client.upload(QStringLiteral("a.pdf"), QByteArray(size, 'x'), Json::object()));
        // An empty file gets the same code and status as one that is too large. The 413 is the
        // client's own, as no request reaches the server.
        EXPECT_EQ(failure.code(), QStringLiteral("request_too_large"));
        EXPECT_EQ(failure.status(), 413);
        EXPECT_TRUE(journalFiles().isEmpty()) << journalFiles().join(u' ').toStdString();
    }
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(JournalledDocumentUpload, DocumentsAndTheirVersionsAreJournalledOtherUploadsGoStraightByMultipart)
{
    // The third row shows that upper-case hex digits in the document id make no difference to
    // journalling.
    const struct {
        QString path;
        bool journalled;
    } cases[] = {
        { QStringLiteral("/documents"), true },
        { versionsPath, true },
        { QStringLiteral("/documents/0F0E0D0C-0B0A-0908-0706-050403020100/versions"), true },
        { QStringLiteral("/support/tickets/0f0e0d0c-0b0a-0908-0706-050403020100/attachments"), false },
    };
    auto &client = bound();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        server.route("POST", "/api/v1" + c.path.toUtf8(), held());
        // The server's count runs on over the rows, so each row waits for one request more than
        // before.
        const int before = server.requestCount();
        ApiClient::UploadOptions options { .path = c.path };
        auto end
            = started(client.upload(QStringLiteral("a.pdf"), QByteArray("bytes"), Json::object(), options));
        ASSERT_TRUE(processUntil([&] { return server.requestCount() == before + 1; }));
        EXPECT_EQ(journalled().size(), c.journalled ? 1u : 0u);
        const FakeRequest sent = server.requests().back();
        EXPECT_TRUE(sent.header("Content-Type").value_or(QByteArray()).startsWith("multipart/form-data"));
        server.releaseAll();
        ASSERT_TRUE(finished(end));
        EXPECT_TRUE(end->value);
        EXPECT_TRUE(journalled().empty());
    }
}

TEST_F(JournalledDocumentUpload, UploadMadeWhileTheServerIsDownIsSentOnceByTheRestartedClientWithItsKey)
{
    // The first client reaches the server's address only through a port nobody listens on.
    QTcpServer closed;
    // Listening and closing again yields a port number that was just free, so a connection to it
    // is refused.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 deadPort = closed.serverPort();
    closed.close();
    CurlTransport::Options down;
    down.connectTo
        = { "127.0.0.1:" + QByteArray::number(server.port()) + ":127.0.0.1:" + QByteArray::number(deadPort) };
    auto &first = bound(std::make_unique<CurlTransport>(down));
    const Json fields = Json::parse(R"({"case_id":"c-1","access_scope":"office"})");
    ApiClient::UploadOptions options { .key = QStringLiteral("upload-key-1") };
    const ApiFailure failure
        = apiFailureOf(first.upload(QStringLiteral("عقد.pdf"), QByteArray("contract"), fields, options));
    EXPECT_EQ(failure.code(), QStringLiteral("write_saved_pending"));
    ASSERT_EQ(journalled().size(), 1u);
    EXPECT_EQ(server.requestCount(), 0);

    // The route must exist before the next bound(), whose replay sends the request straight away.
    server.route("POST", "/api/v1/documents", FakeReply { .status = 201, .body = R"({"id":"d1"})" });
    bound(); // a new client over the same vault and files: its binding replays at once
    // Waits for the journal to empty, not for the request to arrive, so the answer has been
    // handled as well.
    ASSERT_TRUE(processUntil([&] { return journalled().empty(); }));
    ASSERT_EQ(server.requestCount(), 1);
    const FakeRequest sent = server.requests().front();
    EXPECT_EQ(sent.header("Idempotency-Key"), "upload-key-1");
    EXPECT_TRUE(sent.body.contains("name=\"case_id\"\r\n\r\nc-1\r\n"));
    EXPECT_TRUE(sent.body.contains("\r\n\r\ncontract\r\n"));

    // A further resume finds nothing left to send, so the count stays at one.
    runToEnd(api->resumePendingCoreWrites());
    EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(JournalledDocumentUpload, NodeRouteIsPinnedToItsOriginAndNeverFallsBackToTheServer)
{
    script.node = QUrl(QStringLiteral("https://rarade-node.local:8443"));
    script.answer = NodeResponse { .status = 201, .body = R"({"id":"n1"})" };
    auto &client = bound();
    const Json fields = Json::parse(R"({"case_id":"c-1","expected_version":2})");
    ApiClient::UploadOptions options { .key = QStringLiteral("node-key-1"), .path = versionsPath };
    EXPECT_EQ(runToEnd(client.upload(QStringLiteral("a.docx"), QByteArray("v2"), fields, options)),
        Json::parse(R"({"id":"n1"})"));
    ASSERT_EQ(script.uploads.size(), 1u);
    EXPECT_EQ(script.pins, std::vector<QUrl> { QUrl(QStringLiteral("https://rarade-node.local:8443")) });
    EXPECT_EQ(script.uploads[0].path, versionsPath);
    EXPECT_EQ(script.uploads[0].key, "node-key-1");
    EXPECT_EQ(script.uploads[0].file, "v2");
    // Fields reach the node as plain text: the number 2 becomes "2" and the string c-1 carries no
    // JSON quotes.
    EXPECT_EQ(script.uploads[0].fields,
        (QMap<QString, QString> { { QStringLiteral("case_id"), QStringLiteral("c-1") },
            { QStringLiteral("expected_version"), QStringLiteral("2") } }));
    EXPECT_TRUE(journalled().empty());
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(JournalledDocumentUpload, UnconfirmedNodeUploadIsSavedPendingAndRetriedAtTheSameNode)
{
    const struct {
        const char *name;
        bool uncertain;
    } cases[] = { { "no response", false }, { "outcome unknown", true } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A clean script restarts the counters, so the totals below hold for one row alone.
        script = NodeScript {};
        script.node = QUrl(QStringLiteral("https://rarade-node.local:8443"));
        script.uncertain = c.uncertain;
        auto &client = bound();
        // The row's name serves as its key. The retry below reuses these options, so it names the
        // same write.
        ApiClient::UploadOptions options { .key = QString::fromLatin1(c.name) };
        const ApiFailure failure
            = apiFailureOf(client.upload(QStringLiteral("a.pdf"), QByteArray("x"), Json::object(), options));
        EXPECT_EQ(failure.code(), QStringLiteral("write_saved_pending"));
        ASSERT_EQ(journalled().size(), 1u);

        // The node is no longer found, yet the write stays fixed to it.
        script.node.reset();
        script.uncertain = false;
        script.answer = NodeResponse { .status = 201, .body = R"({"id":"n2"})" };
        EXPECT_EQ(runToEnd(client.upload(QStringLiteral("a.pdf"), QByteArray("x"), Json::object(), options)),
            Json::parse(R"({"id":"n2"})"));
        // One lookup for two attempts: the retry's origin cannot have come from locate(), which
        // would now return nothing. Both attempts pin the write and upload it.
        EXPECT_EQ(script.locates, 1);
        EXPECT_EQ(script.uploads.size(), 2u);
        EXPECT_EQ(script.pins.size(), 2u);
        EXPECT_TRUE(journalled().empty());
    }
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(JournalledDocumentUpload, SignOutWhileAJournalledUploadRunsIsUnauthorizedAndKeepsItJournalled)
{
    server.route("POST", "/api/v1/documents", held());
    auto &client = bound();
    auto end = started(client.upload(QStringLiteral("a.pdf"), QByteArray("x"), Json::object()));
    ASSERT_TRUE(processUntil([&] { return server.requestCount() == 1; }));
    // Taken while still signed in, as the store is asked for this scope after the token is gone.
    const QString scope = client.fileWriteScope();
    // Sign-out completes while the reply is held, so the 201 arrives for a user who has left. The
    // 403 below is therefore the client's own.
    runToEnd(client.discardToken());
    server.releaseAll();
    ASSERT_TRUE(finished(end));
    ASSERT_TRUE(end->failure);
    EXPECT_EQ(end->failure->code(), QStringLiteral("unauthorized"));
    EXPECT_EQ(end->failure->status(), 403);
    // Not refused by the server: it waits, unmarked, for the same user's next sign-in.
    const auto left = runToEnd(store->ids(scope));
    ASSERT_EQ(left.size(), 1u);
    auto record = runToEnd(store->get(scope, left.front()));
    ASSERT_TRUE(record);
    EXPECT_EQ(json::boolean(record->metadata, "rejected"), false);
}

} // namespace
} // namespace rarade::test
