// The office's WhatsApp assistant, which the shell opens at "whatsapp": the owner's changes of the
// reply settings go behind the account password check.
#include "app/registry/feature_pages.h"

#include "app/modules/owner_password.h"
#include "app/shell/shell_pages.h"
#include "app/ui/page/page_context.h"
#include "app/whatsapp/whatsapp_assistant.h"

namespace rarade {

void registerWhatsAppAssistantPages(ShellPages &pages)
{
    pages.addPage(QStringLiteral("WhatsAppAssistant"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            WhatsAppAssistantOptions options;
            options.confirmPassword = [](QWidget *over, PageContext at) {
                return owner_password::confirmDesignPassword(over, std::move(at));
            };
            return new WhatsAppAssistant(context, std::move(options), parent);
        });
}

} // namespace rarade
