#pragma once

#include "app/core/json.h"
#include "app/core/task.h"

#include <functional>

namespace rarade {

// Reads a rule document (the debt rule catalogue, the suite rule package) from the server: completes
// with the decoded answer or fails with the client's failure. The shell hands one of each to the
// calculators hub; both are absent in the preview build. An answer that is not a JSON object is a
// failure of the fetch, not a bad document.
using RuleFetcher = std::function<Task<Json>()>;

} // namespace rarade
