/*
 * Runs the recovery queue against a fake server, an in-memory vault and a temporary folder,
 * driving each task to its end before looking at the result. Checks compare three places that have
 * to agree: the items in memory, the sealed file in the folder, and the key in the vault. The file
 * is read and opened directly, not through the queue, so a wrong save cannot hide behind correct
 * memory. A restart is played by making a new session and queue over the same vault and folder.
 */
#include "app/net/api/api_failure.h"
#include "app/offline/recovery_queue.h"
#include "app/offline/sealed_box.h"
#include "tests/support/json_reply.h"
#include "tests/support/signed_in_session.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>

namespace rarade::offline {
namespace {

using test::FakeOfficeServer;
using test::FakeReply;
using test::FakeRequest;
using test::jsonReply;
using test::runToEnd;

const QByteArray manualPath = QByteArrayLiteral("/api/v1/documents/manual/raw");
// Lower case matters here: the refusal test turns this same text into upper case and expects it to
// be rejected.
const QString ticket = QStringLiteral("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0");

// Returns the ApiFailure the task ends with, so a test can compare its code. A task that succeeds
// marks the test as failed and yields a placeholder, while any other exception passes through to
// the caller.
template<class T> ApiFailure failureOf(Task<T> task)
{
    try {
        runToEnd(std::move(task));
    } catch (const ApiFailure &failure) {
        return failure;
    }
    ADD_FAILURE() << "no ApiFailure";
    return ApiFailure(QStringLiteral("none"));
}

// The order of the two keys is part of an item's identity, as the duplicate test shows by swapping
// them, so keep case_id first.
Json titled(const char *title)
{
    return Json { { "case_id", "7" }, { "title", title } };
}

class RecoveryQueueTest : public ::testing::Test {
protected:
    // A session of user 7 over the vault, as after a start of the application.
    std::unique_ptr<AppSession> signIn(std::shared_ptr<MemoryVault> vault, int user = 7)
    {
        return test::signedInSession(server_, std::move(vault), test::userPrincipal(user), time_);
    }
    // Builds a new store on every call, yet the same session gets the same queue object back, so
    // tests may call this repeatedly without losing loaded state.
    std::shared_ptr<RecoveryQueue> queueOf(AppSession &session)
    {
        return RecoveryQueue::of(session, RecoveryStore(native::PosixFiles::system(), dir_.path()));
    }
    QString filePath(const RecoveryQueue &queue) const
    {
        return dir_.path() + QLatin1Char('/') + queue.namespace_() + QStringLiteral(".queue");
    }
    // Gives the raw sealed bytes, or nullopt when the file cannot be opened. Comparing these bytes
    // before and after an operation shows whether it touched the file.
    std::optional<QByteArray> fileOf(const RecoveryQueue &queue) const
    {
        QFile file(filePath(queue));
        if (!file.open(QIODevice::ReadOnly)) {
            return std::nullopt;
        }
        return file.readAll();
    }
    // Reads the vault itself and not the queue, so looking for the key can never cause one to be
    // made.
    std::optional<QString> keyOf(MemoryVault &vault, const RecoveryQueue &queue)
    {
        return runToEnd(vault.read(RecoveryQueue::vaultKey(queue.namespace_())));
    }
    // The items as the file holds them, opened with the vault's key.
    std::vector<RecoveryItem> stored(MemoryVault &vault, const RecoveryQueue &queue)
    {
        const auto key = keyOf(vault, queue);
        const auto file = fileOf(queue);
        if (!key || !file) {
            ADD_FAILURE() << "no key or no file";
            return {};
        }
        // The vault holds the key as Base64 text, so it is decoded first. The namespace is passed
        // along with the key and the sealed bytes.
        return openRecoveryQueue(QByteArray::fromBase64(key->toLatin1()), queue.namespace_(), *file);
    }

