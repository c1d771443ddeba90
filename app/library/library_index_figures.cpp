/*
 * Turns the JSON summary into ready numbers and strings by tolerant reading: a missing or mistyped
 * field becomes zero or an empty optional, not an error. The indexFigures path runs through
 * sectionCounts and sectionCount to countOf, and takes its keys and their order from
 * librarySections, so both sides must keep the same six positions.
 */
#include "app/library/library_index_figures.h"

#include "app/library/library_reference_grid.h"

#include <nlohmann/json.hpp>

namespace rarade::library {

namespace {

qint64 countOf(const Json &counts, const char *key)
{
    const Json *value = json::find(counts, key);
    if (!value || !value->is_number()) {
        return 0;
    }
    // A fractional count is cut toward zero, so 12.9 counts as 12.
    return value->is_number_integer() ? value->get<qint64>() : qint64(value->get<double>());
}

std::optional<QString> writtenNumber(const Json &summary, const char *key)
{
    const Json *value = json::find(summary, key);
    if (!value || !value->is_number()) {
        return std::nullopt;
    }
    // Dumping the JSON number keeps its written kind: 1200 gives "1200" and 12.5 stays "12.5".
    return QString::fromStdString(value->dump());
}

} // namespace

qint64 sectionCount(const Json &counts, int index)
{
    // The index is not checked here; callers must pass 0 to 5.
    const LibrarySection &section = librarySections()[size_t(index)];
    qint64 count = countOf(counts, section.key);
    // Position 5 is the "book" entry of librarySections: 3 books and 4 references give 7.
    if (index == 5) {
        count += countOf(counts, "reference");
    }
    return count;
}

std::array<qint64, 6> sectionCounts(const Json &counts)
{
    std::array<qint64, 6> all {};
    for (int i = 0; i < int(all.size()); ++i) {
        all[size_t(i)] = sectionCount(counts, i);
    }
    return all;
}

LibraryIndexFigures indexFigures(const Json &summary)
{
    LibraryIndexFigures figures;
    figures.total = writtenNumber(summary, "total");
    figures.withText = writtenNumber(summary, "text_available");
    if (const Json *publishers = json::find(summary, "by_publisher"); publishers && publishers->is_object()) {
        figures.publishers = qint64(publishers->size());
    }
    // A null summary and {} both count as empty.
    figures.counted = !summary.empty();
    const Json *byKind = json::find(summary, "by_kind");
    figures.sectionCounts = sectionCounts(byKind && byKind->is_object() ? *byKind : Json::object());
    return figures;
}

LibraryRecentEntry recentEntry(const Json &entry)
{
    return { json::textOr(entry, "title"), json::textOr(entry, "publishing_authority"),
        json::text(entry, "kind") == QLatin1String("law") };
}

} // namespace rarade::library
