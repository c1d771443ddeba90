/*
 * Sets up a list over the announcement feed. The shape built here gives the base class the path to
 * read, the function that turns an answer into records, two text columns and the key of the error
 * text. The constructor passes it on, and the class adds no state or methods of its own.
 */
#include "app/platform/platform_notifications_controller.h"

#include "app/core/errors.h"
#include "app/platform/platform_bulletins.h"

#include <nlohmann/json.hpp>

namespace rarade {

namespace {

// The feed's items must be a list here: a missing one is as much a failure as any other kind.
std::vector<Json> listedItems(const Json &answer)
{
    // An answer that is not an object counts as one without the key, so both end in the same
    // FormatError.
    const Json *items = answer.is_object() ? json::find(answer, "items") : nullptr;
    if (!items || !items->is_array()) {
        throw FormatError("The announcement feed holds no list");
    }
    return bulletins::feedItems(answer);
}

PlatformListController::Shape noticeShape()
{
    PlatformListController::Shape shape;
    shape.path = bulletins::feedPath;
    shape.read = listedItems;
    shape.columns.push_back(
        { "title", {}, [](const Json &record) -> QVariant { return json::textOr(record, "title"); } });
    shape.columns.push_back(
        { "body", {}, [](const Json &record) -> QVariant { return json::textOr(record, "body"); } });
    shape.failedKey = "notificationsLoadFailed";
    return shape;
}

} // namespace

PlatformNotificationsController::PlatformNotificationsController(PageContext context, QObject *parent)
    : PlatformListController(std::move(context), noticeShape(), parent)
{
}

} // namespace rarade

#include "moc_platform_notifications_controller.cpp"
