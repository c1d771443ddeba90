// Pairing a phone or tablet with the signed-in account, from the settings hub.
#include "app/registry/feature_pages.h"

#include "app/office/mobile_install_page.h"
#include "app/shell/shell_pages.h"
#include "app/ui/page/page_context.h"

namespace rarade {

void registerMobileInstallPages(ShellPages &pages)
{
    pages.addPage(QStringLiteral("MobileInstallPage"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            return new MobileInstallPage(context, parent);
        });
}

} // namespace rarade
