// The WhatsApp messages sent by hand: the office home asks for the compact cards with
// {"arabic", "compact": true}; the WhatsApp page places the full form.
#include "app/registry/feature_pages.h"

#include "app/shell/shell_pages.h"
#include "app/ui/page/page_context.h"
#include "app/whatsapp/manual_tasks.h"

#include <nlohmann/json.hpp>

namespace rarade {

void registerWhatsAppManualTaskPages(ShellPages &pages)
{
    pages.addPage(QStringLiteral("WhatsAppManualTasks"),
        [](const PageContext &context, const PageArgs &args, QWidget *parent) -> QWidget * {
            const bool arabic = json::boolean(args, "arabic").value_or(context.isArabic());
            const PageContext shown
                = arabic == context.isArabic() ? context : context.withStrings(Strings::forLanguage(arabic));
            return new WhatsAppManualTasks(shown, json::boolean(args, "compact").value_or(false), {}, parent);
        });
}

} // namespace rarade
