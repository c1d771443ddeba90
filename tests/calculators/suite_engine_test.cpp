/*
 * Tests the helpers that the calculators share and the gates that calculateSuite applies before a
 * calculator's own rules. Rule packages are altered as JSON, parsed into SuiteRules and run
 * against a fixed clock, so date checks give the same answer on any day. Reading helpers come in
 * two kinds: calcBaisa, percentPoints and whole return an empty optional for bad input, while
 * money, count, date and records throw SuiteFormatFailure. The last tests pin the shapes of
 * results, stops and new scenarios.
 */
#include "app/calculators/zeziv_suite_engine.h"
#include "tests/calculators/suite_test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>

namespace rarade {
namespace {

using test::confirmedScenario;
using test::errorOf;
using test::runSuite;
using test::suiteTestClock;
using test::suiteTestPackage;

const char *const codes[] = { "labor", "deadlines", "courtFees", "alimony", "lawyerFees" };

// Scenarios here fail several gates at once, so the text returned reveals the order. An
// unconfirmed scenario under a suspended, expired or mismatched package must report the package,
// and the facts text appears once the package passes.
TEST(SuiteEngineTest, GatesComeInOrder)
{
    const std::string suspended = "أوقف إصدار القواعد الحالي؛ يلزم تحديثه قبل الحساب.";
    const std::string expired = "انتهت صلاحية المراجعة أو تاريخها غير صالح؛ تحقق من القواعد الجديدة.";
    const std::string engine = "إصدار القواعد يحتاج تحديث محرك الحاسبة.";
    const std::string facts = "أكد صحة الوقائع والمستندات قبل إظهار النتيجة.";
    Json suspendedPackage = suiteTestPackage();
    suspendedPackage["status"] = "SUSPENDED";
    Json expiredPackage = suiteTestPackage();
    // The fixed clock stands at 2026-06-01, so this validity ended the day before.
    expiredPackage["review_valid_until"] = "2026-05-31";
    const SuiteRules suspendedRules = SuiteRules::parse(suspendedPackage);
    const SuiteRules expiredRules = SuiteRules::parse(expiredPackage);

    EXPECT_EQ(errorOf(runSuite("debt", confirmedScenario("labor"))), "حاسبة غير معروفة");
    // The package is suspended and the scenario is empty, yet the unknown code is what gets
    // reported: the code is checked first.
    EXPECT_EQ(errorOf(calculateSuite("debt", Json::object(), suspendedRules, suiteTestClock())),
        "حاسبة غير معروفة");
    for (const char *code : codes) {
        SCOPED_TRACE(code);
        // A fresh package on each pass keeps the changed engine id to the code under test.
        Json otherEngine = suiteTestPackage();
        otherEngine["rules"][code]["engine"] = std::string(code) + "-v2";
        const SuiteRules otherEngineRules = SuiteRules::parse(otherEngine);
        const Json confirmed = confirmedScenario(code);
        const Json unconfirmed = newSuiteScenario(code, suiteTestClock());
        EXPECT_EQ(errorOf(calculateSuite(code, confirmed, suspendedRules, suiteTestClock())), suspended);
        EXPECT_EQ(errorOf(calculateSuite(code, unconfirmed, suspendedRules, suiteTestClock())), suspended);
        EXPECT_EQ(errorOf(calculateSuite(code, unconfirmed, expiredRules, suiteTestClock())), expired);
        EXPECT_EQ(errorOf(calculateSuite(code, unconfirmed, otherEngineRules, suiteTestClock())), engine);
        EXPECT_EQ(errorOf(runSuite(code, unconfirmed)), facts);
        // The text "true" is not a confirmation; the gate wants the JSON boolean.
        Json textTrue = confirmed;
        textTrue["factsConfirmed"] = "true";
        EXPECT_EQ(errorOf(runSuite(code, textTrue)), facts);
        // A scenario that is not an object has no confirmation to read, so it must end at the
        // facts gate and not in a JSON type exception.
        EXPECT_EQ(errorOf(runSuite(code, Json::array())), facts);
    }
}

TEST(SuiteEngineTest, CalcBaisaReadsExactRialTexts)
{
    // One rial is 1000 baisa, so up to three decimals are read and padded on the right: 1.05
    // becomes 1050 and 0.007 becomes 7. The limit of 1000000000 rials is inclusive, and one baisa
    // more is refused. Signs, spaces, separators, a bare point and Arabic-Indic digits are
    // refused, not repaired. JSON numbers are accepted, but true does not count as 1.
    const struct {
        Json value;
        std::optional<qint64> baisa;
    } cases[] = {
        { "0", 0 },
        { "1.5", 1500 },
        { "1.05", 1050 },
        { "0.007", 7 },
        { "007.5", 7500 },
        { "1000000000", 1'000'000'000'000 },
        { "1000000000.000", 1'000'000'000'000 },
        { "1000000000.001", std::nullopt },
        { "9999999999", std::nullopt },
        { "12345678901", std::nullopt },
        { ".5", std::nullopt },
        { "1.", std::nullopt },
        { "1.0001", std::nullopt },
        { "1,000", std::nullopt },
        { "-5", std::nullopt },
        { "+5", std::nullopt },
        { " 5", std::nullopt },
        { "5 ", std::nullopt },
        { "", std::nullopt },
        { "١٢", std::nullopt },
        { 5, 5000 },
        { 2.5, 2500 },
        { -1, std::nullopt },
        { true, std::nullopt },
        { nullptr, std::nullopt },
        { Json::array(), std::nullopt },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(calcBaisa(c.value), c.baisa) << c.value.dump();
    }
    // money reads a key the way calcBaisa reads a value, but a missing key throws where calcBaisa
    // would hand back an empty optional.
    EXPECT_EQ(money(Json::object({ { "x", "2" } }), "x"), 2000);
    EXPECT_THROW(money(Json::object(), "x"), SuiteFormatFailure);
}

TEST(SuiteEngineTest, PercentPointsAndScaled)
{
    // Points are hundredths of a percent: 5.5 gives 550, 5.05 gives 505, and 100 gives the maximum
    // of 10'000. A third decimal is refused, not rounded.
    const struct {
        Json value;
        std::optional<qint64> points;
    } percents[] = {
        { "100", 10'000 },
        { "100.00", 10'000 },
        { "100.01", std::nullopt },
        { "5.5", 550 },
        { "5.05", 505 },
        { "0", 0 },
        { "5.555", std::nullopt },
        { "1000", std::nullopt },
        { "", std::nullopt },
        { 10, 1000 },
    };
    for (const auto &c : percents) {
        EXPECT_EQ(percentPoints(c.value), c.points) << c.value.dump();
    }

    const qint64 big = std::numeric_limits<qint64>::max();
    // The result is a × b / c, rounded half up: 45 / 30 = 1.5 gives 2, while 44 / 30 gives 1. The
    // rows with big show that the product may exceed 64 bits as long as the quotient fits.
    const struct {
        qint64 a, b, c, result;
    } products[] = {
        { 1, 1, 2, 1 },
        { 1, 1, 3, 0 },
        { 2, 1, 3, 1 },
        { 45, 1, 30, 2 },
        { 44, 1, 30, 1 },
        { big, 3, 3, big },
        { big, big, big, big },
        { 1'000'000'000'000, 1'000'000'000, 1'000'000'000, 1'000'000'000'000 },
    };
    for (const auto &c : products) {
        EXPECT_EQ(scaled(c.a, c.b, c.c), c.result) << c.a << " " << c.b << " " << c.c;
    }
    // Here the quotient itself does not fit in qint64, which must throw and not wrap round.
    EXPECT_THROW(scaled(big, 2, 1), SuiteRangeFailure);
}

TEST(SuiteEngineTest, WholeAndCount)
{
    // Unlike calcBaisa, whole trims spaces and takes a plus sign. Both bounds are inclusive. A
    // fraction is refused even when it is zero, as text or as number, and a text too long for 64
    // bits gives no value instead of an overflowed one.
    const struct {
        Json value;
        std::optional<qint64> number;
    } cases[] = {
        { 7, 7 },
        { "7", 7 },
        { " 7 ", 7 },
        { "+7", 7 },
        { "-0", 0 },
        { "-1", std::nullopt },
        { "11", std::nullopt },
        { "10", 10 },
        { "7.0", std::nullopt },
        { 7.0, std::nullopt },
        { "7 1", std::nullopt },
        { "+", std::nullopt },
        { "", std::nullopt },
        { "99999999999999999999", std::nullopt },
        { "٧", std::nullopt },
        { true, std::nullopt },
        { nullptr, std::nullopt },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(whole(c.value, 0, 10), c.number) << c.value.dump();
    }
    EXPECT_EQ(whole("-5", -10, 10), -5);
    EXPECT_EQ(count(Json::object({ { "n", "3" } }), "n", 1, 3), 3);
    EXPECT_THROW(count(Json::object({ { "n", "4" } }), "n", 1, 3), SuiteFormatFailure);
}

TEST(SuiteEngineTest, DatesAndMonthSteps)
{
    // Steps count from the first date, not from the previous due date. From January 31, one month
    // is cut to February 29, yet two months return to March 31; chaining the steps would give
    // March 29 and lose the original day for good.
    const QDate first(2024, 1, 31);
    const struct {
        int months;
        const char *due;
    } steps[] = { { 0, "2024-01-31" }, { 1, "2024-02-29" }, { 2, "2024-03-31" }, { 3, "2024-04-30" },
        { 13, "2025-02-28" } };
    for (const auto &step : steps) {
        EXPECT_EQ(calcDay(monthDue(first, step.months)), step.due);
    }
    EXPECT_EQ(calcDay(QDate(1900, 1, 2)), "1900-01-02");
    EXPECT_EQ(date(Json::object({ { "d", "2024-02-29" } }), "d"), QDate(2024, 2, 29));
    // Covers a day absent from a common year, a leading space, an unpadded month, a number and
    // null. The reader is strict about form as well as about the calendar.
    for (const Json &bad :
        { Json("2023-02-29"), Json(" 2024-02-29"), Json("2026-1-05"), Json(20240229), Json() }) {
        EXPECT_THROW(date(Json::object({ { "d", bad } }), "d"), SuiteFormatFailure) << bad.dump();
    }
}

TEST(SuiteEngineTest, RecordsNamedAndMoneyText)
{
    Json three = Json::array({ Json::object(), Json::object({ { "a", 1 } }), Json::object() });
    // The records are copies, so a calculator can edit them without touching the caller's
    // scenario. The limit is inclusive: three pass with 3 and throw with 2.
    Json copies = records(three, 3);
    copies[0]["note"] = "changed";
    EXPECT_FALSE(three[0].contains("note"));
    EXPECT_EQ(records(Json::array(), 0).size(), 0u);
    EXPECT_THROW(records(three, 2), SuiteFormatFailure);
    EXPECT_THROW(records(Json::array({ Json::object(), "x" }), 5), SuiteFormatFailure);
    EXPECT_THROW(records(Json::object(), 5), SuiteFormatFailure);

    EXPECT_TRUE(named(std::string(200, 'a')));
    // Outer spaces are trimmed before the length is measured, so this text of 204 characters still
    // fits the limit of 200.
    EXPECT_TRUE(named("  " + std::string(200, 'a') + "  "));
    EXPECT_FALSE(named(std::string(201, 'a')));
    // This letter takes two bytes in UTF-8, so the text is 400 bytes long. It passes because the
    // limit counts characters.
    EXPECT_TRUE(named(QString(200, QChar(0x0639)).toStdString()));
    EXPECT_FALSE(named("   "));
    EXPECT_FALSE(named(5));

    EXPECT_EQ(calcMoney(1500), "1.500");
    EXPECT_EQ(calcMoney(7), "0.007");
    EXPECT_EQ(calcMoney(0), "0.000");
    EXPECT_EQ(calcMoney(1'000'000), "1000.000");
}

TEST(SuiteEngineTest, OutputAndBlockedShapes)
{
    const Json result = output(Json::array({ "s" }), Json::array({ "c" }), Json::array(),
        Json::array({ "n" }), Json::object({ { "total", 5 }, { "balance", 1 } }));
    // Keys are gathered in iteration order. Seeing total before balance proves that insertion
    // order is kept, since sorted keys would reverse them.
    std::vector<std::string> keys;
    for (const auto &[key, value] : result.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string> { "summary", "columns", "rows", "notes", "total", "balance" }));
    EXPECT_EQ(blocked("نص"), Json::object({ { "error", "نص" } }));
}

TEST(SuiteEngineTest, NewScenariosAreFreshWithTheirDefaults)
{
    for (const char *code : codes) {
        const Json scenario = newSuiteScenario(code, suiteTestClock());
        // The fallback is true so that a missing key fails the check just as a wrong value would.
        EXPECT_EQ(scenario.value("factsConfirmed", true), false) << code;
    }
    // 2026-06-01 06:00 UTC is 10:00 in Oman; 21:00 UTC is already the next day there.
    EXPECT_EQ(newSuiteScenario("courtFees", suiteTestClock()).at("asOf"), "2026-06-01");
    // Four hours ahead of UTC this is 01:00 on June 2, so a default date taken in UTC would be a
    // day behind.
    const ManualTime lateEvening(QDateTime(QDate(2026, 6, 1), QTime(21, 0), Qt::UTC));
    EXPECT_EQ(newSuiteScenario("courtFees", lateEvening).at("asOf"), "2026-06-02");
    EXPECT_EQ(newSuiteScenario("alimony", lateEvening).at("asOf"), "2026-06-02");
    EXPECT_EQ(newSuiteScenario("deadlines", lateEvening).at("issued"), "");

    Json first = newSuiteScenario("courtFees", suiteTestClock());
    // Editing one new scenario must not show up in the next, which would happen if both shared one
    // template.
    first["claims"][0]["amount"] = "5";
    EXPECT_EQ(newSuiteScenario("courtFees", suiteTestClock()).at("claims").at(0).at("amount"), "");
    EXPECT_EQ(newSuiteScenario("lawyerFees").at("stages").size(), 2u);
    EXPECT_EQ(newSuiteScenario("alimony").at("beneficiaries").at(0).at("id"), "b1");
}

} // namespace
} // namespace rarade
