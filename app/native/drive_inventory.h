#pragma once

#include "app/core/json.h"
#include "app/core/task.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

// The machine's drive report for the office's host-capacity record. The original lists local,
// fixed, writable NTFS volumes under drive letters; on this system the counterparts are:
// - a drive is a mounted filesystem whose source is a local block device ("/dev/..."), and its
//   root is the mount point;
// - "fixed": the block device (or the disk of its partition) is not marked removable in sysfs;
// - "writable": mounted read-write (mount options and statvfs both say so);
// - "ready": statvfs answers and reports a size;
// - any filesystem type stands in for NTFS: every Linux disk filesystem holds office data alike;
// - a substituted drive letter (a folder shown as a drive) is a bind mount of a folder (a mount
//   whose root inside its filesystem is not "/"; btrfs subvolumes excepted);
// - a volume reachable under two letters is a device mounted at two places: it is listed once, at
//   the first mount point in ascending order.
// The report: {"schema_version": 2, "available_bytes", "best_drive", "drives": [{"root",
// "available_bytes", "total_bytes"}]}, drives with free space above 0, ordered by free space
// descending then root ascending.
namespace rarade::native {

// One line of /proc/self/mountinfo, with the escapes of its paths undone.
struct MountEntry {
    QString mountPoint;
    QString rootInFilesystem;
    QString fsType;
    QString source;
    bool readWrite = false;
    quint64 device = 0; // the mount's device number from the line (major:minor)
};

std::vector<MountEntry> parseMountInfo(const QByteArray &text);

struct VolumeFacts {
    bool blockDevice = false; // the source is a block device
    quint64 sourceDevice = 0; // its device number (st_rdev)
    bool removable = false;
    bool readOnly = false; // statvfs says ST_RDONLY
    quint64 availableBytes = 0;
    quint64 totalBytes = 0;
};

// What the system says about one mount; nullopt when it cannot say (not ready).
using VolumeProbe = std::function<std::optional<VolumeFacts>(const MountEntry &)>;

// The probe of this system: stat of the source, sysfs "removable", statvfs of the mount point.
std::optional<VolumeFacts> probeVolume(const MountEntry &mount);

// The report for these mounts (pure, for tests).
Json driveReport(const std::vector<MountEntry> &mounts, const VolumeProbe &probe);

// The report of this machine, read on a worker; nothing when /proc/self/mountinfo cannot be read.
Task<std::optional<Json>> officeDriveInventory();

} // namespace rarade::native
