/*
 * Settles which identifier belongs to an install and puts it in the process environment. The
 * executable's folder is reduced to the install root, the root is hashed to a store key, and the
 * value under that key is read; when it is absent, one is carried over from a release folder's key
 * or drawn at random, then written. The lock spans both the read and the write, because two
 * launchers starting together could otherwise each store a different identifier. Failures travel
 * up as empty strings, empty optionals or false, so an identifier that could not be stored is not
 * handed on.
 */
#include "launcher/installation_identity.h"

#include <QDir>
#include <QFile>

#include <openssl/rand.h>

#include <cerrno>
#include <fcntl.h>
#include <regex>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace rarade::launcher {

namespace {

bool isSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

// For "/opt/app" the result is 4: left(4) gives "/opt" and mid(5) gives "app". A backslash counts
// as a separator too, so a folder name holding one is cut there.
qsizetype lastSeparator(const QString &path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (isSeparator(path.at(i))) {
            return i;
        }
    }
    return -1;
}

bool isReleaseFolderName(const QString &name)
{
    static const std::regex pattern("[1-9][0-9]*-[0-9a-f]{16}");
    const QByteArray bytes = name.toUtf8();
    // UTF-8 needs more bytes than UTF-16 units for anything beyond ASCII, so equal sizes mean the
    // name is pure ASCII. The whole name must match: "12-0123456789abcdef" does,
    // "012-0123456789abcdef" does not because of the leading zero.
    return name.size() == bytes.size() && std::regex_match(bytes.begin(), bytes.end(), pattern);
}

// Relative and unset values both come back empty, which callers treat as not configured. Cleaning
// turns "/home/u//cfg/" into "/home/u/cfg", so suffixes can be joined with a single slash.
QString absoluteFolder(const QString &value)
{
    return QDir::isAbsolutePath(value) ? QDir::cleanPath(value) : QString();
}

// A folder of the user's alone under the temporary folder, for systems without a runtime folder.
QString privateRuntimeFolder()
{
    const QString folder = QDir::tempPath() + QStringLiteral("/zirore_vavoz-") + QString::number(getuid());
    const QByteArray path = QFile::encodeName(folder);
    // An existing folder is accepted here, since an earlier start normally made it; the checks
    // below decide whether it can be used.
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        return {};
    }
    struct stat info { };
    // lstat does not follow a symbolic link, so a link at this path fails the directory test. The
    // mask 077 refuses a folder with any group or other permission: mode 0700 passes, 0750 does
    // not.
    if (lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid()
        || (info.st_mode & 077) != 0) {
        return {};
    }
    return folder;
}

// Flushes the folder's own entries. Syncing a file does not cover its name, so a rename could be
// lost in a crash without this.
bool syncFolder(const QString &folder)
{
    const int fd = open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        // A signal arrived before any byte was written, so the same range is tried again. Short
        // writes are handled by advancing done.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += n;
    }
    return true;
}

// The exclusive installation lock; flock also excludes a second descriptor of this process.
class InstallationLock {
public:
    // Tries at least once, even with a wait of zero, then about every 10 ms until the deadline.
    // The constructor cannot return a failure, so callers must ask held() before relying on the
    // lock.
    InstallationLock(const QString &runtimeFolder, std::chrono::milliseconds wait)
    {
        if (runtimeFolder.isEmpty()) {
            return;
        }
        const QByteArray path
            = QFile::encodeName(runtimeFolder + QStringLiteral("/zirore_vavoz-installation-id.lock"));
        fd_ = open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd_ < 0) {
            return;
        }
        // The steady clock keeps the wait the same length when the system time is changed.
        const auto deadline = std::chrono::steady_clock::now() + wait;
        for (;;) {
            if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
                held_ = true;
                return;
            }
            // Only a lock held elsewhere or an interrupting signal is worth another try; other
            // errors would not go away by waiting.
            if (errno != EWOULDBLOCK && errno != EINTR) {
                return;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~InstallationLock()
    {
        // The descriptor may be open without the lock being held, so closing depends on fd_ and
        // not on held_. The lock file itself stays: removing it would let a waiting process and a
        // new one lock two different files under one name.
        if (fd_ >= 0) {
            close(fd_); // releases the lock
        }
    }
    InstallationLock(const InstallationLock &) = delete;
    InstallationLock &operator=(const InstallationLock &) = delete;

    bool held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

std::optional<QString> drawInstallationId()
{
    unsigned char bytes[16];
    // 16 random bytes become 32 lowercase hex digits, the form isInstallationId accepts. When the
    // generator fails, no weaker source is used.
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        return std::nullopt;
    }
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(bytes), sizeof bytes).toHex());
}

} // namespace

