/*
 * Sends one POST whose options carry the form's key, and lets a failure pass to the awaiting form.
 */
#include "app/cases/keyed_post.h"

#include "app/net/api/api_client.h"

#include <nlohmann/json.hpp>

namespace rarade {

Task<> postWithKey(ApiClient &api, QString path, Json body, QString key)
{
    ApiClientWriteOptions options { .key = std::move(key) };
    co_await api.post(std::move(path), std::move(body), std::move(options));
}

} // namespace rarade
