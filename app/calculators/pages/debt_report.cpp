/*
 * Turns a finished debt calculation into the titled summary, table and notes of a printable
 * report. The workspace supplies the date and the rule policy, while the amounts come from the
 * outcome, so both must belong to the same calculation.
 */
#include "app/calculators/pages/debt_report.h"

#include "app/calculators/pages/debt_values.h"
#include "app/calculators/zeziv_debt_engine.h"

#include <nlohmann/json.hpp>

namespace rarade {

namespace {

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

// Reads the JSON into a DebtOutcome first, so both overloads give the same report for the same
// result.
CalculatorReport debtCalculatorReport(const DebtWorkspace &workspace, const Json &outcome)
{
    return debtCalculatorReport(workspace, DebtOutcome::of(outcome));
}

CalculatorReport debtCalculatorReport(const DebtWorkspace &workspace, const DebtOutcome &outcome)
{
    const CalculatorRulePolicy &policy = workspace.rules().rulePolicy();
    const std::string date = workspace.asOf();
    CalculatorReport report;
    report.title = u8("نتيجة حاسبة المديونية والأقساط");
    // The label and the review mark are both taken for the calculation date, not for today.
    report.rulesLabel = policy.label(date);
    report.review = debtRulesUnderReview(policy, date);
    const QString rial = u8(" ر.ع.");
    report.summary = {
        u8("تاريخ الحساب: ") + QString::fromStdString(date),
        u8("أصل الديون: ") + debtAmount(outcome.principal) + rial,
        u8("المطبق: ") + debtAmount(outcome.applied) + rial,
        u8("المتبقي: ") + debtAmount(outcome.remaining) + rial,
        u8("المتأخر: ") + debtAmount(outcome.overdue) + u8(" ر.ع. • يستحق اليوم: ")
            + debtAmount(outcome.dueToday) + u8(" ر.ع. • مستقبل: ") + debtAmount(outcome.future) + rial,
        u8("غير مخصص: ") + debtAmount(outcome.pending) + u8(" ر.ع. • غير مطبق: ")
            + debtAmount(outcome.unapplied) + rial,
        u8("دفعات لاحقة مستبعدة: ") + debtAmount(outcome.futureReceipts) + rial,
    };
    report.columns = { u8("الدين / القسط"), u8("الاستحقاق"), u8("المبلغ"), u8("المطبق"), u8("المتبقي") };
    for (const DebtOutcome::Row &row : outcome.rows) {
        // The cells follow the order of the five columns above. The last is worked out here: an
        // amount of 100 with 40 paid shows 60 remaining.
        report.rows.append({ row.title + u8(" / ") + QString::number(row.number), row.due,
            debtAmount(row.amount), debtAmount(row.paid), debtAmount(row.amount - row.paid) });
    }
    report.notes.append(
        u8("المواد 235–243 من قانون المعاملات المدنية. لا يعني التخصيص بالأقدم تطبيقًا آليًا للمادة 237."));
    // Money not yet allocated to a debt could still change the rows, so the reader is told; at
    // zero the note is left out.
    if (outcome.pending > 0) {
        report.notes.append(u8("هذه النتيجة قبل حسم الدفعات غير المخصصة."));
    }
    report.notes.append(u8("المبالغ بالريال العماني. لا يشمل الحساب فوائد أو غرامات أو مقاصة أو تعجيلًا. "
                           "تخصيص الدفعات وفق البيانات المدخلة."));
    return report;
}

} // namespace rarade
