#include "app/offline/core_write_journal.h"
#include "app/offline/sealed_box.h"
#include "tests/offline/offline_test_support.h"
#include "tests/support/run_to_end.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <set>

namespace rarade::offline {
namespace {

using test::runToEnd;

const QString scope = sha256Hex(QByteArray("scope"));
const QString post = QStringLiteral("POST");
const QString clients = QStringLiteral("/clients");

Json parsed(const char *text)
{
    return Json::parse(text);
}

// A server that remembers the first answer per idempotency key, as the office server does.
struct Server {
    std::map<QString, int> received; // writes the server holds, by idempotency key
    int sends = 0;
    std::exception_ptr fail;
    QString route = QStringLiteral("cloud");
    std::optional<QString> origin;
};

Task<Json> sendTo(Server *server, CoreWriteRecord record, CoreWriteOutbox::RouteCallback saveRoute);

CoreWriteOutbox::Sender sender(Server *server)
{
    return [server](CoreWriteRecord record, CoreWriteOutbox::RouteCallback saveRoute) -> Task<Json> {
        return sendTo(server, std::move(record), std::move(saveRoute));
    };
}

Task<Json> sendTo(Server *server, CoreWriteRecord record, CoreWriteOutbox::RouteCallback saveRoute)
{
    if (record.route() == QStringLiteral("auto")) {
        co_await saveRoute(server->route, server->origin);
    }
    // Only now would the first byte leave.
    ++server->sends;
    if (server->fail) {
        std::rethrow_exception(server->fail);
    }
    // The office server answers a repeated idempotency key from its first answer.
    server->received.emplace(record.operation(), 1);
    Json answer = Json::object();
    answer.emplace("id", json::toStd(record.operation()));
    co_return answer;
}

bool rejectedByServer(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ClientError &error) {
        return std::string_view(error.what()) == "422";
    } catch (...) {
        return false;
    }
}

// The sender of a server that counts every write reaching it, and the writes whose route was fixed.
Task<Json> sendCounted(Server *server, std::map<QString, int> *delivered, std::set<QString> *routed,
    QString key, CoreWriteRecord record, CoreWriteOutbox::RouteCallback saveRoute)
{
    if (record.route() == QStringLiteral("auto")) {
        co_await saveRoute(server->route, server->origin);
    }
    routed->insert(key);
    ++(*delivered)[key];
    if (server->fail) {
        std::rethrow_exception(server->fail);
    }
    Json answer = Json::object();
    answer.emplace("id", json::toStd(record.operation()));
    co_return answer;
}

class JournalTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::shared_ptr<MemoryVault> vault = std::make_shared<MemoryVault>();
    Server server;
    std::shared_ptr<CoreWriteJournal> journal(native::FaultHook hook = {}, std::shared_ptr<TokenVault> v = {})
    {
        auto files = std::make_shared<native::PosixFiles>(std::move(hook));
        auto store = std::make_shared<EncryptedPendingUploadStore>(
            v ? v : vault, files, dir.path() + QStringLiteral("/pending-direct-uploads"));
        return std::make_shared<CoreWriteJournal>(store,
            CoreWriteJournal::lockRunner(
                RecoveryStore(files, dir.path() + QStringLiteral("/rarade_recovery"))));
    }
    std::shared_ptr<test::MemoryPendingStore> memoryStore;
    std::shared_ptr<CoreWriteJournal> inMemory(int records, int receipts)
    {
        auto files = std::make_shared<native::PosixFiles>();
        memoryStore = std::make_shared<test::MemoryPendingStore>(records, receipts);
        return std::make_shared<CoreWriteJournal>(memoryStore,
            CoreWriteJournal::lockRunner(
                RecoveryStore(files, dir.path() + QStringLiteral("/rarade_recovery"))));
    }
    Json run(CoreWriteJournal &j, const Json &body, const QString &key,
        CoreWriteOutbox::ExecuteOptions options = {})
    {
        return runToEnd(
            j.execute(sender(&server), body, post, key, clients, rejectedByServer, scope, options));
    }
};

TEST_F(JournalTest, KeyOrderDoesNotChangeTheBody)
{
    const Json first = parsed(R"({"a":1,"b":{"d":2,"c":3}})");
    const Json second = parsed(R"({"b":{"c":3,"d":2},"a":1})");
    EXPECT_EQ(CoreWriteJournal::bytes(first), QByteArray(R"({"a":1,"b":{"c":3,"d":2}})"));
    EXPECT_EQ(CoreWriteJournal::bytes(first), CoreWriteJournal::bytes(second));
    auto j = journal();
    server.fail = std::make_exception_ptr(TimeoutError("timed out"));
    EXPECT_THROW(run(*j, first, QStringLiteral("k")), TimeoutError);
    server.fail = nullptr;
    EXPECT_NO_THROW(run(*j, second, QStringLiteral("k")));
    EXPECT_EQ(server.received[QStringLiteral("k")], 1);
}

