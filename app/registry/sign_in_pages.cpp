// The platform owner's account security.
#include "app/registry/feature_pages.h"

#include "app/shell/shell_pages.h"
#include "app/sign_in/account_security_page.h"

namespace rarade {

void registerSignInPages(ShellPages &pages)
{
    pages.addPage(QStringLiteral("PlatformAccountSecurityPage"), makePlatformAccountSecurityPage);
}

} // namespace rarade
