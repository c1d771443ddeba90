#pragma once

#include "app/core/json.h"

#include <QString>

#include <optional>
#include <vector>

// How the device directory turns the office's flat device rows and enrollment requests into a view
// by person: one group per user, and within it one entry per physical device. Pure functions, run
// when the rows, the requests or the mode change rather than on every paint.
namespace rarade {

// A device row or an enrollment request as the grouping reads it, converted once when it arrives.
// The record stays beside it whole: a tile draws its device from it and a decision sends it back.
struct DeviceDirectoryRow {
    Json record;
    // "id", "user_id", "status" and "registered_at" as a field shows them.
    QString id, userId, status, registeredAt;
    // "id", "device_id", "installation_id", "device_serial" and "device_type" trimmed; none when empty.
    std::optional<QString> cleanId, cleanDeviceId, installation, serial, kind;
    // "id" and "device_id" as JSON writes them, which a request's device is found by; none when missing.
    std::optional<std::string> idJson, deviceIdJson;
    // "serial_source" is "hardware".
    bool hardwareSerial = false;
    // deviceApprovalGroup of the row.
    QString approvalGroup;
    // deviceReadableName of the row.
    std::optional<QString> readableName;
};

DeviceDirectoryRow deviceDirectoryRow(Json record, bool arabic);
std::vector<DeviceDirectoryRow> deviceDirectoryRows(std::vector<Json> records, bool arabic);

// One physical device of one user: one hardware serial, or one installation, whatever device ids
// the server gave it over time.
struct DeviceApprovalEntry {
    QString key;
    std::vector<DeviceDirectoryRow> devices;
    std::vector<DeviceDirectoryRow> requests;

    // 0 approved, 1 awaiting approval, 2 not approved.
    int priority() const;
    // "Approved", "Awaiting approval" or "Not approved".
    static QString priorityLabel(int priority, bool arabic);
    // Whether it waits for a decision: a pending row or a "PENDING" request.
    bool awaiting() const;
};

// The entries of one user's rows and requests, approved first, then awaiting, then the rest, each
// in the order they were made.
std::vector<DeviceApprovalEntry> deviceApprovalEntries(
    const std::vector<DeviceDirectoryRow> &devices, const std::vector<DeviceDirectoryRow> &requests);

struct DeviceUserGroup {
    // "user:" + id, else "device:" + id, else "request:" + id.
    QString key;
    QString name;
    std::vector<DeviceDirectoryRow> devices;
    std::vector<DeviceDirectoryRow> requests;
};

// The groups by user, sorted by name in code-unit order. Outside history mode revoked rows and
// requests other than "PENDING" are left out; requests only for a user who manages devices.
std::vector<DeviceUserGroup> deviceUserGroups(const std::vector<DeviceDirectoryRow> &rows,
    const std::vector<DeviceDirectoryRow> &enrollments, bool historyMode, bool manages, bool arabic);

// "user_name" (even when empty), else "applicant_name", cleaned for display; none when blank.
std::optional<QString> deviceReadableName(const Json &record, bool arabic);

// Outside history mode only the latest "registered_at" of each approval group is shown.
std::vector<DeviceDirectoryRow> deviceEntryShownRows(const DeviceApprovalEntry &entry, bool historyMode);

} // namespace rarade
