#include "app/whatsapp/assistant_templates.h"

#include "app/core/display_text.h"
#include "app/net/api/api.h"
#include "app/whatsapp/message_template.h"

#include <QRegularExpression>

#include <nlohmann/json.hpp>

#include <map>

namespace rarade::assistant {

namespace {

qint64 revisionOf(const Json &record)
{
    return json::integer(record, "revision").value_or(0);
}

QString keyOf(const Json &record)
{
    const Json *key = json::find(record, "template_key");
    if (!key || key->is_null()) {
        return {};
    }
    return key->is_string() ? json::textOr(record, "template_key") : QString::fromStdString(key->dump());
}

QString variableText(const Json &entry)
{
    return entry.is_string() ? QString::fromStdString(entry.get<std::string>())
                             : QString::fromStdString(entry.dump());
}

} // namespace

TemplateCardView templateCardView(const Json &record)
{
    TemplateCardView view;
    view.name = cleanDisplayName(json::textOr(record, "display_name"));
    view.status = json::textOr(record, "status");
    view.revision = json::integer(record, "revision").value_or(1);
    view.readable = withoutHiddenMarks(whatsapp::readableTemplate(record));
    view.sample = withoutHiddenMarks(whatsapp::readableTemplate(record, { .example = true }));
    if (const Json *variables = json::find(record, "variables"); variables && variables->is_array()) {
        for (const Json &entry : *variables) {
            view.variables.push_back(whatsapp::variableLabel(variableText(entry)));
        }
    }
    return view;
}

std::vector<Json> templateCards(const std::vector<Json> &templates)
{
    std::vector<Json> cards;
    std::map<QString, size_t> atKey;
    for (const Json &record : templates) {
        if (json::textOr(record, "language") != u"ar") {
            continue;
        }
        const QString key = keyOf(record);
        const auto found = atKey.find(key);
        if (found == atKey.end()) {
            atKey.emplace(key, cards.size());
            cards.push_back(record);
        } else if (revisionOf(record) > revisionOf(cards[found->second])) {
            cards[found->second] = record;
        }
    }
    return cards;
}

qint64 expectedRevision(const std::vector<Json> &templates, const QString &key, const QString &language)
{
    qint64 greatest = 0;
    for (const Json &record : templates) {
        if (keyOf(record) == key && json::textOr(record, "language") == language) {
            greatest = std::max(greatest, revisionOf(record));
        }
    }
    return greatest;
}

QString newTemplateKey()
{
    return QStringLiteral("message_") + api::requestUuid().remove(u'-');
}

QString approvalPath(const Json &record)
{
    const Json *id = json::find(record, "id");
    const QString text = !id || id->is_null() ? QString()
        : id->is_string()                     ? json::textOr(record, "id")
                                              : QString::fromStdString(id->dump());
    const bool draft = json::textOr(record, "status") == u"draft";
    return api::path(
        { "channels/whatsapp/assistant/templates", api::Id { text }, draft ? "submit" : "refresh" });
}

bool placeholdersBound(const QString &body, int count)
{
    static const QRegularExpression placeholder(QStringLiteral("\\{\\{([0-9]+)\\}\\}"));
    for (auto match = placeholder.globalMatch(body); match.hasNext();) {
        const QString digits = match.next().captured(1);
        bool fits = false;
        const qlonglong number = digits.toLongLong(&fits);
        if (!fits || number < 1 || number > count || digits.startsWith(u'0')) {
            return false;
        }
    }
    return true;
}

} // namespace rarade::assistant
