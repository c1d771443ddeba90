/*
 * Checks how a rule catalogue is validated, how a revision and its label are chosen for a date,
 * and how a controller replaces its catalogue from a server. The helpers build one valid JSON
 * catalogue, which the tests alter and hand to parse; the resulting policy then answers questions
 * about dates. The controller tests send similar catalogues through a scripted fetcher that holds
 * each reply until the test gives it. This lets them look at the state while a refresh is still
 * waiting, and decide the order in which replies arrive.
 */
#include "app/calculators/calculator_rule_policy.h"
#include "app/calculators/debt_rule_controller.h"
#include "app/core/errors.h"
#include "tests/calculators/scripted_fetcher.h"
#include "tests/support/run_to_end.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>

namespace rarade {
namespace {

// Builds a revision with all review fields filled in, so a test that expects a refusal must remove
// or spoil something itself. A null start becomes a JSON null under its key, while a null end
// leaves the key out.
Json revision(qint64 version, const char *status, const char *from, const char *until = nullptr)
{
    Json r = Json::object({ { "version", version }, { "engine", "debt-v1" }, { "status", status } });
    r["effective_from"] = from ? Json(from) : Json();
    if (until) {
        r["effective_until"] = until;
    }
    r["reviewed_on"] = "2025-12-20";
    r["approved_by"] = "لجنة المراجعة";
    r["reason"] = "مراجعة المادة 5";
    return r;
}

// Revisions 1 (2026-01-01..2026-03-31) and 3 (from 2026-03-01, open), both ACTIVE.
Json catalog()
{
    // The two revisions overlap from 1 to 31 March, which lets the tests see which one wins. The
    // catalogue's version has to equal its highest revision, here 3.
    return Json::object({ { "version", 3 },
        { "revisions",
            Json::array({ revision(1, "ACTIVE", "2026-01-01", "2026-03-31"),
                revision(3, "ACTIVE", "2026-03-01") }) } });
}

// Turns the exception of a refused catalogue into false and checks that the message is the same
// for every refusal. Another type of exception is not caught and fails the test.
bool accepted(const Json &document)
{
    try {
        (void)CalculatorRulePolicy::parse(document);
        return true;
    } catch (const FormatError &error) {
        EXPECT_STREQ(error.what(), "Invalid rule catalog");
        return false;
    }
}

TEST(CalculatorRulePolicyTest, ParseRefusesEveryBrokenRule)
{
    // Each case applies one change to a fresh valid catalogue, so its result can be traced to that
    // change.
    struct Case {
        const char *name;
        std::function<void(Json &)> change;
        bool accepted;
    };
    // Numbers the revisions from 1 to count and sets the catalogue's version to match. With 100
    // and 101 only the limit on the number of revisions can make the difference.
    const auto many = [](Json &c, int count) {
        c["revisions"] = Json::array();
        for (int i = 0; i < count; ++i) {
            c["revisions"].push_back(revision(i + 1, "ACTIVE", "2026-01-01"));
        }
        c["version"] = count;
    };
    // Versions must be JSON integers: 3.0 is refused although it equals 3. The end date is
    // inclusive, so it may equal the start, and a null end counts as open. An unknown engine name
    // is accepted here; it blocks results later, when a date selects that revision.
    const Case cases[] = {
        { "valid", [](Json &) {}, true },
        { "extra keys kept", [](Json &c) { c["note"] = 1, c["revisions"][0]["x"] = Json::array(); }, true },
        { "first catalogue of version 0 with only a trial",
            [](Json &c) { c = CalculatorRulePolicy::trial().catalog(); }, true },
        { "active revision numbered 0",
            [](Json &c) {
                // Both numbers change together, because a catalogue version of 3 over a highest
                // revision of 0 would be refused for that reason alone.
                c["version"] = 0;
                c["revisions"] = Json::array({ revision(0, "ACTIVE", "2026-01-01") });
            },
            true },
        { "100 revisions", [&](Json &c) { many(c, 100); }, true },
        { "101 revisions", [&](Json &c) { many(c, 101); }, false },
        { "no revisions", [](Json &c) { c["revisions"] = Json::array(); }, false },
        { "revisions not a list", [](Json &c) { c["revisions"] = Json::object(); }, false },
        { "catalogue not an object", [](Json &c) { c = Json::array({ c }); }, false },
        { "version 3.0", [](Json &c) { c["version"] = 3.0; }, false },
        { "version as text", [](Json &c) { c["version"] = "3"; }, false },
        { "negative version", [](Json &c) { c["version"] = -1; }, false },
        { "version not the highest", [](Json &c) { c["version"] = 4; }, false },
        { "revision not an object", [](Json &c) { c["revisions"].push_back(3); }, false },
        { "revision version 1.0", [](Json &c) { c["revisions"][0]["version"] = 1.0; }, false },
        { "same version twice", [](Json &c) { c["revisions"][0]["version"] = 3; }, false },
        { "status in lower case", [](Json &c) { c["revisions"][0]["status"] = "active"; }, false },
        { "engine missing", [](Json &c) { c["revisions"][0].erase("engine"); }, false },
        { "engine of another name", [](Json &c) { c["revisions"][0]["engine"] = "debt-v2"; }, true },
        { "trial numbered 1", [](Json &c) { c["revisions"][0]["status"] = "TRIAL"; }, false },
        { "trial numbered 0 without review",
            [](Json &c) {
                // A trial needs neither dates nor review fields. The highest revision is still 3,
                // so the catalogue's version can stay as it is.
                c["revisions"].push_back(
                    Json::object({ { "version", 0 }, { "engine", "debt-v1" }, { "status", "TRIAL" } }));
            },
            true },
        { "no approver", [](Json &c) { c["revisions"][1].erase("approved_by"); }, false },
        { "empty approver", [](Json &c) { c["revisions"][1]["approved_by"] = ""; }, false },
        { "no review date", [](Json &c) { c["revisions"][1].erase("reviewed_on"); }, false },
        { "start not a date", [](Json &c) { c["revisions"][1]["effective_from"] = "2026-02-30"; }, false },
        { "suspended without review",
            [](Json &c) {
                // Suspending a revision does not lift the demand for a review date.
                c["revisions"][1]["status"] = "SUSPENDED";
                c["revisions"][1]["reviewed_on"] = nullptr;
            },
            false },
        { "end before start", [](Json &c) { c["revisions"][0]["effective_until"] = "2025-12-31"; }, false },
        { "end equal to start", [](Json &c) { c["revisions"][0]["effective_until"] = "2026-01-01"; }, true },
        { "end not a date", [](Json &c) { c["revisions"][0]["effective_until"] = "open"; }, false },
        { "end null", [](Json &c) { c["revisions"][0]["effective_until"] = nullptr; }, true },
    };
    for (const Case &c : cases) {
        Json document = catalog();
        c.change(document);
        EXPECT_EQ(accepted(document), c.accepted) << c.name;
    }
}

TEST(CalculatorRulePolicyTest, KeepsItsOwnCopy)
{
    Json document = catalog();
    const CalculatorRulePolicy policy = CalculatorRulePolicy::parse(document);
    // If the policy shared this document, revision 3 would now be suspended and would block 1
    // June.
    document["revisions"][1]["status"] = "SUSPENDED";
    EXPECT_FALSE(policy.blocks("2026-06-01"));
    EXPECT_FALSE(policy.stale());
    EXPECT_EQ(policy.catalog(), catalog());
}

TEST(CalculatorRulePolicyTest, SelectsTheHighestRevisionInForce)
{
    Json document = catalog();
    // This trial has been in force since 2020, so it would cover 2025-12-31. The expected result
    // for that date is the built-in trial instead, which shows that a trial listed in a catalogue
    // is not selected.
    document["revisions"].push_back(revision(0, "TRIAL", "2020-01-01"));
    document["revisions"][2]["engine"] = "debt-v1";
    const CalculatorRulePolicy policy = CalculatorRulePolicy::parse(document);
    // On 2026-03-01 and 2026-03-31 both revisions are in force and 3 wins as the higher. A date
    // before every active revision, an impossible date and an empty text all lead to version 0.
    const std::pair<const char *, Json> cases[] = {
        { "2026-01-01", 1 },
        { "2026-02-28", 1 },
        { "2026-03-01", 3 },
        { "2026-03-31", 3 },
        { "2030-01-01", 3 },
        { "2025-12-31", 0 },
        { "2026-02-30", 0 },
        { "", 0 },
    };
    for (const auto &[asOf, version] : cases) {
        const Json chosen = policy.forDate(asOf);
        EXPECT_EQ(chosen["version"], version) << asOf;
        if (version == 0) {
            // The version alone would not tell the built-in trial from the revision 0 added above,
            // so the whole object is compared.
            EXPECT_EQ(chosen, CalculatorRulePolicy::trial().catalog()["revisions"][0])
                << asOf << " is the built-in trial";
        }
    }

    // Suspension and an unknown engine both block revision 3. On 15 March revision 1 is also in
    // force, yet the choice stays at 3: a blocked revision does not give way to an older one. On
    // 15 February only revision 1 applies, so nothing is blocked.
    for (const char *change : { "SUSPENDED", "engine" }) {
        Json blocked = catalog();
        if (std::string(change) == "engine") {
            blocked["revisions"][1]["engine"] = "debt-v2";
        } else {
            blocked["revisions"][1]["status"] = change;
        }
        const CalculatorRulePolicy policy = CalculatorRulePolicy::parse(blocked);
        EXPECT_TRUE(policy.blocks("2026-03-15")) << change;
        EXPECT_EQ(policy.forDate("2026-03-15")["version"], 3) << change;
        EXPECT_FALSE(policy.blocks("2026-02-15")) << change;
    }
    // The built-in trial does not block, not even for text that is no date.
    EXPECT_FALSE(CalculatorRulePolicy::trial().blocks("2026-03-15"));
    EXPECT_FALSE(CalculatorRulePolicy::trial().blocks("not a date"));
}

TEST(CalculatorRulePolicyTest, TrialIsANewValueWithTheFixedRevision)
{
    CalculatorRulePolicy first = CalculatorRulePolicy::trial();
    // Comparing the dumped text fixes the order of the keys as well as their values, so Json has
    // to keep insertion order; sorted keys would put "revisions" before "version".
    EXPECT_EQ(first.catalog().dump(),
        R"({"version":0,"revisions":[{"version":0,"engine":"debt-v1","status":"TRIAL","effective_from":null,)"
        R"("effective_until":null,"reviewed_on":null,"reason":"نموذج للمراجعة؛ لا توجد حزمة قانونية معتمدة لهذا التاريخ."}]})");
    EXPECT_FALSE(first.stale());
    EXPECT_EQ(first.version(), 0);
}

TEST(CalculatorRulePolicyTest, Labels)
{
    // Adds revision 4, suspended, and revision 5, with another engine, at indexes 2 and 3.
    // Revision 3 has no end and still covers 2027 and 2028, but the higher numbers take precedence
    // there.
    Json document = catalog();
    document["revisions"].push_back(revision(4, "SUSPENDED", "2027-01-01"));
    document["revisions"].push_back(revision(5, "ACTIVE", "2028-01-01"));
    document["revisions"][3]["engine"] = "debt-v2";
    document["version"] = 5;
    const CalculatorRulePolicy fresh = CalculatorRulePolicy::parse(document);
    // asStale returns a marked copy and leaves the original unmarked, so both can be compared
    // below.
    const CalculatorRulePolicy stale = fresh.asStale();
    struct Case {
        const char *asOf;
        const char *fresh;
        const char *stale;
    };
    // A stale policy puts a notice before the label of an active revision and a different one
    // before the trial's. The labels of blocked revisions stay the same, whether stale or not.
    const Case cases[] = {
        { "2026-06-30",
            "حزمة القواعد 3 · نافذة من 2026-03-01 · مراجعة 2025-12-20. يراجع انطباقها على سند كل دين.",
            "تعذر التحقق من آخر تحديث؛ المعروض آخر إصدار متاح. حزمة القواعد 3 · نافذة من 2026-03-01 · مراجعة "
            "2025-12-20. يراجع انطباقها على سند كل دين." },
        { "2025-01-01", "حساب تجريبي غير معتمد قانونيًا لهذا التاريخ.",
            "تعذر التحقق من الخادم. حساب تجريبي غير معتمد قانونيًا لهذا التاريخ." },
        { "2027-06-30", "أوقفت القواعد للمراجعة القانونية: مراجعة المادة 5",
            "أوقفت القواعد للمراجعة القانونية: مراجعة المادة 5" },
        { "2028-06-30", "التعديل القانوني يتطلب إصدارًا أحدث من محرك الحساب. أوقفت النتيجة.",
            "التعديل القانوني يتطلب إصدارًا أحدث من محرك الحساب. أوقفت النتيجة." },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(fresh.label(c.asOf), QString::fromUtf8(c.fresh)) << c.asOf;
        EXPECT_EQ(stale.label(c.asOf), QString::fromUtf8(c.stale)) << c.asOf;
    }
    EXPECT_TRUE(stale.stale());
    EXPECT_EQ(stale.catalog(), fresh.catalog());
}

using test::ScriptedFetcher;

// Renumbers the second revision and the catalogue together: 2 gives revisions 1 and 2 under
// version 2. The lower bound of 1 is there because revision 1 remains in the list. Passing 1 would
// produce a duplicate, which parse refuses.
Json versioned(qint64 version)
{
    Json document = catalog();
    document["revisions"][1]["version"] = version;
    document["version"] = std::max<qint64>(version, 1);
    return document;
}

// One controller goes through all replies in turn, so each step starts from the state the previous
// one left.
TEST(DebtRuleControllerTest, RefreshInstallsRefusesAndMarksStale)
{
    ScriptedFetcher server;
    DebtRuleController state(server.fetcher());
    int changes = 0;
    QObject::connect(&state, &DebtRuleController::changed, [&] { ++changes; });

    // Runs one refresh in two halves. The task is already waiting for the fetcher when
    // refreshRules returns, so the checking flag can be seen as true before the reply and false
    // after the task has ended.
    const auto refreshWith = [&](const std::function<void()> &reply) {
        Task<> running = state.refreshRules();
        EXPECT_TRUE(state.checkingRules());
        reply();
        test::runToEnd(std::move(running));
        EXPECT_FALSE(state.checkingRules());
    };

    refreshWith([&] { server.answer(versioned(3)); });
    EXPECT_EQ(state.rulePolicy().version(), 3);
    EXPECT_FALSE(state.rulesInvalid());

    // A failed fetch keeps the installed catalogue and only marks it stale.
    refreshWith([&] { server.fail(); });
    EXPECT_TRUE(state.rulePolicy().stale());
    EXPECT_EQ(state.rulePolicy().version(), 3);

    refreshWith([&] { server.answer(Json::array()); });
    EXPECT_TRUE(state.rulePolicy().stale()) << "an answer that is not an object is a failed fetch";
    EXPECT_FALSE(state.rulesInvalid());

    // Version 2 is valid in itself but lower than the installed 3, so it is refused and 3 stays.
    refreshWith([&] { server.answer(versioned(2)); });
    EXPECT_TRUE(state.rulesInvalid()) << "rollback";
    EXPECT_EQ(state.rulePolicy().version(), 3);

    refreshWith([&] { server.fail(); });
    EXPECT_TRUE(state.rulesInvalid()) << "a failed fetch keeps the refusal";

    // The higher number does not help a catalogue that has no revisions.
    refreshWith([&] { server.answer(Json::object({ { "version", 9 } })); });
    EXPECT_TRUE(state.rulesInvalid());

    // An equal version is no rollback: 3 over 3 is installed again, which clears both the refusal
    // and the stale mark.
    Json reordered = Json::object({ { "revisions", versioned(3)["revisions"] }, { "version", 3 } });
    refreshWith([&] { server.answer(reordered); });
    EXPECT_FALSE(state.rulesInvalid()) << "the same version is accepted";
    EXPECT_FALSE(state.rulePolicy().stale());
    EXPECT_EQ(state.rulePolicy().catalog(), reordered);
    // Seven refreshes ran, and failed or refused ones count too. Each signals a change twice,
    // which gives 14.
    EXPECT_EQ(state.rulesGeneration(), 7);
    EXPECT_EQ(changes, 14);
}

TEST(DebtRuleControllerTest, OnlyTheLatestRefreshCountsAndDisposalEndsAll)
{
    ScriptedFetcher server;
    DebtRuleController state(server.fetcher());
    // Both refreshes are waiting at the same time, each with its own fetch.
    Task<> first = state.refreshRules();
    Task<> second = state.refreshRules();
    EXPECT_EQ(server.calls, 2);
    // The newer fetch is answered first and taken off the list, which leaves the older one for
    // server.answer below.
    server.pending.back().complete(versioned(5));
    server.pending.pop_back();
    test::runToEnd(std::move(second));
    EXPECT_EQ(state.rulePolicy().version(), 5);
    // Version 7 is higher than the installed 5, so the rollback rule would let it in. It is
    // dropped only because a later refresh has overtaken it.
    server.answer(versioned(7));
    test::runToEnd(std::move(first));
    EXPECT_EQ(state.rulePolicy().version(), 5) << "the overtaken answer is dropped";
    EXPECT_FALSE(state.checkingRules());

    // The refresh starts before the counter is connected, so its own first signal is not counted.
    Task<> late = state.refreshRules();
    int changes = 0;
    QObject::connect(&state, &DebtRuleController::changed, [&] { ++changes; });
    state.dispose();
    server.fail();
    test::runToEnd(std::move(late));
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(state.rulePolicy().stale());
    // After dispose the ending refresh changes nothing, so even the checking flag keeps the value
    // it had.
    EXPECT_TRUE(state.checkingRules());
}

TEST(DebtRuleControllerTest, AStateDestroyedWhileARefreshWaitsEndsTheRefresh)
{
    ScriptedFetcher server;
    // Held by pointer so that the test can destroy the controller while its refresh is still
    // waiting.
    auto state = std::make_unique<DebtRuleController>(server.fetcher());
    Task<> waiting = state->refreshRules();
    ASSERT_TRUE(state->checkingRules());
    state.reset();
    // The answer arrives for nobody: the refresh has already ended at its wait.
    server.answer(versioned(4));
    // The task outlives its controller and must still run to its end without touching it.
    test::runToEnd(std::move(waiting));
    EXPECT_EQ(server.calls, 1);
}

TEST(DebtRuleControllerTest, WithoutAFetcherNothingChanges)
{
    // The braces make this an empty fetcher value; with round brackets the line would declare a
    // function.
    DebtRuleController state(RuleFetcher {});
    test::runToEnd(state.refreshRules());
    EXPECT_FALSE(state.checkingRules());
    EXPECT_FALSE(state.canRefresh());
    // Without a fetcher the refresh ends without being counted, and the controller keeps the
    // built-in trial it starts with.
    EXPECT_EQ(state.rulesGeneration(), 0);
    EXPECT_EQ(state.rulePolicy().catalog(), CalculatorRulePolicy::trial().catalog());
}

} // namespace
} // namespace rarade
