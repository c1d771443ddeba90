#pragma once

#include "app/core/abort.h"
#include "app/core/json.h"
#include "app/core/task.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

// The server reads of the daily bag.
namespace rarade {

class ApiClient;

// The case folders other offices share into the user's bag: GET "/shared-case-folders/daily-bag",
// none when the server has no shared folders (404), and no more than a list read whole holds
// (daily_bag::readPageSize × readPageLimit); every other failure goes to the caller.
Task<std::vector<Json>> sharedFolderDailyBag(ApiClient &api, std::optional<AbortSignal> abort = std::nullopt);

namespace daily_bag {

struct PagedRead {
    QString path;
    // False once the load that asked is no longer the newest: the read stops at its next page.
    std::function<bool()> current;
    // Set to the last page's "day" (an activities read); none when that page had none.
    std::optional<QString> *day = nullptr;
    std::optional<AbortSignal> abort;
};

// Every record of a list, read in pages of readPageSize until "total" is held or a page is empty;
// a page of more than readPageSize records keeps its first readPageSize and is the last read.
// An answer that is not an object, or a page with records and no numeric "total", fails with
// invalid_response; so does a list still short of its total after readPageLimit pages.
Task<std::vector<Json>> readAll(ApiClient &api, PagedRead read);

} // namespace daily_bag
} // namespace rarade
