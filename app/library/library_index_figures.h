#pragma once

#include "app/core/json.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

// What the library index draws of an answer's summary and latest additions, read once when the
// answer arrives: the hero's counts, the reference grid's section counts and the recent entries'
// titles.
namespace rarade::library {

struct LibraryIndexFigures {
    // The summary's "total" and "text_available" as the server wrote them, when they are numbers.
    std::optional<QString> total;
    std::optional<QString> withText;
    // How many publishers "by_publisher" names, when it is an object.
    std::optional<qint64> publishers;
    // A summary came: the grid shows its counts, else dashes.
    bool counted = false;
    // Each section's count from "by_kind", in the sections' order.
    std::array<qint64, 6> sectionCounts {};
};

// A latest addition as the hero's card and the latest column show it.
struct LibraryRecentEntry {
    QString title;
    QString publisher;
    bool law = false;
};

LibraryIndexFigures indexFigures(const Json &summary);
LibraryRecentEntry recentEntry(const Json &entry);

// A section's count: its key's number (0 when absent or not a number), and for the books card the
// count of "reference" as well.
qint64 sectionCount(const Json &counts, int index);
std::array<qint64, 6> sectionCounts(const Json &counts);

} // namespace rarade::library
