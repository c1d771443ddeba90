#pragma once

#include <QtGlobal>

#include <ctime>

// The device tests read local times as Oman's, whatever the machine's zone.
namespace rarade::test {

inline const bool officeTestsInMuscat = [] {
    qputenv("TZ", "Asia/Muscat");
    tzset();
    return true;
}();

} // namespace rarade::test
