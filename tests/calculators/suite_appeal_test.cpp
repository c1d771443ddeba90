/*
 * Runs the "deadlines" calculator and checks how it gets from a judgment to the last day for an
 * appeal. The tests follow its two steps apart: the period plus any distance days gives the
 * nominal end, then that day moves forward past Fridays, Saturdays and listed holidays to the
 * deadline, and the days moved are reported as the shift. Scenarios start from appeal(), which
 * calculates without a stop, and a test passes in just the answers it changes. The last test pins
 * which message is given when an answer rules the calculation out.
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

// A confirmed general appeal of a judgment of 2026-10-01 with both checks ticked, then the answers.
Json appeal(const Json &answers = Json::object())
{
    Json scenario = confirmedScenario("deadlines",
        Json::object(
            { { "issued", "2026-10-01" }, { "triggerConfirmed", true }, { "holidaysReviewed", true } }));
    // Each answer replaces the value under its key or adds a new one, so a case can untick a check
    // of the base scenario by passing false.
    for (const auto &[key, value] : answers.items()) {
        scenario[key] = value;
    }
    return scenario;
}

// Every day from `from` for `days` days that is not a Friday or a Saturday, one per line.
std::string workingDays(QDate from, int days)
{
    // The start day itself is included, so the text covers `from` up to `from` + days - 1. Fridays
    // and Saturdays are left out because the calculator skips them anyway, which keeps the list
    // short enough for its length limit.
    std::string text;
    for (int i = 0; i < days; ++i) {
        const QDate day = from.addDays(i);
        if (day.dayOfWeek() != Qt::Friday && day.dayOfWeek() != Qt::Saturday) {
            text += calcDay(day) + "\n";
        }
    }
    return text;
}

// Traces three deadlines by hand: a general appeal, an urgent one with a holiday, and one counted
// from service.
TEST(SuiteAppealTest, TheWorkedExamples)
{
    // The judgment day is not counted, so day 1 is 2026-10-02 and day 30 is 2026-10-31. That is a
    // Saturday, so the deadline moves one day to Sunday 2026-11-01.
    const Json general = runSuite("deadlines", appeal());
    ASSERT_EQ(errorOf(general), "");
    EXPECT_EQ(general.at("period"), 30);
    EXPECT_EQ(general.at("distance"), 0);
    EXPECT_EQ(general.at("nominal"), "2026-10-31");
    EXPECT_EQ(general.at("deadline"), "2026-11-01");
    EXPECT_EQ(general.at("shift"), 1);
    EXPECT_EQ(
        general.at("summary"), Json::array({ "آخر يوم محسوب: 2026-11-01", "المدة 30 يومًا + 0 يوم مسافة" }));
    EXPECT_EQ(general.at("columns"), Json::array({ "الخطوة", "القيمة" }));
    EXPECT_EQ(general.at("rows"),
        Json::array({
            Json::array({ "النظام", "الإجراءات المدنية والتجارية" }),
            Json::array({ "الحكم", "2026-10-01" }),
            Json::array({ "الواقعة المعتمدة لبدء الحساب", "2026-10-01" }),
            Json::array({ "أول يوم محسوب", "2026-10-02" }),
            Json::array({ "النهاية قبل العطلات", "2026-10-31" }),
            Json::array({ "امتداد نهاية الميعاد", "1 يوم" }),
            Json::array({ "آخر يوم بعد العطلات", "2026-11-01" }),
        }));
    EXPECT_EQ(general.at("notes").size(), 4u);

    // Seven days end on Thursday 2026-10-08, which is listed as a holiday. Friday and Saturday
    // follow, so the deadline is Sunday 2026-10-11, a shift of 3.
    const Json urgent = runSuite("deadlines",
        appeal({ { "regime", "investment" }, { "urgent", "yes" }, { "holidays", "2026-10-08" } }));
    ASSERT_EQ(errorOf(urgent), "");
    EXPECT_EQ(urgent.at("period"), 7);
    EXPECT_EQ(urgent.at("nominal"), "2026-10-08");
    EXPECT_EQ(urgent.at("deadline"), "2026-10-11");
    EXPECT_EQ(urgent.at("shift"), 3);
    EXPECT_EQ(urgent.at("rows")[0].at(1), "محكمة الاستثمار والتجارة 35/2025");

    // For a party who was absent the count starts at service, not at the judgment. Service on
    // 2026-10-01 gives the same deadline as the first example, although the judgment is a month
    // older.
    const Json served = runSuite(
        "deadlines", appeal({ { "absent", "yes" }, { "issued", "2026-09-01" }, { "served", "2026-10-01" } }));
    EXPECT_EQ(served.at("deadline"), "2026-11-01");
    EXPECT_EQ(served.at("rows")[2].at(1), "2026-10-01");
}

// Checks the period for each pairing of regime, stage and urgency listed, and the days added for
// distance.
TEST(SuiteAppealTest, PeriodsAndDistances)
{
    // Urgency does not shorten the investment court's supreme stage, which stays at 45. Border and
    // abroad give fixed allowances of 15 and 30 days: the 3 entered for the border has no effect.
    // Domestic and court distances take the number entered.
    const struct {
        const char *name;
        Json answers;
        qint64 period;
        qint64 distance;
    } cases[] = {
        { "civil urgent", { { "urgent", "yes" } }, 10, 0 },
        { "civil supreme", { { "stage", "supreme" } }, 60, 0 },
        { "simplified", { { "regime", "simplified" } }, 15, 0 },
        { "investment appeal", { { "regime", "investment" } }, 20, 0 },
        { "investment supreme", { { "regime", "investment" }, { "stage", "supreme" }, { "urgent", "yes" } },
            45, 0 },
        { "reconsideration", { { "stage", "reconsideration" }, { "event", "2026-10-01" } }, 40, 0 },
        { "domestic 5", { { "distance", "domestic" }, { "distanceDays", "5" } }, 30, 5 },
        { "border", { { "distance", "border" }, { "distanceDays", "3" } }, 30, 15 },
        { "abroad", { { "distance", "abroad" } }, 30, 30 },
        { "court 0", { { "distance", "court" }, { "distanceDays", "0" } }, 30, 0 },
        { "court 30", { { "distance", "court" }, { "distanceDays", "30" } }, 30, 30 },
    };
    for (const auto &c : cases) {
        const Json r = runSuite("deadlines", appeal(c.answers));
        ASSERT_EQ(errorOf(r), "") << c.name;
        EXPECT_EQ(r.at("period"), c.period) << c.name;
        EXPECT_EQ(r.at("distance"), c.distance) << c.name;
        // The formula fits all the cases because each count starts on 2026-10-01, the petition's
        // event included. It checks the nominal end, before rest days move it: domestic 5 gives 30
        // + 5 = 35 days, 2026-11-05.
        EXPECT_EQ(r.at("nominal"), calcDay(QDate(2026, 10, 1).addDays(c.period + c.distance))) << c.name;
    }
}

// Only the end of the period is moved; a holiday that falls earlier does not lengthen it.
TEST(SuiteAppealTest, TheLastDayMovesPastRestDaysAndHolidays)
{
    // The shift counts calendar days from the nominal end, rest days included. In the last case
    // Thursday 2026-10-08 is listed, the weekend follows, and the 11th to the 13th are listed too,
    // so the end moves 6 days to Wednesday the 14th. Empty entries between separators are ignored,
    // and a holiday that falls on a Friday or Saturday is not counted twice.
    const struct {
        const char *name;
        Json answers;
        const char *deadline;
        qint64 shift;
    } cases[] = {
        // 2026-09-30 + 30 days is Friday 2026-10-30.
        { "friday to sunday", { { "issued", "2026-09-30" } }, "2026-11-01", 2 },
        { "a listed sunday to monday", { { "issued", "2026-09-30" }, { "holidays", "2026-11-01" } },
            "2026-11-02", 3 },
        { "a holiday inside the period changes nothing",
            { { "issued", "2026-09-30" }, { "holidays", "2026-10-15" } }, "2026-11-01", 2 },
        { "a working end stays", { { "issued", "2026-09-28" } }, "2026-10-28", 0 },
        { "the three holidays of mixed separators",
            { { "regime", "investment" }, { "urgent", "yes" },
                { "holidays", "2026-10-08، 2026-10-09;2026-10-10" } },
            "2026-10-11", 3 },
        { "weekday holidays split at Arabic commas, semicolons and line breaks",
            { { "regime", "investment" }, { "urgent", "yes" },
                { "holidays", " 2026-10-08، 2026-10-11;2026-10-12\n\t2026-10-13,,; " } },
            "2026-10-14", 6 },
    };
    for (const auto &c : cases) {
        const Json r = runSuite("deadlines", appeal(c.answers));
        ASSERT_EQ(errorOf(r), "") << c.name;
        EXPECT_EQ(r.at("deadline"), c.deadline) << c.name;
        EXPECT_EQ(r.at("shift"), c.shift) << c.name;
    }

    // Judgment 2026-10-03: the nominal end is Monday 2026-11-02 and the day 370 days later a Sunday.
    const QDate nominal(2026, 11, 2);
    // Blocks offsets 0 to 369 from the nominal end, so the first free day is offset 370. That day
    // must not be a Friday or Saturday, or the shift would grow further.
    const std::string blocked370 = workingDays(nominal, 370);
    // One day more also blocks the Sunday at offset 370, which puts the next free day beyond the
    // furthest move allowed.
    const std::string blocked371 = workingDays(nominal, 371);
    // A list of more than 3000 characters is a stop of its own, so the longer list must stay
    // within that for the last check to reach the limit on the shift.
    ASSERT_LE(blocked371.size(), 3000u);
    const Json r370
        = runSuite("deadlines", appeal({ { "issued", "2026-10-03" }, { "holidays", blocked370 } }));
    ASSERT_EQ(errorOf(r370), "");
    EXPECT_EQ(r370.at("shift"), 370);
    EXPECT_EQ(r370.at("deadline"), calcDay(nominal.addDays(370)));
    // A shift of 370 is still accepted; needing 371 gives a stop instead of a deadline.
    EXPECT_EQ(
        errorOf(runSuite("deadlines", appeal({ { "issued", "2026-10-03" }, { "holidays", blocked371 } }))),
        "جدول العطلات أو تاريخ الانتهاء يحتاج مراجعة.");
}

// Checks the message for each answer that rules out a deadline, together with values that sit just
// inside a limit and must pass.
TEST(SuiteAppealTest, Stops)
{
    const std::string d1 = "تحقق من واقعة بدء الميعاد ومن عدم وجود وقف أو انقطاع أو سبب يغيّر الحساب.";
    const std::string d2 = "اختر نظام المحكمة وطريق الطعن وحالة الحضور بدقة.";
    const std::string d3 = "هذا المسار يدعم استئناف التبسيط فقط؛ لا يفترض قابلية حكمه للطعن أمام العليا.";
    const std::string d4 = "حدد سبب الالتماس وواقعة البداية وفق المادة 233.";
    const std::string d5 = "الإعلان لا يسبق صدور الحكم.";
    const std::string d6 = "واقعة بدء الطعن لا تسبق صدور الحكم.";
    const std::string d7 = "الحكم سابق لبدء عمل محكمة الاستثمار والتجارة؛ راجع المحكمة والنظام الانتقالي.";
    const std::string d8 = "لم يحسم انطباق ميعاد المسافة.";
    const std::string d9 = "راجع جدول العطلات الرسمية للمحكمة وأكد اكتماله قبل إظهار آخر يوم.";
    const std::string format = formatStopText;
    // A petition whose event falls on the judgment day itself, which is the earliest day accepted.
    const Json reconsider = { { "stage", "reconsideration" }, { "event", "2026-10-01" } };
    // An empty error means the calculation must go through. Pairs of cases pin the limits:
    // investment judgments count from 2025-10-01, court distances end at 30 days, and the holiday
    // text at 3000 characters. Urgency and absence must be settled even for a petition for
    // reconsideration. Where two answers are bad, the case fixes which message wins: unreviewed
    // holidays are reported before an unreadable one. A confirmation has to be a true boolean; the
    // text "true" does not count.
    const struct {
        const char *name;
        Json answers;
        std::string error;
    } cases[] = {
        { "an exception", { { "exception", "yes" } }, d1 },
        { "exception unknown", { { "exception", "unknown" } }, d1 },
        { "trigger not confirmed", { { "triggerConfirmed", false } }, d1 },
        { "trigger confirmed as a text", { { "triggerConfirmed", "true" } }, d1 },
        { "other regime", { { "regime", "other" } }, d2 },
        { "unknown stage", { { "stage", "cassation" } }, d2 },
        { "urgent unknown", { { "urgent", "unknown" } }, d2 },
        { "urgent unknown for a petition", { { "urgent", "unknown" }, { "stage", "reconsideration" } }, d2 },
        { "hidden absent unknown", { { "absent", "unknown" }, { "stage", "reconsideration" } }, d2 },
        { "simplified supreme", { { "regime", "simplified" }, { "stage", "supreme" } }, d3 },
        { "simplified reconsideration", { { "regime", "simplified" }, { "stage", "reconsideration" } }, d3 },
        { "issued invalid", { { "issued", "2026-02-30" } }, format },
        { "unknown reason", { { "stage", "reconsideration" }, { "reconsiderationReason", "luck" } }, d4 },
        { "petition event invalid", { { "stage", "reconsideration" }, { "event", "" } }, format },
        { "served before the judgment", { { "absent", "yes" }, { "served", "2026-09-30" } }, d5 },
        { "served on the judgment day", { { "absent", "yes" }, { "served", "2026-10-01" } }, "" },
        { "served missing", { { "absent", "yes" } }, format },
        { "petition event before the judgment", { { "stage", "reconsideration" }, { "event", "2026-09-30" } },
            d6 },
        { "petition event on the judgment day", reconsider, "" },
        { "investment judgment before the court", { { "regime", "investment" }, { "issued", "2025-09-30" } },
            d7 },
        { "investment judgment on the first day", { { "regime", "investment" }, { "issued", "2025-10-01" } },
            "" },
        { "civil judgment before that day", { { "issued", "2025-09-30" } }, "" },
        { "distance unknown", { { "distance", "unknown" } }, d8 },
        { "distance not offered", { { "distance", "far" } }, d8 },
        { "domestic 0", { { "distance", "domestic" }, { "distanceDays", "0" } }, format },
        { "domestic 6", { { "distance", "domestic" }, { "distanceDays", "6" } }, format },
        { "court 31", { { "distance", "court" }, { "distanceDays", "31" } }, format },
        { "holidays not reviewed", { { "holidaysReviewed", false } }, d9 },
        { "holidays not reviewed before a bad holiday",
            { { "holidaysReviewed", false }, { "holidays", "x" } }, d9 },
        { "holiday on no calendar", { { "holidays", "2026-02-30" } }, format },
        { "holiday in another form", { { "holidays", "8-10-2026" } }, format },
        { "holidays not a text", { { "holidays", Json::array() } }, format },
        { "holidays over 3000 characters", { { "holidays", std::string(3001, ' ') } }, format },
        { "3000 spaces", { { "holidays", std::string(3000, ' ') } }, "" },
    };
    // The case name goes into the failure output, since several cases expect the same message.
    for (const auto &c : cases) {
        EXPECT_EQ(errorOf(runSuite("deadlines", appeal(c.answers))), c.error) << c.name;
    }
}

} // namespace
} // namespace rarade
