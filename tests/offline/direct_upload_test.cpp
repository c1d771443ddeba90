/*
 * Runs uploads through a real ApiClient and checks what reaches two loopback servers and what
 * stays in the pending store. An ordinary upload stores its attempt, asks the office server to
 * prepare, PUTs the bytes to the object store and then completes with the ticket; the attempt is
 * removed once the receipt is in. The fixture's routes make that path succeed, and a test
 * overrides single routes to stop or break it at one step. Timers run on a test clock that moves
 * when a test advances it, while network progress comes from handling events until a condition
 * holds. The second fixture starts from one failed attempt and counts prepares to tell how many
 * replay passes ran.
 */
#include "app/net/http/curl_transport.h"
#include "app/offline/core_write_journal.h"
#include "app/offline/direct_upload.h"
#include "app/offline/sealed_box.h"
#include "tests/offline/upload_client.h"
#include "tests/support/counting_timers.h"

#include <nlohmann/json.hpp>

#include <QCryptographicHash>
#include <QLoggingCategory>

#include <mutex>

// The direct object-storage upload with the switches on, against two fake servers over loopback: the
// office server's prepare and complete, and an S3-style object store reached as
// "https://<storage host>/..." (no port) through the transport's connect-to entries.
namespace rarade::test {
namespace {

using offline::DirectUploads;

const QString secondaryHost = QString::fromLatin1(builtInSecondaryStorageHost);
const QString platformHost = QString::fromLatin1(builtInObjectStorageHost);
// The accepted form is 32 lower-case hex digits and ".bin". The refusal test departs from it one
// step at a time: upper-case digits, 31 digits, and a further extension.
const QByteArray objectName = "0123456789abcdef0123456789abcdef.bin";
const QByteArray stagingPath
    = "/rarade-legal-documents-172514974/offices/" + QByteArray(uploadOffice) + "/staging/" + objectName;
// The query holds an escaped plus sign. A client that decoded and rebuilt the signed address would
// show a different query at the store, where the text is compared as it stands.
const QByteArray stagingUrl
    = "https://" + secondaryHost.toLatin1() + stagingPath + "?X-Amz-Signature=sig%2B1";
// Sent as a PUT header and, in the log test, echoed in the store's error body. That test searches
// logs and failure texts for exactly this text.
const QByteArray customerKey = "c2VjcmV0LWN1c3RvbWVyLWtleS0zMi1ieXRlcy0xMjM0NTY=";
const QString versionsPath = QStringLiteral("/documents/0f0e0d0c-0b0a-0908-0706-050403020100/versions");

// Builds a new object on each call, so a test can add a forbidden header to its own copy without
// changing what other answers carry.
Json putHeaders()
{
    Json headers = Json::object();
    headers.emplace("Content-Type", "application/pdf");
    headers.emplace("If-None-Match", "*");
    headers.emplace("x-amz-server-side-encryption-customer-algorithm", "AES256");
    headers.emplace("x-amz-server-side-encryption-customer-key", customerKey.toStdString());
    headers.emplace("x-amz-server-side-encryption-customer-key-MD5", "bWQ1LW9mLXRoZS1rZXk=");
    return headers;
}

// The defaults make an answer the client accepts. The refusal test swaps in one bad address or
// header set while the ticket stays good, so a refusal can be put down to the changed part. The
// headers may be something other than an object, as in the row that passes an array.
FakeReply prepared(const QByteArray &url = stagingUrl, const Json &headers = putHeaders())
{
    Json answer = Json::object();
    answer.emplace("url", url.toStdString());
    answer.emplace("headers", Json(headers));
    answer.emplace("ticket", "ticket-1");
    return FakeReply { .body = json::compact(answer) };
}

// Messages of every category while it lives.
class LogCapture {
public:
    // The instance pointer is set before the handler is installed, because a message may arrive as
    // soon as the handler is in place and handle() uses the pointer without checking it. Debug
    // output is enabled as well, so that text written at that level counts too.
    LogCapture()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
        instance_ = this;
        previous_ = qInstallMessageHandler(&LogCapture::handle);
    }
    // Undoes the constructor in reverse order. The handler must be put back before the pointer is
    // cleared, or a message in between would reach handle() with no instance.
    ~LogCapture()
    {
        qInstallMessageHandler(previous_);
        instance_ = nullptr;
        QLoggingCategory::setFilterRules(QString());
    }
    // Returns a copy made under the lock, so the caller can loop over it while other threads go on
    // logging.
    QStringList messages() const
    {
        std::lock_guard lock(mutex_);
        return messages_;
    }

private:
    static void handle(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        // Qt calls a message handler on whichever thread logs, so the list needs the lock here and
        // in messages().
        std::lock_guard lock(instance_->mutex_);
        instance_->messages_.append(message);
    }
    // The handler is a plain function pointer and cannot carry an object, so it finds the capture
    // through this static. It has room for one capture, which means that two must not be alive at
    // once.
    static inline LogCapture *instance_ = nullptr;
    QtMessageHandler previous_ = nullptr;
    mutable std::mutex mutex_;
    QStringList messages_;
};

// A store that cannot write: the disk is full.
class FullStore final : public offline::PendingUploadStore {
public:
    explicit FullStore(std::shared_ptr<offline::PendingUploadStore> inner)
        : inner_(std::move(inner))
    {
    }
    Task<> put(QString, QString, offline::PendingRecord) override
    {
        throw offline::PendingQueueFull(QString());
        // Not reached, but its presence makes the body a coroutine. The exception then goes to the
        // task's promise and reaches whoever awaits the task, instead of leaving the call to put()
        // itself.
        co_return;
    }
    // Reading, removing and listing go to the wrapped store, so a write is the one operation that
    // fails and other lookups behave as usual.
    Task<std::optional<offline::PendingRecord>> get(QString scope, QString id) override
    {
        return inner_->get(std::move(scope), std::move(id));
    }
    Task<> remove(QString scope, QString id) override
    {
        return inner_->remove(std::move(scope), std::move(id));
    }
    Task<std::vector<QString>> ids(QString scope) override { return inner_->ids(std::move(scope)); }

private:
    std::shared_ptr<offline::PendingUploadStore> inner_;
};

// Holds one client at a time. A test has to start it, through client() or by hand, before it calls
// upload(), scope() or stored(), since these use client_, which is null until then.
class DirectUpload : public ::testing::Test {
protected:
    DirectUpload()
    {
        server.route("POST", "/api/v1/storage/direct-upload/prepare", prepared());
        server.route(
            "POST", "/api/v1/storage/direct-upload/complete", FakeReply { .body = R"({"id":"d1"})" });
        storage.route("PUT", stagingPath, FakeReply {});
    }

