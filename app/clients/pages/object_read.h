#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"

#include <QString>

#include <functional>
#include <optional>

// A read whose answer must be a JSON object, as the client pages' reads under a load generation
// take it: the object, or the failure to store, so that the caller applies either only while its
// generation holds.
namespace rarade {

struct ObjectRead {
    std::optional<Json> answer;
    // The road's ApiFailure; "invalid_response" for an answer that is no object or cannot be read,
    // and for an id that cannot be one segment of the path.
    std::optional<ApiFailure> failure;
};

// path is made inside, so that an id refused by api::path fails here like any other read.
Task<ObjectRead> readObject(ApiClient &api, std::function<QString()> path, ApiClient::GetOptions options);

} // namespace rarade
