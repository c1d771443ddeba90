#pragma once

#include "app/core/json.h"

#include <QDateTime>
#include <QString>

// How the platform owner's console writes the server's measurements: sizes in binary units for the
// disks, in decimal units for cloud storage (as the storage bills them), times in the device's own
// zone, and any other value in its plain text form.
namespace rarade::platform_formats {

// "—", the console's mark of a missing value.
QString missing();

// A value as it comes: text as itself, a number in its digits, true or false, a list or an object
// as compact JSON; "—" when absent or null.
QString plain(const Json *value);

// A byte count in binary units (÷1,024, "B" to "TiB") with one decimal; "—" when not a number.
QString readableBytes(const Json &value);
// A byte count in decimal units (÷1,000, "B" to "TB") with one decimal; "—" when not a number.
QString cloudStorageBytes(const Json &value);
// The same units, without decimals for a whole figure and with two otherwise ("3 TB", "2.50 GB").
QString amount(const Json &value);
// A server's date-time in the device's zone: "2024-03-06  01:07 local time"; "—" when absent or
// unreadable.
QString localTime(const Json *value, bool arabic);
// The same for a time already read; "—" for an invalid one.
QString localTime(const QDateTime &time, bool arabic);

} // namespace rarade::platform_formats
