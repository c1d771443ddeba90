// The owner's review of who asks to join the office.
#include "app/registry/feature_pages.h"

#include "app/office/registration_review_page.h"
#include "app/shell/shell_pages.h"
#include "app/ui/page/page_context.h"

namespace rarade {

void registerRegistrationReviewPages(ShellPages &pages)
{
    // {"request_id"}: only that request (a pending device's); no arguments: all of them.
    pages.addPage(QStringLiteral("RegistrationReviewPage"),
        [](const PageContext &context, const PageArgs &args, QWidget *parent) -> QWidget * {
            return new RegistrationReviewPage(context, json::text(args, "request_id"), parent);
        });
}

} // namespace rarade
