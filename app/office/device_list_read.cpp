/*
 * Notes a read number and the session before the wait and compares both after it, so that an
 * overtaken answer is dropped and any other comes back as records or a failure text.
 */
#include "app/office/device_list_read.h"

#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/net/session/app_session.h"
#include "app/ui/failure_texts.h"
#include "app/ui/page/page_controller.h"

#include <nlohmann/json.hpp>

namespace rarade {

DeviceListRead::Identity DeviceListRead::identity(const PageController &controller)
{
    const ApiClient &api = controller.context().api();
    return { api.server(), api.office(), controller.context().session().userId() };
}

Task<std::optional<DeviceListRead::Answer>> DeviceListRead::read(
    const PageController &controller, QString path)
{
    // If read 1 is still waiting when read 2 starts, it finds reads_ at 2 and returns none.
    const quint64 generation = ++reads_;
    const Identity started = identity(controller);
    Answer answer;
    try {
        ApiClient::GetOptions options;
        options.abort = controller.abortSignal();
        const Json read = co_await controller.context().api().get(path, std::move(options));
        answer.records = api::records(read);
    } catch (const ApiFailure &error) {
        answer.failure = forms::failureText(controller.context().strings(), error);
    }
    // Placed after the catch, so an overtaken failure is dropped as well.
    if (generation != reads_ || started != identity(controller)) {
        co_return std::nullopt;
    }
    co_return answer;
}

} // namespace rarade
