#pragma once

#include <QString>

// Text shown inside a right-to-left paragraph.
namespace rarade {

// The text with each run of digits and the separators inside it (a date, an amount, a time) isolated
// left to right, so that "2026-01-01" reads as written inside Arabic text. Only the display changes.
QString isolatedNumbers(const QString &text);
// The same runs held by a left-to-right embedding (LRE ... PDF), for text drawn in a font that has
// no isolate characters.
QString embeddedNumbers(const QString &text);
// isolatedNumbers of an Arabic face's text; an English text reads left to right and stays as it is.
QString writtenNumbers(const QString &text, bool arabic);
// The text as a run of its own direction inside a line of the other (first strong isolate), so that
// an Arabic name does not carry an English line's numbers and words into its own order.
QString isolatedRun(const QString &text);
// The text as one left-to-right run (left-to-right isolate): "+968 9123 4567" keeps its order.
QString isolatedLeftToRight(const QString &text);

} // namespace rarade
