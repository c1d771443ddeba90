#pragma once

#include "app/core/json.h"

#include <QString>

#include <optional>
#include <vector>

// How the device directory turns the office's flat device rows and enrollment requests into a view
// by person: one group per user, and within it one entry per physical device. Pure functions, run
// when the rows, the requests or the mode change rather than on every paint.
namespace rarade {

// One physical device of one user: one hardware serial, or one installation, whatever device ids
// the server gave it over time.
struct DeviceApprovalEntry {
    QString key;
    std::vector<Json> devices;
    std::vector<Json> requests;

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
    const std::vector<Json> &devices, const std::vector<Json> &requests);

struct DeviceUserGroup {
    // "user:" + id, else "device:" + id, else "request:" + id.
    QString key;
    QString name;
    std::vector<Json> devices;
    std::vector<Json> requests;
};

// The groups by user, sorted by name in code-unit order. Outside history mode revoked rows and
// requests other than "PENDING" are left out; requests only for a user who manages devices.
std::vector<DeviceUserGroup> deviceUserGroups(const std::vector<Json> &rows,
    const std::vector<Json> &enrollments, bool historyMode, bool manages, bool arabic);

// "user_name" (even when empty), else "applicant_name", cleaned for display; none when blank.
std::optional<QString> deviceReadableName(const Json &record, bool arabic);

// Outside history mode only the latest "registered_at" of each approval group is shown.
std::vector<Json> deviceEntryShownRows(const DeviceApprovalEntry &entry, bool historyMode);

} // namespace rarade