// Keeps the body the sender was handed and the bodies its journal lists meanwhile, then sends.
Task<Json> sendListing(std::shared_ptr<CoreWriteJournal> own, Server *server, std::vector<Json> *handed,
    std::vector<Json> *listed, CoreWriteRecord record, CoreWriteOutbox::RouteCallback saveRoute)
{
    handed->push_back(record.body);
    auto entries = co_await own->pending(scope);
    for (const CoreWriteRecord &entry : entries) {
        listed->push_back(entry.body);
    }
    co_return co_await sendTo(server, std::move(record), std::move(saveRoute));
}

// An upload's body is made as its canonical bytes, straight from the file, and journalled from them:
// the same bytes as its JSON gives, so that a write journalled either way meets the other's receipt.
TEST_F(JournalTest, AnUploadBodyGivenAsItsBytesIsJournalledAsItsJsonWithoutBeingHandedToTheSender)
{
    const auto bodyOf = [](const QString &name, const Json &fields, const QByteArray &file) {
        Json body = Json::object();
        body.emplace("fields", fields.is_object() ? Json(fields) : Json::object());
        body.emplace("file_base64", file.toBase64().toStdString());
        body.emplace("name", json::toStd(name));
        return body;
    };
    QByteArray large(2 * 3 * 65'536 + 1, Qt::Uninitialized);
    for (qsizetype i = 0; i < large.size(); ++i) {
        large[i] = char(i % 253);
    }
    struct Case {
        const char *what;
        QString name;
        Json fields;
        QByteArray file;
    };
    const Case cases[] = {
        { "fields out of order", QStringLiteral("عقد.pdf"),
            parsed(R"({"case_id":"c-1","access_scope":"office"})"), "contract" },
        { "escaped name, empty file", QStringLiteral("a \"quoted\"\\name\n\u0001😀"), Json::object(),
            QByteArray() },
        { "no fields object", QStringLiteral("x"), Json(), "x" },
        { "nested fields, a file of several pieces", QStringLiteral("big.pdf"),
            parsed(R"({"n":1.5,"nested":{"b":2,"a":[1,"ü"]}})"), large },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CoreWriteOutbox::uploadBytes(c.name, c.fields, c.file),
            CoreWriteOutbox::bytes(bodyOf(c.name, c.fields, c.file)));
    }

    const Json fields = parsed(R"({"case_id":"c-1"})");
    const Json body = bodyOf(QStringLiteral("عقد.pdf"), fields, large);
    auto j = journal();
    std::vector<Json> handed;
    std::vector<Json> listed;
    Server *s = &server;
    std::vector<Json> *seenHanded = &handed;
    std::vector<Json> *seenListed = &listed;
    const CoreWriteOutbox::Sender lost
        = [j, s, seenHanded, seenListed](CoreWriteRecord record, CoreWriteOutbox::RouteCallback save) {
              return sendListing(j, s, seenHanded, seenListed, std::move(record), std::move(save));
          };
    // The answer is lost: the entry stays, and a write of the same body as JSON is the same write.
    server.fail = std::make_exception_ptr(TimeoutError("timed out"));
    EXPECT_THROW(runToEnd(j->executeCanonical(lost,
                     CoreWriteOutbox::uploadBytes(QStringLiteral("عقد.pdf"), fields, large), post,
                     QStringLiteral("k"), clients, rejectedByServer, scope)),
        TimeoutError);
    EXPECT_EQ(handed, std::vector<Json> { Json() });
    EXPECT_EQ(listed, std::vector<Json> { body });
    const auto entries = runToEnd(j->pending(scope));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].body, body);
    server.fail = nullptr;
    const Json answer = run(*journal(), body, QStringLiteral("k"));
    EXPECT_TRUE(runToEnd(j->pending(scope)).empty());
    EXPECT_EQ(runToEnd(j->executeCanonical(lost,
                  CoreWriteOutbox::uploadBytes(QStringLiteral("عقد.pdf"), fields, large), post,
                  QStringLiteral("k"), clients, rejectedByServer, scope)),
        answer);
    EXPECT_EQ(server.sends, 2);
    EXPECT_EQ(server.received[QStringLiteral("k")], 1);
}

TEST_F(JournalTest, AnsweredWriteReturnsItsReceiptAndSendsNothing)
{
    auto j = journal();
    const Json body = parsed(R"({"name":"A"})");
    const Json answer = run(*j, body, QStringLiteral("k"));
    EXPECT_EQ(runToEnd(j->pending(scope)).size(), 0u);
    EXPECT_EQ(run(*journal(), body, QStringLiteral("k")), answer);
    EXPECT_EQ(server.sends, 1);
    EXPECT_THROW(run(*j, parsed(R"({"name":"B"})"), QStringLiteral("k")), CoreWriteBodyChanged);
    EXPECT_EQ(server.sends, 1);
}

