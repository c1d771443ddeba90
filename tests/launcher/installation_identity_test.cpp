/*
 * Checks how an installation gets its identifier and keeps it across releases. An executable's
 * folder is resolved to an install root, the root is hashed into a key, and the value stored under
 * that key is used; when there is none, one is carried over from the executable's folder or the
 * previous release, or a new one is made. The tests build such folder trees in a temporary
 * directory, plant or read stored values as plain files, and compare them with what
 * establishInstallationId returns. A lock file in the runtime folder keeps launches at the same
 * time from ending with different identifiers.
 */
#include "launcher/installation_identity.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <fcntl.h>
#include <future>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace rarade::launcher {
namespace {

// A key is the fixed prefix followed by the hash of the folder, so cutting off the prefix leaves
// the 16 hex digits that the rows compare.
QString keySuffix(const QString &folder)
{
    return installationKeyPath(folder).mid(QString::fromLatin1(installationKeyPrefix).size());
}

TEST(InstallationKey, HashesFoldersWithAsciiCaseFolded)
{
    // Stored values are found through this key. A change to the prefix or the hash would look
    // elsewhere and miss an identifier that is already stored.
    EXPECT_EQ(QString::fromLatin1(installationKeyPrefix).size(), 36);
    const struct {
        const char16_t *folder;
        const char *suffix;
    } rows[] = {
        { u"abc", "e71fa2190541574b" },
        { u"ABC", "e71fa2190541574b" },
        { u"C:\\Apps\\X", "563daa0fefe2dda0" },
        { u"c:\\apps\\x", "563daa0fefe2dda0" },
    };
    for (const auto &row : rows) {
        EXPECT_EQ(keySuffix(QString::fromUtf16(row.folder)), QLatin1String(row.suffix)) << row.suffix;
    }
    // Folding stops at ASCII: "ABC" and "abc" share a key, but these two letters must stay apart.
    EXPECT_NE(keySuffix(u"C:\\É"_qs), keySuffix(u"C:\\é"_qs));
}

class Layout : public ::testing::Test {
protected:
    QString path(const QString &relative) const { return dir_.path() + u'/' + relative; }
    void file(const QString &relative, const QByteArray &bytes = "{}")
    {
        // Opening a file for writing does not create its parent folders, so they are made first.
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        QFile out(path(relative));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    void folder(const QString &relative) { QDir().mkpath(path(relative)); }
    QByteArray bytesOf(const QString &absolute) const
    {
        QFile in(absolute);
        // The marker text keeps a missing file apart from an empty one, which is itself a stored
        // value in the malformed rows.
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<absent>");
    }

    QTemporaryDir dir_;
};

using InstallRoot = Layout;

TEST_F(InstallRoot, IsTheFolderOverReleasesOnlyForAMarkedReleaseLayout)
{
    // The first three rows show what marks a root: the state file, the program, or both client
    // files together. Each later row spoils one thing. A release folder's name is a number without
    // a leading zero, a dash and exactly 16 lower-case hex digits, as in "12-0123456789abcdef".
    const struct {
        const char *name;
        const char *executable;
        bool releaseMarkerAsFolder;
        QStringList rootFiles;
        bool sharesRoot;
    } rows[] = {
        { "release layout", "R/releases/12-0123456789abcdef", false, { u"release-state.json"_qs }, true },
        { "root marked by the program", "R/releases/12-0123456789abcdef", false, { u"zirore_vavoz"_qs },
            true },
        { "root marked by both client files", "R/releases/12-0123456789abcdef", false,
            { u"CLOUD_CLIENT.json"_qs, u"INSTALLATION.json"_qs }, true },
        { "only one client file", "R/releases/12-0123456789abcdef", false, { u"CLOUD_CLIENT.json"_qs },
            false },
        { "Releases spelt otherwise", "R/Releases/12-0123456789abcdef", false, { u"release-state.json"_qs },
            false },
        { "leading zero", "R/releases/012-0123456789abcdef", false, { u"release-state.json"_qs }, false },
        { "upper-case hex digit", "R/releases/12-0123456789abcdeF", false, { u"release-state.json"_qs },
            false },
        { "15 hex digits", "R/releases/12-0123456789abcde", false, { u"release-state.json"_qs }, false },
        { "release marker is a folder", "R/releases/12-0123456789abcdef", true, { u"release-state.json"_qs },
            false },
    };
    for (const auto &row : rows) {
        QTemporaryDir scratch;
        // Each row gets an empty directory. scratch takes over the one used before and removes it
        // at the end of the pass, so no marker leaks into the next row.
        dir_.swap(scratch);
        const QString executable = path(QString::fromLatin1(row.executable));
        folder(QString::fromLatin1(row.executable));
        if (row.releaseMarkerAsFolder) {
            folder(QString::fromLatin1(row.executable) + u"/.release.json"_qs);
        } else {
            file(QString::fromLatin1(row.executable) + u"/.release.json"_qs);
        }
        for (const QString &name : row.rootFiles) {
            file(u"R/"_qs + name);
        }
        // A layout that does not qualify is no error: the executable's folder then serves as its
        // own root.
        EXPECT_EQ(resolveInstallRoot(executable), row.sharesRoot ? path(u"R"_qs) : executable) << row.name;
    }
}

TEST_F(InstallRoot, PreviousReleaseIsReadFromAShortAsciiStateFile)
{
    // "current" stands first with a release name of its own, so taking the first name found would
    // give the wrong one. The spaces around the colon must be accepted.
    const QByteArray named = R"({"current": "12-0000000000000bbb", "previous" :  "11-00000000000000aa"})";
    const struct {
        const char *name;
        // Spaces pad the text to an exact size: 4,095 bytes are still read and 4,096 are not. The
        // UTF-16 row has 33 characters of two bytes each, hence its length of 66.
        QByteArray state;
        bool markedPrevious;
        bool found;
    } rows[] = {
        { "named and marked", named, true, true },
        { "named, folder unmarked", named, false, false },
        { "4,095 bytes", named + QByteArray(4095 - named.size(), ' '), true, true },
        { "4,096 bytes", named + QByteArray(4096 - named.size(), ' '), true, false },
        { "UTF-16", QByteArray(reinterpret_cast<const char *>(u"\"previous\": \"11-00000000000000aa\""), 66),
            true, false },
        { "name with upper case", R"({"previous": "11-00000000000000AA"})", true, false },
    };
    for (const auto &row : rows) {
        QTemporaryDir scratch;
        dir_.swap(scratch);
        file(u"R/release-state.json"_qs, row.state);
        // Made in every row, so the unmarked row differs from the first by the missing marker file
        // alone.
        folder(u"R/releases/11-00000000000000aa"_qs);
        if (row.markedPrevious) {
            file(u"R/releases/11-00000000000000aa/.release.json"_qs);
        }
        EXPECT_EQ(findPreviousRelease(path(u"R"_qs)),
            row.found ? path(u"R/releases/11-00000000000000aa"_qs) : QString())
            << row.name;
    }
}

// A release layout R with the running release, a previous one, and the store under "config".
class Identity : public Layout {
protected:
    void SetUp() override
    {
        // The program file marks R as a root, so both release folders below resolve to R and share
        // one key.
        file(u"R/zirore_vavoz"_qs);
        file(u"R/releases/12-0123456789abcdef/.release.json"_qs);
        file(u"R/releases/11-00000000000000aa/.release.json"_qs);
        // The lock file is created in this folder, which has to exist before the locking test
        // opens it.
        folder(u"run"_qs);
        folders_.executableFolder = path(u"R/releases/12-0123456789abcdef"_qs);
        folders_.configFolder = path(u"config"_qs);
        folders_.runtimeFolder = path(u"run"_qs);
        // Short, so that the test which holds the lock fails quickly.
        folders_.lockWait = std::chrono::milliseconds(100);
    }
    // Writes the file directly, which lets a test plant values that are not valid identifiers.
    void store(const QString &folder, const QByteArray &bytes)
    {
        const QString target = store_.valuePath(installationKeyPath(folder));
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile out(target);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    QByteArray stored(const QString &folder) const
    {
        return bytesOf(store_.valuePath(installationKeyPath(folder)));
    }
    QString previous() const { return path(u"R/releases/11-00000000000000aa"_qs); }

    IdentityFolders folders_;
    // Takes its path once, when the fixture is built. Exchanging dir_ as the InstallRoot tests do
    // would leave it pointing at the old directory.
    InstallationStore store_ { path(u"config"_qs) };
};

// Two different valid values, so the result tells which key it was carried from.
const QByteArray carried = "0123456789abcdef0123456789abcdef";
const QByteArray older = "aaaaaaaaaaaaaaaabbbbbbbbbbbbbbbb";

TEST_F(Identity, AnEmptyRootKeyCarriesTheExecutableFoldersIdentifierFirst)
{
    file(u"R/release-state.json"_qs, R"({"previous": "11-00000000000000aa"})");
    store(folders_.executableFolder, carried);
    store(previous(), older);
    EXPECT_EQ(establishInstallationId(folders_), QString::fromLatin1(carried));
    // Carrying copies the value: the root's key now holds it, and both sources keep what they had.
    EXPECT_EQ(stored(path(u"R"_qs)), carried);
    EXPECT_EQ(stored(folders_.executableFolder), carried);
    EXPECT_EQ(stored(previous()), older);
}

TEST_F(Identity, ElseThePreviousReleasesIdentifierIsCarried)
{
    file(u"R/release-state.json"_qs, R"({"previous": "11-00000000000000aa"})");
    store(previous(), older);
    EXPECT_EQ(establishInstallationId(folders_), QString::fromLatin1(older));
    EXPECT_EQ(stored(path(u"R"_qs)), older);
    EXPECT_EQ(stored(previous()), older);
}

TEST_F(Identity, TheExecutableFolderAsRootCarriesNothing)
{
    // No "releases" parent: the folder is its own root, whatever other keys hold.
    file(u"plain/release-state.json"_qs, R"({"previous": "11-00000000000000aa"})");
    file(u"plain/releases/11-00000000000000aa/.release.json"_qs);
    // Everything needed to carry a value is in place, so a new identifier can only mean that the
    // previous release was not considered.
    store(path(u"plain/releases/11-00000000000000aa"_qs), older);
    folders_.executableFolder = path(u"plain"_qs);
    const std::optional<QString> id = establishInstallationId(folders_);
    ASSERT_TRUE(id);
    EXPECT_NE(*id, QString::fromLatin1(older));
    EXPECT_EQ(stored(path(u"plain"_qs)), id->toLatin1());
}

TEST_F(Identity, AStoredIdentifierIsKeptAcrossRunsAndReleases)
{
    const std::optional<QString> first = establishInstallationId(folders_);
    ASSERT_TRUE(first);
    // Another release under the same root leads to the same key, so the first identifier is found
    // again.
    folders_.executableFolder = previous();
    EXPECT_EQ(establishInstallationId(folders_), first);
}

TEST_F(Identity, AMalformedStoredValueFailsAndStaysUntouched)
{
    // In turn: upper-case digits, 31 digits instead of 32, a trailing newline, and an empty file.
    // None is repaired or replaced by a new identifier; the step fails instead.
    const QByteArray rows[] = {
        "0123456789ABCDEF0123456789abcdef",
        "0123456789abcdef0123456789abcde",
        "0123456789abcdef0123456789abcdef\n",
        "",
    };
    for (const QByteArray &row : rows) {
        store(path(u"R"_qs), row);
        EXPECT_FALSE(establishInstallationId(folders_)) << row.constData();
        EXPECT_EQ(stored(path(u"R"_qs)), row);
    }
}

TEST_F(Identity, ConcurrentLaunchesEndWithOneIdentifier)
{
    std::vector<std::future<std::optional<QString>>> launches;
    for (int i = 0; i < 8; ++i) {
        launches.push_back(std::async(std::launch::async, [this] {
            // Each launch changes lockWait, so it works on its own copy and not on the shared
            // folders_. The long wait replaces the 100 ms of SetUp, which launches queuing for the
            // lock could exceed.
            IdentityFolders folders = folders_;
            folders.lockWait = std::chrono::seconds(60);
            return establishInstallationId(folders);
        }));
    }
    const std::optional<QString> first = launches.front().get();
    ASSERT_TRUE(first);
    for (std::size_t i = 1; i < launches.size(); ++i) {
        EXPECT_EQ(launches[i].get(), first);
    }
    EXPECT_EQ(stored(path(u"R"_qs)), first->toLatin1());
}

TEST_F(Identity, ALockHeldPastTheWaitFailsTheStep)
{
    // Must be the same file that the launcher locks. A flock belongs to the open file, so this
    // lock also blocks a second opening within the same process.
    const int held = open(QFile::encodeName(path(u"run/zirore_vavoz-installation-id.lock"_qs)).constData(),
        O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    EXPECT_FALSE(establishInstallationId(folders_));
    EXPECT_EQ(stored(path(u"R"_qs)), "<absent>");
    // Closing the only descriptor releases the lock, and the same call then succeeds.
    close(held);
    EXPECT_TRUE(establishInstallationId(folders_));
}

TEST_F(Identity, TheHandOverVariableHoldsExactly32LowerCaseHexDigits)
{
    // A value inherited from the environment could otherwise pass for the one set here.
    qunsetenv(installationIdVariable);
    ASSERT_TRUE(ensureInstallationIdentity(folders_));
    const QString value = qEnvironmentVariable(installationIdVariable);
    // The pattern is anchored at both ends; without that, 33 digits would also match.
    EXPECT_TRUE(
        QRegularExpression(QRegularExpression::anchoredPattern(u"[0-9a-f]{32}"_qs)).match(value).hasMatch())
        << value.toStdString();
    EXPECT_EQ(stored(path(u"R"_qs)), value.toLatin1());
}

} // namespace
} // namespace rarade::launcher
