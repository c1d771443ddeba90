/*
 * Builds the device, enrollment and transfer replies from one constant table of devices. deviceRow
 * turns a table entry into JSON, while enrollments and transfers name their device by id and look
 * it up through device, so the user and serial details they show come from the same entry. Times
 * are held as minutes relative to now and become UTC text in at, which keeps the data equally
 * recent at every read. devicesAnswer picks the reply by path, and only the device list is given
 * the url for paging.
 */
#include "app/net/demo/demo_devices.h"

#include "app/net/demo/demo_office_transport.h"

#include <nlohmann/json.hpp>

namespace rarade::demo {

namespace {

// Both units are in minutes, the unit that at expects: -3 * hour is -180, three hours before now.
constexpr int hour = 60;
constexpr int day = 24 * hour;

// Negative minutes lie in the past. The conversion to UTC makes Qt::ISODate end the text with Z,
// whatever zone now came in.
std::string at(const QDateTime &now, int minutes)
{
    return now.addSecs(qint64(minutes) * 60).toUTC().toString(Qt::ISODate).toStdString();
}

// Held by value in Device, so every row of the same user repeats one id and name.
struct Person {
    const char *id;
    const char *name;
};

constexpr Person owner { "demo-visitor", "مالك المكتب التجريبي 00000" };
constexpr Person laila { "demo-user-laila", "ليلى الحارثي" };
constexpr Person salim { "demo-user-salim", "سالم بن خلفان البلوشي" };
constexpr Person maryam { "demo-user-maryam", "مريم بنت سعيد الكندية" };
constexpr Person ahmed { "demo-user-ahmed", "Ahmed Al-Rawahi" };
constexpr Person fatma { "demo-user-fatma", "Fatma Al-Busaidi" };

// One device as the office records it. A computer carries its hardware serial; a phone or a
// tablet the serial of its app installation. Times are minutes from now; revokedAt 0 is none.
struct Device {
    // Has to begin with the twelve characters "demo-device-", because installationOf cuts off
    // exactly that many.
    const char *id;
    Person user;
    const char *type;
    const char *os;
    const char *serial;
    const char *status;
    int registeredAt;
    int lastActivity;
    const char *lastIp;
    // Independent of status: demo-device-05 has a revocation time and is still "approved". As 0
    // stands for none, a revocation at exactly now cannot be expressed.
    int revokedAt = 0;
};

// In the office's order: newest registrations last. The tablet of Laila and the computer of Ahmed
// wait for the owner; Salim's old phone is revoked, Fatma's old computer was replaced.
constexpr Device devices[] = {
    { "demo-device-01", owner, "computer", "Windows 11 Pro", "5CD2341XQ7", "approved", -420 * day, -1,
        "192.168.1.10" },
    { "demo-device-02", owner, "phone", "iOS 17.5", "APP-7F3A91C2", "approved", -300 * day, -3 * hour,
        "192.168.1.31" },
    { "demo-device-03", salim, "computer", "Windows 10 Pro", "8CG1197LMN", "approved", -260 * day, -2 * hour,
        "192.168.1.14" },
    { "demo-device-04", salim, "phone", "Android 13", "APP-2C0E5B77", "revoked", -240 * day, -13 * day,
        "10.20.4.18", -12 * day },
    { "demo-device-05", fatma, "computer", "Windows 10 Pro", "PC0K7T2M", "approved", -230 * day, -31 * day,
        "192.168.1.22", -30 * day },
    { "demo-device-06", maryam, "computer", "Windows 11 Pro", "R90ZK3QH", "approved", -180 * day, -50,
        "192.168.1.17" },
    { "demo-device-07", laila, "computer", "Windows 11 Pro", "PF3X9K2A", "approved", -120 * day, -25,
        "192.168.1.24" },
    { "demo-device-08", maryam, "tablet", "Android 14", "APP-91D4E6A0", "approved", -60 * day, -1 * day,
        "192.168.1.40" },
    { "demo-device-09", fatma, "computer", "Windows 11 Pro", "PC1N4V8R", "approved", -30 * day, -3 * hour,
        "192.168.1.23" },
    { "demo-device-10", fatma, "phone", "Android 14", "APP-5E8B03D9", "approved", -29 * day, -6,
        "192.168.1.35" },
    { "demo-device-11", laila, "tablet", "iPadOS 17.4", "APP-C47A1F25", "pending", -40, -38, "192.168.1.42" },
    { "demo-device-12", ahmed, "computer", "macOS 14.4", "C02FX1ABQ6LR", "pending", -15, -14,
        "192.168.1.51" },
};

// Skips the "demo-device-" prefix and keeps the number, so demo-device-08 becomes
// demo-installation-08. The device rows and the enrollments both call this, which keeps their
// installation ids equal.
std::string installationOf(const Device &device)
{
    return std::string("demo-installation-") + (device.id + 12);
}

// Decides the serial_source in both replies: computers report "hardware", phones and tablets
// "app".
bool computer(const Device &device)
{
    return std::string_view(device.type) == "computer";
}

Json deviceRow(const Device &device, const QDateTime &now)
{
    Json row = Json::object();
    row["id"] = device.id;
    row["user_id"] = device.user.id;
    row["user_name"] = device.user.name;
    row["device_type"] = device.type;
    row["os"] = device.os;
    row["app_version"] = "3.4.2";
    row["device_serial"] = device.serial;
    row["serial_source"] = computer(device) ? "hardware" : "app";
    row["installation_id"] = installationOf(device);
    row["status"] = device.status;
    row["registered_at"] = at(now, device.registeredAt);
    // Approval is put 20 minutes after registration, and revoked devices keep it too. Pending ones
    // must be skipped: demo-device-12 registered 15 minutes ago and would otherwise show an
    // approval 5 minutes in the future.
    if (std::string_view(device.status) != "pending") {
        row["approved_at"] = at(now, device.registeredAt + 20);
    }
    row["last_activity"] = at(now, device.lastActivity);
    row["last_ip"] = device.lastIp;
    // Unlike approved_at, this key is always present and is null when there was no revocation.
    row["revoked_at"] = device.revokedAt ? Json(at(now, device.revokedAt)) : Json(nullptr);
    return row;
}

Json deviceRows(const QDateTime &now)
{
    Json rows = Json::array();
    for (const Device &device : devices) {
        rows.push_back(deviceRow(device, now));
    }
    return rows;
}

// Finds an entry by comparing the text of the id, and returns a reference into the constant table,
// which stays valid for the whole run.
const Device &device(std::string_view id)
{
    for (const Device &device : devices) {
        if (device.id == id) {
            return device;
        }
    }
    // Reaching this is undefined behaviour, so an id passed in must exist in devices. The callers
    // here pass ids written in their own tables; renaming a device means changing those as well.
    Q_UNREACHABLE();
}

// The installation enrollment each pending device asked for, and the one Maryam's tablet had
// approved: history mode shows decided requests too.
Json enrollments(const QDateTime &now)
{
    Json items = Json::array();
    const struct {
        const char *id;
        const char *device;
        const char *status;
    } requests[] = {
        { "demo-enrollment-1", "demo-device-08", "APPROVED" },
        { "demo-enrollment-2", "demo-device-11", "PENDING" },
        { "demo-enrollment-3", "demo-device-12", "PENDING" },
    };
    for (const auto &request : requests) {
        // Only the device id and the request's status are written in the small table; the rest is
        // read from the device, so the two lists cannot disagree about user or serial.
        const Device &asking = device(request.device);
        Json row = Json::object();
        row["id"] = request.id;
        row["device_id"] = asking.id;
        row["user_id"] = asking.user.id;
        row["installation_id"] = installationOf(asking);
        row["status"] = request.status;
        row["user_name"] = asking.user.name;
        row["device_type"] = asking.type;
        row["device_serial"] = asking.serial;
        row["serial_source"] = computer(asking) ? "hardware" : "app";
        // One minute after registration: demo-device-12, registered at -15, asked at -14.
        row["created_at"] = at(now, asking.registeredAt + 1);
        items.push_back(std::move(row));
    }
    Json body = Json::object();
    body["items"] = std::move(items);
    return body;
}

// Maryam's tablet waits for the owners' approvals to move with her to the Sohar branch; Salim's
// computer has its consent recorded, so the owner can review it.
Json transfers(const QDateTime &now)
{
    const struct {
        const char *id;
        const char *device;
        const char *status;
        const char *branch;
        const char *reason;
        const char *consent;
        int createdAt;
    } rows[] = {
        { "7c2d4e10-8b1a-4f6e-a3d2-000000000001", "demo-device-08", "PENDING_APPROVAL",
            "3b1e6f2a-5c4d-4e8f-9a70-2d6c1b8e4f01", "انتقال المحامية إلى فرع صحار", nullptr, -2 * day },
        { "7c2d4e10-8b1a-4f6e-a3d2-000000000002", "demo-device-03", "APPROVED",
            "9e4a7c1d-2f6b-4d3e-8c5a-6b0f2e9d7a12", "Assigned to the Salalah branch",
            "demo-transfer-consent-2", -5 * day },
    };
    Json items = Json::array();
    for (const auto &row : rows) {
        Json transfer = Json::object();
        transfer["id"] = row.id;
        transfer["device_id"] = row.device;
        transfer["status"] = row.status;
        transfer["target_tenant_id"] = "00000";
        transfer["target_branch_id"] = row.branch;
        // The target user is the device's present user, so these transfers change the branch and
        // not the person.
        transfer["target_user_id"] = device(row.device).user.id;
        transfer["reason"] = row.reason;
        // A transfer still waiting has a null consent here, and its row then has no consent_id
        // key.
        if (row.consent) {
            transfer["consent_id"] = row.consent;
        }
        transfer["created_at"] = at(now, row.createdAt);
        items.push_back(std::move(transfer));
    }
    Json body = Json::object();
    body["items"] = std::move(items);
    return body;
}

} // namespace

std::optional<Json> devicesAnswer(const QString &path, const QUrl &url, const QDateTime &now)
{
    if (path == u"/devices") {
        // The full list is built first and passed on with the url, which carries the paging
        // values.
        return detail::demoPage(deviceRows(now), url);
    }
    if (path == u"/devices/pending-total") {
        // Counted from the same table as the list, so the total follows any change of status
        // there. With demo-device-11 and demo-device-12 waiting it is 2.
        qint64 pending = 0;
        for (const Device &device : devices) {
            pending += std::string_view(device.status) == "pending" ? 1 : 0;
        }
        Json body = Json::object();
        body["pending_devices"] = pending;
        return body;
    }
    if (path == u"/identity/enrollments") {
        return enrollments(now);
    }
    if (path == u"/identity/transfers") {
        return transfers(now);
    }
    return std::nullopt;
}

} // namespace rarade::demo
