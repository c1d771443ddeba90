#include "app/calculators/debt_workspace.h"
#include "app/calculators/zeziv_debt_engine.h"
#include "app/core/errors.h"
#include "tests/calculators/debt_fixtures.h"
#include "tests/calculators/debt_workspace_fixture.h"
#include "tests/calculators/scripted_fetcher.h"
#include "tests/support/run_to_end.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <set>

namespace rarade {
namespace {

using test::ScriptedFetcher;

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

using Workspace = test::DebtWorkspaceFixture;
using test::debtCatalogWith;

const char *const targetReleased
    = "تغيّر نطاق الديون أو حُذف هدف تخصيص. بقيت المبالغ المتأثرة للمراجعة دون نقلها إلى هدف آخر.";

TEST(DebtWorkspaceTest, StartsOnTheFirstExampleAndRefusesAnUnusableOne)
{
    Workspace w;
    EXPECT_EQ(w.workspace.step(), 0);
    EXPECT_EQ(w.workspace.formRevision(), 0);
    EXPECT_EQ(w.workspace.selectedDebtId(), u8("d1"));
    EXPECT_EQ(w.workspace.portfolio(), *json::find(test::debtExamples(), "multiple"));

    struct Case {
        const char *name;
        std::function<void(Json &)> spoil;
    };
    const Case cases[] = {
        { "no multiple", [](Json &examples) { examples.erase("multiple"); } },
        { "no debt", [](Json &examples) { examples["multiple"]["debts"] = Json::array(); } },
        { "debts not a list", [](Json &examples) { examples["multiple"]["debts"] = "d1"; } },
        { "id not a text", [](Json &examples) { examples["multiple"]["debts"][0]["id"] = 1; } },
        { "not an object", [](Json &examples) { examples = Json::array(); } },
    };
    for (const Case &c : cases) {
        Json examples = test::debtExamples();
        c.spoil(examples);
        DebtRuleController rules(RuleFetcher {});
        DebtWorkspace workspace(rules);
        EXPECT_THROW(workspace.loadExamples(examples), FormatError) << c.name;
        EXPECT_EQ(workspace.debtCount(), 0) << c.name;
    }
}

TEST(DebtWorkspaceTest, StepZeroNeedsSamePartiesANameAndAPrincipal)
{
    struct Case {
        const char *name;
        const char *title;
        const char *principal;
        bool valid;
    };
    const QString forty(40, u'ن');
    const std::string fortyText = json::toStd(forty);
    const std::string fortyOneText = json::toStd(forty + u'ن');
    const Case cases[] = {
        { "40 characters", fortyText.c_str(), "10", true },
        { "41 characters", fortyOneText.c_str(), "10", false },
        { "spaces only", "   ", "10", false },
        { "principal 0", "دين", "0", false },
        { "principal 0.000", "دين", "0.000", false },
        { "principal unreadable", "دين", "1,000", false },
        { "principal 0.001", "دين", "0.001", true },
    };
    for (const Case &c : cases) {
        Workspace w;
        w.workspace.setTitle(u8(c.title));
        w.workspace.setPrincipal(u8(c.principal));
        EXPECT_EQ(w.workspace.validStep(), c.valid) << c.name;
    }

    Workspace w;
    ASSERT_TRUE(w.workspace.validStep());
    w.workspace.setSameParties(u8("no"));
    EXPECT_FALSE(w.workspace.validStep());
    EXPECT_EQ(w.workspace.error(), u8("هذه التجربة للديون بين الطرفين نفسيهما وبالريال العماني."));
    w.workspace.forward();
    EXPECT_EQ(w.workspace.step(), 0) << "an invalid step is not left";
}

TEST(DebtWorkspaceTest, PaymentsCountFromStepTwoOnly)
{
    Workspace w;
    w.workspace.addPayment();
    ASSERT_TRUE(w.workspace.validStep());
    w.workspace.forward();
    ASSERT_EQ(w.workspace.step(), 1);
    EXPECT_TRUE(w.workspace.validStep()) << "a payment without an amount is not looked at on step 1";
    w.workspace.forward();
    ASSERT_EQ(w.workspace.step(), 2);
    EXPECT_FALSE(w.workspace.validStep());
    EXPECT_EQ(w.workspace.error(), u8("راجع تاريخ ومبلغ وطريقة تخصيص كل دفعة."));
}

TEST(DebtWorkspaceTest, TheResultWaitsForRulesThatAllowIt)
{
    Workspace w;
    w.workspace.openStep(2);
    ASSERT_TRUE(w.workspace.validStep());
    EXPECT_EQ(w.workspace.resultState().kind, DebtResultState::Kind::ready);

    Task<> checking = w.rules.refreshRules();
    EXPECT_FALSE(w.workspace.validStep()) << "while the catalogue is fetched";
    EXPECT_EQ(w.workspace.resultState().text, u8("جار التحقق من إصدار القواعد القانونية."));
    w.server.answer(Json::object({ { "version", -1 } }));
    test::runToEnd(std::move(checking));
    ASSERT_TRUE(w.rules.rulesInvalid());
    EXPECT_FALSE(w.workspace.validStep()) << "under a refused catalogue";
    EXPECT_EQ(w.workspace.resultState().text, u8("تعذر التحقق من سلامة حزمة القواعد؛ أوقفت النتيجة."));
    EXPECT_EQ(w.workspace.rulesStatus(), u8("حزمة القواعد غير صالحة؛ النتيجة موقوفة."));

    w.installRules(debtCatalogWith("SUSPENDED"));
    EXPECT_FALSE(w.workspace.validStep()) << "under a suspended revision";
    const DebtResultState blocked = w.workspace.resultState();
    EXPECT_EQ(blocked.kind, DebtResultState::Kind::blocked);
    EXPECT_EQ(blocked.text, u8("أوقفت القواعد للمراجعة القانونية: مراجعة المادة 237"));
    EXPECT_EQ(w.workspace.rulesStatus(), blocked.text);

    w.workspace.setAsOf(u8("2025-12-31"));
    EXPECT_TRUE(w.workspace.validStep()) << "the suspension starts on 2026-01-01; the trial stands before";

    w.workspace.setAsOf(u8("2026-02-3"));
    const DebtResultState failed = w.workspace.resultState();
    EXPECT_EQ(failed.kind, DebtResultState::Kind::failed);
    EXPECT_EQ(failed.text, u8("أدخل تاريخ حساب صحيحًا."));
}

TEST(DebtWorkspaceTest, TheExamplesPickerLoadsOnlyUsableExamples)
{
    Workspace w;
    w.workspace.selectDebt(u8("d5"));
    w.workspace.removeDebt();
    ASSERT_EQ(w.workspace.notice(), u8(targetReleased));
    const Json before = w.workspace.portfolio();
    const int revision = w.workspace.formRevision();

    Json examples = test::debtExamples();
    examples["pending"]["debts"] = Json::array();
    DebtRuleController rules(RuleFetcher {});
    DebtWorkspace spare(rules);
    spare.loadExamples(examples);
    for (const char *code : { "", "absent", "pending" }) {
        spare.chooseExample(u8(code));
        EXPECT_EQ(spare.formRevision(), 0) << code;
        EXPECT_EQ(spare.step(), 0) << code;
    }
    w.workspace.chooseExample(QString());
    EXPECT_EQ(w.workspace.portfolio(), before);
    EXPECT_EQ(w.workspace.notice(), u8(targetReleased));

    w.workspace.chooseExample(u8("split"));
    EXPECT_EQ(w.workspace.step(), 3);
    EXPECT_TRUE(w.workspace.notice().isEmpty());
    EXPECT_EQ(w.workspace.formRevision(), revision + 1);
    EXPECT_EQ(w.workspace.portfolio(), *json::find(test::debtExamples(), "split"));

    w.workspace.setTitle(u8("غير المثال"));
    w.workspace.chooseExample(u8("split"));
    EXPECT_EQ(json::text(w.debts().front(), "title"), u8("إيجار المحل"))
        << "the loaded examples stay as read";

    const DebtChoices choices = w.workspace.exampleChoices();
    ASSERT_EQ(choices.size(), 8u);
    EXPECT_EQ(choices.front(), std::make_pair(QString(), u8("اختر حالة لتجربتها")));
}

TEST(DebtWorkspaceTest, TheNoticeComesOnlyFromReleasedTargetsAndStaysUntilAnExample)
{
    Workspace w;
    w.workspace.addPayment();
    const QString id = w.firstPaymentId();
    w.workspace.setPaymentMode(id, u8("debt"));
    w.workspace.setPaymentMode(id, u8("split"));
    w.workspace.addSplit(id);
    w.workspace.setSplitDebt(id, 0, u8("d5"));
    EXPECT_TRUE(w.workspace.notice().isEmpty()) << "targets still to choose are not released targets";

    w.workspace.setSplitTarget(id, 0, u8("i6"));
    w.workspace.selectDebt(u8("d5"));
    w.workspace.removeDebt();
    EXPECT_EQ(w.workspace.notice(), u8(targetReleased));
    const Json &line = (*json::find(w.payments().front(), "splits")).front();
    EXPECT_EQ(json::text(line, "debtId"), QString());
    EXPECT_EQ(json::text(line, "instId"), QString());

    w.workspace.setAsOf(u8("2026-07-01"));
    w.workspace.forward();
    w.workspace.back();
    w.workspace.setSameParties(u8("yes"));
    EXPECT_EQ(w.workspace.notice(), u8(targetReleased));
    w.workspace.chooseExample(u8("pending"));
    EXPECT_TRUE(w.workspace.notice().isEmpty());
}

TEST(DebtWorkspaceTest, TheReleasedTargetsOfEachEdit)
{
    struct Case {
        const char *name;
        std::function<void(DebtWorkspace &, const QString &payment)> prepare;
        std::function<void(DebtWorkspace &)> edit;
        bool notice;
    };
    const Case cases[] = {
        { "adding a debt releases an all-debts payment",
            [](DebtWorkspace &ws, const QString &p) { ws.setPaymentMode(p, u8("all")); },
            [](DebtWorkspace &ws) { ws.addDebt(); }, true },
        { "a typed edit leaves an all-debts payment",
            [](DebtWorkspace &ws, const QString &p) { ws.setPaymentMode(p, u8("all")); },
            [](DebtWorkspace &ws) { ws.setTitle(u8("x")); }, false },
        { "custom to monthly gives new instalment ids",
            [](DebtWorkspace &ws, const QString &p) {
                ws.setScheduleMode(u8("custom"));
                ws.setPaymentMode(p, u8("split"));
                ws.addSplit(p);
                ws.setSplitDebt(p, 0, u8("d1"));
                ws.setSplitTarget(p, 0, u8("i2"));
            },
            [](DebtWorkspace &ws) { ws.setScheduleMode(u8("monthly")); }, true },
        { "monthly to custom keeps them",
            [](DebtWorkspace &ws, const QString &p) {
                ws.setPaymentMode(p, u8("split"));
                ws.addSplit(p);
                ws.setSplitDebt(p, 0, u8("d1"));
                ws.setSplitTarget(p, 0, u8("i2"));
            },
            [](DebtWorkspace &ws) { ws.setScheduleMode(u8("custom")); }, false },
        { "a new principal keeps the ids position by position",
            [](DebtWorkspace &ws, const QString &p) {
                ws.setPaymentMode(p, u8("split"));
                ws.addSplit(p);
                ws.setSplitDebt(p, 0, u8("d1"));
                ws.setSplitTarget(p, 0, u8("i4"));
            },
            [](DebtWorkspace &ws) { ws.setPrincipal(u8("600")); }, false },
    };
    for (const Case &c : cases) {
        Workspace w;
        w.workspace.addPayment();
        c.prepare(w.workspace, w.firstPaymentId());
        ASSERT_TRUE(w.workspace.notice().isEmpty()) << c.name;
        c.edit(w.workspace);
        EXPECT_EQ(!w.workspace.notice().isEmpty(), c.notice) << c.name;
    }
}

TEST(DebtWorkspaceTest, InputNamesChangeOnlyWithStructuralEdits)
{
    Workspace w;
    int structural = 0;
    int typed = 0;
    QObject::connect(
        &w.workspace, &DebtWorkspace::changed, [&](bool rebuild) { ++(rebuild ? structural : typed); });
    w.workspace.selectDebt(u8("d5"));
    w.workspace.setSource(u8("invoice"));
    w.workspace.setSource(u8("judgment"));
    ASSERT_EQ(w.workspace.formRevision(), 3);
    EXPECT_EQ(w.workspace.inputName(u8("principal-d5")), u8("3-principal-d5"));
    w.workspace.setPrincipal(u8("12"));
    w.workspace.setAsOf(u8("2026-06-01"));
    w.workspace.forward();
    EXPECT_EQ(w.workspace.formRevision(), 3);
    w.workspace.setSameParties(u8("yes"));
    EXPECT_EQ(w.workspace.inputName(u8("principal-d5")), u8("4-principal-d5"));
    EXPECT_EQ(structural, 4);
    EXPECT_EQ(typed, 3);
}

TEST(DebtWorkspaceTest, AddButtonsStopAtTheLimits)
{
    struct Case {
        const char *name;
        std::function<void(DebtWorkspace &)> fill;
        bool debt, removeDebt, instalment, payment, split;
    };
    const auto payments = [](DebtWorkspace &ws, int count) {
        for (int i = 0; i < count; ++i) {
            ws.addPayment();
        }
    };
    const auto monthly = [](DebtWorkspace &ws, const char *count) {
        ws.setScheduleMode(u8("monthly"));
        ws.setPrincipal(u8("3600"));
        ws.setCount(u8(count));
    };
    const Case cases[] = {
        { "the starting example", [](DebtWorkspace &) {}, true, true, true, true, true },
        { "six debts",
            [](DebtWorkspace &ws) {
                for (int i = 0; i < 4; ++i) {
                    ws.addDebt();
                }
            },
            false, true, true, true, true },
        { "one debt", [](DebtWorkspace &ws) { ws.removeDebt(); }, true, false, true, true, true },
        { "36 instalments, most on another debt",
            [&](DebtWorkspace &ws) {
                monthly(ws, "35");
                ws.selectDebt(u8("d5"));
            },
            false, true, false, true, true },
        { "35 instalments",
            [&](DebtWorkspace &ws) {
                ws.selectDebt(u8("d5"));
                ws.removeDebt();
                monthly(ws, "35");
            },
            true, false, true, true, true },
        { "20 payments", [&](DebtWorkspace &ws) { payments(ws, 20); }, true, true, true, false, true },
        { "30 lines over all payments",
            [&](DebtWorkspace &ws) {
                payments(ws, 2);
                const Json &list = *json::find(ws.portfolio(), "payments");
                for (const Json &payment : list) {
                    const QString id = json::text(payment, "id").value();
                    ws.setPaymentMode(id, u8("split"));
                    for (int i = 0; i < 15; ++i) {
                        ws.addSplit(id);
                    }
                }
            },
            true, true, true, true, false },
    };
    for (const Case &c : cases) {
        Workspace w;
        c.fill(w.workspace);
        EXPECT_EQ(w.workspace.canAddDebt(), c.debt) << c.name;
        EXPECT_EQ(w.workspace.canRemoveDebt(), c.removeDebt) << c.name;
        EXPECT_EQ(w.workspace.canAddInstalment(), c.instalment) << c.name;
        EXPECT_EQ(w.workspace.canAddPayment(), c.payment) << c.name;
        EXPECT_EQ(w.workspace.canAddSplit(), c.split) << c.name;
    }
}

TEST(DebtWorkspaceTest, DebtsAreAddedAndRemovedWhereTheUserIs)
{
    Workspace w;
    w.workspace.openStep(1);
    w.workspace.addDebt();
    EXPECT_EQ(w.workspace.step(), 0) << "the new debt is shown for editing";
    const QString added = w.workspace.selectedDebtId();
    EXPECT_EQ(json::text(*w.workspace.debt(), "id"), added);
    EXPECT_EQ(json::text(w.debts().back(), "id"), added);

    w.workspace.openStep(1);
    w.workspace.removeDebt();
    EXPECT_EQ(w.workspace.step(), 1);
    EXPECT_EQ(w.workspace.selectedDebtId(), u8("d1"));
    EXPECT_EQ(w.debts().size(), 2u);
}

TEST(DebtWorkspaceTest, SchedulesAreGeneratedOrMatchedByHand)
{
    Workspace w;
    w.workspace.setScheduleMode(u8("monthly"));
    w.workspace.setPrincipal(u8("1000"));
    w.workspace.setCount(u8("3"));
    const Json &items = *json::find(*w.workspace.debt(), "items");
    ASSERT_EQ(items.size(), 3u);
    const Json generated = items;
    EXPECT_EQ(json::text(items[2], "amount"), u8("333.334"));

    w.workspace.setCount(u8("abc"));
    EXPECT_EQ(json::find(*w.workspace.debt(), "count")->get<int>(), 0);
    EXPECT_EQ(*json::find(*w.workspace.debt(), "items"), generated)
        << "a count that is not one leaves the schedule";

    w.workspace.setScheduleMode(u8("custom"));
    EXPECT_EQ(*json::find(*w.workspace.debt(), "items"), generated)
        << "monthly to custom keeps the instalments";
    const QString first = json::text(generated[0], "id").value();
    const QString second = json::text(generated[1], "id").value();
    w.workspace.removeInstalment(json::text(generated[2], "id").value());
    w.workspace.setInstalmentAmount(first, u8("100.5"));
    w.workspace.setInstalmentAmount(second, u8("200.25"));
    EXPECT_EQ(w.workspace.scheduleTotal(), 300750);
    w.workspace.matchPrincipalToSchedule();
    EXPECT_EQ(json::text(*w.workspace.debt(), "principal"), u8("300.750"));

    for (const char *spoilt : { "0", "", "x" }) {
        w.workspace.setInstalmentAmount(second, u8(spoilt));
        const int revision = w.workspace.formRevision();
        w.workspace.matchPrincipalToSchedule();
        EXPECT_EQ(json::text(*w.workspace.debt(), "principal"), u8("300.750")) << spoilt;
        EXPECT_EQ(w.workspace.formRevision(), revision) << spoilt;
    }
    EXPECT_EQ(w.workspace.scheduleTotal(), 100500) << "an unreadable amount counts as 0";

    w.workspace.addInstalment();
    const Json &custom = *json::find(*w.workspace.debt(), "items");
    EXPECT_EQ(custom.back(),
        Json::object(
            { { "id", "i" + std::to_string(json::integer(w.workspace.portfolio(), "next").value() - 1) },
                { "due", "2026-06-30" }, { "amount", "" } }));
    while (!json::find(*w.workspace.debt(), "items")->empty()) {
        w.workspace.removeInstalment(
            json::text(json::find(*w.workspace.debt(), "items")->front(), "id").value());
    }
    w.workspace.openStep(1);
    EXPECT_FALSE(w.workspace.validStep()) << "a custom debt without instalments";
    w.workspace.matchPrincipalToSchedule();
    EXPECT_EQ(json::text(*w.workspace.debt(), "principal"), u8("300.750"))
        << "an empty schedule changes nothing";
}

TEST(DebtWorkspaceTest, AModeChoiceStartsThePaymentAfreshOnlyWhenTheModeChanges)
{
    Workspace w;
    w.workspace.addPayment();
    const QString id = w.firstPaymentId();
    w.workspace.setPaymentMode(id, u8("split"));
    w.workspace.addSplit(id);
    w.workspace.setSplitDebt(id, 0, u8("d1"));
    w.workspace.setSplitTarget(id, 0, u8("i2"));
    w.workspace.setSplitAmount(id, 0, u8("5"));
    const Json lines = *json::find(w.payments().front(), "splits");
    const int revision = w.workspace.formRevision();

    w.workspace.setPaymentMode(id, u8("split"));
    w.workspace.setSplitDebt(id, 0, u8("d1"));
    EXPECT_EQ(*json::find(w.payments().front(), "splits"), lines) << "the same choice again keeps the lines";
    EXPECT_EQ(w.workspace.formRevision(), revision);

    w.workspace.setPaymentMode(id, u8("debt"));
    w.workspace.setPaymentDebt(id, u8("d5"));
    w.workspace.setPaymentMode(id, u8("all"));
    EXPECT_EQ(json::text(w.payments().front(), "mode"), u8("all"));
    EXPECT_EQ(json::text(w.payments().front(), "debtId"), QString());
    EXPECT_TRUE(json::find(w.payments().front(), "splits")->empty());
}

TEST(DebtWorkspaceTest, LinesOfferTheirDebtsTargetsAndAddUp)
{
    Workspace w;
    const DebtChoices none = w.workspace.splitTargets(QString());
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0], std::make_pair(u8("?"), u8("اختر الوجهة")));
    const DebtChoices targets = w.workspace.splitTargets(u8("d1"));
    const DebtChoices expected = {
        { u8("?"), u8("اختر الوجهة") },
        { QString(), u8("الدين: الأقدم أولًا ثم القادم") },
        { u8("i2"), u8("القسط 1 · 2026-01-15") },
        { u8("i3"), u8("القسط 2 · 2026-02-15") },
        { u8("i4"), u8("القسط 3 · 2026-03-15") },
    };
    EXPECT_EQ(targets, expected);
    EXPECT_EQ(w.workspace.splitTargets(u8("d9")).size(), 1u);
    EXPECT_EQ(w.workspace.debtChoices(true).front(), std::make_pair(QString(), u8("اختر الدين")));

