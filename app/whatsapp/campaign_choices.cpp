/*
 * Turns template rows into the choices a campaign offers, and turns the form and the server's
 * answer into a request and a displayable preview. Both choice lists go through offer, which gives
 * them the same order and the same rule for repeated keys. chosenKey then settles the selection
 * among the panel's choices, and request reads the submitted form fields by name. The functions
 * keep no state between calls, apart from the constant list in valueKeys.
 */
#include "app/whatsapp/campaign_choices.h"

#include "app/core/display_text.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/inline_text.h"
#include "app/whatsapp/message_template.h"

#include <nlohmann/json.hpp>

namespace rarade::campaign {

namespace {

using whatsapp::TemplateRow;

// A key written as a number still names its template.
std::optional<QString> keyOf(const TemplateRow &record)
{
    // No key and an empty key are kept apart here, because the callers differ: panelChoices turns
    // a missing key into the empty one, while formChoices skips the record.
    if (!record.key) {
        return std::nullopt;
    }
    return record.key->written;
}

QString nameOf(const TemplateRow &record)
{
    return cleanDisplayName(record.displayName);
}

// Appends key with its label, or relabels it where it first came.
void offer(url::QueryItems &items, const QString &key, const QString &label)
{
    // Relabelling in place keeps the first position: A "One", B "Two", A "Three" ends as A
    // "Three", B "Two".
    for (auto &[offered, shown] : items) {
        if (offered == key) {
            shown = label;
            return;
        }
    }
    items.emplace_back(key, label);
}

// Exact, case-sensitive lookup. The result points into the table and is null for an unlisted code,
// so callers test it before use.
const whatsapp::TemplateLanguage *language(const QString &code)
{
    for (const whatsapp::TemplateLanguage &entry : whatsapp::templateLanguages) {
        if (code == QLatin1String(entry.code)) {
            return &entry;
        }
    }
    return nullptr;
}

QString count(const Json &entry, const char *key)
{
    // A count that cannot be read as an integer shows as 0.
    return QString::number(json::integer(entry, key).value_or(0));
}

} // namespace

std::vector<Choice> panelChoices(const std::vector<TemplateRow> &templates, bool arabic)
{
    // labels and previews both gain an entry at a key's first record and never lose or reorder
    // one. The loop at the end relies on this when it joins them by index.
    url::QueryItems labels;
    std::vector<std::pair<QString, std::pair<qint64, QString>>> previews;
    for (const TemplateRow &record : templates) {
        if (record.language != u"ar") {
            continue;
        }
        const std::optional<QString> key = keyOf(record);
        // The label falls back from the cleaned name to the cleaned key, then to a general word,
        // so a choice is never blank.
        QString label = nameOf(record);
        if (label.isEmpty()) {
            label = key ? cleanDisplayName(*key) : QString();
        }
        if (label.isEmpty()) {
            label = inlineText(arabic, u"رسالة", u"Message");
        }
        // A record without a key is still the panel's choice of the empty key.
        const QString chosen = key.value_or(QString());
        offer(labels, chosen, label);
        const qint64 revision = record.revision.value_or(0);
        const QString body = withoutHiddenMarks(record.body);
        bool known = false;
        for (auto &[previewKey, best] : previews) {
            if (previewKey == chosen) {
                known = true;
                // Revisions 3, 5, 5, 4 of one key leave the body of the second 5. The label
                // follows its own rule and comes from the record with 4, the last one.
                if (revision >= best.first) {
                    best = { revision, body };
                }
            }
        }
        if (!known) {
            previews.push_back({ chosen, { revision, body } });
        }
    }
    std::vector<Choice> choices;
    for (size_t i = 0; i < labels.size(); ++i) {
        choices.push_back({ labels[i].first, labels[i].second, previews[i].second.second });
    }
    return choices;
}

std::optional<QString> chosenKey(const std::vector<Choice> &choices, const std::optional<QString> &remembered)
{
    for (const Choice &choice : choices) {
        // The remembered key may be the empty one, which is a real choice, so its presence is
        // tested and not its length.
        if (remembered && choice.key == *remembered) {
            return remembered;
        }
    }
    if (choices.empty()) {
        return std::nullopt;
    }
    return choices.front().key;
}

// Takes records in all languages, so a key's label may come from any of them, whichever is last in
// the list.
url::QueryItems formChoices(const std::vector<TemplateRow> &templates)
{
    url::QueryItems items;
    for (const TemplateRow &record : templates) {
        const std::optional<QString> key = keyOf(record);
        if (!key) {
            continue;
        }
        const QString name = nameOf(record);
        offer(items, *key, name.isEmpty() ? cleanDisplayName(*key) : name);
    }
    return items;
}

const QStringList &valueKeys()
{
    // Built once on first use, so the returned reference stays valid between calls.
    static const QStringList keys { QStringLiteral("date"), QStringLiteral("time"), QStringLiteral("amount"),
        QStringLiteral("due_date"), QStringLiteral("secure_link") };
    return keys;
}

Json request(const QString &requestId, const url::QueryItems &submitted, const QStringList &clientIds)
{
    // The first field of a name wins, and a missing field reads as empty.
    const auto valueOf = [&](const QString &key) {
        for (const auto &[name, value] : submitted) {
            if (name == key) {
                return value;
            }
        }
        return QString();
    };
    Json body = Json::object();
    body["request_id"] = json::toStd(requestId);
    // The key and category are written even when empty; only the entries of "values" are left out
    // when blank.
    body["template_key"] = json::toStd(valueOf(QStringLiteral("template_key")));
    body["category"] = json::toStd(valueOf(QStringLiteral("category")));
    // Starting from an explicit array and object makes empty input go out as [] and {} instead of
    // null.
    Json ids = Json::array();
    for (const QString &id : clientIds) {
        ids.push_back(json::toStd(id));
    }
    body["client_ids"] = std::move(ids);
    Json values = Json::object();
    for (const QString &key : valueKeys()) {
        const QString value = valueOf(key);
        // A form with date "" and amount "250" sends only "amount", still as a string.
        if (!value.isEmpty()) {
            values[json::toStd(key)] = json::toStd(value);
        }
    }
    body["values"] = std::move(values);
    return body;
}

QString languageLabel(const QString &code)
{
    const whatsapp::TemplateLanguage *entry = language(code);
    return entry ? QString::fromUtf16(entry->label) : cleanDisplayName(code);
}

// An unlisted code counts as left to right.
bool rightToLeft(const QString &code)
{
    const whatsapp::TemplateLanguage *entry = language(code);
    return entry && entry->rightToLeft;
}

bool knownLanguage(const QString &code)
{
    return language(code) != nullptr;
}

Preview preview(const Json &answer, bool arabic)
{
    Preview shown;
    // A missing or differently shaped "languages" or "items" just leaves its part of the preview
    // empty. Counts of 12 and 3 for English read "English: 12 eligible / 3 blocked".
    if (const Json *languages = json::find(answer, "languages"); languages && languages->is_object()) {
        for (const auto &[code, entry] : languages->items()) {
            // The label is its own run: "English" must not carry the line's number with it.
            shown.lines << isolatedRun(languageLabel(json::fromStd(code))) + QStringLiteral(": ")
                    + count(entry, "eligible") + QLatin1Char(' ') + inlineText(arabic, u"مؤهل", u"eligible")
                    + QStringLiteral(" / ") + count(entry, "blocked") + QLatin1Char(' ')
                    + inlineText(arabic, u"متوقف", u"blocked");
        }
    }
    if (const Json *items = json::find(answer, "items"); items && items->is_array()) {
        for (const Json &item : *items) {
            const QString code = json::textOr(item, "language");
            QString heading = languageLabel(code);
            if (const std::optional<QString> reason = json::text(item, "reason")) {
                heading += QStringLiteral(" · ") + cleanDisplayName(*reason);
            }
            // The direction comes from the item's own language, not from the interface's.
            shown.items.push_back(
                { heading, withoutHiddenMarks(json::textOr(item, "body")), rightToLeft(code) });
        }
    }
    const Json *revisions = json::find(answer, "template_revisions");
    // Kept as the server sent it, without interpretation; null when the answer has none.
    shown.templateRevisions = revisions ? *revisions : Json();
    return shown;
}

} // namespace rarade::campaign
