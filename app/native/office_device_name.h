#pragma once

#include <QString>

// The readable name under which this computer asks to join an office or signs in to one: its host
// name, cleaned of the characters that could make it pose as another text, at most 80 UTF-16 code
// units, or a fixed placeholder when nothing readable is left.
namespace rarade::native {

inline constexpr char placeholderDeviceName[] = "RARADE device";
inline constexpr int maxDeviceNameUnits = 80;

// The name made from hostName; never empty.
QString officeDeviceNameFrom(const QString &hostName);

// The name made from this computer's host name (QSysInfo::machineHostName), worked out afresh on
// every call.
QString defaultOfficeDeviceName();

} // namespace rarade::native
