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
    const QString text = forms::textForm(json::find(record, key)).trimmed();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    return text;
}

bool pendingRequest(const Json &request)
{
    return json::textOr(request, "status") == QLatin1String("PENDING");
}

} // namespace

int DeviceApprovalEntry::priority() const
{
    const auto inGroup = [this](const char *group) {
        return std::any_of(devices.begin(), devices.end(),
            [group](const Json &row) { return deviceApprovalGroup(row) == QLatin1String(group); });
    };
    if (inGroup("approved")) {
        return 0;
    }
    return awaiting() ? 1 : 2;
}

bool DeviceApprovalEntry::awaiting() const
{
    return std::any_of(devices.begin(), devices.end(), [](const Json &row) {
        return deviceApprovalGroup(row) == QLatin1String("pending");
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

std::vector<DeviceApprovalEntry> deviceApprovalEntries(
    const std::vector<Json> &devices, const std::vector<Json> &requests)
{
    QHash<QString, QString> hardware;
    QHash<QString, QSet<QString>> installations;
    for (const Json &row : devices) {
        const auto id = clean(row, "id");
        const auto installation = clean(row, "installation_id");
        const auto serial = clean(row, "device_serial");
        const auto kind = clean(row, "device_type");
        if (id && serial && kind && json::textOr(row, "serial_source") == QLatin1String("hardware")) {
            hardware.insert(*id, *kind + u':' + serial->toUpper());
        }
        if (id && installation) {
            installations[*id].insert(*installation);
        }
    }
    for (const Json &request : requests) {
        const auto id = clean(request, "device_id");
        const auto installation = clean(request, "installation_id");
        if (id && installation) {
            installations[*id].insert(*installation);
        }
    }

    std::vector<DeviceApprovalEntry> entries;
    QHash<QString, size_t> byKey;
    const auto entry = [&](const std::optional<QString> &deviceId, std::optional<QString> installation,
                           const QString &fallback) -> DeviceApprovalEntry & {
        if (deviceId) {
            const QSet<QString> known = installations.value(*deviceId);
            installation = known.size() == 1 ? std::optional(*known.begin()) : std::nullopt;
        }
        QString key = fallback;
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
    for (const Json &row : devices) {
        const auto id = clean(row, "id");
        if (id) {
            if (seenDevices.contains(*id)) {
                continue;
            }
            seenDevices.insert(*id);
        }
        const QString fallback = QStringLiteral("row:%1").arg(entries.size());
        entry(id, clean(row, "installation_id"), fallback).devices.push_back(row);
    }
    QSet<QString> seenRequests;
    for (const Json &request : requests) {
        const auto id = clean(request, "id");
        if (id) {
            if (seenRequests.contains(*id)) {
                continue;
            }
            seenRequests.insert(*id);
        }
        const QString fallback = QStringLiteral("request:%1").arg(entries.size());
        entry(clean(request, "device_id"), clean(request, "installation_id"), fallback)
            .requests.push_back(request);
    }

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
    if (forms::textForm(value).trimmed().isEmpty()) {
        return std::nullopt;
    }
    return deviceApplicantName(record, arabic);
}

std::vector<DeviceUserGroup> deviceUserGroups(const std::vector<Json> &rows,
    const std::vector<Json> &enrollments, bool historyMode, bool manages, bool arabic)
{
    std::map<std::string, const Json *> byId;
    for (const Json &row : rows) {
        if (const Json *id = json::find(row, "id")) {
            byId[id->dump()] = &row;
        }
    }
    std::vector<DeviceUserGroup> groups;
    QHash<QString, size_t> byKey;
    const auto group = [&](const QString &key, const auto &name) -> DeviceUserGroup & {
        const auto found = byKey.constFind(key);
        if (found != byKey.constEnd()) {
            return groups[*found];
        }
        byKey.insert(key, groups.size());
        groups.push_back({ key, name(), {}, {} });
        return groups.back();
    };

    for (const Json &row : rows) {
        if (!historyMode && deviceApprovalGroup(row) == QLatin1String("revoked")) {
            continue;
        }
        const QString userId = forms::textForm(json::find(row, "user_id"));
        const QString key = !userId.isEmpty()
            ? QStringLiteral("user:") + userId
            : QStringLiteral("device:") + forms::textForm(json::find(row, "id"));
        group(key, [&] {
            return deviceReadableName(row, arabic)
                .value_or(inlineText(arabic, "صاحب الجهاز غير متاح", "Device owner unavailable"));
        }).devices.push_back(row);
    }
    if (manages) {
        for (const Json &request : enrollments) {
            if (!historyMode && !pendingRequest(request)) {
                continue;
            }
            const Json *deviceId = json::find(request, "device_id");
            const auto indexed = deviceId ? byId.find(deviceId->dump()) : byId.end();
            const Json *device = indexed == byId.end() ? nullptr : indexed->second;
            QString userId = forms::textForm(json::find(request, "user_id"));
            if (userId.isEmpty() && device) {
                userId = forms::textForm(json::find(*device, "user_id"));
            }
            QString key;
            if (!userId.isEmpty()) {
                key = QStringLiteral("user:") + userId;
            } else if (!device) {
                key = QStringLiteral("request:") + forms::textForm(json::find(request, "id"));
            } else {
                key = QStringLiteral("device:") + forms::textForm(json::find(*device, "id"));
            }
            group(key, [&] {
                if (auto name = deviceReadableName(request, arabic)) {
                    return *name;
                }
                return deviceReadableName(device ? *device : Json::object(), arabic)
                    .value_or(inlineText(arabic, "اسم مقدم الطلب غير متاح", "Applicant name unavailable"));
            }).requests.push_back(request);
        }
    }
    // Code units, not the locale: the same order in both languages and on every machine.
    std::stable_sort(groups.begin(), groups.end(),
        [](const DeviceUserGroup &a, const DeviceUserGroup &b) { return a.name < b.name; });
    return groups;
}

std::vector<Json> deviceEntryShownRows(const DeviceApprovalEntry &entry, bool historyMode)
{
    std::vector<Json> shown;
    for (const char *group : { "approved", "pending", "revoked" }) {
        const Json *latest = nullptr;
        for (const Json &row : entry.devices) {
            if (deviceApprovalGroup(row) != QLatin1String(group)) {
                continue;
            }
            if (historyMode) {
                shown.push_back(row);
            } else if (!latest
                || forms::textForm(json::find(row, "registered_at"))
                    > forms::textForm(json::find(*latest, "registered_at"))) {
                latest = &row;
            }
        }
        if (latest) {
            shown.push_back(*latest);
        }
    }
    return shown;
}

} // namespace rarade