    // The options of a client whose direct uploads go through a new `direct`; its replay is not
    // wired, so that the tests run passes themselves.
    ApiClient::Options apiOptions(
        bool oracle = false, std::shared_ptr<offline::PendingUploadStore> attempts = {})
    {
        // A store passed in replaces the fixture's own for the client's attempts, but stored()
        // goes on reading `store`. A substitute therefore has to share its contents, as FullStore
        // does by wrapping it.
        offline::DirectUploadOptions options { .store = attempts ? attempts : store,
            .timers = &directTimers };
        // The same object is given to the client and kept in `direct`, so a test can run a pass or
        // look at what is in flight on the very instance the client uses.
        direct = std::make_shared<DirectUploads>(std::move(options));
        CurlTransport::Options objectStore;
        // The fake store answers over TLS, so the transport must trust the test authority that
        // issued its certificate.
        objectStore.trustedRootPem = TestCertificates::instance().caCertificatePem();
        // Both storage hosts lead to the same fake server. An upload sent to the wrong one of them
        // would still arrive and be counted, which gives a request count of zero its meaning in
        // the refusal test.
        objectStore.connectTo = { storage.connectToFrom(secondaryHost), storage.connectToFrom(platformHost) };
        ApiClient::Options api;
        api.directObjectStorage = true;
        api.oracleDirectUploads = oracle;
        api.directUploads = direct;
        api.objectStorageClient = std::make_unique<CurlTransport>(objectStore);
        return api;
    }
    ApiClient &client(
        bool oracle = false, bool bind = true, std::shared_ptr<offline::PendingUploadStore> attempts = {})
    {
        auto api = apiOptions(oracle, std::move(attempts));
        // Destroys the old client before its successor starts, so that the two do not work on the
        // shared store and servers side by side.
        client_.reset();
        client_ = clients.start(std::move(api));
        if (bind) {
            // Binds the office in upper case although the staging path uses its plain spelling.
            // Each upload that succeeds after this call thereby also shows that the comparison
            // with the path does not depend on case.
            client_->bindDirectIdentity(
                QString::fromLatin1(uploadUser), QString::fromLatin1(uploadOffice).toUpper());
        }
        return *client_;
    }
    // The file name and the fields are the same in each call, so the bytes and the path decide the
    // attempt. Equal bytes under another key are a retry of the same attempt; a test that wants
    // separate attempts must vary the bytes.
    Task<Json> upload(const QByteArray &bytes, std::optional<QString> key = std::nullopt,
        QString path = QStringLiteral("/documents"))
    {
        ApiClient::UploadOptions options { .key = std::move(key), .path = std::move(path) };
        return client_->upload(QStringLiteral("عقد.pdf"), bytes, fields, options);
    }
    QString scope() const { return DirectUploads::uploadScope(*client_); }
    // Lists the attempts of the direct route's own scope. Entries that the write journal keeps in
    // the same store have another scope and do not show up here.
    std::vector<QString> stored() { return runToEnd(store->ids(scope())); }
    // Matches the end of the path, so "/prepare" finds both the direct-upload and the
    // oracle-upload endpoint. The list covers the whole test, which is why tests with several rows
    // compare it with a count taken beforehand.
    std::vector<FakeRequest> requestsTo(const QByteArray &path) const
    {
        std::vector<FakeRequest> out;
        for (const FakeRequest &request : server.requests()) {
            if (request.path.endsWith(path)) {
                out.push_back(request);
            }
        }
        return out;
    }
    void TearDown() override
    {
        // Held answers are let go first, so that no request is left waiting when the client is
        // destroyed. The last call's condition is never true, so it handles events for its full 20
        // ms and lets remaining work end while the servers and timers still exist.
        server.releaseAll();
        storage.releaseAll();
        client_.reset();
        processUntil([] { return false; }, std::chrono::milliseconds(20));
    }

    // The order of these members matters. The clients take the server, the timers and the store
    // come from the clients, and destruction runs backwards, so client_ and direct are gone before
    // the servers, clock and store they use.
    FakeOfficeServer server;
    FakeOfficeServer storage { FakeOfficeServer::Mode::Https, { secondaryHost, platformHost } };
    UploadClients clients { server };
    CountingTimers directTimers { clients.time };
    std::shared_ptr<offline::EncryptedPendingUploadStore> store = clients.store();
    std::shared_ptr<DirectUploads> direct;
    std::unique_ptr<ApiClient> client_;
    const Json fields = Json::parse(R"({"document_type":"contract","case_id":"c-9","expected_version":4})");
};

TEST_F(DirectUpload, TheAttemptIdIgnoresTheKeyAndFollowsEverythingElse)
{
    const QByteArray bytes = "contract bytes";
    const Json reordered
        = Json::parse(R"({"expected_version":4,"case_id":"c-9","document_type":"contract"})");
    // This intent, with key-1, is the reference. The same file with reordered fields and key-2
    // must give the same id, which lets a retry under a new key find the attempt already stored.
    const Json intent = DirectUploads::intent(
        QStringLiteral("/documents"), QStringLiteral("a.pdf"), fields, bytes, QStringLiteral("key-1"));
    // The outer members keep a fixed order, while the fields are sorted by name and the number 4
    // becomes the text "4". The size 14 is the length of "contract bytes". The SHA-256 is written
    // in hex, the MD5 in Base64.
    EXPECT_EQ(json::compact(intent),
        R"({"path":"/documents","name":"a.pdf","fields":{"case_id":"c-9","document_type":"contract",)"
        R"("expected_version":"4"},"size":14,"sha256":")"
            + offline::sha256Hex(bytes).toLatin1() + R"(","md5":")"
            + QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toBase64()
            + R"(","idempotency_key":"key-1"})");
    const QString id = DirectUploads::attemptId(intent);
    EXPECT_EQ(DirectUploads::attemptId(DirectUploads::intent(QStringLiteral("/documents"),
                  QStringLiteral("a.pdf"), reordered, bytes, QStringLiteral("key-2"))),
        id);

    // Each row changes one input and must lead to another id. "contract bytez" has the same 14
    // bytes in length as the original, so that difference has to come from the hashes and not from
    // the size.
    const struct {
        const char *name;
        QString path;
        QString fileName;
        Json fields;
        QByteArray bytes;
    } others[] = {
        { "other bytes", QStringLiteral("/documents"), QStringLiteral("a.pdf"), fields, "contract bytez" },
        { "other name", QStringLiteral("/documents"), QStringLiteral("b.pdf"), fields, bytes },
        { "other field", QStringLiteral("/documents"), QStringLiteral("a.pdf"),
            Json::parse(R"({"document_type":"contract","case_id":"c-8","expected_version":4})"), bytes },
        { "other path", versionsPath, QStringLiteral("a.pdf"), fields, bytes },
    };
    for (const auto &other : others) {
        SCOPED_TRACE(other.name);
        EXPECT_NE(DirectUploads::attemptId(DirectUploads::intent(
                      other.path, other.fileName, other.fields, other.bytes, QStringLiteral("key-1"))),
            id);
    }
}

