#pragma once

#include "app/core/json.h"
#include "app/core/url.h"
#include "app/whatsapp/template_rows.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// What a manual campaign decides from the loaded templates and the server's answers, without
// widgets: the panel's template choices and the body it previews, the form's choices, the request
// both campaign calls send, and the preview's lines and items as the dialog shows them.
namespace rarade::campaign {

// One template the panel offers, with the body of the Arabic revision it previews.
struct Choice {
    QString key;
    QString label;
    QString previewBody;
    bool operator==(const Choice &) const = default;
};

// The Arabic templates by "template_key" in first-seen order; a repeated key takes the label of its
// last record. The preview is the highest "revision" (none counts as 0), the later on a tie.
std::vector<Choice> panelChoices(const std::vector<whatsapp::TemplateRow> &templates, bool arabic);

// remembered when still offered, else the first choice, else none.
std::optional<QString> chosenKey(
    const std::vector<Choice> &choices, const std::optional<QString> &remembered);

// The form's template options: every language, labelled "display_name", else the key; the last
// record of a key gives its label.
url::QueryItems formChoices(const std::vector<whatsapp::TemplateRow> &templates);

// The five value keys, in the order the request writes them.
const QStringList &valueKeys();

// "request_id", "template_key", "category", "client_ids", "values" in that order; values holds the
// non-empty submitted value keys only.
Json request(const QString &requestId, const url::QueryItems &submitted, const QStringList &clientIds);

// A language code's label; a code the table lacks shows as itself.
QString languageLabel(const QString &code);
bool rightToLeft(const QString &code);
bool knownLanguage(const QString &code);

struct PreviewItem {
    QString heading;
    QString body;
    bool rightToLeft = false;
};

struct Preview {
    QStringList lines;
    std::vector<PreviewItem> items;
    Json templateRevisions;
};

// The preview answer as the dialog shows it; names and bodies cleaned of hidden marks.
Preview preview(const Json &answer, bool arabic);

} // namespace rarade::campaign
