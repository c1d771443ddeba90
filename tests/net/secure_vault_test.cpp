// The secure file vault over real files in a temporary folder: restarts, the identity mirror, the
// atomic save with its retries, the cross-process lock, and what the files hold.
#include "app/net/session/secure_vault.h"

#include "app/core/errors.h"
#include "app/native/system_error.h"

#include "tests/support/run_to_end.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <nlohmann/json.hpp>

#include <sys/stat.h>

namespace rarade {
namespace {

using namespace std::chrono_literals;
using native::FileOperation;
using test::runToEnd;

const QString device = QStringLiteral("device");
const QString secret = QStringLiteral("installation_secret");
const QString token = QStringLiteral("token");
const QString deviceKey = QStringLiteral("dev-key.0123_abcd");
// The accepted form of a secret: the mirror cases below show that 63 digits or upper-case digits
// do not form a pair.
const QString secretValue = QString(64, QLatin1Char('a'));

// The key file lies beside the vault folder, not in it, so a test can remove the whole folder and
// still unseal what is written afterwards with the same key.
class SecureVaultTest : public ::testing::Test {
protected:
    QString keyPath() const { return dir_.filePath(QStringLiteral("user.key")); }
    QString folder() const { return dir_.filePath(QStringLiteral("vault")); }

    // Every call makes a new vault over the same folder and key, which is how the tests play a
    // restart. The hook sees each file operation first and returns 0 to let it pass or an errno
    // value to make it fail. With a ManualTime, both clock and timers follow it, so it must
    // outlive the vault; without one the default options apply.
    std::unique_ptr<SecureVault> vault(native::FaultHook hook = {}, ManualTime *time = nullptr)
    {
        SecureVault::Options options;
        options.folder = folder();
        options.protection = std::make_shared<native::UserKeyProtection>(keyPath());
        options.files = std::make_shared<native::PosixFiles>(std::move(hook));
        if (time) {
            options.clock = time;
            options.timers = time;
        }
        return std::make_unique<SecureVault>(options);
    }

    std::optional<QString> read(SecureVault &v, const QString &key) { return runToEnd(v.read(key)); }
    void write(SecureVault &v, const QString &key, const QString &value) { runToEnd(v.write(key, value)); }
    void remove(SecureVault &v, const QString &key) { runToEnd(v.delete_(key)); }

    // The entries of a sealed vault file, or nullopt when it does not exist.
    std::optional<std::map<QString, QString>> fileEntries(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return std::nullopt;
        }
        // Unseals the file without going through a vault, so the result shows what is on disk and
        // not what a vault would make of it.
        const QByteArray plain = native::UserKeyProtection(keyPath()).unprotect(file.readAll());
        std::map<QString, QString> entries;
        const nlohmann::json parsed = nlohmann::json::parse(plain.toStdString());
        for (const auto &[key, value] : parsed.items()) {
            entries[QString::fromStdString(key)] = QString::fromStdString(value.get<std::string>());
        }
        return entries;
    }

    // A file that cannot be opened gives empty bytes, so comparing before and after also notices a
    // file that appears or vanishes.
    QByteArray bytesOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QStringList vaultFolderFiles() const
    {
        QStringList names = QDir(folder()).entryList(QDir::Files);
        names.sort();
        return names;
    }

    // Puts chosen content under a valid seal, so that a load gets past the protection and meets
    // the content itself. The folder is made here because no vault may have written yet. A failed
    // assertion leaves only this helper, not the calling test.
    void writeSealed(const QString &path, const QByteArray &plain)
    {
        QDir().mkpath(folder());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(native::UserKeyProtection(keyPath()).protect(plain));
    }