    w.workspace.addPayment();
    const QString id = w.firstPaymentId();
    w.workspace.setPaymentMode(id, u8("split"));
    for (const char *amount : { "1.5", "abc", "0.250", "" }) {
        w.workspace.addSplit(id);
        w.workspace.setSplitAmount(
            id, int(json::find(w.payments().front(), "splits")->size()) - 1, u8(amount));
    }
    EXPECT_EQ(w.workspace.splitTotal(id), 1750);
    w.workspace.removeSplit(id, 0);
    EXPECT_EQ(w.workspace.splitTotal(id), 250);
}

TEST(DebtWorkspaceTest, RemovingAPaymentKeepsTheOthersInOrder)
{
    Workspace w;
    w.workspace.removePayment(w.firstPaymentId());
    for (int i = 0; i < 3; ++i) {
        w.workspace.addPayment();
    }
    const QString first = json::text(w.payments()[1], "id").value();
    const QString second = json::text(w.payments()[2], "id").value();
    const QString gone = w.firstPaymentId();
    w.workspace.removePayment(gone);
    ASSERT_EQ(w.payments().size(), 2u);
    EXPECT_EQ(json::text(w.payments()[0], "id"), first);
    EXPECT_EQ(json::text(w.payments()[1], "id"), second);
}

TEST(DebtWorkspaceTest, EveryWorkedExampleShowsWhatItsLabelSays)
{
    const auto amount
        = [](const Json &object, const char *key) { return json::integer(object, key).value_or(-1); };
    const auto debtNamed = [](const Json &outcome, const char *id) {
        for (const Json &debt : *json::find(outcome, "debts")) {
            if (json::text(debt, "id") == u8(id)) {
                return debt;
            }
        }
        return Json();
    };
    struct Case {
        const char *code;
        std::function<void(const Json &portfolio, const Json &outcome)> shows;
    };
    const Case cases[] = {
        { "multiple",
            [&](const Json &portfolio, const Json &) {
                EXPECT_GE(json::find(portfolio, "debts")->size(), 2u);
                const Json &payments = *json::find(portfolio, "payments");
                EXPECT_TRUE(std::any_of(payments.begin(), payments.end(), [](const Json &p) {
                    return json::text(p, "mode") == u8("debt") && !json::text(p, "debtId")->isEmpty();
                }));
            } },
        { "unequal",
            [&](const Json &portfolio, const Json &) {
                const Json &debts = *json::find(portfolio, "debts");
                EXPECT_TRUE(std::any_of(debts.begin(), debts.end(),
                    [](const Json &d) { return json::text(d, "mode") == u8("custom"); }));
            } },
        { "split",
            [&](const Json &portfolio, const Json &outcome) {
                const Json &log = json::find(outcome, "logs")->front();
                std::set<QString> debts;
                for (const Json &a : *json::find(log, "allocations")) {
                    debts.insert(json::text(a, "debtId").value());
                }
                EXPECT_EQ(debts.size(), 2u);
                EXPECT_EQ(json::text(json::find(portfolio, "payments")->front(), "mode"), u8("split"));
            } },
        { "confirmedOrder",
            [&](const Json &portfolio, const Json &) {
                EXPECT_EQ(json::text(json::find(portfolio, "payments")->front(), "mode"), u8("all"));
            } },
        { "partialPending",
            [&](const Json &portfolio, const Json &outcome) {
                EXPECT_GT(amount(outcome, "pending"), 0);
                EXPECT_GT(amount(outcome, "applied"), 0);
                EXPECT_FALSE(json::find(json::find(portfolio, "payments")->front(), "splits")->empty());
            } },
        { "pending",
            [&](const Json &portfolio, const Json &outcome) {
                EXPECT_EQ(amount(outcome, "pending"),
                    debtBaisa(*json::find(json::find(portfolio, "payments")->front(), "amount")));
                EXPECT_EQ(amount(outcome, "applied"), 0);
            } },
        { "noSpill",
            [&](const Json &, const Json &outcome) {
                EXPECT_GT(amount(outcome, "unapplied"), 0);
                const Json other = debtNamed(outcome, "d3");
                EXPECT_EQ(amount(other, "applied"), 0);
                EXPECT_EQ(amount(other, "remaining"), amount(other, "principal"));
            } },
    };
    ASSERT_EQ(std::size(cases), debtExampleLabels().size());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        Workspace w;
        w.workspace.chooseExample(u8(c.code));
        EXPECT_EQ(w.workspace.step(), 3);
        const DebtResultState shown = w.workspace.resultState();
        ASSERT_EQ(shown.kind, DebtResultState::Kind::ready) << shown.text.toStdString();
        c.shows(w.workspace.portfolio(), shown.outcome);
    }
}

} // namespace
} // namespace rarade
