// How a device row is named: its kind, approval group and label, and its times.
#include "app/office/device_labels.h"
#include "tests/office/muscat_time.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <vector>

namespace rarade {
namespace {

// Rows with both a type and a system pin the precedence: "tablet" with "Windows 11" stays a
// tablet, while "laptop" with "Android" becomes a phone. Case does not matter in either text, and
// a system name matches inside a longer one, as in "ANDROID 14".
TEST(DeviceLabels, TheKindComesFromTheTypeThenTheSystem)
{
    struct Row {
        Json device;
        const char *english;
        const char *arabic;
    };
    // The last three rows pin the fallback: an unknown type, an empty object, and values that are
    // not text. The number 7 and an array holding "android" must neither throw nor match.
    const std::vector<Row> rows = {
        { { { "device_type", "Laptop" } }, "Computer", "كمبيوتر" },
        { { { "device_type", "desktop" } }, "Computer", "كمبيوتر" },
        { { { "device_type", "COMPUTER" } }, "Computer", "كمبيوتر" },
        // Lower-cased here, where the applicant header compares the kind exactly.
        { { { "device_type", "Phone" } }, "Phone", "هاتف" },
        { { { "os", "ANDROID 14" } }, "Phone", "هاتف" },
        { { { "device_type", nullptr }, { "os", "iOS 17" } }, "Phone", "هاتف" },
        // The tablet is tested first, the phone before the computer.
        { { { "device_type", "tablet" }, { "os", "Windows 11" } }, "Tablet", "جهاز لوحي" },
        { { { "device_type", "laptop" }, { "os", "Android" } }, "Phone", "هاتف" },
        { { { "os", "Ubuntu Linux" } }, "Computer", "كمبيوتر" },
        { { { "os", "macOS 14" } }, "Computer", "كمبيوتر" },
        { { { "device_type", "watch" } }, "Device type unavailable", "نوع الجهاز غير محدد" },
        { Json::object(), "Device type unavailable", "نوع الجهاز غير محدد" },
        { { { "device_type", 7 }, { "os", Json::array({ "android" }) } }, "Device type unavailable",
            "نوع الجهاز غير محدد" },
    };
    for (const Row &row : rows) {
        // The checks are the same lines for each row, so the dumped device is what tells a failing
        // row apart.
        SCOPED_TRACE(row.device.dump());
        EXPECT_EQ(deviceTypeLabel(row.device, false), QString::fromUtf8(row.english));
        EXPECT_EQ(deviceTypeLabel(row.device, true), QString::fromUtf8(row.arabic));
    }
}

// A non-empty revoked_at overrides an "approved" status, while an empty string or null counts as
// no withdrawal. Unlike the device type, the status is compared with its case: "Approved" falls to
// revoked, as does a missing status.
TEST(DeviceLabels, AWithdrawnApprovalOrAnUnknownStatusIsRevoked)
{
    struct Row {
        Json device;
        const char *group;
        const char *english;
        const char *arabic;
    };
    const std::vector<Row> rows = {
        { { { "status", "approved" } }, "approved", "Approved", "معتمد" },
        { { { "status", "approved" }, { "revoked_at", "" } }, "approved", "Approved", "معتمد" },
        { { { "status", "approved" }, { "revoked_at", nullptr } }, "approved", "Approved", "معتمد" },
        { { { "status", "approved" }, { "revoked_at", "2026-03-01T10:00:00Z" } }, "revoked", "Not approved",
            "غير معتمد" },
        { { { "status", "pending" } }, "pending", "Awaiting approval", "بانتظار الاعتماد" },
        { { { "status", "revoked" } }, "revoked", "Not approved", "غير معتمد" },
        { { { "status", "Approved" } }, "revoked", "Not approved", "غير معتمد" },
        { { { "status", "suspended" } }, "revoked", "Not approved", "غير معتمد" },
        { Json::object(), "revoked", "Not approved", "غير معتمد" },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.device.dump());
        // The group is a plain ASCII key with no language argument; the two labels below go
        // through UTF-8 because of the Arabic.
        EXPECT_EQ(deviceApprovalGroup(row.device), QString::fromLatin1(row.group));
        EXPECT_EQ(deviceApprovalLabel(row.device, false), QString::fromUtf8(row.english));
        EXPECT_EQ(deviceApprovalLabel(row.device, true), QString::fromUtf8(row.arabic));
    }
}

// The expected texts hold only with a local zone four hours ahead of UTC. An offset is first taken
// back to UTC: 06:07+02:00 is 04:07 UTC, shown as 08:07.
TEST(DeviceLabels, ATimeReadsInTheComputersZoneWithItsMonthName)
{
    struct Row {
        const char *value;
        const char *english;
        const char *arabic;
    };
    // Two rows cross midnight: 21:30 on 31 December becomes 01:30 on 1 January of the next year,
    // and 15:05-05:00 is 20:05 UTC, so 00:05 the next day. Blank text, a non-date and month 13
    // give the dash.
    const std::vector<Row> rows = {
        // Without a zone the time is UTC: Muscat is four hours ahead.
        { "2026-03-05T06:07:00", "05/March/2026  10:07", "05/مارس/2026  10:07" },
        { "2026-03-05T06:07:00Z", "05/March/2026  10:07", "05/مارس/2026  10:07" },
        { "2026-03-05T06:07:00z", "05/March/2026  10:07", "05/مارس/2026  10:07" },
        { "2026-03-05T06:07:00+02:00", "05/March/2026  08:07", "05/مارس/2026  08:07" },
        { "2026-12-31T21:30:00.123456", "01/January/2027  01:30", "01/يناير/2027  01:30" },
        { "2026-11-09T15:05:00-05:00", "10/November/2026  00:05", "10/نوفمبر/2026  00:05" },
        { "", "—", "—" },
        { "   ", "—", "—" },
        { "x", "—", "—" },
        { "2026-13-05T06:07:00", "—", "—" },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(formatDeviceActivity(QString::fromUtf8(row.value), false), QString::fromUtf8(row.english));
        EXPECT_EQ(formatDeviceActivity(QString::fromUtf8(row.value), true), QString::fromUtf8(row.arabic));
    }
    // These two calls pass a pointer to a Json value instead of a text. Null gives the dash, and
    // so does a value that is a number.
    EXPECT_EQ(formatDeviceActivity(nullptr, false), QStringLiteral("—"));
    const Json number = 1772690820;
    EXPECT_EQ(formatDeviceActivity(&number, false), QStringLiteral("—"));
}

} // namespace
} // namespace rarade
