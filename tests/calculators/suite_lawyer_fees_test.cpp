/*
 * Runs the lawyer-fees calculator over one shared set of answers and checks its figures, its
 * printed rows and the texts with which it stops. Each case overlays a few answers on that base
 * through fees(), passes the scenario to the calculator and reads the Json result, where money is
 * a whole number of baisa, 1000 to the rial. expectFigures() first requires an empty error and
 * then compares the figures. The rate test calls calculateSuite itself, because it needs a rule
 * package of its own.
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

// Takes earned as Json rather than bool so that a case can pass the text "true" and expect a stop.
// The amount is a rial text, as a user would enter it.
Json stage(const char *id, const char *amount, Json earned, Json title = "مرحلة")
{
    return Json::object(
        { { "id", id }, { "title", std::move(title) }, { "amount", amount }, { "earned", earned } });
}

// The examples' shared base over the defaults, confirmed, then the answers.
Json fees(const Json &answers = Json::object())
{
    // Answers not listed here keep their defaults. The expected values below rest on them: a fixed
    // basis, an hourly rate of 50.000 and an office not registered for VAT.
    Json scenario = confirmedScenario("lawyerFees",
        Json::object(
            { { "contractDate", "2026-01-01" }, { "fixed", "1000" }, { "base", "10000" }, { "percent", "10" },
                { "stages",
                    Json::array({ stage("s1", "500", true, "مرحلة أولى"),
                        stage("s2", "500", false, "مرحلة ثانية") }) } }));
    // An answer replaces the whole value under its key. A stages list given by a case therefore
    // drops both stages above, and a nullptr answer leaves the key present with a null value.
    for (const auto &[key, value] : answers.items()) {
        scenario[key] = value;
    }
    return scenario;
}

// The cases fill this by position, so a change of the field order must be carried into each
// initialiser. All amounts are in baisa.
struct Figures {
    qint64 earned, discount, taxBase, vat, total, balance, credit;
};

void expectFigures(const Json &r, const Figures &f, const char *name)
{
    // A stopped result need not hold the figures, and at() throws on an absent key, so the helper
    // returns here. The ASSERT leaves only this helper; the calling test goes on with its next
    // case.
    ASSERT_EQ(errorOf(r), "") << name;
    EXPECT_EQ(r.at("earned"), f.earned) << name;
    EXPECT_EQ(r.at("discount"), f.discount) << name;
    EXPECT_EQ(r.at("taxBase"), f.taxBase) << name;
    EXPECT_EQ(r.at("vat"), f.vat) << name;
    EXPECT_EQ(r.at("total"), f.total) << name;
    EXPECT_EQ(r.at("balance"), f.balance) << name;
    EXPECT_EQ(r.at("credit"), f.credit) << name;
}

TEST(SuiteLawyerFeesTest, TheWorkedExamples)
{
    // Fees of 1,000,000 and taxable expenses of 100,000 make a base of 1,100,000. 5% of it is
    // 55,000, the total is 1,155,000, and 300,000 received leaves 855,000.
    const Json exclusive
        = runSuite("lawyerFees", fees({ { "vat", "exclusive" }, { "expenses", "100" }, { "paid", "300" } }));
    expectFigures(exclusive, { 1'000'000, 0, 1'100'000, 55'000, 1'155'000, 855'000, 0 }, "exclusive");
    EXPECT_EQ(exclusive.at("summary"), Json::array({ "الإجمالي 1155.000 ر.ع.", "المتبقي 855.000 ر.ع." }));
    EXPECT_EQ(exclusive.at("columns"), Json::array({ "البند", "ر.ع.", "البيان" }));
    // Comparing the whole table fixes the row order too, which the later checks rely on when they
    // pick rows by index.
    EXPECT_EQ(exclusive.at("rows"),
        Json::array({
            Json::array({ "أتعاب مقطوعة مستحقة", "1000.000", "وفق العقد والأعمال المنجزة المثبتة" }),
            Json::array({ "الخصم المتفق عليه", "0.000", "قبل حساب الضريبة" }),
            Json::array({ "المصروفات المثبتة", "100.000", "مصروفات ضمن وعاء الضريبة" }),
            Json::array({ "الوعاء قبل الضريبة", "1100.000", "بحسب كون السعر شاملًا أو غير شامل" }),
            Json::array({ "القيمة المضافة", "55.000", "المعدل 5.0٪ بعد تأكيد خضوع التوريد" }),
            Json::array({ "الإجمالي", "1155.000", "الأتعاب والمصروفات والضريبة" }),
            Json::array({ "المقبوض", "300.000", "مبلغ مثبت ضمن نطاق هذا الحساب" }),
            Json::array({ "المتبقي", "855.000", "رصيد زائد للمراجعة: 0.000" }),
        }));
    EXPECT_EQ(exclusive.at("notes").size(), 4u);

    // 2 hours 30 minutes are 150 minutes; at 50,000 baisa an hour that gives 50,000 * 150 / 60 =
    // 125,000, and 5% of it is 6,250.
    const Json hourly = runSuite("lawyerFees",
        fees({ { "basis", "hourly" }, { "hours", "2" }, { "minutes", "30" }, { "vat", "exclusive" } }));
    expectFigures(hourly, { 125'000, 0, 125'000, 6'250, 131'250, 131'250, 0 }, "hourly");
    EXPECT_EQ(hourly.at("rows")[0],
        Json::array({ "أتعاب الوقت المثبت", "125.000", "150 دقيقة بسعر 50.000 ر.ع. للساعة" }));

    // Only the first stage is earned, so the fees are 500,000. With the tax inside the price,
    // 500,000 / 1.05 is 476,190 after rounding and the remaining 23,810 is VAT, so the total does
    // not grow.
    const Json stages
        = runSuite("lawyerFees", fees({ { "basis", "stages" }, { "vat", "inclusive" }, { "paid", "100" } }));
    expectFigures(stages, { 500'000, 0, 476'190, 23'810, 500'000, 400'000, 0 }, "stages");
    EXPECT_EQ(stages.at("rows")[0], Json::array({ "مرحلة أولى", "500.000", "مرحلة مستحقة" }));
    // The stage not yet earned is still listed with its amount, and its note says that the total
    // leaves it out.
    EXPECT_EQ(
        stages.at("rows")[1], Json::array({ "مرحلة ثانية", "500.000", "غير مستحقة؛ مستبعدة من الإجمالي" }));
}

TEST(SuiteLawyerFeesTest, BasesDiscountExpensesAndTax)
{
    // Rounding is to the nearest baisa: 10% of 15 baisa is 1.5 and gives 2, while 600,059 minutes
    // at 1,000 an hour are 10,000,983.33 and give 10,000,983. Expenses outside the base join the
    // total untaxed: 1,000,000 + 50,000 VAT + 100,000 = 1,150,000.
    const struct {
        const char *name;
        Json answers;
        Figures figures;
    } cases[] = {
        { "percentage", { { "basis", "percentage" }, { "percent", "5.5" } },
            { 550'000, 0, 550'000, 0, 550'000, 550'000, 0 } },
        { "percentage of 100", { { "basis", "percentage" }, { "percent", "100" } },
            { 10'000'000, 0, 10'000'000, 0, 10'000'000, 10'000'000, 0 } },
        { "percentage to the nearest baisa",
            { { "basis", "percentage" }, { "base", "0.015" }, { "percent", "10" } },
            { 2, 0, 2, 0, 2, 2, 0 } },
        { "most hours",
            { { "basis", "hourly" }, { "hourly", "1" }, { "hours", "10000" }, { "minutes", "59" } },
            { 10'000'983, 0, 10'000'983, 0, 10'000'983, 10'000'983, 0 } },
        { "discount equal to the fees", { { "discount", "1000" } }, { 1'000'000, 1'000'000, 0, 0, 0, 0, 0 } },
        { "discount equal, taxable expenses",
            { { "discount", "1000" }, { "expenses", "10" }, { "vat", "exclusive" } },
            { 1'000'000, 1'000'000, 10'000, 500, 10'500, 10'500, 0 } },
        { "expenses outside the tax base",
            { { "expenses", "100" }, { "expenseTax", "outside" }, { "vat", "exclusive" } },
            { 1'000'000, 0, 1'000'000, 50'000, 1'150'000, 1'150'000, 0 } },
        { "zero expenses of unknown treatment", { { "expenseTax", "unknown" } },
            { 1'000'000, 0, 1'000'000, 0, 1'000'000, 1'000'000, 0 } },
        { "received beyond the total", { { "paid", "1200.5" } },
            { 1'000'000, 0, 1'000'000, 0, 1'000'000, 0, 200'500 } },
        { "no stage earned",
            { { "basis", "stages" }, { "stages", Json::array({ stage("s1", "5", false) }) } },
            { 0, 0, 0, 0, 0, 0, 0 } },
        { "a stage of zero", { { "basis", "stages" }, { "stages", Json::array({ stage("s1", "0", true) }) } },
            { 0, 0, 0, 0, 0, 0, 0 } },
    };
    for (const auto &c : cases) {
        expectFigures(runSuite("lawyerFees", fees(c.answers)), c.figures, c.name);
    }

    // Row 2 holds the expenses and row 4 the VAT; column 2 is the explanation, which changes with
    // the tax treatment while the row stays in place.
    const Json outside = runSuite("lawyerFees", fees({ { "expenses", "100" }, { "expenseTax", "outside" } }));
    EXPECT_EQ(outside.at("rows")[2].at(2), "خارج الوعاء بتأكيد محاسبي من مستندها");
    EXPECT_EQ(outside.at("rows")[4].at(2), "مكتب غير مسجل؛ لا تضاف ضريبة");
    // 1,200,500 received against 1,000,000 due leaves a balance of zero, not a negative one; the
    // 200,500 above it appears as credit and in the note.
    const Json overpaid = runSuite("lawyerFees", fees({ { "paid", "1200.5" } }));
    EXPECT_EQ(overpaid.at("rows").back(), Json::array({ "المتبقي", "0.000", "رصيد زائد للمراجعة: 200.500" }));
    const Json percent = runSuite("lawyerFees", fees({ { "basis", "percentage" }, { "percent", "5.5" } }));
    EXPECT_EQ(percent.at("rows")[0].at(2), "5.5٪ من أساس 10000 ر.ع.؛ ليست نسبة يفرضها القانون");
}

TEST(SuiteLawyerFeesTest, TheRateIsWrittenInItsShortestForm)
{
    // 100 basis points are one percent. The text keeps at least one decimal and drops a second one
    // that is zero: 500 gives 5.0, 525 gives 5.25.
    const struct {
        int basisPoints;
        const char *rate;
    } rates[] = { { 500, "5.0" }, { 550, "5.5" }, { 525, "5.25" }, { 1, "0.01" }, { 10, "0.1" },
        { 10000, "100.0" } };
    for (const auto &r : rates) {
        Json package = test::suiteTestPackage();
        package["rules"]["lawyerFees"]["params"]["vatBasisPoints"] = r.basisPoints;
        const Json result = calculateSuite("lawyerFees", fees({ { "vat", "exclusive" } }),
            SuiteRules::parse(package), test::suiteTestClock());
        ASSERT_EQ(errorOf(result), "") << r.basisPoints;
        EXPECT_EQ(result.at("rows")[4].at(2), std::string("المعدل ") + r.rate + "٪ بعد تأكيد خضوع التوريد");
        // The amount must follow the same parameter as the text: one basis point of 1,000,000
        // baisa is 100.
        EXPECT_EQ(result.at("vat"), scaled(1'000'000, r.basisPoints, 10'000));
    }
}

TEST(SuiteLawyerFeesTest, Stops)
{
    const std::string contract
        = "يلزم عقد مكتوب واضح وحسم النزاع في الأتعاب. لا تقبل الحصة العينية من الحق المتنازع "
          "عليه وفق المادة 57.";
    const std::string early
        = "العقد سابق لنطاق قانون المحاماة الحالي في هذه الحاسبة؛ راجع النظام الانتقالي وأحكامه.";
    const std::string discount = "الخصم المتفق عليه يتجاوز الأتعاب المستحقة.";
    const std::string expenses = "حدد المعاملة الضريبية للمصروفات من مستندها؛ لا يفترض إعفاؤها.";
    const std::string vat
        = "حالة التسجيل أو خضوع التوريد للقيمة المضافة تحتاج مراجعة ضريبية؛ لا يفترض المعدل أو "
          "الإعفاء.";
    const std::string format = formatStopText;
    // The ids s0 to s20 all differ, so the number of stages is what stops this case and not a
    // repeated id.
    Json twentyOne = Json::array();
    for (int i = 0; i < 21; ++i) {
        twentyOne.push_back(stage(("s" + std::to_string(i)).c_str(), "1", true));
    }
    const Json stages = { { "basis", "stages" } };
    // Works on a copy of the shared answers, so one case's list does not reach the next.
    const auto withStages = [&](Json list) {
        Json answers = stages;
        answers["stages"] = std::move(list);
        return answers;
    };
    const struct {
        const char *name;
        Json answers;
        // An empty text means that the scenario must be calculated, as on the law's first day,
        // 2025-04-04.
        std::string error;
    } cases[] = {
        { "no contract", { { "contract", "no" } }, contract },
        { "a dispute", { { "dispute", "unknown" } }, contract },
        { "in kind", { { "inKind", "yes" } }, contract },
        { "contract date invalid", { { "contractDate", "" } }, format },
        { "a day before the law", { { "contractDate", "2025-04-03" } }, early },
        { "the law's first day", { { "contractDate", "2025-04-04" } }, "" },
        { "unknown basis", { { "basis", "success" } }, format },
        { "fixed empty", { { "fixed", "" } }, format },
        { "minutes 60", { { "basis", "hourly" }, { "minutes", "60" } }, format },
        { "hours 10001", { { "basis", "hourly" }, { "hours", "10001" } }, format },
        { "percent 100.01", { { "basis", "percentage" }, { "percent", "100.01" } }, format },
        { "percent 5.555", { { "basis", "percentage" }, { "percent", "5.555" } }, format },
        { "base empty", { { "basis", "percentage" }, { "base", "" } }, format },
        { "no stage", withStages(Json::array()), format },
        { "21 stages", withStages(twentyOne), format },
        { "stage earned as a text", withStages(Json::array({ stage("s1", "1", "true") })), format },
        { "repeated stage id", withStages(Json::array({ stage("s1", "1", true), stage("s1", "1", true) })),
            format },
        { "stage title blank", withStages(Json::array({ stage("s1", "1", true, " ") })), format },
        { "stage amount empty", withStages(Json::array({ stage("s1", "", false) })), format },
        { "discount one baisa above", { { "discount", "1000.001" } }, discount },
        { "expenses of unknown treatment", { { "expenses", "0.001" }, { "expenseTax", "unknown" } },
            expenses },
        { "other VAT", { { "vat", "other" } }, vat },
        { "VAT missing", { { "vat", nullptr } }, vat },
        { "paid empty", { { "paid", "" } }, format },
    };
    // The limits are tried one step beyond: a discount of 1,000,001 baisa against fees of
    // 1,000,000, or a single baisa of expenses whose tax treatment is unknown, although zero
    // expenses of unknown treatment pass above.
    for (const auto &c : cases) {
        EXPECT_EQ(errorOf(runSuite("lawyerFees", fees(c.answers))), c.error) << c.name;
    }
}

} // namespace
} // namespace rarade
