#include "app/native/local_files.h"

#include "app/core/errors.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace rarade::native {

namespace {

[[noreturn]] void fail(const char *what, const QString &path, int error)
{
    throw FileSystemError(std::string(what) + " failed: " + std::strerror(error), path, error);
}

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// Retries a call interrupted by a signal.
template<class Fn> auto retrying(Fn fn)
{
    for (;;) {
        auto result = fn();
        if (result >= 0 || errno != EINTR) {
            return result;
        }
    }
}

class Descriptor {
public:
    explicit Descriptor(int fd)
        : fd_(fd)
    {
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    // Closes now and reports the outcome (a delayed write error shows here).
    int close() { return ::close(std::exchange(fd_, -1)); }
    void reset(int fd)
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = fd;
    }

private:
    int fd_;
};

void syncFolderAt(const QString &folder)
{
    Descriptor fd(
        retrying([&] { return ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
    if (fd.get() < 0) {
        fail("Opening the folder", folder, errno);
    }
    if (::fsync(fd.get()) != 0) {
        fail("Flushing the folder", folder, errno);
    }
}

// Fails the operation when the fault hook says so, as the operation itself would fail.
void checkFault(const FaultHook &hook, FileOperation operation, const QString &path)
{
    if (!hook) {
        return;
    }
    if (const int error = hook(operation, path)) {
        static constexpr const char *names[] = { "Creating the folder", "Reading", "Writing", "Replacing",
            "Removing", "Locking", "Inspecting", "Removing the folder" };
        fail(names[static_cast<int>(operation)], path, error);
    }
}

// The checks before a lock handle removes its file.
void checkRemovalWhileHeld(bool locked, const FaultHook &hook, const QString &path)
{
    if (!locked) {
        throw StateError("Removing a lock file that is not held");
    }
    checkFault(hook, FileOperation::Remove, path);
}

int openLockFile(const QString &path)
{
    return retrying(
        [&] { return ::open(encoded(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600); });
}

// Each retry follows a removal of the lock file by the holder before; a name that keeps vanishing
// under this handle counts as a lock held.
constexpr int lockFileReopenLimit = 64;

class PosixLock final : public LockFile {
public:
    PosixLock(int fd, QString path, FaultHook hook)
        : fd_(fd)
        , path_(std::move(path))
        , hook_(std::move(hook))
    {
    }
    ~PosixLock() override
    {
        if (locked_) {
            release();
        }
    }

    void tryLockExclusive() override
    {
        lockNamedFile([this] { return ::flock(fd_.get(), LOCK_EX | LOCK_NB); });
    }

    void tryLockSlotExclusive(qint64 slot) override
    {
        if (slot < 0) {
            fail("Locking", path_, EINVAL);
        }
        slot_ = slot;
        // Open file description locks: owned by this handle, so two handles of one process exclude
        // each other as two processes do.
        lockNamedFile([this] {
            struct flock range = slotRange(F_WRLCK);
            const int result = ::fcntl(fd_.get(), F_OFD_SETLK, &range);
            if (result != 0 && errno == EACCES) {
                errno = EWOULDBLOCK;
            }
            return result;
        });
    }

    void removeWhileHeld() override
    {
        checkRemovalWhileHeld(locked_, hook_, path_);
        // Only the file this handle locked; a file put under the name some other way is not ours.
        if (namesLockedFile() && ::unlink(encoded(path_).constData()) != 0 && errno != ENOENT) {
            fail("Removing", path_, errno);
        }
    }

private:
    struct flock slotRange(short type) const
    {
        struct flock range { };
        range.l_type = type;
        range.l_whence = SEEK_SET;
        range.l_start = off_t(*slot_);
        range.l_len = 1;
        return range;
    }

    void release()
    {
        if (slot_) {
            struct flock range = slotRange(F_UNLCK);
            ::fcntl(fd_.get(), F_OFD_SETLK, &range);
        } else {
            ::flock(fd_.get(), LOCK_UN);
        }
    }

    template<class Take> void lockNamedFile(Take take)
    {
        checkFault(hook_, FileOperation::Lock, path_);
        for (int attempt = 1;; ++attempt) {
            if (retrying(take) != 0) {
                fail("Locking", path_, errno);
            }
            if (namesLockedFile()) {
                locked_ = true;
                return;
            }
            // The file was removed after this handle opened it: its lock excludes nobody who opens
            // the name now.
            release();
            if (attempt >= lockFileReopenLimit) {
                fail("Locking", path_, EWOULDBLOCK);
            }
            const int fd = openLockFile(path_);
            if (fd < 0) {
                fail("Opening the lock file", path_, errno);
            }
            fd_.reset(fd);
        }
    }

    // True when the path still leads to the file of this handle's descriptor.
    bool namesLockedFile() const
    {
        struct stat held { };
        struct stat named { };
        if (::fstat(fd_.get(), &held) != 0) {
            fail("Locking", path_, errno);
        }
        if (::stat(encoded(path_).constData(), &named) != 0) {
            if (errno == ENOENT) {
                return false;
            }
            fail("Locking", path_, errno);
        }
        return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
    }

    Descriptor fd_;
    QString path_;
    FaultHook hook_;
    std::optional<qint64> slot_;
    bool locked_ = false;
};

} // namespace

FaultHook failOperations(FileOperation operation, int n, int count, int error, QString pathSuffix)
{
    auto seen = std::make_shared<int>(0);
    return [=](FileOperation op, const QString &path) {
        if (op != operation || (!pathSuffix.isEmpty() && !path.endsWith(pathSuffix))) {
            return 0;
        }
        const int index = ++*seen;
        return index >= n && index < n + count ? error : 0;
    };
}

PathKind LocalFiles::kind(const QString &path)
{
    fail("Inspecting", path, ENOSYS);
}

QString LocalFiles::makeUniqueFolder(const QString &parent, const QString &)
{
    fail("Creating the folder", parent, ENOSYS);
}

bool LocalFiles::removeFolder(const QString &path)
{
    fail("Removing the folder", path, ENOSYS);
}

std::shared_ptr<LocalFiles> PosixFiles::system()
{
    static const auto files = std::make_shared<PosixFiles>();
    return files;
}

void PosixFiles::check(FileOperation operation, const QString &path) const
{
    checkFault(hook_, operation, path);
}

void PosixFiles::makeFolder(const QString &path)
{
    check(FileOperation::MakeFolder, path);
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    struct stat present { };
    if (::stat(encoded(clean).constData(), &present) == 0 && S_ISDIR(present.st_mode)) {
        return; // there already: one lookup instead of one mkdir per level
    }
    // Each missing level in turn, so that every folder made here is private to the user.
    const QStringList parts = clean.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current;
    for (const QString &part : parts) {
        current += QLatin1Char('/') + part;
        if (::mkdir(encoded(current).constData(), 0700) != 0 && errno != EEXIST) {
            fail("Creating the folder", current, errno);
        }
    }
    struct stat info { };
    if (::stat(encoded(clean).constData(), &info) != 0) {
        fail("Creating the folder", clean, errno);
    }
    if (!S_ISDIR(info.st_mode)) {
        fail("Creating the folder", clean, ENOTDIR);
    }
}

std::optional<QByteArray> PosixFiles::read(const QString &path)
{
    check(FileOperation::Read, path);
    Descriptor fd(retrying([&] { return ::open(encoded(path).constData(), O_RDONLY | O_CLOEXEC); }));
    if (fd.get() < 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        fail("Reading", path, errno);
    }
    QByteArray bytes;
    char buffer[16384];
    for (;;) {
        const ssize_t n = retrying([&] { return ::read(fd.get(), buffer, sizeof buffer); });
        if (n < 0) {
            fail("Reading", path, errno);
        }
        if (n == 0) {
            return bytes;
        }
        bytes.append(buffer, n);
    }
}

void LocalFiles::writeDurablyInPieces(const QString &path, const Pieces &next)
{
    QByteArray whole;
    for (QByteArray piece; next(piece);) {
        whole += piece;
    }
    writeDurably(path, whole);
}

void PosixFiles::writeDurably(const QString &path, const QByteArray &bytes)
{
    bool given = false;
    writeDurablyInPieces(path, [&](QByteArray &piece) {
        piece = bytes;
        return !std::exchange(given, true);
    });
}

void PosixFiles::writeDurablyInPieces(const QString &path, const Pieces &next)
{
    check(FileOperation::Write, path);
    Descriptor fd(retrying(
        [&] { return ::open(encoded(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600); }));
    if (fd.get() < 0) {
        fail("Writing", path, errno);
    }
    for (QByteArray bytes; next(bytes);) {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = retrying(
                [&] { return ::write(fd.get(), bytes.constData() + done, size_t(bytes.size() - done)); });
            if (n < 0) {
                fail("Writing", path, errno);
            }
            done += n;
        }
    }
    if (::fsync(fd.get()) != 0) {
        fail("Flushing", path, errno);
    }
    if (fd.close() != 0) {
        fail("Writing", path, errno);
    }
}

void PosixFiles::replace(const QString &from, const QString &to)
{
    replaceUnsynced(from, to);
    syncFolderAt(QFileInfo(to).absolutePath());
}

void PosixFiles::replaceUnsynced(const QString &from, const QString &to)
{
    check(FileOperation::Replace, to);
    if (::rename(encoded(from).constData(), encoded(to).constData()) != 0) {
        fail("Replacing", to, errno);
    }
}

bool PosixFiles::remove(const QString &path)
{
    check(FileOperation::Remove, path);
    if (::unlink(encoded(path).constData()) != 0) {
        if (errno == ENOENT) {
            return false;
        }
        fail("Removing", path, errno);
    }
    return true;
}

bool PosixFiles::exists(const QString &path)
{
    struct stat info { };
    return ::lstat(encoded(path).constData(), &info) == 0;
}

PathKind PosixFiles::kind(const QString &path)
{
    check(FileOperation::Inspect, path);
    struct stat info { };
    if (::lstat(encoded(path).constData(), &info) != 0) {
        if (errno == ENOENT) {
            return PathKind::None;
        }
        fail("Inspecting", path, errno);
    }
    if (S_ISREG(info.st_mode)) {
        return PathKind::File;
    }
    return S_ISDIR(info.st_mode) ? PathKind::Folder : PathKind::Other;
}

QString PosixFiles::makeUniqueFolder(const QString &parent, const QString &prefix)
{
    check(FileOperation::MakeFolder, parent);
    QByteArray name = encoded(parent + QLatin1Char('/') + prefix) + "XXXXXX";
    if (::mkdtemp(name.data()) == nullptr) {
        fail("Creating the folder", parent, errno);
    }
    return QFile::decodeName(name);
}

bool PosixFiles::removeFolder(const QString &path)
{
    check(FileOperation::RemoveFolder, path);
    if (::rmdir(encoded(path).constData()) != 0) {
        if (errno == ENOENT) {
            return false;
        }
        fail("Removing the folder", path, errno);
    }
    return true;
}

std::unique_ptr<LockFile> PosixFiles::openLock(const QString &path)
{
    const int fd = openLockFile(path);
    if (fd < 0) {
        fail("Opening the lock file", path, errno);
    }
    return std::make_unique<PosixLock>(fd, path, hook_);
}

class MemoryFiles::MemoryLock final : public LockFile {
public:
    MemoryLock(std::shared_ptr<State> state, QString path, FaultHook hook)
        : state_(std::move(state))
        , path_(std::move(path))
        , hook_(std::move(hook))
    {
    }
    ~MemoryLock() override
    {
        if (locked_) {
            state_->locked.erase(held_);
        }
    }
    void tryLockExclusive() override { take(path_); }
    void tryLockSlotExclusive(qint64 slot) override
    {
        if (slot < 0) {
            fail("Locking", path_, EINVAL);
        }
        take(path_ + QLatin1Char('#') + QString::number(slot));
    }
    void removeWhileHeld() override
    {
        checkRemovalWhileHeld(locked_, hook_, path_);
        state_->files.erase(path_);
    }

private:
    void take(const QString &what)
    {
        checkFault(hook_, FileOperation::Lock, path_);
        if (locked_ || !state_->locked.insert(what).second) {
            fail("Locking", path_, EWOULDBLOCK);
        }
        locked_ = true;
        held_ = what;
        // A handle opened before a removal locks the name, as the real one does.
        state_->files.try_emplace(path_);
    }

    std::shared_ptr<State> state_;
    QString path_;
    QString held_;
    FaultHook hook_;
    bool locked_ = false;
};

void MemoryFiles::check(FileOperation operation, const QString &path) const
{
    if (hook_) {
        if (const int error = hook_(operation, path)) {
            fail("Operation", path, error);
        }
    }
}

void MemoryFiles::makeFolder(const QString &path)
{
    check(FileOperation::MakeFolder, path);
    state_->folders.insert(QDir::cleanPath(path));
}

std::optional<QByteArray> MemoryFiles::read(const QString &path)
{
    check(FileOperation::Read, path);
    const auto it = state_->files.find(path);
    if (it == state_->files.end()) {
        return std::nullopt;
    }
    return it->second;
}

void MemoryFiles::writeDurably(const QString &path, const QByteArray &bytes)
{
    check(FileOperation::Write, path);
    state_->files[path] = bytes;
}

void MemoryFiles::replace(const QString &from, const QString &to)
{
    check(FileOperation::Replace, to);
    const auto it = state_->files.find(from);
    if (it == state_->files.end()) {
        fail("Replacing", to, ENOENT);
    }
    QByteArray bytes = std::move(it->second);
    state_->files.erase(it);
    state_->files[to] = std::move(bytes);
}

void MemoryFiles::replaceUnsynced(const QString &from, const QString &to)
{
    replace(from, to);
}

bool MemoryFiles::remove(const QString &path)
{
    check(FileOperation::Remove, path);
    return state_->files.erase(path) > 0;
}

bool MemoryFiles::exists(const QString &path)
{
    return state_->files.count(path) > 0 || state_->folders.count(QDir::cleanPath(path)) > 0;
}

PathKind MemoryFiles::kind(const QString &path)
{
    check(FileOperation::Inspect, path);
    if (state_->files.count(path)) {
        return PathKind::File;
    }
    return state_->folders.count(QDir::cleanPath(path)) ? PathKind::Folder : PathKind::None;
}

QString MemoryFiles::makeUniqueFolder(const QString &parent, const QString &prefix)
{
    check(FileOperation::MakeFolder, parent);
    const QString path = QDir::cleanPath(parent) + QLatin1Char('/') + prefix
        + QStringLiteral("%1").arg(++state_->uniqueFolders, 6, 10, QLatin1Char('0'));
    state_->folders.insert(path);
    return path;
}

bool MemoryFiles::removeFolder(const QString &path)
{
    check(FileOperation::RemoveFolder, path);
    const QString clean = QDir::cleanPath(path);
    const QString inside = clean + QLatin1Char('/');
    const auto file = state_->files.lower_bound(inside);
    const auto folder = state_->folders.upper_bound(clean);
    if ((file != state_->files.end() && file->first.startsWith(inside))
        || (folder != state_->folders.end() && folder->startsWith(inside))) {
        fail("Removing the folder", path, ENOTEMPTY);
    }
    return state_->folders.erase(clean) > 0;
}

std::unique_ptr<LockFile> MemoryFiles::openLock(const QString &path)
{
    if (!state_->files.count(path)) {
        state_->files[path] = QByteArray();
    }
    return std::make_unique<MemoryLock>(state_, path, hook_);
}

} // namespace rarade::native
