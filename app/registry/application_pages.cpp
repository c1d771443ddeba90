/*
 * Fills one ShellPages registry by passing it to each feature's register function in turn, then
 * adds the PanelEntrance host and the maker of the chrome's web view. The other entry point runs
 * the same sequence on a fresh registry and hands it out as shared and const, so registration is
 * over before a caller can look a page up.
 */
#include "app/registry/application_pages.h"

#include "app/registry/feature_pages.h"
#include "app/registry/web_chrome/web_engine_chrome_view.h"

namespace rarade {

void registerApplicationPages(ShellPages &pages)
{
    // One feature folder at a time, in the layers' order (app/CMakeLists.txt).
    registerCalculatorPages(pages);
    registerSignInPages(pages);
    registerOfficeSettingsPages(pages);
    registerCasesPages(pages);
    registerTemplatePages(pages);
    registerDocumentPages(pages);
    registerLibraryReaderPages(pages);
    registerClientPages(pages);
    registerJudicialPrinciplesPages(pages);
    registerLibraryPages(pages);
    registerPrivateLibraryPages(pages);
    registerSupportDeskPages(pages);
    registerWhatsAppManualTaskPages(pages);
    registerIntercomPages(pages);
    registerWhatsAppSettingsPages(pages);
    registerWhatsAppAssistantPages(pages);
    registerWhatsAppDesignPreview(pages);
    registerOfficePages(pages);
    registerRegistrationReviewPages(pages);
    registerOfficeInvitePages(pages);
    registerOfficeRegistrationPages(pages);
    registerDeviceTransferPages(pages);
    registerMobileInstallPages(pages);
    registerMaintenancePages(pages);
    registerAdministrationPages(pages);
    registerModulePages(pages);
    registerCasePages(pages);
    registerSharedCasePages(pages);
    registerUnifiedBranchPages(pages);
    registerBranchPages(pages);
    registerDashboardPages(pages);
    registerWorkbenchPages(pages);
    registerPlatformPages(pages);
    registerPlatformBulletinPages(pages);
    // The shell's own: the host around every page, which changes nothing of how the page looks,
    // and the desktop chrome's web view.
    pages.addHost(QStringLiteral("PanelEntrance"),
        [](const PageContext &, QWidget *parent) -> ShellHost * { return wiring::panelEntrance(parent); });
    pages.setChromeViewMaker(WebEngineChromeView::maker());
}

std::shared_ptr<const ShellPages> applicationPages()
{
    // Allocated first and filled in place, because makers such as those of CasePage and
    // DailyBagPage capture the address of this object. Filling a local registry and copying it
    // here would leave them pointing at the local one.
    auto pages = std::make_shared<ShellPages>();
    registerApplicationPages(*pages);
    return pages;
}

} // namespace rarade
