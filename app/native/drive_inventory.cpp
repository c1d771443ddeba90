/*
 * Turns the mount table into a report of local drives and their free space. Lines are parsed into
 * entries, a probe supplies the facts of each candidate, and what passes is reduced to one drive
 * per device, sorted and summed. The probe is a parameter, so the report can be built without
 * touching the system. officeDriveInventory() joins these steps on a worker, since reading files
 * and asking for volume figures can block.
 */
#include "app/native/drive_inventory.h"

#include <QFile>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

namespace rarade::native {

namespace {

// mountinfo writes space, tab, newline and backslash in paths as \ooo.
QString unescaped(const QByteArray &field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // A first digit of at most 3 keeps three octal digits within one byte: \040 is 32, a
        // space, and \377 is 255. Anything that does not parse as octal is copied unchanged.
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '3') {
            bool ok = false;
            const int value = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out.append(char(value));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    // Escapes stand for bytes, not characters, so the name is decoded once the whole byte string
    // is rebuilt.
    return QFile::decodeName(out);
}

bool sysfsFlag(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(8).trimmed() == "1";
}

} // namespace

std::vector<MountEntry> parseMountInfo(const QByteArray &text)
{
    std::vector<MountEntry> mounts;
    for (const QByteArray &line : text.split('\n')) {
        // id parent major:minor root mount-point options [optional fields...] - type source super-options
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype separator = fields.indexOf(QByteArray("-"));
        // The number of optional fields varies, so later fields are found from the "-". In "40 25
        // 8:2 / /data rw - ext4 /dev/sda2 rw" it sits at index 6, the lowest possible, with the
        // type at 7 and the source at 8. Lines too short to hold a source are skipped.
        if (fields.size() < 7 || separator < 6 || separator + 3 > fields.size()) {
            continue;
        }
        MountEntry entry;
        const QList<QByteArray> numbers = fields[2].split(':');
        if (numbers.size() == 2) {
            entry.device = makedev(numbers[0].toUInt(), numbers[1].toUInt());
        }
        entry.rootInFilesystem = unescaped(fields[3]);
        entry.mountPoint = unescaped(fields[4]);
        const QList<QByteArray> options = fields[5].split(',');
        const QList<QByteArray> superOptions
            = separator + 3 < fields.size() ? fields[separator + 3].split(',') : QList<QByteArray>();
        // A filesystem that is itself read-only can still be mounted with "rw", so both lists are
        // checked. When the super options are absent, the mount options decide alone.
        entry.readWrite = options.contains("rw") && !superOptions.contains("ro");
        entry.fsType = QString::fromUtf8(fields[separator + 1]);
        entry.source = unescaped(fields[separator + 2]);
        mounts.push_back(std::move(entry));
    }
    return mounts;
}

std::optional<VolumeFacts> probeVolume(const MountEntry &mount)
{
    VolumeFacts facts;
    struct stat source { };
    // stat() follows symbolic links, so a source given as a link under /dev yields the device it
    // points to. st_rdev is the number of that device, while st_dev would be that of the
    // filesystem holding the node.
    if (mount.source.startsWith(QLatin1String("/dev/"))
        && ::stat(QFile::encodeName(mount.source).constData(), &source) == 0 && S_ISBLK(source.st_mode)) {
        facts.blockDevice = true;
        facts.sourceDevice = source.st_rdev;
        const QString sys
            = QStringLiteral("/sys/dev/block/%1:%2/").arg(major(source.st_rdev)).arg(minor(source.st_rdev));
        // A partition carries no flag of its own: its disk does.
        facts.removable = QFile::exists(sys + QStringLiteral("partition"))
            ? sysfsFlag(sys + QStringLiteral("../removable"))
            : sysfsFlag(sys + QStringLiteral("removable"));
    }
    // Sources that are not block devices return before statvfs; driveReport() drops them on this
    // flag, so their zero sizes go unused.
    if (!facts.blockDevice) {
        return facts;
    }
    struct statvfs space { };
    if (::statvfs(QFile::encodeName(mount.mountPoint).constData(), &space) != 0) {
        return std::nullopt;
    }
    facts.readOnly = (space.f_flag & ST_RDONLY) != 0;
    facts.availableBytes = quint64(space.f_bavail) * space.f_frsize;
    facts.totalBytes = quint64(space.f_blocks) * space.f_frsize;
    return facts;
}

Json driveReport(const std::vector<MountEntry> &mounts, const VolumeProbe &probe)
{
    struct Drive {
        QString root;
        quint64 available;
        quint64 total;
    };
    std::vector<const MountEntry *> ordered;
    for (const MountEntry &mount : mounts) {
        ordered.push_back(&mount);
    }
    // The order decides which mount point stands for a device, because try_emplace() below keeps
    // the first entry and ignores later ones. A device at /data and /mnt/copy is listed as /data,
    // provided that mount passes the checks.
    std::sort(ordered.begin(), ordered.end(),
        [](const MountEntry *a, const MountEntry *b) { return a->mountPoint < b->mountPoint; });
    std::map<quint64, Drive> byDevice;
    for (const MountEntry *mount : ordered) {
        // A btrfs subvolume has a root such as /@home although it is a whole mount of its own, so
        // it does not count as a bind-mounted folder.
        const bool folderMount
            = mount->rootInFilesystem != QLatin1String("/") && mount->fsType != QLatin1String("btrfs");
        // These tests need nothing beyond the parsed line and so come before the probe, which may
        // go to the system.
        if (!mount->readWrite || folderMount || !mount->source.startsWith(QLatin1String("/dev/"))) {
            continue;
        }
        const auto facts = probe(*mount);
        if (!facts || !facts->blockDevice || facts->removable || facts->readOnly || facts->totalBytes == 0
            || facts->availableBytes == 0) {
            continue;
        }
        byDevice.try_emplace(
            facts->sourceDevice, Drive { mount->mountPoint, facts->availableBytes, facts->totalBytes });
    }
    std::vector<Drive> drives;
    for (auto &[device, drive] : byDevice) {
        drives.push_back(std::move(drive));
    }
    // The map yields drives by device number, so they are sorted again. The root breaks ties to
    // keep the order fixed, and the first drive becomes "best_drive".
    std::sort(drives.begin(), drives.end(), [](const Drive &a, const Drive &b) {
        return a.available != b.available ? a.available > b.available : a.root < b.root;
    });
    Json list = Json::array();
    quint64 sum = 0;
    for (const Drive &drive : drives) {
        sum += drive.available;
        list.push_back(Json { { "root", json::toStd(drive.root) }, { "available_bytes", drive.available },
            { "total_bytes", drive.total } });
    }
    Json report = Json::object();
    report["schema_version"] = 2;
    report["available_bytes"] = sum;
    report["best_drive"] = drives.empty() ? Json(nullptr) : Json(json::toStd(drives.front().root));
    report["drives"] = std::move(list);
    return report;
}

Task<std::optional<Json>> officeDriveInventory()
{
    auto read = []() -> std::optional<Json> {
        QFile file(QStringLiteral("/proc/self/mountinfo"));
        if (!file.open(QIODevice::ReadOnly)) {
            return std::nullopt;
        }
        return driveReport(parseMountInfo(file.readAll()), probeVolume);
    };
    co_return co_await runOnWorker(std::move(read));
}

} // namespace rarade::native
