// The write journal on the request road and its replay, against the fake office server on loopback:
// journalling while bound, the failure mapping, key lending, the replay's order and stop rules, and
// the binding.
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/net/session/app_session.h"
#include "app/offline/core_write_journal.h"
#include "app/offline/sealed_box.h"
#include "tests/offline/offline_test_support.h"
#include "tests/support/fake_office_server.h"
#include "tests/support/run_to_end.h"
#include "tests/support/started_client.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace rarade::offline {
namespace {

using test::FakeReply;
using test::FakeRequest;
using test::runToEnd;

// Most tests bind the journal with this user and office, and the sign-in test serves the same pair
// from the server, so the write scopes of a manual binding and of a signed-in session can be
// compared.
const QString user = QStringLiteral("7");
const QString office = QStringLiteral("3f2c8a10-5b7e-4d21-9c3a-0123456789ab");
const QString post = QStringLiteral("POST");
// The client and CoreWriteOutbox::id take this short path, while the server's routes and recorded
// requests carry the full "/api/v1/clients". Routes and request filters must therefore use the
// long form.
const QString clients = QStringLiteral("/clients");

Json named(const char *name)
{
    Json body = Json::object();
    body.emplace("name", name);
    return body;
}

// Tells the recorded writes apart by the name in their body. A body that is not JSON makes parse
// throw and so fails the test; a body without a name gives an empty array.
QByteArray nameOf(const FakeRequest &request)
{
    const Json body = Json::parse(request.body.constBegin(), request.body.constEnd());
    return json::text(body, "name").value_or(QString()).toUtf8();
}

// The failure a call ends with; a call that succeeds fails the test.
template<class T> ApiFailure failureOf(Task<T> task)
{
    // Only ApiFailure is caught; another exception type leaves this helper and fails the test that
    // called it.
    try {
        runToEnd(std::move(task));
    } catch (const ApiFailure &failure) {
        return failure;
    }
    // ADD_FAILURE does not leave the function, so a value must still be returned. Its code "none"
    // matches no code the tests expect, so the caller's comparison fails as well.
    ADD_FAILURE() << "succeeded";
    return ApiFailure(QStringLiteral("none"));
}

// Echoes the request's name, so an answer belongs to one write. A test can then compare an answer
// given from a receipt with the one the server gave to the request it received.
Json created(const FakeRequest &request)
{
    Json answer = Json::object();
    answer.emplace("name", nameOf(request).toStdString());
    return answer;
}

FakeReply answer(int status, const Json &body = Json::object())
{
    return FakeReply { .status = status, .body = json::compact(body) };
}

// Runs a real client and journal against the fake server. The member order matters: the relay
// needs the server's port, the journal needs the folder and the vault, and the client needs the
// relay, the clock and the journal. Members are built in this order and destroyed in reverse, so
// the client goes before the clock it points to.
class CoreWriteRoadTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ManualTime time;
    test::FakeOfficeServer server;
    // The client talks to the relay and not to the server itself. Stopping the relay makes the
    // server unreachable while its routes and its list of received requests stay as they were.
    test::TcpRelay relay { server.port() };
    // Kept apart from the journal so that a second journal over the same folder gets the vault
    // contents the first one left, as after a restart.
    std::shared_ptr<MemoryVault> storeVault = std::make_shared<MemoryVault>();
    std::shared_ptr<CoreWriteJournal> journal = makeJournal();
    std::unique_ptr<ApiClient> api = makeClient();

    CoreWriteRoadTest()
    {
        server.route("POST", "/api/v1/clients",
            [](const FakeRequest &request) { return answer(201, created(request)); });
        server.route("POST", "/api/v1/documents", FakeReply { .status = 201, .body = R"({"id":"d-1"})" });
    }

    // The hook goes into the one PosixFiles object that both the store and the recovery lock use,
    // so an injected fault can hit either. Without a vault argument the fixture's storeVault is
    // used. The folder's path is read here, so a test that swaps dir must do so before calling
    // this.
    std::shared_ptr<CoreWriteJournal> makeJournal(
        native::FaultHook hook = {}, std::shared_ptr<TokenVault> vault = {})
    {
        auto files = std::make_shared<native::PosixFiles>(std::move(hook));
        auto store = std::make_shared<EncryptedPendingUploadStore>(
            vault ? vault : storeVault, files, dir.path() + QStringLiteral("/pending-direct-uploads"));
        return std::make_shared<CoreWriteJournal>(store,
            CoreWriteJournal::lockRunner(
                RecoveryStore(files, dir.path() + QStringLiteral("/rarade_recovery"))));
    }