TEST_F(JournalTest, RefusalsAndLostAnswers)
{
    auto j = journal();
    // A lost answer leaves the entry journalled and unmarked; another body is refused.
    server.fail = std::make_exception_ptr(TimeoutError("timed out"));
    server.route = QStringLiteral("local");
    server.origin = QStringLiteral("https://rarade-0123.local:8443");
    EXPECT_THROW(run(*j, parsed(R"({"n":1})"), QStringLiteral("k")), TimeoutError);
    auto entries = runToEnd(j->pending(scope));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(json::boolean(*entries[0].metadata, "rejected"), false);
    EXPECT_EQ(entries[0].route(), QStringLiteral("local"));
    EXPECT_THROW(run(*j, parsed(R"({"n":2})"), QStringLiteral("k")), CoreWriteBodyChanged);

    // A 422 marks it rejected and reaches the caller; a new body then replaces it and keeps its route.
    server.fail = std::make_exception_ptr(ClientError("422"));
    EXPECT_THROW(run(*j, parsed(R"({"n":1})"), QStringLiteral("k")), ClientError);
    entries = runToEnd(j->pending(scope));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(json::boolean(*entries[0].metadata, "rejected"), true);
    server.fail = std::make_exception_ptr(TimeoutError("timed out"));
    server.route = QStringLiteral("cloud"); // ignored: the fixed route holds
    EXPECT_THROW(run(*j, parsed(R"({"n":2})"), QStringLiteral("k")), TimeoutError);
    entries = runToEnd(j->pending(scope));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].body, parsed(R"({"n":2})"));
    EXPECT_EQ(entries[0].route(), QStringLiteral("local"));
    EXPECT_EQ(entries[0].origin(), QStringLiteral("https://rarade-0123.local:8443"));
}

Task<Json> moveRoute(
    CoreWriteRecord, CoreWriteOutbox::RouteCallback saveRoute, QString route, std::optional<QString> origin)
{
    co_await saveRoute(std::move(route), std::move(origin));
    co_return Json::object();
}

TEST_F(JournalTest, FixedRouteCannotMove)
{
    auto j = journal();
    const QString node = QStringLiteral("https://rarade-0123.local:8443");
    server.route = QStringLiteral("local");
    server.origin = node;
    server.fail = std::make_exception_ptr(TimeoutError("timed out"));
    EXPECT_THROW(run(*j, parsed("{}"), QStringLiteral("k")), TimeoutError);
    struct Case {
        const char *what;
        QString route;
        std::optional<QString> origin;
        bool accepted;
    };
    const Case cases[] = {
        { "to the cloud", QStringLiteral("cloud"), std::nullopt, false },
        { "to another node", QStringLiteral("local"), QStringLiteral("https://rarade-4567.local:8443"),
            false },
        { "an unknown route", QStringLiteral("auto"), std::nullopt, false },
        { "the same route again", QStringLiteral("local"), node, true },
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.what);
        CoreWriteOutbox::Sender send
            = [row](CoreWriteRecord record, CoreWriteOutbox::RouteCallback saveRoute) {
                  return moveRoute(std::move(record), std::move(saveRoute), row.route, row.origin);
              };
        auto call = [&] {
            runToEnd(
                j->execute(send, parsed("{}"), post, QStringLiteral("k"), clients, rejectedByServer, scope));
        };
        if (row.accepted) {
            EXPECT_NO_THROW(call());
        } else {
            try {
                call();
                ADD_FAILURE() << "moved";
            } catch (const StateError &error) {
                EXPECT_STREQ(error.what(), "Write route cannot change");
            }
            EXPECT_EQ(runToEnd(j->pending(scope)).at(0).route(), QStringLiteral("local"));
        }
    }
}

TEST_F(JournalTest, SizeLimitsAreCheckedBeforeAnythingIsStored)
{
    auto j = journal();
    Json body = Json::object();
    body.emplace("t", std::string(1'048'577 - 8, 'x')); // {"t":"..."} is 1,048,577 bytes
    ASSERT_EQ(CoreWriteJournal::bytes(body).size(), 1'048'577);
    struct Case {
        const char *what;
        qint64 maximum;
        bool accepted;
    };
    const Case cases[] = { { "default limit", 1'048'576, false }, { "zero", 0, false },
        { "above 32 MiB", 33'554'433, false }, { "raised", 33'554'432, true } };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.what);
        CoreWriteOutbox::ExecuteOptions options;
        options.maximumBytes = row.maximum;
        if (row.accepted) {
            EXPECT_NO_THROW(run(*j, body, QStringLiteral("big"), options));
        } else {
            try {
                run(*j, body, QStringLiteral("big"), options);
                ADD_FAILURE() << "accepted";
            } catch (const FormatError &error) {
                EXPECT_STREQ(error.what(), "Write exceeds limit");
            }
            EXPECT_EQ(server.sends, 0);
            EXPECT_TRUE(runToEnd(j->pending(scope)).empty());
        }
    }
}

