/*
 * Works out what the templates view shows and sends from the template records it is given. Cards
 * and expected revisions both scan the whole list and compare revisions through one helper, so a
 * record without a revision ranks as 0 in both.
 */
#include "app/whatsapp/assistant_templates.h"

#include "app/core/display_text.h"
#include "app/net/api/api.h"
#include "app/whatsapp/message_template.h"

#include <QRegularExpression>

#include <map>

namespace rarade::assistant {

namespace {

using whatsapp::TemplateRow;

// A template without a revision counts as the first.
qint64 revisionOf(const TemplateRow &record)
{
    return record.revision.value_or(0);
}

} // namespace

TemplateCardView templateCardView(const TemplateRow &record)
{
    TemplateCardView view;
    view.name = cleanDisplayName(record.displayName);
    view.status = record.status;
    view.revision = record.revision.value_or(1);
    view.readable = withoutHiddenMarks(whatsapp::readableTemplate(record));
    view.sample = withoutHiddenMarks(whatsapp::readableTemplate(record, { .example = true }));
    if (record.variables) {
        for (const whatsapp::TemplateValue &entry : *record.variables) {
            view.variables.push_back(whatsapp::variableLabel(entry.written));
        }
    }
    return view;
}

std::vector<TemplateRow> templateCards(const std::vector<TemplateRow> &templates)
{
    std::vector<TemplateRow> cards;
    // Maps a key to its position in cards, so a greater revision replaces the record in place and
    // the card keeps its spot. Arabic revisions 1, 3 and 2 of one key leave a single card with 3.
    std::map<QString, size_t> atKey;
    for (const TemplateRow &record : templates) {
        if (record.language != u"ar") {
            continue;
        }
        const QString key = record.keyWritten();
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

qint64 expectedRevision(
    const std::vector<TemplateRow> &templates, const QString &key, const QString &language)
{
    qint64 greatest = 0;
    for (const TemplateRow &record : templates) {
        if (record.keyWritten() == key && record.language == language) {
            greatest = std::max(greatest, revisionOf(record));
        }
    }
    return greatest;
}

QString newTemplateKey()
{
    // A UUID has 32 hexadecimal digits and four hyphens; dropping the hyphens leaves the digits
    // alone.
    return QStringLiteral("message_") + api::requestUuid().remove(u'-');
}

QString approvalPath(const TemplateRow &record)
{
    const QString id = record.id ? record.id->written : QString();
    const bool draft = record.status == u"draft";
    return api::path(
        { "channels/whatsapp/assistant/templates", api::Id { id }, draft ? "submit" : "refresh" });
}

bool placeholdersBound(const QString &body, int count)
{
    static const QRegularExpression placeholder(QStringLiteral("\\{\\{([0-9]+)\\}\\}"));
    for (auto match = placeholder.globalMatch(body); match.hasNext();) {
        const QString digits = match.next().captured(1);
        bool fits = false;
        const qlonglong number = digits.toLongLong(&fits);
        // With count 2, "{{2}}" passes while "{{0}}" and "{{3}}" are refused. A number too long
        // for 64 bits fails the conversion and is refused through fits. A body without
        // placeholders never enters the loop and passes.
        if (!fits || number < 1 || number > count || digits.startsWith(u'0')) {
            return false;
        }
    }
    return true;
}

} // namespace rarade::assistant
