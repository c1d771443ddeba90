/*
 * Runs blocking POSIX reads, writes and removals, and checks or repairs file names before they
 * join a folder. The tasks hand their work to runOnWorker in a job that holds its own copies of
 * the path and bytes, so nothing refers to the caller's arguments. Failed system calls end in
 * fail, which turns errno into a FileSystemError with the path. The name functions share one
 * character test, and childPath builds on the strict check.
 */
#include "app/offline/local_files_io.h"

#include <QFile>

#include <algorithm>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace rarade::offline {

namespace {

[[noreturn]] void fail(const char *what, const QString &path, int error)
{
    throw FileSystemError(std::string(what) + ": " + path.toStdString(), path, error);
}

// At most max bytes, or the whole file when max is negative.
QByteArray readUpTo(const QString &path, qint64 max)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        fail("Cannot open file", path, errno);
    }
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        // With max 100000 the first full read takes 65536 bytes and the second asks for 34464;
        // then room is 0 and the loop ends. A negative max leaves the end to read returning 0.
        const qint64 room
            = max < 0 ? qint64(sizeof buffer) : std::min<qint64>(sizeof buffer, max - bytes.size());
        if (room == 0) {
            break;
        }
        const ssize_t n = ::read(fd, buffer, size_t(room));
        if (n < 0) {
            // A signal interrupted the call before it read anything, so the same read is repeated.
            if (errno == EINTR) {
                continue;
            }
            // Saved first because close may overwrite errno.
            const int error = errno;
            ::close(fd);
            fail("Cannot read file", path, error);
        }
        if (n == 0) {
            break;
        }
        bytes.append(buffer, n);
    }
    ::close(fd);
    return bytes;
}

void writeWhole(const QString &path, const QByteArray &bytes)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        fail("Cannot open file for writing", path, errno);
    }
    // write may take fewer bytes than offered, so each turn continues from the count so far. Empty
    // content skips the loop but still leaves an empty, flushed file.
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int error = errno;
            ::close(fd);
            fail("Cannot write file", path, error);
        }
        written += n;
    }
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        fail("Cannot flush file", path, error);
    }
    // Some file systems report a write error as late as close, so its result counts too.
    if (::close(fd) != 0) {
        fail("Cannot close file", path, errno);
    }
}

void removeIfPresent(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    if (::unlink(native.constData()) != 0 && errno != ENOENT) {
        fail("Cannot remove file", path, errno);
    }
}

} // namespace

Task<QByteArray> readLocalFile(QString path)
{
    auto job = [path] { return readUpTo(path, -1); };
    co_return co_await runOnWorker(std::move(job));
}

QByteArray readLocalFileHead(const QString &path, qint64 limit)
{
    // With limit 10 up to 11 bytes come back, and a length of 11 means too large.
    return readUpTo(path, limit + 1);
}

Task<QByteArray> readLocalFileUpTo(QString path, qint64 limit)
{
    auto job = [path, limit] { return readLocalFileHead(path, limit); };
    co_return co_await runOnWorker(std::move(job));
}

Task<> writeLocalFile(QString path, QByteArray bytes)
{
    auto job = [path, bytes] { writeWhole(path, bytes); };
    co_await runOnWorker(std::move(job));
}

Task<> removeLocalFile(QString path)
{
    auto job = [path] { removeIfPresent(path); };
    co_await runOnWorker(std::move(job));
}

bool hasPathOrControlCharacter(const QString &text)
{
    return std::any_of(
        text.begin(), text.end(), [](QChar c) { return c == u'/' || c == u'\\' || c.unicode() < 0x20; });
}

QString checkedPlainName(const QString &name)
{
    if (name.isEmpty() || name == u"." || name == u".." || hasPathOrControlCharacter(name)) {
        throw FormatError("A plain file name is required");
    }
    return name;
}

QString plainNameOr(const QString &name, const QString &fallback)
{
    QString plain = name;
    // "a/b" becomes "a_b" and "/" becomes "_". A replacement never makes a name empty or all dots,
    // so the fallback serves names that were already so.
    for (QChar &c : plain) {
        if (hasPathOrControlCharacter(QString(c))) {
            c = u'_';
        }
    }
    if (plain.isEmpty() || plain == u"." || plain == u"..") {
        return fallback;
    }
    return plain;
}

QString childPath(const QString &folder, const QString &name)
{
    // Only the name is checked; the folder is taken as given.
    return folder + u'/' + checkedPlainName(name);
}

} // namespace rarade::offline