Task<Json> sendWhileHeld(std::shared_ptr<CoreWriteJournal> own, std::shared_ptr<CoreWriteJournal> other,
    Server *server, bool *secondRefused, std::vector<int> *pendingSeen, CoreWriteRecord record,
    CoreWriteOutbox::RouteCallback saveRoute)
{
    // Intent first: before its route is fixed the entry is listed by its own journal (where a second
    // write of the same body looks for its key), and once the route is fixed, before anything is
    // sent, it is on disk for any other reader.
    auto listed = co_await own->pending(scope);
    pendingSeen->push_back(int(listed.size()));
    co_await saveRoute(server->route, server->origin);
    auto entries = co_await other->pending(scope);
    pendingSeen->push_back(int(entries.size()));
    try {
        co_await other->execute(
            sender(server), record.body, post, record.operation(), clients, rejectedByServer, scope);
    } catch (const FileSystemError &error) {
        *secondRefused = error.osError() == EWOULDBLOCK;
    }
    co_return co_await sendTo(server, std::move(record), std::move(saveRoute));
}

TEST_F(JournalTest, SecondAttemptWhileTheFirstHoldsTheLockFailsAtOnce)
{
    auto j = journal();
    auto other = journal();
    bool secondRefused = false;
    std::vector<int> pendingSeen;
    Server *s = &server;
    CoreWriteOutbox::Sender send = [j, other, s, &secondRefused, &pendingSeen](
                                       CoreWriteRecord record, CoreWriteOutbox::RouteCallback saveRoute) {
        return sendWhileHeld(
            j, other, s, &secondRefused, &pendingSeen, std::move(record), std::move(saveRoute));
    };
    runToEnd(j->execute(
        send, parsed(R"({"name":"A"})"), post, QStringLiteral("k"), clients, rejectedByServer, scope));
    EXPECT_TRUE(secondRefused);
    EXPECT_EQ(pendingSeen, (std::vector<int> { 1, 1 }));
    EXPECT_EQ(server.received[QStringLiteral("k")], 1);
    EXPECT_EQ(server.sends, 1);
}

// Every write has a lock of its own, a slot of its scope's one lock file: a lock file left behind by
// each write would fill the folder without end. Answered, refused or left journalled, no write keeps
// a file of its own once its attempt is over.
TEST_F(JournalTest, NoWriteLeavesALockFileOfItsOwn)
{
    auto j = inMemory(100, pendingReceiptLimit);
    for (int i = 0; i < 1000; ++i) {
        run(*j, parsed("{}"), QStringLiteral("k-%1").arg(i));
    }
    server.fail = std::make_exception_ptr(TimeoutError("timed out"));
    EXPECT_THROW(run(*j, parsed("{}"), QStringLiteral("lost")), TimeoutError);
    server.fail = std::make_exception_ptr(ClientError("422"));
    EXPECT_THROW(run(*j, parsed("{}"), QStringLiteral("refused")), ClientError);
    EXPECT_EQ(server.sends, 1002);
    EXPECT_EQ(runToEnd(j->pending(scope)).size(), 2u);
    const QDir folder(dir.path() + QStringLiteral("/rarade_recovery"));
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden),
        QStringList { CoreWriteJournal::scopeLockName(scope) + QStringLiteral(".queue.lock") });
}

