#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

// The file operations of the durable stores, behind one small interface: whole-file reads, a
// durable write of a new file, replacement of a file in one step, removal, folders, and exclusive
// locks on a lock file. Every failure is a FileSystemError with the path and the errno.
//
// PosixFiles is the implementation on this system: a write is fsync'ed before it returns; replace
// is rename(2) followed by an fsync of the folder, so that after a crash either the old or the new
// file is in place; a lock is flock(2) on a descriptor of its own, which also excludes a second
// descriptor of the same process. Its fault hook lets tests make chosen operations fail.
// MemoryFiles is the in-memory fake with the same rules.
namespace rarade::native {

enum class FileOperation { MakeFolder, Read, Write, Replace, Remove, Lock, Inspect, RemoveFolder };

// What a path names, without following a symbolic link (a link is Other).
enum class PathKind { None, File, Folder, Other };

// A lock file opened for appending; released and closed when destroyed.
//
// A lock file may be removed by its holder (removeWhileHeld), so that a folder of short-lived locks
// does not keep a file for every lock it ever had. A handle opened on the file just before its
// removal would otherwise lock a file that no name leads to any more, beside a holder of the new
// file under that name; so a lock counts as taken only once the name still leads to the file locked,
// and otherwise the handle opens the name afresh and tries again.
class LockFile {
public:
    virtual ~LockFile() = default;
    // Takes the exclusive lock without waiting; throws FileSystemError (EWOULDBLOCK when another
    // holder has it).
    virtual void tryLockExclusive() = 0;
    // Takes the exclusive lock of one slot of the file (a non-negative number) without waiting, so
    // that one lock file that stays serves many locks; a slot held by any other handle, of this
    // process or another, throws FileSystemError (EWOULDBLOCK).
    virtual void tryLockSlotExclusive(qint64 slot) = 0;
    // Removes the lock file while this handle holds its lock; the lock itself stays held until the
    // handle is destroyed. Throws FileSystemError when the removal fails.
    virtual void removeWhileHeld() = 0;
};

class LocalFiles {
public:
    virtual ~LocalFiles() = default;
    // Creates the folder and its parents (mode 0700) when missing.
    virtual void makeFolder(const QString &path) = 0;
    // The whole file, or nullopt when it does not exist.
    virtual std::optional<QByteArray> read(const QString &path) = 0;
    // Creates or truncates the file (mode 0600), writes bytes and flushes them to disk.
    virtual void writeDurably(const QString &path, const QByteArray &bytes) = 0;
    // The same write, of the pieces next gives until it returns false, so that a large file is
    // never held whole; one Write operation. This default gathers them for one writeDurably.
    using Pieces = std::function<bool(QByteArray &piece)>;
    virtual void writeDurablyInPieces(const QString &path, const Pieces &next);
    // Puts from in the place of to in one step, replacing what was there.
    virtual void replace(const QString &from, const QString &to) = 0;
    // The same step without flushing the folder: the new name survives a crash only once a later
    // replace in that folder has returned.
    virtual void replaceUnsynced(const QString &from, const QString &to) = 0;
    // Removes the file; false when there was none.
    virtual bool remove(const QString &path) = 0;
    virtual bool exists(const QString &path) = 0;
    // Opens (creating) the lock file for appending; the lock itself is taken by the handle.
    virtual std::unique_ptr<LockFile> openLock(const QString &path) = 0;
    // The kind of what is at the path, by lstat(2). A store without folders of its own answers
    // with ENOSYS, as do the two below.
    virtual PathKind kind(const QString &path);
    // Creates a new folder (mode 0700) inside parent, named prefix and six characters that make
    // it unique, and returns its path.
    virtual QString makeUniqueFolder(const QString &parent, const QString &prefix);
    // Removes an empty folder; false when there was none.
    virtual bool removeFolder(const QString &path);
};

// Decides, before each operation, whether it fails: 0 lets it run, an errno makes it fail with
// that error without touching the disk.
using FaultHook = std::function<int(FileOperation operation, const QString &path)>;

// A hook that fails the n-th to the (n + count - 1)-th operation of that kind (counted from 1,
// on paths ending in pathSuffix when one is given) with error.
FaultHook failOperations(FileOperation operation, int n, int count, int error, QString pathSuffix = {});

class PosixFiles final : public LocalFiles {
public:
    PosixFiles() = default;
    explicit PosixFiles(FaultHook hook)
        : hook_(std::move(hook))
    {
    }

    // The implementation the application uses; it has no hook.
    static std::shared_ptr<LocalFiles> system();

    void makeFolder(const QString &path) override;
    std::optional<QByteArray> read(const QString &path) override;
    void writeDurably(const QString &path, const QByteArray &bytes) override;
    void writeDurablyInPieces(const QString &path, const Pieces &next) override;
    void replace(const QString &from, const QString &to) override;
    void replaceUnsynced(const QString &from, const QString &to) override;
    bool remove(const QString &path) override;
    bool exists(const QString &path) override;
    std::unique_ptr<LockFile> openLock(const QString &path) override;
    PathKind kind(const QString &path) override;
    QString makeUniqueFolder(const QString &parent, const QString &prefix) override;
    bool removeFolder(const QString &path) override;

private:
    void check(FileOperation operation, const QString &path) const;
    FaultHook hook_;
};

// Files in a map; locks are exclusive per path among this object's handles.
class MemoryFiles final : public LocalFiles {
public:
    MemoryFiles() = default;
    explicit MemoryFiles(FaultHook hook)
        : hook_(std::move(hook))
    {
    }

    void makeFolder(const QString &path) override;
    std::optional<QByteArray> read(const QString &path) override;
    void writeDurably(const QString &path, const QByteArray &bytes) override;
    void replace(const QString &from, const QString &to) override;
    void replaceUnsynced(const QString &from, const QString &to) override;
    bool remove(const QString &path) override;
    bool exists(const QString &path) override;
    std::unique_ptr<LockFile> openLock(const QString &path) override;
    PathKind kind(const QString &path) override;
    QString makeUniqueFolder(const QString &parent, const QString &prefix) override;
    bool removeFolder(const QString &path) override;

    const std::map<QString, QByteArray> &files() const { return state_->files; }
    const std::set<QString> &folders() const { return state_->folders; }

private:
    struct State {
        std::map<QString, QByteArray> files;
        std::set<QString> folders;
        std::set<QString> locked;
        int uniqueFolders = 0;
    };
    class MemoryLock;
    void check(FileOperation operation, const QString &path) const;
    FaultHook hook_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace rarade::native
