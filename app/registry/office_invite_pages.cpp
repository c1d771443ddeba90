// The office owner's device invitations.
#include "app/registry/feature_pages.h"

#include "app/office/office_invite_owner_page.h"
#include "app/shell/shell_pages.h"
#include "app/ui/page/page_context.h"

namespace rarade {

void registerOfficeInvitePages(ShellPages &pages)
{
    pages.addPage(QStringLiteral("OfficeInviteOwnerPage"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            return new OfficeInviteOwnerPage(context, parent);
        });
}

} // namespace rarade
