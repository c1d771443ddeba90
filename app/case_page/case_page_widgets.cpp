/*
 * Helpers that turn a record's members into text, status checks and instants, and that build a
 * titled row with its lines and trailing layout. Missing or unreadable input becomes an empty
 * string, a dash or nullopt rather than an error.
 */
#include "app/case_page/case_page_widgets.h"

#include "app/ui/form_labels.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/result_lists.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace rarade::case_page {

QString textOf(const Json &record, const char *key)
{
    return json::text(record, key).value_or(QString());
}

// Trimming comes before the blank test, so "  " gives the dash and " 12 " gives "12".
QString shownText(const Json &record, const char *key)
{
    const QString text = forms::textForm(json::find(record, key)).trimmed();
    return text.isEmpty() ? dash : text;
}

// Only the status is lowered, so the names in `done` must be lower case: "Completed" matches
// "completed". The whole text must match, and an empty list gives false.
bool finished(const QString &status, std::initializer_list<const char *> done)
{
    const QString lowered = status.toLower();
    return std::any_of(
        done.begin(), done.end(), [&](const char *one) { return lowered == QLatin1String(one); });
}

std::optional<QDateTime> instantOf(const QString &text)
{
    // Qt reads a text without an offset as local time, while a trailing "Z" makes it UTC.
    QDateTime instant = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!instant.isValid()) {
        return std::nullopt;
    }
    return instant;
}

Row makeRow(const QString &title, const QStringList &lines, std::function<void()> onTap, const char *name)
{
    auto *content = new QWidget;
    auto *line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *heading = plainLabel(title, content, "row-title");
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    texts->addWidget(heading);
    for (const QString &text : lines) {
        if (!text.isEmpty()) {
            texts->addWidget(plainLabel(text, content, "row-line"));
        }
    }
    line->addLayout(texts, 1);
    auto *end = new QHBoxLayout;
    end->setSpacing(6);
    line->addLayout(end);
    auto *row = new RaisedResultRow(content, std::move(onTap));
    if (name) {
        row->setObjectName(QString::fromLatin1(name));
    }
    return { row, line, end };
}

} // namespace rarade::case_page
