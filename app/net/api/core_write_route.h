#pragma once

#include "app/core/task.h"
#include "app/net/api/api_client.h"
#include "app/net/api/core_write_outbox.h"

// The first step of every journalled sender: a write whose route is still "auto" is fixed, in the
// journal, to the office node that locate finds for the request's context ("local" with the node's
// origin), or to the server ("cloud") when there is none, before anything is sent.
namespace rarade {

// Fails "unauthorized" when the context is no longer the client's; the record sees the fixed route.
Task<> fixJournalledRoute(
    ApiClient &api, RequestGuard guard, CoreWriteRecord record, CoreWriteOutbox::RouteCallback saveRoute);

} // namespace rarade
