#pragma once

#include "app/platform/platform_list_controller.h"

namespace rarade {

// The feed's bulletins as the notifications page lists them: "title" and "body".
class PlatformNotificationsController : public PlatformListController {
    Q_OBJECT
public:
    explicit PlatformNotificationsController(PageContext context, QObject *parent = nullptr);
};

} // namespace rarade
