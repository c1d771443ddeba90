// The drive report: which mounts count as drives, de-duplication, order and the report's shape.
#include "app/native/drive_inventory.h"

#include "tests/support/run_to_end.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>

namespace rarade::native {
namespace {

using test::runToEnd;

std::string line(const char *root, const char *mountPoint, const char *options, const char *type,
    const char *source, const char *superOptions = "rw")
{
    return std::string("36 35 8:1 ") + root + " " + mountPoint + " " + options + " shared:1 - " + type + " "
        + source + " " + superOptions + "\n";
}

TEST(DriveInventory, ParsesMountInfoLinesAndTheirEscapes)
{
    const QByteArray text = "22 1 259:2 / / rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw,errors=remount-ro\n"
                            "40 22 8:17 /sub /media/My\\040Disk ro,nosuid - vfat /dev/sdb1 rw\n"
                            "garbage line\n";
    const auto mounts = parseMountInfo(text);
    ASSERT_EQ(mounts.size(), 2u);
    EXPECT_EQ(mounts[0].mountPoint, QStringLiteral("/"));
    EXPECT_EQ(mounts[0].source, QStringLiteral("/dev/nvme0n1p2"));
    EXPECT_EQ(mounts[0].fsType, QStringLiteral("ext4"));
    EXPECT_TRUE(mounts[0].readWrite);
    EXPECT_EQ(mounts[1].mountPoint, QStringLiteral("/media/My Disk"));
    EXPECT_EQ(mounts[1].rootInFilesystem, QStringLiteral("/sub"));
    EXPECT_FALSE(mounts[1].readWrite);
}

TEST(DriveInventory, ListsEachLocalWritableDriveOnceByFreeSpace)
{
    const std::string text = line("/", "/", "rw", "ext4", "/dev/sda2") // device 1, 500 free
        + line("/", "/srv", "rw", "xfs", "/dev/sdb1") // device 2, 900 free
        + line("/", "/data", "rw", "ext4", "/dev/sdc1") // device 3, 500 free
        + line("/", "/again", "rw", "ext4", "/dev/sda2") // device 1 again
        + line("/folder", "/bound", "rw", "ext4", "/dev/sdb1") // a bound folder
        + line("/", "/ro", "ro", "ext4", "/dev/sdd1") // read-only mount
        + line("/", "/usb", "rw", "vfat", "/dev/sde1") // removable
        + line("/", "/full", "rw", "ext4", "/dev/sdf1") // no free space
        + line("/", "/gone", "rw", "ext4", "/dev/sdg1") // not ready
        + line("/", "/flagged", "rw", "ext4", "/dev/sdh1") // statvfs read-only
        + line("/", "/tmp", "rw", "tmpfs", "tmpfs") // not a device
        + line("/", "/net", "rw", "nfs4", "server:/export") // network
        + line("/@home", "/home", "rw", "btrfs", "/dev/sdi1"); // btrfs subvolume
    const std::map<QString, std::optional<VolumeFacts>> facts = {
        { QStringLiteral("/dev/sda2"), VolumeFacts { true, 1, false, false, 500, 1000 } },
        { QStringLiteral("/dev/sdb1"), VolumeFacts { true, 2, false, false, 900, 2000 } },
        { QStringLiteral("/dev/sdc1"), VolumeFacts { true, 3, false, false, 500, 700 } },
        { QStringLiteral("/dev/sdd1"), VolumeFacts { true, 4, false, false, 100, 700 } },
        { QStringLiteral("/dev/sde1"), VolumeFacts { true, 5, true, false, 100, 700 } },
        { QStringLiteral("/dev/sdf1"), VolumeFacts { true, 6, false, false, 0, 700 } },
        { QStringLiteral("/dev/sdg1"), std::nullopt },
        { QStringLiteral("/dev/sdh1"), VolumeFacts { true, 8, false, true, 100, 700 } },
        { QStringLiteral("/dev/sdi1"), VolumeFacts { true, 9, false, false, 50, 80 } },
    };
    const Json report = driveReport(parseMountInfo(QByteArray::fromStdString(text)),
        [&](const MountEntry &m) { return facts.at(m.source); });
    const Json expected = Json::parse(R"({"schema_version": 2, "available_bytes": 1950, "best_drive": "/srv",
        "drives": [{"root": "/srv", "available_bytes": 900, "total_bytes": 2000},
                   {"root": "/", "available_bytes": 500, "total_bytes": 1000},
                   {"root": "/data", "available_bytes": 500, "total_bytes": 700},
                   {"root": "/home", "available_bytes": 50, "total_bytes": 80}]})");
    EXPECT_EQ(report.dump(), expected.dump());
}

TEST(DriveInventory, NoDrivesGiveAnEmptyReport)
{
    const Json report = driveReport({}, [](const MountEntry &) { return std::optional<VolumeFacts>(); });
    EXPECT_EQ(report.dump(), R"({"schema_version":2,"available_bytes":0,"best_drive":null,"drives":[]})");
}

TEST(DriveInventory, TheMachineReportHasTheReportShape)
{
    const auto report = runToEnd(officeDriveInventory());
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(json::integer(*report, "schema_version"), 2);
    const Json *drives = json::find(*report, "drives");
    ASSERT_TRUE(drives && drives->is_array());
    qint64 sum = 0;
    std::optional<qint64> previous;
    for (const Json &drive : *drives) {
        const auto free = json::integer(drive, "available_bytes");
        ASSERT_TRUE(free && *free > 0);
        EXPECT_TRUE(!previous || *previous >= *free);
        previous = free;
        sum += *free;
    }
    EXPECT_EQ(json::integer(*report, "available_bytes"), sum);
}

} // namespace
} // namespace rarade::native
