/*
 * Drives the debt calculator page through its four steps and checks what the editors show and what
 * the workspace then holds. A test acts either through the widgets, with type, choose and click,
 * or straight on the workspace through ws(), and the page follows both. Inputs are looked up by
 * names that carry the form revision, so a lookup after a choice finds the input of the current
 * form, and a pointer kept from before tells whether it was built again. The example starts with
 * debts d1 and d5 and one payment, p7, so the first payment added is p8.
 */
#include "app/calculators/zeziv_debt_engine.h"
#include "tests/calculators/pages/debt_page_fixture.h"

#include "tests/support/run_to_end.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace rarade::test {
namespace {

// The notice expected once a debt that payments point to is removed: the amounts stay for review
// and aren't moved to another target.
const char *const targetReleased
    = "تغيّر نطاق الديون أو حُذف هدف تخصيص. بقيت المبالغ المتأثرة للمراجعة دون نقلها إلى هدف آخر.";

using DebtEditorsTest = DebtPageTest;

TEST_F(DebtEditorsTest, OpensOnTheFirstExampleAtTheFirstStepRightToLeft)
{
    DebtPage &page = openPage();
    EXPECT_EQ(ws().step(), 0);
    EXPECT_EQ(combo(QStringLiteral("active"))->currentText(), u8("قرض شخصي"));
    // name() gives the colour as #rrggbb without alpha, the form searched for in the style sheets.
    // Only the label of the current step may contain it.
    const QString red = QColor::fromRgba(0xFFBA202B).name();
    const char *const steps[] = { "1 · الديون", "2 · الأقساط", "3 · الدفعات", "4 · النتيجة" };
    for (int step = 0; step < 4; ++step) {
        const QLabel *shown = page.findChild<QLabel *>(QStringLiteral("debt-step-%1").arg(step));
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->text(), u8(steps[step]));
        EXPECT_EQ(shown->styleSheet().contains(red), step == 0) << step;
    }
    EXPECT_TRUE(laidOutRightToLeft(&page));
    for (const char *key : { "principal-d1", "title-d1" }) {
        QLineEdit *edit = input(QLatin1String(key));
        ASSERT_TRUE(edit) << key;
        // Amounts are typed left to right with a numeric keyboard hint even on a right-to-left
        // page, while titles follow the page.
        const bool amount = QLatin1String(key).startsWith(QLatin1String("principal"));
        EXPECT_EQ(edit->layoutDirection(), amount ? Qt::LeftToRight : Qt::RightToLeft) << key;
        EXPECT_EQ(edit->inputMethodHints(), amount ? Qt::ImhFormattedNumbersOnly : Qt::ImhNone) << key;
    }
    EXPECT_FALSE(keyed("debt-refresh-rules")) << "no rule fetcher, no refresh button";
    EXPECT_EQ(combo(QStringLiteral("example"))->currentText(), u8("اختر حالة لتجربتها"));
}

TEST_F(DebtEditorsTest, StepZeroIsLeftOnlyWithValidDebtsBetweenTheSameParties)
{
    openPage();
    struct Case {
        const char *name;
        const char *key;
        QString text;
        bool next;
    };
    // The cases run on one open page and what they type stays, so the order matters. The valid
    // 40-character title comes last of the titles, or the principal cases would be blocked by the
    // title. The valid 12.5 comes last of all, which leaves sameParties as the only reason for the
    // button to be disabled afterwards.
    const Case cases[] = {
        { "41 characters", "title-d1", QString(41, u'a'), false },
        { "spaces only", "title-d1", QStringLiteral("   "), false },
        { "40 characters", "title-d1", QString(40, u'a'), true },
        { "principal 0", "principal-d1", QStringLiteral("0"), false },
        { "principal 0.000", "principal-d1", QStringLiteral("0.000"), false },
        { "principal 12.5", "principal-d1", QStringLiteral("12.5"), true },
    };
    for (const Case &c : cases) {
        type(QLatin1String(c.key), c.text);
        ASSERT_TRUE(keyed("calculator-next"));
        EXPECT_EQ(keyed("calculator-next")->isEnabled(), c.next) << c.name;
    }
    choose(QStringLiteral("sameParties"), QStringLiteral("no"));
    EXPECT_FALSE(keyed("calculator-next")->isEnabled());
    EXPECT_TRUE(labels().contains(u8("هذه التجربة للديون بين الطرفين نفسيهما وبالريال العماني.")));
}

