/*
 * Lists the importable documents of a chosen folder and later reads or hashes single ones,
 * refusing a file that no longer matches its listing. listBlocking records path, size and real
 * root in each Entry, and the later checks compare against those values. A read goes through
 * readChecked: path check, open, descriptor check, streaming in pieces, path check again.
 * sha256Blocking and readBlocking differ just in the sink that receives the pieces, and the Task
 * functions at the end run the blocking forms on a worker.
 */
#include "app/documents/import/office_folder_inventory.h"

#include "app/core/errors.h"
#include "app/native/digest.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace rarade::office_folder {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void refuse(const char *message)
{
    throw FileSystemError(message, QString(), 0);
}

// Brings the standard library's exception into the error type used here, so a caller can handle a
// vanished file and a refused one with a single catch.
[[noreturn]] void passOn(const fs::filesystem_error &error)
{
    throw FileSystemError(error.what(), QString::fromStdString(error.path1().string()), error.code().value());
}

// Encodes with Qt's file name encoding; text() is the way back. Paths that get compared come
// through the same pair.
fs::path nativePath(const QString &path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

QString text(const fs::path &path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

bool importableExtension(const QString &name)
{
    // The last dot decides, in lower case: "scan.PDF" gives "pdf" and passes, "a.pdf.zip" gives
    // "zip" and fails, and a trailing dot gives an empty extension that matches nothing.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) {
        return false;
    }
    const QString extension = name.mid(dot + 1).toLower();
    for (const char *allowed : { "pdf", "docx", "png", "jpg", "jpeg" }) {
        if (extension == QLatin1String(allowed)) {
            return true;
        }
    }
    return false;
}

// Expects item to begin with root and counts the runs of non-slash characters after it. Root
// "/a/b" with item "/a/b/c/d.pdf" leaves "/c/d.pdf", so 2; root "/" works too, because the count
// needs no leading slash.
int depthBelow(const std::string &root, const std::string &item)
{
    int parts = 0;
    bool inPart = false;
    for (size_t i = root.size(); i < item.size(); ++i) {
        if (item[i] == '/') {
            inPart = false;
        } else if (!inPart) {
            inPart = true;
            ++parts;
        }
    }
    return parts;
}

// Closes the descriptor on every way out.
struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

// The entry's file opened without following a link and without blocking on a FIFO, proven by its
// own status to be the regular file of the recorded size: what is read is what was checked.
void openChecked(Descriptor &descriptor, const Entry &entry, const Limits &limits)
{
    const QByteArray native = QFile::encodeName(entry.path);
    descriptor.fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor.fd < 0) {
        // O_NOFOLLOW reports a link in the last path component as ELOOP. Links in earlier
        // components are still followed; for those checkStillInside compares the canonical path.
        if (errno == ELOOP) {
            refuse("Selected item became a link or non-file");
        }
        throw FileSystemError("Cannot open file: " + entry.path.toStdString(), entry.path, errno);
    }
    struct stat status { };
    if (::fstat(descriptor.fd, &status) != 0) {
        throw FileSystemError("Cannot read file status: " + entry.path.toStdString(), entry.path, errno);
    }
    if (!S_ISREG(status.st_mode)) {
        refuse("Selected item became a link or non-file");
    }
    if (status.st_size != entry.size || status.st_size > limits.maxBytes) {
        refuse("Selected document changed after enumeration");
    }
}

// Reads the descriptor to its end in pieces; more than the recorded size is never taken.
template<class Sink> qint64 streamPieces(const Descriptor &descriptor, const Entry &entry, Sink sink)
{
    static constexpr qint64 piece = 64 * 1024;
    QByteArray buffer(piece, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const ssize_t n = ::read(descriptor.fd, buffer.data(), size_t(piece));
        if (n < 0) {
            if (errno == EINTR) {
                // A signal arrived before data was read, so the same read is repeated and nothing
                // is counted.
                continue;
            }
            throw FileSystemError("Cannot read file: " + entry.path.toStdString(), entry.path, errno);
        }
        if (n == 0) {
            return total;
        }
        total += n;
        // Tested before the sink runs, so a file that grew hands over no excess bytes. A file that
        // shrank ends early instead, and readChecked notices the short total.
        if (total > entry.size) {
            refuse("Document changed while being read");
        }
        sink(QByteArrayView(buffer.constData(), n));
    }
}

} // namespace

bool withinSelectedDirectory(const QString &root, const QString &path)
{
    // The closing slash keeps siblings out: root "/a/b" must not accept "/a/bc/x.pdf". The root
    // itself does not count as inside.
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    return path.startsWith(prefix, Qt::CaseSensitive);
}

