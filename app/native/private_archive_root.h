#pragma once

#include <QString>

#include <functional>

// The private folder of the owner's local office archive.
//
// Stand-in for the Windows step (a PowerShell command that picks the largest fixed NTFS drive and
// gives the folder an access list of the user and the system account alone): there is no such
// drive root to write here, so the folder "زيرور فافوز" sits directly in the home folder, is made
// with mode 0700 and is then held to the same tests: a symbolic link or a non-folder is unsafe; an
// owner other than this user, any group or other permission bit, or an access list makes it not
// private; a file system that cannot keep owners and modes (vfat, exfat, NTFS through fuse) stands
// for the drive that is not NTFS.
namespace rarade::native {

struct PrivateArchiveRootOptions {
    // The home folder; empty: the user's.
    QString home;
    // Whether the file system holding the path keeps owners and modes; none: statfs(2) of it.
    std::function<bool(const QString &path)> keepsOwners;
};

// The folder's absolute path. Throws LocalArchiveDiskFormat, StateError "Unsafe archive folder" or
// "Archive folder permissions are not private", FormatError "Unexpected local archive path", and
// FileSystemError "Could not prepare private local storage" for any other failure.
QString preparePrivateArchiveRoot(const PrivateArchiveRootOptions &options = {});

// The folder's name in the home folder.
QString privateArchiveFolderName();

} // namespace rarade::native
