// Random heir sets within the bounds of the answers map: every one either stops with one of the
// engine's texts or divides exactly the whole estate, share by share and baisa by baisa.
#include "app/calculators/inheritance/inheritance_amount.h"
#include "app/calculators/inheritance/inheritance_data.h"
#include "inheritance_test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>

namespace rarade {
namespace {

// An estate can reach 10^15 baisa, and a 64-bit integer holds about 9.2 × 10^18, so a share
// numerator above 9223 could overflow the product. __extension__ keeps pedantic builds quiet about
// the non-standard type.
__extension__ typedef __int128 i128;

using namespace rarade::testing;

// Messages are compared whole. Neighbouring literals without a comma between them join into one
// string, so the entries split over several lines are each a single text.
const std::set<std::string> stopTexts = {
    "أدخل أعدادًا صحيحة من 0 إلى 30، و1–4 زوجات، ومبلغًا غير سالب حتى ثلاث منازل عشرية.",
    "حدد جنس المتوفى وحالة الزوجية.",
    "أكّد اكتمال البيانات وتسوية الحقوق السابقة على توزيع الإرث.",
    "توجد حالة خاصة أو معلومة غير محسومة؛ يلزم استكمالها قبل القسمة.",
    "أضيفت ذرية بدرجات أبعد؛ يلزم تحديد سلسلة القرابة ودرجاتها. تدعم التجربة أحفاد الجيل المباشر فقط.",
    "الأصول الأبعد تحتاج تحديد سلسلة القرابة والدرجات؛ لم يُفعّل هذا المسار. أبو الأم مدعوم في قسم ذوي "
    "الأرحام.",
    "يلزم تحديد بقية ذوي الأرحام ودرجاتهم؛ يدعم هذا النموذج الأقارب المباشرين المعروضين فقط.",
    "أساس التطبيق غير محسوم؛ يلزم تحديد أثر المادة 281 على ميراث البنت والجد وذوي الأرحام.",
    "يلزم تأكيد بيانات العصبات الأبعد وعدم وجود عصبات أخرى غير المدخلة قبل تحديد المستحق للباقي.",
    "يلزم تحديد العصبات الأبعد قبل الانتقال إلى الرد أو ذوي الأرحام.",
    "لم يبق إلا الزوج أو الزوجة دون قريب مدخل مستحق. الرد على الزوج المنفرد أو الزوجة المنفردة لم يُحسم "
    "قضائيًا في "
    "المراجع المتاحة؛ تبقى هذه الحالة معلّقة.",
    "لم يظهر وارث من الأصناف المدخلة؛ يلزم استكمال بقية الورثة والحقوق المتعلقة بالتركة.",
    "يلزم تحديد القاعدة التكميلية للرد مع الزوجية؛ الشرح العماني المتاح يحفظ فرض الزوجية ويرد الباقي على ذوي "
    "الفروض "
    "النسبية.",
    "تعذر ربط جهتي الإرث بالشخص نفسه؛ راجع بيانات القرابة.",
    "لم تكتمل القسمة؛ يلزم استكمال بيانات المسألة.",
    "تدعم التجربة حتى 32 مجموعة من العصبات الأبعد.",
    "تحقق من القرابة: العدد 1–30، وحلقات النسب 0–20، وسلسلة أبناء الإخوة تبدأ بابن واحد على الأقل، وكل "
    "الوسائط ذكور.",
    "توجد مجموعتان للقرابة نفسها؛ اجمع عددهما في مجموعة واحدة أو عدّل سلسلة النسب.",
    "قرابة الزوج أو الزوجة الإضافية غير محددة أو غير مدعومة؛ تدعم التجربة الزوج ابن العم الشقيق أو لأب وفق "
    "256/2.",
    "صفة الزوج ابن العم تتطلب متوفاة لها زوج حي.",
    "حدد ما إذا كان أحد الإخوة لأم هو نفسه ابن عم؛ القرابات الأخرى غير المدعومة تحتاج مراجعة.",
    "تحقق من روابط الإخوة لأم وأبناء العم.",
    "اربط كل أخ لأم مرة واحدة برقم صحيح ضمن العدد المدخل، وحدد العم الشقيق أو لأب.",
    "اختر الأخ لأم الذي يكون ابن عم وحدد صلته.",
    "توجد روابط قرابة مع إجابة تنفيها؛ راجع البيانات.",
};

// The values a result row may carry as its kind; hajb marks a relative who is shut out and has a
// share of zero.
const std::set<std::string> kinds = { fard, asaba, fardAsaba, rahim, hajb };

// Keeps one answers map and overwrites it for each case. The reference from next() therefore shows
// the newest case, and slots_ points into this object's own map, so the generator has to be used
// in place and not copied.
class Generator {
public:
    // A fixed seed repeats the same cases with the same standard library; the distributions,
    // unlike the engine, may differ between libraries.
    explicit Generator(std::uint64_t seed)
        : random_(seed)
        , answers_(newInheritance())
    {
        // Keeps the address of each value. The addresses stay good because later calls assign to
        // existing keys and neither add nor remove one.
        for (auto &[key, value] : answers_.get_ref<Json::object_t &>()) {
            slots_.emplace(key, &value);
        }
    }

