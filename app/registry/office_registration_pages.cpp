// The office registration page behind the sign-in page's registration choices.
#include "app/registry/feature_pages.h"

#include "app/office/office_registration_page.h"
#include "app/shell/shell_pages.h"
#include "app/sign_in/login_controller.h"

namespace rarade {

void registerOfficeRegistrationPages(ShellPages &pages)
{
    pages.addSignInOpeners([](LoginOptions &options) {
        FullPagePresenter present = options.showFullPage;
        options.openOfficeRegistration = [present](const PageContext &context, bool allowCreate) {
            return showOfficeRegistration(present, context, allowCreate);
        };
    });
}

} // namespace rarade
