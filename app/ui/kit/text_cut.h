#pragma once

#include <QString>

class QWidget;

// A server text can run to megabytes; laying it out freezes the window long before anything is
// drawn. Pages cut such a text before it reaches a label: the cut keeps more than any page shows,
// and the full text stays on the widget for its tooltip and for copying.
namespace rarade::text_cut {

// The most characters of one text a page lays out.
inline constexpr qsizetype shownLength = 2000;

// The text as laid out: unchanged when it is at most shownLength long, else its first
// shownLength characters (never half of a surrogate pair) and an ellipsis.
QString shown(const QString &text);
bool cut(const QString &text);

// When the text is cut, the widget keeps it whole as its tooltip and as the property "fullText".
void keepFull(QWidget *widget, const QString &text);

} // namespace rarade::text_cut
