#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <vector>

// Reads PDFs the way a person's tools do: poppler's pdfinfo, pdffonts and pdftotext.
namespace rarade::test {

// pdfinfo's "Key: value" lines.
QMap<QString, QString> pdfInfo(const QByteArray &pdf);
// The names of the fonts pdffonts lists with "emb yes".
QStringList embeddedFonts(const QByteArray &pdf);
// The text of one page (from 1), compared as a reader sees it: compatibility forms folded (NFKC),
// bidi marks and isolates removed, white space collapsed.
QString pageText(const QByteArray &pdf, int page);
// The same as pdftotext writes it.
QString rawPageText(const QByteArray &pdf, int page);
QString readable(QString text);
// Only the letters and digits: for sentences whose marks and punctuation the extraction moves.
QString letters(const QString &text);

struct PdfWord {
    QString text; // readable()
    double xMin, yMin, xMax, yMax;
};
// The words of one page with their boxes (pdftotext -bbox).
std::vector<PdfWord> pageWords(const QByteArray &pdf, int page);

} // namespace rarade::test
