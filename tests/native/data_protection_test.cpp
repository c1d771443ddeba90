// Data protection for the current user: sealing, the key file and its one-time creation.
#include "app/native/data_protection.h"

#include "app/core/errors.h"
#include "app/native/system_error.h"
#include "app/native/user_folders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rarade::native {
namespace {

// Holds a marker that is easy to search for, so a test can tell whether the text shows through in
// the sealed blob.
QByteArray plainText()
{
    return QByteArrayLiteral("{\"token\":\"secret-token-value\"}");
}

TEST(DataProtection, DefaultKeyLivesInTheApplicationFolderOfTheUserDataFolder)
{
    // Needs XDG_DATA_HOME to be set for the run; an unset variable reads as empty and the expected
    // path would start at /rarade.
    EXPECT_EQ(UserKeyProtection::defaultKeyPath(),
        qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/rarade/user-protection.key"));
}

TEST(DataProtection, SealsWithNonceAndTagAndOpensAgainInAnotherInstance)
{
    QTemporaryDir dir;
    // The folder "sub" does not exist yet, so the first use has to create it together with the
    // key.
    const QString keyPath = dir.filePath(QStringLiteral("sub/key"));
    UserKeyProtection first(keyPath);
    const QByteArray blob = first.protect(plainText());
    // The text of 30 bytes gives a blob of 58: as many sealed bytes as plain ones, 12 for the
    // nonce and 16 for the tag.
    EXPECT_EQ(blob.size(), plainText().size() + 12 + 16);
    EXPECT_FALSE(blob.contains("secret-token-value"));
    EXPECT_NE(first.protect(plainText()), blob) << "every blob has a fresh nonce";

    UserKeyProtection second(keyPath);
    EXPECT_EQ(second.unprotect(blob), plainText());

    struct stat info { };
    ASSERT_EQ(::stat(QFile::encodeName(keyPath).constData(), &info), 0);
    // The mask keeps only the permission bits; 0600 lets the owner read and write and nobody else.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 32);
}

TEST(DataProtection, BlobsThatDoNotOpenFailAsTheDecryptFailure)
{
    QTemporaryDir dir;
    UserKeyProtection mine(dir.filePath(QStringLiteral("mine")));
    UserKeyProtection other(dir.filePath(QStringLiteral("other")));
    const QByteArray blob = mine.protect(plainText());
    QByteArray tampered = blob;
    // Flips one bit and keeps the length, so only the tag can give the change away. The write
    // detaches the copy, and blob stays whole for the other rows.
    tampered[20] = char(tampered[20] ^ 1);
    struct Case {
        const char *name;
        QByteArray blob;
        DataProtection *protection;
    };
    // 27 bytes are one fewer than nonce and tag take together, too short even for an empty text.
    const Case cases[] = {
        { "another user's key", blob, &other },
        { "a changed byte", tampered, &mine },
        { "cut short", blob.left(27), &mine },
        { "empty", QByteArray(), &mine },
    };
    for (const Case &c : cases) {
        try {
            (void)c.protection->unprotect(c.blob);
            ADD_FAILURE() << c.name << ": opened";
        } catch (const SystemError &error) {
            // All four rows must give the same message and code, so callers can treat every blob
            // that does not open alike.
            EXPECT_STREQ(error.what(), "Failure on CryptUnprotectData()") << c.name;
            EXPECT_EQ(error.code(), EBADMSG) << c.name;
        }
    }
}

TEST(DataProtection, RefusesAKeyFileOthersCouldRead)
{
    QTemporaryDir dir;
    const QString keyPath = dir.filePath(QStringLiteral("key"));
    (void)UserKeyProtection(keyPath).protect(plainText());
    // The first call created the key file; once group and others may read it, a new instance must
    // refuse to work with it.
    ASSERT_EQ(::chmod(QFile::encodeName(keyPath).constData(), 0644), 0);
    EXPECT_THROW((void)UserKeyProtection(keyPath).protect(plainText()), FileSystemError);
}

TEST(DataProtection, ProcessesStartingTogetherShareOneKey)
{
    QTemporaryDir dir;
    const QString keyPath = dir.filePath(QStringLiteral("raced/key"));
    constexpr int children = 6;
    std::vector<pid_t> pids;
    for (int i = 0; i < children; ++i) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child must not return into the test run: it swallows every exception and leaves
        // through _exit, which runs no destructors, so dir does not remove the folder its siblings
        // still use. The blob file closes at the end of the try block, before _exit could lose its
        // buffer.
        if (pid == 0) {
            int status = 1;
            try {
                UserKeyProtection protection(keyPath);
                QFile out(dir.filePath(QStringLiteral("blob%1").arg(i)));
                if (out.open(QIODevice::WriteOnly) && out.write(protection.protect(plainText())) > 0) {
                    status = 0;
                }
            } catch (...) {
            }
            ::_exit(status);
        }
        pids.push_back(pid);
    }
    // Waiting for every child first makes sure that the blobs are complete before they are read.
    for (const pid_t pid : pids) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Opens all six blobs with the one key left on disk; a child that had sealed with a key of its
    // own would fail here.
    UserKeyProtection reader(keyPath);
    for (int i = 0; i < children; ++i) {
        QFile in(dir.filePath(QStringLiteral("blob%1").arg(i)));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        EXPECT_EQ(reader.unprotect(in.readAll()), plainText()) << "child " << i;
    }
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("raced"))).entryList(QDir::Files),
        QStringList { QStringLiteral("key") })
        << "no temporary key file stays behind";
}

TEST(DataProtection, MemoryProtectionBehavesLikeAnotherUser)
{
    // Each instance opens only what it sealed itself, so two of them stand for two users without a
    // key file.
    MemoryProtection one;
    MemoryProtection two;
    EXPECT_EQ(one.unprotect(one.protect(plainText())), plainText());
    EXPECT_THROW((void)two.unprotect(one.protect(plainText())), SystemError);
}

} // namespace
} // namespace rarade::native
