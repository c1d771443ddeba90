/*
 * Turns a shared case's five labelled values into a right-to-left PDF and gives it a one-entry
 * outline. The daily bag's printer lays out the pages; the finished bytes then get an appended
 * update holding a new catalog and two outline objects. One heading serves both as the printed
 * heading and as the outline's title.
 */
#include "app/branches/shared_case_summary.h"

#include "app/branches/shared_case_folder_texts.h"
#include "app/core/errors.h"
#include "app/ui/kit/pdf_update.h"

#include <QRegularExpression>

namespace rarade {

namespace text = shared_folder_text;
using text::ar;

namespace {

// The outline QPdfWriter leaves out: the catalog again with /Outlines, one item pointing at the
// first page.
QByteArray withOutline(QByteArray pdf, const QString &title)
{
    const pdf_update::Trailer trailer = pdf_update::readTrailer(pdf);
    QByteArray catalog = pdf_update::objectBody(pdf, trailer.root);
    const auto pages = QRegularExpression(QStringLiteral("/Pages\\s+(\\d+\\s+\\d+\\s+R)"))
                           .match(QString::fromLatin1(catalog));
    // The closing ">>" must be the last two bytes, because chop(2) below cuts exactly those to
    // make room for /Outlines.
    if (!pages.hasMatch() || !catalog.endsWith(">>")) {
        throw FormatError("PDF catalog unreadable");
    }
    const QByteArray tree = pdf_update::objectBody(pdf, pages.captured(1).toLatin1());
    const auto first = QRegularExpression(QStringLiteral("/Kids\\s*\\[\\s*(\\d+\\s+\\d+\\s+R)"))
                           .match(QString::fromLatin1(tree));
    if (!first.hasMatch()) {
        throw FormatError("PDF pages unreadable");
    }
    // A PDF trailer's size is one more than the highest object number, so with a size of 12 the
    // outline root becomes object 12 and its item 13, both unused until now.
    const qint64 outlines = trailer.size;
    const qint64 item = trailer.size + 1;
    const QByteArray outlinesRef = QByteArray::number(outlines) + " 0 R";
    const QByteArray itemRef = QByteArray::number(item) + " 0 R";
    catalog.chop(2);
    catalog += "/Outlines " + outlinesRef + "\n>>";
    // Keeping the catalog's own number, 7 from "7 0 R", lets the appended object take the place of
    // the old catalog.
    const qint64 root = trailer.root.split(' ').front().toLongLong();
    return pdf_update::append(std::move(pdf), trailer,
        { { root, catalog },
            { outlines, "<<\n/Type /Outlines\n/First " + itemRef + "\n/Last " + itemRef + "\n/Count 1\n>>" },
            { item,
                "<<\n/Title " + pdf_update::textString(title) + "\n/Parent " + outlinesRef + "\n/Dest ["
                    + first.captured(1).toLatin1() + " /XYZ null null null]\n>>" } });
}

} // namespace

QStringList SharedCaseSummary::paragraphs() const
{
    return { ar(text::summaryCase) + title, ar(text::summaryNumber) + number, ar(text::summaryCourt) + court,
        ar(text::summaryOffice) + officeName, ar(text::summaryDate) + daily_bag::embeddedDay(day, true) };
}

Task<QByteArray> sharedCaseSummaryPdf(SharedCaseSummary summary, daily_bag::FontReader readFont)
{
    const QString heading = ar(text::summaryHeading);
    QByteArray pdf = co_await daily_bag::printout(heading, summary.paragraphs(), true, std::move(readFont));
    co_return withOutline(std::move(pdf), heading);
}

} // namespace rarade
