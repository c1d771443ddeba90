// The support centre: the shell's "support" row shows a user's own requests, "supportAdmin" the
// central queue. One request opens by name in its dialog with "ticket_id".
#include "app/registry/feature_pages.h"

#include "app/shell/shell_pages.h"
#include "app/support_desk/support_center.h"
#include "app/support_desk/support_ticket_dialog.h"
#include "app/ui/form_labels.h"
#include "app/ui/page/page_context.h"

#include <nlohmann/json.hpp>

namespace rarade {

namespace {

Task<Json> ticketDialog(QWidget *parent, PageContext context, QString ticketId)
{
    co_await openSupportTicket(parent, std::move(context), std::move(ticketId));
    co_return Json();
}

} // namespace

void registerSupportDeskPages(ShellPages &pages)
{
    pages.addPage(QStringLiteral("SupportCenter"),
        [](const PageContext &context, const PageArgs &args, QWidget *parent) -> QWidget * {
            return new SupportCenter(context, json::boolean(args, "central") == true, {}, parent);
        });
    pages.addDialog(QStringLiteral("SupportTicketDialog"),
        [](QWidget *parent, const PageContext &context, const PageArgs &args) {
            // An id may come as the server's number.
            return ticketDialog(parent, context, forms::textForm(json::find(args, "ticket_id")));
        });
}

} // namespace rarade
