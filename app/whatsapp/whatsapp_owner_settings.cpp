/*
 * Gives the owner's WhatsApp settings panels their common ground: a text that identifies the
 * session, the owner test, and the options built from the office's templates. The functions keep
 * no state between calls.
 */
#include "app/whatsapp/whatsapp_owner_settings.h"

#include "app/core/display_text.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/ui/page/page_context.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace rarade {

Q_LOGGING_CATEGORY(lcWhatsAppSettings, "rarade.whatsapp", QtWarningMsg)

QString whatsAppSessionIdentity(const PageContext &context)
{
    return QStringList { context.api().server(), context.api().office(), context.session().userId() }.join(
        QLatin1Char('|'));
}

bool mayChangeWhatsAppSettings(const PageContext &context)
{
    const QString role = context.session().role();
    return role == u"OFFICE_OWNER" || role == u"PLATFORM_OWNER";
}

std::vector<ListOption> templateOptions(const std::vector<whatsapp::TemplateRow> &templates,
    const std::function<bool(const whatsapp::TemplateRow &)> &keep)
{
    std::vector<ListOption> options;
    for (const whatsapp::TemplateRow &record : templates) {
        const QString key = record.keyText();
        if (key.isEmpty() || !keep(record)) {
            continue;
        }
        QString name = cleanDisplayName(record.displayName);
        if (name.isEmpty()) {
            // Only the label is stripped; the option's value stays the raw key.
            name = withoutHiddenMarks(key);
        }
        // A repeated key changes the label only: a "One", b "Two", a "Three" gives a "Three", then
        // b "Two". A record that keep rejects was skipped above and renames nothing.
        const auto same = std::find_if(
            options.begin(), options.end(), [&](const ListOption &option) { return option.value == key; });
        if (same != options.end()) {
            same->label = name;
        } else {
            options.push_back({ key, name });
        }
    }
    return options;
}

} // namespace rarade
