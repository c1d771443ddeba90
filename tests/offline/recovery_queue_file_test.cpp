/*
 * Checks how a recovery queue file is replaced, locked and sealed. The store tests work in a
 * temporary folder: a write names the digest of the content it expects to replace, and a lock is
 * held around a task for one queue name. Contention is probed through a second store and a forked
 * child, and one test breaks the file operations of a replacement one after another. The sealing
 * tests at the end work in memory and cover the encrypted JSON format, which opens only with the
 * key and queue name it was sealed with.
 */
#include "app/offline/recovery_queue_file.h"
#include "app/offline/sealed_box.h"
#include "tests/offline/offline_test_support.h"
#include "tests/support/run_to_end.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rarade::offline {
namespace {

using test::runToEnd;

// Two valid names: 64 lower-case hex digits, the form of a SHA-256 digest in hex.
const QString nameA = QString(64, QLatin1Char('a'));
const QString nameB = QString(64, QLatin1Char('b'));

class RecoveryStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString folder() const { return dir.path() + QStringLiteral("/rarade_recovery"); }
    // Each call builds its own PosixFiles, so two stores of one test share the folder but not
    // their file access object. A hook passed here can make chosen operations fail.
    RecoveryStore store(native::FaultHook hook = {}) const
    {
        return RecoveryStore(std::make_shared<native::PosixFiles>(std::move(hook)), folder());
    }
};

TEST_F(RecoveryStoreTest, RefusesMalformedNamesBeforeTouchingAnything)
{
    // Each row breaks the length or the alphabet. The "../" and "g" rows are 64 characters long,
    // so a length check alone would let them through.
    const QString cases[] = {
        QStringLiteral("A") + QString(63, QLatin1Char('a')), // upper-case hex digit
        QString(63, QLatin1Char('a')),
        QString(65, QLatin1Char('a')),
        QStringLiteral("../") + QString(61, QLatin1Char('a')),
        QStringLiteral("g") + QString(63, QLatin1Char('a')),
        QString(),
    };
    const auto files = store();
    for (const QString &name : cases) {
        SCOPED_TRACE(name.toStdString());
        try {
            runToEnd(files.readRecoveryFile(name));
            FAIL() << "accepted";
        } catch (const InvalidArgumentError &error) {
            EXPECT_STREQ(error.what(), "queueName");
        }
        EXPECT_THROW(runToEnd(files.writeRecoveryFile(name, "x", std::nullopt)), InvalidArgumentError);
        EXPECT_THROW(runToEnd(files.withRecoveryFileLock<void>(name, []() -> Task<> { co_return; })),
            InvalidArgumentError);
        // The absent folder shows that neither the read, the write nor the lock got as far as
        // creating it.
        EXPECT_FALSE(QDir(folder()).exists());
    }
}

TEST_F(RecoveryStoreTest, WritesOnlyOverTheContentLastSeen)
{
    const auto files = store();
    EXPECT_EQ(runToEnd(files.readRecoveryFile(nameA)), std::nullopt);
    // A digest expected over an absent file.
    EXPECT_THROW(runToEnd(files.writeRecoveryFile(nameA, "one", sha256Hex("one"))), StateError);
    EXPECT_EQ(runToEnd(files.readRecoveryFile(nameA)), std::nullopt);
    // An expected digest of nullopt means that no file may exist yet.
    runToEnd(files.writeRecoveryFile(nameA, "one", std::nullopt));
    EXPECT_EQ(runToEnd(files.readRecoveryFile(nameA)), QByteArray("one"));

    struct Case {
        const char *what;
        std::optional<QString> expected;
    };
    // Both rows meet a file holding "one": the first claims there is none, the second names the
    // digest of "two". Each must fail and leave "one" in place.
    const Case refused[] = { { "none expected over a present file", std::nullopt },
        { "the digest of other content", sha256Hex("two") } };
    for (const auto &row : refused) {
        SCOPED_TRACE(row.what);
        try {
            runToEnd(files.writeRecoveryFile(nameA, "other", row.expected));
            FAIL() << "written";
        } catch (const StateError &error) {
            EXPECT_STREQ(error.what(), "queueChanged");
        }
        EXPECT_EQ(runToEnd(files.readRecoveryFile(nameA)), QByteArray("one"));
    }
    // Here the digest matches the current content, so the replacement goes through.
    runToEnd(files.writeRecoveryFile(nameA, "two", sha256Hex("one")));
    EXPECT_EQ(runToEnd(files.readRecoveryFile(nameA)), QByteArray("two"));
    EXPECT_FALSE(QFile::exists(files.file(nameA) + QStringLiteral(".pending")));
}

