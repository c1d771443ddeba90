#pragma once

#include "app/core/clock.h"
#include "app/core/json.h"

#include <optional>

// What the published design's answer holds, read once where it arrives.
namespace rarade {

namespace published_design {

inline constexpr int maxPanels = 24;
inline constexpr Milliseconds pollInterval { 30'000 };

struct Accepted {
    qint64 version = 0;
    Json design;
};
// The answer's design when its "version" is an integer above current and its "design" an object
// whose "panels" is a list of at most 24; none otherwise.
std::optional<Accepted> accepted(const Json &answer, qint64 current);

} // namespace published_design

} // namespace rarade
