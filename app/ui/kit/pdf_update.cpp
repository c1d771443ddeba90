/*
 * Reads just enough of a finished PDF to add to it, by searching its bytes rather than parsing its
 * structure. A caller takes the Trailer from readTrailer, may fetch an object's present body with
 * objectBody, and passes new or changed bodies to append, which writes them after the old bytes
 * with a table of their offsets. Existing bytes keep their place, so offsets in the earlier table
 * stay valid.
 */
#include "app/ui/kit/pdf_update.h"

#include "app/core/errors.h"

#include <QRegularExpression>

#include <algorithm>

namespace rarade::pdf_update {

Trailer readTrailer(const QByteArray &pdf)
{
    const qsizetype trailerAt = pdf.lastIndexOf("trailer");
    const qsizetype startXrefAt = pdf.lastIndexOf("startxref");
    // A missing "startxref" gives -1, which is below any found trailer position, so this
    // comparison covers it too.
    if (trailerAt < 0 || startXrefAt < trailerAt) {
        throw FormatError("PDF trailer missing");
    }
    const QString trailer = QString::fromLatin1(pdf.mid(trailerAt, startXrefAt - trailerAt));
    const auto size = QRegularExpression(QStringLiteral("/Size\\s+(\\d+)")).match(trailer);
    const auto root = QRegularExpression(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)")).match(trailer);
    const auto previous = QRegularExpression(QStringLiteral("startxref\\s+(\\d+)"))
                              .match(QString::fromLatin1(pdf.mid(startXrefAt)));
    if (!size.hasMatch() || !root.hasMatch() || !previous.hasMatch()) {
        throw FormatError("PDF trailer missing");
    }
    return { size.captured(1).toLongLong(), root.captured(1).toLatin1(), previous.captured(1).toLatin1() };
}

QByteArray objectBody(const QByteArray &pdf, const QByteArray &reference)
{
    QByteArray name = reference.trimmed();
    if (name.endsWith('R')) {
        name.chop(1);
    }
    // "3 0 R" becomes a line break and "3 0 obj"; the line break keeps object 13 from matching a
    // search for 3.
    const QByteArray opening = "\n" + name.trimmed() + " obj";
    const qsizetype at = pdf.lastIndexOf(opening);
    const qsizetype end = at < 0 ? -1 : pdf.indexOf("endobj", at);
    if (end < 0) {
        throw FormatError("PDF object missing");
    }
    const qsizetype start = at + opening.size();
    return pdf.mid(start, end - start).trimmed();
}

QByteArray textString(const QString &text)
{
    QByteArray hex = "<FEFF";
    for (const QChar c : text) {
        // "A" gives 0041, so the whole string is <FEFF0041>; a character beyond 16 bits arrives as
        // two surrogates and gives eight digits.
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    }
    return hex + '>';
}

QByteArray append(QByteArray pdf, const Trailer &trailer, const std::vector<Object> &objects,
    const QByteArray &extraTrailer)
{
    if (!pdf.endsWith('\n')) {
        pdf += '\n';
    }
    std::vector<std::pair<qint64, qsizetype>> offsets;
    qint64 size = trailer.size;
    for (const Object &object : objects) {
        offsets.emplace_back(object.number, pdf.size());
        pdf += QByteArray::number(object.number) + " 0 obj\n" + object.body + "\nendobj\n";
        // /Size stays one above the highest number: from 12, a new object 12 raises it to 13,
        // while replacing object 3 leaves it at 12.
        size = std::max(size, object.number + 1);
    }
    std::sort(offsets.begin(), offsets.end());
    const qsizetype xrefAt = pdf.size();
    pdf += "xref\n";
    // One subsection per run of consecutive numbers.
    for (std::size_t i = 0; i < offsets.size();) {
        // Objects 3, 12 and 13 give two subsections, headed "3 1" and "12 2"; the sort above
        // brings neighbours together.
        std::size_t j = i + 1;
        while (j < offsets.size() && offsets[j].first == offsets[j - 1].first + 1) {
            ++j;
        }
        pdf += QByteArray::number(offsets[i].first) + ' ' + QByteArray::number(qint64(j - i)) + '\n';
        for (std::size_t k = i; k < j; ++k) {
            // An entry must be exactly 20 bytes: ten offset digits, then ten characters including
            // the space before the line break.
            pdf += QByteArray::number(offsets[k].second).rightJustified(10, '0') + " 00000 n \n";
        }
        i = j;
    }
    pdf += "trailer\n<<\n/Size " + QByteArray::number(size) + "\n/Root " + trailer.root + '\n';
    if (!extraTrailer.isEmpty()) {
        pdf += extraTrailer + '\n';
    }
    pdf += "/Prev " + trailer.previous + "\n>>\nstartxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
    return pdf;
}

} // namespace rarade::pdf_update
