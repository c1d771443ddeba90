// Pairing a phone or tablet with the signed-in account, from the settings hub, and the host that
// takes an opened pairing link around the whole application.
#include "app/registry/feature_pages.h"

#include "app/office/mobile_install_page.h"
#include "app/office/mobile_link_host.h"
#include "app/shell/shell_pages.h"
#include "app/ui/page/page_context.h"

namespace rarade {

void registerMobileInstallPages(ShellPages &pages)
{
    pages.addPage(QStringLiteral("MobileInstallPage"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            return new MobileInstallPage(context, parent);
        });
    pages.setApplicationHost([](AppSession &session, ApplicationView makeApplication, TimerSource &timers,
                                 QWidget *parent) -> QWidget * {
        // The run's timers bound the exchange; the transport is the system's office transport.
        MobilePairingResolveOptions options;
        options.timers = &timers;
        return new MobileLinkHost(session, std::move(makeApplication), std::move(options), parent);
    });
}

} // namespace rarade