TEST_F(JournalTest, PendingListsInOrderOfWriteIdAndRefusesForeignEntries)
{
    auto j = journal();
    server.fail = std::make_exception_ptr(TimeoutError("offline"));
    std::vector<QString> ids;
    for (const char *key : { "k3", "k1", "k2" }) {
        EXPECT_THROW(run(*j, parsed("{}"), QString::fromLatin1(key)), TimeoutError);
        ids.push_back(CoreWriteJournal::id(post, clients, QString::fromLatin1(key)));
    }
    std::sort(ids.begin(), ids.end());
    const auto entries = runToEnd(j->pending(scope));
    ASSERT_EQ(entries.size(), 3u);
    std::map<QString, qint64> journalled;
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(CoreWriteJournal::id(post, clients, entries[i].operation()), ids[i]);
        journalled[entries[i].operation()] = entries[i].journalled;
        // The order of journalling is kept beside the entry; its metadata holds exactly these keys.
        std::vector<std::string> keys;
        for (const auto &item : entries[i].metadata->items()) {
            keys.push_back(item.key());
        }
        EXPECT_EQ(keys,
            (std::vector<std::string> {
                "kind", "operation", "method", "path", "body_sha256", "route", "origin", "rejected" }));
    }
    EXPECT_LT(journalled[QStringLiteral("k3")], journalled[QStringLiteral("k1")]);
    EXPECT_LT(journalled[QStringLiteral("k1")], journalled[QStringLiteral("k2")]);
    // A retry keeps the write's place.
    EXPECT_THROW(run(*j, parsed("{}"), QStringLiteral("k3")), TimeoutError);
    for (const auto &entry : runToEnd(j->pending(scope))) {
        EXPECT_EQ(entry.journalled, journalled[entry.operation()]);
    }
    auto store = std::make_shared<EncryptedPendingUploadStore>(vault, std::make_shared<native::PosixFiles>(),
        dir.path() + QStringLiteral("/pending-direct-uploads"));
    runToEnd(
        store->put(scope, sha256Hex(QByteArray("x")), PendingRecord { "{}", parsed(R"({"kind":"other"})") }));
    try {
        runToEnd(j->pending(scope));
        FAIL() << "listed";
    } catch (const FormatError &error) {
        EXPECT_STREQ(error.what(), "Invalid protected write");
    }
}

std::set<QString> keySet(std::initializer_list<const char *> keys)
{
    std::set<QString> found;
    for (const char *key : keys) {
        found.insert(QString::fromLatin1(key));
    }
    return found;
}

std::set<QString> operations(const std::vector<CoreWriteRecord> &records)
{
    std::set<QString> found;
    for (const auto &record : records) {
        found.insert(record.operation());
    }
    return found;
}

// Refused writes stay until the same write succeeds; counted toward the limit, a hundred ordinary
// refusals would leave the user unable to write anything more.
TEST_F(JournalTest, RejectedEntriesMakeRoomOldestFirst)
{
    auto j = inMemory(3, 100);
    server.fail = std::make_exception_ptr(ClientError("422"));
    // Made in this order; their ids sort otherwise.
    for (const char *key : { "r-c", "r-a", "r-b" }) {
        EXPECT_THROW(run(*j, parsed("{}"), QString::fromLatin1(key)), ClientError);
    }
    server.fail = std::make_exception_ptr(TimeoutError("timed out"));
    // Only a full folder makes room: a disk error passes on and costs no rejected entry.
    memoryStore->failNextPut = EIO;
    try {
        run(*j, parsed("{}"), QStringLiteral("n-0"));
        ADD_FAILURE() << "stored";
    } catch (const FileSystemError &error) {
        EXPECT_EQ(error.osError(), EIO);
    }
    EXPECT_EQ(operations(runToEnd(j->pending(scope))), keySet({ "r-a", "r-b", "r-c" }));
    const std::vector<std::set<QString>> expected = {
        keySet({ "r-a", "r-b", "n-1" }),
        keySet({ "r-b", "n-1", "n-2" }),
        keySet({ "n-1", "n-2", "n-3" }),
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_THROW(run(*j, parsed("{}"), QStringLiteral("n-%1").arg(i + 1)), TimeoutError);
        EXPECT_EQ(operations(runToEnd(j->pending(scope))), expected[i]);
    }
    const int sends = server.sends;
    try {
        run(*j, parsed("{}"), QStringLiteral("n-4"));
        ADD_FAILURE() << "stored";
    } catch (const PendingQueueFull &error) {
        EXPECT_STREQ(error.what(), "Private upload queue is full");
    }
    EXPECT_EQ(server.sends, sends);
    EXPECT_EQ(operations(runToEnd(j->pending(scope))), expected.back());
}

TEST_F(JournalTest, ReceiptsPastTheLimitDropTheOldest)
{
    auto j = inMemory(100, 3);
    for (const char *key : { "k1", "k2", "k3", "k4" }) {
        run(*j, parsed("{}"), QString::fromLatin1(key));
    }
    EXPECT_EQ(server.sends, 4);
    EXPECT_TRUE(runToEnd(j->pending(scope)).empty());
    // k4's receipt was kept by dropping k1's: k2 to k4 are answered from receipts, k1 goes out again.
    for (const char *key : { "k4", "k3", "k2" }) {
        run(*j, parsed("{}"), QString::fromLatin1(key));
    }
    EXPECT_EQ(server.sends, 4);
    run(*j, parsed("{}"), QStringLiteral("k1"));
    EXPECT_EQ(server.sends, 5);
}

