#include "app/branches/shared_case_summary.h"

#include "app/branches/shared_case_folder_texts.h"
#include "app/core/errors.h"
#include "app/ui/kit/pdf_update.h"

#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QRegularExpression>

namespace rarade {

namespace text = shared_folder_text;
using text::ar;

namespace {

// A value printed after its label: a text as it is, a number as written, nothing when absent.
QString printed(const Json &object, std::string_view key)
{
    const Json *value = json::find(object, key);
    if (!value || value->is_null()) {
        return {};
    }
    if (value->is_string()) {
        return json::asText(*value).value_or(QString());
    }
    return QString::fromStdString(value->dump());
}

// The outline QPdfWriter leaves out: the catalog again with /Outlines, one item pointing at the
// first page.
QByteArray withOutline(QByteArray pdf, const QString &title)
{
    const pdf_update::Trailer trailer = pdf_update::readTrailer(pdf);
    QByteArray catalog = pdf_update::objectBody(pdf, trailer.root);
    const auto pages = QRegularExpression(QStringLiteral("/Pages\\s+(\\d+\\s+\\d+\\s+R)"))
                           .match(QString::fromLatin1(catalog));
    if (!pages.hasMatch() || !catalog.endsWith(">>")) {
        throw FormatError("PDF catalog unreadable");
    }
    const QByteArray tree = pdf_update::objectBody(pdf, pages.captured(1).toLatin1());
    const auto first = QRegularExpression(QStringLiteral("/Kids\\s*\\[\\s*(\\d+\\s+\\d+\\s+R)"))
                           .match(QString::fromLatin1(tree));
    if (!first.hasMatch()) {
        throw FormatError("PDF pages unreadable");
    }
    const qint64 outlines = trailer.size;
    const qint64 item = trailer.size + 1;
    const QByteArray outlinesRef = QByteArray::number(outlines) + " 0 R";
    const QByteArray itemRef = QByteArray::number(item) + " 0 R";
    catalog.chop(2);
    catalog += "/Outlines " + outlinesRef + "\n>>";
    const qint64 root = trailer.root.split(' ').front().toLongLong();
    return pdf_update::append(std::move(pdf), trailer,
        { { root, catalog },
            { outlines, "<<\n/Type /Outlines\n/First " + itemRef + "\n/Last " + itemRef + "\n/Count 1\n>>" },
            { item,
                "<<\n/Title " + pdf_update::textString(title) + "\n/Parent " + outlinesRef + "\n/Dest ["
                    + first.captured(1).toLatin1() + " /XYZ null null null]\n>>" } });
}

} // namespace

std::optional<QString> sharedCaseSummaryDay(const QString &text)
{
    const QDate day = QDate::fromString(text, Qt::ISODate);
    if (day.isValid() && text.size() == 10) {
        return text;
    }
    const QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!moment.isValid()) {
        return std::nullopt;
    }
    return moment.toLocalTime().date().toString(Qt::ISODate);
}

SharedCaseSummary SharedCaseSummary::fromJson(const Json &answer)
{
    const Json *office = json::find(answer, "office");
    const std::optional<QString> date = json::text(answer, "date");
    const std::optional<QString> day = date ? sharedCaseSummaryDay(*date) : std::nullopt;
    if (!office || !office->is_object() || !day) {
        throw FormatError("Shared case summary unreadable");
    }
    return { printed(answer, "title"), printed(answer, "number"), printed(answer, "court"),
        printed(*office, "name"), *day };
}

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