    QTemporaryDir dir_;
};

// Catches only E, so an exception of another type escapes and fails the test. When nothing is
// thrown the returned text differs from the expected message, and the comparison reports it.
template<class E> std::string failureOf(const std::function<void()> &fn)
{
    try {
        fn();
    } catch (const E &error) {
        return error.what();
    }
    return "no failure";
}

TEST_F(SecureVaultTest, ValuesSurviveARestart)
{
    {
        auto first = vault();
        EXPECT_EQ(read(*first, token), std::nullopt);
        write(*first, token, QStringLiteral("t-1"));
        write(*first, QStringLiteral("host"), QStringLiteral("https://office.example"));
        write(*first, token, QStringLiteral("t-2"));
        remove(*first, QStringLiteral("host"));
        // Removing a key that does not exist must pass without an exception.
        remove(*first, QStringLiteral("never-written"));
    }
    auto second = vault();
    EXPECT_EQ(read(*second, token), QStringLiteral("t-2"));
    EXPECT_EQ(read(*second, QStringLiteral("host")), std::nullopt);
    EXPECT_EQ(vaultFolderFiles(),
        (QStringList { QStringLiteral("secure_storage.dat"), QStringLiteral("secure_storage.lock") }))
        << "no temporary file, and no mirror without an identity pair";
}

TEST_F(SecureVaultTest, FilesHoldNoPlaintextAndTheKeyIsPrivate)
{
    auto v = vault();
    const QString tokenValue = QStringLiteral("plain-token-VALUE-4711");
    // The identity pair is written as well because the mirror file exists only with a complete
    // pair, and both files are examined below.
    write(*v, secret, secretValue);
    write(*v, device, deviceKey);
    write(*v, token, tokenValue);
    for (const QString &path : { v->mainFilePath(), v->mirrorFilePath() }) {
        const QByteArray bytes = bytesOf(path);
        ASSERT_FALSE(bytes.isEmpty()) << path.toStdString();
        // The key names are searched for along with the values, since the names alone would tell
        // what the vault stores.
        for (const QString &value : { tokenValue, deviceKey, secretValue, token, device }) {
            EXPECT_FALSE(bytes.contains(value.toUtf8()))
                << path.toStdString() << " holds " << value.toStdString();
        }
        struct stat info { };
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
    struct stat info { };
    ASSERT_EQ(::stat(QFile::encodeName(keyPath()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 32);
}

// A pair counts when the same prefix, empty or ending in a colon, stands before both names and
// both values are well formed. So x:device and y:installation_secret do not match each other, and
// mydevice is not a device key at all. Values that form no pair are still stored in the main file;
// they are only missing from the mirror.
TEST_F(SecureVaultTest, TheMirrorKeepsOnlyValidIdentityPairs)
{
    struct Case {
        const char *name;
        std::map<QString, QString> written;
        std::map<QString, QString> mirrored;
    };
    const QString shortKey = QStringLiteral("abc1234"); // 7 characters
    const QString ns = QStringLiteral("installation-0123:");
    const Case cases[] = {
        { "a valid pair", { { device, deviceKey }, { secret, secretValue }, { token, QStringLiteral("t") } },
            { { device, deviceKey }, { secret, secretValue } } },
        { "a device key of 7 characters", { { device, shortKey }, { secret, secretValue } }, {} },
        { "a device key of 129 characters",
            { { device, QString(129, QLatin1Char('k')) }, { secret, secretValue } }, {} },
        { "a device key with a trailing newline",
            { { device, deviceKey + QLatin1Char('\n') }, { secret, secretValue } }, {} },
        { "a secret with upper-case digits",
            { { device, deviceKey }, { secret, QString(64, QLatin1Char('A')) } }, {} },
        { "a secret of 63 digits", { { device, deviceKey }, { secret, QString(63, QLatin1Char('a')) } }, {} },
        { "a device key without secret", { { device, deviceKey } }, {} },
        { "pairs under their own prefixes",
            { { ns + device, deviceKey }, { ns + secret, secretValue },
                { QStringLiteral("x:device"), deviceKey },
                { QStringLiteral("y:installation_secret"), secretValue },
                { QStringLiteral("mydevice"), deviceKey },
                { QStringLiteral("myinstallation_secret"), secretValue } },
            { { ns + device, deviceKey }, { ns + secret, secretValue } } },
    };
    for (const Case &c : cases) {
        // A mirror left by an earlier case would bring back its pair and refuse a different one,
        // so each case starts with no files.
        QDir(folder()).removeRecursively();
        auto v = vault();
        for (const auto &[key, value] : c.written) {
            write(*v, key, value);
        }
        for (const auto &[key, value] : c.written) {
            EXPECT_EQ(read(*v, key), value) << c.name << ": every entry is stored";
        }
        // A missing mirror file and an empty one are treated alike here.
        EXPECT_EQ(fileEntries(v->mirrorFilePath()).value_or(std::map<QString, QString> {}), c.mirrored)
            << c.name;
    }
}

// Once both halves are saved, a delete appears to succeed but the next read takes the value from
// the mirror again. Writing a different value for either half is refused with an error.
TEST_F(SecureVaultTest, ASavedIdentityPairCanNeitherBeDeletedNorChanged)
{
    auto v = vault();
    write(*v, secret, secretValue);
    write(*v, device, deviceKey);

    remove(*v, device);
    EXPECT_EQ(read(*v, device), deviceKey) << "the mirror restores a deleted device key";
    remove(*v, secret);
    EXPECT_EQ(read(*v, secret), secretValue);

    const QByteArray mainBefore = bytesOf(v->mainFilePath());
    const QByteArray mirrorBefore = bytesOf(v->mirrorFilePath());
    // Each write changes one half and leaves the other as saved, so a single differing half has to
    // be enough for the refusal.
    for (const auto &[key, value] : { std::pair { secret, QString(64, QLatin1Char('b')) },
             std::pair { device, QStringLiteral("another-device") } }) {
        EXPECT_EQ(failureOf<FormatError>([&] { write(*v, key, value); }),
            "Saved installation binding changed; explicit recovery required")
            << key.toStdString();
    }
    EXPECT_EQ(bytesOf(v->mainFilePath()), mainBefore) << "a refused write changes nothing";
    EXPECT_EQ(bytesOf(v->mirrorFilePath()), mirrorBefore);
    EXPECT_EQ(read(*v, secret), secretValue);
}

// The token is lost because the mirror holds nothing but the identity pair.
TEST_F(SecureVaultTest, LosingTheMainFileKeepsTheIdentityAndLosesTheRest)
{
    auto v = vault();
    write(*v, secret, secretValue);
    write(*v, device, deviceKey);
    write(*v, token, QStringLiteral("t"));
    ASSERT_TRUE(QFile::remove(v->mainFilePath()));
    EXPECT_EQ(read(*v, device), deviceKey);
    EXPECT_EQ(read(*v, secret), secretValue);
    EXPECT_EQ(read(*v, token), std::nullopt);
}

// A write first loads both files, and if either cannot be read it must stop before saving.
// Otherwise it would replace the unreadable file with one holding only the new entry.
TEST_F(SecureVaultTest, ALoadThatFailsLeavesBothFilesAsTheyWere)
{
    auto v = vault();
    write(*v, token, QStringLiteral("t"));
    const QByteArray sealedByOther = native::MemoryProtection().protect(R"({"token":"x"})");
    struct Case {
        const char *name;
        std::function<void()> prepare;
        std::string expected;
    };
    const Case cases[] = {
        { "a main file sealed under another user's key",
            [&] {
                QFile file(v->mainFilePath());
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write(sealedByOther);
            },
            "Failure on CryptUnprotectData()" },
        { "a main file that is a JSON list", [&] { writeSealed(v->mainFilePath(), "[1,2]"); },
            "JSON is not an object." },
        { "a mirror that is a JSON text", [&] { writeSealed(v->mirrorFilePath(), "\"device\""); },
            "JSON is not an object." },
    };
    for (const Case &c : cases) {
        // Each case starts from no mirror and a good main file, then spoils one of them. The same
        // vault is used throughout, so it has to read the files again for every write.
        QFile::remove(v->mirrorFilePath());
        writeSealed(v->mainFilePath(), R"({"token":"t"})");
        c.prepare();
        // Taken after the spoiling, since the spoiled bytes are what must survive.
        const QByteArray main = bytesOf(v->mainFilePath());
        const QByteArray mirror = bytesOf(v->mirrorFilePath());
        std::string failure = "no failure";
        try {
            write(*v, QStringLiteral("other"), QStringLiteral("value"));
        } catch (const std::exception &error) {
            failure = error.what();
        }
        EXPECT_EQ(failure, c.expected) << c.name;
        EXPECT_EQ(bytesOf(v->mainFilePath()), main) << c.name;
        EXPECT_EQ(bytesOf(v->mirrorFilePath()), mirror) << c.name;
    }
}

// An entry of another type does not make the load fail: it reads as absent while the text beside
// it stays available.
TEST_F(SecureVaultTest, EntriesThatAreNotTextsAreDropped)
{
    writeSealed(
        folder() + QStringLiteral("/secure_storage.dat"), R"({"a":"text","b":1,"c":null,"d":{"e":"f"}})");
    auto v = vault();
    EXPECT_EQ(read(*v, QStringLiteral("a")), QStringLiteral("text"));
    for (const char *key : { "b", "c", "d" }) {
        EXPECT_EQ(read(*v, QString::fromLatin1(key)), std::nullopt) << key;
    }
}

// Shared by a running task and its test, so whichever ends last still finds it valid.
struct Watched {
    bool done = false;
    std::exception_ptr error;
};

// The arguments are taken by value because the coroutine can run on after the call has returned.
// Callers drop the returned task and learn of the end through done, which is set last, so error is
// final once done is true.
QCoro::Task<> watch(Task<> task, std::shared_ptr<Watched> out)
{
    try {
        co_await std::move(task);
    } catch (...) {
        out->error = std::current_exception();
    }
    out->done = true;
}

// Advances hand-driven time in small steps until the task ends.
void drive(ManualTime &time, const Watched &watched, Milliseconds limit = 30s)
{
    // Events are processed before each step so that work already due runs, and sets its timers,
    // before time moves on. The 5 ms step divides the retry waits of 25 ms and its multiples, so
    // attempts fall on exact times. The limit counts hand-driven time, not real time.
    for (Milliseconds passed { 0 }; !watched.done && passed < limit; passed += 5ms) {
        QCoreApplication::processEvents();
        time.advance(5ms);
    }
    QCoreApplication::processEvents();
    // A failed assertion here returns from drive only; the calling test goes on.
    ASSERT_TRUE(watched.done) << "still running after " << limit.count() << " ms";
}

// The waits grow by 25 ms each: 25, 50, 75 and so on up to 175, which puts the eighth and last
// attempt at 700 ms. Seven refusals therefore still end in success, while eight use up all
// attempts and report the errno of the refusal.
TEST_F(SecureVaultTest, ARefusedReplaceIsRetriedWithGrowingWaits)
{
    for (const int refusals : { 7, 8 }) {
        QDir(folder()).removeRecursively();
        // Written by a vault without a hook, so the refusals counted below all fall on the second
        // write.
        write(*vault(), token, QStringLiteral("old"));
        ManualTime time;
        std::vector<qint64> attempts;
        auto refuse = native::failOperations(
            FileOperation::Replace, 1, refusals, EACCES, QStringLiteral("secure_storage.dat"));
        auto v = vault(
            [&](FileOperation op, const QString &path) {
                if (op == FileOperation::Replace) {
                    // The time is noted before the refusal is decided, so the attempt that
                    // succeeds is recorded too.
                    attempts.push_back(time.elapsed().count());
                }
                return refuse(op, path);
            },
            &time);
        auto watched = std::make_shared<Watched>();
        (void)watch(v->write(token, QStringLiteral("new")), watched);
        drive(time, *watched);
        if (refusals == 7) {
            EXPECT_FALSE(watched->error);
            EXPECT_EQ(attempts, (std::vector<qint64> { 0, 25, 75, 150, 250, 375, 525, 700 }));
            EXPECT_EQ(read(*vault(), token), QStringLiteral("new"));
        } else {
            ASSERT_TRUE(watched->error);
            try {
                std::rethrow_exception(watched->error);
            } catch (const SystemError &error) {
                EXPECT_STREQ(error.what(), "Secure storage atomic commit failed");
                EXPECT_EQ(error.code(), EACCES);
            }
            EXPECT_EQ(attempts.size(), 8u);
            EXPECT_EQ(read(*vault(), token), QStringLiteral("old")) << "the previous main file stays";
        }
        EXPECT_EQ(vaultFolderFiles(),
            (QStringList { QStringLiteral("secure_storage.dat"), QStringLiteral("secure_storage.lock") }))
            << refusals << " refusals: the temporary file is gone";
    }
}

TEST_F(SecureVaultTest, AHeldLockIsWaitedForUpToEightSeconds)
{
    for (const bool released : { true, false }) {
        ManualTime time;
        auto v = vault({}, &time);
        // The vault has not written yet, so the folder for the lock file may not exist.
        QDir().mkpath(folder());
        auto other = native::PosixFiles().openLock(v->lockFilePath());
        // Taken through a lock object of its own, which the vault has to treat like a lock held by
        // someone else.
        other->tryLockExclusive();
        auto watched = std::make_shared<Watched>();
        (void)watch(v->write(token, QStringLiteral("after the lock")), watched);
        if (released) {
            // Still 100 ms short of the limit, so the write must be waiting and not have failed.
            time.advance(7900ms);
            EXPECT_FALSE(watched->done);
            // Destroying the object gives up the lock.
            other.reset();
        }
        drive(time, *watched);
        if (released) {
            EXPECT_FALSE(watched->error);
            EXPECT_EQ(read(*vault(), token), QStringLiteral("after the lock"));
        } else {
            // The hand-driven clock stops moving once the task is done, so this is the exact
            // moment at which waiting ended.
            EXPECT_EQ(time.elapsed(), 8000ms);
            EXPECT_EQ(
                failureOf<FileSystemError>([&] { std::rethrow_exception(watched->error); }).substr(0, 14),
                "Locking failed");
        }
    }
}

// Twenty writes are started through two vaults before any of them is waited for. Each write loads
// the whole file, changes one key and saves it all, so two that overlapped would lose a key and
// the final count would fall below 20.
TEST_F(SecureVaultTest, TransactionsOfOneProcessNeverOverlap)
{
    auto a = vault();
    auto b = vault();
    std::vector<std::shared_ptr<Watched>> all;
    for (int i = 0; i < 20; ++i) {
        all.push_back(std::make_shared<Watched>());
        (void)watch((i % 2 ? a : b)->write(QStringLiteral("k%1").arg(i), QString::number(i)), all.back());
    }
    ASSERT_TRUE(test::processUntil(
        [&] { return std::all_of(all.begin(), all.end(), [](const auto &w) { return w->done; }); }));
    for (const auto &w : all) {
        EXPECT_FALSE(w->error);
    }
    EXPECT_EQ(fileEntries(a->mainFilePath())->size(), 20u);
}

// Runs only as the second process of the test below.
TEST(SecureVaultChild, WritesItsKeys)
{
    // An ordinary run of the test program does not set this variable, so the test skips itself
    // there.
    const QString folder = qEnvironmentVariable("RARADE_TEST_VAULT_FOLDER");
    if (folder.isEmpty()) {
        GTEST_SKIP() << "only as a child process";
    }
    SecureVault::Options options;
    options.folder = folder;
    options.protection
        = std::make_shared<native::UserKeyProtection>(qEnvironmentVariable("RARADE_TEST_VAULT_KEY"));
    SecureVault v(options);
    // Waits for the parent's signal, so that both processes start writing at about the same time.
    while (!QFile::exists(folder + QStringLiteral("/go"))) {
        QThread::msleep(1);
    }
    for (int i = 0; i < 25; ++i) {
        runToEnd(v.write(QStringLiteral("child-%1").arg(i), QString::number(i)));
    }
}

TEST_F(SecureVaultTest, TwoProcessesWritingAtOnceBothPersist)
{
    auto v = vault();
    write(*v, QStringLiteral("before"), QStringLiteral("x")); // makes the key file both processes use
    QProcess child;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("RARADE_TEST_VAULT_FOLDER"), folder());
    environment.insert(QStringLiteral("RARADE_TEST_VAULT_KEY"), keyPath());
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Starts this same program again, limited by the filter to the child test above.
    child.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--gtest_filter=SecureVaultChild.WritesItsKeys") });
    ASSERT_TRUE(child.waitForStarted());
    // Gives the child time to reach its waiting loop. The result does not depend on it; it only
    // makes it likelier that the writes really compete.
    QThread::msleep(200);
    QFile go(folder() + QStringLiteral("/go"));
    // The child looks only for the file's existence, so opening it is already the signal.
    ASSERT_TRUE(go.open(QIODevice::WriteOnly));
    go.close();
    for (int i = 0; i < 25; ++i) {
        write(*v, QStringLiteral("parent-%1").arg(i), QString::number(i));
    }
    // The parent's writes run the event loop, where the child may already have been seen to end.
    ASSERT_TRUE(child.state() == QProcess::NotRunning || child.waitForFinished(30000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
    // A new vault reads both sets of keys, so neither process may have saved over what the other
    // wrote.
    auto after = vault();
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ(read(*after, QStringLiteral("parent-%1").arg(i)), QString::number(i));
        EXPECT_EQ(read(*after, QStringLiteral("child-%1").arg(i)), QString::number(i));
    }
}

// Fails the n-th file operation of a write, for every operation the write makes, and checks after
// each that a fresh vault reads either the old state or the new one, with nothing else lost.
TEST_F(SecureVaultTest, AFailureAtAnyStepLeavesTheOldOrTheNewState)
{
    // Leaves a secret without its device key, so there is no mirror yet and the write under test
    // is the one that completes the pair and creates it.
    const auto prepare = [&] {
        QDir(folder()).removeRecursively();
        auto setup = vault();
        write(*setup, secret, secretValue);
        write(*setup, token, QStringLiteral("old"));
    };
    prepare();
    // A first run without failures counts the operations, which sets how many times the loop below
    // runs. The hook's comma expression counts and then returns 0, meaning no failure.
    auto operations = std::make_shared<int>(0);
    write(
        *vault([operations](FileOperation, const QString &) { return ++*operations, 0; }), device, deviceKey);
    // Guards the loop: with too few operations counted it would check next to nothing and still
    // pass.
    ASSERT_GE(*operations, 8) << "folder, lock, two reads, and two writes and replaces at least";

    for (int n = 1; n <= *operations; ++n) {
        // Every round needs the same starting state, so that the write makes the same sequence of
        // operations as the counted one.
        prepare();
        auto count = std::make_shared<int>(0);
        // Only the n-th operation fails. With n = 3 the first two pass, the third returns EIO and
        // the fourth passes again, so any cleanup after the failure can do its work.
        auto v = vault([count, n](FileOperation, const QString &) { return ++*count == n ? EIO : 0; });
        try {
            // Whether the write throws is left open, since a failure late in the sequence may come
            // when the new state is already in place.
            runToEnd(v->write(device, deviceKey));
        } catch (const Error &) {
        }
        auto fresh = vault();
        const auto readDevice = read(*fresh, device);
        // The device key is either absent, the old state, or complete, the new one.
        EXPECT_TRUE(!readDevice || *readDevice == deviceKey) << "n = " << n;
        // The secret and the token were saved earlier, so they must be there whichever state was
        // reached.
        EXPECT_EQ(read(*fresh, secret), secretValue) << "n = " << n;
        EXPECT_EQ(read(*fresh, token), QStringLiteral("old")) << "n = " << n;
        // The same write is repeated without failures, so leftovers such as a temporary file or a
        // held lock must not block it.
        write(*fresh, device, deviceKey);
        EXPECT_EQ(read(*vault(), device), deviceKey) << "n = " << n << ": the vault still works";
    }
}

} // namespace
} // namespace rarade