TEST_F(DirectUpload, TheAttemptIsStoredBeforeThePutAndRemovedOnlyAfterTheReceipt)
{
    // Both the PUT and the complete are held back, which stops the upload at two points where the
    // store can be inspected: with the bytes at the object store, and with the ticket at the
    // office server.
    storage.route("PUT", stagingPath, FakeReply { .holdUntilReleased = true });
    server.route("POST", "/api/v1/storage/direct-upload/complete",
        FakeReply { .body = R"({"id":"d1"})", .holdUntilReleased = true });
    client();
    const QByteArray bytes(300'000, 'p');
    auto end = started(upload(bytes, QStringLiteral("key-1")));
    ASSERT_TRUE(processUntil([&] { return storage.requestCount() == 1; }));

    const Json intent = DirectUploads::intent(
        QStringLiteral("/documents"), QStringLiteral("عقد.pdf"), fields, bytes, QStringLiteral("key-1"));
    const QString attempt = DirectUploads::attemptId(intent);
    EXPECT_EQ(stored(), std::vector<QString> { attempt });
    const auto record = runToEnd(store->get(scope(), attempt));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->metadata, intent);
    EXPECT_EQ(record->bytes, bytes);
    // Prepare receives exactly the stored metadata, so the record alone is enough to ask again
    // later.
    EXPECT_EQ(json::parse(requestsTo("/prepare").at(0).body), intent);

    storage.releaseAll();
    ASSERT_TRUE(processUntil([&] { return requestsTo("/complete").size() == 1; }));
    // The PUT has succeeded by now, but the record must stay: until the complete is answered there
    // is no receipt, and a client that ended here would still need the attempt for a replay.
    EXPECT_EQ(stored().size(), 1u);
    EXPECT_EQ(json::parse(requestsTo("/complete").at(0).body), Json::parse(R"({"ticket":"ticket-1"})"));

    server.releaseAll();
    ASSERT_TRUE(finished(end));
    ASSERT_TRUE(end->value);
    EXPECT_EQ(*end->value, Json::parse(R"({"id":"d1"})"));
    EXPECT_TRUE(stored().empty());

    const FakeRequest put = storage.requests().at(0);
    EXPECT_EQ(put.method, "PUT");
    EXPECT_EQ(put.query, "X-Amz-Signature=sig%2B1");
    EXPECT_EQ(put.body, bytes);
    // The PUT goes to another host than the office server and has to arrive without an
    // Authorization header. The query and the prepared headers, by contrast, must arrive
    // unchanged.
    EXPECT_EQ(put.header("Authorization"), std::nullopt);
    // items() refers to the object it is called on, so the headers need a named variable that
    // lives as long as the loop.
    const Json sentHeaders = putHeaders();
    for (const auto &[name, value] : sentHeaders.items()) {
        EXPECT_EQ(
            put.header(QByteArray::fromStdString(name)), QByteArray::fromStdString(value.get<std::string>()));
    }
}

// With the write journal bound the journal alone keeps the file: the direct route stores no attempt
// of its own, and the journal's replay sends the file again under its first key.
TEST_F(DirectUpload, AJournalledUploadIsKeptOnlyByTheJournalWhichReplaysItUnderItsKey)
{
    storage.route("PUT", stagingPath, FakeReply { .status = 500, .holdUntilReleased = true });
    auto options = apiOptions();
    options.coreWrites = std::make_shared<offline::CoreWriteJournal>(store,
        offline::CoreWriteJournal::lockRunner(offline::RecoveryStore(
            native::PosixFiles::system(), clients.dir.path() + QStringLiteral("/rarade_recovery"))));
    // Started by hand because the journal has to be in the options before the client exists. Both
    // bindings that follow are made here: one gives the direct route its identity, the other gives
    // the journal its own.
    client_ = clients.start(std::move(options));
    client_->bindDirectIdentity(QString::fromLatin1(uploadUser), QString::fromLatin1(uploadOffice).toUpper());
    client_->bindCoreWrites(QString::fromLatin1(uploadUser), QString::fromLatin1(uploadOffice));
    // The journal and the direct route share one store and differ in scope. This counts the
    // journal's entries and stored() counts the direct route's, so together they show which of the
    // two kept the file.
    const auto journalled = [&] { return runToEnd(store->ids(client_->fileWriteScope())); };
    const QByteArray bytes(300'000, 'p');
    auto end = started(upload(bytes, QStringLiteral("key-1")));
    ASSERT_TRUE(processUntil([&] { return storage.requestCount() == 1; }));
    EXPECT_EQ(journalled().size(), 1u);
    EXPECT_TRUE(stored().empty());
    storage.releaseAll();
    ASSERT_TRUE(finished(end));
    // The 500 ends the upload without a receipt. The journal's entry must outlive that failure,
    // because nothing else holds the bytes.
    EXPECT_FALSE(end->value);
    EXPECT_EQ(journalled().size(), 1u);
    EXPECT_TRUE(stored().empty());

    storage.route("PUT", stagingPath, FakeReply {});
    // The pass takes the whole direct route again. That makes two prepares and two PUTs in all,
    // but one complete, since the first try ended at its PUT.
    runToEnd(client_->resumePendingCoreWrites());
    EXPECT_TRUE(journalled().empty());
    EXPECT_TRUE(stored().empty());
    const auto prepares = requestsTo("/prepare");
    ASSERT_EQ(prepares.size(), 2u);
    for (const FakeRequest &prepare : prepares) {
        EXPECT_EQ(json::text(json::parse(prepare.body), "idempotency_key"), QStringLiteral("key-1"));
    }
    ASSERT_EQ(storage.requestCount(), 2);
    EXPECT_EQ(storage.requests().back().body, bytes);
    EXPECT_EQ(requestsTo("/complete").size(), 1u);
}

TEST_F(DirectUpload, APutAnswered412CountsAsSuccessAndAFailedPutKeepsTheAttempt)
{
    // The PUT carries If-None-Match "*", so 412 says that an object of that name is already there,
    // for example from an earlier PUT whose answer was lost. The upload then goes on to complete
    // as after a 200. 403 and 500 both end as "offline" and leave the attempt for a later try.
    const struct {
        int status;
        bool succeeds;
    } cases[]
        = { { 200, true }, { 201, true }, { 204, true }, { 412, true }, { 403, false }, { 500, false } };
    client();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        storage.route("PUT", stagingPath, FakeReply { .status = c.status });
        const size_t completes = requestsTo("/complete").size();
        // The status is part of the bytes, which makes each row an attempt of its own and not a
        // retry of the row before.
        const QByteArray bytes = "file answered " + QByteArray::number(c.status);
        auto end = started(upload(bytes));
        ASSERT_TRUE(finished(end));
        if (c.succeeds) {
            EXPECT_TRUE(end->value);
            EXPECT_EQ(requestsTo("/complete").size(), completes + 1);
            EXPECT_TRUE(stored().empty());
        } else {
            ASSERT_TRUE(end->failure);
            EXPECT_EQ(end->failure->code(), QStringLiteral("offline"));
            EXPECT_EQ(requestsTo("/complete").size(), completes);
            EXPECT_EQ(stored().size(), 1u);
            // Clears the kept attempt by hand. Otherwise the 500 row would find the one left by
            // the 403 row and count two.
            runToEnd(store->remove(scope(), stored().front()));
        }
    }
}

