// The WhatsApp settings panels by name, for the assistant's settings column and the linking tab:
// "WhatsAppReminderRules" with "manual" and the "templates" the assistant loaded,
// "WhatsAppReplyControls" with "templates", and "WhatsAppPersonalChoice". The reply controls save
// behind the owner's password check.
#include "app/registry/feature_pages.h"

#include "app/modules/owner_password.h"
#include "app/net/api/api.h"
#include "app/shell/shell_pages.h"
#include "app/ui/page/page_context.h"
#include "app/whatsapp/whatsapp_personal_choice.h"
#include "app/whatsapp/whatsapp_reminder_rules.h"
#include "app/whatsapp/whatsapp_reply_controls.h"

#include <nlohmann/json.hpp>

namespace rarade {

namespace {

std::vector<whatsapp::TemplateRow> templatesOf(const PageArgs &args)
{
    const Json *templates = json::find(args, "templates");
    return templates ? whatsapp::templateRows(api::records(*templates))
                     : std::vector<whatsapp::TemplateRow>();
}

} // namespace

void registerWhatsAppSettingsPages(ShellPages &pages)
{
    pages.addPage(QStringLiteral("WhatsAppReminderRules"),
        [](const PageContext &context, const PageArgs &args, QWidget *parent) -> QWidget * {
            return new WhatsAppReminderRules(
                context, json::boolean(args, "manual").value_or(true), templatesOf(args), parent);
        });
    pages.addPage(QStringLiteral("WhatsAppReplyControls"),
        [](const PageContext &context, const PageArgs &args, QWidget *parent) -> QWidget * {
            SharePasswordCheck confirmPassword = [](QWidget *over, PageContext at) {
                return owner_password::confirmDesignPassword(over, std::move(at));
            };
            return new WhatsAppReplyControls(
                context, templatesOf(args), {}, std::move(confirmPassword), parent);
        });
    pages.addPage(QStringLiteral("WhatsAppPersonalChoice"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            return new WhatsAppPersonalChoice(context, parent);
        });
}

} // namespace rarade
