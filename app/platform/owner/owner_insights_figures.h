#pragma once

#include "app/platform/platform_records.h"

#include <QString>

#include <optional>
#include <vector>

// The figures of the owner home's insights, read once from the overview and the measurements the
// home hands down, so that the block draws values and never reads the records while it paints.
namespace rarade::owner_insights {

// One bar's figure: its text as it comes ("—" when absent) and its number when it is one.
struct Figure {
    QString text;
    std::optional<double> value;
};

struct Growth {
    Figure newOffices;
    Figure previousNewOffices;
    QString change;
    // The largest of 1 and both periods' counts.
    double maximum = 1;
};

struct Month {
    QString label;
    Figure activeUsers;
    Figure events;
};

// The months shown and the maxima their bars are scaled to.
struct ShownMonths {
    std::vector<Month> months;
    double usersMaximum = 1;
    double eventsMaximum = 1;
};

// The office file server's disk.
struct Disk {
    enum class State { healthy, stale, unavailable };
    State state = State::unavailable;
    // Used over total, clamped to 0..1, when healthy with a total above 0 and a known use.
    std::optional<double> fraction;
    QString free;
    QString total;
    std::optional<QString> measuredAt;
    // Not healthy, or under a tenth of a known total free.
    bool attention = true;
};

struct Figures {
    QString officesTotal;
    std::optional<Growth> growth;
    // Every month in the server's order.
    std::vector<Month> months;
    Disk disk;
};

Figures read(const PlatformOverview *overview, const PlatformMetrics *metrics);
// The last count months (all when fewer), with their maxima.
ShownMonths latest(const std::vector<Month> &months, int count);
// The gauge's percentage: the fraction × 100 rounded, then "%".
QString percentage(double fraction);

} // namespace rarade::owner_insights
