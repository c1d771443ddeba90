/*
 * Creates the archive folder if needed and gives back its path only after the checks on it have
 * passed. The disk is tested first, through the caller's function or statfs, and the folder is
 * then inspected as it really is, so one that already existed meets the same tests as a new one.
 * Nothing is repaired: a folder that fails is left as found and an exception is thrown.
 */
#include "app/native/private_archive_root.h"

#include "app/core/errors.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace rarade::native {

namespace {

// exFAT and fuse have no constant in linux/magic.h on every kernel's headers.
constexpr long exfatMagic = 0x2011BAB0;
constexpr long fuseMagic = 0x65735546;

bool statfsKeepsOwners(const QString &path)
{
    struct statfs info { };
    if (::statfs(QFile::encodeName(path).constData(), &info) != 0) {
        throw FileSystemError("Could not prepare private local storage", path, errno);
    }
    const long type = long(info.f_type);
    // NTFS on this system is mounted through fuse (ntfs-3g); its owners and modes are the mount's.
    return type != MSDOS_SUPER_MAGIC && type != exfatMagic && type != fuseMagic;
}

bool hasAccessList(const QByteArray &path)
{
    for (const char *name : { "system.posix_acl_access", "system.posix_acl_default" }) {
        // With size 0 the call only reports how long the attribute is, so any result from 0 up
        // means that a list exists. lgetxattr looks at a link itself, not at its target.
        if (::lgetxattr(path.constData(), name, nullptr, 0) >= 0) {
            return true;
        }
        // These two codes mean no such attribute, or a file system without them. Any other error
        // leaves the question open and must not pass as "no list".
        if (errno != ENODATA && errno != ENOTSUP) {
            throw FileSystemError("Could not prepare private local storage", QFile::decodeName(path), errno);
        }
    }
    return false;
}

} // namespace

QString privateArchiveFolderName()
{
    return QStringLiteral("زيرور فافوز");
}

QString preparePrivateArchiveRoot(const PrivateArchiveRootOptions &options)
{
    const QString home = QDir::cleanPath(options.home.isEmpty() ? QDir::homePath() : options.home);
    const QString folder = home + QLatin1Char('/') + privateArchiveFolderName();
    const QByteArray path = QFile::encodeName(folder);
    // Checked before anything is made: a relative home would put the folder wherever the program
    // happens to run.
    if (!QDir::isAbsolutePath(folder) || QDir::cleanPath(folder + QStringLiteral("/..")) != home) {
        throw FormatError("Unexpected local archive path");
    }
    // Asked of the home folder, because the archive folder may not exist yet.
    const bool keeps = options.keepsOwners ? options.keepsOwners(home) : statfsKeepsOwners(home);
    if (!keeps) {
        throw LocalArchiveDiskFormat();
    }
    // An existing entry of any kind is accepted for now; the checks below decide whether it can be
    // used.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        throw FileSystemError("Could not prepare private local storage", folder, errno);
    }
    struct stat info { };
    // lstat does not follow a symbolic link, so a link to a folder fails the S_ISDIR test.
    if (::lstat(path.constData(), &info) != 0) {
        throw FileSystemError("Could not prepare private local storage", folder, errno);
    }
    if (!S_ISDIR(info.st_mode)) {
        throw StateError("Unsafe archive folder");
    }
    // 077 covers all group and other bits: mode 0700 leaves 0, while 0750 leaves 050 and is
    // refused.
    if (info.st_uid != ::geteuid() || (info.st_mode & 077) != 0 || hasAccessList(path)) {
        throw StateError("Archive folder permissions are not private");
    }
    return folder;
}

} // namespace rarade::native