TEST_F(DirectUpload, ThePutMayWait180SecondsForItsAnswerWhateverTheGatesLimitOfAPut)
{
    auto api = apiOptions();
    // The gate's own limits count on the test's time as well.
    api.transportTimers = &clients.time;
    client_ = clients.start(std::move(api));
    client_->bindDirectIdentity(QString::fromLatin1(uploadUser), QString::fromLatin1(uploadOffice).toUpper());
    const struct {
        const char *what;
        // When storage lets its answer go; nullopt: never.
        std::optional<Milliseconds> answerAt;
    } rows[] = {
        { "answered after 90 s", std::chrono::seconds(90) },
        { "never answered", std::nullopt },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        storage.route("PUT", stagingPath, FakeReply { .holdUntilReleased = true });
        const int before = storage.requestCount(stagingPath);
        auto end = started(upload(QByteArray("held file ") + row.what));
        // The PUT must have arrived before the clock moves, or the advance would be spent before
        // the wait for its answer had begun.
        ASSERT_TRUE(processUntil([&] { return storage.requestCount(stagingPath) == before + 1; }));
        // The unanswered row stops one millisecond short of putTimeout, where the upload must
        // still be running. The single millisecond added further down then has to end it, which
        // pins the limit from both sides.
        clients.time.advance(row.answerAt.value_or(DirectUploads::putTimeout - std::chrono::milliseconds(1)));
        // Handles events for 20 ms, so that a timer which fired too early has time to show its
        // effect before the check.
        processUntil([] { return false; }, std::chrono::milliseconds(20));
        EXPECT_FALSE(end->done) << "the gate cut the answer's head at its limit of a PUT";
        if (row.answerAt) {
            storage.releaseAll();
            ASSERT_TRUE(finished(end));
            EXPECT_TRUE(end->value);
        } else {
            clients.time.advance(std::chrono::milliseconds(1));
            ASSERT_TRUE(finished(end));
            ASSERT_TRUE(end->failure);
            EXPECT_EQ(end->failure->code(), QStringLiteral("offline"));
            // The held answer is released after the failure has been seen, so it cannot be what
            // ended the upload, and the server is not left holding it.
            storage.releaseAll();
        }
    }
}

TEST_F(DirectUpload, AddressesAndHeadersOutsideTheStagingRulesAreRefusedBeforeThePut)
{
    const QByteArray host = secondaryHost.toLatin1();
    const QByteArray office = uploadOffice;
    const QByteArray folder = "/rarade-legal-documents-172514974/offices/" + office + "/staging/";
    // A prepare answer may not set these two headers, even when its address and its other headers
    // are good.
    Json withAuthorization = putHeaders();
    withAuthorization.emplace("Authorization", "Bearer tok-1");
    Json withLength = putHeaders();
    withLength.emplace("Content-Length", "3");
    // Each row departs from an acceptable answer in one respect. Even port 443, the default for
    // https, is refused when it is written out, and "..%2F" is refused as it stands without being
    // decoded into a path first.
    const struct {
        const char *name;
        QByteArray url;
        Json headers;
    } cases[] = {
        { "explicit port", "https://" + host + ":443" + folder + objectName, putHeaders() },
        { "other port", "https://" + host + ":8443" + folder + objectName, putHeaders() },
        { "http", "http://" + host + folder + objectName, putHeaders() },
        { "other host", "https://evil.example" + folder + objectName, putHeaders() },
        { "platform host while it is off", "https://" + platformHost.toLatin1() + folder + objectName,
            putHeaders() },
        { "user information", "https://u:p@" + host + folder + objectName, putHeaders() },
        { "fragment", "https://" + host + folder + objectName + "#x", putHeaders() },
        { "another office",
            "https://" + host + "/rarade-legal-documents-172514974/offices/"
                + "7f1c2b3a-4d5e-4f60-8a7b-9c0d1e2f3a4b/staging/" + objectName,
            putHeaders() },
        { "another bucket",
            "https://" + host + "/rarade-legal-documents/offices/" + office + "/staging/" + objectName,
            putHeaders() },
        { "live folder",
            "https://" + host + "/rarade-legal-documents-172514974/offices/" + office + "/live/" + objectName,
            putHeaders() },
        { "deeper path", "https://" + host + folder + "x/" + objectName, putHeaders() },
        { "escaped slash", "https://" + host + folder + "..%2F" + objectName, putHeaders() },
        { "upper-case name", "https://" + host + folder + "0123456789ABCDEF0123456789abcdef.bin",
            putHeaders() },
        { "short name", "https://" + host + folder + "0123456789abcdef0123456789abcde.bin", putHeaders() },
        { "other extension", "https://" + host + folder + "0123456789abcdef0123456789abcdef.bin.exe",
            putHeaders() },
        { "not an address", "::", putHeaders() },
        { "authorization header", stagingUrl, withAuthorization },
        { "content-length header", stagingUrl, withLength },
        { "headers not an object", stagingUrl, Json::array() },
    };
    client();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server.route("POST", "/api/v1/storage/direct-upload/prepare", prepared(c.url, c.headers));
        // The row's name goes into the bytes, so each refusal belongs to a new attempt and does
        // not depend on what an earlier row left behind.
        const ApiFailure failure = apiFailureOf(upload("refused " + QByteArray(c.name)));
        EXPECT_EQ(failure.code(), QStringLiteral("invalid_response"));
    }
    // Checked after the loop, so one pair of counts covers all the rows: no refused answer led to
    // a PUT or to a complete.
    EXPECT_EQ(storage.requestCount(), 0);
    EXPECT_TRUE(requestsTo("/complete").empty());
}

