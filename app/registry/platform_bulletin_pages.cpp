// The platform's announcements: the overlay around every shell page, the owner's list on
// "platformAds" and the notifications on "platformAlerts", under the names the shell asks for.
#include "app/registry/feature_pages.h"

// The pages' headers hold records by value.
#include <nlohmann/json.hpp>

#include "app/platform/platform_bulletin_host.h"
#include "app/platform/platform_bulletins_page.h"
#include "app/platform/platform_notifications_page.h"
#include "app/shell/shell_pages.h"
#include "app/ui/page/page_context.h"

#include <QVBoxLayout>

namespace rarade {

namespace {

// The overlay as one of the shell's hosts: the shell keeps it across a language switch and hands
// each build's language with the page.
class PlatformBulletinShellHost : public ShellHost {
public:
    PlatformBulletinShellHost(const PageContext &context, QWidget *parent)
        : ShellHost(parent)
        , host_(new PlatformBulletinHost(context, this))
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(host_);
    }
    void present(QWidget *child, const PageArgs &args) override
    {
        host_->setArabic(json::boolean(args, "arabic").value_or(host_->arabic()));
        host_->setChild(child);
    }

private:
    PlatformBulletinHost *host_;
};

} // namespace

void registerPlatformBulletinPages(ShellPages &pages)
{
    pages.addHost(QStringLiteral("PlatformBulletinHost"),
        [](const PageContext &context, QWidget *parent) -> ShellHost * {
            return new PlatformBulletinShellHost(context, parent);
        });
    pages.addPage(QStringLiteral("PlatformBulletinsPage"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            return new PlatformBulletinsPage(context, parent);
        });
    pages.addPage(QStringLiteral("PlatformNotificationsPage"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            return new PlatformNotificationsPage(context, parent);
        });
}

} // namespace rarade