    // The next heir set. Every key is rewritten in place on each call, so the map is reused without
    // allocating (which keeps the run quick under the sanitizers).
    const Json &next()
    {
        // An alias, so that a["key"] goes through the stored addresses and not through a fresh
        // lookup in the JSON object.
        Generator &a = *this;
        // Reset first because the branches below set these keys in some cases only; otherwise a
        // link or a cousin husband from the previous case would remain.
        a["dualSpouse"] = "no";
        a["dualMaternal"] = "no";
        a["maternalCousins"] = Json::array();
        a["confirmed"] = chance(0.99);
        const bool female = chance(0.5);
        a["sex"] = female ? "female" : "male";
        const bool married = chance(0.6);
        a["married"] = married ? "yes" : "no";
        a["wives"] = between(1, 4);
        for (const char *key :
            { "father", "mother", "grandfather", "maternalGrandmother", "paternalGrandmother" }) {
            // Unknown is kept rare because it can stop a case: over five keys about 2.5% of the
            // cases contain one.
            a[key] = chance(0.995) ? (chance(0.35) ? "yes" : "no") : "unknown";
        }
        for (const char *key : { "sons", "daughters", "grandsons", "granddaughters", "brothers", "sisters",
                 "halfBrothers", "halfSisters", "maternal" }) {
            a[key] = count(0.6);
        }
        for (const DhawiRow &row : inheritanceDhawi()) {
            a[row.key] = count(0.98);
        }
        // 2.0 has to be treated as the count 2, so the exact sums below must hold for it as well.
        if (chance(0.01)) {
            a["sons"] = double(between(0, 3)); // a whole number stored as a real
        }
        if (chance(0.003)) {
            // One above the limit of 30, to reach the text about the range of the numbers.
            a["daughters"] = 31;
        }

        Json farKin = Json::array();
        if (chance(0.3)) {
            // A rare long list, up to the 32 groups allowed, to put large counts and long chains
            // into the division.
            const bool heavy = chance(0.01);
            const int groups = heavy ? between(20, 32) : between(1, 4);
            for (int i = 0; i < groups; ++i) {
                const bool nephew = chance(0.5);
                // Ordinary groups keep to the rules: a nephew has up 0 and down from 1. A heavy
                // list may break them, as its nephews can draw down 0 and an uncle from index 21
                // on has up above 20. Short lists may repeat a group and so reach the duplicate
                // text.
                farKin.push_back({ { "kind", nephew ? "nephew" : "uncle" },
                    { "up", nephew ? 0 : (heavy ? i : between(0, 3)) },
                    { "down", heavy ? between(0, 20) : between(nephew ? 1 : 0, 5) },
                    { "strength", chance(0.5) ? "full" : "paternal" },
                    { "count", heavy ? between(1, 30) : between(1, 3) } });
            }
            if (chance(0.03)) {
                farKin.back()["down"] = nephewBreaker();
            }
        }
        a["farKin"] = farKin;
        // With groups present the answer is mostly "yes". Otherwise four of six options say "no",
        // and the draw can also contradict the list, as with groups that are denied or a "yes"
        // without any.
        a["farAgnates"]
            = !farKin.empty() && chance(0.95) ? "yes" : pick({ "no", "no", "no", "no", "yes", "unknown" });
        a["otherFar"] = chance(0.92) ? "no" : pick({ "yes", "unknown" });

        // The cousin husband fits a married woman alone. The rare second branch is open to other
        // cases too, where cousinFull leads to the text about a living husband.
        if (female && married && chance(0.2)) {
            a["dualSpouse"] = pick({ "cousinFull", "cousinPaternal" });
        } else if (chance(0.005)) {
            a["dualSpouse"] = pick({ "other", "unknown", "cousinFull" });
        }
        const qint64 maternal = a["maternal"].get<qint64>();
        if (maternal > 0 && chance(0.2)) {
            a["dualMaternal"] = "yes";
            Json links = Json::array();
            for (qint64 index = 1; index <= maternal && index <= 3; ++index) {
                // The first sibling is linked every time, because "yes" without a link is refused.
                // With five maternal siblings, link 1 is certain, 2 and 3 are possible, and 4 and
                // 5 get none.
                if (index == 1 || chance(0.3)) {
                    links.push_back(
                        { { "index", index }, { "strength", chance(0.5) ? "full" : "paternal" } });
                }
            }
            a["maternalCousins"] = links;
        }

        a["basis"] = chance(0.9) ? "statute" : "review";
        a["raddBasis"] = chance(0.9) ? "documented" : "review";
        for (const char *key : { "deeper", "otherAncestors", "otherDhawi", "special" }) {
            // Four keys at 1% each leave about 4% of the cases with something unresolved.
            a[key] = chance(0.99) ? "no" : pick({ "yes", "unknown" });
        }
        // Has to follow the draws above, since it overwrites them. Left to chance, nine zero
        // counts (0.6^9, about 1%) together with five absent ancestors (about 11%) would come up
        // in roughly 0.1% of the cases, too few to exercise this path well.
        if (chance(0.03)) {
            // Only a spouse, distant kindred and far-agnate answers: the surplus reaches the kindred.
            for (const char *key :
                { "father", "mother", "grandfather", "maternalGrandmother", "paternalGrandmother" }) {
                a[key] = "no";
            }
            for (const char *key : { "sons", "daughters", "grandsons", "granddaughters", "brothers",
                     "sisters", "halfBrothers", "halfSisters", "maternal" }) {
                a[key] = 0;
            }
            a["farKin"] = Json::array();
            // The links go with the siblings they name; with maternal at 0 each index would lie
            // beyond the count.
            a["maternalCousins"] = Json::array();
            a["dualMaternal"] = "no";
            a["dualSpouse"] = "no";
            for (const DhawiRow &row : inheritanceDhawi()) {
                a[row.key] = count(0.8);
            }
        }
        a["amount"] = amount();
        return answers_;
    }

