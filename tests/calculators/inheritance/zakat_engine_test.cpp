/*
 * Checks calculateZakat from answers to verdict: a kind of wealth and a JSON object of answers go
 * in, and the summary, amount, details, notes and source keys of the ZakatResult are compared with
 * fixed text. Each kind starts from a base set of answers that reaches a computed amount, and a
 * test overrides a few of them to move one step over a boundary or into another branch. Three
 * kinds of outcome are kept apart: something is due, nothing is due, or the answers do not suffice
 * for a ruling. The number helpers beneath the engine are also tested directly, since the amounts
 * depend on their parsing and their upward rounding.
 */
#include "app/calculators/inheritance/zakat_engine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace rarade {
namespace {

// The expected texts are Arabic literals in UTF-8, so they need fromUtf8; a Latin-1 conversion
// would turn each byte into its own character and no comparison would match.
QString t(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Builds the expected list of source keys. QStringList equality takes order into account, so these
// checks fix the order of the sources as well as their presence.
QStringList keys(std::initializer_list<const char *> names)
{
    QStringList list;
    for (const char *name : names) {
        list.append(QString::fromLatin1(name));
    }
    return list;
}

// The single note carried by a result that could not be decided. Its presence is how the tests
// tell "more information needed" from "nothing due", which may otherwise look alike because both
// have an empty amount.
const QString needNote = t("لا تُستنتج نتيجة صفرية من نقص المعلومات.");

// Returns a copy of base with the given keys replaced or added, leaving the shared constants
// unchanged for the next test. A null in changes is stored as a null under its key; it does not
// remove the key, so { "price_date", nullptr } tests a null answer and not an absent one.
Json answers(const Json &base, const Json &changes)
{
    Json a = base;
    for (const auto &[key, value] : changes.items()) {
        a[key] = value;
    }
    return a;
}

// Answers that reach the calculation: at 25 a gram the nisab is 85 x 25 = 2125, and 10000 lies
// well above it. Changing gold_price moves that threshold, so the boundary amounts in the tests
// would have to move with it.
const Json moneyBase = { { "ownership", "yes" }, { "hawl", "yes" }, { "other_assets", "no" },
    { "amount", "10000" }, { "gold_price", "25" }, { "price_date", "2026-03-01" } };
// 100 g at 21 of 24 parts is 87.5 g pure, just over the 85 g gold nisab, so a modest cut in weight
// is enough to fall below it.
const Json metalBase = { { "ownership", "yes" }, { "hawl", "yes" }, { "other_assets", "no" },
    { "metal_use", "saving" }, { "weight", "100" }, { "purity", "21" } };
// A count of 40 is the first sheep count with something due. The other answers each pass one of
// the herd conditions, so changing one of them isolates that condition.
const Json herdBase
    = { { "ownership", "yes" }, { "hawl", "yes" }, { "herd_purpose", "breeding" }, { "mixed_herd", "no" },
          { "special_herd", "no" }, { "working", "no" }, { "grazing", "yes" }, { "count", "40" } };
// Has no hawl answer on purpose of the rule tested below: crops are assessed without a completed
// year. 400 saa exceeds the 300 saa nisab.
const Json cropBase = { { "ownership", "yes" }, { "other_assets", "no" }, { "crop_kind", "staple" },
    { "crop_ready", "yes" }, { "crop_unit", "saa" }, { "quantity", "400" }, { "irrigation", "rain" } };

TEST(ZakatEngineTest, MoneyAgainstTheGoldNisab)
{
    // Due is one fortieth: 10000 / 40 = 250.000.
    const ZakatResult due = calculateZakat(QStringLiteral("money"), moneyBase);
    EXPECT_EQ(due.summary, t("ربع العشر من الوعاء الزكوي المدخل."));
    EXPECT_EQ(due.amount, t("250.000 ر.ع."));
    EXPECT_EQ(
        due.details, QStringList({ t("نصاب النقود: 2125.000 ر.ع."), t("تاريخ التقييم اليدوي: 2026-03-01") }));
    EXPECT_EQ(due.notes.size(), 3);
    EXPECT_EQ(due.notes[2],
        t("النصاب الذهبي للنقود الورقية هنا تبنٍ معاصر موثق، وليس نصاً تاريخياً في العملات الورقية."));
    EXPECT_EQ(due.sources, keys({ "money", "minhaj", "land" }));
    // Rounding goes up to the next thousandth, never to the nearest: 10000.001 / 40 = 250.000025,
    // which becomes 250.001.
    EXPECT_EQ(
        calculateZakat(QStringLiteral("money"), answers(moneyBase, { { "amount", "10000.001" } })).amount,
        t("250.001 ر.ع."));
    // The nisab itself counts as reached: exactly 2125 owes 2125 / 40 = 53.125. A strict
    // comparison in the engine would fail here.
    EXPECT_EQ(calculateZakat(QStringLiteral("money"), answers(moneyBase, { { "amount", "2125" } })).amount,
        t("53.125 ر.ع."));

    const QString belowText
        = t("القيمة المدخلة منفردة دون نصاب النقود المختار: قيمة 85 غراماً من الذهب الخالص.");
    // With other_assets answered "no", an amount under the nisab is a final answer, so there is no
    // note and only the one source.
    const ZakatResult belowNone
        = calculateZakat(QStringLiteral("money"), answers(moneyBase, { { "amount", "1000" } }));
    EXPECT_EQ(belowNone.summary, belowText);
    EXPECT_TRUE(belowNone.amount.isEmpty());
    EXPECT_TRUE(belowNone.notes.isEmpty());
    EXPECT_EQ(belowNone.sources, keys({ "minhaj" }));
    const QString belowNeed
        = t("المال المدخل منفرداً دون النصاب؛ يلزم بيان الأموال المضمومة أو الخلطة قبل الحكم.");
    // The same shortfall is undecided unless other assets are ruled out, because they could lift
    // the total over the nisab. "yes", "unknown" and a null answer must all lead to the same
    // request for information. The amount is one thousandth under 2125, the closest representable
    // value below the threshold.
    for (const Json &other : { Json("unknown"), Json("yes"), Json() }) {
        Json a = answers(moneyBase, { { "amount", "2124.999" } });
        a["other_assets"] = other;
        const ZakatResult r = calculateZakat(QStringLiteral("money"), a);
        EXPECT_EQ(r.summary, belowNeed) << other.dump();
        EXPECT_EQ(r.notes, QStringList({ needNote }));
    }

    // Trade goods share the money calculation but additionally need trade_intent. The third note
    // is the one that depends on the kind.
    const ZakatResult trade
        = calculateZakat(QStringLiteral("trade"), answers(moneyBase, { { "trade_intent", "yes" } }));
    EXPECT_EQ(trade.amount, t("250.000 ر.ع."));
    EXPECT_EQ(trade.notes[2],
        t("التقييم لقيمة التجارة في نهاية الحول؛ أصول الاستعمال لا تدخل، والديون المرجوة لك لها تفصيل."));
}

TEST(ZakatEngineTest, MetalsOnTheirPureWeight)
{
    // The weight is reduced to pure metal before the nisab test and before taking a fortieth: 100
    // x 21 / 24 = 87.5 g, and 87.5 / 40 = 2.1875 g, printed with six decimals.
    const ZakatResult gold = calculateZakat(QStringLiteral("gold"), metalBase);
    EXPECT_EQ(gold.amount, t("2.187500 غرام ذهب خالص"));
    EXPECT_EQ(gold.details,
        QStringList({ t("النصاب الوزني المستخدم: 85 غراماً خالصاً"), t("نقاوة المدخل: 21 / 24") }));
    EXPECT_EQ(gold.sources, keys({ "minhaj", "money", "jewelry" }));
    // 90 g is above 85 by gross weight, but only 90 x 21 / 24 = 78.75 g of it is pure. The case
    // fails if the engine compares the weight as entered.
    const ZakatResult under
        = calculateZakat(QStringLiteral("gold"), answers(metalBase, { { "weight", "90" } }));
    EXPECT_EQ(under.summary,
        t("المعدن منفرداً دون النصاب؛ لا يضم الذهب والفضة أحدهما إلى الآخر آلياً في هذه الحاسبة."));
    EXPECT_TRUE(under.amount.isEmpty());
    // Pure gold exactly at the threshold is due: 85 / 40 = 2.125 g.
    EXPECT_EQ(
        calculateZakat(QStringLiteral("gold"), answers(metalBase, { { "weight", "85" }, { "purity", "24" } }))
            .amount,
        t("2.125000 غرام ذهب خالص"));

    // Silver purity is given in parts per thousand, not in 24ths: 600 x 999 / 1000 = 599.4 g pure,
    // and a fortieth of that is 14.985 g.
    const ZakatResult silver = calculateZakat(
        QStringLiteral("silver"), answers(metalBase, { { "weight", "600" }, { "purity", "999" } }));
    EXPECT_EQ(silver.amount, t("14.985000 غرام فضة خالص"));
    EXPECT_EQ(silver.details[1], t("نقاوة المدخل: 999 / 1000"));
    // The largest weight and fineness: a product beyond 64 bits, rounded up.
    EXPECT_EQ(calculateZakat(QStringLiteral("silver"),
                  answers(metalBase, { { "weight", "999999999.999" }, { "purity", "1000" } }))
                  .amount,
        t("24999999.999975 غرام فضة خالص"));

    // One message covers every bad weight or purity. Gold purity must be a whole number from 1 to
    // 24, and a comma is not accepted as a thousands separator, so "1,000" is refused instead of
    // being read as 1 or 1000.
    const QString badMetal = t("أدخل الوزن ونقاوة المعدن بشكل صحيح.");
    for (const Json &change : { Json { { "purity", "25" } }, Json { { "purity", "0" } },
             Json { { "purity", "21.5" } }, Json { { "weight", "" } }, Json { { "weight", "1,000" } } }) {
        EXPECT_EQ(calculateZakat(QStringLiteral("gold"), answers(metalBase, change)).summary, badMetal)
            << change.dump();
    }
    // The upper purity limit follows the metal: 1001 is one past silver's 1000, while values such
    // as 999 that silver accepts are far outside gold's range.
    EXPECT_EQ(calculateZakat(QStringLiteral("silver"), answers(metalBase, { { "purity", "1001" } })).summary,
        badMetal);
}

TEST(ZakatEngineTest, HerdTablesAtTheirBoundaries)
{
    const struct {
        const char *kind;
        const char *count;
        // The combinations that satisfy the due, in the order the engine lists them. An empty list
        // marks a count below the nisab. Two entries mean the count divides in two ways: 200
        // camels are 5 x 40 or 4 x 50, and 120 cattle are 4 x 30 or 3 x 40, while 70 cattle fit
        // only 30 + 40.
        QStringList options;
    } cases[] = {
        { "camels", "4", {} },
        { "camels", "5", { t("1 شاة مجزئة") } },
        { "camels", "24", { t("4 شاة مجزئة") } },
        { "camels", "25", { t("1 بنت مخاض") } },
        { "camels", "36", { t("1 بنت لبون") } },
        { "camels", "46", { t("1 حقة") } },
        { "camels", "61", { t("1 جذعة") } },
        { "camels", "76", { t("2 بنت لبون") } },
        { "camels", "91", { t("2 حقة") } },
        { "camels", "120", { t("2 حقة") } },
        { "camels", "121", { t("3 بنت لبون") } },
        { "camels", "200", { t("5 بنت لبون"), t("4 حقة") } },
        { "cattle", "29", {} },
        { "cattle", "30", { t("1 تبيع أو تبيعة") } },
        { "cattle", "40", { t("1 مسنة") } },
        { "cattle", "45", { t("1 مسنة") } },
        { "cattle", "55", { t("1 مسنة") } },
        { "cattle", "60", { t("2 تبيع أو تبيعة") } },
        { "cattle", "70", { t("1 تبيع أو تبيعة + 1 مسنة") } },
        { "cattle", "120", { t("4 تبيع أو تبيعة"), t("3 مسنة") } },
        { "sheep", "39", {} },
        { "sheep", "40", { t("1 شاة مجزئة") } },
        { "sheep", "120", { t("1 شاة مجزئة") } },
        { "sheep", "121", { t("2 شاة مجزئة") } },
        { "sheep", "201", { t("3 شاة مجزئة") } },
        { "sheep", "399", { t("3 شاة مجزئة") } },
        { "sheep", "400", { t("4 شاة مجزئة") } },
        { "sheep", "1000", { t("10 شاة مجزئة") } },
    };
    for (const auto &c : cases) {
        // Kinds repeat through the table, so failure messages need the count as well to identify
        // the row.
        const std::string name = std::string(c.kind) + " " + c.count;
        const ZakatResult r
            = calculateZakat(QString::fromLatin1(c.kind), answers(herdBase, { { "count", c.count } }));
        if (c.options.isEmpty()) {
            EXPECT_EQ(r.summary, t("عدد الأنعام أقل من نصاب جنسها، مع افتراض احتساب القطيع الذي يلزم ضمه."))
                << name;
            EXPECT_TRUE(r.amount.isEmpty()) << name;
            // The checks after this point describe a due and would not hold for a herd below the
            // nisab.
            continue;
        }
        // Details always carry the full list of combinations. The amount repeats the combination
        // only when there is exactly one; with several, the engine must leave the choice to a
        // ruling instead of picking one.
        EXPECT_EQ(r.details, c.options) << name;
        if (c.options.size() == 1) {
            EXPECT_EQ(r.summary, t("الفريضة العينية بحسب العدد المدخل.")) << name;
            EXPECT_EQ(r.amount, c.options.front()) << name;
        } else {
            EXPECT_EQ(r.summary, t("توجد تراكيب متعددة للفريضة؛ يلزم تعيين المجزئ والأنفع للمستحق.")) << name;
            EXPECT_EQ(r.amount, t("تعيين شرعي مطلوب؛ لا تختار الأقل سعراً آلياً.")) << name;
        }
        EXPECT_EQ(r.sources, keys({ "minhaj", "livestock" })) << name;
    }
    // Below the nisab is none-due whatever other_assets says.
    EXPECT_TRUE(calculateZakat(
        QStringLiteral("sheep"), answers(herdBase, { { "count", "39" }, { "other_assets", "unknown" } }))
                    .notes.isEmpty());
    // Accepted counts are whole numbers from 0 to 1000000. The cases include the first value past
    // the upper end, a negative and a fraction.
    const QString badCount = t("أدخل عدداً صحيحاً من صفر إلى مليون رأس.");
    for (const char *count : { "1000001", "-1", "12.5", "abc", "" }) {
        EXPECT_EQ(calculateZakat(QStringLiteral("cattle"), answers(herdBase, { { "count", count } })).summary,
            badCount)
            << count;
    }
    // The upper limit is itself valid, and the rate of one sheep per hundred still applies there:
    // 1000000 / 100 = 10000.
    EXPECT_EQ(calculateZakat(QStringLiteral("sheep"), answers(herdBase, { { "count", "1000000" } })).amount,
        t("10000 شاة مجزئة"));
}

TEST(ZakatEngineTest, CropsAtHarvest)
{
    // Rain-fed crops owe 10%: 400 saa gives 40. The share is stated in the unit entered, with six
    // decimals.
    const ZakatResult rain = calculateZakat(QStringLiteral("crops"), cropBase);
    EXPECT_EQ(rain.amount, t("40.000000 صاع شرعي من جنس المحصول"));
    EXPECT_EQ(rain.details, QStringList({ t("المعدل: 10%"), t("النصاب: 300 صاع شرعي = خمسة أوسق") }));
    EXPECT_EQ(rain.notes.size(), 1);
    // Equal use of both kinds of watering takes the rate midway between 10% and 5%: 400 x 7.5% =
    // 30.
    EXPECT_EQ(
        calculateZakat(QStringLiteral("crops"), answers(cropBase, { { "irrigation", "equal" } })).amount,
        t("30.000000 صاع شرعي من جنس المحصول"));
    EXPECT_EQ(
        calculateZakat(QStringLiteral("crops"), answers(cropBase, { { "irrigation", "paid" } })).details[0],
        t("المعدل: 5%"));
    // 611 kg is exactly the nisab for that unit, so this also proves the boundary is inclusive:
    // 611 x 7.5% = 45.825. Choosing kilograms brings a second note, where saa has one.
    const ZakatResult kg = calculateZakat(QStringLiteral("crops"),
        answers(cropBase, { { "crop_unit", "kg" }, { "quantity", "611" }, { "irrigation", "equal" } }));
    EXPECT_EQ(kg.amount, t("45.825000 كغ من جنس المحصول"));
    EXPECT_EQ(kg.details, QStringList({ t("المعدل: 7.5%"), t("النصاب: 611 كغ تقديراً وفق المرجع المختار") }));
    EXPECT_EQ(kg.notes.size(), 2);
    // One thousandth of a saa under 300 is already below the nisab.
    EXPECT_EQ(
        calculateZakat(QStringLiteral("crops"), answers(cropBase, { { "quantity", "299.999" } })).summary,
        t("المحصول المدخل دون النصاب، بافتراض عدم وجود محصول من الجنس نفسه يُضم إليه."));
    // No lunar-year condition for crops.
    EXPECT_EQ(
        calculateZakat(QStringLiteral("crops"), answers(cropBase, { { "hawl", "no" } })).amount, rain.amount);
}

// Walks the questions that can end a calculation early, changing only the answers that matter for
// each row. Some rows also pin which question is decided first.
TEST(ZakatEngineTest, RulingNeededAndNoneDueAnswers)
{
    const struct {
        const char *kind;
        Json base;
        // Answers laid over base. Rented land pairs its purpose with an unknown hawl to show that
        // the purpose settles the matter before the year is looked at. For dates, "2026-3-01"
        // fails the required format, while "2024-02-30" has the right format but is no calendar
        // day and gets a different message.
        Json change;
        const char *summary;
        // True when the engine has to ask for more. False covers both nothing due and, for land
        // bought for trade, an ordinary due; those rows are checked by their summary alone.
        bool needed;
    } cases[] = {
        { "zakat", moneyBase, Json::object(), "اختر نوع المال.", true },
        { "money", moneyBase, { { "ownership", "unknown" } },
            "يلزم التحقق من الملك التام ونصيب المالك الذي تجري له الحسبة.", true },
        { "money", moneyBase, { { "hawl", "no" } },
            "لم يكتمل الحول الهجري المعتبر لهذه الحسبة؛ لا نتيجة سنوية واجبة الآن وفق المدخلات.", false },
        { "money", moneyBase, { { "hawl", "unknown" } },
            "يلزم التحقق من الحول الهجري؛ لا تستبدله الحاسبة بسنة ميلادية تلقائياً.", true },
        { "money", moneyBase, { { "gold_price", "0.000" } },
            "أدخل الوعاء الزكوي وسعر شراء غرام الذهب الخالص بالريال العماني.", true },
        { "money", moneyBase, { { "amount", "1234567890" } },
            "أدخل الوعاء الزكوي وسعر شراء غرام الذهب الخالص بالريال العماني.", true },
        { "money", moneyBase, { { "price_date", "2026-3-01" } },
            "أدخل تاريخ تقييم الذهب والمال بصيغة YYYY-MM-DD.", true },
        { "money", moneyBase, { { "price_date", nullptr } },
            "أدخل تاريخ تقييم الذهب والمال بصيغة YYYY-MM-DD.", true },
        { "money", moneyBase, { { "price_date", "2024-02-30" } }, "تاريخ التقييم غير صالح.", true },
        { "trade", moneyBase, { { "trade_intent", "unknown" } },
            "يلزم تحقق اكتساب عروض التجارة بمعاوضة ونية تجارة معتبرة.", true },
        { "land", moneyBase, { { "land_purpose", "rent" }, { "hawl", "unknown" } },
            "لا زكاة في عين العقار بهذا الاستعمال.", false },
        { "land", moneyBase, { { "land_purpose", "unknown" } }, "حدد غرض اقتناء الأرض.", true },
        { "land", moneyBase, { { "land_purpose", "trade" }, { "acquisition", "inheritance" } },
            "مجرد نية بيع الأرض الموروثة لا يجعل عينها عرض تجارة وفق القواعد المستخدمة في هذه الحاسبة.",
            false },
        { "land", moneyBase,
            { { "land_purpose", "trade" }, { "acquisition", "gift" }, { "trade_intent", "yes" } },
            "زكاة التجارة تحتاج تحقق اقتران نية التجارة بمعاوضة معتبرة؛ هذه الحالة تحتاج مراجعة.", true },
        { "land", moneyBase,
            { { "land_purpose", "trade" }, { "acquisition", "purchase" }, { "trade_intent", "yes" } },
            "ربع العشر من الوعاء الزكوي المدخل.", false },
        { "gold", metalBase, { { "metal_use", "lawful_jewelry" }, { "jewelry_conditions", "yes" } },
            "لا زكاة في الحلي المباح المعد للاستعمال المعتاد، وفق القاعدة الفقهية المستخدمة في هذه الحاسبة.",
            false },
        { "gold", metalBase, { { "metal_use", "lawful_jewelry" } },
            "تحقق من إباحة الحلي وإعداده للاستعمال المعتاد دون قصد الكنز أو الإسراف.", true },
        { "silver", metalBase, { { "metal_use", "trade" } },
            "الحلي المدخر يختلف عن المباح المستعمل؛ المخزون التجاري المختلط يحتاج تكييفاً قبل الحساب.", true },
        { "sheep", herdBase, { { "herd_purpose", "trade" } },
            "الأنعام المعدة للتجارة تحتاج تحديد اجتماع زكاة العين والتجارة؛ لا تُجمع الزكاتان ولا تختار "
            "الحاسبة إحداهما آلياً.",
            true },
        { "sheep", herdBase, { { "herd_purpose", "unknown" } }, "حدد هل الأنعام للدر والنسل أو للتجارة.",
            true },
        { "cattle", herdBase, { { "special_herd", "unknown" } },
            "الخلطة، والقطيع الذي كله صغار أو ذكور أو معيب، تحتاج تفصيلاً قبل تعيين الفريضة.", true },
        { "camels", herdBase, { { "working", "yes" } },
            "لا تجب زكاة عين الأنعام العاملة أو المعلوفة الموصوفة هنا.", false },
        { "camels", herdBase, { { "grazing", "no" } },
            "لا تجب زكاة عين الأنعام العاملة أو المعلوفة الموصوفة هنا.", false },
        { "camels", herdBase, { { "grazing", "unknown" } },
            "يلزم تحقق السوم وعدم العمل وفق الضوابط المستخدمة في هذه الحاسبة، لا مجرد الرعي أكثر السنة.",
            true },
        { "crops", cropBase, { { "crop_kind", "other" } },
            "الثمار غير التمر والعنب، وغير الأقوات المدخرة، ليست كلها من جنس واحد في الحكم.", false },
        { "crops", cropBase, { { "crop_kind", "grapes" } },
            "حدد جنس المحصول؛ لا يُضم جنس إلى جنس آخر لإكمال النصاب.", true },
        { "crops", cropBase, { { "crop_ready", "no" } },
            "أدخل كمية الحب المصفى أو الثمر بعد الجفاف؛ تقدير الثمر الرطب يحتاج خرصاً معتبراً.", true },
        { "crops", cropBase, { { "quantity", "12." } }, "أدخل كمية صالحة حتى ثلاث منازل عشرية.", true },
        { "crops", cropBase, { { "crop_unit", "ton" } }, "اختر الكيلوغرام أو الصاع الشرعي.", true },
        { "crops", cropBase, { { "irrigation", "mixed" } },
            "الري المختلط غير المتساوي أو غير المنضبط يحتاج تقدير النسبة المعتبرة فقهياً.", true },
    };
    for (const auto &c : cases) {
        const ZakatResult r = calculateZakat(QString::fromLatin1(c.kind), answers(c.base, c.change));
        EXPECT_EQ(r.summary, t(c.summary)) << c.kind << " " << c.change.dump();
        // An undecided result must never show an amount, must carry just the standard note, and
        // cites only the general source.
        if (c.needed) {
            EXPECT_TRUE(r.amount.isEmpty());
            EXPECT_EQ(r.notes, QStringList({ needNote })) << c.kind << " " << c.change.dump();
            EXPECT_EQ(r.sources, keys({ "minhaj" }));
        }
    }
}

TEST(ZakatEngineTest, NumbersInArabicAndPersianDigits)
{
    // Normalising trims the surrounding spaces and turns the Arabic decimal separator into a
    // point, besides mapping the digits.
    EXPECT_EQ(zakatNormalize(t(" ١٢٫٥ ")), QStringLiteral("12.5"));
    // Persian and Arabic-Indic digits are separate Unicode ranges, so each is checked through all
    // ten digits.
    EXPECT_EQ(zakatNormalize(t("۰۱۲۳۴۵۶۷۸۹")), QStringLiteral("0123456789"));
    EXPECT_EQ(zakatNormalize(t("٠١٢٣٤٥٦٧٨٩")), QStringLiteral("0123456789"));
    const struct {
        std::optional<QString> text;
        // The value as a whole number of thousandths, which avoids binary fractions: "12.5" is
        // 12500. No value means the text was absent or malformed. Up to nine digits may precede
        // the point and up to three follow it, and a point needs digits on both sides.
        std::optional<qint64> thousandths;
    } decimals[] = {
        { QStringLiteral("12.5"), 12'500 },
        { t("١٢٫٥"), 12'500 },
        { QStringLiteral("999999999.999"), 999'999'999'999 },
        { QStringLiteral("1000000000"), std::nullopt },
        { QStringLiteral("1,000"), std::nullopt },
        { QStringLiteral("-3"), std::nullopt },
        { QStringLiteral("12."), std::nullopt },
        { QStringLiteral(".5"), std::nullopt },
        { QStringLiteral("1.2345"), std::nullopt },
        { std::nullopt, std::nullopt },
    };
    for (const auto &d : decimals) {
        EXPECT_EQ(zakatDecimal(d.text), d.thousandths)
            << d.text.value_or(QStringLiteral("none")).toStdString();
    }
    // Without a third argument the quotient has three decimals, padded with zeros: 250000 / 40000
    // = 6.25 becomes "6.250".
    EXPECT_EQ(zakatFraction(250'000, 40'000), QStringLiteral("6.250"));
    // 0.3333... is rounded up to 0.334; this is the rounding behind the 250.001 result for money.
    EXPECT_EQ(zakatFraction(1, 3), QStringLiteral("0.334"));
    // Rounding up must not lift an exact zero, and the third argument sets the number of decimals.
    EXPECT_EQ(zakatFraction(0, 7, 6), QStringLiteral("0.000000"));

    // The amount uses Arabic-Indic digits and the price Persian ones, so mixed input in a single
    // set of answers must give the same result as its Latin form.
    const Json arabicMoney = answers(moneyBase, { { "amount", "١٠٠٠٠٫٠٠١" }, { "gold_price", "۲۵" } });
    EXPECT_EQ(calculateZakat(QStringLiteral("money"), arabicMoney).amount, t("250.001 ر.ع."));
    const Json arabicGold = answers(metalBase, { { "weight", "١٠٠" }, { "purity", "٢١" } });
    EXPECT_EQ(calculateZakat(QStringLiteral("gold"), arabicGold).amount, t("2.187500 غرام ذهب خالص"));
    EXPECT_EQ(calculateZakat(QStringLiteral("sheep"), answers(herdBase, { { "count", "۴۰۰" } })).amount,
        t("4 شاة مجزئة"));
}

} // namespace
} // namespace rarade
