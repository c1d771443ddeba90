/*
 * Checks how a debt outcome becomes report data and then a PDF. The report tests drive a workspace
 * fixture through its setters, take the outcome from resultState() and hand both to
 * debtCalculatorReport. That function has two sources: the outcome is a value the caller took
 * earlier, while the calculation date and the standing of the rules are read from the workspace
 * during the call. The last test leaves the workspace out and feeds hand-written JSON to
 * DebtOutcome::of.
 */
#include "app/calculators/pages/debt_report.h"
#include "app/calculators/zeziv_debt_engine.h"
#include "tests/calculators/debt_workspace_fixture.h"
#include "tests/calculators/pages/pdf_tools.h"
#include "tests/support/run_to_end.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace rarade {
namespace {

using Workspace = test::DebtWorkspaceFixture;
using test::debtCatalogWith;

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

TEST(DebtReportTest, CarriesTheOutcomeInExactTextsWithTheRulesReadWhenBuilt)
{
    Workspace w;
    w.workspace.chooseExample(u8("pending"));
    // One debt of 100 with 40.5 paid must leave 59.500. Inputs may be short, but the report writes
    // three decimals, so 40.5 appears as 40.500.
    w.workspace.setPrincipal(u8("100"));
    w.workspace.setPaymentMode(w.firstPaymentId(), u8("debt"));
    w.workspace.setPaymentDebt(w.firstPaymentId(), u8("d1"));
    w.workspace.setPaymentAmount(w.firstPaymentId(), u8("40.5"));
    const DebtResultState shown = w.workspace.resultState();
    ASSERT_EQ(shown.kind, DebtResultState::Kind::ready) << shown.text.toStdString();
    CalculatorReport report = debtCalculatorReport(w.workspace, shown.outcome);
    EXPECT_EQ(report.title, u8("نتيجة حاسبة المديونية والأقساط"));
    EXPECT_EQ(report.columns,
        QStringList({ u8("الدين / القسط"), u8("الاستحقاق"), u8("المبلغ"), u8("المطبق"), u8("المتبقي") }));
    ASSERT_EQ(report.rows.size(), 1);
    EXPECT_EQ(report.rows[0],
        QStringList({ u8("مبلغ تسوية / 1"), u8("2026-02-01"), u8("100.000"), u8("40.500"), u8("59.500") }));
    // The instalment fell due on 2026-02-01, before the calculation date 2026-06-30, so the whole
    // 59.500 counts as overdue and the due-today and future parts are zero.
    EXPECT_EQ(report.summary,
        QStringList({ u8("تاريخ الحساب: 2026-06-30"), u8("أصل الديون: 100.000 ر.ع."),
            u8("المطبق: 40.500 ر.ع."), u8("المتبقي: 59.500 ر.ع."),
            u8("المتأخر: 59.500 ر.ع. • يستحق اليوم: 0.000 ر.ع. • مستقبل: 0.000 ر.ع."),
            u8("غير مخصص: 0.000 ر.ع. • غير مطبق: 0.000 ر.ع."), u8("دفعات لاحقة مستبعدة: 0.000 ر.ع.") }));
    EXPECT_EQ(report.notes.size(), 2);
    EXPECT_TRUE(report.review) << "under the built-in trial";
    EXPECT_EQ(report.rulesLabel, u8("حساب تجريبي غير معتمد قانونيًا لهذا التاريخ."));

    // The payment is 40.501 but its single split covers 40.5. The 0.001 left over is enough to
    // insert a further note between the two usual ones.
    w.workspace.setPaymentAmount(w.firstPaymentId(), u8("40.501"));
    w.workspace.setPaymentMode(w.firstPaymentId(), u8("split"));
    w.workspace.addSplit(w.firstPaymentId());
    w.workspace.setSplitDebt(w.firstPaymentId(), 0, u8("d1"));
    w.workspace.setSplitTarget(w.firstPaymentId(), 0, QString());
    w.workspace.setSplitAmount(w.firstPaymentId(), 0, u8("40.5"));
    // The outcome has to be fetched again here, because `shown` still holds the figures from
    // before the payment was split.
    report = debtCalculatorReport(w.workspace, w.workspace.resultState().outcome);
    ASSERT_EQ(report.notes.size(), 3) << "0.001 rial left unallocated";
    EXPECT_EQ(report.notes[1], u8("هذه النتيجة قبل حسم الدفعات غير المخصصة."));

    struct Case {
        const char *status;
        bool review;
    };
    // Every turn passes the same old outcome and changes just the installed catalog, so a
    // different review flag can only come from rules read while the report is built.
    for (const Case c : { Case { "ACTIVE", false }, Case { "SUSPENDED", true } }) {
        w.installRules(debtCatalogWith(c.status));
        EXPECT_EQ(debtCalculatorReport(w.workspace, shown.outcome).review, c.review) << c.status;
    }
    w.workspace.setAsOf(u8("2025-06-30"));
    EXPECT_TRUE(debtCalculatorReport(w.workspace, shown.outcome).review) << "no revision in force: the trial";
    EXPECT_EQ(
        debtCalculatorReport(w.workspace, shown.outcome).summary.front(), u8("تاريخ الحساب: 2025-06-30"))
        << "the date is read when the report is built";
}

TEST(DebtReportTest, TheBuiltPdfHoldsTheRows)
{
    Workspace w;
    w.workspace.chooseExample(u8("split"));
    const DebtResultState shown = w.workspace.resultState();
    ASSERT_EQ(shown.kind, DebtResultState::Kind::ready);
    const QByteArray pdf = test::runToEnd(buildCalculatorReport(
        debtCalculatorReport(w.workspace, shown.outcome), u8("مكتب"), u8("مسقط، الخوير")));
    const QString text = test::pageText(pdf, 1);
    EXPECT_TRUE(text.contains(u8("نتيجة حاسبة المديونية والأقساط"))) << text.toStdString();
    // Each row reads principal, applied, remaining: 600 - 450 = 150 and 400 - 250 = 150. Both
    // sides go through letters() so that they are compared in the same form.
    for (const char *row : { "600.000 450.000 150.000", "400.000 250.000 150.000" }) {
        EXPECT_TRUE(test::letters(text).contains(test::letters(u8(row)))) << row;
    }
    EXPECT_TRUE(text.contains(u8("إيجار المحل"))) << text.toStdString();
    EXPECT_TRUE(text.contains(u8("فاتورة توريد")));
    // Either order of the date's parts is accepted, as text taken from a right-to-left page can
    // return them reversed.
    EXPECT_TRUE(text.contains(u8("2026-02-15")) || text.contains(u8("15-02-2026")));
}

TEST(DebtOutcomeTest, ReadsTheOutcomeOnceAndMissingOrWrongMembersAsNothing)
{
    // Sound members are mixed with a text, a fraction, an absent principal, a bare number among
    // the allocations and a member the reader ignores.
    const Json outcome = Json::parse(R"({
        "remaining": 1500, "pending": "12", "overdue": 1.5,
        "debts": [{"id": "d1", "title": "قرض", "principal": 2000, "applied": 500, "remaining": 1500}],
        "rows": [{"debtId": "d1", "title": "قرض", "number": 2, "due": "2026-02-01", "amount": 1000, "paid": 250,
                  "remaining": 750}],
        "logs": [{"future": true, "index": 0, "date": "2026-09-01", "amount": 300},
                 {"index": 1, "allocations": [{"title": "قرض", "number": 2, "amount": 250}, 7]}],
        "payments": "not read"
    })");
    const DebtOutcome read = DebtOutcome::of(outcome);
    EXPECT_EQ(read.remaining, 1500);
    EXPECT_EQ(read.pending, 0) << "a text is no amount";
    EXPECT_EQ(read.overdue, 0) << "nor is a fraction";
    EXPECT_EQ(read.principal, 0);
    ASSERT_EQ(read.debts.size(), 1u);
    EXPECT_EQ(read.debts[0].id, u8("d1"));
    EXPECT_EQ(read.debts[0].applied, 500);
    ASSERT_EQ(read.rows.size(), 1u);
    EXPECT_EQ(read.rows[0].debtId, u8("d1"));
    EXPECT_EQ(read.rows[0].number, 2);
    EXPECT_EQ(read.rows[0].remaining, 750);
    ASSERT_EQ(read.logs.size(), 2u);
    EXPECT_TRUE(read.logs[0].future);
    EXPECT_EQ(read.logs[0].amount, 300);
    EXPECT_FALSE(read.logs[1].future);
    // The stray 7 still takes a place in the list, so the allocations keep their count and
    // positions.
    ASSERT_EQ(read.logs[1].allocations.size(), 2u);
    EXPECT_EQ(read.logs[1].allocations[0].amount, 250);
    EXPECT_EQ(read.logs[1].allocations[1].title, QString()) << "an entry that is no record reads as empty";

    // An array where an object is expected gives an empty outcome with zero totals instead of an
    // exception.
    const DebtOutcome empty = DebtOutcome::of(Json::array());
    EXPECT_TRUE(empty.debts.empty() && empty.rows.empty() && empty.logs.empty());
    EXPECT_EQ(empty.remaining, 0);
}

} // namespace
} // namespace rarade
