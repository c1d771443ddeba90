#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

// The device's time zone for one test: set while the fixture lives (a member is made before SetUp
// and goes after TearDown), the previous one back afterwards.
namespace rarade::test {

class DeviceZone {
public:
    explicit DeviceZone(const char *zone)
        : previous_(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~DeviceZone()
    {
        qputenv("TZ", previous_);
        tzset();
    }
    DeviceZone(const DeviceZone &) = delete;
    DeviceZone &operator=(const DeviceZone &) = delete;

private:
    QByteArray previous_;
};

} // namespace rarade::test
