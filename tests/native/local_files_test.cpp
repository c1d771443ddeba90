// The file layer of the durable stores: durable writes, replacement in one step, locks, faults.
#include "app/native/local_files.h"

#include "app/core/errors.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace rarade::native {
namespace {

// The parameter picks the implementation: true gives PosixFiles on the real disk, false gives
// MemoryFiles. Every TEST_P below runs once for each, so its expectations are the contract both
// must keep, and a check that looks at the disk directly has to sit behind GetParam().
class EachFiles : public ::testing::TestWithParam<bool> {
protected:
    // Without an argument the hook is empty and no fault is injected. A later call in the same
    // test builds a new object over the same dir_, so on the Posix side it sees what earlier
    // objects wrote.
    std::unique_ptr<LocalFiles> make(FaultHook hook = {})
    {
        if (GetParam()) {
            return std::make_unique<PosixFiles>(std::move(hook));
        }
        return std::make_unique<MemoryFiles>(std::move(hook));
    }
    QString path(const char *name) const { return dir_.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir_;
};

TEST_P(EachFiles, WritesReplacesReadsAndRemoves)
{
    auto files = make();
    files->makeFolder(path("a/b"));
    // A missing file reads as nullopt, which differs from the empty QByteArray of a file that
    // exists with nothing in it.
    EXPECT_EQ(files->read(path("a/b/target")), std::nullopt);
    files->writeDurably(path("a/b/target.tmp"), "new bytes");
    files->replace(path("a/b/target.tmp"), path("a/b/target"));
    EXPECT_EQ(files->read(path("a/b/target")), QByteArray("new bytes"));
    EXPECT_FALSE(files->exists(path("a/b/target.tmp")));
    EXPECT_TRUE(files->remove(path("a/b/target")));
    // Removing a name that is already gone answers false and does not throw, so a caller may
    // repeat a removal.
    EXPECT_FALSE(files->remove(path("a/b/target")));
}

TEST_P(EachFiles, ALockExcludesEveryOtherHandleUntilReleased)
{
    auto files = make();
    auto first = files->openLock(path("lock"));
    // Opening a handle takes no lock. Both handles live in one process, so the lock has to belong
    // to the handle: one owned by the process, like a classic fcntl record lock, would let the
    // second handle in as well.
    auto second = files->openLock(path("lock"));
    first->tryLockExclusive();
    try {
        second->tryLockExclusive();
        ADD_FAILURE() << "second handle got the lock";
    } catch (const FileSystemError &error) {
        EXPECT_EQ(error.osError(), EWOULDBLOCK);
    }
    // Destroying the handle is what releases the lock. The second handle was refused before, yet
    // it can try again without being reopened.
    first.reset();
    EXPECT_NO_THROW(second->tryLockExclusive());
}

// One lock file serves many locks: a slot held by one handle is refused to every other handle, other
// slots are free, and a handle opened before the file was removed from outside locks the file the
// name leads to, not the removed one.
TEST_P(EachFiles, ASlotExcludesOtherHandlesOfThatSlotOnly)
{
    auto files = make();
    auto first = files->openLock(path("slots"));
    first->tryLockSlotExclusive(7);
    // Each call opens a handle of its own, a temporary that dies at the end of the statement. A
    // slot it wins is therefore free again at once, and asking about slot 8 leaves nothing held
    // for the later checks.
    const auto refused = [&](qint64 slot) {
        try {
            files->openLock(path("slots"))->tryLockSlotExclusive(slot);
            return false;
        } catch (const FileSystemError &error) {
            EXPECT_EQ(error.osError(), EWOULDBLOCK);
            return true;
        }
    };
    EXPECT_TRUE(refused(7));
    EXPECT_FALSE(refused(8));
    // Slot numbers may be very large: 2^60 - 1 is taken like any other, while the negative number
    // below is rejected with an exception and not mapped to some valid slot.
    EXPECT_FALSE(refused(0x0fff'ffff'ffff'ffffLL));
    EXPECT_THROW(files->openLock(path("slots"))->tryLockSlotExclusive(-1), FileSystemError);
    first.reset();
    EXPECT_FALSE(refused(7));
    // Letting go of a slot leaves the file in place, since other handles may hold other slots in
    // it.
    EXPECT_TRUE(files->exists(path("slots")));

    // Posix only, because QFile::remove works on the real disk and takes the name away without
    // going through the file layer.
    if (GetParam()) {
        auto holder = files->openLock(path("slots"));
        // This handle must be opened before the removal, so that it starts out on the file that is
        // about to lose its name.
        auto late = files->openLock(path("slots"));
        holder->tryLockSlotExclusive(3);
        ASSERT_TRUE(QFile::remove(path("slots")));
        holder.reset();
        // The late handle's file has no name any more: it locks the file the name leads to, so a
        // new handle is refused.
        late->tryLockSlotExclusive(3);
        EXPECT_TRUE(refused(3));
        EXPECT_TRUE(files->exists(path("slots")));
    }
}

// Passes only when the lock is refused with EWOULDBLOCK. Another exception type is not caught here
// and fails the calling test. The handle stays open in the caller's hands, so the same one can be
// tried again later.
void expectRefused(LockFile &lock, const char *what)
{
    try {
        lock.tryLockExclusive();
        ADD_FAILURE() << what << " got the lock";
    } catch (const FileSystemError &error) {
        EXPECT_EQ(error.osError(), EWOULDBLOCK) << what;
    }
}

// The holder removes the lock file and lets go while a handle opened before the removal is about to
// lock. That handle must not hold the old file beside a holder of the new one.
TEST_P(EachFiles, ALockFileRemovedByItsHolderNeverGivesTwoHolders)
{
    auto files = make();
    auto first = files->openLock(path("lock"));
    first->tryLockExclusive();
    auto late = files->openLock(path("lock"));
    // The name goes at once, but the lock lasts until first is destroyed, so the late handle is
    // still refused in between.
    first->removeWhileHeld();
    EXPECT_FALSE(files->exists(path("lock")));
    expectRefused(*late, "a handle while the remover still holds the lock");
    first.reset();

    // Now two files are in play: next locks the new one under the name, and nobody locks the
    // removed one that late was opened on. Locking that old file would succeed and give two
    // holders, so late has to check where the name leads and be refused there.
    auto next = files->openLock(path("lock"));
    next->tryLockExclusive();
    expectRefused(*late, "a handle on the removed file");
    next->removeWhileHeld();
    next.reset();

    // No file has the name at this point. The late handle must make it anew and lock that one,
    // which the existence check and the refused new handle confirm.
    late->tryLockExclusive();
    EXPECT_TRUE(files->exists(path("lock")));
    expectRefused(*files->openLock(path("lock")), "a new handle");
    // Removing without holding the lock is a misuse by the caller, reported as StateError and not
    // as a file system error.
    EXPECT_THROW(files->openLock(path("other"))->removeWhileHeld(), StateError);
}

TEST_P(EachFiles, TheFaultHookFailsExactlyTheChosenOperations)
{
    // The numbers mean: start failing at the 2nd matching replace and fail 2 of them. Replace 1
    // runs, 2 and 3 give EACCES, 4 runs again, hence the outcomes EACCES, EACCES, 0 from the loop.
    auto files = make(failOperations(FileOperation::Replace, 2, 2, EACCES, QStringLiteral("target")));
    files->writeDurably(path("target.tmp"), "x");
    files->replace(path("target.tmp"), path("target")); // the first one runs
    std::vector<int> outcomes;
    for (int i = 0; i < 3; ++i) {
        // The source is written again in each round because a replace that runs uses it up. A
        // refused one leaves it there, and writing over it is allowed.
        files->writeDurably(path("target.tmp"), "y");
        try {
            files->replace(path("target.tmp"), path("target"));
            outcomes.push_back(0);
        } catch (const FileSystemError &error) {
            outcomes.push_back(error.osError());
            EXPECT_EQ(files->read(path("target")), QByteArray("x")) << "a refused replace changes nothing";
        }
    }
    EXPECT_EQ(outcomes, (std::vector<int> { EACCES, EACCES, 0 }));
    files->writeDurably(path("other.tmp"), "z");
    EXPECT_NO_THROW(files->replace(path("other.tmp"), path("other"))) << "other paths are not counted";
}

TEST_P(EachFiles, AWriteInPiecesIsTheirJoinedBytesAndFailsWholeAsOneWrite)
{
    struct Case {
        const char *what;
        std::vector<QByteArray> pieces;
    };
    const Case cases[] = {
        { "no piece", {} },
        { "one empty piece", { QByteArray() } },
        { "one piece", { "whole" } },
        { "pieces with an empty one between", { "first ", QByteArray(), QByteArray(100'000, 's'), " last" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto files = make();
        size_t given = 0;
        // The callback hands over one piece per call and returns false when there are no more. An
        // empty piece returned with true must not end the write: the last case has pieces of 6, 0,
        // 100000 and 5 bytes and has to give 100011.
        files->writeDurablyInPieces(path("pieces"), [&](QByteArray &piece) {
            if (given == c.pieces.size()) {
                return false;
            }
            piece = c.pieces[given++];
            return true;
        });
        QByteArray joined;
        for (const QByteArray &piece : c.pieces) {
            joined += piece;
        }
        // With no piece at all the file must still be made: joined is then an empty QByteArray,
        // which nullopt would not equal.
        EXPECT_EQ(files->read(path("pieces")), joined);
    }
    // The second write of the file fails whole; the first one stays.
    auto files = make(failOperations(FileOperation::Write, 2, 1, ENOSPC));
    // Gives a source of exactly one piece. std::exchange returns the old value of given, so the
    // first call answers true and the second false. Each source is spent after one write, which is
    // why every write below asks for a new one.
    const auto one = [](QByteArray text) {
        return [text, given = false](QByteArray &piece) mutable {
            piece = text;
            return !std::exchange(given, true);
        };
    };
    files->writeDurablyInPieces(path("kept"), one("first"));
    try {
        files->writeDurablyInPieces(path("kept"), one("second"));
        ADD_FAILURE() << "the second write ran";
    } catch (const FileSystemError &error) {
        EXPECT_EQ(error.osError(), ENOSPC);
    }
    // The refused write leaves the earlier content whole, neither emptied nor cut short. Only one
    // failure was ordered, so the third write goes through.
    EXPECT_EQ(files->read(path("kept")), QByteArray("first"));
    EXPECT_NO_THROW(files->writeDurablyInPieces(path("kept"), one("third")));
    EXPECT_EQ(files->read(path("kept")), QByteArray("third"));
}

TEST_P(EachFiles, TellsWhatAPathIsAndMakesAndRemovesEmptyFolders)
{
    auto files = make();
    files->makeFolder(path("a"));
    files->writeDurably(path("a/file"), "x");
    EXPECT_EQ(files->kind(path("a")), PathKind::Folder);
    EXPECT_EQ(files->kind(path("a/file")), PathKind::File);
    EXPECT_EQ(files->kind(path("a/none")), PathKind::None);

    const QString first = files->makeUniqueFolder(path("a"), QStringLiteral(".writing-"));
    // The same prefix in the same parent must give a second, different folder, never the first one
    // again.
    const QString second = files->makeUniqueFolder(path("a"), QStringLiteral(".writing-"));
    EXPECT_NE(first, second);
    for (const QString &made : { first, second }) {
        EXPECT_TRUE(made.startsWith(path("a/.writing-"))) << made.toStdString();
        EXPECT_EQ(files->kind(made), PathKind::Folder);
    }
    files->writeDurably(first + QStringLiteral("/data"), "y");
    // removeFolder takes away empty folders only. A folder with content throws and keeps its file,
    // while a folder that does not exist answers false, as the second removal of first shows
    // further down.
    EXPECT_THROW(files->removeFolder(first), FileSystemError) << "a folder with a file in it";
    EXPECT_EQ(files->read(first + QStringLiteral("/data")), QByteArray("y"));
    files->remove(first + QStringLiteral("/data"));
    EXPECT_TRUE(files->removeFolder(first));
    EXPECT_FALSE(files->removeFolder(first));
    EXPECT_EQ(files->kind(first), PathKind::None);
}

TEST_P(EachFiles, TheFaultHookFailsTheFolderOperationsBeforeTheyTouchAnything)
{
    struct Case {
        const char *what;
        FileOperation operation;
        // The end of the path the operation is given.
        QString target;
        // Runs the operation under test. It gets the case's folder, in which the set-up has
        // already made the subfolder "empty".
        std::function<void(LocalFiles &, const QString &)> call;
    };
    const Case cases[] = {
        { "kind", FileOperation::Inspect, QStringLiteral("kind"),
            [](LocalFiles &files, const QString &folder) { files.kind(folder); } },
        { "unique folder", FileOperation::MakeFolder, QStringLiteral("unique folder"),
            [](LocalFiles &files, const QString &folder) {
                files.makeUniqueFolder(folder, QStringLiteral("s-"));
            } },
        { "remove folder", FileOperation::RemoveFolder, QStringLiteral("empty"),
            [](LocalFiles &files, const QString &folder) {
                files.removeFolder(folder + QStringLiteral("/empty"));
            } },
    };
    for (const Case &c : cases) {
        const QString folder = path(c.what);
        // Only the operation on the case's own folder fails, not the set-up's.
        auto files = make(failOperations(c.operation, 1, 1, EIO, c.target));
        // For the "unique folder" case this is a MakeFolder too, but its path ends in "empty" and
        // not in "unique folder", so the hook lets it pass and keeps its single failure for the
        // call under test.
        files->makeFolder(folder + QStringLiteral("/empty"));
        try {
            c.call(*files, folder);
            ADD_FAILURE() << c.what << " ran";
        } catch (const FileSystemError &error) {
            EXPECT_EQ(error.osError(), EIO) << c.what;
        }
        EXPECT_EQ(files->kind(folder + QStringLiteral("/empty")), PathKind::Folder) << c.what;
        // On the disk the real listing is compared, hidden entries included, so a folder such as
        // "s-..." made before the fault was raised would show up here.
        if (GetParam()) {
            EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                QStringList { QStringLiteral("empty") })
                << c.what;
        }
    }
}

// The generator turns the parameter into a readable suffix, so a failing test says Posix or Memory
// in its name.
INSTANTIATE_TEST_SUITE_P(Files, EachFiles, ::testing::Values(true, false),
    [](const auto &info) { return info.param ? "Posix" : "Memory"; });

TEST(PosixFiles, NewFilesAndFoldersArePrivateToTheUser)
{
    QTemporaryDir dir;
    PosixFiles files;
    files.makeFolder(dir.filePath(QStringLiteral("private/store")));
    files.writeDurably(dir.filePath(QStringLiteral("private/store/file")), "bytes");
    (void)files.openLock(dir.filePath(QStringLiteral("private/store/lock")));
    const auto mode = [&](const char *name) {
        struct stat info { };
        EXPECT_EQ(::stat(QFile::encodeName(dir.filePath(QString::fromLatin1(name))).constData(), &info), 0);
        return info.st_mode & 0777;
    };
    // The parent folder that makeFolder creates on the way must be as closed as the last one, so
    // both levels are checked. The mask 0777 keeps only the permission bits and drops the file
    // type.
    EXPECT_EQ(mode("private"), 0700u);
    EXPECT_EQ(mode("private/store"), 0700u);
    EXPECT_EQ(mode("private/store/file"), 0600u);
    EXPECT_EQ(mode("private/store/lock"), 0600u);
}

TEST(PosixFiles, ALinkOrAPipeIsNeitherFileNorFolder)
{
    QTemporaryDir dir;
    PosixFiles files;
    const QString folder = dir.filePath(QStringLiteral("folder"));
    files.makeFolder(folder);
    files.writeDurably(dir.filePath(QStringLiteral("file")), "x");
    const QString toFolder = dir.filePath(QStringLiteral("to-folder"));
    const QString toFile = dir.filePath(QStringLiteral("to-file"));
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    ASSERT_TRUE(QFile::link(folder, toFolder));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("file")), toFile));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // kind() must describe the link itself. Following it, as stat() does, would report Folder and
    // File for the first two paths.
    for (const QString &other : { toFolder, toFile, pipe }) {
        EXPECT_EQ(files.kind(other), PathKind::Other) << other.toStdString();
    }
    const auto mode = [](const QString &path) {
        struct stat info { };
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
        return info.st_mode & 0777;
    };
    EXPECT_EQ(mode(files.makeUniqueFolder(folder, QStringLiteral(".writing-"))), 0700u);
}

TEST(PosixFiles, FailuresNameThePathAndTheError)
{
    QTemporaryDir dir;
    PosixFiles files;
    try {
        files.replace(dir.filePath(QStringLiteral("missing")), dir.filePath(QStringLiteral("target")));
        ADD_FAILURE() << "replaced a missing file";
    } catch (const FileSystemError &error) {
        EXPECT_EQ(error.osError(), ENOENT);
        // A replace has two paths, and the error names the target even though the source is the
        // one that is missing.
        EXPECT_EQ(error.path(), dir.filePath(QStringLiteral("target")));
    }
    files.writeDurably(dir.filePath(QStringLiteral("plain")), "x");
    // A plain file under the wanted name is an error. It must not pass for a folder that already
    // exists.
    EXPECT_THROW(files.makeFolder(dir.filePath(QStringLiteral("plain"))), FileSystemError);
}

} // namespace
} // namespace rarade::native
