#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/core/url.h"

#include <functional>

// Pages of twenty over a server that pages by a size of its own (25 until its answer names
// another): the reads of one wanted page, joined into one answer shaped like a server page of 20.
// It keeps no state and knows no path; the caller's fetch reads one server page.
namespace rarade {

// Reads the server page of the query ("page", "page_size" "20"); completes with its decoded answer.
using ServerPageFetch = std::function<Task<Json>(url::QueryItems query)>;

// Page `page` (from 1) of 20 records: a copy of the last server answer read with "items" (at most
// 20), "total" (an integer), "page" and "page_size" (20). Reads run one after another, at most 21
// passes. Fails with std::invalid_argument naming "page" below 1 (nothing read), StateError
// "Incomplete result page" when the server's pages lack what their positions and total promise,
// FormatError for an answer that is not an object, a "total" missing or not a number, or "items"
// not a list; a failure of fetch passes through.
Task<Json> readTwentyResultPage(int page, ServerPageFetch fetch);

} // namespace rarade