TEST_F(RecoveryStoreTest, ReadsUpToSixtyFourMebibytes)
{
    const auto files = store();
    const QString path = files.file(nameA);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Growing the empty file by resize fills it with zero bytes up to exactly the limit, which
        // must still be readable in full.
        ASSERT_TRUE(file.resize(recoveryFileLimit));
    }
    const auto whole = runToEnd(files.readRecoveryFile(nameA));
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->size(), recoveryFileLimit);
    // Taken while the file is still within the limit, for the write attempt after it has grown by
    // one byte.
    const QString digest = sha256Hex(*whole);
    ASSERT_TRUE(QFile(path).resize(recoveryFileLimit + 1));
    try {
        runToEnd(files.readRecoveryFile(nameA));
        FAIL() << "read";
    } catch (const StateError &error) {
        EXPECT_STREQ(error.what(), "queueLimit");
    }
    try {
        // The digest no longer matches the grown file either, yet the expected failure is
        // queueLimit and not queueChanged: the size is judged before the content.
        runToEnd(files.writeRecoveryFile(nameA, "small", digest));
        FAIL() << "written";
    } catch (const StateError &error) {
        EXPECT_STREQ(error.what(), "queueLimit");
    }
    // The refused write must neither truncate nor replace the oversized file.
    EXPECT_EQ(QFileInfo(path).size(), recoveryFileLimit + 1);
}

TEST_F(RecoveryStoreTest, LeftoverPendingFileIsNeverRead)
{
    const auto files = store();
    runToEnd(files.writeRecoveryFile(nameA, "old", std::nullopt));
    // Imitates a write that was cut off before its content took the place of the queue file.
    QFile pending(files.file(nameA) + QStringLiteral(".pending"));
    ASSERT_TRUE(pending.open(QIODevice::WriteOnly));
    pending.write("half");
    pending.close();
    EXPECT_EQ(runToEnd(files.readRecoveryFile(nameA)), QByteArray("old"));
    // The leftover must not get in the way of the next write, which still compares against "old"
    // and not against "half".
    runToEnd(files.writeRecoveryFile(nameA, "new", sha256Hex("old")));
    EXPECT_EQ(runToEnd(files.readRecoveryFile(nameA)), QByteArray("new"));
}

