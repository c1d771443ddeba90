#pragma once

#include "app/core/json.h"
#include "app/ui/kit/option_list_dialog.h"
#include "app/whatsapp/template_rows.h"

#include <QLoggingCategory>
#include <QString>

#include <functional>
#include <vector>

// What the owner's WhatsApp settings panels (the reminder rules, the reply controls, a lawyer's own
// sending mode) share: whose session an answer belongs to, who may change office settings, and the
// templates a setting may pick from.
namespace rarade {

class PageContext;

Q_DECLARE_LOGGING_CATEGORY(lcWhatsAppSettings)

// The server, the office and the user, joined by "|": an answer applies only while it is unchanged.
QString whatsAppSessionIdentity(const PageContext &context);

// Only the office owner and the platform owner change the office's WhatsApp settings.
bool mayChangeWhatsAppSettings(const PageContext &context);

// The templates a setting may use, one option per "template_key" in the order first met, labelled
// with its "display_name" (its key without one); a later record of a key gives the name.
std::vector<ListOption> templateOptions(const std::vector<whatsapp::TemplateRow> &templates,
    const std::function<bool(const whatsapp::TemplateRow &)> &keep);

} // namespace rarade
