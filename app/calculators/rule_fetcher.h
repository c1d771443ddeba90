#pragma once

#include "app/core/json.h"
#include "app/core/task.h"

#include <QLoggingCategory>

#include <functional>
#include <optional>

namespace rarade {

// Reads a rule document (the debt rule catalogue, the suite rule package) from the server: completes
// with the decoded answer or fails with the client's failure. The shell hands one of each to the
// calculators hub; both are absent in the preview build. An answer that is not a JSON object is a
// failure of the fetch, not a bad document.
using RuleFetcher = std::function<Task<Json>()>;

// Runs the fetcher once: the answer when it is a JSON object, nullopt when the fetch failed or gave
// anything else (the rules are then stale, not invalid). The failure is logged under category with
// what naming the document.
Task<std::optional<Json>> fetchRuleDocument(
    RuleFetcher fetcher, const QLoggingCategory &category, QString what);

} // namespace rarade