TEST_F(DirectUpload, ASecondUploadOfTheRunningAttemptFailsAtOnceAndARetrySendsTheFirstKey)
{
    storage.route("PUT", stagingPath, FakeReply { .status = 500, .holdUntilReleased = true });
    client();
    auto first = started(upload("same file", QStringLiteral("key-1")));
    ASSERT_TRUE(processUntil([&] { return storage.requestCount() == 1; }));
    // The other key does not matter, as equal bytes give the attempt id that is already in flight.
    // The call fails while the first PUT is still held, and the count below shows that it did not
    // even ask for a prepare.
    const ApiFailure running = apiFailureOf(upload("same file", QStringLiteral("key-2")));
    EXPECT_EQ(running.code(), QStringLiteral("offline"));
    EXPECT_EQ(requestsTo("/prepare").size(), 1u);

    storage.releaseAll();
    ASSERT_TRUE(finished(first));
    ASSERT_TRUE(first->failure);
    EXPECT_EQ(stored().size(), 1u);

    storage.route("PUT", stagingPath, FakeReply {});
    EXPECT_TRUE(runToEnd(upload("same file", QStringLiteral("key-2"))).is_object());
    const auto prepares = requestsTo("/prepare");
    ASSERT_EQ(prepares.size(), 2u);
    // The retry was called with key-2, yet key-1 is sent: the stored record's key wins. The server
    // can so recognise both tries as one upload.
    EXPECT_EQ(json::text(json::parse(prepares[1].body), "idempotency_key"), QStringLiteral("key-1"));
    EXPECT_TRUE(stored().empty());
}

TEST_F(DirectUpload, CustomerKeysAndTokensReachNoLogAndNoFailureText)
{
    // Created before the client, so that messages from its start are captured as well.
    LogCapture log;
    client();
    // The store's error body repeats the customer key, so a failure text or log line that quoted
    // the body would be caught. The second upload of the same bytes then covers the messages of a
    // successful run.
    storage.route(
        "PUT", stagingPath, FakeReply { .status = 500, .body = "<Error>" + customerKey + "</Error>" });
    const ApiFailure failed = apiFailureOf(upload("logged file"));
    storage.route("PUT", stagingPath, FakeReply {});
    EXPECT_TRUE(runToEnd(upload("logged file")).is_object());
    for (const QString &secret : { QString::fromLatin1(customerKey), QStringLiteral("tok-1") }) {
        EXPECT_FALSE(QString::fromUtf8(failed.what()).contains(secret));
        EXPECT_FALSE(failed.messageKey().value_or(QString()).contains(secret));
        for (const QString &message : log.messages()) {
            EXPECT_FALSE(message.contains(secret)) << message.toStdString();
        }
    }
}

