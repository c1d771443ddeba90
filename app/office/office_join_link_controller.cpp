#include "app/office/office_join_link_controller.h"

#include "app/net/office/office_enrollment.h"
#include "app/net/session/app_session.h"
#include "app/ui/kit/inline_text.h"

namespace rarade {

OfficeJoinLinkController::OfficeJoinLinkController(PageContext context, QObject *parent)
    : PageController(std::move(context), parent)
{
}

Task<> OfficeJoinLinkController::inspect()
{
    if (busy_) {
        co_return;
    }
    busy_ = true;
    result_.reset();
    error_.clear();
    Q_EMIT changed();
    try {
        // The office is asked over its own transport, which takes no abort signal: the wait ends
        // with the page all the same.
        auto answer = co_await untilClosed(context().session().enrollment().inspectOfficeInvite(link_));
        result_ = std::move(answer);
    } catch (const ApiFailure &) {
        // A malformed link, a refused address, silence or a refusal of the office read the same.
        error_ = inlineText(context().isArabic(),
            "الرابط غير صالح أو منتهي الصلاحية، أو تعذر الوصول إلى خادم المكتب.",
            "Invalid/expired invitation or unreachable trusted office host.");
    }
    busy_ = false;
    Q_EMIT changed();
}

} // namespace rarade

#include "moc_office_join_link_controller.cpp"
