#pragma once

#include "app/core/clock.h"
#include "tests/support/device_zone.h"
#include "tests/support/page_test.h"

#include <QDateTime>
#include <QUrlQuery>

// What the attendance tests share: a device in New York, so that an office day can only come from
// Oman's time, and the page's clock set to an instant.
namespace rarade::test {

class AttendanceTest : public PageTest {
protected:
    // Moves the page's clock, which only runs forward, to this UTC instant.
    void at(const char *isoUtc)
    {
        const QDateTime target = QDateTime::fromString(QString::fromLatin1(isoUtc), Qt::ISODate);
        ASSERT_TRUE(target.isValid() && target >= time_.nowUtc()) << isoUtc;
        time_.advance(Milliseconds(time_.nowUtc().msecsTo(target)));
    }
    static QString queryValue(const FakeRequest &request, const char *key)
    {
        return QUrlQuery(QString::fromLatin1(request.query)).queryItemValue(QString::fromLatin1(key));
    }
    static bool hasQuery(const FakeRequest &request, const char *key)
    {
        return QUrlQuery(QString::fromLatin1(request.query)).hasQueryItem(QString::fromLatin1(key));
    }

    DeviceZone zone_ { "America/New_York" };
};

} // namespace rarade::test