    // The key has to be one of those in newInheritance(): unlike the operator of the JSON object,
    // this one adds nothing. The map's transparent comparison finds it without building a string.
    Json &operator[](std::string_view key) { return *slots_.find(key)->second; }

private:
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    const char *pick(std::initializer_list<const char *> options)
    {
        // between() includes both ends, hence the minus one. The list must not be empty, and the
        // returned literal outlives it.
        return options.begin()[between(0, int(options.size()) - 1)];
    }
    // The argument is the chance of a plain zero. Of the remaining draws 93% give 1 to 3 and the
    // others 0 to 30, so a zero can still come from there.
    int count(double zero)
    {
        if (chance(zero)) {
            return 0;
        }
        return chance(0.93) ? between(1, 3) : between(0, 30);
    }
    // Zero is below the least chain of a nephew; if the last group is an uncle, it is a valid
    // value and the case may still divide.
    int nephewBreaker() { return 0; }
    Json amount()
    {
        switch (between(0, 4)) {
        case 0:
            return between(0, 1'000'000);
        case 1:
            // Draws whole baisa up to the largest estate and divides by 1000, which gives amounts
            // whose double is slightly off the exact decimal.
            return double(std::uniform_int_distribution<qint64>(0, 1'000'000'000'000'000)(random_)) / 1000.0;
        case 2:
            return double(between(0, 100'000'000)) / 1000.0;
        case 3:
            return std::uniform_int_distribution<qint64>(0, 1'000'000'000'000)(random_);
        default:
            // Four decimals: 12345 becomes 1.2345 rials, or 1234.5 baisa, which is refused. Nine
            // in ten of these draws are not whole baisa, so they reach the text about the amount.
            return chance(0.5) ? Json(72000) : Json(double(between(0, 10'000'000)) / 10000.0);
        }
    }

    std::mt19937_64 random_;
    Json answers_;
    std::map<std::string, Json *, std::less<>> slots_;
};

TEST(Randomised, EveryHeirSetStopsWithATextOrDividesExactly)
{
    constexpr int cases = 100'000;
    Generator generator(20240612);
    std::map<std::string, int> modes;
    int divided = 0;
    for (int i = 0; i < cases; ++i) {
        const Json &answers = generator.next();
        const Json result = calculateInheritance(answers);
        const Json &rows = result.at("rows");
        // No rows means that the engine stopped. Such a result must hold nothing but message, mode
        // and rows, and its message must be one of the known texts.
        if (rows.empty()) {
            ASSERT_EQ(result.size(), 3u) << answers.dump();
            ASSERT_EQ(result.at("mode").get_ref<const std::string &>(), "مراجعة");
            ASSERT_TRUE(result.at("message").is_string()) << answers.dump();
            ASSERT_TRUE(stopTexts.count(result.at("message").get_ref<const std::string &>()))
                << result.at("message").get<std::string>() << "\n"
                << answers.dump();
            ++modes["مراجعة"];
            continue;
        }
        ++divided;
        ASSERT_TRUE(result.at("message").is_null());
        ++modes[result.at("mode").get_ref<const std::string &>()];
        // Dereferenced directly, relying on the fact that a case which divided has a readable
        // amount.
        const qint64 estate = *estateBaisa(answers.at("amount"));
        Q sum { 0 };
        qint64 baisa = 0;
        for (const Json &row : rows) {
            // Shares are summed as exact fractions, so the total can be compared with 1 without a
            // tolerance.
            const Q share(row.at("share").at("n").get<qint64>(), row.at("share").at("d").get<qint64>());
            ASSERT_GE(share.n(), 0) << answers.dump();
            ASSERT_GT(share.d(), 0) << answers.dump();
            const std::string &kind = row.at("kind").get_ref<const std::string &>();
            ASSERT_TRUE(kinds.count(kind)) << answers.dump();
            if (kind == hajb) {
                ASSERT_EQ(share.n(), 0) << answers.dump();
            }
            sum = sum + share;
            const qint64 b = row.at("baisa").get<qint64>();
            // Widened before multiplying, not after. Comparing b × d with estate × n avoids
            // division: for 100 baisa and a share of 1/3 the bounds are 98 and 102, which admit 33
            // (99) and 34 (102) but not 32 or 35.
            const i128 product = i128(estate) * share.n();
            ASSERT_GE(i128(b) * share.d(), product - share.d() + 1) << answers.dump(); // floor or ceiling
            ASSERT_LE(i128(b) * share.d(), product + share.d() - 1) << answers.dump();
            baisa += b;
        }
        ASSERT_EQ(sum, Q(1)) << answers.dump();
        // Rounding each row alone could lose or add a baisa, so the rows together must come back
        // to the estate.
        ASSERT_EQ(baisa, estate) << answers.dump();
    }
    // The generator reaches every kind of division, and most cases divide.
    for (const char *mode : { "قسمة عادية", "المشتركة", "عول", "رد", "ذوو الأرحام", "مراجعة" }) {
        // A mode that never occurred is created here with zero and fails the check.
        EXPECT_GT(modes[mode], 20) << mode;
    }
    // Guards the test itself: if nearly all cases stopped, the exact sums above would hardly be
    // tried.
    EXPECT_GT(divided, cases / 3);
}

} // namespace
} // namespace rarade