TEST_F(DebtEditorsTest, ABrokenPaymentBlocksOnlyThePaymentsStep)
{
    openPage();
    // A new payment is incomplete, yet the debts and instalments steps can still be left; only the
    // payments step holds the user back.
    ws().addPayment();
    click(keyed("calculator-next"));
    ASSERT_EQ(ws().step(), 1);
    EXPECT_TRUE(keyed("calculator-next")->isEnabled());
    click(keyed("calculator-next"));
    ASSERT_EQ(ws().step(), 2);
    EXPECT_FALSE(keyed("calculator-next")->isEnabled());
    EXPECT_EQ(keyed("calculator-next")->text(), u8("عرض النتيجة"));
    EXPECT_TRUE(labels().contains(u8("راجع تاريخ ومبلغ وطريقة تخصيص كل دفعة.")));
}

TEST_F(DebtEditorsTest, TheResultWaitsForTheRuleCheck)
{
    // Holds the request open until answer() is called, which lets the test look at the page while
    // the check is running.
    ScriptedFetcher server;
    openPage({ .fetcher = server.fetcher() });
    ws().openStep(2);
    ASSERT_TRUE(keyed("calculator-next")->isEnabled());
    QPushButton *refresh = keyed("debt-refresh-rules");
    ASSERT_TRUE(refresh);
    click(refresh);
    EXPECT_EQ(server.calls, 1);
    // The buttons are looked up again after the click and not reached through refresh, so the test
    // doesn't depend on the old button still being there.
    EXPECT_FALSE(keyed("debt-refresh-rules")->isEnabled()) << "while checking";
    EXPECT_FALSE(keyed("calculator-next")->isEnabled());
    // A version that is text and not a number makes the catalogue invalid. That blocks the result
    // but leaves refreshing possible, so the user can try again.
    server.answer(Json::object({ { "version", "broken" } }));
    ASSERT_TRUE(settlesWithoutWaiting([&] { return !page_->rules.checkingRules(); }));
    EXPECT_TRUE(page_->rules.rulesInvalid());
    EXPECT_FALSE(keyed("calculator-next")->isEnabled()) << "refused rules";
    EXPECT_TRUE(keyed("debt-refresh-rules")->isEnabled());
    EXPECT_TRUE(labels().contains(u8("حزمة القواعد غير صالحة؛ النتيجة موقوفة.")));

    click(keyed("debt-refresh-rules"));
    // This catalogue is valid, so rulesInvalid() clears, but its revision is suspended for the
    // date in use and the result stays blocked for that other reason.
    server.answer(debtCatalogWith("SUSPENDED"));
    ASSERT_TRUE(settlesWithoutWaiting([&] { return !page_->rules.checkingRules(); }));
    EXPECT_FALSE(page_->rules.rulesInvalid());
    EXPECT_FALSE(keyed("calculator-next")->isEnabled()) << "a suspended revision for the date";
    ws().openStep(1);
    // The date is edited on step 1, hence the move there and back. The last day of 2025 lies
    // before the suspended revision, so the result opens up without another fetch.
    type(QStringLiteral("asOf"), QStringLiteral("2025-12-31"));
    ws().openStep(2);
    EXPECT_TRUE(keyed("calculator-next")->isEnabled()) << "before the suspension";
}

TEST_F(DebtEditorsTest, ARefreshStartedFromAPanelThatGoesStillReachesTheRules)
{
    ScriptedFetcher server;
    openPage({ .fetcher = server.fetcher() });
    click(keyed("debt-refresh-rules"));
    ASSERT_EQ(server.calls, 1);
    // The hub drops the panel; the rules are the hub's and outlive it.
    delete page_->view;
    // The destructor of DebtPage deletes view too; with the pointer cleared it deletes null, which
    // does nothing, instead of the same panel twice.
    page_->view = nullptr;
    server.answer(debtCatalogWith("ACTIVE"));
    ASSERT_TRUE(settlesWithoutWaiting([&] { return !page_->rules.checkingRules(); }));
    EXPECT_FALSE(page_->rules.rulesInvalid());
    // The answer arrived with no panel left to receive it, so fresh rules here show that the
    // request belongs to the rules and not to the view.
    EXPECT_FALSE(page_->rules.rulePolicy().stale());
}