IdentityFolders systemIdentityFolders()
{
    IdentityFolders folders;
    folders.executableFolder = executableFolder();
    folders.configFolder = absoluteFolder(qEnvironmentVariable("XDG_CONFIG_HOME"));
    if (folders.configFolder.isEmpty()) {
        const QString home = absoluteFolder(qEnvironmentVariable("HOME"));
        // Without a usable HOME the field stays empty instead of becoming "/.config", and
        // establishInstallationId then refuses to go on.
        folders.configFolder = home.isEmpty() ? QString() : home + QStringLiteral("/.config");
    }
    folders.runtimeFolder = absoluteFolder(qEnvironmentVariable("XDG_RUNTIME_DIR"));
    if (folders.runtimeFolder.isEmpty()) {
        folders.runtimeFolder = privateRuntimeFolder();
    }
    return folders;
}

bool isRegularFile(const QString &path)
{
    struct stat info { };
    return lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

QString executableFolder()
{
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer);
    // readlink neither ends the text with a zero nor reports truncation, so a completely filled
    // buffer is refused as possibly cut short.
    if (n <= 0 || size_t(n) >= sizeof buffer) {
        return {};
    }
    const QString path = QFile::decodeName(QByteArray(buffer, n));
    const qsizetype cut = lastSeparator(path);
    return cut < 0 ? QString() : path.left(cut);
}

// Strips "releases/<name>" from a release folder so that successive releases share one key:
// "/opt/app/releases/12-0123456789abcdef" becomes "/opt/app". Whenever a check fails the folder is
// returned unchanged and counts as its own root.
QString resolveInstallRoot(const QString &executableFolder)
{
    const QString &e = executableFolder;
    const qsizetype nameCut = lastSeparator(e);
    if (nameCut < 0 || !isReleaseFolderName(e.mid(nameCut + 1))) {
        return e;
    }
    const QString parent = e.left(nameCut);
    const qsizetype parentCut = lastSeparator(parent);
    if (parentCut < 0 || parent.mid(parentCut + 1) != u"releases") {
        return e;
    }
    const QString root = parent.left(parentCut);
    if (!isRegularFile(e + QStringLiteral("/.release.json"))) {
        return e;
    }
    // The folder names alone are not enough; the root must also hold the program, the release
    // state, or both of the JSON files named last.
    const auto has = [&root](const char *name) { return isRegularFile(root + u'/' + QLatin1String(name)); };
    if (has("zirore_vavoz") || has("release-state.json")
        || (has("CLOUD_CLIENT.json") && has("INSTALLATION.json"))) {
        return root;
    }
    return e;
}

QString installationKeyPath(const QString &folder)
{
    // The hash runs over UTF-16 units, not bytes, with ASCII capitals folded, so "/opt/App" and
    // "/opt/app" share a key. Changing any of this moves every key, and identifiers already stored
    // would no longer be found.
    quint64 hash = 0xcbf29ce484222325ULL;
    for (const QChar c : folder) {
        char16_t unit = c.unicode();
        if (unit >= u'A' && unit <= u'Z') {
            unit = char16_t(unit - u'A' + u'a');
        }
        hash ^= unit;
        hash *= 0x100000001b3ULL;
    }
    return QLatin1String(installationKeyPrefix) + QStringLiteral("%1").arg(hash, 16, 16, QLatin1Char('0'));
}

QString findPreviousRelease(const QString &root)
{
    const QString statePath = root + QStringLiteral("/release-state.json");
    if (!isRegularFile(statePath)) {
        return {};
    }
    QFile file(statePath);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // At most 4096 bytes are read, so 4095 or fewer prove the whole file was seen, while exactly
    // 4096 may be only its beginning.
    constexpr qint64 limit = 4096;
    const QByteArray bytes = file.read(limit);
    // A file of the limit or more is not read at all, whatever it holds.
    if (bytes.size() >= limit || file.error() != QFileDevice::NoError) {
        return {};
    }
    // The text is searched, not parsed as JSON, so the first match counts at whatever depth it
    // stands. The captured name can hold only digits, one hyphen and hex letters, so the path
    // built from it stays inside "releases".
    static const std::regex previous(R"re("previous"\s*:\s*"([1-9][0-9]*-[0-9a-f]{16})")re");
    std::cmatch match;
    if (!std::regex_search(bytes.constData(), bytes.constData() + bytes.size(), match, previous)) {
        return {};
    }
    const QString candidate = root + QStringLiteral("/releases/") + QString::fromLatin1(match.str(1));
    return isRegularFile(candidate + QStringLiteral("/.release.json")) ? candidate : QString();
}