    std::unique_ptr<ApiClient> makeClient()
    {
        // The vault is new for each client and already holds a token, so a client made here needs
        // no login request, even after an earlier one has discarded its token.
        auto vault = std::make_shared<MemoryVault>(std::map<QString, QString> {
            { QStringLiteral("host"), QString::fromLatin1(relay.baseUrl()) },
            { QStringLiteral("tenant"), QStringLiteral("12345") },
            { QStringLiteral("device"), test::deviceKeyValue },
            { QStringLiteral("installation_secret"), test::secretValue },
            { QStringLiteral("token"), QStringLiteral("tok-1") },
        });
        ApiClient::Options options;
        options.clock = &time;
        options.timers = &time;
        // The client takes the journal that the fixture holds at this moment. A test that replaces
        // journal has to make a new client afterwards, or the client goes on writing to the old
        // one.
        options.coreWrites = journal;
        auto client = std::make_unique<ApiClient>(vault, std::move(options));
        runToEnd(client->initialize());
        return client;
    }

    // Reads the scope of the client's current binding. Journalled uploads lie in fileWriteScope
    // and are not counted here: after three client writes and one upload this returns three
    // entries.
    std::vector<CoreWriteRecord> pending() { return runToEnd(journal->pending(api->writeScope())); }

    // The uploads the server received.
    std::vector<FakeRequest> uploads() const
    {
        std::vector<FakeRequest> found;
        for (const FakeRequest &request : server.requests()) {
            if (request.path == "/api/v1/documents") {
                found.push_back(request);
            }
        }
        return found;
    }

    // The server's list grows over the whole test, so tests that loop over cases take the count
    // before a pass and compare the difference.
    std::vector<FakeRequest> posted() const
    {
        std::vector<FakeRequest> found;
        for (const FakeRequest &request : server.requests()) {
            if (request.method == "POST" && request.path == "/api/v1/clients") {
                found.push_back(request);
            }
        }
        return found;
    }

    // Journals each write while the server cannot be reached.
    void journalOffline(const std::vector<std::pair<const char *, QString>> &writes)
    {
        // The client must be bound first: an unbound client fails with "offline" and saves
        // nothing. The calls run one after another, so the order of the list is the order in which
        // the writes were made. The relay is up again on return, and a replay can follow at once.
        relay.stop();
        for (const auto &[name, key] : writes) {
            ApiClient::WriteOptions options { .key = key };
            EXPECT_EQ(failureOf(api->post(clients, named(name), options)).code(), u"write_saved_pending");
        }
        relay.start();
    }

    // A journalled upload waiting in the uploads' scope.
    void journalUpload()
    {
        Json body = Json::object();
        body.emplace("name", "deed.pdf");
        body.emplace("file_base64", QByteArray("%PDF").toBase64().toStdString());
        body.emplace("fields", Json::object());
        // Fails before it saves a route or contacts anything, so the entry stays in the journal
        // even though the relay is running. The lambda captures nothing, so its coroutine does not
        // depend on how long the closure lives.
        CoreWriteOutbox::Sender offline = [](CoreWriteRecord, CoreWriteOutbox::RouteCallback) -> Task<Json> {
            throw ApiFailure(QStringLiteral("offline"));
        };
        // Goes to the journal directly, with the scope and the size limit for uploads. The limit
        // of 33,554,432 bytes is 32 times 1,048,576; the limit for plain writes is far lower, as
        // the refusal test shows with a body of 1,048,577 bytes.
        EXPECT_THROW(
            runToEnd(journal->execute(offline, body, post, QStringLiteral("up-1"),
                QStringLiteral("/documents"), {}, api->fileWriteScope(), { .maximumBytes = 33'554'432 })),
            ApiFailure);
    }
};

