/*
 * Draws 10,000 scenarios for each of five calculators and checks that the figures in a result
 * agree with one another and with the answers. Every test seeds its own Random, fills a confirmed
 * scenario, keeps a copy, runs the calculator and compares the scenario with the copy. A scenario
 * that ends in an error text is skipped; the others are counted and put through the identities.
 * The final count guards against a run in which nearly everything was skipped and the identities
 * were hardly tried.
 */
#include "tests/calculators/suite_test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <random>

// Random scenarios, mostly well formed and some not, through every calculator: nothing escapes
// calculateSuite, the scenario is left as it was, and every result keeps its calculator's identities.
namespace rarade {
namespace {

using test::confirmedScenario;
using test::errorOf;
using test::runSuite;

// Each test asks for more than runs / 10 computed results, that is at least 1,001 of the 10,000.
constexpr int runs = 10'000;

class Random {
public:
    // A fixed seed repeats the same scenarios on each run of one build. The standard leaves the
    // algorithm of uniform_int_distribution to the library, so another standard library may draw
    // others from the same seed.
    explicit Random(std::uint64_t seed)
        : engine_(seed)
    {
    }

    // Both ends are included, and low must not exceed high, since the distribution is undefined
    // otherwise.
    qint64 between(qint64 low, qint64 high)
    {
        return std::uniform_int_distribution<qint64>(low, high)(engine_);
    }
    bool chance(int percent) { return between(1, 100) <= percent; }

    // Repeating an option raises its weight: of "yes", "no", "no", "unknown", "no" comes up half
    // the time. The list must not be empty. The value is returned as a copy, so it outlives the
    // list.
    template<typename T> T pick(std::initializer_list<T> options)
    {
        return *(options.begin() + between(0, static_cast<qint64>(options.size()) - 1));
    }

