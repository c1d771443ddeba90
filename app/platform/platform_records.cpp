/*
 * Converts the platform server's two JSON summaries into plain values that pages can draw without
 * touching JSON. Both read() functions refuse an answer that is no object, then take each key by
 * itself, so that one bad value does not stop the rest. The small helpers decide what counts as
 * missing, and the converters for offices, servers and disks build on them. The answer itself is
 * moved into the result last, because the references used during the conversion point into it.
 * stackedShares() works later, from a converted ObjectStorage.
 */
#include "app/platform/platform_records.h"

#include "app/net/api/api_failure.h"
#include "app/platform/platform_formats.h"

#include <algorithm>
#include <cmath>

namespace rarade {

namespace {

using platform_formats::plain;

const Json &nothing()
{
    // Static, because member() returns a reference to it that must outlive the call.
    static const Json none;
    return none;
}

// The member, or null when missing.
const Json &member(const Json &record, std::string_view key)
{
    const Json *value = json::find(record, key);
    return value ? *value : nothing();
}

std::optional<double> number(const Json &record, std::string_view key)
{
    const Json &value = member(record, key);
    // Only JSON numbers count: the text "12" gives none, so calculations never run on converted
    // text.
    return value.is_number() ? std::optional<double>(value.get<double>()) : std::nullopt;
}

QDateTime timeOf(const Json &record, std::string_view key)
{
    const Json *value = json::find(record, key);
    // Missing and null give an invalid QDateTime, and so does text that is not an ISO date, so
    // callers have one invalid state to test.
    if (!value || value->is_null()) {
        return {};
    }
    return QDateTime::fromString(plain(value), Qt::ISODateWithMs);
}

std::optional<QString> presentText(const Json &record, std::string_view key)
{
    // Only a missing key gives none. A null is present here and goes through plain(), unlike in
    // timeOf().
    const Json *value = json::find(record, key);
    return value ? std::optional<QString>(plain(value)) : std::nullopt;
}

// The object elements of a list member; none for anything else.
template<class Read> auto objectsOf(const Json &record, std::string_view key, Read read)
{
    // decltype does not run read(); it only takes the type that read returns, so the element type
    // follows the converter passed in.
    std::vector<decltype(read(nothing()))> out;
    const Json &list = member(record, key);
    if (list.is_array()) {
        out.reserve(list.size());
        for (const Json &entry : list) {
            // Entries that are not objects are skipped, so the result can be shorter than the
            // list: two objects and a number give two elements.
            if (entry.is_object()) {
                out.push_back(read(entry));
            }
        }
    }
    return out;
}

StorageOffice officeOf(const Json &entry)
{
    StorageOffice office;
    office.id = json::text(entry, "id").value_or(QString());
    office.name = plain(json::find(entry, "name"));
    office.elastic = json::boolean(entry, "elastic_storage").value_or(false);
    office.quota = platform_formats::amount(member(entry, "limit_bytes"));
    office.usage = platform_formats::amount(member(entry, "bytes"));
    const std::optional<double> limit = number(entry, "limit_bytes");
    const std::optional<double> bytes = number(entry, "bytes");
    // The test for a limit above 0 also prevents a division by zero. With a limit of 4, a use of 3
    // gives 0.75 and a use of 5 is held at 1; a limit of 0 leaves the fill absent, which differs
    // from a fill of 0.
    if (limit && *limit > 0 && bytes) {
        office.fill = std::clamp(*bytes / *limit, 0.0, 1.0);
    }
    office.objects = plain(json::find(entry, "objects"));
    office.lastUpload = timeOf(entry, "last_object");
    office.health = json::text(entry, "health").value_or(QString());
    office.missingFiles = plain(json::find(entry, "missing"));
    office.relative = json::text(entry, "relative").value_or(QString());
    return office;
}

ServerState serverOf(const Json &entry)
{
    using platform_formats::readableBytes;
    ServerState server;
    server.status = json::text(entry, "status").value_or(QString());
    server.diskTotal = readableBytes(member(entry, "total_bytes"));
    server.diskFree = readableBytes(member(entry, "free_bytes"));
    // Available memory comes first, then the total. Each side is converted by itself, so a missing
    // figure does not take the other with it.
    server.memory = readableBytes(member(entry, "memory_available_bytes")) + QStringLiteral(" / ")
        + readableBytes(member(entry, "memory_total_bytes"));
    server.load = plain(json::find(entry, "load_one_minute")) + QStringLiteral(" / ")
        + plain(json::find(entry, "cpu_cores"));
    if (const std::optional<double> uptime = number(entry, "uptime_seconds")) {
        // Seconds over the 86,400 of a day, with the fraction kept: 129,600 gives 1.5.
        server.uptimeDays = *uptime / 86400;
    }
    const std::optional<double> total = number(entry, "total_bytes");
    const std::optional<double> free = number(entry, "free_bytes");
    if (total && free && *total > 0) {
        // Not clamped, unlike the fill values: 30 free of 120 gives 0.25, and a free figure above
        // the total would give more than 1.
        server.freeShare = *free / *total;
    }
    server.measuredAt = presentText(entry, "measured_at");
    server.services = objectsOf(entry, "services", [](const Json &service) {
        const Json *name = json::find(service, "name");
        // A null name counts as missing, so the id takes its place; the second test below is for
        // an id that is missing or null as well.
        if (!name || name->is_null()) {
            name = json::find(service, "id");
        }
        ServiceState state;
        state.name = name && !name->is_null() ? plain(name) : QString();
        state.status = json::text(service, "status").value_or(QString());
        return state;
    });
    return server;
}

std::optional<DiskUse> diskOf(const Json &storage)
{
    const std::optional<double> total = number(storage, "host_total_bytes");
    const std::optional<double> used = number(storage, "host_used_bytes");
    const std::optional<double> free = number(storage, "host_free_bytes");
    // All three sizes are required, since the reserve is worked out from them together, and the
    // total is a divisor below.
    if (!total || !used || !free || *total <= 0) {
        return std::nullopt;
    }
    using platform_formats::readableBytes;
    DiskUse disk;
    disk.used = readableBytes(Json(*used));
    disk.free = readableBytes(Json(*free));
    // The reserve is what is neither free nor used: a total of 100 with 20 free and 70 used leaves
    // 10. Figures that add up to more than the total give 0. std::clamp needs its upper bound not
    // below the lower one, which the check on the total ensures.
    disk.reserve = readableBytes(Json(std::clamp(*total - *free - *used, 0.0, *total)));
    disk.total = readableBytes(Json(*total));
    disk.fill = std::clamp(*used / *total, 0.0, 1.0);
    return disk;
}

} // namespace

ObjectStorage ObjectStorage::read(const Json &record)
{
    ObjectStorage storage;
    const std::optional<QString> status = json::text(record, "status");
    // An absent optional equals no text, so a missing status makes the measurement neither healthy
    // nor stale.
    storage.healthy = status == QStringLiteral("healthy");
    storage.stale = status == QStringLiteral("stale");
    storage.elastic = json::text(record, "storage_mode") == QStringLiteral("elastic");
    // Without a healthy status the figure stays absent, even if the key holds a number. The total
    // then shows as missing and stackedShares() returns nothing.
    if (storage.healthy) {
        storage.used = number(record, "used_bytes");
    }
    storage.total = storage.used ? platform_formats::cloudStorageBytes(Json(*storage.used))
                                 : platform_formats::missing();
    // The order must match ObjectStorage::Part, because stackedShares() turns the position back
    // into that enum.
    const char *partKeys[] = { "document_bytes", "backup_bytes", "temporary_bytes" };
    for (size_t part = 0; part < storage.parts.size(); ++part) {
        const Json &value = member(record, partKeys[part]);
        // The raw bytes are kept whatever the status; only the shown text depends on a healthy
        // measurement.
        storage.parts[part].bytes = value.is_number() ? value.get<double>() : 0;
        storage.parts[part].shown
            = storage.healthy ? platform_formats::cloudStorageBytes(value) : platform_formats::missing();
    }
    // Absent and null both leave offices unset, meaning no audit yet, while an empty list sets it
    // to an audit with no offices.
    const Json &limits = member(record, "office_limits");
    if (!limits.is_null()) {
        // A list of another kind reads as an audit without offices.
        storage.offices = objectsOf(record, "office_limits", officeOf);
    }
    const Json &cost = member(record, "cost_estimate");
    if (cost.is_object()) {
        storage.cost = Cost { plain(json::find(cost, "monthly_storage_low")),
            plain(json::find(cost, "monthly_storage_high")) };
    }
    const Json &backup = member(record, "backup_health");
    if (backup.is_object()) {
        storage.backup = Backup { json::text(backup, "status") == QStringLiteral("verified"),
            timeOf(backup, "last_backup_at"), timeOf(backup, "last_restore_check_at") };
    }
    storage.warnings = objectsOf(record, "usage_warnings", [](const Json &warning) {
        return Warning { plain(json::find(warning, "title")), plain(json::find(warning, "message")) };
    });
    storage.measuredAt = presentText(record, "measured_at");
    return storage;
}

std::vector<StackedShare> stackedShares(const ObjectStorage &storage)
{
    std::vector<StackedShare> shares;
    // This also guards the division below, as used is the divisor for each part.
    if (!storage.used || *storage.used <= 0) {
        return shares;
    }
    for (size_t part = 0; part < storage.parts.size(); ++part) {
        const double bytes = storage.parts[part].bytes;
        if (bytes > 0) {
            // Shares are in ten-thousandths: 2 bytes of 8 give 2,500. A part of 1 byte in
            // 1,000,000 rounds to 0 and is raised to 1, so it keeps a place in the bar. Because
            // each part is rounded alone, the shares need not add up to 10,000: three equal thirds
            // give 9,999.
            const double share = std::round(bytes / *storage.used * 10000);
            shares.push_back({ ObjectStorage::Part(part), int(std::clamp(share, 1.0, 10000.0)) });
        }
    }
    return shares;
}

PlatformMetrics PlatformMetrics::read(Json answer)
{
    if (!answer.is_object()) {
        throw ApiFailure::invalidResponse();
    }
    PlatformMetrics metrics;
    const Json &storage = member(answer, "storage");
    const Json &objectStorage = member(storage, "object_storage");
    if (!objectStorage.is_null()) {
        metrics.objectStorage = ObjectStorage::read(objectStorage);
    }
    metrics.disk = diskOf(storage);
    const Json &forecast = member(storage, "estimated_days_until_full");
    if (!forecast.is_null()) {
        metrics.forecast = plain(&forecast);
    }
    // Starting at 1 keeps the division below from dividing by zero when no month has events. The
    // peak needs a pass of its own, since each month's fill depends on the highest of them all.
    double peak = 1;
    const Json &months = member(answer, "monthly_activity");
    if (months.is_array()) {
        for (const Json &month : months) {
            if (const std::optional<double> events = number(month, "events")) {
                peak = std::max(peak, *events);
            }
        }
    }
    metrics.months = objectsOf(answer, "monthly_activity", [peak](const Json &entry) {
        MonthActivity month;
        month.month = plain(json::find(entry, "month"));
        month.activeUsers = plain(json::find(entry, "active_users"));
        month.events = plain(json::find(entry, "events"));
        // With a peak of 40, a month of 10 events fills 0.25 and the peak month fills 1. A
        // negative count is held at 0.
        month.fill = std::clamp(number(entry, "events").value_or(0) / peak, 0.0, 1.0);
        return month;
    });
    metrics.users = objectsOf(answer, "current_month_users", [](const Json &entry) {
        return ActiveUser { plain(json::find(entry, "name")), plain(json::find(entry, "office")),
            plain(json::find(entry, "events")) };
    });
    metrics.servers = objectsOf(member(answer, "infrastructure"), "servers", serverOf);
    metrics.measuredAt = presentText(answer, "measured_at");
    // This has to stay after the last read: storage, objectStorage, forecast and months are
    // references into answer, and moving it leaves them without their values.
    metrics.record = std::move(answer);
    return metrics;
}

PlatformOverview PlatformOverview::read(Json answer)
{
    if (!answer.is_object()) {
        throw ApiFailure::invalidResponse();
    }
    PlatformOverview overview;
    overview.officesTotal = plain(json::find(answer, "offices_total"));
    const Json &growth = member(answer, "growth_30_days");
    // A growth of any other kind leaves the whole block absent, rather than present with missing
    // figures.
    if (growth.is_object()) {
        overview.growth = Growth { plain(json::find(growth, "new_offices")),
            plain(json::find(growth, "previous_period_new_offices")),
            plain(json::find(growth, "change_vs_previous_period")) };
    }
    overview.recentOffices = objectsOf(answer, "recent_offices", [](const Json &office) {
        return RecentOffice { plain(json::find(office, "name")), plain(json::find(office, "status")) };
    });
    // Moved last, for growth refers into answer.
    overview.record = std::move(answer);
    return overview;
}

} // namespace rarade