// Three writes with the N-th file or vault operation failing, for N = 1, 2, ... until the scenario
// runs untouched; then a fresh journal over the same folder replays what is pending. Afterwards the
// server holds every write whose caller was told success exactly once and no other write.
TEST_F(JournalTest, FaultAtEveryStepThenReplayDeliversEachWriteOnce)
{
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        QTemporaryDir run;
        dir.swap(run);
        auto runVault = std::make_shared<MemoryVault>();
        vault = runVault;
        Server runServer;
        test::FaultCounter faults { n };
        auto faulty = journal(faults.hook(), std::make_shared<test::CountingVault>(runVault, &faults));
        std::set<QString> told;
        for (const char *key : { "w1", "w2", "w3" }) {
            Json body = Json::object();
            body.emplace("name", key);
            try {
                runToEnd(faulty->execute(sender(&runServer), body, post, QString::fromLatin1(key), clients,
                    rejectedByServer, scope));
                told.insert(QString::fromLatin1(key));
            } catch (const Error &) {
            }
        }
        auto fresh = journal();
        for (const auto &record : runToEnd(fresh->pending(scope))) {
            runToEnd(fresh->execute(
                sender(&runServer), record.body, post, record.operation(), clients, rejectedByServer, scope));
        }
        EXPECT_TRUE(runToEnd(fresh->pending(scope)).empty());
        for (const char *key : { "w1", "w2", "w3" }) {
            const QString k = QString::fromLatin1(key);
            const int times = runServer.received[k];
            EXPECT_LE(times, 1) << key;
            // A caller told of a failure must be able to trust it: the write never arrives later.
            EXPECT_EQ(times, told.count(k) ? 1 : 0) << key;
        }
        dir.swap(run);
        if (!faults.fired) {
            EXPECT_EQ(told.size(), 3u);
            break;
        }
    }
}

// What an earlier version left on disk: an entry journalled with its route still open, a receipt,
// and the lock file of one write, which that version made per write and removed only when it let
// go (a crash left it). The journal reads them as its own and the old lock file holds nothing up.
TEST_F(JournalTest, FilesOfTheEarlierVersionAreReadAsTheyStand)
{
    const QString recovery = dir.path() + QStringLiteral("/rarade_recovery");
    auto store = std::make_shared<EncryptedPendingUploadStore>(vault, std::make_shared<native::PosixFiles>(),
        dir.path() + QStringLiteral("/pending-direct-uploads"));
    const Json sentBody = parsed(R"({"name":"kept"})");
    const QString keptId = CoreWriteJournal::id(post, clients, QStringLiteral("kept"));
    Json entry = parsed(R"({"kind":"core-write-v1","operation":"kept","method":"POST","path":"/clients",
        "route":"auto","origin":null,"rejected":false})");
    entry["body_sha256"] = json::toStd(sha256Hex(CoreWriteJournal::bytes(sentBody)));
    runToEnd(store->put(scope, keptId, PendingRecord { CoreWriteJournal::bytes(sentBody), entry, 5 }));
    const Json answeredBody = parsed(R"({"name":"answered"})");
    const QString answeredId = CoreWriteJournal::id(post, clients, QStringLiteral("answered"));
    Json receipt = Json::object();
    receipt["kind"] = pendingReceiptKind;
    receipt["body_sha256"] = json::toStd(sha256Hex(CoreWriteJournal::bytes(answeredBody)));
    runToEnd(store->put(CoreWriteJournal::receiptScope(scope), answeredId,
        PendingRecord { R"({"id":"from the receipt"})", receipt, 6 }));
    QDir().mkpath(recovery);
    const QString oldLock = recovery + QLatin1Char('/') + CoreWriteJournal::lockName(scope, keptId)
        + QStringLiteral(".queue.lock");
    QFile(oldLock).open(QIODevice::WriteOnly);

    auto j = journal();
    const auto pending = runToEnd(j->pending(scope));
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].operation(), QStringLiteral("kept"));
    EXPECT_EQ(pending[0].body, sentBody);
    EXPECT_EQ(run(*j, pending[0].body, pending[0].operation()), parsed(R"({"id":"kept"})"));
    EXPECT_EQ(run(*j, answeredBody, QStringLiteral("answered")), parsed(R"({"id":"from the receipt"})"));
    EXPECT_EQ(server.sends, 1);
    EXPECT_TRUE(runToEnd(j->pending(scope)).empty());
    EXPECT_TRUE(QFile::exists(oldLock));
}

// The files beneath as a power cut leaves them: from the chosen operation on nothing more reaches
// the disk, and restore() undoes every change of a folder's names (a file made, renamed or removed)
// that no flush of that folder has covered since. File contents written durably stay.
class PowerCut final : public native::LocalFiles {
public:
    explicit PowerCut(int at)
        : at_(at)
    {
    }
    bool cut = false;

    void restore()
    {
        for (auto &[folder, undos] : unflushed_) {
            for (auto undo = undos.rbegin(); undo != undos.rend(); ++undo) {
                QFile::remove(undo->path);
                if (undo->before) {
                    QFile file(undo->path);
                    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                    file.write(*undo->before);
                }
            }
        }
        unflushed_.clear();
    }

