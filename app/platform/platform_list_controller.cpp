/*
 * Fetches a list's answer, turns it into records through the reader given by the subclass, and
 * puts them in the model the view shows. Each read takes a number, and an answer whose number is
 * no longer the latest is dropped without a signal. Failures become the list's error text inside
 * load(), which is why start() passes an empty handler.
 */
#include "app/platform/platform_list_controller.h"

#include "app/core/errors.h"
#include "app/net/api/api_client.h"

#include <nlohmann/json.hpp>

namespace rarade {

// The path and the failure key are kept as bare pointers, so they must outlive the controller, as
// string literals do.
PlatformListController::PlatformListController(PageContext context, Shape shape, QObject *parent)
    : PageController(std::move(context), parent)
    , path_(shape.path)
    , read_(shape.read)
    , failedKey_(shape.failedKey)
    , items_(new RecordListModel(
          std::move(shape.columns), std::move(shape.values), this->context().strings(), this))
{
}

void PlatformListController::start()
{
    if (started_) {
        return;
    }
    started_ = true;
    run(load(), [](const ApiFailure &) {});
}

void PlatformListController::accepted(const Json &) { }

Task<> PlatformListController::load()
{
    const int generation = ++generation_;
    try {
        ApiClient::GetOptions options;
        options.abort = abortSignal();
        const Json answer = co_await context().api().get(QLatin1String(path_), std::move(options));
        std::vector<Json> records = read_(answer);
        if (generation != generation_) {
            co_return;
        }
        // Cleared before accepted() runs, so an override may set an error of its own that
        // changed() then announces. A failed read skips this block and leaves the earlier rows in
        // place.
        error_.clear();
        items_->reset(std::move(records));
        accepted(answer);
    } catch (const ApiFailure &) {
        error_ = context().strings()(QLatin1String(failedKey_));
    } catch (const FormatError &) {
        error_ = context().strings()(QLatin1String(failedKey_));
    }
    emit changed();
}

} // namespace rarade

#include "moc_platform_list_controller.cpp"
