/*
 * Turns a GET into a value holding either a JSON object or a failure; path() runs inside the try,
 * so its ApiFailure or FormatError is stored too, while other exceptions reach the caller.
 */
#include "app/clients/pages/object_read.h"

#include "app/core/errors.h"

namespace rarade {

Task<ObjectRead> readObject(ApiClient &api, std::function<QString()> path, ApiClient::GetOptions options)
{
    ObjectRead read;
    try {
        auto answer = co_await api.get(path(), std::move(options));
        if (answer.is_object()) {
            read.answer = std::move(answer);
        } else {
            read.failure = ApiFailure::invalidResponse();
        }
    } catch (const ApiFailure &error) {
        read.failure = error;
    } catch (const FormatError &) {
        read.failure = ApiFailure::invalidResponse();
    }
    co_return read;
}

} // namespace rarade
