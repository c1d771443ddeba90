#pragma once

#include "app/core/json.h"

#include <QString>

// How the device directory and its tiles name a device row of GET "/devices": its approval group and
// label, its kind, and a server time as the reader's local time. Every value of a row may come as
// text or as a number; a missing one falls back to the texts below.
namespace rarade {

// "revoked" once "revoked_at" holds a text, whatever "status" says; else "approved" or "pending" by
// "status", and "revoked" for any other status or none.
QString deviceApprovalGroup(const Json &device);
// "Approved", "Awaiting approval" or "Not approved" by the group.
QString deviceApprovalLabel(const Json &device, bool arabic);
// By "device_type" and "os" in lower case: a tablet, then a phone (also by an Android or iOS
// system), then a computer (also by a Windows, Linux or Mac system), else "Device type unavailable".
QString deviceTypeLabel(const Json &device, bool arabic);

// A server time as "05/March/2026  10:07" in the computer's time zone, with month names of its own
// in both languages and Western digits; a time without a zone is UTC. "—" when value is missing,
// blank or no ISO date and time.
QString formatDeviceActivity(const Json *value, bool arabic);
QString formatDeviceActivity(const QString &value, bool arabic);

} // namespace rarade