    ManualTime time_;
    FakeOfficeServer server_;
    QTemporaryDir dir_;
    // Has to stay below server_: members are initialized in the order of declaration, and this
    // initializer uses the server.
    std::shared_ptr<MemoryVault> vault_ = test::startedVault(server_);
};

TEST_F(RecoveryQueueTest, FirstInitializeMakesTheKeyAndWritesNoFile)
{
    auto session = signIn(vault_);
    auto queue = queueOf(*session);
    EXPECT_EQ(queue.get(), queueOf(*session).get());
    // The namespace is the SHA-256 of a compact JSON array of three strings: the server's address,
    // "12345" and the user id "7". It names both the file and the vault entry, so changing this
    // text would leave existing queues unfound.
    EXPECT_EQ(queue->namespace_(),
        sha256Hex(QByteArray("[\"") + server_.baseUrl() + QByteArray("\",\"12345\",\"7\"]")));
    // Obtaining a queue has no effect on the vault; the key appears with the first initialize.
    EXPECT_FALSE(keyOf(*vault_, *queue));

    runToEnd(queue->initialize());
    const auto key = keyOf(*vault_, *queue);
    ASSERT_TRUE(key);
    // The default decoding skips characters outside the alphabet, which would let a damaged key
    // text pass. This option makes them an error.
    const auto decoded
        = QByteArray::fromBase64Encoding(key->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded.decoded.size(), 32);
    EXPECT_TRUE(queue->loaded());
    EXPECT_TRUE(queue->items().empty());
    EXPECT_FALSE(fileOf(*queue));

    const RecoveryItem item = runToEnd(queue->add(QStringLiteral("a.pdf"), "%PDF-1", titled("A")));
    EXPECT_EQ(item.state, QStringLiteral("queued"));
    EXPECT_EQ(item.fingerprint, sha256Hex(QByteArray("%PDF-1")));
    // Adding must reuse the key that initialize made, because a second key would no longer match
    // what the vault held before.
    EXPECT_EQ(keyOf(*vault_, *queue), key);
    ASSERT_EQ(stored(*vault_, *queue).size(), 1u);

    // Another user of the same installation has a queue, a file and a key of its own.
    auto other = signIn(test::startedVault(server_), 8);
    // Both users share the folder, so only the differing namespace keeps their files apart.
    auto theirs = queueOf(*other);
    EXPECT_NE(theirs->namespace_(), queue->namespace_());
    runToEnd(theirs->initialize());
    EXPECT_TRUE(theirs->items().empty());
}

// A new key must not be made while an old file exists: saving under it would replace items that
// the old key could still open.
TEST_F(RecoveryQueueTest, AFileWithoutItsKeyLocksEveryOperationAndStaysAsItWas)
{
    {
        auto session = signIn(vault_);
        auto queue = queueOf(*session);
        (void)runToEnd(queue->add(QStringLiteral("a.pdf"), "one", titled("A")));
    }
    auto session = signIn(vault_);
    auto queue = queueOf(*session);
    const QString entry = RecoveryQueue::vaultKey(queue->namespace_());
    const QString oldKey = *keyOf(*vault_, *queue);
    const QByteArray before = *fileOf(*queue);
    // The key goes after the queue object exists but before its first load, so each operation
    // below has to load and runs into the absent key by itself.
    runToEnd(vault_->delete_(entry));

    const std::vector<std::pair<const char *, std::function<Task<>()>>> operations = {
        { "initialize", [&] { return queue->initialize(); } },
        { "add",
            [&]() -> Task<> {
                // The queue is handed over as a parameter because parameters are copied into the
                // coroutine's frame, whereas captures live in the lambda object, which is gone
                // once the call returns. The wrapper also drops the item so that the task fits the
                // table's Task<> type.
                return [](std::shared_ptr<RecoveryQueue> q) -> Task<> {
                    auto item = co_await q->add(QStringLiteral("b.pdf"), "two", Json::object());
                    (void)item;
                }(queue);
            } },
        { "resume", [&] { return queue->resume(); } },
        { "discard", [&] { return queue->discard(QStringLiteral("any")); } },
    };
    for (const auto &[name, operation] : operations) {
        SCOPED_TRACE(name);
        EXPECT_EQ(failureOf(operation()).code(), QStringLiteral("queueLocked"));
        // A refused operation leaves neither a changed file nor a fresh key, so the next row
        // starts from the same state and putting the old key back would still open the file.
        EXPECT_EQ(fileOf(*queue), before);
        EXPECT_FALSE(runToEnd(vault_->read(entry)));
        EXPECT_TRUE(queue->items().empty());
    }
    EXPECT_EQ(server_.requestCount(manualPath), 0);

    // Without the file as well the queue starts afresh, under a new key.
    ASSERT_TRUE(QFile::remove(filePath(*queue)));
    runToEnd(queue->initialize());
    EXPECT_TRUE(queue->items().empty());
    ASSERT_TRUE(runToEnd(vault_->read(entry)));
    EXPECT_NE(*runToEnd(vault_->read(entry)), oldKey);
}

TEST_F(RecoveryQueueTest, KeysThatAreNotThirtyTwoBytesOrFilesThatDoNotOpenLockTheQueue)
{
    {
        auto session = signIn(vault_);
        (void)runToEnd(queueOf(*session)->add(QStringLiteral("a.pdf"), "one", titled("A")));
    }
    auto session = signIn(vault_);
    auto queue = queueOf(*session);
    const QString entry = RecoveryQueue::vaultKey(queue->namespace_());
    const QString goodKey = *keyOf(*vault_, *queue);
    const QByteArray goodFile = *fileOf(*queue);

    struct Case {
        const char *what;
        QString key;
        QByteArray file;
    };
    // Each row spoils one thing. The first key is valid Base64 but decodes to 31 bytes, the second
    // has the right length but did not seal this file. The third row puts four characters in front
    // of the mac value while the text stays valid JSON, and the last lacks its closing brace.
    const Case cases[] = {
        { "31-byte key", QString::fromLatin1(QByteArray(31, 'k').toBase64()), goodFile },
        { "another queue's key", QString::fromLatin1(QByteArray(32, 'k').toBase64()), goodFile },
        { "tag changed", goodKey, QByteArray(goodFile).replace("\"mac\":\"", "\"mac\":\"AAAA") },
        { "not JSON", goodKey, "{\"version\":1" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Key and file are both written again for each row, so nothing from the row before
        // remains.
        runToEnd(vault_->write(entry, c.key));
        QFile file(filePath(*queue));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.file);
        file.close();
        EXPECT_EQ(failureOf(queue->initialize()).code(), QStringLiteral("queueLocked"));
        EXPECT_EQ(fileOf(*queue), c.file);
        EXPECT_FALSE(queue->loaded());
    }
    // A key that is not Base64 text is a format error of its own.
    runToEnd(vault_->write(entry, QStringLiteral("not base64!")));
    // The file on disk is still the broken one of the last row, so getting FormatError and not
    // queueLocked shows that the key text is checked before the file's content.
    EXPECT_THROW(runToEnd(queue->initialize()), FormatError);
}

TEST_F(RecoveryQueueTest, TheSameFileFieldsAndKindAreQueuedOnce)
{
    auto session = signIn(vault_);
    auto queue = queueOf(*session);
    const RecoveryItem first = runToEnd(queue->add(QStringLiteral("a.pdf"), "same", titled("A")));
    const QByteArray file = *fileOf(*queue);
    // The file name does not count towards identity: the second add returns the first item, still
    // named a.pdf, and saves nothing.
    const RecoveryItem again = runToEnd(queue->add(QStringLiteral("renamed.pdf"), "same", titled("A")));
    EXPECT_EQ(again.operation, first.operation);
    EXPECT_EQ(again.fileName, QStringLiteral("a.pdf"));
    EXPECT_EQ(queue->items().size(), 1u);
    EXPECT_EQ(fileOf(*queue), file);

    // Another title, another key order of the fields, or another kind make new items.
    (void)runToEnd(queue->add(QStringLiteral("a.pdf"), "same", titled("B")));
    (void)runToEnd(
        queue->add(QStringLiteral("a.pdf"), "same", Json { { "title", "A" }, { "case_id", "7" } }));
    RecoveryAddOptions support;
    support.kind = QStringLiteral("support");
    (void)runToEnd(queue->add(QStringLiteral("a.pdf"), "same",
        Json { { "case_id", "7" }, { "title", "A" }, { "ticket_id", json::toStd(ticket) } }, support));
    // Four items: the first one, the one titled B, the one with swapped keys and the support one.
    // The renamed file added none.
    EXPECT_EQ(queue->items().size(), 4u);
    EXPECT_EQ(stored(*vault_, *queue).size(), 4u);
}

TEST_F(RecoveryQueueTest, EightItemsAndTwentyFourMebibytesAtMost)
{
    auto session = signIn(vault_);
    auto queue = queueOf(*session);
    std::vector<RecoveryItem> queued;
    for (int i = 0; i < 8; ++i) {
        // The contents are the digits 0 to 7, since equal content with equal fields would be
        // merged and the queue would never fill.
        queued.push_back(runToEnd(queue->add(QStringLiteral("f.pdf"), QByteArray::number(i), titled("T"))));
    }
    const QByteArray full = *fileOf(*queue);
    EXPECT_EQ(failureOf(queue->add(QStringLiteral("f.pdf"), "ninth", titled("T"))).code(),
        QStringLiteral("queueLimit"));
    // Duplicates are looked for before the limit is applied, so a full queue still answers with
    // the item it already holds.
    EXPECT_EQ(runToEnd(queue->add(QStringLiteral("f.pdf"), "3", titled("T"))).operation, queued[3].operation);
    EXPECT_EQ(queue->items().size(), 8u);
    EXPECT_EQ(fileOf(*queue), full);

    for (const RecoveryItem &item : queued) {
        runToEnd(queue->discard(item.operation));
    }
    // Discarding the last item leaves a file with an empty list and does not remove the file;
    // stored() would report a failure without one.
    EXPECT_TRUE(stored(*vault_, *queue).empty());
    // A document of exactly 16 MiB is taken; with it, 8 MiB and one byte more pass the 24 MiB.
    (void)runToEnd(queue->add(QStringLiteral("big.pdf"), QByteArray(16'777'216, 'a'), titled("T")));
    // 16,777,216 + 8,388,609 = 25,165,825 bytes, one more than 24 MiB. The second document is well
    // below its own limit of 16 MiB, so it is the sum that refuses it.
    EXPECT_EQ(failureOf(queue->add(QStringLiteral("b.pdf"), QByteArray(8'388'609, 'b'), titled("T"))).code(),
        QStringLiteral("queueLimit"));
    EXPECT_EQ(queue->items().size(), 1u);
}

TEST_F(RecoveryQueueTest, RefusedFilesStoreNothing)
{
    auto session = signIn(vault_);
    auto queue = queueOf(*session);
    const Json withTicket = Json { { "ticket_id", json::toStd(ticket) } };
    struct Case {
        const char *what;
        qint64 size;
        const char *kind;
        Json fields;
        const char *code;
    };
    // The sizes lie one byte above each limit: 16,777,216 + 1 for documents and 8,388,608 + 1 for
    // support files. Empty content shares the code fileTooLarge, so callers cannot tell the two
    // apart by code.
    const Case cases[] = {
        { "document over 16 MiB", 16'777'217, "document", Json::object(), "fileTooLarge" },
        { "empty document", 0, "document", Json::object(), "fileTooLarge" },
        { "support over 8 MiB", 8'388'609, "support", withTicket, "fileTooLarge" },
        { "empty support file", 0, "support", withTicket, "fileTooLarge" },
        { "another kind", 10, "picture", Json::object(), "invalid_response" },
        { "support without a ticket", 10, "support", Json::object(), "invalid_response" },
        { "upper-case ticket", 10, "support", Json { { "ticket_id", json::toStd(ticket.toUpper()) } },
            "invalid_response" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RecoveryAddOptions options;
        options.kind = QString::fromLatin1(c.kind);
        EXPECT_EQ(
            failureOf(queue->add(QStringLiteral("f.pdf"), QByteArray(c.size, 'x'), c.fields, options)).code(),
            QString::fromLatin1(c.code));
        EXPECT_TRUE(queue->items().empty());
        EXPECT_FALSE(fileOf(*queue));
    }
}

TEST_F(RecoveryQueueTest, ResumeOutcomesOfTheFirstUpload)
{
    struct Case {
        const char *what;
        FakeReply first;
        const char *state; // of the first item; "" when it was confirmed
        const char *failure;
        int requests; // uploads the walk made
        bool signedOut;
    };
    // Rejections with 403, 404 or 409 need a review, while 429, 500 and answers that do not
    // confirm the upload are left for a retry. Only 403, 429 and 401 end the walk before the
    // second item. A duplicate counts as confirmed even without a source.
    const Case cases[] = {
        { "404 goes on", jsonReply(R"({"error":{"code":"not_found"}})", 404), "reviewRequired", "not_found",
            2, false },
        { "409 goes on", jsonReply(R"({"error":{"code":"conflict"}})", 409), "reviewRequired", "conflict", 2,
            false },
        { "403 stops", jsonReply(R"({"error":{"code":"forbidden"}})", 403), "reviewRequired", "forbidden", 1,
            false },
        { "429 stops", jsonReply(R"({"error":{"code":"rate_limited"}})", 429), "retryRequired",
            "rate_limited", 1, false },
        { "500 goes on", jsonReply(R"({})", 500), "retryRequired", "error", 2, false },
        { "401 stops", jsonReply(R"({"error":{"code":"unauthorized"}})", 401), "sessionRequired",
            "unauthorized", 1, true },
        { "foreign answer", jsonReply(R"({"id":"d-1","source":"upload"})"), "retryRequired",
            "invalid_response", 2, false },
        { "empty id", jsonReply(R"({"id":"","source":"manual"})"), "retryRequired", "invalid_response", 2,
            false },
        { "a duplicate confirms", jsonReply(R"({"id":"d-1","duplicate":true})"), "", "", 2, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto uploads = std::make_shared<std::atomic<int>>(0);
        // The counter is shared because the handler stays registered with the server after this
        // round's locals are gone. The first upload gets the row's reply, later ones are
        // confirmed.
        server_.route("POST", manualPath, [uploads, first = c.first](const FakeRequest &) {
            return ++*uploads == 1 ? first : jsonReply(R"({"id":"d-2","source":"manual"})");
        });
        // Each row has its own folder and vault, because items kept by one row would otherwise be
        // uploaded in the next.
        QTemporaryDir dir;
        auto vault = test::startedVault(server_);
        auto session = signIn(vault);
        auto queue = RecoveryQueue::of(*session, RecoveryStore(native::PosixFiles::system(), dir.path()));
        const RecoveryItem one = runToEnd(queue->add(QStringLiteral("one.pdf"), "1", titled("One")));
        const RecoveryItem two = runToEnd(queue->add(QStringLiteral("two.pdf"), "2", titled("Two")));

        runToEnd(queue->resume());
        EXPECT_EQ(*uploads, c.requests);
        EXPECT_EQ(bool(session->principal()), !c.signedOut);

        const auto key = runToEnd(vault->read(RecoveryQueue::vaultKey(queue->namespace_())));
        QFile file(dir.path() + QLatin1Char('/') + queue->namespace_() + QStringLiteral(".queue"));
        ASSERT_TRUE(key && file.open(QIODevice::ReadOnly));
        const auto kept
            = openRecoveryQueue(QByteArray::fromBase64(key->toLatin1()), queue->namespace_(), file.readAll());
        std::vector<std::pair<QString, std::optional<QString>>> expected;
        // A confirmed item is removed from the queue, so an empty state expects no entry for it.
        if (*c.state) {
            expected.emplace_back(QString::fromLatin1(c.state), QString::fromLatin1(c.failure));
        }
        // One request means the walk stopped before the second item, which stays queued with no
        // failure. For the 403 row this gives reviewRequired with forbidden, then queued; after a
        // 404 the second upload was confirmed, so just one entry is left.
        if (c.requests == 1) {
            expected.emplace_back(QStringLiteral("queued"), std::nullopt);
        }
        std::vector<std::pair<QString, std::optional<QString>>> states;
        for (const RecoveryItem &item : kept) {
            states.emplace_back(item.state, item.failure);
        }
        EXPECT_EQ(states, expected);
        // A session that ended forgets the items in memory; the file keeps them.
        EXPECT_EQ(queue->items().size(), c.signedOut ? 0u : kept.size());
        if (c.signedOut) {
            EXPECT_FALSE(queue->loaded());
            EXPECT_EQ(failureOf(queue->resume()).code(), QStringLiteral("unauthorized"));
        }
        (void)one;
        (void)two;
    }
}

TEST_F(RecoveryQueueTest, UploadBodiesPathsAndKeys)
{
    auto session = signIn(vault_);
    auto queue = queueOf(*session);
    RecoveryAddOptions support;
    support.kind = QStringLiteral("support");
    // An operation id given by the caller is kept and later sent as the Idempotency-Key header.
    support.operation = QStringLiteral("ticket-op-1");
    const QByteArray supportPath = "/api/v1/support/tickets/" + ticket.toLatin1() + "/attachments/raw";
    // An answer without "source" confirms a support attachment but not a document.
    server_.route("POST", manualPath, jsonReply(R"({"id":"d-1"})"));
    server_.route("POST", supportPath, jsonReply(R"({"id":"a-1"})"));

    // The file_name field collides on purpose with the one the upload sets from the item's own
    // name.
    const Json fields = Json { { "case_id", "7" }, { "file_name", "shadowed" }, { "title", "T" } };
    const RecoveryItem document = runToEnd(queue->add(QStringLiteral("doc.pdf"), "doc", fields));
    (void)runToEnd(queue->add(QStringLiteral("log.txt"), "log",
        Json { { "ticket_id", json::toStd(ticket) }, { "note", "n" } }, support));
    runToEnd(queue->resume());

    const auto requests = server_.requests();
    std::vector<FakeRequest> uploads;
    // Requests other than the uploads may have reached the server too, so only the POSTs are
    // compared.
    std::copy_if(requests.begin(), requests.end(), std::back_inserter(uploads),
        [](const FakeRequest &r) { return r.method == "POST"; });
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(uploads[0].path, manualPath);
    EXPECT_EQ(uploads[0].header("Idempotency-Key"), document.operation.toLatin1());
    const Json documentBody = Json::parse(uploads[0].body.toStdString());
    std::vector<std::string> keys;
    for (const auto &[key, value] : documentBody.items()) {
        keys.push_back(key);
    }
    // The item's fields come first in their own order, followed by the three added keys.
    // Overwriting file_name keeps its second place and replaces just the value.
    EXPECT_EQ(keys,
        (std::vector<std::string> {
            "case_id", "file_name", "title", "content_base64", "operation_id", "expected_sha256" }));
    EXPECT_EQ(documentBody.at("file_name"), "doc.pdf");
    EXPECT_EQ(documentBody.at("content_base64"), "ZG9j");
    EXPECT_EQ(documentBody.at("operation_id"), json::toStd(document.operation));
    EXPECT_EQ(documentBody.at("expected_sha256"), json::toStd(sha256Hex(QByteArray("doc"))));

    EXPECT_EQ(uploads[1].path, supportPath);
    EXPECT_EQ(uploads[1].header("Idempotency-Key"), QByteArray("ticket-op-1"));
    const Json supportBody = Json::parse(uploads[1].body.toStdString());
    // The ticket id is already in the path, so it is taken out of the body.
    EXPECT_FALSE(supportBody.contains("ticket_id"));
    EXPECT_EQ(supportBody.at("note"), "n");

    // The support item was confirmed and removed. The document's answer had no source, so it
    // stays, and that failure did not keep the walk from reaching the support item.
    ASSERT_EQ(queue->items().size(), 1u);
    EXPECT_EQ(queue->items()[0].operation, document.operation);
    EXPECT_EQ(queue->items()[0].failure, QStringLiteral("invalid_response"));
}

TEST_F(RecoveryQueueTest, SigningOutForgetsTheItemsAndSigningInAgainShowsThem)
{
    server_.route("POST", "/api/v1/auth/logout", jsonReply("{}"));
    auto session = signIn(vault_);
    auto queue = queueOf(*session);
    const RecoveryItem item = runToEnd(queue->add(QStringLiteral("a.pdf"), "one", titled("A")));
    runToEnd(session->logout());
    // The queue may drop its items after logout has already returned, so the event loop runs until
    // that shows.
    ASSERT_TRUE(test::processUntil([&] { return !queue->loaded(); }));
    EXPECT_TRUE(queue->items().empty());
    EXPECT_EQ(failureOf(queue->initialize()).code(), QStringLiteral("unauthorized"));

    // The next start of the application, signed in as the same user again.
    runToEnd(vault_->write(QStringLiteral("token"), QStringLiteral("tok-2")));
    auto again = signIn(vault_);
    auto reopened = queueOf(*again);
    // Logging out leaves the queue's key in the vault; without it the file could not be opened
    // here.
    runToEnd(reopened->initialize());
    ASSERT_EQ(reopened->items().size(), 1u);
    EXPECT_EQ(reopened->items()[0].operation, item.operation);
}

TEST_F(RecoveryQueueTest, AnUnreachableServerStopsTheWalkAtTheFirstItem)
{
    // This test has a server of its own so that it can destroy it midway without touching the
    // fixture's.
    auto offline = std::make_unique<FakeOfficeServer>();
    auto vault = test::startedVault(*offline);
    auto session = test::signedInSession(*offline, vault, test::userPrincipal(7), time_);
    auto queue = queueOf(*session);
    (void)runToEnd(queue->add(QStringLiteral("one.pdf"), "1", titled("One")));
    (void)runToEnd(queue->add(QStringLiteral("two.pdf"), "2", titled("Two")));
    offline.reset();

    runToEnd(queue->resume());
    const auto items = queue->items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].state, QStringLiteral("retryRequired"));
    EXPECT_EQ(items[0].failure, QStringLiteral("offline"));
    // With the server out of reach the second item is not attempted, so it keeps its state and
    // carries no failure.
    EXPECT_EQ(items[1].state, QStringLiteral("queued"));
    EXPECT_EQ(stored(*vault, *queue)[0].state, QStringLiteral("retryRequired"));
}

// Turns a completion into a task that ends with it. The argument is taken by value so that the
// coroutine's frame holds its own copy while suspended.
Task<> waitFor(Completion<> done)
{
    co_await done;
}

TEST_F(RecoveryQueueTest, AFailedSaveKeepsTheFileAndTheItemsAsTheyWere)
{
    auto session = signIn(vault_);
    auto failWrites = std::make_shared<bool>(false);
    // The hook returns an errno value, and 0 lets the operation through. Only writing and
    // replacing fail, so loading and locking work as usual and the error comes from the save.
    native::FaultHook hook = [failWrites](native::FileOperation operation, const QString &) {
        const bool writing
            = operation == native::FileOperation::Write || operation == native::FileOperation::Replace;
        return *failWrites && writing ? EIO : 0;
    };
    auto queue
        = RecoveryQueue::of(*session, RecoveryStore(std::make_shared<native::PosixFiles>(hook), dir_.path()));
    const RecoveryItem kept = runToEnd(queue->add(QStringLiteral("a.pdf"), "one", titled("A")));
    const QByteArray before = *fileOf(*queue);

    *failWrites = true;
    // A failed save surfaces differently by operation: add reports queueLocked, while discard lets
    // the FileSystemError through. In both cases the items in memory go back to what the file
    // holds.
    EXPECT_EQ(failureOf(queue->add(QStringLiteral("b.pdf"), "two", titled("B"))).code(),
        QStringLiteral("queueLocked"));
    EXPECT_EQ(queue->items().size(), 1u);
    EXPECT_THROW(runToEnd(queue->discard(kept.operation)), FileSystemError);
    ASSERT_EQ(queue->items().size(), 1u);
    EXPECT_EQ(queue->items()[0].operation, kept.operation);
    EXPECT_EQ(fileOf(*queue), before);

    *failWrites = false;
    // The same queue object works again once writes succeed, so a failed save does not lock it for
    // good.
    runToEnd(queue->discard(kept.operation));
    EXPECT_TRUE(stored(*vault_, *queue).empty());
}

TEST_F(RecoveryQueueTest, ALockHeldElsewhereFailsTheOperationAtOnceAndTheNextOneRuns)
{
    auto session = signIn(vault_);
    auto queue = queueOf(*session);
    const RecoveryStore other(native::PosixFiles::system(), dir_.path());
    Completion<> release;
    const std::function<Task<>()> hold = [release] { return waitFor(release); };
    // The task is kept and not run to its end, since it holds the lock until release completes.
    // The copy captured by the lambda shares its state with release.
    auto holding = other.withRecoveryFileLock<void>(queue->namespace_(), hold);
    EXPECT_THROW(runToEnd(queue->initialize()), FileSystemError);
    EXPECT_FALSE(queue->loaded());
    // The file lock comes before the vault: an operation that cannot get it makes no key.
    EXPECT_FALSE(keyOf(*vault_, *queue));
    release.complete();
    runToEnd(std::move(holding));
    runToEnd(queue->initialize());
    EXPECT_TRUE(queue->loaded());
}

TEST_F(RecoveryQueueTest, OperationsRunOneAfterAnotherInTheOrderAsked)
{
    // The queue sees the vault through the gate, while the checks below read vault_ directly and
    // are not held up.
    auto vault = std::make_shared<test::GatedVault>(vault_);
    auto session = test::signedInSession(server_, vault, test::userPrincipal(7), time_);
    auto queue = queueOf(*session);
    vault->hold();
    auto first = queue->initialize();
    auto second = queue->add(QStringLiteral("a.pdf"), "one", titled("A"));
    auto third = queue->add(QStringLiteral("b.pdf"), "two", titled("B"));
    // The condition is never true, so the loop runs for the full 20 ms and gives an operation that
    // started too early time to show itself.
    test::processUntil([] { return false; }, std::chrono::milliseconds(20));
    // The first load waits for the vault; the adds have not started, so no second key is made.
    EXPECT_FALSE(keyOf(*vault_, *queue));
    EXPECT_FALSE(fileOf(*queue));
    vault->release();
    runToEnd(std::move(first));
    const RecoveryItem a = runToEnd(std::move(second));
    const RecoveryItem b = runToEnd(std::move(third));
    const auto kept = stored(*vault_, *queue);
    // The order in the file follows the order of the calls, which is also the order in which
    // resume uploads.
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].operation, a.operation);
    EXPECT_EQ(kept[1].operation, b.operation);
}

} // namespace
} // namespace rarade::offline
