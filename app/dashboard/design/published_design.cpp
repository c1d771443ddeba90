/*
 * Checks a fetched answer step by step and returns its version with a copy of its design, or
 * nothing as soon as one check fails.
 */
#include "app/dashboard/design/published_design.h"

#include <nlohmann/json.hpp>

namespace rarade {

namespace published_design {

std::optional<Accepted> accepted(const Json &answer, qint64 current)
{
    const std::optional<qint64> version = json::integer(answer, "version");
    // An equal version is refused too: with current at 7, another 7 gives none and 8 goes on.
    if (!version || *version <= current) {
        return std::nullopt;
    }
    const Json *design = json::find(answer, "design");
    if (!design || !design->is_object()) {
        return std::nullopt;
    }
    const Json *panels = json::find(*design, "panels");
    if (!panels || !panels->is_array() || panels->size() > size_t(maxPanels)) {
        return std::nullopt;
    }
    return Accepted { *version, *design };
}

} // namespace published_design

} // namespace rarade
