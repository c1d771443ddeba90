/*
 * Turns the JSON record of a calculation into plain display values, and those into a printable
 * report. InheritanceDivision::of reads the record once; the estate alone comes from the answers,
 * since it is the input amount and not part of the result. Rows, components and notes keep the
 * order of the record. The report is then built from the division without touching JSON again, so
 * it shares its figures with whatever else displays that division.
 */
#include "app/calculators/pages/inheritance_division.h"

#include "app/calculators/core/money.h"
#include "app/calculators/inheritance/inheritance_amount.h"

#include <nlohmann/json.hpp>

namespace rarade {

namespace {

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Gives a list that can be looped over even when the key is missing or holds something other than
// an array: the loop then runs zero times. The empty array is static because a reference is
// returned and must outlive the call.
const Json &listOf(const Json &map, std::string_view key)
{
    static const Json empty = Json::array();
    const Json *found = json::find(map, key);
    return found && found->is_array() ? *found : empty;
}

} // namespace

// Compares with the exact Arabic word stored in the row's kind, so a change of that word in the
// record must be repeated here.
bool InheritanceDivisionRow::blocked() const
{
    return kind == s("حجب");
}

InheritanceDivision InheritanceDivision::of(const Json &result, const Json &answers)
{
    InheritanceDivision division;
    division.message = json::text(result, "message");
    division.mode = json::textOr(result, "mode");
    division.estateBaisa = inheritanceEstateBaisa(answers);
    for (const Json &row : listOf(result, "rows")) {
        InheritanceDivisionRow shown;
        shown.name = json::textOr(row, "name");
        shown.kind = json::textOr(row, "kind");
        shown.share = inheritanceShare(json::find(row, "share"));
        shown.baisa = json::integer(row, "baisa").value_or(0);
        shown.reason = json::textOr(row, "reason");
        shown.ref = json::textOr(row, "ref");
        for (const Json &component : listOf(row, "components")) {
            shown.components.push_back({ json::textOr(component, "label"),
                inheritanceShare(json::find(component, "share")), json::textOr(component, "reason") });
        }
        division.rows.push_back(std::move(shown));
    }
    for (const Json &note : listOf(result, "notes")) {
        // A note that yields no text still adds an empty string, so the notes match the record's
        // list one for one.
        division.notes.append(json::asText(note).value_or(QString()));
    }
    division.initial = inheritanceShare(json::find(result, "initial"));
    return division;
}

QString inheritanceMoney(qint64 baisa)
{
    return rialQString(baisa);
}

qint64 inheritanceEstateBaisa(const Json &answers)
{
    const Json *amount = json::find(answers, "amount");
    return amount ? estateBaisa(*amount).value_or(0) : 0;
}

// The fraction is written as stored, without reducing it: n 2 and d 12 give "2 / 12". A null share
// gives an empty string, while a share lacking both numbers gives "0 / 1".
QString inheritanceShare(const Json *share)
{
    if (!share) {
        return {};
    }
    return QString::number(json::integer(*share, "n").value_or(0)) + QStringLiteral(" / ")
        + QString::number(json::integer(*share, "d").value_or(1));
}

CalculatorReport inheritanceReport(const InheritanceDivision &division)
{
    CalculatorReport report;
    report.title = s("نتيجة حاسبة المواريث");
    report.rulesLabel = s("inheritance-v7 · نسخة مراجعة تجريبية");
    report.review = true;
    report.summary = { s("نوع المسألة: ") + division.mode,
        s("صافي التركة: ") + inheritanceMoney(division.estateBaisa) + s(" ر.ع.") };
    report.columns = { s("الشخص"), s("النصيب"), s("المبلغ ر.ع."), s("السبب والمادة") };
    for (const InheritanceDivisionRow &row : division.rows) {
        // The cells follow the order of the columns above. A blocked row shows the word for
        // blocked in place of its share but still prints its amount.
        report.rows.append({ row.name, row.blocked() ? s("محجوب") : row.share, inheritanceMoney(row.baisa),
            row.reason + QLatin1Char('\n') + s("المادة ") + row.ref });
    }
    report.notes = division.notes;
    report.notes.append(
        s("المبالغ لكل شخص. تسوية أجزاء البيسة بأكبر البواقي والتعادل بترتيب الصفوف. تراعى المادة 281/ج."));
    return report;
}

CalculatorReport inheritanceReport(const Json &result, const Json &answers)
{
    return inheritanceReport(InheritanceDivision::of(result, answers));
}

} // namespace rarade
