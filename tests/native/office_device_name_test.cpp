/*
 * Checks how a device name is made from a host name: control and direction characters are dropped,
 * the rest is trimmed and cut to 80 UTF-16 units, and a fixed name stands in when nothing is left.
 * The default name is this computer's host name put through the same steps.
 */
#include "app/native/office_device_name.h"

#include <gtest/gtest.h>

#include <QSysInfo>

#include <vector>

namespace rarade::native {
namespace {

TEST(OfficeDeviceName, TheHostNameIsCleanedCutOrReplaced)
{
    struct Row {
        const char *what;
        QString host;
        QString name;
    };
    const QString hundred = QString(100, QLatin1Char('h'));
    // 79 letters then an astral one: the cut at 80 units would split its surrogate pair.
    const QString astralAtTheCut = QString(79, QLatin1Char('a')) + QString::fromUcs4(U"\U0001D49C");
    const std::vector<Row> rows = {
        { "a right-to-left override goes", u"Office\u202E-PC"_qs, u"Office-PC"_qs },
        { "isolates and controls go, the rest is trimmed", u" \u2066Desk\u2069\t-1 "_qs, u"Desk-1"_qs },
        { "a long name keeps its first 80 units", hundred, hundred.left(80) },
        { "a pair at the cut is not split", astralAtTheCut, QString(79, QLatin1Char('a')) },
        { "only control characters", u"\u0001\u0002\u001F"_qs, u"RARADE device"_qs },
        { "only marks and spaces", u" \u202A \u202C "_qs, u"RARADE device"_qs },
        { "nothing at all", QString(), u"RARADE device"_qs },
        { "Arabic stays as it is", u"مكتب-الاستقبال"_qs, u"مكتب-الاستقبال"_qs },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(officeDeviceNameFrom(row.host), row.name);
    }
}

TEST(OfficeDeviceName, TheDefaultComesFromThisComputersHostName)
{
    EXPECT_EQ(defaultOfficeDeviceName(), officeDeviceNameFrom(QSysInfo::machineHostName()));
    // Holds on a computer without a host name too, thanks to the replacement name.
    EXPECT_FALSE(defaultOfficeDeviceName().isEmpty());
}

} // namespace
} // namespace rarade::native
