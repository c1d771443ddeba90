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
    pages.setApplicationHost(
        [](AppSession &session, ApplicationView makeApplication, QWidget *parent) -> QWidget * {
            return new MobileLinkHost(session, std::move(makeApplication), {}, parent);
        });
}

} // namespace rarade
