/*
 * Exercises the state behind the calculator pages: a JSON scenario of answers with a step, a
 * revision, an id counter and a notice. Single answers go in through change and structural edits
 * through mutate; both withdraw the confirmation of the facts, except when the confirmation itself
 * is ticked, and both keep dependent answers consistent. Tests that write to the scenario directly
 * bypass this upkeep, which is how they set up a starting state. The examples are also run through
 * the calculation, and the last tests follow alimony payments and overrides when the schedule
 * under them changes.
 */
#include "app/calculators/suite_wizard.h"

#include "app/calculators/suite_rule_store.h"
#include "tests/calculators/suite_test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QStringList>

#include <optional>

namespace rarade {
namespace {

using test::suiteTestClock;

// The label table of the examples test is paired with this list by index, so both must keep the
// same order.
const char *const codes[] = { "labor", "deadlines", "courtFees", "alimony", "lawyerFees" };

// A missing or non-string value reads as "<absent>", which keeps it apart from an answer that is
// present but empty.
std::string text(const Json &map, const char *key)
{
    const Json *value = json::find(map, key);
    return value && value->is_string() ? value->get<std::string>() : std::string("<absent>");
}

// Uses the same clock as the expected scenarios, so that default answers depending on the day
// compare equal.
SuiteWizard wizard(const char *code)
{
    return SuiteWizard(code, suiteTestClock());
}

std::vector<std::string> exampleLabels(const char *code)
{
    std::vector<std::string> out;
    for (const auto &[label, scenario] : suiteExamples(code, suiteTestClock())) {
        out.push_back(json::toStd(label));
    }
    return out;
}

TEST(SuiteWizardTest, ANewWizardStartsOnTheFirstStepWithTheCounterAtAHundred)
{
    for (const char *code : codes) {
        const SuiteWizard w = wizard(code);
        EXPECT_EQ(w.step(), 0) << code;
        EXPECT_EQ(w.revision(), 0) << code;
        // Built-in records have low ids such as b1, so ids handed out from 100 up do not collide
        // with them.
        EXPECT_EQ(w.nextId(), 100) << code;
        EXPECT_TRUE(w.notice().isEmpty()) << code;
        EXPECT_EQ(w.scenario(), newSuiteScenario(code, suiteTestClock())) << code;
        EXPECT_FALSE(w.confirmed()) << code;
    }
}

TEST(SuiteWizardTest, AnyEditWithdrawsTheConfirmationAndTickingItChangesNothingElse)
{
    SuiteWizard w = wizard("courtFees");
    w.change("factsConfirmed", true);
    const Json ticked = w.scenario();
    EXPECT_TRUE(w.confirmed());
    EXPECT_EQ(ticked["claims"], newSuiteScenario("courtFees", suiteTestClock())["claims"]);

    w.change("bond", "5");
    EXPECT_FALSE(w.confirmed());
    w.change("factsConfirmed", true);
    // The third argument aims the change at a record inside the scenario instead of at its top
    // level. It has to point into this wizard's own scenario, or the edit would land in a copy.
    w.change("amount", "10", &w.scenario()["claims"][0]);
    EXPECT_FALSE(w.confirmed());
    EXPECT_EQ(text(w.scenario()["claims"][0], "amount"), "10");

    w.change("factsConfirmed", true);
    // Even a mutate that edits nothing withdraws the confirmation, because the wizard does not
    // look at what the callback did.
    w.mutate([](SuiteWizard &) {});
    EXPECT_FALSE(w.confirmed());

    // Unticking keeps every answer.
    w.change("factsConfirmed", true);
    // A full copy, so that the comparison below covers every answer and not just the flag.
    Json before = w.scenario();
    w.change("factsConfirmed", false);
    before["factsConfirmed"] = false;
    EXPECT_EQ(w.scenario(), before);
}

TEST(SuiteWizardTest, RecordIdsCountAcrossListsAndExampleLoads)
{
    SuiteWizard w = wizard("alimony");
    w.mutate([](SuiteWizard &m) {
        m.scenario()["beneficiaries"].push_back(
            Json::object({ { "id", m.takeId('b') }, { "name", "" }, { "amount", "" } }));
    });
    w.mutate([](SuiteWizard &m) {
        m.scenario()["payments"].push_back(
            Json::object({ { "id", m.takeId('p') }, { "date", "" }, { "amount", "" }, { "target", "" } }));
    });
    // One counter serves all lists: the beneficiary takes 100 and the payment 101, whatever their
    // letters. Each mutate raises the revision by one, which gives 2 after both.
    EXPECT_EQ(text(w.scenario()["beneficiaries"][1], "id"), "b100");
    EXPECT_EQ(text(w.scenario()["payments"][0], "id"), "p101");
    EXPECT_EQ(w.revision(), 2);

    w.loadExample(QStringLiteral("مستفيدان ودفعة غير مخصصة"));
    // Loading an example neither restarts the counter nor takes an id from it, so the next record
    // gets 102 and no id is given out twice.
    EXPECT_EQ(w.nextId(), 102);
    EXPECT_EQ(w.takeId('p'), "p102");
}

TEST(SuiteWizardTest, FifteenExamplesBuiltAfreshAndUnconfirmed)
{
    const std::vector<std::vector<std::string>> labels = {
        { "سنة خدمة وإجازة وإخطار", "حماية اجتماعية وميزة عقدية", "تعويض تقديري لا يدخل الإجمالي" },
        { "استئناف عام ينتهي في عطلة أسبوعية", "استثمار مستعجل مع عطلة رسمية مدخلة", "إعلان بعد غياب تام" },
        { "حد الشريحة: خمسون ألفًا", "مطالبات مجمعة وطلب غير مالي", "دعوى عمالية مقامة من العامل" },
        { "نفقة مستفيد مع سداد جزئي", "مستفيدان ودفعة غير مخصصة", "تعديل شهر مثبت بالسند" },
        { "أتعاب وضريبة غير شاملة", "ساعات ودقائق مثبتة", "مراحل منجزة وغير منجزة" },
    };
    for (std::size_t i = 0; i < std::size(codes); ++i) {
        EXPECT_EQ(exampleLabels(codes[i]), labels[i]) << codes[i];
        // Kept as a modifiable copy: the first scenario is confirmed below, and a second call must
        // still return it unconfirmed.
        auto first = suiteExamples(codes[i], suiteTestClock());
        for (const auto &[label, scenario] : first) {
            EXPECT_EQ(scenario["factsConfirmed"], false) << codes[i];
        }
        first[0].second["factsConfirmed"] = true;
        EXPECT_EQ(suiteExamples(codes[i], suiteTestClock())[0].second["factsConfirmed"], false);
    }
    // Base values sit under the example's own.
    const Json labour = suiteExamples("labor", suiteTestClock())[1].second;
    EXPECT_EQ(text(labour, "basic"), "500");
    EXPECT_EQ(text(labour, "social"), "yes");
    EXPECT_EQ(text(labour, "scope"), "private");
}

TEST(SuiteWizardTest, LoadingAnExampleOpensTheAmountsStepWithItsNotice)
{
    SuiteWizard w = wizard("deadlines");
    w.change("factsConfirmed", true);
    w.loadExample(QStringLiteral("إعلان بعد غياب تام"));
    EXPECT_EQ(w.step(), 2);
    // Ticking the confirmation left the revision at 0, so the 1 comes from the load alone.
    EXPECT_EQ(w.revision(), 1);
    EXPECT_EQ(w.notice(), QStringLiteral("مثال تجريبي؛ راجع بياناته وأكدها قبل الحساب."));
    EXPECT_EQ(w.scenario(), suiteExamples("deadlines", suiteTestClock())[2].second);
    EXPECT_FALSE(w.confirmed());
    // Editing the loaded scenario leaves the examples as they were.
    w.change("served", "2026-10-02");
    EXPECT_EQ(text(suiteExamples("deadlines", suiteTestClock())[2].second, "served"), "2026-10-01");
}

// One row of the follow-up table: a single change and the answers it must leave behind. Listing
// the same value in before and expected states that the change must not touch that answer.
struct FollowUp {
    const char *name;
    const char *code;
    Json before; // answers set first, straight into the scenario
    const char *key;
    Json value;
    Json expected; // answers after the change
    int revisions; // how far the revision rose
};

class SuiteFollowUpTest : public testing::TestWithParam<FollowUp> { };

TEST_P(SuiteFollowUpTest, TheChangeResetsItsDependentAnswers)
{
    const FollowUp &row = GetParam();
    SuiteWizard w = wizard(row.code);
    for (const auto &[key, value] : row.before.items()) {
        // Written past change, so no follow-up runs here and the revision stays at 0. What is
        // measured below comes from the one change alone.
        w.scenario()[key] = value;
    }
    w.change(row.key, row.value);
    // Only the listed answers are compared; a row says nothing about the others.
    for (const auto &[key, value] : row.expected.items()) {
        EXPECT_EQ(w.scenario()[key], value) << key;
    }
    EXPECT_EQ(w.revision(), row.revisions);
}

// Builds the object key by key, so a short list of pairs cannot be taken for a JSON array. A key
// given twice keeps its last value.
Json o(std::initializer_list<std::pair<const char *, Json>> fields)
{
    Json out = Json::object();
    for (const auto &[key, value] : fields) {
        out[key] = value;
    }
    return out;
}

// Several rows come as counterparts, one where a follow-up fires and one where it must not: for
// social, "unknown" sets contractGratuity from 500 to 0, while "no" keeps the 500. Ordinary
// termination gives a notice of 30 with the default monthly answer and 15 when monthly is
// "unknown". Setting financial to "yes" again after the claims were emptied adds one blank claim,
// which gets c100 as the first id of a new wizard; setting it to the value it already has leaves
// the claims and the revision alone.
INSTANTIATE_TEST_SUITE_P(Table, SuiteFollowUpTest,
    testing::Values(
        FollowUp { "LabourProbation", "labor", o({ { "noticeServed", "5" } }), "termination", "probation",
            o({ { "contractNotice", "7" }, { "noticeServed", "0" }, { "noticeParty", "employer" } }), 0 },
        FollowUp { "LabourEconomic", "labor", Json::object(), "termination", "economic",
            o({ { "contractNotice", "90" } }), 0 },
        FollowUp { "LabourArticle41", "labor", Json::object(), "termination", "worker41",
            o({ { "contractNotice", "0" }, { "noticeParty", "none" } }), 0 },
        FollowUp { "LabourEndOfTerm", "labor", Json::object(), "termination", "endTerm",
            o({ { "contractNotice", "0" }, { "noticeParty", "none" } }), 0 },
        FollowUp { "LabourOrdinaryMonthly", "labor",
            o({ { "contractNotice", "60" }, { "noticeParty", "none" } }), "termination", "ordinary",
            o({ { "contractNotice", "30" }, { "noticeParty", "employer" } }), 0 },
        FollowUp { "LabourOrdinaryNotMonthly", "labor", o({ { "monthly", "unknown" } }), "termination",
            "ordinary", o({ { "contractNotice", "15" } }), 0 },
        FollowUp { "LabourSocialCovered", "labor", o({ { "contractGratuity", "500" } }), "social", "unknown",
            o({ { "contractGratuity", "0" } }), 0 },
        FollowUp { "LabourSocialNotCovered", "labor", o({ { "contractGratuity", "500" } }), "social", "no",
            o({ { "contractGratuity", "500" } }), 0 },
        FollowUp { "LabourCompensationRange", "labor", o({ { "compMonths", "9" } }), "compensation", "range",
            o({ { "compMonths", "3" } }), 0 },
        FollowUp { "LabourCompensationJudgment", "labor", o({ { "compMonths", "9" } }), "compensation",
            "judgment", o({ { "compMonths", "9" } }), 0 },
        FollowUp { "DeadlinesSimplified", "deadlines",
            o({ { "stage", "supreme" }, { "triggerConfirmed", true } }), "regime", "simplified",
            o({ { "stage", "appeal" }, { "triggerConfirmed", false } }), 1 },
        FollowUp { "DeadlinesInvestmentKeepsStage", "deadlines", o({ { "stage", "supreme" } }), "regime",
            "investment", o({ { "stage", "supreme" } }), 0 },
        FollowUp { "DeadlinesDomesticDistance", "deadlines", Json::object(), "distance", "domestic",
            o({ { "distanceDays", "1" } }), 1 },
        FollowUp { "DeadlinesBorderDistance", "deadlines", o({ { "distanceDays", "3" } }), "distance",
            "border", o({ { "distanceDays", "0" } }), 1 },
        FollowUp { "DeadlinesNotAbsent", "deadlines", o({ { "absent", "yes" }, { "served", "2026-01-01" } }),
            "absent", "unknown", o({ { "served", "" } }), 0 },
        FollowUp { "DeadlinesAbsentKeepsService", "deadlines", o({ { "served", "2026-01-01" } }), "absent",
            "yes", o({ { "served", "2026-01-01" } }), 0 },
        FollowUp { "DeadlinesHolidays", "deadlines",
            o({ { "holidaysReviewed", true }, { "triggerConfirmed", true } }), "holidays", "2026-10-08",
            o({ { "holidaysReviewed", false }, { "triggerConfirmed", true } }), 0 },
        FollowUp { "DeadlinesUrgentClearsNoCheck", "deadlines",
            o({ { "holidaysReviewed", true }, { "triggerConfirmed", true } }), "urgent", "yes",
            o({ { "holidaysReviewed", true }, { "triggerConfirmed", true } }), 0 },
        FollowUp { "DeadlinesIssuedClearsTrigger", "deadlines", o({ { "triggerConfirmed", true } }), "issued",
            "2026-10-01", o({ { "triggerConfirmed", false } }), 0 },
        FollowUp { "CourtInvestment", "courtFees",
            o({ { "category", "adhl" }, { "stage", "supreme" }, { "sourceConfirmed", true } }), "court",
            "investment", o({ { "category", "other" }, { "stage", "first" }, { "sourceConfirmed", false } }),
            1 },
        FollowUp { "CourtInvestmentKeepsAppeal", "courtFees", o({ { "stage", "appeal" } }), "court",
            "investment", o({ { "stage", "appeal" } }), 1 },
        FollowUp { "CourtNotFinancial", "courtFees", Json::object(), "financial", "no",
            o({ { "claims", Json::array() } }), 1 },
        FollowUp { "CourtFinancialAgain", "courtFees",
            o({ { "financial", "no" }, { "claims", Json::array() } }), "financial", "yes",
            o({ { "claims",
                Json::array({ o({ { "id", "c100" }, { "title", "مطالبة مالية" }, { "amount", "" } }) }) } }),
            1 },
        FollowUp { "CourtFinancialUnchanged", "courtFees", Json::object(), "financial", "yes",
            o({ { "claims", newSuiteScenario("courtFees", suiteTestClock())["claims"] } }), 0 },
        FollowUp { "CourtAsOfClearsSource", "courtFees", o({ { "sourceConfirmed", true } }), "asOf",
            "2026-02-01", o({ { "sourceConfirmed", false } }), 0 },
        FollowUp { "CourtBondKeepsSource", "courtFees", o({ { "sourceConfirmed", true } }), "bond", "3",
            o({ { "sourceConfirmed", true } }), 0 },
        FollowUp { "LawyerBasis", "lawyerFees",
            o({ { "fixed", "900" }, { "hourly", "70" }, { "hours", "3" }, { "minutes", "20" },
                { "base", "10" }, { "percent", "5" }, { "discount", "4" } }),
            "basis", "hourly",
            o({ { "fixed", "0" }, { "hourly", "50" }, { "hours", "0" }, { "minutes", "0" }, { "base", "0" },
                { "percent", "0" }, { "discount", "0" },
                { "stages",
                    Json::array({ o({ { "id", "s100" }, { "title", "مرحلة أولى" }, { "amount", "" },
                        { "earned", false } }) }) } }),
            1 }),
    [](const testing::TestParamInfo<FollowUp> &info) { return std::string(info.param.name); });

// Unlike a new court or asOf day, which clear sourceConfirmed in the table above, editing or
// adding a claim must leave it set.
TEST(SuiteWizardTest, ClaimEditsKeepTheSourceConfirmation)
{
    SuiteWizard w = wizard("courtFees");
    w.change("sourceConfirmed", true);
    w.change("title", "مطالبة", &w.scenario()["claims"][0]);
    w.mutate([](SuiteWizard &m) {
        m.scenario()["claims"].push_back(Json::object({ { "id", m.takeId('c') } }));
    });
    EXPECT_EQ(w.scenario()["sourceConfirmed"], true);
}

// The confirmed example's result under the test package.
Json exampleResult(const char *code, int index)
{
    Json scenario = suiteExamples(code, suiteTestClock())[static_cast<std::size_t>(index)].second;
    // Examples are handed out unconfirmed, so the flag is set on this copy before the calculation
    // runs.
    scenario["factsConfirmed"] = true;
    return test::runSuite(code, scenario);
}

// Collects one cell from each row as text. Every row must have a cell at that index and it must be
// a string: a const lookup past the end is undefined, and get throws on another type.
std::vector<std::string> column(const Json &result, std::size_t index)
{
    std::vector<std::string> out;
    for (const Json &row : result["rows"]) {
        out.push_back(row[index].get<std::string>());
    }
    return out;
}

// True when every wanted text is among texts.
bool holds(const std::vector<std::string> &texts, const std::vector<std::string> &wanted)
{
    // Order and repeats do not count: each wanted text is searched for from the start, so one
    // match also serves a text that is wanted twice. An empty list of wanted texts is met by any
    // result.
    return std::all_of(wanted.begin(), wanted.end(), [&texts](const std::string &text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    });
}

std::vector<std::string> texts(const Json &list)
{
    std::vector<std::string> out;
    for (const Json &item : list) {
        out.push_back(item.get<std::string>());
    }
    return out;
}

TEST(SuiteWizardTest, TheWorkedExamplesGiveTheirResults)
{
    struct Case {
        const char *code;
        int index;
        std::vector<std::string> summary; // lines the summary holds
        std::vector<std::string> amounts; // texts the amount column holds
        std::size_t rows = 0; // 0: not checked
        // A row's index with all its cells, which must match in full and in order.
        std::optional<std::pair<std::size_t, std::vector<std::string>>> row;
    };
    // The figures can be followed by hand. In the first lawyer case 55.000 is 5% of 1100.000, and
    // the two add up to 1155.000; in the third the same rate lies inside the 500.000, as 476.190
    // plus 23.810. The first alimony case is six months at 100, less 50 paid, which leaves
    // 550.000. In the third, five months at 100 and March at 150 make 650.000, and row 2 is March
    // because rows count from 0.
    const Case cases[] = {
        { "lawyerFees", 0, {}, { "1000.000", "1100.000", "55.000", "1155.000", "855.000" } },
        { "lawyerFees", 1, {}, { "125.000", "6.250", "131.250" } },
        { "lawyerFees", 2, {}, { "500.000", "23.810", "476.190", "500.000", "400.000" } },
        { "alimony", 0, { "المستحق حتى 2026-06-30: 600.000 ر.ع.", "الباقي قبل حسم غير المخصص 550.000 ر.ع." },
            {}, 6, { { 0, { "المستفيد الأول · 2026-01-01", "100.000", "50.000", "50.000", "مستحق" } } } },
        { "alimony", 1, { "المستحق حتى 2026-06-30: 1500.000 ر.ع.", "غير مخصص 500.000 · غير مطبق 0.000 ر.ع." },
            {}, 12 },
        { "alimony", 2, { "المستحق حتى 2026-06-30: 650.000 ر.ع." }, {}, 6,
            { { 2,
                { "المستفيد الأول · 2026-03-01", "150.000", "0.000", "150.000",
                    "مستحق · حكم زيادة من شهر مارس" } } } },
        { "labor", 0, { "إجمالي المستحقات المحسوبة 2250.000 ر.ع.", "المتبقي 2050.000 ر.ع." }, {} },
        { "deadlines", 0, { "آخر يوم محسوب: 2026-11-01" }, {}, 7,
            { { 5, { "امتداد نهاية الميعاد", "1 يوم" } } } },
        { "courtFees", 0, {}, {}, 4,
            { { 0,
                { "شريحة مجموع المطالبات المالية", "100.000",
                    "مجموع المطالبات 50000.000 ر.ع.؛ الرسم على المجموع مرة واحدة" } } } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.index));
        const Json result = exampleResult(c.code, c.index);
        // Stops the whole test when a result has no rows, because looking up a missing key in a
        // const Json is undefined. The dump then shows what came back instead.
        ASSERT_TRUE(result.contains("rows")) << result.dump();
        EXPECT_TRUE(holds(texts(result["summary"]), c.summary)) << result["summary"].dump();
        EXPECT_TRUE(holds(column(result, 1), c.amounts)) << result["rows"].dump();
        if (c.rows) {
            EXPECT_EQ(result["rows"].size(), c.rows);
        }
        if (c.row) {
            EXPECT_EQ(texts(result["rows"][c.row->first]), c.row->second);
        }
    }
}

// One beneficiary of 100 rials for six months from 2026-01-01, two allocated payments, one
// unallocated, and overrides of months 1 and 5.
SuiteWizard allocatedAlimony()
{
    // A target is a beneficiary's id, a colon and the month counted from 0, so b1:0 is the month
    // due on 2026-01-01 and b1:5 the one due on 2026-06-01. An empty target means an unallocated
    // payment.
    SuiteWizard w = wizard("alimony");
    w.loadExample(QStringLiteral("نفقة مستفيد مع سداد جزئي"));
    Json &s = w.scenario();
    const auto payment = [](const char *id, const char *target) {
        return Json::object(
            { { "id", id }, { "date", "2026-02-01" }, { "amount", "10" }, { "target", target } });
    };
    const auto override_ = [](const char *target) {
        return Json::object({ { "target", target }, { "amount", "120" }, { "reference", "حكم" } });
    };
    // Both lists are written straight into the scenario, so no upkeep has run yet and the notice
    // is still the one from loading the example.
    s["payments"] = Json::array({ payment("p1", "b1:0"), payment("p2", "b1:5"), payment("p3", "") });
    s["overrides"] = Json::array({ override_("b1:1"), override_("b1:5") });
    return w;
}

// A record without a target reads as "<absent>", so it cannot pass for a payment whose target was
// cleared.
std::vector<std::string> targets(const Json &list)
{
    std::vector<std::string> out;
    for (const Json &item : list) {
        out.push_back(text(item, "target"));
    }
    return out;
}

// The count adds the payments that lost their target and the overrides that were removed.
QString scheduleNotice(int count)
{
    return QStringLiteral(
        "تغيّر جدول النفقة: ألغيت التعديلات غير الصالحة وأصبحت الدفعات المتأثرة غير مخصصة. راجع %1 بندًا.")
        .arg(count);
}

TEST(SuiteAlimonyUpkeepTest, AChangeOfTheSchedulePointsEveryAllocationAtAMonthThatExists)
{
    struct Case {
        const char *name;
        const char *key;
        Json value;
        std::vector<std::string> payments;
        std::vector<std::string> overrides;
        int repaired; // 0: the notice stays the example's
    };
    // Another first due date moves every month, so all allocations go even though their indexes
    // still exist: two payments and two overrides make 4. Four months leave the indexes 0 to 3, so
    // only the payment and the override on b1:5 are lost, which makes 2. An invalid date or 121
    // months gives no usable schedule to check against, and everything stays. The payment that was
    // unallocated from the start is never counted.
    const Case cases[] = {
        { "another first due date", "firstDue", "2026-02-01", { "", "", "" }, {}, 4 },
        { "the same first due date", "firstDue", "2026-01-01", { "b1:0", "b1:5", "" }, { "b1:1", "b1:5" },
            0 },
        { "fewer months", "months", "4", { "b1:0", "", "" }, { "b1:1" }, 2 },
        { "more months", "months", "8", { "b1:0", "b1:5", "" }, { "b1:1", "b1:5" }, 0 },
        { "an invalid first due date", "firstDue", "2026-02-3", { "b1:0", "b1:5", "" }, { "b1:1", "b1:5" },
            0 },
        { "months out of range", "months", "121", { "b1:0", "b1:5", "" }, { "b1:1", "b1:5" }, 0 },
        { "another as-of day", "asOf", "2026-03-01", { "b1:0", "b1:5", "" }, { "b1:1", "b1:5" }, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SuiteWizard w = allocatedAlimony();
        w.change(c.key, c.value);
        EXPECT_EQ(targets(w.scenario()["payments"]), c.payments);
        EXPECT_EQ(targets(w.scenario()["overrides"]), c.overrides);
        // The notice is replaced only when something was repaired, so a harmless change leaves the
        // example's text in place.
        EXPECT_EQ(w.notice(), c.repaired ? scheduleNotice(c.repaired) : suiteExampleNotice);
    }
}

TEST(SuiteAlimonyUpkeepTest, RemovingABeneficiaryUnallocatesItsMonthsAndTheLastLeavesNothingToRepair)
{
    SuiteWizard w = allocatedAlimony();
    w.mutate([](SuiteWizard &m) {
        m.scenario()["beneficiaries"].push_back(
            Json::object({ { "id", m.takeId('b') }, { "name", "الثاني" }, { "amount", "50" } }));
        // The new beneficiary is b100, since loading the example took no id. Upkeep runs after the
        // callback and finds month 3 of b100 in the schedule, so this target stays.
        m.scenario()["payments"][2]["target"] = "b100:3";
    });
    EXPECT_EQ(targets(w.scenario()["payments"]), (std::vector<std::string> { "b1:0", "b1:5", "b100:3" }));

    // Without b1 its two payments become unallocated and its two overrides are removed, hence the
    // 4 in the notice. Month 3 of b100 is untouched, because months belong to a beneficiary and
    // not to a place in the list.
    w.mutate([](SuiteWizard &m) { m.scenario()["beneficiaries"].erase(0); });
    EXPECT_EQ(targets(w.scenario()["payments"]), (std::vector<std::string> { "", "", "b100:3" }));
    EXPECT_TRUE(w.scenario()["overrides"].empty());
    EXPECT_EQ(w.notice(), scheduleNotice(4));

    // With no beneficiary left there is no schedule to compare with, so b100:3 stays although b100
    // is gone, just as targets stay under an invalid date.
    w.mutate([](SuiteWizard &m) { m.scenario()["beneficiaries"].erase(0); });
    EXPECT_EQ(targets(w.scenario()["payments"]), (std::vector<std::string> { "", "", "b100:3" }));
    const SuiteChoices choices = w.alimonyTargets();
    // Without a schedule the only choice is the unallocated one, and its label asks for the
    // schedule to be repaired first.
    ASSERT_EQ(choices.size(), 1U);
    EXPECT_EQ(choices[0].first, "");
    EXPECT_EQ(choices[0].second, QStringLiteral("غير مخصص - أصلح جدول النفقة أولًا"));
}

TEST(SuiteAlimonyUpkeepTest, TheChoicesNameEveryMonthWhateverTheOverrides)
{
    SuiteWizard w = allocatedAlimony();
    // Added past mutate, so upkeep does not remove it and the list has to be built with an
    // override that names no month.
    w.scenario()["overrides"].push_back(Json::object({ { "target", "nowhere" } }));
    const SuiteChoices choices = w.alimonyTargets();
    // The unallocated choice comes first and the six months follow, so choice 3 is month index 2,
    // due in March.
    ASSERT_EQ(choices.size(), 7U);
    EXPECT_EQ(
        choices[0], (std::pair<std::string, QString>("", QStringLiteral("غير مخصص - لا يحسم من الرصيد"))));
    EXPECT_EQ(
        choices[3], (std::pair<std::string, QString>("b1:2", QStringLiteral("المستفيد الأول · 2026-03-01"))));
}

TEST(SuiteAlimonyUpkeepTest, EditsInsideACardReconcileWithoutResettingTheSchedule)
{
    SuiteWizard w = allocatedAlimony();
    // An amount does not move any month, so every allocation stays valid.
    w.change("amount", "200", &w.scenario()["beneficiaries"][0]);
    EXPECT_EQ(targets(w.scenario()["payments"]), (std::vector<std::string> { "b1:0", "b1:5", "" }));
    // The months run from 0 to 5, so b1:9 names none and is emptied again within the same change.
    // The count of 1 also shows that the overrides were left alone.
    w.change("target", "b1:9", &w.scenario()["payments"][2]);
    EXPECT_EQ(targets(w.scenario()["payments"]), (std::vector<std::string> { "b1:0", "b1:5", "" }));
    EXPECT_EQ(w.notice(), scheduleNotice(1));
}

} // namespace
} // namespace rarade
