// The dashboard's pages around the office home: the notification choices, the private calendar,
// the published design around every page and the home header image.
#include "app/registry/feature_pages.h"

// The pages' headers hold records by value.
#include <nlohmann/json.hpp>

#include "app/dashboard/design/published_design_host.h"
#include "app/dashboard/home/home_header_image_edit.h"
#include "app/dashboard/notifications/mobile_push_settings_page.h"
#include "app/dashboard/notifications/notification_preferences_page.h"
#include "app/dashboard/personal/personal_calendar.h"
#include "app/shell/shell_pages.h"
#include "app/ui/page/page_context.h"

#include <QVBoxLayout>

namespace rarade {

namespace {

// The outermost host of every page: the platform's published dashboard design, handed down to
// whatever the page draws of it.
class PublishedDesignShellHost : public ShellHost {
public:
    PublishedDesignShellHost(const PageContext &context, QWidget *parent)
        : ShellHost(parent)
        , host_(new PublishedDesignHost(context, this))
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(host_);
    }
    void present(QWidget *child, const PageArgs &) override { host_->setChild(child); }

private:
    PublishedDesignHost *host_;
};

} // namespace

void registerDashboardPages(ShellPages &pages)
{
    // The notification choices of every user and the platform owner's push settings.
    pages.addPage(QStringLiteral("NotificationPreferencesPage"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            return new NotificationPreferencesPage(context, parent);
        });
    pages.addPage(QStringLiteral("MobilePushSettingsPage"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            return new MobilePushSettingsPage(context, parent);
        });
    // PersonalCalendar: the user's own day, opened at "at" (local) by a notification or the home's calendar.
    pages.addDialog(QStringLiteral("PersonalCalendar"),
        [](QWidget *parent, const PageContext &context, const PageArgs &args) {
            QDateTime at
                = QDateTime::fromString(json::text(args, "at").value_or(QString()), Qt::ISODateWithMs);
            if (!at.isValid()) {
                at = context.clock().nowUtc().toLocalTime();
            }
            return wiring::answerless(openPersonalCalendar(parent, context, at.toLocalTime()));
        });
    // The dashboard design: the host that polls the published design around every page.
    pages.addHost(QStringLiteral("PublishedDesignHost"),
        [](const PageContext &context, QWidget *parent) -> ShellHost * {
            return new PublishedDesignShellHost(context, parent);
        });
    // The home header image: its editor by name, the office header unless "office" is false.
    pages.addDialog(QStringLiteral("home_header_image.editHomeHeaderImage"),
        [](QWidget *parent, const PageContext &context, const PageArgs &args) {
            const Json *office = json::find(args, "office");
            const bool forOffice = !office || !office->is_boolean() || office->get<bool>();
            return wiring::answerless(editHomeHeaderImage(parent, context, context.session(), forOffice));
        });
}

} // namespace rarade