    void makeFolder(const QString &path) override
    {
        step(path);
        inner_.makeFolder(path);
    }
    std::optional<QByteArray> read(const QString &path) override
    {
        step(path);
        return inner_.read(path);
    }
    void writeDurably(const QString &path, const QByteArray &bytes) override
    {
        step(path);
        note(path);
        inner_.writeDurably(path, bytes);
    }
    void replace(const QString &from, const QString &to) override
    {
        step(to);
        inner_.replace(from, to);
        unflushed_.erase(QFileInfo(to).path());
    }
    void replaceUnsynced(const QString &from, const QString &to) override
    {
        step(to);
        note(from);
        note(to);
        inner_.replaceUnsynced(from, to);
    }
    bool remove(const QString &path) override
    {
        step(path);
        note(path);
        return inner_.remove(path);
    }
    bool exists(const QString &path) override { return inner_.exists(path); }
    std::unique_ptr<native::LockFile> openLock(const QString &path) override
    {
        step(path);
        return inner_.openLock(path);
    }

private:
    struct Undo {
        QString path;
        std::optional<QByteArray> before;
    };
    void step(const QString &path)
    {
        if (cut || ++seen_ >= at_) {
            cut = true;
            throw FileSystemError("Power cut", path, EIO);
        }
    }
    void note(const QString &path)
    {
        unflushed_[QFileInfo(path).path()].push_back({ path, inner_.read(path) });
    }

    int at_;
    int seen_ = 0;
    std::map<QString, std::vector<Undo>> unflushed_;
    native::PosixFiles inner_;
};

// A write answered, one whose first answer is lost and that is sent again, and one the server
// refuses, with the power cut at every file operation in turn; then the program starts again over
// what the disk holds and replays. A write whose caller heard it succeed is never sent again; a
// write whose route was fixed, so that it may have been sent, reaches the server in the end; the
// server never sees a write under another key.
TEST_F(JournalTest, APowerCutAtEveryFileOperationLosesNothingAcceptedAndSendsNothingAnsweredAgain)
{
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        QTemporaryDir run;
        auto files = std::make_shared<PowerCut>(n);
        const auto journalOver = [&](std::shared_ptr<native::LocalFiles> over) {
            auto store = std::make_shared<EncryptedPendingUploadStore>(
                vault, over, run.path() + QStringLiteral("/pending-direct-uploads"));
            return std::make_shared<CoreWriteJournal>(store,
                CoreWriteJournal::lockRunner(
                    RecoveryStore(over, run.path() + QStringLiteral("/rarade_recovery"))));
        };
        auto before = journalOver(files);
        Server first;
        std::map<QString, int> delivered;
        std::set<QString> routed;
        std::set<QString> told;
        const auto attempt = [&](Server &server, const char *key) {
            const QString k = QString::fromLatin1(key);
            const CoreWriteOutbox::Sender send = [&server, &delivered, &routed, k](CoreWriteRecord record,
                                                     CoreWriteOutbox::RouteCallback saveRoute) -> Task<Json> {
                return sendCounted(&server, &delivered, &routed, k, std::move(record), std::move(saveRoute));
            };
            Json body = Json::object();
            body.emplace("name", key);
            try {
                runToEnd(before->execute(send, body, post, k, clients, rejectedByServer, scope));
                if (!files->cut) {
                    told.insert(k);
                }
            } catch (const Error &) {
            }
        };
        attempt(first, "answered");
        first.fail = std::make_exception_ptr(TimeoutError("answer lost"));
        attempt(first, "again");
        first.fail = nullptr;
        attempt(first, "again");
        first.fail = std::make_exception_ptr(ClientError("422"));
        attempt(first, "refused");
        const bool wasCut = files->cut;
        files->restore();

        const std::map<QString, int> sentBefore = delivered;
        auto after = journalOver(std::make_shared<native::PosixFiles>());
        Server second;
        for (const auto &record : runToEnd(after->pending(scope))) {
            if (json::boolean(*record.metadata, "rejected") == true) {
                continue;
            }
            const QString k = record.operation();
            const CoreWriteOutbox::Sender send = [&second, &delivered, &routed, k](CoreWriteRecord r,
                                                     CoreWriteOutbox::RouteCallback saveRoute) -> Task<Json> {
                return sendCounted(&second, &delivered, &routed, k, std::move(r), std::move(saveRoute));
            };
            runToEnd(after->execute(send, record.body, post, k, clients, rejectedByServer, scope));
        }
        for (const QString &k : told) {
            EXPECT_EQ(delivered[k], sentBefore.count(k) ? sentBefore.at(k) : 0) << k.toStdString();
            EXPECT_GE(delivered[k], 1) << k.toStdString();
        }
        for (const QString &k : routed) {
            if (k != QStringLiteral("refused")) {
                EXPECT_GE(delivered[k], 1) << k.toStdString() << " was routed and is lost";
            }
        }
        for (const auto &record : runToEnd(after->pending(scope))) {
            EXPECT_TRUE(json::boolean(*record.metadata, "rejected") == true)
                << record.operation().toStdString();
        }
        if (!wasCut) {
            EXPECT_EQ(told, (std::set<QString> { QStringLiteral("answered"), QStringLiteral("again") }));
            break;
        }
    }
}

