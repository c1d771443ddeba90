/*
 * Drives the result step of the debt calculator as a user would and reads back its labels, notes,
 * buttons and report. Most tests open a page from the shared fixture, change the workspace or type
 * into the page, and expect the result to be recomputed at once. Server answers, link opening and
 * time are replaced by fakes that the tests steer, so waiting states and the life of a notice can
 * be checked exactly. The last test repeats the main path inside the hub page, where the workspace
 * belongs to the hub's controller.
 */
#include "tests/calculators/pages/debt_page_fixture.h"

#include "app/calculators/pages/zeziv_calculators_page.h"
#include "app/calculators/zeziv_debt_engine.h"
#include "app/ui/notices.h"
#include "tests/support/run_to_end.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QUrl>

#include <chrono>

namespace rarade::test {
namespace {

using namespace std::chrono_literals;
using DebtResultViewTest = DebtPageTest;

// The amount a shown text names, read exactly.
qint64 baisa(const QString &shown)
{
    QString text = shown;
    text.remove(u8(" ر.ع."));
    // An unreadable text gives -1, which no real remainder can equal, so a missing label is not
    // mistaken for zero.
    return debtBaisa(Json(json::toStd(text))).value_or(-1);
}

TEST_F(DebtResultViewTest, TheTotalIsLabelledByWhatStaysUnallocated)
{
    CalculatorReportBuilder report;
    // The page stores its current report builder through this pointer. Calling report() later
    // therefore describes the result as it stands then, not as it was when the page opened.
    openPage({ .reportBuilder = &report });
    ws().openStep(3);
    EXPECT_EQ(label("debt-result-total-label"), u8("إجمالي أصل الديون المتبقي"));
    EXPECT_EQ(label("debt-result-total-amount"), u8("550.000 ر.ع."));
    ASSERT_TRUE(report);
    EXPECT_EQ(report().notes.size(), 2);

    // The new payment p8 gets an amount but no debt, so its 0.001 reduces nothing. The total's
    // label and the report notes must say so, while printing stays possible.
    ws().addPayment();
    ws().openStep(2);
    type(QStringLiteral("payment-amount-p8"), QStringLiteral("0.001"));
    click(keyed("calculator-next"));
    EXPECT_EQ(label("debt-result-total-label"), u8("الرصيد قبل حسم غير المخصص"));
    EXPECT_TRUE(labels().contains(u8("غير مخصص 0.001 ر.ع. لم يُحسم من الأرصدة أو المتأخر.")));
    EXPECT_EQ(report().notes.size(), 3);
    EXPECT_TRUE(keyed("calculator-print"));
}

TEST_F(DebtResultViewTest, AStoppedResultShowsOnlyItsReason)
{
    ScriptedFetcher server;
    CalculatorReportBuilder report;
    openPage({ .fetcher = server.fetcher(), .reportBuilder = &report });
    ws().openStep(3);
    struct Case {
        const char *name;
        std::function<void()> make;
        const char *shown;
    };
    // The cases share one page and must run in this order: the first starts a rules check and
    // leaves it pending, the second answers that same request, and the third starts another.
    const Case cases[] = {
        { "checking", [&] { click(keyed("debt-refresh-rules")); }, "جار التحقق من إصدار القواعد القانونية." },
        { "refused",
            [&] {
                // An object holding only a version is refused as a catalog, and a refusal stops
                // the result rather than falling back to rules held earlier.
                server.answer(Json::object({ { "version", 5 } }));
                ASSERT_TRUE(settlesWithoutWaiting([&] { return !page_->rules.checkingRules(); }));
            },
            "تعذر التحقق من سلامة حزمة القواعد؛ أوقفت النتيجة." },
        { "suspended",
            [&] {
                click(keyed("debt-refresh-rules"));
                server.answer(debtCatalogWith("SUSPENDED"));
                ASSERT_TRUE(settlesWithoutWaiting([&] { return !page_->rules.checkingRules(); }));
            },
            "أوقفت القواعد للمراجعة القانونية: مراجعة المادة 237" },
    };
    for (const Case &c : cases) {
        c.make();
        EXPECT_EQ(noteText("debt-result-stopped"), u8(c.shown)) << c.name;
        EXPECT_FALSE(page_->findChild<QWidget *>(QStringLiteral("debt-result"))) << c.name;
        EXPECT_FALSE(keyed("calculator-print")) << c.name;
        // The way back to the payments stays, so that a stopped result is not a dead end.
        EXPECT_TRUE(button(u8("تعديل الدفعات"))) << c.name;
    }
}

TEST_F(DebtResultViewTest, AnInvalidDateGivesWayToTheEnginesMessage)
{
    openPage();
    ws().openStep(3);
    QLineEdit *asOf = input(QStringLiteral("result-asOf"));
    ASSERT_TRUE(asOf);
    asOf->setFocus();
    // Position 6 is the second digit of the month, so typing 1 over it turns 2026-06-30 into
    // 2026-01-30 and the date is valid after the single keystroke.
    asOf->setSelection(6, 1);
    QTest::keyClick(asOf, Qt::Key_1);
    ASSERT_EQ(asOf->text(), QStringLiteral("2026-01-30"));
    EXPECT_EQ(input(QStringLiteral("result-asOf")), asOf) << "each keystroke recomputes, the input stays";
    EXPECT_EQ(label("debt-result-overdue"), u8("100.000"));
    // On 2026-01-30 the payment has not yet been made, so the full 800 is open: 100 overdue and
    // 700 still to come.
    EXPECT_EQ(label("debt-result-future"), u8("700.000")) << "the payment of 2026-03-01 is later";
    QTest::keyClick(asOf, Qt::Key_End);
    // This leaves 2026-01-3, which is no complete date. The message replaces the whole result, and
    // the date input goes with it.
    QTest::keyClick(asOf, Qt::Key_Backspace);
    EXPECT_EQ(noteText("debt-result-stopped"), u8("أدخل تاريخ حساب صحيحًا."));
    EXPECT_FALSE(input(QStringLiteral("result-asOf")));
}

TEST_F(DebtResultViewTest, RowsStartClosedAndListPaymentsWithTheirAllocations)
{
    openPage();
    // Payment p8 is dated one day after the calculation date 2026-06-30. It is listed as later,
    // and its 3.000 is kept out of the applied 250.000.
    ws().addPayment();
    ws().setPaymentDate(QStringLiteral("p8"), QStringLiteral("2026-07-01"));
    ws().setPaymentAmount(QStringLiteral("p8"), QStringLiteral("3"));
    ws().openStep(3);
    auto *details = page_->findChild<DebtExpandable *>(QStringLiteral("debt-row-details"));
    ASSERT_TRUE(details);
    EXPECT_FALSE(details->isOpen());
    details->setOpen(true);
    QStringList logs;
    for (QLabel *line : page_->findChildren<QLabel *>(QStringLiteral("debt-log-subtitle"))) {
        logs.append(shownText(line->text()));
    }
    EXPECT_EQ(logs,
        QStringList({ u8("فاتورة توريد / القسط 1: 250.000\nغير مخصص 0.000 · غير مطبق 0.000"),
            u8("لاحقة لتاريخ الحساب") }));
    EXPECT_TRUE(labels().contains(u8("الأصل 800.000 − المطبق 250.000 = المتبقي 550.000")));
    EXPECT_TRUE(labels().contains(u8("دفعات لاحقة لتاريخ الحساب 3.000 ر.ع. مستبعدة.")));
    QLineEdit *asOf = input(QStringLiteral("result-asOf"));
    asOf->setFocus();
    asOf->setSelection(6, 1);
    // The date becomes 2026-05-30, which recomputes the result. The row is then looked up again
    // instead of using `details`, since the recomputation may have replaced the widget.
    QTest::keyClick(asOf, Qt::Key_5);
    ASSERT_EQ(debtText(ws().portfolio(), "asOf"), QStringLiteral("2026-05-30"));
    EXPECT_TRUE(page_->findChild<DebtExpandable *>(QStringLiteral("debt-row-details"))->isOpen())
        << "a row stays open while the tab is shown";
    click(u8("تعديل الدفعات"));
    click(keyed("calculator-next"));
    EXPECT_FALSE(page_->findChild<DebtExpandable *>(QStringLiteral("debt-row-details"))->isOpen())
        << "closed again at the next visit";
}

TEST_F(DebtResultViewTest, TheLawButtonOpensThePortalAndTellsWhenItCannot)
{
    FakeLinkOpener opener;
    openPage({ .opener = &opener });
    ws().openStep(3);
    click(keyed("debt-open-law"));
    ASSERT_TRUE(settlesWithoutWaiting([&] { return !opener.opened.isEmpty(); }));
    const QUrl opened = opener.opened.front();
    EXPECT_EQ(opened.scheme(), QStringLiteral("https"));
    EXPECT_EQ(opened.host(), QLatin1String(lawPortalHost));
    EXPECT_EQ(opened.path(), QStringLiteral("/p/2013/rd2013029/"));
    NoticeBoard *notices = NoticeBoard::of(page_->window(), time_);
    // A link that opens brings no notice, so the notice checked below can only come from the
    // failed attempt.
    EXPECT_EQ(notices->current(), QString());

    opener.starts = false;
    click(keyed("debt-open-law"));
    ASSERT_TRUE(settlesWithoutWaiting([&] { return !notices->current().isEmpty(); }));
    EXPECT_EQ(notices->current(), u8("تعذر فتح المرجع."));
    // The clock is moved by hand to both sides of the limit: at 3999 ms the notice still stands,
    // and one more millisecond removes it.
    time_.advance(3999ms);
    EXPECT_EQ(notices->current(), u8("تعذر فتح المرجع."));
    time_.advance(1ms);
    EXPECT_EQ(notices->current(), QString()) << "shown for 4 seconds";
}

TEST_F(DebtResultViewTest, EveryWorkedExampleShowsARemainderThatAddsUp)
{
    CalculatorReportBuilder report;
    openPage({ .reportBuilder = &report });
    for (const auto &[code, name] : debtExampleLabels()) {
        SCOPED_TRACE(code.toStdString());
        // The example picker is on the first step, and choosing an entry jumps straight to the
        // result, so each turn has to go back first.
        ws().openStep(0);
        choose(QStringLiteral("example"), code);
        ASSERT_EQ(ws().step(), 3);
        ASSERT_TRUE(page_->findChild<QWidget *>(QStringLiteral("debt-result")));
        const qint64 remaining = baisa(label("debt-result-total-amount"));
        EXPECT_GT(remaining, 0);
        // Overdue, due today and future must split the remainder with nothing lost or counted
        // twice. The comparison is in whole baisa, so no rounding can hide a difference.
        EXPECT_EQ(remaining,
            baisa(label("debt-result-overdue")) + baisa(label("debt-result-dueToday"))
                + baisa(label("debt-result-future")));
        // value(3) gives an empty text when the summary is shorter, so a missing line fails the
        // comparison without reading out of range.
        EXPECT_EQ(report().summary.value(3), u8("المتبقي: ") + label("debt-result-total-amount"));
    }
}

} // namespace
} // namespace rarade::test