TEST_F(CoreWriteRoadTest, OfflineWriteIsSavedPendingThenReplayedOnceWithItsKey)
{
    api->bindCoreWrites(user, office);
    journalOffline({ { "A", QStringLiteral("key-a") } });
    auto entries = pending();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].route(), u"cloud");
    EXPECT_EQ(entries[0].body, named("A"));

    runToEnd(api->resumePendingCoreWrites());
    // The second pass shows that a delivered write has left the journal: the server must still
    // have seen one post.
    runToEnd(api->resumePendingCoreWrites());
    const auto sent = posted();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].header("Idempotency-Key"), QByteArray("key-a"));
    EXPECT_EQ(nameOf(sent[0]), "A");
    EXPECT_TRUE(pending().empty());
    // The same write once more is answered from its receipt.
    ApiClient::WriteOptions again { .key = QStringLiteral("key-a") };
    EXPECT_EQ(runToEnd(api->post(clients, named("A"), again)), created(sent[0]));
    EXPECT_EQ(posted().size(), 1u);
}

TEST_F(CoreWriteRoadTest, JournalRefusalsReachTheCallerAsTheirCodes)
{
    api->bindCoreWrites(user, office);
    journalOffline({ { "A", QStringLiteral("taken") } });
    Json huge = Json::object();
    // The frame {"name":""} takes 11 bytes, so 1,048,566 letters bring the body to 1,048,577, one
    // byte more than 1,048,576.
    huge.emplace("name", std::string(1'048'577 - 11, 'x')); // {"name":"..."} is 1,048,577 bytes
    struct Case {
        const char *what;
        Json body;
        QString key;
        const char16_t *code;
    };
    const Case cases[] = {
        { "the key of a pending write with another body", named("B"), QStringLiteral("taken"),
            u"write_body_pending" },
        { "a body over the journal's limit", huge, QStringLiteral("huge"), u"local_backup_unavailable" },
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.what);
        ApiClient::WriteOptions options { .key = row.key };
        EXPECT_EQ(failureOf(api->post(clients, row.body, options)).code(), QString::fromUtf16(row.code));
    }
    // The relay is running during these calls, so an empty list proves that both refusals came
    // before anything was sent. The entry that was already pending must also keep its first body.
    EXPECT_TRUE(posted().empty());
    ASSERT_EQ(pending().size(), 1u);
    EXPECT_EQ(pending()[0].body, named("A"));
}

TEST_F(CoreWriteRoadTest, ServerRefusalsAndTheirMarks)
{
    api->bindCoreWrites(user, office);
    struct Case {
        int status;
        bool rejected;
    };
    // The four statuses marked true put the write aside for good, while after 409 and 500 it stays
    // open to replay. In both cases the entry remains in the journal, so each row uses its own key
    // and looks its entry up by that key.
    const Case cases[]
        = { { 400, true }, { 403, true }, { 404, true }, { 422, true }, { 409, false }, { 500, false } };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.status);
        server.route("POST", "/api/v1/clients", answer(row.status));
        const QString key = QStringLiteral("refused-%1").arg(row.status);
        ApiClient::WriteOptions options { .key = key };
        const ApiFailure failure = failureOf(api->post(clients, named("R"), options));
        EXPECT_EQ(failure.status(), row.status);
        EXPECT_FALSE(failure.contextChanged());
        bool found = false;
        for (const auto &entry : pending()) {
            if (entry.operation() == key) {
                found = true;
                EXPECT_EQ(json::boolean(*entry.metadata, "rejected"), row.rejected);
            }
        }
        EXPECT_TRUE(found);
    }
}

// The road's own context check answers 403 like a server refusal; taking it for one would mark the
// write rejected and drop it from every replay, losing a write the user made just before signing out.
TEST_F(CoreWriteRoadTest, ContextChangeWhileSendingLeavesTheWritePending)
{
    api->bindCoreWrites(user, office);
    server.route(
        "POST", "/api/v1/clients", FakeReply { .status = 201, .body = "{}", .holdUntilReleased = true });
    ApiClient::WriteOptions options { .key = QStringLiteral("k") };
    auto write = api->post(clients, named("A"), options);
    // Waits until the request has reached the server, so that the context changes while the answer
    // is outstanding. The answer is released only after the change, which makes the client judge a
    // 201 under a context that is no longer current.
    ASSERT_TRUE(test::processUntil([&] { return server.requestCount() == 1; }));
    api->bumpGeneration();
    server.releaseAll();
    const ApiFailure failure = failureOf(std::move(write));
    EXPECT_EQ(failure.code(), u"unauthorized");
    EXPECT_EQ(failure.status(), 403);
    EXPECT_TRUE(failure.contextChanged());
    const auto entries = pending();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(json::boolean(*entries[0].metadata, "rejected"), false);

    server.route(
        "POST", "/api/v1/clients", [](const FakeRequest &request) { return answer(201, created(request)); });
    // The server has already taken this write once, and the replay sends it a second time under
    // the same key "k". The unchanged key is what lets a server recognise the repeat.
    runToEnd(api->resumePendingCoreWrites());
    EXPECT_TRUE(pending().empty());
    EXPECT_EQ(posted().back().header("Idempotency-Key"), QByteArray("k"));
}

