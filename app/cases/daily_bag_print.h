#pragma once

#include "app/core/task.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// The printed daily bag: an A4 PDF of a heading line and one paragraph per item.
namespace rarade::daily_bag {

// Reads a shipped font by its asset path ("assets/fonts/NotoSansArabic.ttf"); tests hand in missing
// or broken fonts.
using FontReader = std::function<Task<QByteArray>(QString assetPath)>;

inline constexpr const char *baseFontAsset = "assets/fonts/NotoSansArabic.ttf";
inline constexpr const char *fallbackFontAsset = "assets/fonts/DejaVuSans.ttf";

// The font from the application's resources; FileSystemError when it is not there.
Task<QByteArray> readShippedFont(QString assetPath);

// The PDF: A4 portrait, 2 cm margins, the base font with the fallback, right to left when Arabic,
// every paragraph justified and followed by 5 mm. Texts are set as plain text, never as markup.
// FormatError when a font cannot be read as one. The fonts are read here; the document is laid out
// and written on the PDF thread.
Task<QByteArray> printout(QString heading, QStringList paragraphs, bool arabic, FontReader readFont);

// A day "YYYY-MM-DD" inside Arabic text, kept left to right by an embedding (the fonts have no
// isolate characters); an English text is left as it is.
QString embeddedDay(const QString &day, bool arabic);

} // namespace rarade::daily_bag
