/*
 * Runs the alimony calculator on small scenarios and compares its totals, rows, ledger and stop
 * messages with figures worked out by hand. The scenarios start from alimony(), which calculates
 * without a stop, and a test passes in just the answers it changes before runSuite() takes the
 * result. Amounts go in as rial text and come out as whole thousandths, so "100" becomes 100'000,
 * while the rows show text with three decimals. A due is named by its beneficiary's id and a
 * zero-based month, such as "b1:0", and payments and overrides point at dues by that name.
 */
#include "tests/calculators/suite_test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace rarade {
namespace {

using test::confirmedScenario;
using test::errorOf;
using test::formatStopText;
using test::runSuite;

Json beneficiary(const char *id, const char *amount, Json name = "المستفيد الأول")
{
    return Json::object({ { "id", id }, { "name", std::move(name) }, { "amount", amount } });
}

// The target is Json rather than text so that a case can also pass null. An empty text leaves the
// payment unassigned, which is allowed, while null stops the calculation.
Json payment(const char *id, const char *date, const char *amount, Json target)
{
    return Json::object(
        { { "id", id }, { "date", date }, { "amount", amount }, { "target", std::move(target) } });
}

// One beneficiary of 100 rials for six months from 2026-01-01, as of 2026-06-30, then the answers.
Json alimony(const Json &answers = Json::object())
{
    Json scenario = confirmedScenario("alimony",
        Json::object({ { "document", "حكم تجريبي 1/2026" }, { "firstDue", "2026-01-01" }, { "months", "6" },
            { "asOf", "2026-06-30" }, { "beneficiaries", Json::array({ beneficiary("b1", "100") }) } }));
    // Each answer replaces the whole value under its key: a "beneficiaries" list given here takes
    // the place of the default one and is not merged with it. A null answer is stored as null; it
    // does not remove the key.
    for (const auto &[key, value] : answers.items()) {
        scenario[key] = value;
    }
    return scenario;
}

// Traces three scenarios by hand: one part payment, one payment without a target, and one amended
// month.
TEST(SuiteAlimonyTest, TheWorkedExamples)
{
    // Six dues of 100 make 600 accrued. The 50 paid towards January leaves 50 open on that row and
    // 550 in all.
    const Json partial = runSuite(
        "alimony", alimony({ { "payments", Json::array({ payment("p1", "2026-01-15", "50", "b1:0") }) } }));
    ASSERT_EQ(errorOf(partial), "");
    EXPECT_EQ(partial.at("accrued"), 600'000);
    EXPECT_EQ(partial.at("applied"), 50'000);
    EXPECT_EQ(partial.at("balance"), 550'000);
    EXPECT_EQ(partial.at("pending"), 0);
    EXPECT_EQ(partial.at("unapplied"), 0);
    EXPECT_EQ(partial.at("received"), 50'000);
    // An assertion rather than an expectation, because the lines below index into the rows and
    // must not run past their end.
    ASSERT_EQ(partial.at("rows").size(), 6u);
    EXPECT_EQ(partial.at("rows")[0],
        Json::array({ "المستفيد الأول · 2026-01-01", "100.000", "50.000", "50.000", "مستحق" }));
    EXPECT_EQ(partial.at("rows")[5],
        Json::array({ "المستفيد الأول · 2026-06-01", "100.000", "0.000", "100.000", "مستحق" }));
    EXPECT_EQ(partial.at("summary"),
        Json::array({ "المستحق حتى 2026-06-30: 600.000 ر.ع.", "الباقي قبل حسم غير المخصص 550.000 ر.ع.",
            "غير مخصص 0.000 · غير مطبق 0.000 ر.ع." }));
    EXPECT_EQ(partial.at("columns"),
        Json::array({ "المستفيد / الاستحقاق", "المبلغ", "المطبق", "الباقي", "الحالة والسند" }));
    EXPECT_EQ(partial.at("notes").size(), 4u);
    EXPECT_EQ(partial.at("notes")[3],
        "المستقبل 0.000 ر.ع.، المقدم المطبق عليه 0.000 ر.ع.، المقبوض 50.000 ر.ع.، المقبوض اللاحق 0.000 ر.ع.");
    EXPECT_EQ(partial.at("ledger").at(0),
        Json::object({ { "id", "b1:0" }, { "name", "المستفيد الأول" }, { "due", "2026-01-01" },
            { "amount", 100'000 }, { "paid", 50'000 }, { "reference", "" } }));

    // Six months of 100 + 150 accrue 1500. The payment of 500 names no due, so it counts as
    // received and pending but lowers no balance: 1500 stays open. Rows run through the first
    // beneficiary's six months before the second's begin, so row 6 is the second's January.
    const Json two = runSuite("alimony",
        alimony(
            { { "beneficiaries",
                  Json::array({ beneficiary("b1", "100"), beneficiary("b2", "150", "المستفيد الثاني") }) },
                { "payments", Json::array({ payment("p1", "2026-01-15", "500", "") }) } }));
    EXPECT_EQ(two.at("accrued"), 1'500'000);
    EXPECT_EQ(two.at("balance"), 1'500'000);
    EXPECT_EQ(two.at("pending"), 500'000);
    EXPECT_EQ(two.at("received"), 500'000);
    ASSERT_EQ(two.at("rows").size(), 12u);
    EXPECT_EQ(two.at("rows")[5].at(0), "المستفيد الأول · 2026-06-01");
    EXPECT_EQ(two.at("rows")[6].at(0), "المستفيد الثاني · 2026-01-01");

    // The override changes just the month it names: "b1:2" is March, so 5 × 100 + 150 = 650. Its
    // reference is appended to that row's status.
    const Json amended = runSuite("alimony",
        alimony({ { "overrides",
            Json::array({ Json::object({ { "target", "b1:2" }, { "amount", "150" },
                { "reference", "حكم زيادة من شهر مارس" } }) }) } }));
    EXPECT_EQ(amended.at("accrued"), 650'000);
    EXPECT_EQ(amended.at("rows")[2],
        Json::array({ "المستفيد الأول · 2026-03-01", "150.000", "0.000", "150.000",
            "مستحق · حكم زيادة من شهر مارس" }));
}

// A payment settles the due it names and nothing else: what is left over is reported apart and
// never carried to the next month. The as-of date decides which dues have accrued and which
// payments count as received.
TEST(SuiteAlimonyTest, PaymentsStayOnTheirMonth)
{
    const auto run = [](Json payments, const char *asOf = "2026-06-30") {
        return runSuite("alimony", alimony({ { "payments", std::move(payments) }, { "asOf", asOf } }));
    };
    // On 2026-05-31 the due of 2026-06-01 still lies ahead, so the 100 paid for it is an advance.
    // The balance stays at the five accrued months, 500, and is not reduced by it.
    const Json advance = run(Json::array({ payment("p1", "2026-03-01", "100", "b1:5") }), "2026-05-31");
    EXPECT_EQ(advance.at("advance"), 100'000);
    EXPECT_EQ(advance.at("received"), 100'000);
    EXPECT_EQ(advance.at("future"), 100'000);
    EXPECT_EQ(advance.at("balance"), 500'000);
    EXPECT_EQ(advance.at("rows")[5].at(4), "مستقبل");

    // Of the 130 paid for January, 100 is applied and 30 is unapplied. February's row still shows
    // nothing applied, so the balance is five full months.
    const Json excess = run(Json::array({ payment("p1", "2026-01-15", "130", "b1:0") }));
    EXPECT_EQ(excess.at("applied"), 100'000);
    EXPECT_EQ(excess.at("unapplied"), 30'000);
    EXPECT_EQ(excess.at("balance"), 500'000);
    EXPECT_EQ(excess.at("rows")[1].at(2), "0.000");

    // The later-dated payment applies what the earlier one left, whatever the list order.
    const Json twice = run(Json::array(
        { payment("p2", "2026-02-01", "70", "b1:0"), payment("p1", "2026-01-15", "60", "b1:0") }));
    // The 60 of January goes in first, then 40 of the 70 fills the month, and 30 remains.
    EXPECT_EQ(twice.at("applied"), 100'000);
    EXPECT_EQ(twice.at("unapplied"), 30'000);

    // A payment dated after the as-of date is only totalled as a future receipt. Its target
    // matches no due, yet nothing stops, whereas the same kind of target on an earlier payment is
    // a stop in the table below.
    const Json later = run(Json::array({ payment("p1", "2026-07-01", "80", "gone:9") }));
    EXPECT_EQ(errorOf(later), "");
    EXPECT_EQ(later.at("futureReceipts"), 80'000);
    EXPECT_EQ(later.at("received"), 0);

    // A due falling on the as-of date already counts as accrued, with a status of its own. One day
    // earlier the same 100 is still future, and 500 has accrued.
    const Json today = run(Json::array(), "2026-06-01");
    EXPECT_EQ(today.at("rows")[5].at(4), "يستحق اليوم");
    EXPECT_EQ(today.at("accrued"), 600'000);
    const Json dayBefore = run(Json::array(), "2026-05-31");
    EXPECT_EQ(dayBefore.at("accrued"), 500'000);
    EXPECT_EQ(dayBefore.at("future"), 100'000);

    // An override may bring a month down to zero, although a monthly amount of zero is a stop. The
    // month keeps its row, so its reference stays visible.
    const Json zero = runSuite("alimony",
        alimony({ { "overrides",
            Json::array({ Json::object(
                { { "target", "b1:1" }, { "amount", "0" }, { "reference", "إبراء" } }) }) } }));
    EXPECT_EQ(zero.at("rows")[1],
        Json::array({ "المستفيد الأول · 2026-02-01", "0.000", "0.000", "0.000", "مستحق · إبراء" }));
}

// Checks how due dates follow the calendar, and that the largest permitted scenario still
// calculates.
TEST(SuiteAlimonyTest, LedgerDuesAndSize)
{
    // February has no 31st, so its due falls on the 28th, yet March returns to the 31st. Dues
    // therefore have to be counted from the first date; counting from the previous due would leave
    // March on the 28th. The month count is a number here and text elsewhere, and both are
    // accepted.
    const Json ledger = alimonyLedger(alimony({ { "firstDue", "2026-01-31" }, { "months", 3 } }));
    ASSERT_EQ(ledger.size(), 3u);
    EXPECT_EQ(ledger[0].at("due"), "2026-01-31");
    EXPECT_EQ(ledger[1].at("due"), "2026-02-28");
    EXPECT_EQ(ledger[2].at("due"), "2026-03-31");
    EXPECT_EQ(ledger[2].at("id"), "b1:2");

    // Twelve beneficiaries and 120 months are the upper limits, since 13 and 121 are stops below.
    // They give 12 × 120 = 1440 dues, the last being "b11:119". The spaces around the name must
    // survive into the ledger.
    Json twelve = Json::array();
    for (int i = 0; i < 12; ++i) {
        const std::string id = "b" + std::to_string(i);
        twelve.push_back(beneficiary(id.c_str(), "10.5", "  اسم  "));
    }
    const Json all = runSuite("alimony", alimony({ { "beneficiaries", twelve }, { "months", "120" } }));
    ASSERT_EQ(errorOf(all), "");
    EXPECT_EQ(all.at("rows").size(), 1440u);
    EXPECT_EQ(all.at("ledger").at(1439).at("id"), "b11:119");
    EXPECT_EQ(all.at("ledger").at(0).at("name"), "  اسم  ");
}

// Each case changes the base scenario and names the message expected; an empty text means that the
// calculation must go through.
TEST(SuiteAlimonyTest, Stops)
{
    const std::string source
        = "يلزم حكم أو سند أو اتفاق محدد للمبلغ وتاريخ الاستحقاق. دعوى فرض نفقة جديدة لا تتحول "
          "تلقائيًا إلى دين محدد.";
    const std::string amendments
        = "يوجد وقف أو تعديل أو إبراء غير محسوم؛ أدخل أثره المحدد بالسند أو احسمه قبل حساب "
          "المتأخرات.";
    const std::string format = formatStopText;
    const auto override_ = [](Json target, Json reference = "سند") {
        return Json::object(
            { { "target", std::move(target) }, { "amount", "1" }, { "reference", std::move(reference) } });
    };
    // One beneficiary over the limit. The ids differ, so that the rule against repeated ids cannot
    // be what stops the case.
    Json thirteen = Json::array();
    for (int i = 0; i < 13; ++i) {
        thirteen.push_back(beneficiary(("b" + std::to_string(i)).c_str(), "1"));
    }
    // One payment over the limit, again with distinct ids, and with no target so that no due has
    // to match.
    Json sixtyOne = Json::array();
    for (int i = 0; i < 61; ++i) {
        sixtyOne.push_back(payment(("p" + std::to_string(i)).c_str(), "2026-01-01", "1", ""));
    }
    // Many rules share the format message, so a case should break one rule only, or it would pass
    // without testing the rule it is named for. The first case breaks two on purpose: the source
    // message must win over the one about amendments. With six months the dues end at "b1:5",
    // which makes "b1:6" an override of no month.
    const struct {
        const char *name;
        Json answers;
        std::string error;
    } cases[] = {
        { "a claim for new alimony", { { "source", "claim" }, { "amendments", "yes" } }, source },
        { "source unknown", { { "source", "unknown" } }, source },
        { "no document", { { "document", "  " } }, source },
        { "agreement", { { "source", "agreement" } }, "" },
        { "amendments unsettled", { { "amendments", "unknown" } }, amendments },
        { "amendments missing", { { "amendments", nullptr } }, amendments },
        { "as-of invalid", { { "asOf", "2026-06-31" } }, format },
        { "first due invalid", { { "firstDue", "" } }, format },
        { "no months", { { "months", "0" } }, format },
        { "121 months", { { "months", "121" } }, format },
        { "no beneficiary", { { "beneficiaries", Json::array() } }, format },
        { "13 beneficiaries", { { "beneficiaries", thirteen } }, format },
        { "beneficiary without a name", { { "beneficiaries", Json::array({ beneficiary("b1", "1", "") }) } },
            format },
        { "repeated beneficiary",
            { { "beneficiaries", Json::array({ beneficiary("b1", "1"), beneficiary("b1", "2") }) } },
            format },
        { "monthly amount empty", { { "beneficiaries", Json::array({ beneficiary("b1", "") }) } }, format },
        { "monthly amount zero", { { "beneficiaries", Json::array({ beneficiary("b1", "0.000") }) } },
            format },
        { "override of no month", { { "overrides", Json::array({ override_("b1:6") }) } }, format },
        { "two overrides of one month",
            { { "overrides", Json::array({ override_("b1:1"), override_("b1:1") }) } }, format },
        { "override without a reference", { { "overrides", Json::array({ override_("b1:1", "") }) } },
            format },
        { "61 payments", { { "payments", sixtyOne } }, format },
        { "repeated payment id",
            { { "payments",
                Json::array(
                    { payment("p1", "2026-01-01", "1", ""), payment("p1", "2026-01-02", "1", "") }) } },
            format },
        { "payment of zero", { { "payments", Json::array({ payment("p1", "2026-01-01", "0", "") }) } },
            format },
        { "payment date invalid", { { "payments", Json::array({ payment("p1", "", "1", "") }) } }, format },
        { "payment to no month",
            { { "payments", Json::array({ payment("p1", "2026-01-01", "1", "b2:0") }) } }, format },
        { "payment without a target",
            { { "payments", Json::array({ payment("p1", "2026-01-01", "1", nullptr) }) } }, format },
    };
    // The case name is printed on failure, as the shared message alone would not tell which case
    // failed.
    for (const auto &c : cases) {
        EXPECT_EQ(errorOf(runSuite("alimony", alimony(c.answers))), c.error) << c.name;
    }
}

} // namespace
} // namespace rarade