// Replay in the order the writes were made, not in the order of their ids: a change and then a
// second change of one record, or a delete and then its restore, only work that way round.
TEST_F(CoreWriteRoadTest, ReplayKeepsTheOrderTheWritesWereMade)
{
    api->bindCoreWrites(user, office);
    std::vector<std::pair<QString, QString>> byId;
    for (int i = 0; i < 3; ++i) {
        const QString key = QStringLiteral("order-%1").arg(i);
        byId.push_back({ CoreWriteOutbox::id(post, clients, key), key });
    }
    // After sorting, byId[0] holds the key with the smallest id. It is used for the write made
    // last, "third", so pending() lists that one first while the replay must send it last.
    std::sort(byId.begin(), byId.end());
    // Made in the reverse of id order, so that the two orders differ.
    journalOffline(
        { { "first", byId[2].second }, { "second", byId[1].second }, { "third", byId[0].second } });
    const auto entries = pending();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].operation(), byId[0].second); // listed in id order

    runToEnd(api->resumePendingCoreWrites());
    const auto sent = posted();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(nameOf(sent[0]), "first");
    EXPECT_EQ(nameOf(sent[1]), "second");
    EXPECT_EQ(nameOf(sent[2]), "third");
}

TEST_F(CoreWriteRoadTest, PassStopsOnUnreachableOrBusyAndSkipsRejected)
{
    struct Case {
        const char *what;
        FakeReply first;
        size_t sentInPass;
        size_t leftPending;
    };
    // Only write "1" gets the row's reply; the others get 201. With 429 the pass stops after one
    // post and all three stay pending. With 422 it goes on, "2" and "3" are delivered, and only
    // "1" is left.
    const Case cases[] = {
        { "no answer", FakeReply { .dropBeforeHeaders = true }, 1, 3 },
        { "429", answer(429), 1, 3 },
        { "503", answer(503), 1, 3 },
        { "422", answer(422), 3, 1 },
        { "409", answer(409), 3, 1 },
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.what);
        QTemporaryDir fresh;
        // Gives the row an empty folder, with fresh holding the fixture's own one meanwhile. The
        // swap at the end of the loop body puts it back, so the row's folder is deleted when fresh
        // goes out of scope. The journal and the client must be made after this swap, in that
        // order.
        dir.swap(fresh);
        journal = makeJournal();
        api = makeClient();
        api->bindCoreWrites(user, office);
        journalOffline(
            { { "1", QStringLiteral("a") }, { "2", QStringLiteral("b") }, { "3", QStringLiteral("c") } });
        journalUpload();
        const size_t before = posted().size();
        const size_t uploadsBefore = uploads().size();
        const FakeReply first = row.first;
        server.route("POST", "/api/v1/clients", [first](const FakeRequest &request) {
            return nameOf(request) == "1" ? first : answer(201, created(request));
        });
        runToEnd(api->resumePendingCoreWrites());
        EXPECT_EQ(posted().size() - before, row.sentInPass);
        EXPECT_EQ(pending().size(), row.leftPending);
        // The journalled uploads of the pass run in every case, with their own key.
        const auto sentUploads = uploads();
        ASSERT_EQ(sentUploads.size() - uploadsBefore, 1u);
        EXPECT_EQ(sentUploads.back().header("Idempotency-Key"), QByteArray("up-1"));
        EXPECT_TRUE(sentUploads.back().body.contains("%PDF"));
        // Uploads are in a scope of their own, so a pass that stopped early on the client writes
        // must still have delivered the upload.
        EXPECT_TRUE(runToEnd(journal->pending(api->fileWriteScope())).empty());

        // A rejected write is skipped by later passes; the others are sent again.
        const size_t afterFirst = posted().size();
        // The server still gives "1" the same reply. After 503 the second pass therefore stops at
        // "1" again and never reaches "2"; after 409 only "1" is left to send. Both give the set
        // {"1"}, while 422 gives an empty one.
        runToEnd(api->resumePendingCoreWrites());
        // (A request dropped on a reused connection may be tried twice by the transport: count writes.)
        std::set<QByteArray> again;
        const auto sent = posted();
        for (size_t i = afterFirst; i < sent.size(); ++i) {
            again.insert(nameOf(sent[i]));
        }
        const bool rejected = row.first.status == 422;
        EXPECT_EQ(again, rejected ? std::set<QByteArray> {} : std::set<QByteArray> { "1" });
        dir.swap(fresh);
    }
}

