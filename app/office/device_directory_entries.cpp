/*
 * Converts JSON records into rows, gathers the rows and requests into one group per person, and
 * merges the rows of a person into one entry per device. The JSON is read at conversion; the
 * grouping then works on the converted fields. Both grouping functions follow one scheme: a vector
 * holds the results in the order they are made, and a hash maps each key to an index in it. The
 * final sort moves the elements, so those indexes are good only before it. No state is kept
 * between calls.
 */
#include "app/office/device_directory_entries.h"

#include "app/office/device_applicant.h"
#include "app/office/device_labels.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/inline_text.h"

#include <nlohmann/json.hpp>

#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>

namespace rarade {

namespace {

// Text and trimmed; empty counts as missing.
std::optional<QString> clean(const Json &record, const char *key)
{
    const QString text = json::fieldText(record, key).trimmed();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    return text;
}

// The dump keeps the JSON type: the number 12 gives 12 and the text "12" gives the same digits
// within quotes, so the two do not match when deviceUserGroups looks a device up.
std::optional<std::string> written(const Json &record, const char *key)
{
    const Json *value = json::find(record, key);
    if (!value) {
        return std::nullopt;
    }
    return value->dump();
}

// A request must be judged by its status, not by its approvalGroup: deviceApprovalGroup knows
// lower-case words only and would put "PENDING" under "revoked".
bool pendingRequest(const DeviceDirectoryRow &request)
{
    return request.status == QLatin1String("PENDING");
}

} // namespace

DeviceDirectoryRow deviceDirectoryRow(Json record, bool arabic)
{
    DeviceDirectoryRow row;
    row.id = json::fieldText(record, "id");
    row.userId = json::fieldText(record, "user_id");
    row.status = json::fieldText(record, "status");
    row.registeredAt = json::fieldText(record, "registered_at");
    row.cleanId = clean(record, "id");
    row.cleanDeviceId = clean(record, "device_id");
    row.installation = clean(record, "installation_id");
    row.serial = clean(record, "device_serial");
    row.kind = clean(record, "device_type");
    row.idJson = written(record, "id");
    row.deviceIdJson = written(record, "device_id");
    row.hardwareSerial = json::textOr(record, "serial_source") == QLatin1String("hardware");
    row.approvalGroup = deviceApprovalGroup(record);
    row.readableName = deviceReadableName(record, arabic);
    // Moved last, because every field above is read from the record.
    row.record = std::move(record);
    return row;
}

std::vector<DeviceDirectoryRow> deviceDirectoryRows(std::vector<Json> records, bool arabic)
{
    std::vector<DeviceDirectoryRow> rows;
    rows.reserve(records.size());
    for (Json &record : records) {
        rows.push_back(deviceDirectoryRow(std::move(record), arabic));
    }
    return rows;
}

// One approved device outweighs everything else. An entry with an approved device and a "PENDING"
// request has priority 0, although awaiting() is still true for it.
int DeviceApprovalEntry::priority() const
{
    const auto inGroup = [this](const char *group) {
        return std::any_of(devices.begin(), devices.end(),
            [group](const DeviceDirectoryRow &row) { return row.approvalGroup == QLatin1String(group); });
    };
    if (inGroup("approved")) {
        return 0;
    }
    return awaiting() ? 1 : 2;
}

bool DeviceApprovalEntry::awaiting() const
{
    return std::any_of(devices.begin(), devices.end(), [](const DeviceDirectoryRow &row) {
        return row.approvalGroup == QLatin1String("pending");
    }) || std::any_of(requests.begin(), requests.end(), pendingRequest);
}

QString DeviceApprovalEntry::priorityLabel(int priority, bool arabic)
{
    switch (priority) {
    case 0:
        return inlineText(arabic, "معتمد", "Approved");
    case 1:
        return inlineText(arabic, "بانتظار الاعتماد", "Awaiting approval");
    default:
        return inlineText(arabic, "غير معتمد", "Not approved");
    }
}

// Works in two passes. The first learns the serial and the installations of each device id from
// all rows and requests; the second files them. A key therefore does not depend on whether the
// telling row comes early or late in the list.
std::vector<DeviceApprovalEntry> deviceApprovalEntries(
    const std::vector<DeviceDirectoryRow> &devices, const std::vector<DeviceDirectoryRow> &requests)
{
    QHash<QString, QString> hardware;
    QHash<QString, QSet<QString>> installations;
    for (const DeviceDirectoryRow &row : devices) {
        const auto &id = row.cleanId;
        if (id && row.serial && row.kind && row.hardwareSerial) {
            // Upper case makes "ab1" and "AB1" one serial, and the kind in front keeps equal
            // serials of different kinds apart. A later row with the same id replaces the earlier
            // value.
            hardware.insert(*id, *row.kind + u':' + row.serial->toUpper());
        }
        if (id && row.installation) {
            installations[*id].insert(*row.installation);
        }
    }
    for (const DeviceDirectoryRow &request : requests) {
        // A request also tells which installation its device has. It can supply the only one
        // known, or a second one that makes the device ambiguous below.
        if (request.cleanDeviceId && request.installation) {
            installations[*request.cleanDeviceId].insert(*request.installation);
        }
    }

    std::vector<DeviceApprovalEntry> entries;
    QHash<QString, size_t> byKey;
    // The reference points into the vector and holds only until the next entry is added, so
    // callers use it at once.
    const auto entry = [&](const std::optional<QString> &deviceId, std::optional<QString> installation,
                           const QString &fallback) -> DeviceApprovalEntry & {
        if (deviceId) {
            const QSet<QString> known = installations.value(*deviceId);
            // With a device id, the installation passed in gives way to what is known of that
            // device, and counts only when it is the single one. Devices 5 and 6 both seen with
            // installation A share "installation:A"; if 5 was also seen with B, it gets "device:5"
            // and stays apart.
            installation = known.size() == 1 ? std::optional(*known.begin()) : std::nullopt;
        }
        QString key = fallback;
        // The strongest identity wins: hardware serial, then installation, then device id. The
        // fallback serves a row that has none of them.
        if (deviceId && hardware.contains(*deviceId)) {
            key = QStringLiteral("hardware:") + hardware.value(*deviceId);
        } else if (installation) {
            key = QStringLiteral("installation:") + *installation;
        } else if (deviceId) {
            key = QStringLiteral("device:") + *deviceId;
        }
        const auto found = byKey.constFind(key);
        if (found != byKey.constEnd()) {
            return entries[*found];
        }
        byKey.insert(key, entries.size());
        entries.push_back({ key, {}, {} });
        return entries.back();
    };

    QSet<QString> seenDevices;
    for (const DeviceDirectoryRow &row : devices) {
        const auto &id = row.cleanId;
        if (id) {
            // The first row with an id is kept and later ones are dropped, though the first pass
            // has already learned from them. Rows without an id cannot be compared and all stay.
            if (seenDevices.contains(*id)) {
                continue;
            }
            seenDevices.insert(*id);
        }
        // The count makes the fallback unique: using "row:3" adds a fourth entry, so the next
        // fallback is at least "row:4".
        const QString fallback = QStringLiteral("row:%1").arg(entries.size());
        entry(id, row.installation, fallback).devices.push_back(row);
    }
    QSet<QString> seenRequests;
    for (const DeviceDirectoryRow &request : requests) {
        const auto &id = request.cleanId;
        if (id) {
            if (seenRequests.contains(*id)) {
                continue;
            }
            seenRequests.insert(*id);
        }
        const QString fallback = QStringLiteral("request:%1").arg(entries.size());
        entry(request.cleanDeviceId, request.installation, fallback).requests.push_back(request);
    }

    // Stability keeps the order of making within one priority.
    std::stable_sort(
        entries.begin(), entries.end(), [](const DeviceApprovalEntry &a, const DeviceApprovalEntry &b) {
            return a.priority() < b.priority();
        });
    return entries;
}

std::optional<QString> deviceReadableName(const Json &record, bool arabic)
{
    const Json *value = json::find(record, "user_name");
    if (!value) {
        value = json::find(record, "applicant_name");
    }
    // Blank is tested before the name is made, so that callers can put in their own text for a
    // missing owner or applicant.
    if (forms::textForm(value).trimmed().isEmpty()) {
        return std::nullopt;
    }
    return deviceApplicantName(record, arabic);
}

std::vector<DeviceUserGroup> deviceUserGroups(const std::vector<DeviceDirectoryRow> &rows,
    const std::vector<DeviceDirectoryRow> &enrollments, bool historyMode, bool manages, bool arabic)
{
    // Holds pointers into rows, which stay put during the call. Revoked rows are included even
    // outside history mode, so a request can still find its user through a device that is not
    // shown. For a repeated id the last row counts.
    std::map<std::string, const DeviceDirectoryRow *> byId;
    for (const DeviceDirectoryRow &row : rows) {
        if (row.idJson) {
            byId[*row.idJson] = &row;
        }
    }
    std::vector<DeviceUserGroup> groups;
    QHash<QString, size_t> byKey;
    // The name is a callable that runs only when the group is new. The first row or request of a
    // group thus names it, and devices come before requests.
    const auto group = [&](const QString &key, const auto &name) -> DeviceUserGroup & {
        const auto found = byKey.constFind(key);
        if (found != byKey.constEnd()) {
            return groups[*found];
        }
        byKey.insert(key, groups.size());
        groups.push_back({ key, name(), {}, {} });
        return groups.back();
    };

    for (const DeviceDirectoryRow &row : rows) {
        if (!historyMode && row.approvalGroup == QLatin1String("revoked")) {
            continue;
        }
        const QString key = !row.userId.isEmpty() ? QStringLiteral("user:") + row.userId
                                                  : QStringLiteral("device:") + row.id;
        group(key, [&] {
            return row.readableName.value_or(
                inlineText(arabic, "صاحب الجهاز غير متاح", "Device owner unavailable"));
        }).devices.push_back(row);
    }
    if (manages) {
        for (const DeviceDirectoryRow &request : enrollments) {
            if (!historyMode && !pendingRequest(request)) {
                continue;
            }
            // A request without a device id, or with one that no row has, leaves device null.
            const auto indexed = request.deviceIdJson ? byId.find(*request.deviceIdJson) : byId.end();
            const DeviceDirectoryRow *device = indexed == byId.end() ? nullptr : indexed->second;
            QString userId = request.userId;
            if (userId.isEmpty() && device) {
                userId = device->userId;
            }
            // The keys match those of the device loop, so a request joins the group of its device.
            // For device 12 of user 3, a request without a user gets "user:3"; if the device has
            // no user either, it gets "device:12". Without a device, request 9 stands alone as
            // "request:9".
            QString key;
            if (!userId.isEmpty()) {
                key = QStringLiteral("user:") + userId;
            } else if (!device) {
                key = QStringLiteral("request:") + request.id;
            } else {
                key = QStringLiteral("device:") + device->id;
            }
            group(key, [&] {
                if (request.readableName) {
                    return *request.readableName;
                }
                const std::optional<QString> name = device ? device->readableName : std::nullopt;
                return name.value_or(
                    inlineText(arabic, "اسم مقدم الطلب غير متاح", "Applicant name unavailable"));
            }).requests.push_back(request);
        }
    }
    // Code units, not the locale: the same order in both languages and on every machine.
    std::stable_sort(groups.begin(), groups.end(),
        [](const DeviceUserGroup &a, const DeviceUserGroup &b) { return a.name < b.name; });
    return groups;
}

// The outer loop fixes the order of the result: approved, pending, revoked. Outside history mode
// that makes three rows at most.
std::vector<DeviceDirectoryRow> deviceEntryShownRows(const DeviceApprovalEntry &entry, bool historyMode)
{
    std::vector<DeviceDirectoryRow> shown;
    for (const char *group : { "approved", "pending", "revoked" }) {
        const DeviceDirectoryRow *latest = nullptr;
        for (const DeviceDirectoryRow &row : entry.devices) {
            if (row.approvalGroup != QLatin1String(group)) {
                continue;
            }
            if (historyMode) {
                // The times are compared as text, so "2026-03-05T10:00" beats "2026-03-04T23:00".
                // Of equal times the first row stays, and an empty time loses to any other.
                shown.push_back(row);
            } else if (!latest || row.registeredAt > latest->registeredAt) {
                latest = &row;
            }
        }
        // Still null in history mode, where the rows have been added already.
        if (latest) {
            shown.push_back(*latest);
        }
    }
    return shown;
}

} // namespace rarade