// Tries the lock of a name from a child process; true when the child was refused at once.
bool refusedInAnotherProcess(const QString &lockPath)
{
    // Encoded before the fork, so that the child need not allocate memory for it.
    const QByteArray path = QFile::encodeName(lockPath);
    const pid_t child = ::fork();
    if (child == 0) {
        // O_CREAT makes an absent lock file, so probing a free name leaves an empty file behind.
        // Callers must check whether the file exists before they probe.
        const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT, 0600);
        // A flock belongs to the open file description, and this open makes a new one, so the
        // child competes with the parent despite the descriptors it inherited. LOCK_NB makes a
        // held lock fail with EWOULDBLOCK instead of waiting. When the child exits, its copies of
        // the parent's descriptors close without releasing the parent's lock.
        const int result = ::flock(fd, LOCK_EX | LOCK_NB);
        ::_exit(result != 0 && errno == EWOULDBLOCK ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Exit code 0 means refused. A child that got the lock, met another error or died from a
    // signal gives false.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs while the caller holds the lock of nameA and reports through the pointers, which must stay
// valid until the task ends. As a free coroutine it keeps its parameters in its own frame, whereas
// a lambda coroutine would reach its captures through the lambda object.
Task<> holdAndProbe(RecoveryStore other, QString lockPath, RecoveryLockOptions options, bool *ran,
    bool *otherRefused, bool *otherNameRan, bool *processRefused)
{
    *ran = true;
    try {
        // Does nothing on purpose: if it ran, no exception would come and otherRefused would stay
        // false, which fails the test.
        std::function<Task<>()> nothing = []() -> Task<> { co_return; };
        co_await other.withRecoveryFileLock<void>(nameA, std::move(nothing), options);
    } catch (const FileSystemError &error) {
        *otherRefused = error.osError() == EWOULDBLOCK;
    }
    std::function<Task<>()> mark = [otherNameRan]() -> Task<> {
        *otherNameRan = true;
        co_return;
    };
    // Locks are per name, so nameB must be free while nameA is held.
    co_await other.withRecoveryFileLock<void>(nameB, std::move(mark), options);
    *processRefused = refusedInAnotherProcess(lockPath);
}

// A queue's lock file stays; a lock taken to be removed leaves no file once let go.
const struct LockCase {
    const char *what;
    RecoveryLockOptions options;
} lockCases[] = {
    { "kept", {} },
    { "removed when released", { .removeWhenReleased = true } },
};

TEST_F(RecoveryStoreTest, LockExcludesOtherHandlesAndProcessesWithoutWaiting)
{
    for (const LockCase &c : lockCases) {
        SCOPED_TRACE(c.what);
        const auto first = store();
        const auto second = store(); // its own descriptors
        const QString lockPath = first.file(nameA) + QStringLiteral(".lock");
        bool ran = false, otherRefused = false, otherNameRan = false, processRefused = false;
        const RecoveryLockOptions options = c.options;
        runToEnd(first.withRecoveryFileLock<void>(
            nameA,
            [&]() -> Task<> {
                // This lambda only builds the task and is no coroutine itself. The pointers lead
                // to locals of the loop body, which live until runToEnd has returned.
                return holdAndProbe(
                    second, lockPath, options, &ran, &otherRefused, &otherNameRan, &processRefused);
            },
            c.options));
        EXPECT_TRUE(ran);
        EXPECT_TRUE(otherRefused);
        EXPECT_TRUE(otherNameRan);
        EXPECT_TRUE(processRefused);
        // Has to come before the probe below, which would create the file again. In the second
        // row, the nameB lock file kept by the first row is taken up and removed as well.
        EXPECT_EQ(QFile::exists(lockPath), !c.options.removeWhenReleased);
        EXPECT_EQ(QFile::exists(second.file(nameB) + QStringLiteral(".lock")), !c.options.removeWhenReleased);
        EXPECT_FALSE(refusedInAnotherProcess(lockPath));
        // The probe has just opened the file with O_CREAT, so it exists in both rows; removing it
        // lets the next row begin without one.
        QFile::remove(lockPath);
    }
}

TEST_F(RecoveryStoreTest, FailedTaskReleasesTheLockAndPassesItsFailureOn)
{
    for (const LockCase &c : lockCases) {
        SCOPED_TRACE(c.what);
        const auto files = store();
        EXPECT_THROW(runToEnd(files.withRecoveryFileLock<int>(
                         nameA,
                         []() -> Task<int> {
                             // The co_return after the throw is never reached, but it makes the
                             // lambda a coroutine. Without it the exception would leave the plain
                             // call and not the running task.
                             throw StateError("task failed");
                             co_return 0;
                         },
                         c.options)),
            StateError);
        EXPECT_EQ(QFile::exists(files.file(nameA) + QStringLiteral(".lock")), !c.options.removeWhenReleased);
        // Locking the same name again works at once, which shows that the failed task did not keep
        // the lock.
        const int value = runToEnd(files.withRecoveryFileLock<int>(
            nameA, []() -> Task<int> { co_return 7; }, c.options));
        EXPECT_EQ(value, 7);
    }
}

// A lock file that cannot be removed costs only its name: the task's outcome passes on and the lock
// is let go all the same.
TEST_F(RecoveryStoreTest, ALockFileThatCannotBeRemovedDoesNotFailTheTask)
{
    // Makes removal of the .lock file fail with EACCES, while the other operations go on normally.
    const auto files
        = store(native::failOperations(native::FileOperation::Remove, 1, 1, EACCES, QStringLiteral(".lock")));
    const int value = runToEnd(files.withRecoveryFileLock<int>(
        nameA, []() -> Task<int> { co_return 7; }, { .removeWhenReleased = true }));
    EXPECT_EQ(value, 7);
    const QString lockPath = files.file(nameA) + QStringLiteral(".lock");
    EXPECT_TRUE(QFile::exists(lockPath));
    EXPECT_FALSE(refusedInAnotherProcess(lockPath));
    // The injected fault is used up by now, so the same store takes the leftover file as its lock
    // and this time removes it.
    runToEnd(files.withRecoveryFileLock<void>(
        nameA, []() -> Task<> { co_return; }, { .removeWhenReleased = true }));
    EXPECT_FALSE(QFile::exists(lockPath));
}

// A fault at every file operation of a replacement in turn: afterwards the queue file holds either
// the old or the new content, and a fresh store over the folder can replace it again.
TEST_F(RecoveryStoreTest, FaultAtEveryStepLeavesOldOrNewContent)
{
    // n has no upper bound here: the loop ends with the first round in which no fault fires, so it
    // adapts when a replacement takes more or fewer file operations.
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        // A new folder for each round keeps the remains of one fault out of the next. The old
        // content is written by a store without a hook, so those operations are not counted.
        QTemporaryDir run;
        const QString runFolder = run.path() + QStringLiteral("/rarade_recovery");
        runToEnd(RecoveryStore(std::make_shared<native::PosixFiles>(), runFolder)
                     .writeRecoveryFile(nameA, "old", std::nullopt));
        // Declared before the faulty store because the hook keeps a pointer to it: locals are
        // destroyed in reverse order, so the counter outlives the store.
        test::FaultCounter faults { n };
        const RecoveryStore faulty(std::make_shared<native::PosixFiles>(faults.hook()), runFolder);
        bool told = false;
        try {
            runToEnd(faulty.withRecoveryFileLock<void>(
                nameA, [&faulty]() { return faulty.writeRecoveryFile(nameA, "new", sha256Hex("old")); }));
            told = true;
        } catch (const FileSystemError &) {
        }
        const RecoveryStore fresh(std::make_shared<native::PosixFiles>(), runFolder);
        const auto now = runToEnd(fresh.readRecoveryFile(nameA));
        ASSERT_TRUE(now);
        // A reported success must mean the new content. After a failure both are allowed, since
        // the fault may have struck before or after the new file took its place.
        if (told) {
            EXPECT_EQ(*now, QByteArray("new"));
        } else {
            EXPECT_TRUE(*now == "old" || *now == "new") << now->toStdString();
        }
        // Uses the digest of whatever was found, old or new. This also shows that the faulty run
        // left neither a held lock nor remains that block a write.
        runToEnd(fresh.withRecoveryFileLock<void>(
            nameA, [&fresh, &now]() { return fresh.writeRecoveryFile(nameA, "again", sha256Hex(*now)); }));
        EXPECT_EQ(runToEnd(fresh.readRecoveryFile(nameA)), QByteArray("again"));
        // Asks for fired and not for told, because an operation may fail without the caller
        // hearing of it, and the later steps would then go untested.
        if (!faults.fired) {
            EXPECT_TRUE(told);
            break;
        }
    }
}

TEST(RecoveryQueueFile, SealsItemsUnderTheQueueName)
{
    const QByteArray key = secureRandom(32);
    RecoveryQueueItem item;
    item.operation = QStringLiteral("op-1");
    item.fileName = QStringLiteral("عقد.pdf");
    // The length is given because the bytes contain a NUL: read as a C string they would end after
    // the 4 bytes of "%PDF".
    item.bytes = QByteArray("%PDF\0\x01", 6);
    item.fields = Json::parse(R"({"case_id":"c1","n":3})");
    item.fingerprint = sha256Hex(item.bytes);
    item.state = QStringLiteral("queued");
    // Sets the two members that the first item leaves at their defaults, so the checks below cover
    // both the defaults ("document", no failure) and explicit values.
    RecoveryQueueItem second = item;
    second.kind = QStringLiteral("support");
    second.failure = QStringLiteral("offline");
    const QByteArray file = sealRecoveryQueue(key, nameA, { item, second });

    const Json outer = Json::parse(file.constBegin(), file.constEnd());
    std::vector<std::string> keys;
    for (const auto &member : outer.items()) {
        keys.push_back(member.key());
    }
    // The order counts too. It is not alphabetical, so the JSON type has to keep members in the
    // order of the file for this to hold.
    EXPECT_EQ(keys, (std::vector<std::string> { "version", "nonce", "data", "mac" }));
    EXPECT_FALSE(file.contains("op-1"));

    const auto items = openRecoveryQueue(key, nameA, file);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].bytes, item.bytes);
    EXPECT_EQ(items[0].fileName, item.fileName);
    EXPECT_EQ(items[0].fields, item.fields);
    EXPECT_EQ(items[0].kind, QStringLiteral("document"));
    EXPECT_EQ(items[0].failure, std::nullopt);
    EXPECT_EQ(items[1].kind, QStringLiteral("support"));
    EXPECT_EQ(items[1].failure, QStringLiteral("offline"));

    // The queue name is part of the seal, so a file put under another queue's name fails in the
    // same way as one opened with a wrong key.
    EXPECT_THROW(openRecoveryQueue(key, nameB, file), SealAuthenticationFailed);
    EXPECT_THROW(openRecoveryQueue(secureRandom(32), nameA, file), SealAuthenticationFailed);
}