    // A rial text, now and then malformed.
    Json amount(qint64 maxRials = 100'000)
    {
        // Besides bad texts this gives a null, a bare number and a sum just above a thousand
        // million rials, so the type and the upper limit are tried as well as the format.
        if (chance(3)) {
            return pick<Json>({ "", "-1", "1.2345", "abc", nullptr, 12, "1000000000.001" });
        }
        // Drawn in baisa, so that all three decimals occur; a limit of 5,000 rials means 0 to
        // 5,000,000 baisa.
        const qint64 baisa = between(0, maxRials * 1000);
        return calcMoney(baisa);
    }

    Json countText(qint64 low, qint64 high)
    {
        if (chance(3)) {
            // The two values outside the range are Json numbers, not texts, so they differ from a
            // good answer in type as well as in size.
            return pick<Json>({ "", "x", "1.5", Json(high + 1), Json(low - 1) });
        }
        return std::to_string(between(low, high));
    }

    Json day(int fromYear, int toYear)
    {
        if (chance(2)) {
            return pick<Json>({ "", "2026-02-30", "20260101", nullptr });
        }
        const QDate from(fromYear, 1, 1);
        // Covers 1 January of the first year through 31 December of the last, both included.
        return calcDay(from.addDays(between(0, from.daysTo(QDate(toYear, 12, 31)))));
    }

private:
    std::mt19937_64 engine_;
};

// Throws when the key is absent or the value is not a number, which fails the test; a computed
// result therefore cannot silently lack a figure.
qint64 integer(const Json &result, const char *key)
{
    return result.at(key).get<qint64>();
}

TEST(SuiteRandomisedTest, LabourTotalsAddUp)
{
    Random r(1);
    int computed = 0;
    for (int i = 0; i < runs; ++i) {
        Json s = confirmedScenario("labor");
        s["start"] = r.day(2015, 2026);
        s["end"] = r.day(2023, 2028);
        s["basic"] = r.amount(5'000);
        s["gross"] = r.amount(8'000);
        s["social"] = r.pick<Json>({ "yes", "no", "no", "unknown" });
        s["program"] = r.pick<Json>({ "no", "no", "no", "yes" });
        s["termination"] = r.pick<Json>(
            { "ordinary", "endTerm", "probation", "economic", "worker41", "disputed", "ordinary" });
        s["monthly"] = r.pick<Json>({ "yes", "no", "unknown" });
        s["noticeParty"] = r.pick<Json>({ "employer", "worker", "none", "none" });
        s["contractNotice"] = r.countText(0, 365);
        s["noticeServed"] = r.countText(0, 120);
        s["unpaidLeave"] = r.countText(0, 400);
        s["leaveDays"] = r.countText(0, 200);
        s["wages"] = r.amount(10'000);
        s["contractGratuity"] = r.amount(10'000);
        s["compensation"] = r.pick<Json>({ "none", "range", "judgment" });
        s["compMonths"] = r.countText(3, 12);
        s["paid"] = r.amount(20'000);
        // The copy is taken before the run, as the calculator must leave the answers untouched
        // even when it stops.
        const Json before = s;
        const Json result = runSuite("labor", s);
        ASSERT_EQ(s, before);
        if (!errorOf(result).empty()) {
            continue;
        }
        ++computed;
        // The notice figure belongs to the worker's total only when the employer owes it. For the
        // other parties it is left out of the sum, whatever the result holds.
        const qint64 employerNotice = s.at("noticeParty") == "employer" ? integer(result, "notice") : 0;
        const qint64 total = integer(result, "total");
        // The wages are read from the answers, not from the result. Dereferencing calcBaisa here
        // relies on the calculator having stopped on a malformed amount.
        ASSERT_EQ(total,
            integer(result, "gratuity") + integer(result, "leave") + *calcBaisa(s.at("wages"))
                + employerNotice + integer(result, "compensation"))
            << s.dump();
        const qint64 paid = *calcBaisa(s.at("paid"));
        // One equation covers both directions: with a total of 500 and 700 paid, a balance of 0
        // and an excess of 200 give -200 on both sides.
        ASSERT_EQ(integer(result, "balance") - integer(result, "excess"), total - paid);
        ASSERT_EQ(result.at("rows").size(), 8u);
    }
    // Without this the test would pass even if each scenario had stopped and no identity had been
    // checked.
    EXPECT_GT(computed, runs / 10);
}

TEST(SuiteRandomisedTest, DeadlinesLandOnAWorkingDay)
{
    Random r(2);
    int computed = 0;
    for (int i = 0; i < runs; ++i) {
        Json s = confirmedScenario("deadlines");
        s["regime"] = r.pick<Json>({ "civil", "simplified", "investment", "civil", "other" });
        s["stage"] = r.pick<Json>({ "appeal", "appeal", "supreme", "reconsideration" });
        s["urgent"] = r.pick<Json>({ "yes", "no", "no", "unknown" });
        s["absent"] = r.pick<Json>({ "yes", "no", "no" });
        s["issued"] = r.day(2024, 2027);
        s["served"] = r.day(2024, 2027);
        s["event"] = r.day(2024, 2027);
        s["distance"] = r.pick<Json>({ "none", "domestic", "border", "abroad", "court", "unknown" });
        s["distanceDays"] = r.countText(0, 30);
        s["exception"] = r.pick<Json>({ "no", "no", "no", "yes" });
        std::string holidays;
        for (qint64 h = r.between(0, 12); h > 0; --h) {
            // dump() puts the date in quotes, and substr(1, 10) takes the ten characters after the
            // first one. For a malformed day it yields scraps instead, such as a lone quote from
            // an empty text, so the list itself is sometimes unreadable. The separators vary to
            // try each accepted form.
            holidays += r.day(2024, 2028).dump().substr(1, 10) + r.pick<std::string>({ " ", "،", ";", "\n" });
        }
        s["holidays"] = holidays;
        s["holidaysReviewed"] = r.chance(95);
        s["triggerConfirmed"] = r.chance(95);
        const Json before = s;
        const Json result = runSuite("deadlines", s);
        ASSERT_EQ(s, before);
        if (!errorOf(result).empty()) {
            continue;
        }
        ++computed;
        const QDate nominal
            = QDate::fromString(QString::fromStdString(result.at("nominal").get<std::string>()), Qt::ISODate);
        const QDate last = QDate::fromString(
            QString::fromStdString(result.at("deadline").get<std::string>()), Qt::ISODate);
        // The second cell of the third row is the day from which the period is counted; no other
        // figure read here carries it.
        const QDate start = QDate::fromString(
            QString::fromStdString(result.at("rows")[2].at(1).get<std::string>()), Qt::ISODate);
        // Period, distance and shift are plain day counts. If the nominal day is 1 May 2026, a
        // Friday, and the deadline is Sunday 3 May, the shift has to be 2.
        ASSERT_EQ(start.daysTo(nominal), integer(result, "period") + integer(result, "distance"));
        ASSERT_EQ(nominal.daysTo(last), integer(result, "shift"));
        // Friday and Saturday are the weekend in Oman, so a deadline may fall on neither.
        ASSERT_NE(last.dayOfWeek(), Qt::Friday);
        ASSERT_NE(last.dayOfWeek(), Qt::Saturday);
        // A text search is enough, because the list and calcDay write a date in the same form.
        ASSERT_EQ(holidays.find(calcDay(last)), std::string::npos);
    }
    EXPECT_GT(computed, runs / 10);
}

TEST(SuiteRandomisedTest, CourtFeesTotalIsFeePlusBond)
{
    Random r(3);
    int computed = 0;
    for (int i = 0; i < runs; ++i) {
        Json s = confirmedScenario("courtFees");
        s["court"] = r.pick<Json>({ "general", "general", "investment" });
        s["category"] = r.pick<Json>({ "other", "other", "personal", "adhl", "admin", "worker" });
        s["stage"] = r.pick<Json>({ "first", "appeal", "supreme" });
        s["asOf"] = r.day(2025, 2027);
        s["financial"] = r.pick<Json>({ "yes", "yes", "no" });
        Json claims = Json::array();
        // Counting down gives each claim its own id, and zero claims is a possible draw.
        for (qint64 c = r.between(0, 4); c > 0; --c) {
            // The upper limit is itself drawn. With a single limit of 1,000,000 rials only about
            // one claim in a thousand would fall below 1,000.
            claims.push_back(Json::object({ { "id", "c" + std::to_string(c) }, { "title", "طلب" },
                { "amount", r.amount(r.pick<qint64>({ 1'000, 100'000, 1'000'000 })) } }));
        }
        s["claims"] = claims;
        s["nonFinancial"] = r.countText(0, 5);
        s["bond"] = r.amount(1'000);
        s["special"] = r.pick<Json>({ "no", "no", "no", "unknown" });
        s["sourceConfirmed"] = r.chance(95);
        const Json before = s;
        const Json result = runSuite("courtFees", s);
        ASSERT_EQ(s, before);
        if (!errorOf(result).empty()) {
            continue;
        }
        ++computed;
        ASSERT_EQ(integer(result, "total"), integer(result, "fee") + integer(result, "bond"));
        ASSERT_EQ(integer(result, "bond"), *calcBaisa(s.at("bond")));
        // The last printed row must show the same total as the figure, written as money text.
        ASSERT_EQ(result.at("rows").back().at(1), calcMoney(integer(result, "total")));
    }
    EXPECT_GT(computed, runs / 10);
}

TEST(SuiteRandomisedTest, AlimonyReceiptsAreAllAccountedFor)
{
    Random r(4);
    int computed = 0;
    for (int i = 0; i < runs; ++i) {
        Json s = confirmedScenario("alimony");
        s["document"] = "حكم";
        s["firstDue"] = r.day(2024, 2026);
        const qint64 months = r.between(1, 18);
        // Only the answer becomes "0"; the local months stays at 1 or more, so that target() below
        // still has a valid range.
        s["months"] = r.chance(3) ? Json("0") : Json(std::to_string(months));
        s["asOf"] = r.day(2024, 2027);
        Json beneficiaries = Json::array();
        const qint64 people = r.between(1, 3);
        for (qint64 b = 1; b <= people; ++b) {
            beneficiaries.push_back(Json::object(
                { { "id", "b" + std::to_string(b) }, { "name", "مستفيد" }, { "amount", r.amount(300) } }));
        }
        s["beneficiaries"] = beneficiaries;
        // Each call draws a new target made of a beneficiary id and a month index from zero: with
        // 12 months, "b2:0" is the first month of the second person and "b2:11" the last.
        const auto target = [&] {
            return "b" + std::to_string(r.between(1, people)) + ":"
                + std::to_string(r.between(0, months - 1));
        };
        Json overrides = Json::array();
        // There is at most one override, so two can never compete for the same month.
        if (r.chance(30)) {
            overrides.push_back(Json::object(
                { { "target", target() }, { "amount", r.amount(300) }, { "reference", "سند" } }));
        }
        s["overrides"] = overrides;
        Json payments = Json::array();
        for (qint64 p = r.between(0, 8); p > 0; --p) {
            // About a quarter of the payments name no target.
            payments.push_back(
                Json::object({ { "id", "p" + std::to_string(p) }, { "date", r.day(2024, 2027) },
                    { "amount", r.amount(400) }, { "target", r.chance(25) ? std::string() : target() } }));
        }
        s["payments"] = payments;
        const Json before = s;
        const Json result = runSuite("alimony", s);
        ASSERT_EQ(s, before);
        if (!errorOf(result).empty()) {
            continue;
        }
        ++computed;
        // Every baisa received is in exactly one of the four parts, so money neither vanishes nor
        // counts twice.
        ASSERT_EQ(integer(result, "received"),
            integer(result, "applied") + integer(result, "advance") + integer(result, "pending")
                + integer(result, "unapplied"));
        ASSERT_EQ(integer(result, "balance"), integer(result, "accrued") - integer(result, "applied"));
        // Summed from the answers, so that a payment dropped by the calculator shows up. Those not
        // yet received at the chosen date must appear under futureReceipts.
        qint64 all = 0;
        for (const Json &payment : payments) {
            all += *calcBaisa(payment.at("amount"));
        }
        ASSERT_EQ(all, integer(result, "received") + integer(result, "futureReceipts"));
        // No month takes more than its amount; a surplus has to show in one of the other parts.
        for (const Json &entry : result.at("ledger")) {
            ASSERT_LE(integer(entry, "paid"), integer(entry, "amount"));
        }
    }
    EXPECT_GT(computed, runs / 10);
}

TEST(SuiteRandomisedTest, LawyerFeesTotalFollowsItsParts)
{
    Random r(5);
    int computed = 0;
    for (int i = 0; i < runs; ++i) {
        Json s = confirmedScenario("lawyerFees");
        s["contractDate"] = r.day(2025, 2026);
        s["basis"] = r.pick<Json>({ "fixed", "hourly", "percentage", "stages" });
        s["fixed"] = r.amount(10'000);
        s["hourly"] = r.amount(200);
        s["hours"] = r.countText(0, 300);
        s["minutes"] = r.countText(0, 59);
        s["base"] = r.amount(1'000'000);
        // The fraction runs from 10 to 99 to have two digits without padding. A whole part of 100
        // therefore always lies above the limit, as "100.01" does.
        s["percent"] = r.chance(3)
            ? Json("100.01")
            : Json(std::to_string(r.between(0, 100)) + "." + std::to_string(r.between(10, 99)));
        Json stages = Json::array();
        for (qint64 k = r.between(0, 4); k > 0; --k) {
            stages.push_back(Json::object({ { "id", "s" + std::to_string(k) }, { "title", "مرحلة" },
                { "amount", r.amount(2'000) }, { "earned", r.chance(60) } }));
        }
        s["stages"] = stages;
        // Mostly zero, because a discount above the earned fees stops the calculation and would
        // leave fewer results to check.
        s["discount"] = r.chance(70) ? Json("0") : r.amount(2'000);
        s["expenses"] = r.chance(50) ? Json("0") : r.amount(500);
        s["expenseTax"] = r.pick<Json>({ "taxable", "outside", "unknown" });
        s["vat"] = r.pick<Json>({ "unregistered", "exclusive", "inclusive", "exclusive", "other" });
        s["paid"] = r.amount(20'000);
        const Json before = s;
        const Json result = runSuite("lawyerFees", s);
        ASSERT_EQ(s, before);
        if (!errorOf(result).empty()) {
            continue;
        }
        ++computed;
        const qint64 earned = integer(result, "earned");
        const qint64 discount = integer(result, "discount");
        const qint64 expenses = *calcBaisa(s.at("expenses"));
        const qint64 vat = integer(result, "vat");
        // Only an exclusive price has the tax added on top. In an inclusive one it is already
        // within the fees, so adding it here would count it twice.
        const bool exclusive = s.at("vat") == "exclusive";
        ASSERT_EQ(integer(result, "total"), earned - discount + expenses + (exclusive ? vat : 0)) << s.dump();
        // Zero is allowed: a discount equal to the fees, with no taxable expenses, leaves nothing
        // to tax.
        ASSERT_GE(integer(result, "taxBase"), 0);
        ASSERT_EQ(integer(result, "balance") - integer(result, "credit"),
            integer(result, "total") - *calcBaisa(s.at("paid")));
    }
    EXPECT_GT(computed, runs / 10);
}

} // namespace
} // namespace rarade