TEST_F(DebtEditorsTest, TheExamplesPickerLoadsAnExampleAndShowsItsResult)
{
    openPage();
    ws().selectDebt(QStringLiteral("d5"));
    // Removing d5 raises the notice, which gives the example loaded further down something to
    // clear.
    click(u8("حذف هذا الدين"));
    ASSERT_EQ(noteText("debt-notice"), u8(targetReleased));
    const int revision = ws().formRevision();
    // The placeholder entry has an empty code. Choosing it must neither load an example nor build
    // the form again, so the revision and the one remaining debt are unchanged.
    choose(QStringLiteral("example"), QString());
    EXPECT_EQ(ws().formRevision(), revision) << "the placeholder changes nothing";
    EXPECT_EQ(ws().debtCount(), 1);

    // Kept only to compare addresses. It isn't read after the example loads, since the input may
    // be gone by then.
    QLineEdit *before = input(QStringLiteral("principal-d1"));
    choose(QStringLiteral("example"), QStringLiteral("noSpill"));
    // Loading an example goes straight to the result, and the picker falls back to its
    // placeholder, ready for the next choice.
    EXPECT_EQ(ws().step(), 3);
    EXPECT_FALSE(page_->findChild<QWidget *>(QStringLiteral("debt-notice")));
    EXPECT_EQ(combo(QStringLiteral("example"))->currentText(), u8("اختر حالة لتجربتها"));
    EXPECT_TRUE(page_->findChild<QWidget *>(QStringLiteral("debt-result-total")));
    click(u8("تعديل الديون والأقساط"));
    QLineEdit *after = input(QStringLiteral("principal-d1"));
    ASSERT_TRUE(after);
    EXPECT_NE(after, before);
    // The principal of d1 in the noSpill example, which shows that the new input was filled from
    // the loaded data.
    EXPECT_EQ(after->text(), QStringLiteral("200"));
}

TEST_F(DebtEditorsTest, TheNoticeStaysThroughEditsAndTabsButNotForTargetsStillToChoose)
{
    openPage();
    ws().addPayment();
    ws().openStep(2);
    // The mode is set but no debt chosen yet. Such an open target shows a placeholder and must not
    // raise the notice, which is for targets that were lost. The split line below repeats this
    // with a debt chosen and its item still open.
    choose(QStringLiteral("payment-mode-p8"), QStringLiteral("debt"));
    EXPECT_EQ(combo(QStringLiteral("payment-debt-p8"))->currentText(), u8("اختر الدين"));
    choose(QStringLiteral("payment-mode-p8"), QStringLiteral("split"));
    click(u8("إضافة تخصيص"));
    choose(QStringLiteral("split-debt-p8-0"), QStringLiteral("d1"));
    EXPECT_EQ(combo(QStringLiteral("split-item-p8-0"))->currentText(), u8("اختر الوجهة"));
    EXPECT_FALSE(page_->findChild<QWidget *>(QStringLiteral("debt-notice")));

    ws().openStep(0);
    // The debt on show is d1, which the split line of p8 now points to, so removing it loses a
    // target. d5 remains and is the one edited next.
    click(u8("حذف هذا الدين"));
    ASSERT_EQ(noteText("debt-notice"), u8(targetReleased));
    type(QStringLiteral("title-d5"), QStringLiteral("x"));
    // Forward and back again, to show that the notice outlives a change of step as well as typing.
    click(keyed("calculator-next"));
    click(u8("السابق"));
    EXPECT_EQ(noteText("debt-notice"), u8(targetReleased));
}

