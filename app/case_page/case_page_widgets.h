#pragma once

#include "app/core/json.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <optional>

class QHBoxLayout;
class QLabel;
class QWidget;

// The small widgets and text helpers the case page's body and its sections are drawn with.
namespace rarade::case_page {

inline const QString dash = QStringLiteral("—");

// The member as text, empty unless it is a JSON string.
QString textOf(const Json &record, const char *key);
// The member's text form trimmed, "—" when absent or blank.
QString shownText(const Json &record, const char *key);
// Whether the status, lower-cased, is one of these.
bool finished(const QString &status, std::initializer_list<const char *> done);
std::optional<QDateTime> instantOf(const QString &text);

// A row of a section: title, the lines under it, and the trailing pieces a place collects.
struct Row {
    QWidget *widget;
    QHBoxLayout *line;
    QHBoxLayout *end;
};
Row makeRow(const QString &title, const QStringList &lines, std::function<void()> onTap, const char *name);

} // namespace rarade::case_page