TEST_F(DirectUpload, UnboundUsersAndFileSizesOutsideTheBoundsSendNothing)
{
    // An empty file is refused with the same code and status as one that is a byte over the limit,
    // so the accepted sizes run from 1 to maxUploadBytes.
    const struct {
        const char *name;
        bool bound;
        qint64 size;
        const char *code;
        int status;
    } cases[] = {
        { "unbound", false, 10, "unauthorized", 401 },
        { "empty", true, 0, "fileTooLarge", 413 },
        { "one byte over", true, ApiClient::maxUploadBytes + 1, "fileTooLarge", 413 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        client(false, c.bound);
        const ApiFailure failure = apiFailureOf(upload(QByteArray(c.size, 'z')));
        EXPECT_EQ(failure.code(), QString::fromLatin1(c.code));
        EXPECT_EQ(failure.status(), c.status);
        EXPECT_TRUE(stored().empty());
    }
    // No request was made for any row, so the 401 and the 413 come from the client itself and not
    // from a server answer.
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(DirectUpload, APrepareAnswerCanSkipThePutOrTheWholeTransfer)
{
    // "completed" already holds the receipt, so neither PUT nor complete follows. With
    // "upload_required" false the bytes are skipped, but the ticket still has to be completed. The
    // count in `completes` also tells which receipt to expect: "earlier" for 0, "registered" for
    // 1.
    const struct {
        const char *name;
        const char *answer;
        size_t completes;
    } cases[] = {
        { "already completed", R"({"completed":{"id":"earlier"}})", 0 },
        { "no upload required", R"({"upload_required":false,"ticket":"ticket-2"})", 1 },
    };
    server.route(
        "POST", "/api/v1/storage/direct-upload/complete", FakeReply { .body = R"({"id":"registered"})" });
    client();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server.route("POST", "/api/v1/storage/direct-upload/prepare", FakeReply { .body = c.answer });
        const size_t before = requestsTo("/complete").size();
        const Json receipt = runToEnd(upload("shortcut " + QByteArray(c.name)));
        EXPECT_EQ(json::text(receipt, "id"),
            c.completes ? QStringLiteral("registered") : QStringLiteral("earlier"));
        EXPECT_EQ(requestsTo("/complete").size(), before + c.completes);
        EXPECT_TRUE(stored().empty());
    }
    EXPECT_EQ(storage.requestCount(), 0);
}

TEST_F(DirectUpload, WordTemplatesGoToThePlatformStoreWhenBothSwitchesAreOn)
{
    const QByteArray path
        = "/rarade-legal-documents/offices/" + QByteArray(uploadOffice) + "/staging/" + objectName;
    // The direct-upload routes stay in place and would answer with the id "d1". The receipt "t1"
    // therefore shows that this path took the oracle-upload endpoints.
    server.route("POST", "/api/v1/storage/oracle-upload/prepare",
        prepared("https://" + platformHost.toLatin1() + path));
    server.route("POST", "/api/v1/storage/oracle-upload/complete", FakeReply { .body = R"({"id":"t1"})" });
    storage.route("PUT", path, FakeReply { .status = 201 });
    client(true);
    EXPECT_EQ(runToEnd(upload("template", std::nullopt, QStringLiteral("/manual-word-templates"))),
        Json::parse(R"({"id":"t1"})"));
    ASSERT_EQ(storage.requestCount(), 1);
    EXPECT_EQ(storage.requests().front().body, "template");
}

TEST_F(DirectUpload, VersionUploadsKeepTheirLastTenIntentsAndRecogniseTheirOwnVersion)
{
    // Answers from the request itself: whichever intent is asked about is reported as completed,
    // with its own hash, as version 7 of "doc-1". A match below then depends on the kept intents
    // and on the document given.
    server.route("POST", "/api/v1/storage/direct-upload/status", [](const FakeRequest &request) {
        const Json intent = Json::parse(request.body.toStdString());
        Json completed = Json::object();
        completed.emplace("id", "doc-1");
        completed.emplace("version", 7);
        completed.emplace("sha256", Json(intent.at("sha256")));
        Json answer = Json::object();
        answer.emplace("completed", std::move(completed));
        return FakeReply { .body = QByteArray::fromStdString(answer.dump()) };
    });
    client();
    // Eleven uploads with the keys key-0 to key-10, one more than is kept, so key-0 drops out. The
    // repeat under key-10 replaces an entry and pushes none out, which leaves ten, from key-1 to
    // key-10.
    for (int i = 0; i < 11; ++i) {
        (void)runToEnd(
            upload("version " + QByteArray::number(i), QStringLiteral("key-%1").arg(i), versionsPath));
    }
    // A repeat under a kept key replaces its earlier intent.
    (void)runToEnd(upload("version 10 again", QStringLiteral("key-10"), versionsPath));
    // The attempts are gone after their receipts, while the intents stay in the vault. They are
    // what the client later uses to recognise a version as its own.
    EXPECT_TRUE(stored().empty());
    const auto text = runToEnd(clients.vault->read(DirectUploads::versionIntentsKey(scope(), versionsPath)));
    ASSERT_TRUE(text);
    const Json intents = json::parse(text->toUtf8());
    ASSERT_EQ(intents.size(), 10u);
    EXPECT_EQ(json::text(intents.front(), "idempotency_key"), QStringLiteral("key-1"));
    EXPECT_EQ(json::text(intents.back(), "idempotency_key"), QStringLiteral("key-10"));
    EXPECT_EQ(json::text(intents.back(), "sha256"), offline::sha256Hex("version 10 again"));

    // The hash of "version 5" belongs to the kept key-5, and the id and version equal the status
    // answer, so this document counts as the client's own.
    Json mine = Json::object();
    mine.emplace("id", "doc-1");
    mine.emplace("version", 7);
    mine.emplace("sha256", offline::sha256Hex("version 5").toStdString());
    EXPECT_TRUE(runToEnd(direct->ownsPendingVersion(*client_, versionsPath, mine)));
    // Both variants spoil one part of the match. The first has a known hash but version 8 instead
    // of 7; the second has the hash of "version 0", whose intent was dropped when the eleventh
    // came.
    Json otherVersion = mine;
    otherVersion["version"] = 8;
    Json notSent = mine;
    notSent["sha256"] = offline::sha256Hex("version 0").toStdString();
    for (const Json &document : { otherVersion, notSent }) {
        EXPECT_FALSE(runToEnd(direct->ownsPendingVersion(*client_, versionsPath, document)));
    }
}

TEST_F(DirectUpload, AReplayPassSendsStoredAttemptsWithTheirFirstKeysAndStopsWhereTheRestWouldFail)
{
    // A 409 concerns one attempt, so the pass goes on to the other: two prepares, both attempts
    // kept. After a 429 or 503 the other would fare no better, so the pass stops after one prepare
    // and again keeps both.
    const struct {
        const char *name;
        int prepareStatus;
        size_t prepares; // of the pass
        size_t left;
    } cases[] = {
        { "delivered", 200, 2, 0 },
        { "refused one by one", 409, 2, 2 },
        { "server busy", 429, 1, 2 },
        { "server unavailable", 503, 1, 2 },
    };
    client();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The failing PUT leaves two stored attempts for the pass to find. It is put right before
        // the pass, so that the prepare status alone decides the row.
        storage.route("PUT", stagingPath, FakeReply { .status = 500 });
        for (const char *key : { "first-a", "first-b" }) {
            (void)apiFailureOf(upload(QByteArray(c.name) + key, QString::fromLatin1(key)));
        }
        ASSERT_EQ(stored().size(), 2u);
        storage.route("PUT", stagingPath, FakeReply {});
        if (c.prepareStatus != 200) {
            server.route("POST", "/api/v1/storage/direct-upload/prepare",
                FakeReply { .status = c.prepareStatus, .body = R"({"error":{"code":"busy"}})" });
        }
        const size_t before = requestsTo("/prepare").size();
        runToEnd(direct->resumePendingUploads(*client_));
        const auto prepares = requestsTo("/prepare");
        ASSERT_EQ(prepares.size(), before + c.prepares);
        QStringList keys;
        // Starts at the count taken before the pass, which leaves out the prepares of the two
        // uploads that set the row up.
        for (size_t i = before; i < prepares.size(); ++i) {
            keys << json::text(json::parse(prepares[i].body), "idempotency_key").value_or(QString());
        }
        // Either order of the two keys is accepted; the check is that the pass sends the keys
        // stored with the attempts and no new ones.
        for (const QString &key : keys) {
            EXPECT_TRUE(key == u"first-a" || key == u"first-b") << key.toStdString();
        }
        EXPECT_EQ(stored().size(), c.left);
        for (const QString &left : stored()) {
            runToEnd(store->remove(scope(), left));
        }
        // Brings back the good answer, as the next row's two uploads need it to get as far as
        // their failing PUT.
        server.route("POST", "/api/v1/storage/direct-upload/prepare", prepared());
    }
}

TEST_F(DirectUpload, AReplayPassSkipsTheAttemptAnUploadIsSending)
{
    storage.route("PUT", stagingPath, FakeReply { .holdUntilReleased = true });
    client();
    auto running = started(upload("being sent"));
    ASSERT_TRUE(processUntil([&] { return storage.requestCount() == 1; }));
    // The pass finds the stored attempt but leaves it alone while the upload holds it. It also
    // returns without waiting, although the PUT is still held; the prepare count stays at one.
    runToEnd(direct->resumePendingUploads(*client_));
    EXPECT_EQ(requestsTo("/prepare").size(), 1u);
    storage.releaseAll();
    ASSERT_TRUE(finished(running));
    EXPECT_TRUE(running->value);
    EXPECT_TRUE(stored().empty());
}

