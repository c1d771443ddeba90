// The settings hub's governance panels, under the names its card factory asks for.
#include "app/registry/feature_pages.h"

#include "app/administration/governance_security_panel.h"
#include "app/administration/identity_registry_card.h"
#include "app/administration/reviewed_agreements_panel.h"
#include "app/shell/shell_pages.h"
#include "app/ui/page/page_context.h"

namespace rarade {

void registerAdministrationPages(ShellPages &pages)
{
    // The hub passes its language; the context it makes them with is already in that language.
    pages.addPage(QStringLiteral("IdentityRegistryCard"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            return new IdentityRegistryCard(context, parent);
        });
    pages.addPage(QStringLiteral("GovernanceSecurityPanel"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            return new GovernanceSecurityPanel(context, parent);
        });
    pages.addPage(QStringLiteral("ReviewedAgreementsPanel"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            return new ReviewedAgreementsPanel(context, parent);
        });
}

} // namespace rarade