// The files beneath, noting the folders holding a rename that no flush has covered yet.
class FlushWatch final : public native::LocalFiles {
public:
    std::set<QString> unflushed;
    void makeFolder(const QString &path) override { inner_.makeFolder(path); }
    std::optional<QByteArray> read(const QString &path) override { return inner_.read(path); }
    void writeDurably(const QString &path, const QByteArray &bytes) override
    {
        inner_.writeDurably(path, bytes);
    }
    void replace(const QString &from, const QString &to) override
    {
        inner_.replace(from, to);
        unflushed.erase(QFileInfo(to).path());
    }
    void replaceUnsynced(const QString &from, const QString &to) override
    {
        inner_.replaceUnsynced(from, to);
        unflushed.insert(QFileInfo(to).path());
    }
    bool remove(const QString &path) override { return inner_.remove(path); }
    bool exists(const QString &path) override { return inner_.exists(path); }
    std::unique_ptr<native::LockFile> openLock(const QString &path) override { return inner_.openLock(path); }

private:
    native::PosixFiles inner_;
};

Task<Json> sendWatched(Server *server, FlushWatch *files, std::vector<bool> *flushed, bool failFirst,
    CoreWriteRecord record, CoreWriteOutbox::RouteCallback saveRoute)
{
    if (failFirst && flushed->empty() && record.route() == QStringLiteral("auto")) {
        flushed->push_back(files->unflushed.empty());
        throw TimeoutError("nothing sent");
    }
    if (record.route() == QStringLiteral("auto")) {
        co_await saveRoute(server->route, server->origin);
    }
    // The moment the write would leave: every rename of its entry is flushed.
    flushed->push_back(files->unflushed.empty());
    co_return co_await sendTo(server, std::move(record), std::move(saveRoute));
}

TEST_F(JournalTest, TheEntryIsFlushedBeforeItIsSentAndTheReceiptBeforeTheAnswer)
{
    const struct {
        const char *name;
        bool failFirst; // the first attempt fails before its route is saved, and nothing is sent
        bool timeoutAfterRoute; // the first attempt fails after its route is saved
    } cases[] = {
        { "a new write", false, false },
        { "a retry with its route fixed", false, true },
        { "a retry with its route still open", true, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir run;
        auto files = std::make_shared<FlushWatch>();
        auto store = std::make_shared<EncryptedPendingUploadStore>(
            vault, files, run.path() + QStringLiteral("/pending-direct-uploads"));
        CoreWriteJournal j(store,
            CoreWriteJournal::lockRunner(
                RecoveryStore(files, run.path() + QStringLiteral("/rarade_recovery"))));
        Server watched;
        std::vector<bool> flushed;
        const CoreWriteOutbox::Sender send
            = [&](CoreWriteRecord record, CoreWriteOutbox::RouteCallback saveRoute) -> Task<Json> {
            return sendWatched(
                &watched, files.get(), &flushed, c.failFirst, std::move(record), std::move(saveRoute));
        };
        const Json body = parsed(R"({"name":"A"})");
        if (c.failFirst || c.timeoutAfterRoute) {
            watched.fail = c.timeoutAfterRoute ? std::make_exception_ptr(TimeoutError("lost")) : nullptr;
            EXPECT_THROW(
                runToEnd(j.execute(send, body, post, QStringLiteral("k"), clients, rejectedByServer, scope)),
                TimeoutError);
            // The caller hears the write is kept: its entry must already survive a crash.
            EXPECT_TRUE(files->unflushed.empty());
            watched.fail = nullptr;
        }
        runToEnd(j.execute(send, body, post, QStringLiteral("k"), clients, rejectedByServer, scope));
        EXPECT_EQ(watched.received[QStringLiteral("k")], 1);
        EXPECT_EQ(flushed.size(), c.failFirst || c.timeoutAfterRoute ? 2u : 1u);
        // Before any send after the first failure, and before the answer, nothing is left unflushed.
        for (size_t i = c.failFirst ? 1 : 0; i < flushed.size(); ++i) {
            EXPECT_TRUE(flushed[i]) << i;
        }
        EXPECT_TRUE(files->unflushed.empty());
    }
}

} // namespace
} // namespace rarade::offline