bool isInstallationId(const QByteArray &value)
{
    if (value.size() != 32) {
        return false;
    }
    for (const char c : value) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

InstallationStore::InstallationStore(QString configFolder)
    : root_(configFolder.isEmpty() ? QString() : configFolder + QStringLiteral("/zirore_vavoz/registry"))
{
}

QString InstallationStore::valuePath(const QString &keyPath) const
{
    QString relative = keyPath;
    // The key's backslashes become folder levels, giving one nested folder per key part.
    relative.replace(u'\\', u'/');
    return root_ + u'/' + relative + u'/' + QLatin1String(installationIdValue);
}

InstallationStore::Value InstallationStore::read(const QString &keyPath) const
{
    if (root_.isEmpty()) {
        return {};
    }
    QFile file(valuePath(keyPath));
    if (!file.open(QIODevice::ReadOnly)) {
        // Only a missing file is Absent and lets a new identifier be drawn. A file that exists but
        // cannot be opened is Failed, the default status, so an unreadable value is not
        // overwritten.
        if (!file.exists()) {
            return { Status::Absent, {} };
        }
        return {};
    }
    // One byte more than an identifier, so that extra bytes are seen.
    const QByteArray bytes = file.read(33);
    if (file.error() != QFileDevice::NoError) {
        return {};
    }
    if (!isInstallationId(bytes)) {
        return { Status::Invalid, {} };
    }
    return { Status::Found, QString::fromLatin1(bytes) };
}

bool InstallationStore::write(const QString &keyPath, const QString &id) const
{
    if (root_.isEmpty()) {
        return false;
    }
    const QString target = valuePath(keyPath);
    const QString folder = target.left(lastSeparator(target));
    if (!QDir().mkpath(folder)) {
        return false;
    }
    // The temporary file sits beside the target because rename cannot cross file systems. The
    // process number keeps processes apart, and O_TRUNC clears what an earlier one with the same
    // number left.
    const QString temporary = target + QStringLiteral(".tmp-") + QString::number(getpid());
    const QByteArray temporaryPath = QFile::encodeName(temporary);
    const int fd
        = open(temporaryPath.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return false;
    }
    // The data is synced before the rename, so that a crash cannot leave the final name on an
    // empty or partial file.
    const bool written = writeAll(fd, id.toLatin1()) && fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    if (!written || !closed
        || rename(temporaryPath.constData(), QFile::encodeName(target).constData()) != 0) {
        unlink(temporaryPath.constData());
        return false;
    }
    // A false result here still leaves the new value in place, and the next read will find it.
    return syncFolder(folder);
}

std::optional<QString> loadOrCreateInstallationId(const InstallationStore &store, const QString &keyPath,
    const QString &root, const QString &executableFolder)
{
    const InstallationStore::Value present = store.read(keyPath);
    if (present.status == InstallationStore::Status::Found) {
        return present.id;
    }
    // A malformed value is neither repaired nor replaced.
    if (present.status != InstallationStore::Status::Absent) {
        return std::nullopt;
    }
    std::optional<QString> id;
    if (root != executableFolder) {
        const QString previous = findPreviousRelease(root);
        // The running release's own key comes before the previous release's. A value there that is
        // not Found, malformed ones included, is passed over and left as it is.
        const InstallationStore::Value own = store.read(installationKeyPath(executableFolder));
        if (own.status == InstallationStore::Status::Found) {
            id = own.id;
        } else if (!previous.isEmpty()) {
            const InstallationStore::Value carried = store.read(installationKeyPath(previous));
            if (carried.status == InstallationStore::Status::Found) {
                id = carried.id;
            }
        }
    }
    if (!id) {
        id = drawInstallationId();
    }
    // The identifier is returned only once stored; otherwise the next start would draw a different
    // one.
    if (!id || !store.write(keyPath, *id)) {
        return std::nullopt;
    }
    return id;
}

std::optional<QString> establishInstallationId(const IdentityFolders &folders)
{
    if (folders.executableFolder.isEmpty() || folders.configFolder.isEmpty()) {
        return std::nullopt;
    }
    const QString root = resolveInstallRoot(folders.executableFolder);
    const QString key = installationKeyPath(root);
    const InstallationLock lock(folders.runtimeFolder, folders.lockWait);
    // Without the lock the store is not even read, so a timeout fails the whole step.
    if (!lock.held()) {
        return std::nullopt;
    }
    return loadOrCreateInstallationId(
        InstallationStore(folders.configFolder), key, root, folders.executableFolder);
}

bool ensureInstallationIdentity(const IdentityFolders &folders)
{
    const std::optional<QString> id = establishInstallationId(folders);
    // Set before the application library or any thread exists: setenv is not thread-safe.
    return id && setenv(installationIdVariable, id->toLatin1().constData(), 1) == 0;
}

} // namespace rarade::launcher