std::vector<Entry> listBlocking(const QString &path, const Limits &limits)
{
    if (path.trimmed().isEmpty()) {
        refuse("No folder selected");
    }
    try {
        const fs::path chosen = nativePath(path);
        // symlink_status describes a link itself, so a chosen link to a folder is refused here,
        // before canonical would resolve it.
        if (fs::symlink_status(chosen).type() != fs::file_type::directory) {
            refuse("Selected folder is not a real directory");
        }
        const fs::path root = fs::canonical(chosen);
        const std::string rootText = root.string();
        const QString rootPath = text(root);
        std::vector<Entry> entries;
        qint64 items = 0;
        // With default options the walk does not descend into linked directories, and a directory
        // that cannot be read ends the whole listing through the catch below.
        for (const fs::directory_entry &item : fs::recursive_directory_iterator(root)) {
            // Exceeding a limit of the whole tree refuses the listing; a single unsuitable file
            // further down is just skipped.
            if (++items > limits.items) {
                refuse("Folder contains too many entries");
            }
            const std::string itemText = item.path().string();
            if (depthBelow(rootText, itemText) > limits.depth) {
                refuse("Selected folder exceeds safe nesting limit");
            }
            // is_regular_file follows links, so a link to a plain file needs the second test to be
            // left out.
            if (!item.is_regular_file() || item.is_symlink()) {
                continue;
            }
            // The directory entry may answer from values cached during the walk; this asks the
            // file system again.
            const fs::file_status status = fs::symlink_status(item.path());
            if (status.type() != fs::file_type::regular) {
                continue;
            }
            if (!withinSelectedDirectory(rootPath, text(fs::canonical(item.path())))) {
                continue;
            }
            const QString name = text(item.path().filename());
            if (!importableExtension(name)) {
                continue;
            }
            const auto size = qint64(fs::file_size(item.path()));
            if (size < 1 || size > limits.maxBytes) {
                continue;
            }
            // Length is counted in code points, so a character stored as two UTF-16 units counts
            // once. The dot test looks at the file's own name, not at the folders above it.
            const qsizetype length = name.toUcs4().size();
            if (length < 1 || length > limits.maxNameLength || name.startsWith(QLatin1Char('.'))) {
                continue;
            }
            entries.push_back(Entry { text(item.path()), name, size, rootPath });
            // Tested after adding: with a limit of 10,000 the 10,001st document refuses the whole
            // listing rather than cutting it short.
            if (qint64(entries.size()) > limits.documents) {
                refuse("Selected folder exceeds 10000 importable documents");
            }
        }
        return entries;
    } catch (const fs::filesystem_error &error) {
        passOn(error);
    }
}

void checkStillInside(const Entry &entry, const Limits &limits)
{
    try {
        const fs::path path = nativePath(entry.path);
        // The link test comes first because canonical and file_size both follow links and would
        // describe the target.
        if (fs::symlink_status(path).type() != fs::file_type::regular) {
            refuse("Selected item became a link or non-file");
        }
        if (!withinSelectedDirectory(entry.root, text(fs::canonical(path)))) {
            refuse("Selected document escaped the approved folder");
        }
        const auto size = qint64(fs::file_size(path));
        if (size != entry.size || size > limits.maxBytes) {
            refuse("Selected document changed after enumeration");
        }
    } catch (const fs::filesystem_error &error) {
        passOn(error);
    }
}

namespace {

// The path checks before and after; between them every piece of the checked descriptor goes to sink.
template<class Sink>
void readChecked(const Entry &entry, const Limits &limits, const ReadHook &hook, Sink sink)
{
    checkStillInside(entry, limits);
    {
        if (hook.beforeOpen) {
            hook.beforeOpen();
        }
        Descriptor descriptor;
        openChecked(descriptor, entry, limits);
        if (hook.whileOpen) {
            hook.whileOpen();
        }
        if (streamPieces(descriptor, entry, sink) != entry.size) {
            refuse("Document changed while being read");
        }
    }
    // By now the sink has received the whole content, so its result may be used only if this check
    // also passes; a failure throws past the caller's return.
    checkStillInside(entry, limits);
}

} // namespace

QString sha256Blocking(const Entry &entry, const Limits &limits, const ReadHook &hook)
{
    native::Sha256 hash;
    readChecked(entry, limits, hook, [&hash](QByteArrayView piece) { hash.add(piece); });
    return QString::fromLatin1(hash.result().toHex());
}

QByteArray readBlocking(const Entry &entry, const Limits &limits, const ReadHook &hook)
{
    QByteArray bytes;
    bytes.reserve(entry.size);
    readChecked(entry, limits, hook, [&bytes](QByteArrayView piece) { bytes.append(piece); });
    return bytes;
}

// The worker's lambda captures copies, here and in the two tasks below, so it does not depend on
// the caller's arguments staying alive.
Task<std::vector<Entry>> inventoryOwnerSelectedFolder(QString path, Limits limits)
{
    return runOnWorker([path, limits] { return listBlocking(path, limits); });
}

Task<QString> sha256ForSelectedFile(Entry entry, Limits limits, ReadHook hook)
{
    return runOnWorker([entry, limits, hook] { return sha256Blocking(entry, limits, hook); });
}

Task<QByteArray> readOwnerSelectedBytes(Entry entry, Limits limits, ReadHook hook)
{
    return runOnWorker([entry, limits, hook] { return readBlocking(entry, limits, hook); });
}

} // namespace rarade::office_folder
