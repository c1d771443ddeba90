#pragma once

#include <QString>

class QLabel;
class QWidget;

// A server text can run to megabytes; laying it out freezes the window long before anything is
// drawn. Pages cut such a text before it reaches a label: the cut keeps more than any page shows,
// and the full text stays on the widget for its tooltip and for copying.
namespace rarade::text_cut {

// The most characters of one text a page lays out.
inline constexpr qsizetype shownLength = 2000;
// The most characters of a value the kit shows as a line of its own (a tile's figure, a heading, a
// name): more than such a line ever shows, for a fraction of the layout of shownLength.
inline constexpr qsizetype lineLength = 300;

// The text as laid out: unchanged when it is at most length long, else its first length
// characters (never half of a surrogate pair) and an ellipsis.
QString shown(const QString &text, qsizetype length = shownLength);
bool cut(const QString &text, qsizetype length = shownLength);

// When the text is cut, the widget keeps it whole as its tooltip and as the property "fullText".
void keepFull(QWidget *widget, const QString &text, qsizetype length = shownLength);

// Gives label the text cut to lineLength, kept whole as above.
void showLine(QLabel *label, const QString &text);

} // namespace rarade::text_cut