TEST_F(CoreWriteRoadTest, SignOutDuringAPassEndsIt)
{
    api->bindCoreWrites(user, office);
    journalOffline({ { "1", QStringLiteral("a") }, { "2", QStringLiteral("b") } });
    journalUpload();
    server.route(
        "POST", "/api/v1/clients", FakeReply { .status = 201, .body = "{}", .holdUntilReleased = true });
    auto pass = api->resumePendingCoreWrites();
    ASSERT_TRUE(test::processUntil([&] { return posted().size() == 1; }));
    // The token goes while the first post is held at the server. Releasing the answer first could
    // let the pass move on to the second write before the sign-out, and the counts below would
    // prove nothing.
    runToEnd(api->discardToken());
    server.releaseAll();
    const ApiFailure failure = failureOf(std::move(pass));
    EXPECT_EQ(failure.code(), u"unauthorized");
    EXPECT_EQ(posted().size(), 1u);
    EXPECT_TRUE(uploads().empty());
}

TEST_F(CoreWriteRoadTest, BindingTheSameUserAndOfficeInAnyCaseIsOneBinding)
{
    api->bindCoreWrites(user, office.toUpper());
    journalOffline({ { "A", QStringLiteral("a") } });
    api->stopCoreWrites();
    // A 503 keeps the write pending, so a further pass has something to send and shows up as
    // another post.
    server.route("POST", "/api/v1/clients", answer(503));

    api->bindCoreWrites(user, office.toUpper());
    ASSERT_TRUE(test::processUntil([&] { return posted().size() == 1; }));
    // A tick that finds the pass still running starts none: the server has the post before the
    // client has its answer.
    ASSERT_TRUE(test::processUntil([&] { return !api->replayingCoreWrites(); }));
    const int timers = time.pendingTimers();
    // The same office in lower case must count as the binding already in force: no new timer and
    // no new pass. A second timer would make passes run twice as often.
    api->bindCoreWrites(user, office);
    EXPECT_TRUE(api->coreWritesBound());
    EXPECT_EQ(time.pendingTimers(), timers);
    EXPECT_FALSE(api->replayingCoreWrites());
    (void)test::processUntil([] { return false; }, std::chrono::milliseconds(100));
    // The wait of 100 ms above gives an unwanted pass time to reach the server; checking at once
    // could miss it.
    EXPECT_EQ(posted().size(), 1u);
    // Every 30 s a pass.
    time.advance(std::chrono::seconds(30));
    ASSERT_TRUE(test::processUntil([&] { return posted().size() == 2; }));
}

Task<std::optional<Json>> noDrives()
{
    co_return std::nullopt;
}

