// The office owner's device invitations, and joining an office by one on the sign-in page.
#include "app/registry/feature_pages.h"

#include "app/office/office_invite_owner_page.h"
#include "app/office/office_join_link_page.h"
#include "app/shell/shell_pages.h"
#include "app/sign_in/login_controller.h"
#include "app/sign_in/sign_in_pages.h"
#include "app/ui/page/page_context.h"

#include <memory>

namespace rarade {

namespace {

// The join page in the sign-in pages' frame; its answer when the employee confirmed the office.
Task<std::optional<Json>> showJoinLink(FullPagePresenter present, PageContext context)
{
    auto *frame = new SignInSubPage(context.strings(), OfficeJoinLinkPage::title(context.isArabic()), 600);
    frame->setObjectName(QStringLiteral("officeJoinLinkFrame"));
    auto *page = new OfficeJoinLinkPage(context, frame);
    frame->setWindowTitle(page->windowTitle());
    frame->column()->addWidget(page);
    auto confirmed = std::make_shared<std::optional<Json>>();
    page->watchFinish([frame, confirmed](const Json &result) {
        *confirmed = result;
        frame->close();
    });
    co_await present(frame);
    co_return std::optional<Json>(*confirmed);
}

} // namespace

void registerOfficeInvitePages(ShellPages &pages)
{
    pages.addPage(QStringLiteral("OfficeInviteOwnerPage"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            return new OfficeInviteOwnerPage(context, parent);
        });
    pages.addSignInOpeners([](LoginOptions &options) {
        FullPagePresenter present = options.showFullPage;
        if (!present) {
            return;
        }
        options.openJoinLink
            = [present](const PageContext &context) { return showJoinLink(present, context); };
    });
}

} // namespace rarade
