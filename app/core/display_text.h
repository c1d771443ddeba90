#pragma once

#include <QString>

// Names and texts that come from records or from the network are shown only once the characters
// that could hide or reorder what a reader sees are gone: the C0 controls (U+0000 to U+001F) and
// the bidirectional embeddings, overrides and isolates (U+202A to U+202E, U+2066 to U+2069). A
// device or person's name shown this way can never pose as another text.
namespace rarade {

// text without those characters; nothing else changes.
QString withoutHiddenMarks(const QString &text);

// The name to show for text: without those characters, trimmed, and cut to its first maxUnits
// UTF-16 code units when maxUnits is positive (a surrogate pair is never split). Empty when nothing
// is left; the caller then shows its own placeholder.
QString cleanDisplayName(const QString &text, qsizetype maxUnits = 0);

} // namespace rarade
