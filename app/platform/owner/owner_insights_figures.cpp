/*
 * Turns the loosely typed overview and metrics records into figures ready to draw. read() accepts
 * either record as null and tolerates missing or mistyped fields, leaving the matching figure
 * without a number instead of failing. latest() then cuts the months down to those shown and finds
 * the maxima their bars are scaled by.
 */
#include "app/platform/owner/owner_insights_figures.h"

#include "app/platform/platform_formats.h"

#include <algorithm>
#include <cmath>

namespace rarade::owner_insights {

namespace {

using platform_formats::plain;

std::optional<double> number(const Json *value)
{
    return value && value->is_number() ? std::optional<double>(value->get<double>()) : std::nullopt;
}

// Keeps the text and the number side by side: a value that is not a number still has its text, but
// no number to measure a bar with.
Figure figure(const Json &record, std::string_view key)
{
    const Json *value = json::find(record, key);
    return { plain(value), number(value) };
}

// Accepts null and returns null for anything but an object, so lookups can be chained without a
// check at each step.
const Json *object(const Json *record, std::string_view key)
{
    const Json *value = record ? json::find(*record, key) : nullptr;
    return value && value->is_object() ? value : nullptr;
}

Disk diskOf(const Json *storage)
{
    // Static because fileServer may refer to it; with the empty object every lookup below finds
    // nothing and the state ends as unavailable.
    static const Json none = Json::object();
    const Json *server = object(storage, "office_file_server");
    const Json &fileServer = server ? *server : none;
    Disk disk;
    const std::optional<QString> status = json::text(fileServer, "status");
    disk.state = status == QStringLiteral("healthy") ? Disk::State::healthy
        : status == QStringLiteral("stale")          ? Disk::State::stale
                                                     : Disk::State::unavailable;
    const bool healthy = disk.state == Disk::State::healthy;
    const std::optional<double> total = number(json::find(fileServer, "total_bytes"));
    const std::optional<double> free = number(json::find(fileServer, "free_bytes"));
    std::optional<double> used = number(json::find(fileServer, "used_bytes"));
    // total is tested before the comparison, since two missing totals would otherwise compare as
    // equal.
    if (!used && storage && total && number(json::find(*storage, "host_total_bytes")) == total) {
        // The host's own disk is the file server's when their totals agree.
        used = number(json::find(*storage, "host_used_bytes"));
    }
    if (healthy && total && *total > 0 && used) {
        // Set only for a healthy server with a positive total. Use of 120 out of 100 is held to 1,
        // so the ring cannot pass full.
        disk.fraction = std::clamp(*used / *total, 0.0, 1.0);
    }
    disk.free = platform_formats::readableBytes(free ? Json(*free) : Json());
    disk.total = platform_formats::readableBytes(total ? Json(*total) : Json());
    if (const Json *measured = json::find(fileServer, "measured_at")) {
        disk.measuredAt = plain(measured);
    }
    // Free space under a tenth asks for attention: 50 of 1,000 gives 0.05 and does, 100 gives 0.1
    // and does not. A missing free value counts as 0. A healthy server without a positive total
    // raises none, and that test also keeps the division from running on zero.
    disk.attention = !(healthy && (!total || *total <= 0 || free.value_or(0) / *total >= 0.1));
    return disk;
}

} // namespace

Figures read(const PlatformOverview *overview, const PlatformMetrics *metrics)
{
    Figures figures;
    const Json *overviewRecord = overview ? &overview->record : nullptr;
    figures.officesTotal = plain(overviewRecord ? json::find(*overviewRecord, "offices_total") : nullptr);
    if (const Json *growth = object(overviewRecord, "growth_30_days")) {
        Growth out;
        out.newOffices = figure(*growth, "new_offices");
        out.previousNewOffices = figure(*growth, "previous_period_new_offices");
        out.change = plain(json::find(*growth, "change_vs_previous_period"));
        // At least 1, so two periods without new offices still give a scale that can be divided
        // by.
        out.maximum
            = std::max({ 1.0, out.newOffices.value.value_or(0), out.previousNewOffices.value.value_or(0) });
        figures.growth = std::move(out);
    }
    const Json *record = metrics ? &metrics->record : nullptr;
    const Json *months = record ? json::find(*record, "monthly_activity") : nullptr;
    if (months && months->is_array()) {
        for (const Json &entry : *months) {
            if (entry.is_object()) {
                figures.months.push_back({ plain(json::find(entry, "month")), figure(entry, "active_users"),
                    figure(entry, "events") });
            }
        }
    }
    figures.disk = diskOf(object(record, "storage"));
    return figures;
}

ShownMonths latest(const std::vector<Month> &months, int count)
{
    ShownMonths shown;
    // With 8 months and a count of 6 the start is 2, dropping the first two; with 4 months the
    // start is 0 and all are kept. The newest are taken to be last, as nothing is sorted here.
    const size_t from = months.size() > size_t(count) ? months.size() - size_t(count) : 0;
    shown.months.assign(months.begin() + std::ptrdiff_t(from), months.end());
    for (const Month &month : shown.months) {
        // Only the shown months count, so a peak in a dropped month does not flatten the bars.
        shown.usersMaximum = std::max(shown.usersMaximum, month.activeUsers.value.value_or(0));
        shown.eventsMaximum = std::max(shown.eventsMaximum, month.events.value.value_or(0));
    }
    return shown;
}

QString percentage(double fraction)
{
    // Rounds to the nearest whole percent, halves upward: 0.125 gives "13%".
    return QString::number(std::lround(fraction * 100)) + u'%';
}

} // namespace rarade::owner_insights
