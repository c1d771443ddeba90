#include "app/platform/platform_notifications_controller.h"

#include "app/core/errors.h"
#include "app/net/api/api_client.h"
#include "app/platform/platform_bulletins.h"
#include "app/platform/platform_page_top.h"
#include "app/ui/strings.h"

#include <nlohmann/json.hpp>

namespace rarade {

namespace {

std::vector<ColumnSpec> noticeColumns()
{
    std::vector<ColumnSpec> columns;
    columns.push_back(
        { "title", {}, [](const Json &record) -> QVariant { return bulletins::text(record, "title"); } });
    columns.push_back(
        { "body", {}, [](const Json &record) -> QVariant { return bulletins::text(record, "body"); } });
    return columns;
}

// The feed's items must be a list here: a missing one is as much a failure as any other kind.
std::vector<Json> listedItems(const Json &answer)
{
    const Json *items = answer.is_object() ? json::find(answer, "items") : nullptr;
    if (!items || !items->is_array()) {
        throw FormatError("The announcement feed holds no list");
    }
    return bulletins::feedItems(answer);
}

} // namespace

PlatformNotificationsController::PlatformNotificationsController(PageContext context, QObject *parent)
    : PageController(std::move(context), parent)
    , items_(new RecordListModel(noticeColumns(), this->context().strings(), this))
{
}

void PlatformNotificationsController::start()
{
    if (started_) {
        return;
    }
    started_ = true;
    run(load(), [](const ApiFailure &) {});
}

Task<> PlatformNotificationsController::load()
{
    const int generation = ++generation_;
    const bool arabic = context().isArabic();
    try {
        ApiClient::GetOptions options;
        options.abort = abortSignal();
        const Json answer
            = co_await context().api().get(QLatin1String(bulletins::feedPath), std::move(options));
        std::vector<Json> items = listedItems(answer);
        if (generation != generation_) {
            co_return;
        }
        error_.clear();
        items_->reset(std::move(items));
    } catch (const ApiFailure &) {
        error_ = Strings::forLanguage(arabic)(QStringLiteral("notificationsLoadFailed"));
    } catch (const FormatError &) {
        error_ = Strings::forLanguage(arabic)(QStringLiteral("notificationsLoadFailed"));
    }
    emit changed();
}

} // namespace rarade

#include "moc_platform_notifications_controller.cpp"
