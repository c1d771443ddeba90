/*
 * Checks the labor calculator, which turns service dates, pay and entitlements into an
 * end-of-service settlement. Answers are laid over a shared base scenario, and the result's baisa
 * figures, table rows and notes are compared. Gratuity, leave, wages and the employer's notice
 * feed the total, and what was already paid splits it into a balance or an excess. The tests go
 * from a full worked year to coverage and compensation, then to the stops and the limits of
 * service and notice.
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

// The default scenario over the examples' shared base.
Json labour(const Json &answers = Json::object())
{
    // Gratuity rests on the basic wage, leave and notice on the gross one. Keeping the two unequal
    // makes a mix-up change the figures.
    Json scenario = confirmedScenario("labor",
        Json::object(
            { { "start", "2024-01-01" }, { "end", "2026-10-28" }, { "basic", "500" }, { "gross", "700" } }));
    // A null answer is stored as JSON null, not removed; the stops use this for a scope that was
    // not given.
    for (const auto &[key, value] : answers.items()) {
        scenario[key] = value;
    }
    return scenario;
}

// Counting both ends, these dates span exactly 365 days, so the gratuity comes to one full month
// of basic pay without rounding.
const Json oneYear = Json::object(
    { { "start", "2025-01-01" }, { "end", "2025-12-31" }, { "basic", "600" }, { "gross", "900" },
        { "leaveDays", "15" }, { "wages", "300" }, { "contractNotice", "30" }, { "paid", "200" } });

// The base is taken by value, so the shared year can be varied again and again. In
// labour(with(oneYear, ...)) the given answers win over oneYear, which in turn wins over the
// default base.
Json with(Json base, const Json &answers)
{
    for (const auto &[key, value] : answers.items()) {
        base[key] = value;
    }
    return base;
}

const std::string savingsNote
    = "رُوعي تعديل مواعيد نظام الادخار في المرسوم 60/2025؛ يلزم تحديث المسار عند الانتقال الفعلي.";

// Compares whole notes, so a single changed character counts as absent, while a note's position
// does not matter. A stopped result has no notes, and at() then throws.
bool hasNote(const Json &result, const std::string &note)
{
    for (const Json &n : result.at("notes")) {
        if (n == note) {
            return true;
        }
    }
    return false;
}

TEST(SuiteLabourTest, OneYearWithLeaveAndNotice)
{
    const Json scenario = labour(oneYear);
    // This copy is compared after the run to prove that the calculator leaves its input unchanged.
    const Json before = scenario;
    const Json r = runSuite("labor", scenario);
    ASSERT_EQ(errorOf(r), "");
    EXPECT_EQ(scenario, before);
    // Basic 600 × 365 / 365 gives 600 rials, and gross 900 × 15 / 30 gives 450 for leave. Thirty
    // unserved days give a full 900 for notice. With wages of 300 the total is 2250, and the 200
    // already paid leave 2050.
    EXPECT_EQ(r.at("gratuity"), 600'000);
    EXPECT_EQ(r.at("leave"), 450'000);
    EXPECT_EQ(r.at("notice"), 900'000);
    EXPECT_EQ(r.at("total"), 2'250'000);
    EXPECT_EQ(r.at("balance"), 2'050'000);
    EXPECT_EQ(r.at("excess"), 0);
    EXPECT_EQ(r.at("serviceDays"), 365);
    EXPECT_EQ(
        r.at("summary"), Json::array({ "إجمالي المستحقات المحسوبة 2250.000 ر.ع.", "المتبقي 2050.000 ر.ع." }));
    EXPECT_EQ(r.at("columns"), Json::array({ "البند", "ر.ع.", "أساس الحساب" }));
    const Json &rows = r.at("rows");
    // Later tests find rows by position: 0 gratuity, 3 notice, 4 compensation, 7 balance.
    // Inserting a row before these shifts the checks that follow.
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[0],
        Json::array({ "مكافأة الخدمة المحسوبة", "600.000",
            "الأكبر من الحد الأدنى عن 365 يومًا والميزة العقدية المدخلة؛ 48،61" }));
    EXPECT_EQ(rows[1], Json::array({ "بدل رصيد الإجازة", "450.000", "الأجر الشامل × الرصيد / 30؛ 81" }));
    EXPECT_EQ(rows[2].at(1), "300.000");
    EXPECT_EQ(rows[3], Json::array({ "بدل إخطار على صاحب العمل", "900.000", "30 يومًا غير منفذ؛ 37،38،46" }));
    EXPECT_EQ(rows[5].at(1), "2250.000");
    EXPECT_EQ(rows[6].at(1), "200.000");
    EXPECT_EQ(rows[7], Json::array({ "الباقي", "2050.000", "الزيادة المقبوضة منفصلة: 0.000" }));
    ASSERT_EQ(r.at("notes").size(), 3u);
    EXPECT_EQ(r.at("notes")[0],
        "مدة الخدمة بالتقويم من أول يوم إلى آخر يوم شاملين؛ يستبعد رصيد الإجازات بلا أجر المدخل من المكافأة "
        "وفق 80 "
        "و83. السنة 365 يومًا والشهر 30 يومًا وفق المادة 1.");
    EXPECT_EQ(r.at("notes")[2], savingsNote);
}

TEST(SuiteLabourTest, CoverageAndEstimatedCompensationExamples)
{
    const Json covered = runSuite("labor",
        labour({ { "social", "yes" }, { "contractGratuity", "500" }, { "noticeParty", "none" },
            { "leaveDays", "10" } }));
    ASSERT_EQ(errorOf(covered), "");
    // Under coverage the gratuity is the contract's 500 rials alone, though the same 1032 days
    // would earn 1413.699 without it. Leave is 700 × 10 / 30 = 233.333, cut to whole baisa, and
    // the two make up the total.
    EXPECT_EQ(covered.at("gratuity"), 500'000);
    EXPECT_EQ(covered.at("leave"), 233'333);
    EXPECT_EQ(covered.at("total"), 733'333);
    EXPECT_EQ(covered.at("rows")[0].at(2), "ميزة عقدية فقط؛ لا يحسب معاش أو مكافأة تأمينية؛ 48،61");
    EXPECT_TRUE(hasNote(covered,
        "التغطية بنظام تقاعد أو ادخار لنهاية الخدمة: لا تُحسب المكافأة القانونية للمادة 61 في هذا المسار؛ "
        "المزايا "
        "العقدية المثبتة وحدها تُدرج."));

    const Json estimated
        = runSuite("labor", labour({ { "compensation", "range" }, { "noticeParty", "none" } }));
    ASSERT_EQ(errorOf(estimated), "");
    // Both ends count: 366 days of 2024, 365 of 2025 and 301 of 2026. Then 500 × 1032 / 365 =
    // 1413.6986 rials, which rounds up to 1'413'699 baisa.
    EXPECT_EQ(estimated.at("serviceDays"), 1032);
    EXPECT_EQ(estimated.at("gratuity"), 1'413'699);
    // The note's range is 3 to 12 months of the gross 700, or 2100 to 8400 rials. It is an
    // estimate, so the compensation figure stays zero and the total equals the gratuity.
    EXPECT_EQ(estimated.at("compensation"), 0);
    EXPECT_EQ(estimated.at("total"), 1'413'699);
    EXPECT_TRUE(hasNote(estimated,
        "نطاق المادة 11: 2100.000 إلى 8400.000 ر.ع. تقديري منفصل لا يدخل الإجمالي؛ المحكمة تحسم الاستحقاق."));
}

TEST(SuiteLabourTest, StopsAndFormatFailures)
{
    const std::string r1
        = "هذا المسار للعمال الخاضعين لقانون العمل 53/2023؛ الوظائف العامة وعمال المنازل والأنظمة "
          "الخاصة تحتاج مسارها القانوني.";
    // One text for two cases: an end before the start, and an end before 2023-07-31. A start
    // before that day is accepted as long as the service ends on or after it.
    const std::string r2 = "تاريخ الخدمة غير صحيح أو انتهاء الخدمة سابق لنفاذ القانون الحالي.";
    // An undecided social or program answer stops here, and so does yes to both. The gratuity
    // cannot be worked out until it is known whether the legal or only the contractual amount
    // applies.
    const std::string r3
        = "حسم التغطية بالحماية الاجتماعية أو البرنامج التكميلي شرط لحساب المكافأة؛ تراجع المادتان "
          "48 و61.";
    // Concerns uncovered service that reaches 2027-07-19. With social set to yes the same end date
    // passes.
    const std::string r4
        = "هذه الخدمة تتقاطع مع الحد الزمني التشريعي لبدء نظام الادخار؛ يلزم تحديث قواعد الانتقال "
          "والتحقق من التطبيق الفعلي قبل القسمة.";
    const std::string r5
        = "الفصل بموجب المادة 40 أو النزاع في سبب الإنهاء يحتاج حسمًا قانونيًا؛ لا تفترض الحاسبة سقوط "
          "المكافأة أو ثبوت التعويض.";
    // Gross equal to basic passes, and one baisa less stops. An empty basic wage never gets this
    // far, as it fails on format.
    const std::string r6 = "أدخل الأجر الأساسي والشامل الأخيرين، ولا يقل الشامل عن الأساسي.";
    // Both endTerm and worker41 run through once the notice party is none; naming a party is what
    // brings this stop.
    const std::string r7
        = "لا يفترض هذا المسار بدل إخطار في انتهاء المدة أو ترك العمل وفق المادة 41؛ يلزم سند مستقل "
          "لأي مبلغ إضافي.";
    const std::string format = formatStopText;
    // Rows with an empty error are the passing neighbours of a stop, one step away from it. The
    // row with neither a scope nor a valid start shows the order: the scope is judged before the
    // dates are read.
    const struct {
        const char *name;
        // Some limits depend on other answers. Unpaid leave of 1033 days is one more than the base
        // service of 1032. An unknown wage frequency is a failure for ordinary termination but is
        // ignored on probation, where the notice minimum does not depend on it. Judged months must
        // lie from 3 to 12, so 2 and 13 fail.
        Json answers;
        std::string error;
    } cases[] = {
        { "public service", { { "scope", "public" } }, r1 },
        { "domestic worker", { { "scope", "domestic" } }, r1 },
        { "scope missing before a bad date", { { "scope", nullptr }, { "start", "x" } }, r1 },
        { "start invalid", { { "start", "2024-02-30" } }, format },
        { "end missing", { { "end", "" } }, format },
        { "end before start", { { "start", "2025-01-02" }, { "end", "2025-01-01" } }, r2 },
        { "end a day before the law", { { "start", "2023-01-01" }, { "end", "2023-07-30" } }, r2 },
        { "end on the law's first day", { { "start", "2023-01-01" }, { "end", "2023-07-31" } }, "" },
        { "coverage unknown", { { "social", "unknown" } }, r3 },
        { "programme yes", { { "social", "yes" }, { "program", "yes" } }, r3 },
        { "programme unknown", { { "program", "unknown" } }, r3 },
        { "uncovered to the day before the scheme", { { "end", "2027-07-18" } }, "" },
        { "uncovered to the scheme's first day", { { "end", "2027-07-19" } }, r4 },
        { "covered past the scheme", { { "social", "yes" }, { "end", "2027-07-19" } }, "" },
        { "disputed dismissal", { { "termination", "disputed" } }, r5 },
        { "unknown termination", { { "termination", "other" } }, r5 },
        { "basic zero", { { "basic", "0" } }, r6 },
        { "gross below basic", { { "gross", "499.999" } }, r6 },
        { "gross equal to basic", { { "gross", "500" } }, "" },
        { "basic empty", { { "basic", "" } }, format },
        { "unpaid leave over the service", { { "unpaidLeave", "1033" } }, format },
        { "leave days over 10000", { { "leaveDays", "10001" } }, format },
        { "contract notice over 365", { { "contractNotice", "366" } }, format },
        { "served over 365", { { "noticeServed", "366" } }, format },
        { "wage frequency unknown", { { "monthly", "unknown" } }, format },
        { "wage frequency unknown without notice minimum",
            { { "monthly", "unknown" }, { "termination", "probation" } }, "" },
        { "notice party unknown", { { "noticeParty", "both" } }, format },
        { "end of term with employer notice", { { "termination", "endTerm" } }, r7 },
        { "article 41 with worker notice", { { "termination", "worker41" }, { "noticeParty", "worker" } },
            r7 },
        { "end of term without notice", { { "termination", "endTerm" }, { "noticeParty", "none" } }, "" },
        { "compensation unknown", { { "compensation", "maybe" } }, format },
        { "judged months below the bounds", { { "compensation", "judgment" }, { "compMonths", "2" } },
            format },
        { "judged months above the bounds", { { "compensation", "judgment" }, { "compMonths", "13" } },
            format },
        { "paid empty", { { "paid", "" } }, format },
        { "wages negative", { { "wages", "-1" } }, format },
    };
    // Expectations here are not fatal, so one wrong row does not hide the rows after it.
    for (const auto &c : cases) {
        EXPECT_EQ(errorOf(runSuite("labor", labour(c.answers))), c.error) << c.name;
    }
}

TEST(SuiteLabourTest, BoundariesOfServiceNoticeAndCompensation)
{
    // A start equal to the end is one day of service, not zero, because both ends are included.
    const Json oneDay = runSuite("labor", labour({ { "start", "2025-03-01" }, { "end", "2025-03-01" } }));
    EXPECT_EQ(oneDay.at("serviceDays"), 1);
    EXPECT_EQ(oneDay.at("gratuity"), 1370); // 500 rials / 365, to the nearest baisa

    // Unpaid leave may use up the whole service. That leaves zero days and no legal gratuity, but
    // not a stop, and a contractual amount of 10 rials then wins as the larger of the two.
    const Json allUnpaid = runSuite("labor", labour({ { "unpaidLeave", "1032" } }));
    EXPECT_EQ(allUnpaid.at("serviceDays"), 0);
    EXPECT_EQ(allUnpaid.at("gratuity"), 0);
    EXPECT_EQ(
        runSuite("labor", labour({ { "unpaidLeave", "1032" }, { "contractGratuity", "10" } })).at("gratuity"),
        10'000);

    // Notice days: the larger of the contract and the minimum of the termination kind.
    const struct {
        const char *name;
        Json answers;
        qint64 unservedDays;
    } notices[] = {
        { "ordinary monthly, short contract raised", { { "contractNotice", "10" } }, 30 },
        { "ordinary monthly, long contract stands", { { "contractNotice", "45" } }, 45 },
        { "ordinary not monthly", { { "contractNotice", "0" }, { "monthly", "no" } }, 15 },
        { "probation", { { "contractNotice", "0" }, { "termination", "probation" } }, 7 },
        { "economic", { { "contractNotice", "0" }, { "termination", "economic" } }, 90 },
        { "part served", { { "contractNotice", "30" }, { "noticeServed", "12" } }, 18 },
        { "fully served", { { "contractNotice", "30" }, { "noticeServed", "30" } }, 0 },
        { "over served", { { "contractNotice", "30" }, { "noticeServed", "40" } }, 0 },
        { "article 41",
            { { "termination", "worker41" }, { "noticeParty", "none" }, { "contractNotice", "90" } }, 0 },
    };
    for (const auto &n : notices) {
        const Json r = runSuite("labor", labour(n.answers));
        ASSERT_EQ(errorOf(r), "") << n.name;
        // Repeats the half-up rounding in integers: one is added when twice the remainder reaches
        // 30. For 7 days, 4'900'000 / 30 is 163'333 with remainder 10, and 20 is below 30, so
        // nothing is added.
        EXPECT_EQ(r.at("notice"), n.unservedDays * 700'000 / 30 + (n.unservedDays * 700'000 % 30 * 2 >= 30))
            << n.name;
        EXPECT_EQ(r.at("rows")[3].at(2), std::to_string(n.unservedDays) + " يومًا غير منفذ؛ 37،38،46")
            << n.name;
    }

    // A worker's notice is held apart: shown in a note and in the total "notice", never in the total.
    const Json employer = runSuite("labor", labour(oneYear));
    const Json worker = runSuite("labor", labour(with(oneYear, { { "noticeParty", "worker" } })));
    EXPECT_EQ(worker.at("notice"), 900'000);
    // The total falls from 2'250'000 to 1'350'000: the worker's notice is left out of the sum, not
    // also deducted, which would give 450'000. The case without any notice party reaches the same
    // total and confirms it.
    EXPECT_EQ(worker.at("total"), employer.at("total").get<qint64>() - 900'000);
    EXPECT_EQ(worker.at("rows")[3].at(1), "0.000");
    EXPECT_TRUE(
        hasNote(worker, "بدل إخطار على العامل 900.000 ر.ع. يعرض منفصلًا ولا يخصم تلقائيًا من مستحقاته."));
    const Json none = runSuite("labor", labour(with(oneYear, { { "noticeParty", "none" } })));
    EXPECT_EQ(none.at("notice"), 0);
    EXPECT_EQ(none.at("total"), worker.at("total"));

    const Json judged = runSuite("labor", labour({ { "compensation", "judgment" }, { "compMonths", "12" } }));
    // Twelve months, the highest number accepted, at 700 rials gross. Unlike the estimated range,
    // a judged number of months gives a real figure, which also appears in its table row.
    EXPECT_EQ(judged.at("compensation"), 8'400'000);
    EXPECT_EQ(judged.at("rows")[4].at(1), "8400.000");

    const Json overpaid = runSuite("labor", labour(with(oneYear, { { "paid", "2300" } })));
    // Paid 2300 against a total of 2250. The balance stops at zero instead of going to -50, and
    // the difference is reported as the excess, both as a figure and in the text of the balance
    // row.
    EXPECT_EQ(overpaid.at("balance"), 0);
    EXPECT_EQ(overpaid.at("excess"), 50'000);
    EXPECT_EQ(overpaid.at("rows")[7], Json::array({ "الباقي", "0.000", "الزيادة المقبوضة منفصلة: 50.000" }));

    // The covered case can use 2027-07-19, but uncovered service ending that day would stop
    // without any notes, so the opposite check below ends one day earlier.
    EXPECT_FALSE(
        hasNote(runSuite("labor", labour({ { "social", "yes" }, { "end", "2027-07-19" } })), savingsNote));
    EXPECT_TRUE(hasNote(runSuite("labor", labour({ { "end", "2027-07-18" } })), savingsNote));
}

} // namespace
} // namespace rarade