// On the payments tab a choice builds again only the payment it changed: the others' cards stay,
// their inputs named for the new revision, typed into in place and refreshing what they feed.
TEST_F(DebtEditorsTest, APaymentsChoiceKeepsTheOtherPaymentsCards)
{
    openPage();
    ws().addPayment();
    ws().addPayment();
    ws().openStep(2);
    const Json &payments = *json::find(ws().portfolio(), "payments");
    ASSERT_GE(payments.size(), 2u);
    const QString changed = json::text(payments[0], "id").value();
    const QString kept = json::text(payments[1], "id").value();
    // A pending payment has no debt picker. The picker that turns up after the later choice
    // therefore proves that this card was built again.
    ws().setPaymentMode(changed, QStringLiteral("pending"));
    ASSERT_FALSE(combo(QStringLiteral("payment-debt-") + changed));
    choose(QStringLiteral("payment-mode-") + kept, QStringLiteral("split"));
    click(u8("إضافة تخصيص"));
    QLineEdit *amount = input(QStringLiteral("payment-amount-") + kept);
    QLineEdit *split = input(QStringLiteral("split-amount-") + kept + QStringLiteral("-0"));
    ASSERT_TRUE(amount);
    ASSERT_TRUE(split);
    // Taken after the setup, so that the growth checked below comes from the one choice that
    // follows.
    const int revision = ws().formRevision();

    choose(QStringLiteral("payment-mode-") + changed, QStringLiteral("debt"));
    EXPECT_GT(ws().formRevision(), revision);
    // input() searches under the new revision, so finding the old pointer means that the widget
    // was kept and renamed. A rebuilt card would give another address, and one left with its old
    // name wouldn't be found.
    EXPECT_EQ(input(QStringLiteral("payment-amount-") + kept), amount);
    EXPECT_EQ(input(QStringLiteral("split-amount-") + kept + QStringLiteral("-0")), split);
    ASSERT_TRUE(combo(QStringLiteral("payment-debt-") + changed));
    EXPECT_TRUE(combo(QStringLiteral("payment-debt-") + changed)->isVisibleTo(page_));
    // The picker named for the old revision must be gone from the changed card, or two sets of
    // inputs for one payment would exist.
    EXPECT_FALSE(page_->findChild<QComboBox *>(
        QString::number(revision) + QStringLiteral("-payment-mode-") + changed));

    type(split, QStringLiteral("7"));
    EXPECT_EQ(input(QStringLiteral("split-amount-") + kept + QStringLiteral("-0")), split);
    // Amounts are counted in thousandths: 7 typed is 7000, shown as 7.000. The sum label belongs
    // to the kept card, so it must still follow the typing.
    EXPECT_TRUE(labels().contains(u8("مجموع التخصيصات: ") + debtAmount(7000) + u8(" ر.ع.")))
        << labels().join(QLatin1Char('|')).toStdString();
    type(amount, QStringLiteral("12"));
    // payments refers into the workspace's portfolio, so this reads the amount as it stands after
    // the typing.
    EXPECT_EQ(json::text(payments[1], "amount"), QStringLiteral("12"));
    EXPECT_TRUE(test::laidOutRightToLeft(page_));
}