TEST_F(CoreWriteRoadTest, SignInBindsTheJournalOfOfficeUsersOnly)
{
    // Takes the scope from the lower-case UUID. The server's rows below send it in upper case, so
    // the later comparison also shows that the case of the UUID does not change the scope.
    api->bindCoreWrites(user, office);
    const QString expected = api->writeScope();
    api->stopCoreWrites();
    struct Case {
        const char *what;
        QByteArray user;
        bool bound;
    };
    const QByteArray upper = office.toUpper().toLatin1();
    const Case cases[] = {
        { "office user", R"({"id":7,"role":"LAWYER","tenant_id":")" + upper + R"("})", true },
        { "platform owner", R"({"id":7,"role":"PLATFORM_OWNER","tenant_id":")" + upper + R"("})", false },
        { "no office", R"({"id":7,"role":"LAWYER"})", false },
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.what);
        server.route(
            "GET", "/api/v1/auth/me", FakeReply { .body = R"({"permissions":[],"user":)" + row.user + "}" });
        AppSession::Options options;
        options.driveInventory = noDrives;
        options.timers = &time;
        AppSession session(makeClient(), std::move(options));
        runToEnd(session.restore());
        ASSERT_TRUE(session.principal());
        EXPECT_EQ(session.api().coreWritesBound(), row.bound);
        if (row.bound) {
            EXPECT_EQ(session.api().writeScope(), expected);
        }
        session.dispose();
        EXPECT_FALSE(session.api().coreWritesBound());
    }
}

TEST_F(CoreWriteRoadTest, UnacceptableBindingUnbinds)
{
    // A UUID in text form has 36 characters; this one has 35. The next one has the right length,
    // but its "g" is not a hexadecimal digit.
    const QString shortUuid = office.left(35);
    const QString badDigit = QString(office).replace(0, 1, u'g');
    for (const auto &[userId, uuid] :
        { std::pair { QString(), office }, std::pair { user, shortUuid }, std::pair { user, badDigit } }) {
        SCOPED_TRACE(uuid.toStdString() + "/" + userId.toStdString());
        // A good binding is made first, so the check below shows that a bad pair removes the
        // binding in force and does not merely fail to make one.
        api->bindCoreWrites(user, office);
        api->bindCoreWrites(userId, uuid);
        EXPECT_FALSE(api->coreWritesBound());
        relay.stop();
        ApiClient::WriteOptions options { .key = QStringLiteral("unbound") };
        EXPECT_EQ(failureOf(api->post(clients, named("A"), options)).code(), u"offline");
        relay.start();
    }
    // Binds again because pending() needs the scope. An empty result proves that the write made
    // while unbound was never journalled.
    api->bindCoreWrites(user, office);
    EXPECT_TRUE(pending().empty());
}

TEST_F(CoreWriteRoadTest, PendingWriteLendsItsKeyToTheSameWrite)
{
    api->bindCoreWrites(user, office);
    journalOffline({ { "A", QStringLiteral("lent") } });
    // No key is given here. The body equals that of the pending write, so the call goes out under
    // "lent", and its success also clears the journal entry. The next call has another body and
    // must get another key, or two different writes would share one.
    runToEnd(api->post(clients, named("A")));
    runToEnd(api->post(clients, named("B")));
    const auto sent = posted();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].header("Idempotency-Key"), QByteArray("lent"));
    EXPECT_NE(sent[1].header("Idempotency-Key"), QByteArray("lent"));
    EXPECT_TRUE(pending().empty());
}

TEST_F(CoreWriteRoadTest, SecondAttemptWhileTheFirstIsSendingFailsAtOnce)
{
    api->bindCoreWrites(user, office);
    server.route(
        "POST", "/api/v1/clients", FakeReply { .status = 201, .body = "{}", .holdUntilReleased = true });
    ApiClient::WriteOptions options { .key = QStringLiteral("k") };
    auto first = api->post(clients, named("A"), options);
    ASSERT_TRUE(test::processUntil([&] { return server.requestCount() == 1; }));
    // The first call is still held at the server, so this one must end on its own: waiting for the
    // first would block the test, since the answer is released only further down.
    EXPECT_EQ(failureOf(api->post(clients, named("A"), options)).code(), u"local_backup_unavailable");
    EXPECT_EQ(server.requestCount(), 1);
    server.releaseAll();
    EXPECT_NO_THROW(runToEnd(std::move(first)));
    EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(CoreWriteRoadTest, WriteFixedToTheNodeNeverGoesToTheServer)
{
    api->bindCoreWrites(user, office);
    // The outer lambda is no coroutine; it hands the callback on as a parameter, which the inner
    // coroutine keeps in its own frame. The inner one records the route "local" before it throws,
    // so the entry is already fixed to the node when the outcome becomes uncertain.
    CoreWriteOutbox::Sender pinLocal = [](CoreWriteRecord, CoreWriteOutbox::RouteCallback save) {
        return [](CoreWriteOutbox::RouteCallback saveRoute) -> Task<Json> {
            co_await saveRoute(QStringLiteral("local"), QStringLiteral("https://rarade-0123.local:8443"));
            throw LocalWriteUncertain();
        }(std::move(save));
    };
    EXPECT_THROW(runToEnd(journal->execute(
                     pinLocal, named("A"), post, QStringLiteral("k"), clients, {}, api->writeScope())),
        LocalWriteUncertain);
    runToEnd(api->resumePendingCoreWrites());
    ApiClient::WriteOptions options { .key = QStringLiteral("k") };
    // The server is reachable here, yet the same write is reported as saved and not sent. Sending
    // it could carry it out twice, because the node may already have done so.
    EXPECT_EQ(failureOf(api->post(clients, named("A"), options)).code(), u"write_saved_pending");
    EXPECT_EQ(server.requestCount(), 0);
    const auto entries = pending();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].route(), u"local");
    EXPECT_EQ(entries[0].origin(), QStringLiteral("https://rarade-0123.local:8443"));
}

