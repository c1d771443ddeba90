/*
 * Drives ZakatForm as a screen would: choose a kind, change answers, read the questions that now
 * apply, then calculate and read the result. The form keeps separate answers for each kind and
 * drops its result whenever the kind or an answer changes, so calculate() has to come after the
 * last change. A manual clock supplies the default valuation date, which keeps the tests
 * independent of the day they run. The last test checks the lookups that turn keys and values into
 * report text.
 */
#include "app/calculators/inheritance/zakat_form.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rarade {
namespace {

// Keeps the object's own iteration order, which lets the tests assert that defaults come first and
// later answers follow in the order they were given.
std::vector<std::string> keysOf(const Json &map)
{
    std::vector<std::string> keys;
    for (auto it = map.begin(); it != map.end(); ++it) {
        keys.push_back(it.key());
    }
    return keys;
}

// Reduces the form's current questions to a comparable list. Notes are shown as "note" whatever
// their key, so the test fixes their position among the questions.
std::vector<std::string> questionKeys(ZakatForm &form)
{
    std::vector<std::string> keys;
    for (const auto &question : form.questions()) {
        keys.push_back(question.type == ZakatQuestion::Type::note ? "note" : question.key);
    }
    return keys;
}

// Applies the answers one by one through change(), so any earlier result is gone afterwards and
// calculate() must be called again.
void answerAll(ZakatForm &form, const std::vector<std::pair<std::string, QString>> &answers)
{
    for (const auto &[key, value] : answers) {
        form.change(key, value);
    }
}

struct ZakatFormTest : ::testing::Test {
    // Must be declared before form and today, because members are initialised in declaration order
    // and both use it.
    ManualTime time { QDateTime(QDate(2026, 3, 14), QTime(12, 0), Qt::UTC) };
    ZakatForm form { time };
    // Derived through the same conversion to local time that a user's date needs, so the
    // expectation holds in time zones where noon UTC already falls on the next day.
    const QString today = time.nowUtc().toLocalTime().date().toString(Qt::ISODate);
};

TEST_F(ZakatFormTest, StartsOnMoneyWithTheDefaultsAndTodaysDate)
{
    EXPECT_EQ(form.kind(), QStringLiteral("money"));
    EXPECT_EQ(keysOf(form.answers()), (std::vector<std::string> { "purity", "crop_unit", "price_date" }));
    EXPECT_EQ(form.answer("purity"), QStringLiteral("24"));
    EXPECT_EQ(form.answer("crop_unit"), QStringLiteral("saa"));
    EXPECT_EQ(form.answer("price_date"), today);
    EXPECT_FALSE(form.result());

    // The default purity follows the metal's scale: 1000 parts per thousand for silver, where the
    // other default is 24 of 24.
    form.setKind(QStringLiteral("silver"));
    EXPECT_EQ(form.answer("purity"), QStringLiteral("1000"));
}

TEST_F(ZakatFormTest, EachKindKeepsItsAnswersAndEveryChangeClearsTheResult)
{
    answerAll(form, { { "ownership", QStringLiteral("yes") }, { "amount", QStringLiteral("500") } });
    form.calculate();
    // Stops here if nothing was calculated; otherwise the later checks that the result is cleared
    // would pass without proving anything.
    ASSERT_TRUE(form.result());
    form.setKind(QStringLiteral("gold"));
    EXPECT_FALSE(form.result());
    EXPECT_EQ(form.answer("amount"), QStringLiteral(""));
    form.change("metal_use", QStringLiteral("saving"));
    form.calculate();
    // Returning to an earlier kind brings back its answers but not its result: 500 is still there,
    // yet it has to be calculated again.
    form.setKind(QStringLiteral("money"));
    EXPECT_FALSE(form.result());
    EXPECT_EQ(form.answer("amount"), QStringLiteral("500"));
    EXPECT_EQ(keysOf(form.answers()),
        (std::vector<std::string> { "purity", "crop_unit", "price_date", "ownership", "amount" }));
    form.calculate();
    form.change("amount", QStringLiteral("5001"));
    EXPECT_FALSE(form.result());
}

TEST_F(ZakatFormTest, QuestionsFollowTheAnswers)
{
    struct Case {
        const char *kind;
        std::vector<std::pair<std::string, QString>> answers;
        // Expected questions in display order. A list ends early when an answer already settles
        // the case: lawful jewelry never asks for a weight, rented land stops at its purpose, and
        // inherited land skips trade intent and value. A herd is asked for its count only once its
        // purpose is breeding.
        std::vector<std::string> keys;
    };
    const std::vector<Case> cases = {
        { "money", {},
            { "ownership", "hawl", "amount", "gold_price", "price_date", "other_assets", "note" } },
        { "trade", {},
            { "ownership", "hawl", "trade_intent", "amount", "gold_price", "price_date", "other_assets",
                "note" } },
        { "gold", { { "metal_use", QStringLiteral("lawful_jewelry") } },
            { "ownership", "metal_use", "jewelry_conditions" } },
        { "silver", { { "metal_use", QStringLiteral("saving") } },
            { "ownership", "metal_use", "weight", "purity", "other_assets", "hawl" } },
        { "land", { { "land_purpose", QStringLiteral("rent") } }, { "ownership", "land_purpose" } },
        { "land",
            { { "land_purpose", QStringLiteral("trade") }, { "acquisition", QStringLiteral("inheritance") } },
            { "ownership", "land_purpose", "acquisition", "hawl" } },
        { "land", { { "land_purpose", QStringLiteral("trade") } },
            { "ownership", "land_purpose", "acquisition", "trade_intent", "hawl", "amount", "gold_price",
                "price_date", "other_assets", "note" } },
        { "sheep", {}, { "ownership", "herd_purpose", "hawl" } },
        { "camels", { { "herd_purpose", QStringLiteral("breeding") } },
            { "ownership", "herd_purpose", "count", "grazing", "working", "mixed_herd", "special_herd",
                "note", "hawl" } },
        { "crops", {},
            { "ownership", "crop_kind", "crop_ready", "crop_unit", "quantity", "irrigation", "other_assets",
                "note" } },
    };
    for (const auto &c : cases) {
        // A new form for each row, since answers are remembered per kind and would otherwise carry
        // over between the rows that share one.
        ZakatForm fresh(time);
        fresh.setKind(QString::fromLatin1(c.kind));
        answerAll(fresh, c.answers);
        EXPECT_EQ(questionKeys(fresh), c.keys) << c.kind;
    }
}

TEST_F(ZakatFormTest, QuestionLabelsDependOnTheKind)
{
    form.setKind(QStringLiteral("trade"));
    const auto questions = form.questions();
    const auto hawl
        = std::find_if(questions.begin(), questions.end(), [](const auto &q) { return q.key == "hawl"; });
    // Must be fatal: the iterator is dereferenced next, and end() may not be.
    ASSERT_NE(hawl, questions.end());
    EXPECT_EQ(hawl->label, QString::fromUtf8("هل اكتمل حول التجارة الهجري؟ النصاب يعتبر في نهايته."));
    EXPECT_EQ(hawl->options.at(2).label, QString::fromUtf8("غير متأكد — يلزم التحقق"));
}

TEST_F(ZakatFormTest, ResultsOfTheEngine)
{
    struct Case {
        const char *kind;
        std::vector<std::pair<std::string, QString>> answers;
        const char *summary;
        const char *amount;
    };
    // Leaves out price_date on purpose; the form's default from the clock has to supply a valid
    // date, or the engine would ask for one instead of giving an amount.
    const auto money = [](const QString &amount) {
        return std::vector<std::pair<std::string, QString>> { { "ownership", QStringLiteral("yes") },
            { "hawl", QStringLiteral("yes") }, { "amount", amount }, { "gold_price", QStringLiteral("25") },
            { "other_assets", QStringLiteral("no") } };
    };
    // Answers every herd condition favourably so that only the count decides. 120 cattle can be
    // met in two ways, which yields a request for a ruling in place of an amount.
    const auto herd = [](const QString &count) {
        return std::vector<std::pair<std::string, QString>> { { "ownership", QStringLiteral("yes") },
            { "herd_purpose", QStringLiteral("breeding") }, { "count", count },
            { "grazing", QStringLiteral("yes") }, { "working", QStringLiteral("no") },
            { "mixed_herd", QStringLiteral("no") }, { "special_herd", QStringLiteral("no") },
            { "hawl", QStringLiteral("yes") } };
    };
    const std::vector<Case> cases = {
        { "money", money(QStringLiteral("10000")), "ربع العشر من الوعاء الزكوي المدخل.", "250.000 ر.ع." },
        { "money", money(QString::fromUtf8("١٠٠٠٠")), "ربع العشر من الوعاء الزكوي المدخل.", "250.000 ر.ع." },
        { "money", money(QStringLiteral("10000.001")), "ربع العشر من الوعاء الزكوي المدخل.", "250.001 ر.ع." },
        { "gold",
            { { "ownership", QStringLiteral("yes") }, { "metal_use", QStringLiteral("saving") },
                { "weight", QStringLiteral("100") }, { "purity", QStringLiteral("21") },
                { "other_assets", QStringLiteral("no") }, { "hawl", QStringLiteral("yes") } },
            "ربع العشر من المعدن الخالص بعد تحقق الشروط.", "2.187500 غرام ذهب خالص" },
        { "cattle", herd(QStringLiteral("120")),
            "توجد تراكيب متعددة للفريضة؛ يلزم تعيين المجزئ والأنفع للمستحق.",
            "تعيين شرعي مطلوب؛ لا تختار الأقل سعراً آلياً." },
    };
    for (const auto &c : cases) {
        ZakatForm fresh(time);
        fresh.setKind(QString::fromLatin1(c.kind));
        answerAll(fresh, c.answers);
        fresh.calculate();
        // Guards the dereferences below, as the result is optional.
        ASSERT_TRUE(fresh.result()) << c.kind;
        EXPECT_EQ(fresh.result()->summary, QString::fromUtf8(c.summary)) << c.kind;
        EXPECT_EQ(fresh.result()->amount, QString::fromUtf8(c.amount)) << c.kind;
    }
}

TEST(ZakatLabels, ReportLabelsAndSources)
{
    EXPECT_EQ(zakatKeyLabel("purity"), QString::fromUtf8("نقاوة المعدن"));
    // An unknown key gets a general label, so a report never shows a raw key.
    EXPECT_EQ(zakatKeyLabel("surprise"), QString::fromUtf8("بيان إضافي"));
    EXPECT_EQ(zakatValueLabel(QStringLiteral("saa")), QString::fromUtf8("صاع شرعي"));
    // Values without a label of their own, such as dates and typed numbers, pass through
    // unchanged.
    EXPECT_EQ(zakatValueLabel(QStringLiteral("2026-03-14")), QStringLiteral("2026-03-14"));
    EXPECT_EQ(zakatKindLabel(QStringLiteral("camels")), QString::fromUtf8("الإبل"));
    EXPECT_EQ(zakatSource(QStringLiteral("money")).title,
        QString::fromUtf8("دار الإفتاء الأردنية — النقود والديون، فتوى 4318"));
    // These keys include those the engine puts in a result's sources; each must resolve to a title
    // and a link for the report.
    for (const char *key : { "minhaj", "jewelry", "money", "land", "livestock", "crops" }) {
        const ZakatSource source = zakatSource(QString::fromLatin1(key));
        EXPECT_TRUE(source.link.startsWith(QLatin1String("https://"))) << key;
        EXPECT_FALSE(source.title.isEmpty()) << key;
    }
    // An unknown source key yields an empty link, which a caller can test for.
    EXPECT_TRUE(zakatSource(QStringLiteral("elsewhere")).link.isEmpty());
}

} // namespace
} // namespace rarade