TEST_F(DebtEditorsTest, TypingKeepsTheInputAndAnyChoiceBuildsAllAfresh)
{
    openPage();
    ws().selectDebt(QStringLiteral("d5"));
    ws().setSource(QStringLiteral("judgment"));
    ws().setSource(QStringLiteral("invoice"));
    // The changes above bring the revision to 3, which is why the names below can be spelled out.
    // Searching by the literal name, and not through input(), shows that typing leaves the
    // revision alone.
    ASSERT_EQ(ws().formRevision(), 3);
    QLineEdit *principal = page_->findChild<QLineEdit *>(QStringLiteral("3-principal-d5"));
    ASSERT_TRUE(principal);
    principal->setFocus();
    ASSERT_TRUE(principal->hasFocus());
    // With the cursor after the first digit of 500, typing 7 gives 5700 and moves the cursor to 2.
    // A rebuilt or refilled input would lose the cursor or the focus.
    principal->setCursorPosition(1);
    QTest::keyClick(principal, Qt::Key_7);
    EXPECT_EQ(page_->findChild<QLineEdit *>(QStringLiteral("3-principal-d5")), principal);
    EXPECT_EQ(principal->text(), QStringLiteral("5700"));
    EXPECT_EQ(principal->cursorPosition(), 2);
    EXPECT_TRUE(principal->hasFocus());
    type(QStringLiteral("title-d5"), QStringLiteral("Garage"));
    EXPECT_EQ(shownText(combo(QStringLiteral("active"))->currentText()), QStringLiteral("Garage"))
        << "the picker shows the name as typed";

    // A choice raises the revision to 4: the input named for 3 is gone and its successor holds the
    // typed 5700, so the text was kept in the workspace and not just in the widget.
    choose(QStringLiteral("source-d5"), QStringLiteral("other"));
    EXPECT_FALSE(page_->findChild<QLineEdit *>(QStringLiteral("3-principal-d5")));
    ASSERT_TRUE(page_->findChild<QLineEdit *>(QStringLiteral("4-principal-d5")));
    EXPECT_EQ(
        page_->findChild<QLineEdit *>(QStringLiteral("4-principal-d5"))->text(), QStringLiteral("5700"));
}

TEST_F(DebtEditorsTest, AddButtonsDisappearAtTheLimits)
{
    openPage();
    struct Case {
        const char *name;
        // Brings newly loaded examples up to the limit, or to one short of it.
        std::function<void(DebtWorkspace &)> fill;
        int step;
        const char *button;
        bool present;
    };
    // Acts on the selected debt, which is d1 after loading. With 35 instalments there and the
    // single one of d5, the total is 36.
    const auto monthly = [](DebtWorkspace &workspace, const char *count) {
        workspace.setScheduleMode(QStringLiteral("monthly"));
        workspace.setPrincipal(QStringLiteral("3600"));
        workspace.setCount(QLatin1String(count));
    };
    // Switching to custom after a monthly schedule keeps its 35 rows as single ones that can be
    // added to and removed.
    const auto custom = [&](DebtWorkspace &workspace) {
        monthly(workspace, "35");
        workspace.setScheduleMode(QStringLiteral("custom"));
    };
    // The limits are tried from both sides. Two debts to begin with plus four make six and the
    // button goes; plus three make five and it stays. One payment plus 19 makes 20, plus 18 makes
    // 19. Instalments are counted over all debts together, so d5 can't grow while d1 holds 35, and
    // a full count also stops a new debt from being added.
    const Case cases[] = {
        { "six debts",
            [](DebtWorkspace &w) {
                for (int i = 0; i < 4; ++i)
                    w.addDebt();
            },
            0, "إضافة دين", false },
        { "five debts",
            [](DebtWorkspace &w) {
                for (int i = 0; i < 3; ++i)
                    w.addDebt();
            },
            0, "إضافة دين", true },
        { "36 instalments", [&](DebtWorkspace &w) { monthly(w, "35"); }, 0, "إضافة دين", false },
        { "one debt", [](DebtWorkspace &w) { w.removeDebt(); }, 0, "حذف هذا الدين", false },
        { "36 instalments, 35 of them here", custom, 1, "إضافة قسط", false },
        { "36 instalments, most on another debt",
            [&](DebtWorkspace &w) {
                monthly(w, "35");
                w.selectDebt(QStringLiteral("d5"));
                w.setScheduleMode(QStringLiteral("custom"));
            },
            1, "إضافة قسط", false },
        { "35 instalments",
            [&](DebtWorkspace &w) {
                custom(w);
                w.removeInstalment(debtText(json::find(*w.debt(), "items")->front(), "id"));
            },
            1, "إضافة قسط", true },
        { "20 payments",
            [](DebtWorkspace &w) {
                for (int i = 0; i < 19; ++i)
                    w.addPayment();
            },
            2, "إضافة دفعة", false },
        { "19 payments",
            [](DebtWorkspace &w) {
                for (int i = 0; i < 18; ++i)
                    w.addPayment();
            },
            2, "إضافة دفعة", true },
        { "30 lines",
            [](DebtWorkspace &w) {
                w.addPayment();
                const QString id = debtText(json::find(w.portfolio(), "payments")->back(), "id");
                w.setPaymentMode(id, QStringLiteral("split"));
                for (int i = 0; i < 30; ++i) {
                    w.addSplit(id);
                }
            },
            2, "إضافة تخصيص", false },
    };
    for (const Case &c : cases) {
        // Loaded again for every case, so that the counts start from the same two debts and one
        // payment and not from what the last case left.
        ws().loadExamples(debtExamples());
        c.fill(ws());
        ws().openStep(c.step);
        EXPECT_EQ(button(u8(c.button)) != nullptr, c.present) << c.name;
    }
}

