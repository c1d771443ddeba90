#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// Changes to a finished PDF written as an incremental update after its end: the objects that
// change or join, a cross-reference section for them and a trailer pointing back to the previous
// one. QPdfWriter leaves out what some documents need (an author, an outline); this adds it without
// writing the document again.
namespace rarade::pdf_update {

// The last trailer of a PDF: the next free object number, the catalog's reference ("1 0 R") and
// where the previous cross-reference section starts. FormatError "PDF trailer missing" when there is
// none to read.
struct Trailer {
    qint64 size = 0;
    QByteArray root;
    QByteArray previous;
};
Trailer readTrailer(const QByteArray &pdf);

// The body of the last definition of an object ("3 0 R" or "3 0"), between "obj" and "endobj".
// FormatError when the PDF has none.
QByteArray objectBody(const QByteArray &pdf, const QByteArray &reference);

// A text string in UTF-16BE with its byte order mark, written in hexadecimal.
QByteArray textString(const QString &text);

struct Object {
    qint64 number = 0;
    // The dictionary or value, without "obj" and "endobj".
    QByteArray body;
};

// The PDF with objects (new ones numbered from trailer.size, or the numbers of objects they
// replace) and a trailer holding /Size, /Root, /Prev and the extra entries.
QByteArray append(QByteArray pdf, const Trailer &trailer, const std::vector<Object> &objects,
    const QByteArray &extraTrailer = {});

} // namespace rarade::pdf_update