TEST(RecoveryQueueFile, RefusesMalformedFilesWhole)
{
    const QByteArray key = secureRandom(32);
    // Puts any plaintext into a properly sealed outer object, so that opening gets past the seal
    // and the refusal has to come from the checks on the content.
    auto sealedPlain = [&](const char *plain) {
        const SealedBox box = seal(key, plain, nameA.toUtf8());
        Json file = Json::object();
        file.emplace("version", 1);
        file.emplace("nonce", box.nonce.toBase64().toStdString());
        file.emplace("data", box.ciphertext.toBase64().toStdString());
        file.emplace("mac", box.tag.toBase64().toStdString());
        return json::compact(file);
    };
    // An item's members without the braces, so that a row can append a bad failure to it and the
    // last check can close it as it is.
    const std::string item
        = R"("operation":"o","file_name":"f","bytes":"AA==","fields":{},"fingerprint":"x","state":"queued")";
    struct Case {
        const char *what;
        QByteArray file;
    };
    // The first three rows break the outer object; the others are sealed correctly and break the
    // plaintext. "A-A=" has a hyphen, which standard Base64 lacks, and "AA=" is one character
    // short of a group of four: both must be refused, not decoded leniently.
    const Case cases[] = {
        { "not JSON", "{" },
        { "nonce not a string", R"({"version":1,"nonce":1,"data":"","mac":""})" },
        { "data not Base64", R"({"version":1,"nonce":"AAAAAAAAAAAAAAAA","data":"A-A=","mac":""})" },
        { "plaintext not an array", sealedPlain("{}") },
        { "item not an object", sealedPlain("[1]") },
        { "bytes not Base64",
            sealedPlain(
                R"([{"operation":"o","file_name":"f","bytes":"AA=","fields":{},"fingerprint":"x","state":"q"}])") },
        { "bytes not a string",
            sealedPlain(
                R"([{"operation":"o","file_name":"f","bytes":1,"fields":{},"fingerprint":"x","state":"q"}])") },
        { "fields not an object",
            sealedPlain(
                R"([{"operation":"o","file_name":"f","bytes":"","fields":[],"fingerprint":"x","state":"q"}])") },
        { "failure a number", sealedPlain(("[{" + item + R"(,"failure":3}])").c_str()) },
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.what);
        try {
            openRecoveryQueue(key, nameA, row.file);
            FAIL() << "opened";
        } catch (const FormatError &error) {
            // One type and one text for all rows: JSON, Base64 and member type errors must not
            // escape as exceptions of their own.
            EXPECT_STREQ(error.what(), "Invalid queue format");
        }
    }
    // The counterpart to the failure row: the same item without that member opens, so the number
    // was the reason for the refusal.
    EXPECT_EQ(openRecoveryQueue(key, nameA, sealedPlain(("[{" + item + "}]").c_str())).size(), 1u);
}

} // namespace
} // namespace rarade::offline