namespace rarade::test {
namespace {

using DebtInTheHubTest = DebtPageTest;

TEST_F(DebtInTheHubTest, TheHubOpensTheFirstExampleAndItsResultCarriesTheReportRowAndTheLawLink)
{
    FakeLinkOpener opener;
    ZezivCalculatorsPageOptions options;
    options.linkOpener = opener.opener();
    ZezivCalculatorsPage &hub = open<ZezivCalculatorsPage>(std::move(options));
    // The hub loads asynchronously, and its views are asked for only once loading has ended.
    ASSERT_TRUE(settlesWithoutWaiting([&hub] { return !hub.controller().loading(); }));
    auto *view = qobject_cast<DebtCalculatorView *>(hub.view(QStringLiteral("debt")));
    ASSERT_TRUE(view) << "the debt calculator stands at the hub's first position";
    DebtWorkspace &workspace = hub.controller().debtWorkspace();
    EXPECT_EQ(workspace.step(), 0);
    // The workspace starts filled with the "multiple" example, which is why the result step can be
    // opened below without any input.
    EXPECT_EQ(workspace.portfolio(), *json::find(debtExamples(), "multiple"));
    EXPECT_TRUE(view->findChild<QWidget *>(QStringLiteral("debt-step-0")));

    workspace.openStep(3);
    for (const char *action : { "calculator-print", "calculator-share-pdf", "calculator-save-image" }) {
        EXPECT_TRUE(view->findChild<QPushButton *>(QLatin1String(action))) << action;
    }
    QPushButton *law = view->findChild<QPushButton *>(QStringLiteral("debt-open-law"));
    ASSERT_TRUE(law);
    law->click();
    ASSERT_TRUE(settlesWithoutWaiting([&] { return !opener.opened.isEmpty(); }));
    EXPECT_EQ(opener.opened.front().path(), QStringLiteral("/p/2013/rd2013029/"));
}

} // namespace
} // namespace rarade::test
