/*
 * Runs the courtFees calculator end to end: a helper builds a valid suit, overlays the answers
 * under test, and the returned JSON is compared with exact figures and texts. Amounts go in as
 * decimal rial texts and come out as whole baisa, 1000 to the rial, beside display texts with
 * three decimals. The tests move from the bands of a summed claims total to the fixed fees by
 * category and stage, and end with the stops, where a result carries an error text in place of
 * figures.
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

// The amount stays a text so that a value such as 50000.001 reaches the calculator digit for digit
// and not as a binary fraction. The title is a Json so that a test can also pass a generated text
// of a given length.
Json claim(const char *id, const char *amount, Json title = "مطالبة")
{
    return Json::object({ { "id", id }, { "title", std::move(title) }, { "amount", amount } });
}

// A confirmed general first-instance suit filed on 2026-10-28 with one claim of 50000 rials.
Json fees(const Json &answers = Json::object())
{
    Json scenario = confirmedScenario("courtFees",
        Json::object({ { "asOf", "2026-10-28" }, { "sourceConfirmed", true },
            { "claims", Json::array({ claim("c1", "50000", "مطالبة أولى") }) } }));
    // The overlay is shallow: an answer replaces the whole value under its key. Passing claims
    // therefore drops the default claim instead of adding to it, and a test that wants two claims
    // must list both.
    for (const auto &[key, value] : answers.items()) {
        scenario[key] = value;
    }
    return scenario;
}

TEST(SuiteCourtFeesTest, BandsOfTheClaimsTotal)
{
    // Pairs an upper edge with the next amount one baisa above it. The edge belongs to the lower
    // band: 50000 still pays 100 rials, while 50000.001 already pays 250. The ends are the
    // smallest positive amount and 1000000000 rials, the largest that calcBaisa accepts.
    const struct {
        const char *amount;
        qint64 fee;
    } bands[] = {
        { "0.001", 100'000 },
        { "50000", 100'000 },
        { "50000.001", 250'000 },
        { "100000", 250'000 },
        { "100000.001", 500'000 },
        { "500000", 500'000 },
        { "500000.001", 1'000'000 },
        { "1000000000", 1'000'000 },
    };
    for (const auto &b : bands) {
        const Json r = runSuite("courtFees", fees({ { "claims", Json::array({ claim("c1", b.amount) }) } }));
        // A stopped result has no fee key, so at() below would throw. The assert ends the test
        // first and prints the stop text with the amount.
        ASSERT_EQ(errorOf(r), "") << b.amount;
        EXPECT_EQ(r.at("fee"), b.fee) << b.amount;
        // The total must keep the exact baisa of the claim, whatever band it falls in.
        // Dereferencing the optional is valid because the table's amounts all parse.
        EXPECT_EQ(r.at("financialTotal"), *calcBaisa(b.amount)) << b.amount;
    }

    // The default 50000 sits on the edge of the first band, so the fee is 100 rials. With no bond
    // entered the total equals the fee, and both the zero bond and the zero non-financial count
    // still get a row.
    const Json first = runSuite("courtFees", fees());
    EXPECT_EQ(first.at("summary"),
        Json::array({ "رسم القيد 100.000 ر.ع.", "إجمالي مع الكفالة المدخلة 100.000 ر.ع." }));
    EXPECT_EQ(first.at("columns"), Json::array({ "البند", "ر.ع.", "الأساس" }));
    EXPECT_EQ(first.at("rows"),
        Json::array({
            Json::array({ "شريحة مجموع المطالبات المالية", "100.000",
                "مجموع المطالبات 50000.000 ر.ع.؛ الرسم على المجموع مرة واحدة" }),
            Json::array({ "طلبات غير مالية: 0", "0.000", "الرسم عن كل طلب غير مالي مستقل" }),
            Json::array(
                { "كفالة ثابتة من المستند المدخل", "0.000", "مبلغ مستقل؛ لا تُستنتج الكفالة من الرسم" }),
            Json::array({ "الإجمالي", "100.000", "رسم + كفالة؛ لا يشمل مصروفات أخرى" }),
        }));
    EXPECT_EQ(first.at("notes").size(), 3u);

    // The investment example: two claims summed into one band, one non-financial claim.
    const Json summed = runSuite("courtFees",
        fees({ { "court", "investment" },
            { "claims", Json::array({ claim("c1", "30000"), claim("c2", "20000.001") }) },
            { "nonFinancial", "1" }, { "bond", "12.5" } }));
    ASSERT_EQ(errorOf(summed), "");
    // 30000 + 20000.001 rials make 50'000'001 baisa, just inside the second band.
    EXPECT_EQ(summed.at("financialTotal"), 50'000'001);
    // The band is charged once on the sum: 250 rials, plus 20 for the one non-financial claim,
    // gives 270. Banding the two claims separately would give 100 + 100 + 20 = 220. The bond of
    // 12.5 is left out of the fee and brings the total to 282.5.
    EXPECT_EQ(summed.at("fee"), 270'000);
    EXPECT_EQ(summed.at("bond"), 12'500);
    EXPECT_EQ(summed.at("total"), 282'500);
    EXPECT_EQ(summed.at("summary")[0], "رسم القيد 270.000 ر.ع.");
    EXPECT_EQ(summed.at("rows")[1].at(0), "طلبات غير مالية: 1");
}

TEST(SuiteCourtFeesTest, FixedFeesByCategoryAndStage)
{
    // At the supreme stage the item text is the same for the categories listed, yet the fee still
    // depends on the category: 0 for worker, 15 rials for personal, 12 for adhl, 50 for admin and
    // 100 for other. A change to the label must not merge those amounts.
    const struct {
        const char *category;
        const char *stage;
        qint64 fee;
        const char *item;
    } cases[] = {
        { "worker", "first", 0, "دعوى عمالية مقامة من العامل" },
        { "worker", "appeal", 0, "دعوى عمالية مقامة من العامل" },
        { "worker", "supreme", 0, "رسم الطعن أمام العليا" },
        { "personal", "first", 5'000, "أحوال شخصية - عدا دعوى تركة مالية" },
        { "personal", "appeal", 5'000, "أحوال شخصية - عدا دعوى تركة مالية" },
        { "personal", "supreme", 15'000, "رسم الطعن أمام العليا" },
        { "adhl", "first", 5'000, "أحوال شخصية - عدا دعوى تركة مالية" },
        { "adhl", "supreme", 12'000, "رسم الطعن أمام العليا" },
        { "admin", "first", 21'000, "إدارية غير مالية" },
        { "admin", "appeal", 31'000, "إدارية غير مالية" },
        { "admin", "supreme", 50'000, "رسم الطعن أمام العليا" },
        { "other", "supreme", 100'000, "رسم الطعن أمام العليا" },
    };
    for (const auto &c : cases) {
        const std::string name = std::string(c.category) + " " + c.stage;
        // Claims and the financial gate are not read for a fixed fee.
        const Json r = runSuite("courtFees",
            fees({ { "category", c.category }, { "stage", c.stage }, { "bond", "7" }, { "claims", "broken" },
                { "financial", "maybe" } }));
        ASSERT_EQ(errorOf(r), "") << name;
        EXPECT_EQ(r.at("fee"), c.fee) << name;
        // The bond is added even where the fee is zero: worker at first instance gives 0 + 7000
        // baisa.
        EXPECT_EQ(r.at("total"), c.fee + 7'000) << name;
        EXPECT_EQ(r.at("financialTotal"), 0) << name;
        // One row fewer than a banded suit, because a single fixed-fee row stands in for the
        // claims band and the non-financial count. The assert also guards the indexing below, as
        // operator[] on a const Json array does not check its range.
        ASSERT_EQ(r.at("rows").size(), 3u) << name;
        EXPECT_EQ(r.at("rows")[0].at(0), c.item) << name;
        EXPECT_EQ(r.at("rows")[0].at(1), calcMoney(c.fee)) << name;
    }

    // With financial set to no, an empty claims list is accepted, though the same list stops a
    // financial suit. Three claims at 20 rials make 60'000 baisa. The band row disappears, which
    // moves the non-financial row to index 0.
    const Json nonFinancialOnly = runSuite(
        "courtFees", fees({ { "financial", "no" }, { "nonFinancial", "3" }, { "claims", Json::array() } }));
    EXPECT_EQ(nonFinancialOnly.at("fee"), 60'000);
    EXPECT_EQ(nonFinancialOnly.at("rows").size(), 3u);
    EXPECT_EQ(nonFinancialOnly.at("rows")[0].at(0), "طلبات غير مالية: 3");
}

TEST(SuiteCourtFeesTest, Stops)
{
    // Confirmation must be the JSON boolean: the text "true" ends in this stop as well. So does
    // special when it is unknown, not just when it is yes.
    const std::string c1
        = "يلزم تأكيد جدول الرسم النافذ ونوع الطلب وحسم أي إعفاء خاص أو تخفيض أو تعدد غير محسوم.";
    // Tied to the investment court. Filing there on 2025-12-31 gets this text, while the general
    // court accepts dates back to 2025-03-12.
    const std::string c2
        = "القرار 261/2026 نافذ من 2026-01-01؛ الرسم السابق يحتاج مرجعه ولا يطبق هذا الجدول بأثر رجعي.";
    const std::string c3 = "التاريخ سابق لنسخة دليل الرسوم التي تمت مراجعتها؛ يلزم جدول الفترة التاريخية.";
    const std::string c4
        = "لا تُنقل إعفاءات أو رسوم محاكم الأحوال الشخصية أو العمالية أو الإدارية إلى محكمة الاستثمار "
          "والتجارة.";
    const std::string c5
        = "رسوم طعن الاستثمار أمام العليا لا يحسمها جدول 261/2026 وحده؛ راجع تصنيف الطعن أمام العليا "
          "وقيمة الكفالة.";
    // Judged on the total, after the amounts have parsed: 0 and 0.000 are well-formed and sum to
    // zero, whereas an empty amount ends in the format stop.
    const std::string c6 = "قيمة الطلبات المالية يجب أن تكون موجبة؛ الطلب غير المقدر له مساره المستقل.";
    const std::string c7 = "أدخل عدد الطلبات غير المالية أو طلبًا ماليًا واحدًا على الأقل.";
    const std::string format = formatStopText;
    Json twentyOne = Json::array();
    Json twenty = Json::array();
    // Fills the lists on both sides of the 20-claim limit. The ids must differ, because a repeated
    // id is a stop of its own and would mask the count check.
    for (int i = 0; i < 21; ++i) {
        const std::string id = "c" + std::to_string(i);
        twentyOne.push_back(claim(id.c_str(), "1"));
        if (i < 20) {
            twenty.push_back(claim(id.c_str(), "1"));
        }
    }
    // An empty error means the scenario must run through; such rows sit next to the nearest
    // failing value, as with 20 and 21 claims or titles of 200 and 201 characters. Where answers
    // break two rules, the text shows which is checked first: an invalid filing date wins over a
    // missing confirmation. Claims must be a list even when financial is no, and the bond is read
    // even for a fixed fee.
    const struct {
        const char *name;
        Json answers;
        std::string error;
    } cases[] = {
        { "filing date invalid before the confirmations", { { "asOf", "" }, { "sourceConfirmed", false } },
            format },
        { "source not confirmed", { { "sourceConfirmed", false } }, c1 },
        { "source confirmed as a text", { { "sourceConfirmed", "true" } }, c1 },
        { "special yes", { { "special", "yes" } }, c1 },
        { "special unknown", { { "special", "unknown" } }, c1 },
        { "unknown court", { { "court", "sharia" } }, format },
        { "unknown stage", { { "stage", "cassation" } }, format },
        { "investment a day before its table", { { "court", "investment" }, { "asOf", "2025-12-31" } }, c2 },
        { "investment on its table's first day", { { "court", "investment" }, { "asOf", "2026-01-01" } },
            "" },
        { "general before the guide", { { "asOf", "2025-03-11" } }, c3 },
        { "general on the guide's first day", { { "asOf", "2025-03-12" } }, "" },
        { "unknown category", { { "category", "tax" } }, format },
        { "investment personal", { { "court", "investment" }, { "category", "personal" } }, c4 },
        { "investment supreme", { { "court", "investment" }, { "stage", "supreme" } }, c5 },
        { "financial gate unknown", { { "financial", "unknown" } }, format },
        { "claims not a list", { { "claims", "c1" } }, format },
        { "claims not a list without financial claims",
            { { "financial", "no" }, { "nonFinancial", "1" }, { "claims", "c1" } }, format },
        { "21 claims", { { "claims", twentyOne } }, format },
        { "20 claims", { { "claims", twenty } }, "" },
        { "no claim", { { "claims", Json::array() } }, format },
        { "repeated id", { { "claims", Json::array({ claim("c1", "1"), claim("c1", "2") }) } }, format },
        { "id missing",
            { { "claims", Json::array({ Json::object({ { "title", "t" }, { "amount", "1" } }) }) } },
            format },
        { "title of 201 characters",
            { { "claims", Json::array({ claim("c1", "1", std::string(201, 'x')) }) } }, format },
        { "title of 200 characters",
            { { "claims", Json::array({ claim("c1", "1", std::string(200, 'x')) }) } }, "" },
        { "title of spaces", { { "claims", Json::array({ claim("c1", "1", "   ") }) } }, format },
        { "amount empty", { { "claims", Json::array({ claim("c1", "") }) } }, format },
        { "claims of zero", { { "claims", Json::array({ claim("c1", "0"), claim("c2", "0.000") }) } }, c6 },
        { "non-financial over 50", { { "nonFinancial", "51" } }, format },
        { "nothing claimed", { { "financial", "no" }, { "nonFinancial", "0" } }, c7 },
        { "bond invalid", { { "bond", "" } }, format },
        { "bond invalid for a fixed fee", { { "category", "worker" }, { "bond", "-1" } }, format },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(errorOf(runSuite("courtFees", fees(c.answers))), c.error) << c.name;
    }
}

} // namespace
} // namespace rarade