TEST_F(DebtEditorsTest, SchedulesAreEditedAddedAndRemovedOnTheirTab)
{
    openPage();
    ws().openStep(1);
    click(keyed("calculator-add-debt"));
    EXPECT_EQ(ws().step(), 0) << "a new debt is shown for editing";
    EXPECT_EQ(combo(QStringLiteral("active"))->currentData().toString(), ws().selectedDebtId());
    ws().openStep(1);
    // Removes the debt just added, so the selection returns to d1; unlike adding, deleting keeps
    // the user on the instalments step.
    click(u8("حذف هذا الدين"));
    EXPECT_EQ(ws().step(), 1);
    EXPECT_EQ(combo(QStringLiteral("active"))->currentData().toString(), QStringLiteral("d1"));

    ws().openStep(0);
    choose(QStringLiteral("mode-d1"), QStringLiteral("custom"));
    ws().openStep(1);
    // The button is searched for again in each round, since removing a row changes the form. The
    // loop ends when no row offers removal.
    while (button(u8("حذف القسط"))) {
        click(u8("حذف القسط"));
    }
    click(u8("إضافة قسط"));
    click(u8("إضافة قسط"));
    const Json &items = *json::find(*ws().debt(), "items");
    const QString first = debtText(items[0], "id");
    const QString second = debtText(items[1], "id");
    type(u8("amount-") + first, QStringLiteral("100.5"));
    type(u8("amount-") + second, QStringLiteral("0"));
    // Takes the principal from the sum of the rows, but not while a row holds 0, so the first
    // press leaves 300 as it was.
    click(u8("مطابقة أصل الدين مع الجدول"));
    EXPECT_EQ(debtText(*ws().debt(), "principal"), QStringLiteral("300")) << "a zero row changes nothing";
    type(u8("amount-") + second, QStringLiteral("200.25"));
    // 100.5 + 200.25 = 300.75, written with three decimals. The second press then copies it into
    // the principal.
    EXPECT_TRUE(labels().contains(u8("مجموع الجدول: 300.750 ر.ع.")));
    click(u8("مطابقة أصل الدين مع الجدول"));
    ws().openStep(0);
    EXPECT_EQ(input(QStringLiteral("principal-d1"))->text(), QStringLiteral("300.750"));

    choose(QStringLiteral("mode-d1"), QStringLiteral("monthly"));
    type(QStringLiteral("principal-d1"), QStringLiteral("1000"));
    ws().openStep(1);
    type(QStringLiteral("count-d1"), QStringLiteral("abc"));
    // Text that isn't a number is stored as a count of 0, but the three rows built before stay
    // until a usable count arrives.
    EXPECT_EQ(json::find(*ws().debt(), "count")->get<int>(), 0);
    EXPECT_EQ(json::find(*ws().debt(), "items")->size(), 3u) << "the schedule stays";
    type(QStringLiteral("count-d1"), QStringLiteral("3"));
    ws().openStep(3);
    QStringList rows;
    for (QLabel *row : page_->findChildren<QLabel *>(QStringLiteral("debt-instalment-row"))) {
        // Drops the first line of the row's text and keeps the amounts on the lines below it.
        rows.append(shownText(row->text()).section(u'\n', 1));
    }
    // 1000 over 3 months is 333.333 each, which leaves 0.001 over; the last instalment takes it,
    // so the rows add up to exactly 1000.000. Only the first three rows are compared, because
    // those of the other debt may follow.
    EXPECT_EQ(rows.mid(0, 3),
        QStringList({ u8("القسط 333.333 · المطبق 0.000 · المتبقي 333.333"),
            u8("القسط 333.333 · المطبق 0.000 · المتبقي 333.333"),
            u8("القسط 333.334 · المطبق 0.000 · المتبقي 333.334") }));
}