TEST_F(DirectUpload, AnAttemptThatCannotBeStoredIsNotSentAndTheServerIsToldOfIt)
{
    client(false, true, std::make_shared<FullStore>(store));
    const QByteArray bytes = "cannot be kept";
    const ApiFailure failure = apiFailureOf(upload(bytes, QStringLiteral("key-1")));
    EXPECT_EQ(failure.code(), QStringLiteral("offline"));
    // Waited for, because the upload may report its failure before the notice has reached the
    // server.
    ASSERT_TRUE(processUntil([&] { return requestsTo("/continuity/local-upload-notice").size() == 1; }));
    const QString attempt = DirectUploads::attemptId(DirectUploads::intent(
        QStringLiteral("/documents"), QStringLiteral("عقد.pdf"), fields, bytes, QStringLiteral("key-1")));
    Json notice = Json::object();
    notice.emplace("attempt_id", attempt.toStdString());
    // The comparison is with the whole body, so the notice must carry the attempt id and nothing
    // else, such as the file name or the key.
    EXPECT_EQ(json::parse(requestsTo("/continuity/local-upload-notice").front().body), notice);
    EXPECT_TRUE(requestsTo("/prepare").empty());
    EXPECT_EQ(storage.requestCount(), 0);
}

TEST_F(DirectUpload, AWordConversionIsPolledUntilItsSourceRecordComesAndThatRecordIsChecked)
{
    const QByteArray path
        = "/rarade-legal-documents/offices/" + QByteArray(uploadOffice) + "/staging/" + objectName;
    const std::string id = "1a2b3c4d-0000-4000-8000-00000000000a";
    server.route("POST", "/api/v1/storage/oracle-upload/prepare",
        prepared("https://" + platformHost.toLatin1() + path));
    // The complete answer has no source record yet, only the mark that processing is pending. This
    // is what sends the client into polling the status endpoint.
    Json pending = Json::object();
    pending.emplace("id", id);
    pending.emplace("processing_pending", true);
    server.route(
        "POST", "/api/v1/storage/oracle-upload/complete", FakeReply { .body = json::compact(pending) });
    storage.route("PUT", path, FakeReply {});
    // The source record must have the id given by complete, a Word file name in either case, and a
    // size from 1 byte up to the limit. The last row has 20,971,521 bytes, one more than 20 MiB
    // (20 x 1,048,576).
    const struct {
        const char *name;
        const char *source;
        bool valid;
    } cases[] = {
        { "valid", R"({"id":"1a2b3c4d-0000-4000-8000-00000000000a","name":"عقد.DOCX","bytes":5})", true },
        { "empty", R"({"id":"1a2b3c4d-0000-4000-8000-00000000000a","name":"a.docx","bytes":0})", false },
        { "not a Word file", R"({"id":"1a2b3c4d-0000-4000-8000-00000000000a","name":"a.pdf","bytes":5})",
            false },
        { "another record", R"({"id":"1a2b3c4d-0000-4000-8000-00000000000b","name":"a.docx","bytes":5})",
            false },
        { "too large", R"({"id":"1a2b3c4d-0000-4000-8000-00000000000a","name":"a.docx","bytes":20971521})",
            false },
    };
    client(true);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Json done = Json::object();
        done.emplace("id", id);
        done.emplace("source_record", Json::parse(c.source));
        Json status = Json::object();
        status.emplace("completed", std::move(done));
        server.route(
            "POST", "/api/v1/storage/oracle-upload/status", FakeReply { .body = json::compact(status) });
        const size_t completes = requestsTo("/complete").size();
        // The count of waits armed so far grows from row to row, so a new wait is recognised by a
        // higher number. Advancing the clock before it is armed would leave the poll waiting for
        // time that has already passed.
        const int polls = directTimers.armed(DirectUploads::statusInterval);
        auto end = started(upload("convert " + QByteArray(c.name), std::nullopt,
            QStringLiteral("/document-intelligence/convert-word")));
        ASSERT_TRUE(processUntil([&] { return requestsTo("/complete").size() == completes + 1; }));
        // The wait for the status starts once the client has the answer, which may come late.
        ASSERT_TRUE(processUntil([&] { return directTimers.armed(DirectUploads::statusInterval) > polls; }));
        // The status route has its final answer from the start, so an upload that asked without
        // waiting for the interval could already be done here.
        EXPECT_FALSE(end->done);
        clients.time.advance(DirectUploads::statusInterval);
        ASSERT_TRUE(finished(end));
        if (c.valid) {
            ASSERT_TRUE(end->value);
            EXPECT_EQ(json::integer(*json::find(*end->value, "source_record"), "bytes"), 5);
        } else {
            ASSERT_TRUE(end->failure);
            EXPECT_EQ(end->failure->code(), QStringLiteral("invalid_response"));
        }
    }
}

// The client's replay: an attempt an earlier run left stored, a restarted client that runs the real
// pass through its pendingUploads, and the object store refusing every PUT, so that each pass sends
// exactly one prepare and keeps the attempt: the prepares count the passes.
class DirectUploadReplay : public DirectUpload {
protected:
    // Leaves one attempt in the store and one prepare on the server. The counts in the tests start
    // from that 1: the first pass makes it 2.
    void SetUp() override
    {
        client();
        storage.route("PUT", stagingPath, FakeReply { .status = 500 });
        (void)apiFailureOf(upload("left by an earlier run"));
        ASSERT_EQ(stored().size(), 1u);
        ASSERT_EQ(prepares(), 1u);
    }
    // Unlike client() this does not bind an identity, and it sets pendingUploads so that the
    // client runs passes by itself. The store is the same object as before, so the attempt from
    // the set-up is still there for the new client.
    ApiClient &restarted(bool directObjectStorage = true)
    {
        auto api = apiOptions();
        api.directObjectStorage = directObjectStorage;
        api.pendingUploads = direct;
        client_.reset();
        client_ = clients.start(std::move(api));
        return *client_;
    }
    void bind(const QString &user = QString::fromLatin1(uploadUser),
        const QString &office = QString::fromLatin1(uploadOffice))
    {
        client_->bindDirectIdentity(user, office);
    }
    size_t prepares() const { return requestsTo("/prepare").size(); }
    // True when exactly n prepares came and the pass that sent the last has let go of the attempt.
    bool passesEnded(size_t n)
    {
        // A prepare that has arrived does not mean the pass is over, as the PUT follows it.
        // Waiting until nothing is in flight keeps a later tick from falling into a running pass.
        // The result may be ignored here, because the return line checks both conditions again.
        processUntil([&] { return prepares() >= n && direct->inFlight().empty(); });
        // Room for a pass that should not have run.
        processUntil([] { return false; }, std::chrono::milliseconds(50));
        return prepares() == n && direct->inFlight().empty();
    }
    void advance(int seconds) { clients.time.advance(std::chrono::seconds(seconds)); }
};

