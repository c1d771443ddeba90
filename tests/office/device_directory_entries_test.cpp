// The device directory's view by person: the groups by user and the entries of one physical device.
#include "app/office/device_directory_entries.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QStringList>

#include <vector>

namespace rarade {
namespace {

using Texts = std::vector<std::string>;

// Keeps the order of the entries, so one comparison with the expected keys checks both how the
// records were merged and how the entries were sorted.
Texts keysOf(const std::vector<DeviceApprovalEntry> &entries)
{
    Texts out;
    for (const DeviceApprovalEntry &entry : entries) {
        out.push_back(entry.key.toStdString());
    }
    return out;
}

// A record without an id gives an empty string instead of being skipped, which is why the case
// without ids expects one device id of "".
Texts idsOf(const std::vector<DeviceDirectoryRow> &rows)
{
    Texts out;
    for (const DeviceDirectoryRow &row : rows) {
        out.push_back(row.record.value("id", std::string()));
    }
    return out;
}

// Devices and requests are both turned into rows here, with the same flag, so the cases can be
// written as plain JSON.
std::vector<DeviceDirectoryRow> rowsOf(std::vector<Json> records)
{
    return deviceDirectoryRows(std::move(records), false);
}

// Keeps the order of the groups, so the comparison checks the sorting by name too.
Texts groupKeys(const std::vector<DeviceUserGroup> &groups)
{
    Texts out;
    for (const DeviceUserGroup &group : groups) {
        out.push_back(group.key.toStdString());
    }
    return out;
}

TEST(DeviceApprovalEntries, OnePhysicalDeviceIsOneEntryInPriorityOrder)
{
    struct Case {
        const char *shows;
        std::vector<Json> devices;
        std::vector<Json> requests;
        Texts keys;
        // The device and request ids of the first entry.
        Texts firstDevices;
        Texts firstRequests;
    };
    // hardwareB differs from this in the case of its serial and in the spaces around its type.
    // Both must come out as hardware:computer:AB-12.
    const Json hardwareA { { "id", "d-1" }, { "device_type", "computer" }, { "serial_source", "hardware" },
        { "device_serial", "ab-12" }, { "status", "approved" } };
    const Json hardwareB { { "id", "d-2" }, { "device_type", " computer " }, { "serial_source", "hardware" },
        { "device_serial", "AB-12" }, { "status", "pending" } };
    // A hardware serial gives the key first, then an installation if it is the device's only one,
    // then the device id. Failing these, the key counts the entries made so far. In the last case
    // d-3, d-2 and d-1 are entries 0 to 2, so r-1 becomes request:3 and r-2 request:4, although
    // both have ids. Sorting then puts approved d-1 first, the awaiting d-2 and r-2 next, and d-3
    // and r-1 last, with equals in the order they were made.
    const std::vector<Case> cases = {
        { "serials differing only in case are one device", { hardwareA, hardwareB }, {},
            { "hardware:computer:AB-12" }, { "d-1", "d-2" }, {} },
        { "a serial the system made up is no hardware key",
            { { { "id", "d-1" }, { "device_type", "computer" }, { "serial_source", "generated" },
                { "device_serial", "X" }, { "status", "approved" } } },
            {}, { "device:d-1" }, { "d-1" }, {} },
        { "two rows of one id show once, the first",
            { { { "id", "d-1" }, { "status", "approved" }, { "name", "first" } },
                { { "id", "d-1" }, { "status", "pending" } } },
            {}, { "device:d-1" }, { "d-1" }, {} },
        { "a row and a request sharing the only installation",
            { { { "id", "d-1" }, { "installation_id", "i-1" }, { "status", "pending" } } },
            { { { "id", "r-1" }, { "device_id", "d-1" }, { "installation_id", "i-1" },
                { "status", "PENDING" } } },
            { "installation:i-1" }, { "d-1" }, { "r-1" } },
        { "two installations of one device fall back to the device",
            { { { "id", "d-1" }, { "installation_id", "i-1" }, { "status", "approved" } } },
            { { { "id", "r-1" }, { "device_id", "d-1" }, { "installation_id", "i-2" },
                { "status", "PENDING" } } },
            { "device:d-1" }, { "d-1" }, { "r-1" } },
        { "rows and requests without ids count the entries made", { { { "status", "approved" } } },
            { { { "status", "PENDING" } } }, { "row:0", "request:1" }, { "" }, {} },
        { "approved, then awaiting, then not approved",
            { { { "id", "d-3" }, { "status", "revoked" } }, { { "id", "d-2" }, { "status", "pending" } },
                { { "id", "d-1" }, { "status", "approved" } } },
            { { { "id", "r-1" }, { "status", "REJECTED" } }, { { "id", "r-2" }, { "status", "PENDING" } } },
            { "device:d-1", "device:d-2", "request:4", "device:d-3", "request:3" }, { "d-1" }, {} },
    };
    for (const Case &item : cases) {
        SCOPED_TRACE(item.shows);
        const auto entries = deviceApprovalEntries(rowsOf(item.devices), rowsOf(item.requests));
        EXPECT_EQ(keysOf(entries), item.keys);
        // The checks below use front(), which is undefined on an empty list, so the test has to
        // stop here.
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(idsOf(entries.front().devices), item.firstDevices);
        EXPECT_EQ(idsOf(entries.front().requests), item.firstRequests);
    }
    const auto twice
        = deviceApprovalEntries(rowsOf({ { { "id", "d-1" }, { "status", "approved" }, { "name", "first" } },
                                    { { "id", "d-1" }, { "status", "pending" } } }),
            {});
    // Both rows have the id d-1, so the ids alone cannot tell which one was kept. The name can, as
    // only the first row has one.
    EXPECT_EQ(twice.front().devices.front().record.value("name", std::string()), "first");
}

TEST(DeviceUserGroups, RowsAndRequestsGroupByUser)
{
    struct Case {
        const char *shows;
        std::vector<Json> rows;
        std::vector<Json> requests;
        // Lets revoked and lost devices and decided requests make groups as well.
        bool history;
        // Whether the viewer may manage devices. When false, requests are ignored even if they are
        // given.
        bool manages;
        Texts keys;
        Texts names;
    };
    // A row goes under its user, or under its own device when it has none. A request that names a
    // known device joins that device's user: r-1 names d-1, whose user_id is the number 7, so it
    // lands in user:7 and the row's "Salim" wins over its own "Other". In the history case the
    // request comes before the device only because "Applicant…" sorts before "Device…". In the
    // last case "D" (68), "Z" (90) and "s" (115) give the order, and the empty user_name is not
    // replaced by applicant_name.
    const std::vector<Case> cases = {
        { "a row without a user is its device's group",
            { { { "id", "d-1" }, { "status", "approved" }, { "user_name", "Salim" } } }, {}, false, true,
            { "device:d-1" }, { "Salim" } },
        { "a pending request without device and user is its own group", {},
            { { { "id", "r-1" }, { "status", "PENDING" } } }, false, true, { "request:r-1" },
            { "Applicant name unavailable" } },
        { "a request of a known device joins its user",
            { { { "id", "d-1" }, { "user_id", 7 }, { "status", "approved" }, { "user_name", "Salim" } } },
            { { { "id", "r-1" }, { "device_id", "d-1" }, { "status", "PENDING" },
                { "user_name", "Other" } } },
            false, true, { "user:7" }, { "Salim" } },
        { "without the permission no request makes a group", {},
            { { { "id", "r-1" }, { "status", "PENDING" } } }, false, false, {}, {} },
        { "outside history revoked rows and decided requests make no group",
            { { { "id", "d-1" }, { "status", "revoked" } }, { { "id", "d-2" }, { "status", "lost" } },
                { { "id", "d-3" }, { "status", "approved" }, { "revoked_at", "2026-01-01" } } },
            { { { "id", "r-1" }, { "status", "APPROVED" } } }, false, true, {}, {} },
        { "history mode shows them", { { { "id", "d-1" }, { "status", "revoked" } } },
            { { { "id", "r-1" }, { "status", "APPROVED" } } }, true, true, { "request:r-1", "device:d-1" },
            { "Applicant name unavailable", "Device owner unavailable" } },
        { "names sort by code units, an empty user name is no name",
            { { { "id", "d-1" }, { "user_id", "1" }, { "user_name", "salim" }, { "status", "approved" } },
                { { "id", "d-2" }, { "user_id", "2" }, { "user_name", "Zahra" }, { "status", "approved" } },
                { { "id", "d-3" }, { "user_id", "3" }, { "user_name", "" }, { "applicant_name", "Amal" },
                    { "status", "approved" } } },
            {}, false, true, { "user:3", "user:2", "user:1" },
            { "Device owner unavailable", "Zahra", "salim" } },
    };
    for (const Case &item : cases) {
        SCOPED_TRACE(item.shows);
        // The flags follow the order of the Case fields: history, then manages.
        const auto groups
            = deviceUserGroups(rowsOf(item.rows), rowsOf(item.requests), item.history, item.manages, false);
        EXPECT_EQ(groupKeys(groups), item.keys);
        Texts names;
        for (const DeviceUserGroup &group : groups) {
            names.push_back(group.name.toStdString());
        }
        EXPECT_EQ(names, item.names);
    }
}

TEST(DeviceEntryShownRows, OutsideHistoryOnlyEachGroupsLatest)
{
    // Without a date the registered_at key is left out altogether, so the undated rows b and d
    // test a missing value, not a null one.
    const auto row = [](const char *id, const char *status, std::optional<const char *> registered) {
        Json out { { "id", id }, { "status", status } };
        if (registered) {
            out["registered_at"] = *registered;
        }
        return out;
    };
    // Three approved rows and two pending ones, each set with an undated row, and neither listed
    // with its latest first.
    DeviceApprovalEntry entry { QStringLiteral("hardware:computer:X"),
        rowsOf({ row("a", "approved", "2026-01-01"), row("b", "pending", std::nullopt),
            row("c", "approved", "2026-03-01"), row("d", "approved", std::nullopt),
            row("e", "pending", "2025-01-01") }),
        {} };
    // Each status gives its latest row. Among the approved, c of March 2026 beats a of January and
    // the undated d; among the pending, e is kept because a dated row, even one from 2025, beats
    // the undated b.
    EXPECT_EQ(idsOf(deviceEntryShownRows(entry, false)), (Texts { "c", "e" }));
    // History keeps all five rows, approved before pending. Inside each status they stay in the
    // given order and are not sorted by date: a, c, d, then b, e.
    EXPECT_EQ(idsOf(deviceEntryShownRows(entry, true)), (Texts { "a", "c", "d", "b", "e" }));
}

} // namespace
} // namespace rarade
