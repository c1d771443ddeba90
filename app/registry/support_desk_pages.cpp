// The support centre: the shell's "support" row shows a user's own requests, "supportAdmin" the
// central queue; one request opens by name in its dialog with "ticket_id"; "faq" the built-in
// questions and answers. The office's contact details, and its connected mailbox.
#include "app/registry/feature_pages.h"

#include "app/modules/owner_password.h"
#include "app/shell/shell_pages.h"
#include "app/support_desk/connected_channels_page.h"
#include "app/support_desk/office_contact_page.h"
#include "app/support_desk/support_center.h"
#include "app/support_desk/support_faq.h"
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
    // The shell's account menu pushes it with a "title", the settings hub with {"arabic"} alone.
    pages.addPage(QStringLiteral("OfficeContactPage"),
        [](const PageContext &context, const PageArgs &args, QWidget *parent) -> QWidget * {
            return new OfficeContactPage(
                context, json::boolean(args, "arabic").value_or(context.isArabic()), parent);
        });
    // The mailbox of the shell's mail row and the settings workspace's mail tab; "settings_mode"
    // false when absent.
    pages.addPage(QStringLiteral("ConnectedChannelsPage"),
        [](const PageContext &context, const PageArgs &args, QWidget *parent) -> QWidget * {
            ConnectedChannelsOptions options;
            options.confirmPassword = [](QWidget *over, PageContext at) {
                return owner_password::confirmDesignPassword(over, std::move(at));
            };
            return new ConnectedChannelsPage(context,
                json::boolean(args, "arabic").value_or(context.isArabic()),
                json::boolean(args, "settings_mode").value_or(false), std::move(options), parent);
        });
    pages.addDialog(QStringLiteral("SupportTicketDialog"),
        [](QWidget *parent, const PageContext &context, const PageArgs &args) {
            // An id may come as the server's number.
            return ticketDialog(parent, context, forms::textForm(json::find(args, "ticket_id")));
        });
    pages.addPage(QStringLiteral("OfficeFaqPage"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            return new OfficeFaqPage(context, parent);
        });
}

} // namespace rarade