TEST_F(DirectUploadReplay, TheBindingAndThe10SecondTimerSendTheStoredAttemptOnlyWhileBound)
{
    restarted();
    // Thirty seconds would be three ticks of the 10 second timer, yet without a binding the count
    // stays at the one prepare from the set-up.
    advance(30);
    EXPECT_TRUE(passesEnded(1)); // not bound yet
    bind();
    EXPECT_TRUE(passesEnded(2)); // the pass at binding
    advance(9);
    EXPECT_TRUE(passesEnded(2));
    advance(1);
    EXPECT_TRUE(passesEnded(3));
    advance(10);
    EXPECT_TRUE(passesEnded(4));
    EXPECT_EQ(stored().size(), 1u);

    // From here the store accepts the PUT, so the fifth prepare is followed by the first complete,
    // and the attempt leaves the store.
    storage.route("PUT", stagingPath, FakeReply {});
    advance(10);
    EXPECT_TRUE(passesEnded(5));
    EXPECT_TRUE(stored().empty());
    EXPECT_EQ(requestsTo("/complete").size(), 1u);
    advance(10);
    EXPECT_TRUE(passesEnded(5)); // nothing left to send
}

TEST_F(DirectUploadReplay, WithDirectObjectStorageOffABindingStartsNoPassAndNoTimer)
{
    restarted(false);
    // Taken before binding, since the client may have other timers pending. An unchanged count
    // then shows that the binding added none, although the identity itself was accepted.
    const int timers = clients.time.pendingTimers();
    bind();
    EXPECT_EQ(client_->directUserId(), QString::fromLatin1(uploadUser));
    EXPECT_EQ(clients.time.pendingTimers(), timers);
    advance(60);
    EXPECT_TRUE(passesEnded(1));
}

TEST_F(DirectUploadReplay, TheSameBindingAgainInEitherCaseNeitherRunsAPassNorRestartsTheTimer)
{
    restarted();
    const QString upper = QString::fromLatin1(uploadOffice).toUpper();
    bind(QString::fromLatin1(uploadUser), upper);
    // The office was bound in upper case and is reported in its plain spelling, so the second
    // binding compares equal in either case.
    EXPECT_EQ(client_->directOfficeId(), QString::fromLatin1(uploadOffice));
    ASSERT_TRUE(passesEnded(2));
    advance(6);
    bind();
    bind(QString::fromLatin1(uploadUser), upper);
    EXPECT_TRUE(passesEnded(2));
    // The first binding was 6 s ago, so these 4 s complete its 10. Had the repeated bindings
    // restarted the timer, the tick would come at 16 s and the count would still be 2.
    advance(4); // 10 s after the first binding
    EXPECT_TRUE(passesEnded(3));
    advance(10);
    EXPECT_TRUE(passesEnded(4));
}

TEST_F(DirectUploadReplay, StoppingSigningOutOrAnInvalidBindingEndsThePasses)
{
    const QString user = QString::fromLatin1(uploadUser);
    // The last three rows bind again over a valid identity. An invalid binding is not ignored
    // there: it clears the user and office already bound and so ends the passes as
    // stopPendingUploads does.
    const struct {
        const char *name;
        std::function<void(ApiClient &)> stop;
    } cases[] = {
        { "stopPendingUploads", [](ApiClient &api) { api.stopPendingUploads(); } },
        { "sign-out", [](ApiClient &api) { runToEnd(api.discardToken()); } },
        { "no user",
            [](ApiClient &api) { api.bindDirectIdentity(QString(), QString::fromLatin1(uploadOffice)); } },
        { "office not a UUID",
            [&user](ApiClient &api) { api.bindDirectIdentity(user, QStringLiteral("t-1")); } },
        { "office one digit short",
            [&user](ApiClient &api) {
                api.bindDirectIdentity(user, QString::fromLatin1(uploadOffice).chopped(1));
            } },
    };
    restarted();
    // Starts with the prepare from the set-up. Each row binds anew and so adds one pass, after
    // which its stop must keep the number where it is for 30 s, or three ticks.
    size_t passes = 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for each row, because the sign-out row discards it.
        client_->setToken(QStringLiteral("tok-1"));
        bind();
        ASSERT_TRUE(passesEnded(++passes));
        c.stop(*client_);
        EXPECT_TRUE(client_->directUserId().isEmpty());
        EXPECT_TRUE(client_->directOfficeId().isEmpty());
        advance(30);
        EXPECT_TRUE(passesEnded(passes));
    }
}

TEST_F(DirectUploadReplay, AReturningConnectionRunsAPassWhileBound)
{
    restarted();
    // A dropped connection followed by an answered request on the same path makes the client see a
    // loss and then a return. Neither request is a prepare, so the count changes through the
    // passes alone.
    const auto loseAndRegain = [this] {
        server.route("GET", "/api/v1/cases", FakeReply { .dropBeforeHeaders = true });
        (void)apiFailureOf(client_->get(QStringLiteral("/cases")));
        server.route("GET", "/api/v1/cases", FakeReply { .body = "[]" });
        (void)runToEnd(client_->get(QStringLiteral("/cases")));
    };
    loseAndRegain();
    EXPECT_TRUE(passesEnded(1)); // not bound
    bind();
    ASSERT_TRUE(passesEnded(2));
    loseAndRegain();
    EXPECT_TRUE(passesEnded(3));
    client_->stopPendingUploads();
    loseAndRegain();
    EXPECT_TRUE(passesEnded(3));
}

TEST_F(DirectUploadReplay, ATimerTickOrAReturnDuringARunningPassStartsNoSecondOne)
{
    storage.route("PUT", stagingPath, FakeReply { .status = 500, .holdUntilReleased = true });
    restarted();
    bind();
    // The first PUT came from the set-up, the second from the pass at binding. That one is held,
    // so the pass is still running when the tick and the return arrive.
    ASSERT_TRUE(processUntil([&] { return storage.requestCount() == 2; }));
    advance(10);
    // Reports the loss and the return straight to the client's observations, without a request to
    // carry them.
    client_->connectionObservations().observeLoss(u"/cases");
    client_->connectionObservations().observeReturn(u"/cases");
    processUntil([] { return false; }, std::chrono::milliseconds(50));
    // passesEnded() would be false here whatever the count, as it also wants nothing in flight and
    // the held PUT still is.
    EXPECT_EQ(prepares(), 2u);
    // Routes the next PUT to an immediate 500 before the held one is released, so that the third
    // pass can end by itself.
    storage.route("PUT", stagingPath, FakeReply { .status = 500 });
    storage.releaseAll();
    EXPECT_TRUE(passesEnded(2));
    // The tick at 10 s was skipped and not saved up: no pass followed when the running one ended.
    // The timer went on, though, and its tick at 20 s starts the third.
    advance(10);
    EXPECT_TRUE(passesEnded(3));
}

} // namespace
} // namespace rarade::test