TEST_F(DebtEditorsTest, AModeChosenAgainKeepsTheLinesAndAnotherModeEmptiesThem)
{
    openPage();
    ws().addPayment();
    ws().openStep(2);
    choose(QStringLiteral("payment-mode-p8"), QStringLiteral("split"));
    click(u8("إضافة تخصيص"));
    choose(QStringLiteral("split-debt-p8-0"), QStringLiteral("d1"));
    // The placeholder comes first, then the debt as a whole, then its instalments by number and
    // date. shownText() removes the direction marks around the dates, which would otherwise break
    // the comparison.
    const QStringList expected = { u8("اختر الوجهة"), u8("الدين: الأقدم أولًا ثم القادم"),
        u8("القسط 1 · 2026-01-15"), u8("القسط 2 · 2026-02-15"), u8("القسط 3 · 2026-03-15") };
    QStringList offered;
    for (int i = 0; i < combo(QStringLiteral("split-item-p8-0"))->count(); ++i) {
        offered.append(shownText(combo(QStringLiteral("split-item-p8-0"))->itemText(i)));
    }
    EXPECT_EQ(offered, expected);
    choose(QStringLiteral("split-item-p8-0"), QStringLiteral("i3"));
    type(QStringLiteral("split-amount-p8-0"), QStringLiteral("5"));
    click(u8("إضافة تخصيص"));
    // A line whose amount can't be read adds nothing, so the sum stays at the 5.000 of the first
    // line.
    type(QStringLiteral("split-amount-p8-1"), QStringLiteral("abc"));
    EXPECT_TRUE(labels().contains(u8("مجموع التخصيصات: 5.000 ر.ع.")));

    // The entry already shown is picked again, which still counts as a choice. Handling it as a
    // change would empty the two lines, or reset the target i3 when the same debt is picked.
    choose(QStringLiteral("payment-mode-p8"), QStringLiteral("split"));
    choose(QStringLiteral("split-debt-p8-0"), QStringLiteral("d1"));
    EXPECT_EQ(json::find(json::find(ws().portfolio(), "payments")->back(), "splits")->size(), 2u);
    EXPECT_EQ(combo(QStringLiteral("split-item-p8-0"))->currentData().toString(), QStringLiteral("i3"));

    // A truly different mode drops the lines from the stored payment too, not only from the page.
    choose(QStringLiteral("payment-mode-p8"), QStringLiteral("all"));
    EXPECT_TRUE(json::find(json::find(ws().portfolio(), "payments")->back(), "splits")->empty());
    EXPECT_FALSE(combo(QStringLiteral("split-debt-p8-0")));
}

TEST_F(DebtEditorsTest, DeletingAPaymentRenumbersTheOthers)
{
    openPage();
    ws().addPayment();
    ws().addPayment();
    ws().openStep(2);
    // Collects the card headings in tree order, so that the comparison covers both the numbers and
    // their sequence.
    const auto numbers = [&] {
        QStringList shown;
        for (const QString &text : labels()) {
            if (text.startsWith(u8("دفعة "))) {
                shown.append(text);
            }
        }
        return shown;
    };
    ASSERT_EQ(numbers(), QStringList({ u8("دفعة 1"), u8("دفعة 2"), u8("دفعة 3") }));
    // Three buttons carry this text and button() returns the first, which belongs to p7. The
    // headings count up from 1 again while p8 keeps its id, so numbers are positions and not
    // identities.
    click(u8("حذف الدفعة"));
    EXPECT_EQ(numbers(), QStringList({ u8("دفعة 1"), u8("دفعة 2") }));
    EXPECT_TRUE(input(QStringLiteral("payment-amount-p8")));
    EXPECT_FALSE(input(QStringLiteral("payment-amount-p7")));
}

} // namespace
} // namespace rarade::test