// Three writes (the second while the server is down) with the N-th file or vault operation of the
// journal failing, for N = 1, 2, ... until the scenario runs untouched; after each run a fresh client
// over the same folder signs in and replays. The server then holds each write whose caller was told
// it was done or saved exactly once, and none whose caller was told it failed.
TEST_F(CoreWriteRoadTest, FaultAtEveryStepThenAFreshReplayDeliversWhatTheUserWasPromised)
{
    // There is no upper bound on n: the loop ends with the first run that finishes before the n-th
    // operation comes, when every earlier step has failed once.
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        QTemporaryDir fresh;
        dir.swap(fresh);
        storeVault = std::make_shared<MemoryVault>();
        const size_t before = server.requests().size();
        test::FaultCounter faults { n };
        // Files and vault share one counter, so n runs through the operations of both in the order
        // they happen. The vault wrapper points to the local faults, which is why journal and api
        // are both replaced before the iteration ends.
        journal = makeJournal(faults.hook(), std::make_shared<test::CountingVault>(storeVault, &faults));
        api = makeClient();
        api->bindCoreWrites(user, office);
        std::map<QByteArray, QString> told;
        for (const char *name : { "w1", "w2", "w3" }) {
            const bool down = std::string_view(name) == "w2";
            if (down) {
                relay.stop();
            }
            QString outcome = QStringLiteral("ok");
            try {
                // Sent without a key, so the client chooses one. The code of a failure is kept,
                // because it decides what the server must hold in the end.
                runToEnd(api->post(clients, named(name)));
            } catch (const ApiFailure &failure) {
                outcome = failure.code();
            }
            told[name] = outcome;
            if (down) {
                relay.start();
            }
        }

        journal = makeJournal();
        api = makeClient();
        // Signing in replays at once.
        api->bindCoreWrites(user, office);
        // The replay started by the binding runs in the background; an empty journal is the sign
        // that it has finished.
        EXPECT_TRUE(test::processUntil([&] { return pending().empty(); }));

        // A set of keys counts a repeat under the same key once, as a server that honours the key
        // would. The same write under two keys gives a size of 2 and fails the check.
        std::map<QByteArray, std::set<QByteArray>> held; // name -> idempotency keys the server took
        const auto requests = server.requests();
        for (size_t i = before; i < requests.size(); ++i) {
            if (requests[i].path == "/api/v1/clients") {
                held[nameOf(requests[i])].insert(requests[i].header("Idempotency-Key").value_or(""));
            }
        }
        for (const auto &[name, outcome] : told) {
            SCOPED_TRACE(name.toStdString() + " told " + outcome.toStdString());
            const bool promised = outcome == u"ok" || outcome == u"write_saved_pending";
            // For a name the server never saw, the lookup creates an empty set, so an unpromised
            // write compares 0 with 0.
            EXPECT_EQ(held[name].size(), promised ? 1u : 0u);
        }
        dir.swap(fresh);
        if (!faults.fired) {
            EXPECT_EQ(told[QByteArray("w2")], u"write_saved_pending");
            break;
        }
    }
}

} // namespace
} // namespace rarade::offline
