/*
 * Exercises the encrypted record store on a real temporary folder, with an in-memory vault for the
 * scope keys. The tests go through put, get, remove and ids, then look behind them at the files
 * and the vault entry to check what was really written. Several stores often share one folder and
 * vault, which shows what a store keeps to itself and what it must read from disk. Files placed by
 * hand need the scope's folder to exist, so such tests first make the store use that scope, often
 * with a plain ids() call. The last test repeats a short scenario with a failure at each step in
 * turn.
 */
#include "app/offline/base64_member.h"
#include "app/offline/encrypted_pending_upload_store.h"
#include "app/offline/sealed_box.h"
#include "tests/offline/offline_test_support.h"
#include "tests/support/run_to_end.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace rarade::offline {
namespace {

using test::runToEnd;

// Gives 64 lower-case hex digits, the form the store demands of scopes and ids.
QString digest(const char *text)
{
    return sha256Hex(QByteArray(text));
}

const QString scopeA = digest("scope A");
const QString scopeB = digest("scope B");
const QString idOne = digest("one");
const QString idTwo = digest("two");

// The bytes end at the first NUL of the text. The journalled time is left at its default.
PendingRecord record(const char *bytes, const char *kind = "upload")
{
    Json metadata = Json::object();
    metadata.emplace("kind", kind);
    return { QByteArray(bytes), metadata };
}

class RecordStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Shared by the stores of one test unless another vault is passed, so a later store can open
    // what an earlier one sealed.
    std::shared_ptr<MemoryVault> vault = std::make_shared<MemoryVault>();
    QString root() const { return dir.path() + QStringLiteral("/pending-direct-uploads"); }
    // Each call makes a new store that has not yet counted a folder or fetched a key. A test uses
    // this when changes made behind a store's back must be noticed.
    std::shared_ptr<EncryptedPendingUploadStore> store(
        native::FaultHook hook = {}, std::shared_ptr<TokenVault> v = {})
    {
        return std::make_shared<EncryptedPendingUploadStore>(
            v ? v : vault, std::make_shared<native::PosixFiles>(std::move(hook)), root());
    }
    // Repeats the store's layout on disk, root/scope/id.queue, so tests can reach a record's file
    // directly.
    QString path(const QString &scope, const QString &id) const
    {
        return root() + QLatin1Char('/') + scope + QLatin1Char('/') + id + QStringLiteral(".queue");
    }
    // A record file by name only: the count limit looks at names, not content.
    void placeFile(const QString &scope, const QString &name) const
    {
        // The file is empty, and the scope's folder must exist already, since opening a file does
        // not create it.
        QFile file(root() + QLatin1Char('/') + scope + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
};

// Checks the exact text and, through Expected, the type of the failure. With the default type any
// Error will do. An exception that is not an Error passes through and fails the test in the
// framework.
template<class Expected = Error> void expectFailure(const std::function<void()> &call, const char *text)
{
    try {
        call();
        ADD_FAILURE() << "no failure, expected " << text;
    } catch (const Error &error) {
        EXPECT_STREQ(error.what(), text);
        EXPECT_NE(dynamic_cast<const Expected *>(&error), nullptr) << "another type: " << text;
    }
}

TEST_F(RecordStoreTest, KeepsRecordsEncryptedPerScope)
{
    auto files = store();
    // A missing record is no error, either to read or to remove.
    EXPECT_EQ(runToEnd(files->get(scopeA, idOne)), std::nullopt);
    runToEnd(files->remove(scopeA, idOne));
    runToEnd(files->put(scopeA, idTwo, record("second")));
    runToEnd(files->put(scopeA, idOne, record("first")));
    runToEnd(files->put(scopeA, idOne, record("first again")));
    const auto got = runToEnd(files->get(scopeA, idOne));
    ASSERT_TRUE(got);
    EXPECT_EQ(got->bytes, QByteArray("first again"));
    EXPECT_EQ(json::text(got->metadata, "kind"), QStringLiteral("upload"));

    std::vector<QString> sorted { idOne, idTwo };
    // The ids are expected in sorted order, although idTwo was stored first.
    std::sort(sorted.begin(), sorted.end());
    // Neither the key lock, a temporary file nor an upper-case name is a record.
    placeFile(scopeA, idOne + QStringLiteral(".00112233445566778899aabb.tmp"));
    placeFile(scopeA, idOne.toUpper() + QStringLiteral(".queue"));
    EXPECT_TRUE(QFile::exists(root() + QLatin1Char('/') + scopeA + QStringLiteral("/key.lock")));
    EXPECT_EQ(runToEnd(files->ids(scopeA)), sorted);

    QFile file(path(scopeA, idOne));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_FALSE(text.contains("first"));
    const Json outer = Json::parse(text.constBegin(), text.constEnd());
    std::vector<std::string> keys;
    for (const auto &member : outer.items()) {
        keys.push_back(member.key());
    }
    // This order is not alphabetical, so the check covers the order of the members in the file as
    // well as their names.
    EXPECT_EQ(keys, (std::vector<std::string> { "version", "nonce", "ciphertext", "mac" }));
    const auto key = vault->entries().find(EncryptedPendingUploadStore::vaultKey(scopeA));
    ASSERT_NE(key, vault->entries().end());
    // The vault holds the key as Base64 text of 32 bytes.
    EXPECT_EQ(QByteArray::fromBase64(key->second.toLatin1()).size(), 32);

    runToEnd(files->remove(scopeA, idTwo));
    EXPECT_EQ(runToEnd(files->ids(scopeA)), std::vector<QString> { idOne });
    EXPECT_TRUE(runToEnd(files->ids(scopeB)).empty());
}

// A record is sealed and encoded a piece at a time: whatever its size against the pieces, its file
// holds the sealed text the record's JSON object gives, and it reads back whole.
TEST_F(RecordStoreTest, RecordsOfEverySizeSealTheirWholeJsonText)
{
    // 196,608 is divisible by 3, so a full piece becomes 262,144 Base64 characters without
    // padding, and encoded pieces can be joined end to end.
    constexpr qsizetype piece = 3 * 65'536;
    struct Case {
        qsizetype size;
        qint64 journalled;
    };
    // The sizes lie on and beside the piece boundary and leave each remainder on division by 3:
    // none, one or two bytes over, which need no, two or one padding characters.
    const Case cases[] = { { 0, 0 }, { 1, 0 }, { 2, 7 }, { 3, 0 }, { piece - 1, 0 },
        { piece, 1'700'000'000'000'001 }, { piece + 1, 0 }, { 2 * piece + 2, 5 } };
    auto files = store();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size);
        QByteArray bytes(c.size, Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            // The second term keeps the pattern from repeating every 256 bytes: byte 0 is 0, while
            // byte 256 is 1792 + 1, which is 1 modulo 256. Pieces that were swapped or repeated
            // would therefore show.
            bytes[i] = char(i * 7 + i / 251);
        }
        Json metadata = Json::object();
        metadata.emplace("kind", "upload");
        // Quotes and Arabic letters make the sealed text depend on JSON escaping and UTF-8.
        metadata.emplace("name", "عقد \"الإيجار\".pdf");
        runToEnd(files->put(scopeA, idOne, PendingRecord { bytes, metadata, c.journalled }));

        QFile file(path(scopeA, idOne));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        const Json outer = Json::parse(text.constBegin(), text.constEnd());
        const auto key = vault->entries().find(EncryptedPendingUploadStore::vaultKey(scopeA));
        ASSERT_NE(key, vault->entries().end());
        // The box is opened here without the store, so the comparison sees the very text that was
        // sealed and not what get() makes of it.
        const SealedBox box { base64Member(outer, "nonce"), base64Member(outer, "ciphertext"),
            base64Member(outer, "mac") };
        // The texts are compared byte for byte, so members must be added in the store's order:
        // metadata, bytes, journalled.
        Json plain = Json::object();
        plain.emplace("metadata", Json(metadata));
        plain.emplace("bytes", bytes.toBase64().toStdString());
        // Zero means no time was recorded, and the member is then left out altogether.
        if (c.journalled != 0) {
            plain.emplace("journalled", c.journalled);
        }
        // The scope and id are part of what the seal authenticates, so a record opens only under
        // its own name.
        EXPECT_EQ(open(QByteArray::fromBase64(key->second.toLatin1()), box,
                      (scopeA + QLatin1Char('/') + idOne).toUtf8()),
            json::compact(plain));

        const auto got = runToEnd(files->get(scopeA, idOne));
        ASSERT_TRUE(got);
        EXPECT_EQ(got->bytes, bytes);
        EXPECT_EQ(got->metadata, metadata);
        EXPECT_EQ(got->journalled, c.journalled);
    }

    // The size a record is counted at before it is written is the size of its file: beside other
    // files that fill the scope up to the limit exactly it is taken, beside one byte more refused.
    const PendingRecord large { QByteArray(2 * piece + 2, 'r'), record("").metadata, 5 };
    // The first copy is stored only to measure its file. The same record under the same id then
    // gives a file of equal length in the scopes below.
    runToEnd(files->put(scopeA, idTwo, large));
    const qint64 size = QFileInfo(path(scopeA, idTwo)).size();
    for (const qint64 over : { 0, 1 }) {
        SCOPED_TRACE(over);
        const QString scope = digest(over == 0 ? "exactly full" : "one byte over");
        // Makes the scope's folder so that the filler can be created in it.
        runToEnd(files->ids(scope));
        QFile filler(path(scope, digest("filler")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        // Filler and record together come to the limit plus over: exactly full for 0, one byte too
        // many for 1.
        ASSERT_TRUE(filler.resize(pendingScopeByteLimit - size + over));
        filler.close();
        // A new store has to count the folder first and so sees the filler, which was placed after
        // the earlier store had used the scope.
        auto fresh = store();
        if (over == 0) {
            EXPECT_NO_THROW(runToEnd(fresh->put(scope, idTwo, large)));
        } else {
            expectFailure<PendingQueueFull>(
                [&] { runToEnd(fresh->put(scope, idTwo, large)); }, "Private upload queue is full");
        }
    }
}

TEST_F(RecordStoreTest, MovedOrDamagedRecordsFailAndStayOnDisk)
{
    auto files = store();
    runToEnd(files->put(scopeA, idOne, record("payload")));
    // Creates scope B's folder, without which the copy below would have nowhere to go.
    runToEnd(files->ids(scopeB));
    QFile::copy(path(scopeA, idOne), path(scopeB, idOne));
    QFile::copy(path(scopeA, idOne), path(scopeA, idTwo));
    EXPECT_THROW(runToEnd(files->get(scopeB, idOne)), SealAuthenticationFailed);
    // Scope and key are the right ones here. The id alone differs, and that is enough for the seal
    // to fail.
    EXPECT_THROW(runToEnd(files->get(scopeA, idTwo)), SealAuthenticationFailed);

    // A keyless record: the vault lost the scope's key. A fresh store cannot open it, and keeps it.
    auto keyless = std::make_shared<MemoryVault>();
    auto fresh = store({}, keyless);
    EXPECT_THROW(runToEnd(fresh->get(scopeA, idOne)), SealAuthenticationFailed);
    EXPECT_TRUE(QFile::exists(path(scopeA, idOne)));

    struct Case {
        const char *what;
        QByteArray text;
    };
    // Each row breaks one thing. The Base64 rows demand strict decoding, since Qt's default skips
    // characters outside the alphabet and would accept them silently.
    const Case damaged[] = {
        { "version 2", R"({"version":2,"nonce":"","ciphertext":"","mac":""})" },
        { "not JSON", "{\"version\":1," },
        { "nonce not a string", R"({"version":1,"nonce":5,"ciphertext":"","mac":""})" },
        { "nonce not Base64", R"({"version":1,"nonce":"AAAA!AAAAAAAAAAA","ciphertext":"","mac":""})" },
        { "mac not Base64", R"({"version":1,"nonce":"AAAAAAAAAAAAAAAA","ciphertext":"","mac":"AA*="})" },
    };
    for (const auto &row : damaged) {
        SCOPED_TRACE(row.what);
        QFile file(path(scopeA, idTwo));
        // Replaces the misplaced copy from above, so the intact record of idOne stays beside it
        // and must still open at the end.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(row.text);
        file.close();
        expectFailure([&] { runToEnd(files->get(scopeA, idTwo)); }, "Invalid queue format");
        EXPECT_TRUE(QFile::exists(path(scopeA, idTwo)));
    }
    EXPECT_EQ(runToEnd(files->get(scopeA, idOne))->bytes, QByteArray("payload"));
}

// A scope key the vault holds damaged is reported on every operation and never replaced: a new key
// would orphan every record sealed under the old one.
TEST_F(RecordStoreTest, ADamagedScopeKeyIsReportedAndKept)
{
    // Seals one record under a good key first, so there is something a replaced key would make
    // unreadable.
    runToEnd(store()->put(scopeA, idOne, record("sealed")));
    const QByteArray sealed = *native::PosixFiles().read(path(scopeA, idOne));
    const QString entry = EncryptedPendingUploadStore::vaultKey(scopeA);
    const struct {
        // The second row is valid Base64 but one byte short of a key, so the length has to be
        // checked after decoding.
        const char *what;
        QString stored;
    } cases[] = {
        { "not Base64", QStringLiteral("not base64!") },
        { "31 bytes", QString::fromLatin1(QByteArray(31, 'k').toBase64()) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        runToEnd(vault->write(entry, c.stored));
        // A new store per row holds no key yet and must take the damaged one from the vault.
        auto files = store();
        expectFailure<FormatError>([&] { runToEnd(files->get(scopeA, idOne)); }, "Invalid private queue key");
        expectFailure<FormatError>(
            [&] { runToEnd(files->put(scopeA, idTwo, record("x"))); }, "Invalid private queue key");
        EXPECT_EQ(vault->entries().at(entry), c.stored);
        EXPECT_EQ(native::PosixFiles().read(path(scopeA, idOne)), sealed);
        // The refused put must not leave a file either, since no key exists that could open it.
        EXPECT_FALSE(QFile::exists(path(scopeA, idTwo)));
    }
}

TEST_F(RecordStoreTest, RefusesMalformedIdentitiesAndSymbolicLinks)
{
    auto files = store();
    // The last value has the right length, 3 + 61 = 64, so only a check of its characters can
    // refuse it and keep the path inside the root.
    const QString bad[] = { idOne.toUpper(), idOne.left(63), QStringLiteral("../") + idOne.left(61) };
    for (const QString &value : bad) {
        SCOPED_TRACE(value.toStdString());
        expectFailure(
            [&] { runToEnd(files->put(value, idOne, record("x"))); }, "Invalid private queue identity");
        expectFailure([&] { runToEnd(files->get(scopeA, value)); }, "Invalid private queue identity");
        expectFailure([&] { runToEnd(files->ids(value)); }, "Invalid private queue identity");
    }

    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir().mkpath(root()));
    // The link stands where the scope's own folder would be, so following it would write outside
    // the root.
    ASSERT_TRUE(QFile::link(elsewhere.path(), root() + QLatin1Char('/') + scopeB));
    const char *unsafeFolder = "Unsafe private queue directory";
    expectFailure([&] { runToEnd(files->put(scopeB, idOne, record("x"))); }, unsafeFolder);
    expectFailure([&] { runToEnd(files->get(scopeB, idOne)); }, unsafeFolder);
    expectFailure([&] { runToEnd(files->remove(scopeB, idOne)); }, unsafeFolder);
    expectFailure([&] { runToEnd(files->ids(scopeB)); }, unsafeFolder);
    // Nothing was written through the link, not even a key lock.
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());

    runToEnd(files->put(scopeA, idOne, record("x")));
    // The link leads to a valid record of the same scope and is refused all the same. Afterwards
    // the record it points to still holds "x", so the put did not write through it.
    ASSERT_TRUE(QFile::link(path(scopeA, idOne), path(scopeA, idTwo)));
    expectFailure([&] { runToEnd(files->get(scopeA, idTwo)); }, "Unsafe private queue file");
    expectFailure([&] { runToEnd(files->put(scopeA, idTwo, record("y"))); }, "Unsafe private queue file");
    EXPECT_EQ(runToEnd(files->get(scopeA, idOne))->bytes, QByteArray("x"));
}

TEST_F(RecordStoreTest, CountAndByteLimits)
{
    auto files = store();
    runToEnd(files->ids(scopeA));
    for (int i = 0; i < 98; ++i) {
        // 98 files by name leave room for two more, so the records below are the 99th and 100th.
        placeFile(scopeA, digest(QByteArray::number(i).constData()) + QStringLiteral(".queue"));
    }
    runToEnd(files->put(scopeA, idOne, record("99th")));
    runToEnd(files->put(scopeA, idTwo, record("100th")));
    const QString idThree = digest("three");
    expectFailure<PendingQueueFull>(
        [&] { runToEnd(files->put(scopeA, idThree, record("101st"))); }, "Private upload queue is full");
    // Replacing a record adds no file, so it works in a full folder.
    runToEnd(files->put(scopeA, idOne, record("replaced")));
    EXPECT_EQ(runToEnd(files->get(scopeA, idOne))->bytes, QByteArray("replaced"));
    // Receipts may go past 100 files; ordinary records may not, whatever else fills the folder.
    runToEnd(files->put(scopeA, idThree, record("{}", pendingReceiptKind)));
    expectFailure<PendingQueueFull>(
        [&] { runToEnd(files->put(scopeA, digest("four"), record("x"))); }, "Private upload queue is full");

    // Bytes: the other files plus the new text at most 512 MiB; a refused put keeps the old version.
    // Another writer's records are counted when a store first uses the folder.
    runToEnd(files->put(scopeB, idOne, record("small")));
    const QString big = path(scopeB, digest("big"));
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Leaves 200 bytes free. 200 bytes of content take 268 characters in Base64 alone, before
        // sealing, so the record cannot fit.
        ASSERT_TRUE(file.resize(pendingScopeByteLimit - 200));
    }
    // The big file was placed behind the first store's back; a new store counts it on first use.
    auto later = store();
    expectFailure<PendingQueueFull>(
        [&] { runToEnd(later->put(scopeB, idOne, record(QByteArray(200, 'x').constData()))); },
        "Private upload queue is full");
    EXPECT_EQ(runToEnd(later->get(scopeB, idOne))->bytes, QByteArray("small"));

    // A store's count is its own from then on; where it would refuse, the folder is counted again,
    // so records another writer removed meanwhile make room.
    ASSERT_TRUE(QFile::remove(big));
    runToEnd(later->put(scopeB, idOne, record(QByteArray(200, 'x').constData())));
    EXPECT_EQ(runToEnd(later->get(scopeB, idOne))->bytes, QByteArray(200, 'x'));
    for (int i = 0; i < 98; ++i) {
        ASSERT_TRUE(QFile::remove(path(scopeA, digest(QByteArray::number(i).constData()))));
    }
    // The folder held 101 files and has lost 98, while this store still counts the old number. The
    // put succeeds because the store counts again before refusing, and leaves 3 + 1 = 4 records.
    runToEnd(files->put(scopeA, digest("four"), record("x")));
    EXPECT_EQ(runToEnd(files->ids(scopeA)).size(), 4u);
}

// A vault whose reads take a while, so that two stores' key fetches overlap.
class SlowVault final : public TokenVault {
public:
    explicit SlowVault(std::shared_ptr<MemoryVault> inner)
        : inner_(std::move(inner))
    {
    }
    Task<std::optional<QString>> read(QString key) override
    {
        // Suspends before the lookup, so a second store can ask for the key before the first has
        // its answer.
        co_await sleepFor(Milliseconds(50));
        co_return co_await inner_->read(std::move(key));
    }
    Task<> write(QString key, QString value) override
    {
        // Counted here, as the number of writes shows how many keys were made.
        ++writes;
        co_await inner_->write(std::move(key), std::move(value));
    }
    Task<> delete_(QString key) override { return inner_->delete_(std::move(key)); }
    int writes = 0;

private:
    std::shared_ptr<MemoryVault> inner_;
};

// Takes the stores by value so that they live in the coroutine for as long as either put is
// running.
Task<> putBoth(
    std::shared_ptr<EncryptedPendingUploadStore> first, std::shared_ptr<EncryptedPendingUploadStore> second)
{
    // Both puts are made before either is awaited; awaiting the first at once would run them one
    // after the other and never test the overlap.
    auto a = first->put(scopeA, idOne, record("from first"));
    auto b = second->put(scopeA, idTwo, record("from second"));
    co_await std::move(a);
    co_await std::move(b);
}

TEST_F(RecordStoreTest, TwoStoresOpeningANewScopeMakeOneKey)
{
    auto slow = std::make_shared<SlowVault>(vault);
    auto first = store({}, slow);
    auto second = store({}, slow);
    runToEnd(putBoth(first, second));
    // A second write would replace the first key and leave whatever was sealed under it
    // unreadable.
    EXPECT_EQ(slow->writes, 1);
    // Each store reads what the other sealed.
    EXPECT_EQ(runToEnd(first->get(scopeA, idTwo))->bytes, QByteArray("from second"));
    EXPECT_EQ(runToEnd(second->get(scopeA, idOne))->bytes, QByteArray("from first"));
}

// The N-th file or vault operation fails, for N = 1, 2, ... until the scenario runs untouched. After
// each run a fresh store over the same folder and vault reads every record the caller was told was
// stored, with the content it was told, and nothing of a put that failed beyond its earlier version.
TEST_F(RecordStoreTest, FaultAtEveryStepKeepsWhatTheCallerWasTold)
{
    // Has no upper bound: the loop ends at the first N greater than the number of operations, when
    // no fault fires.
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        // Folder and vault are new for each N, so a failed run leaves nothing to the next.
        QTemporaryDir run;
        const QString runRoot = run.path() + QStringLiteral("/pending-direct-uploads");
        auto runVault = std::make_shared<MemoryVault>();
        // One counter serves both the vault and the files, so N runs through their operations in
        // the order they happen.
        test::FaultCounter faults { n };
        auto faulty = std::make_shared<EncryptedPendingUploadStore>(
            std::make_shared<test::CountingVault>(runVault, &faults),
            std::make_shared<native::PosixFiles>(faults.hook()), runRoot);

        // What each id may hold afterwards: the told content, or (after a failure) the attempted one.
        std::map<QString, std::set<QByteArray>> allowed { { idOne, { QByteArray() } },
            { idTwo, { QByteArray() } } };
        // Null bytes stand for a removal. An empty array in the sets means that no record exists.
        auto step = [&](const QString &id, const char *bytes) {
            const auto before = allowed[id];
            try {
                if (bytes) {
                    runToEnd(faulty->put(scopeA, id, record(bytes)));
                } else {
                    runToEnd(faulty->remove(scopeA, id));
                }
                // Success leaves a single permitted content. For a removal that is the empty
                // array, since a null pointer gives one.
                allowed[id] = { QByteArray(bytes) };
            } catch (const Error &) {
                // A failed call may have taken effect before the fault, so the attempted content
                // joins the earlier ones. If "one v1" was stored and "one v2" fails, either may be
                // found.
                allowed[id].insert(QByteArray(bytes));
            }
        };
        // Covers a first record with its new key, a second record, a replacement and a removal.
        step(idOne, "one v1");
        step(idTwo, "two v1");
        step(idOne, "one v2");
        step(idTwo, nullptr);

        // Reads without the fault hook and the counting vault, as a restarted program would.
        auto fresh = std::make_shared<EncryptedPendingUploadStore>(
            runVault, std::make_shared<native::PosixFiles>(), runRoot);
        for (const auto &[id, contents] : allowed) {
            const auto got = runToEnd(fresh->get(scopeA, id));
            const QByteArray now = got ? got->bytes : QByteArray();
            EXPECT_TRUE(contents.count(now)) << now.toStdString();
        }
        // Temporary files must be gone even when the put that made them failed.
        const auto leftovers
            = QDir(runRoot + QLatin1Char('/') + scopeA).entryList({ QStringLiteral("*.tmp") });
        EXPECT_TRUE(leftovers.isEmpty());
        // Nothing failed in this run, so the result is exact: idTwo was removed and only idOne
        // remains.
        if (!faults.fired) {
            EXPECT_EQ(runToEnd(fresh->ids(scopeA)), std::vector<QString> { idOne });
            break;
        }
    }
}

} // namespace
} // namespace rarade::offline
