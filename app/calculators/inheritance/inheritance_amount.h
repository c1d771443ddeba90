#pragma once

#include "app/core/json.h"

#include <optional>

namespace rarade {

// The net estate in baisa, when `amount` is a finite JSON number from 0 to 1,000,000,000,000 rials
// with at most three decimals (the amount times 1,000 lies within 0.001 of a whole number); then the
// whole number nearest to the amount times 1,000. The test runs in exact decimal arithmetic on the
// number's shortest round-trip text, so that large estates such as 555358830965.857 pass.
std::optional<qint64> estateBaisa(const Json &amount);

} // namespace rarade
