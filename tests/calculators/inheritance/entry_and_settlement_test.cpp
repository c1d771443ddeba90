/*
 * Checks what calculateInheritance returns for whole cases, and how estateBaisa turns an amount
 * into an exact count of baisa. Answers written as JSON text are laid over a base case by caseOf,
 * run through the calculation, and the result is compared by key order, fractions, messages and
 * baisa. A case that cannot be divided comes back with a message, empty rows and fewer keys; a
 * divided one has a null message plus the initial sum and the notes. Two parameterised suites hold
 * these outcomes as tables, and single tests cover the default case, the notes and a person who
 * inherits on two grounds.
 */
#include "app/calculators/inheritance/inheritance_amount.h"
#include "inheritance_test_support.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace rarade {
namespace {

using namespace rarade::testing;

// These texts are compared in full with the returned message, so a changed digit, dash or Arabic
// comma fails the cases that use them. This one answers a count or an amount that is out of range
// or of the wrong JSON type.
const std::string numbersStop
    = "أدخل أعدادًا صحيحة من 0 إلى 30، و1–4 زوجات، ومبلغًا غير سالب حتى ثلاث منازل عشرية.";
// Shared by an unknown father or paternal grandmother, an unknown answer on deeper descendants or
// other ancestors, and a special situation that is either declared or unknown.
const std::string specialStop = "توجد حالة خاصة أو معلومة غير محسومة؛ يلزم استكمالها قبل القسمة.";
// Expected when part of the estate is still open and far agnates are declared or possible, but no
// group of them has been entered. Once a group is entered and the answers do not confirm it, a
// different message is expected.
const std::string farStop = "يلزم تحديد العصبات الأبعد قبل الانتقال إلى الرد أو ذوي الأرحام.";
// Adjacent literals are joined, so the space that closes the first half is part of the expected
// text.
const std::string raddStop = "يلزم تحديد القاعدة التكميلية للرد مع الزوجية؛ الشرح العماني المتاح يحفظ فرض "
                             "الزوجية ويرد الباقي على ذوي الفروض النسبية.";
// Expected under basis "review" when a daughter, an inheriting son's daughter, the grandfather or
// a distant kinsman is present. A lone son under the same basis is divided normally, as a case of
// the Settles suite shows.
const std::string basisStop
    = "أساس التطبيق غير محسوم؛ يلزم تحديد أثر المادة 281 على ميراث البنت والجد وذوي الأرحام.";

// Lists the keys in the order the object iterates them, so comparing the list with a literal
// checks presence, absence and order at once. Reading with at() alone would miss an extra or moved
// key.
std::vector<std::string> keysOf(const Json &map)
{
    std::vector<std::string> keys;
    for (auto it = map.begin(); it != map.end(); ++it) {
        keys.push_back(it.key());
    }
    return keys;
}

TEST(Entry, DefaultCase)
{
    // An empty object does not mean an empty family. Answers left out take the default values:
    // here a wife, the mother, a full brother, a paternal half brother and an amount of 72000.
    const Json result = calculateInheritance(Json::object());
    EXPECT_EQ(keysOf(result), (std::vector<std::string> { "rows", "message", "mode", "initial", "notes" }));
    EXPECT_TRUE(result.at("message").is_null());
    EXPECT_EQ(result.at("mode"), "قسمة عادية");
    // The initial sum covers the fixed shares before the remainder is assigned: 1/4 + 1/6 = 5/12,
    // which leaves 7/12 for the full brother.
    EXPECT_EQ(shareText(result.at("initial")), "5/12");
    EXPECT_TRUE(result.at("notes").empty());
    // 72000 is 72000000 baisa, and 18000000 + 12000000 + 42000000 uses it up exactly. The half
    // brother gets nothing, yet he still counts as the second brother who lowers the mother to
    // 1/6, and his zero row stands before the row that takes the remainder.
    const Json expected = Json::parse(R"([
 {"name":"الزوجة","share":{"n":1,"d":4},"base":{"n":1,"d":4},"reason":"فرض الزوجية دون فرع وارث","ref":"243–245","kind":"فرض","baisa":18000000},
 {"name":"الأم","share":{"n":1,"d":6},"base":{"n":1,"d":6},"reason":"السدس لوجود اثنين فأكثر من الإخوة، ولو حُجبوا","ref":"247–249","kind":"فرض","baisa":12000000},
 {"name":"الأخ لأب","share":{"n":0,"d":1},"base":{"n":0,"d":1},"reason":"محجوب بالأخ الشقيق","ref":"253","kind":"حجب","baisa":0},
 {"name":"الأخ الشقيق","share":{"n":7,"d":12},"base":{"n":7,"d":12},"reason":"الباقي بالتعصيب بين الأشقاء؛ للذكر مثل حظ الأنثيين","ref":"252،254","kind":"عصبة","baisa":42000000}
])");
    EXPECT_EQ(result.at("rows"), expected) << result.at("rows").dump(1);
    // Key order of a row as the result view reads it.
    EXPECT_EQ(keysOf(result.at("rows").at(0)),
        (std::vector<std::string> { "name", "share", "base", "reason", "ref", "kind", "baisa" }));
}

TEST(Entry, DoesNotChangeItsArgument)
{
    // A whole number given as a real and a nested list are two places where normalising the
    // answers in place would leave a trace.
    const Json input
        = caseOf(R"({"sons":2.0,"farKin":[{"kind":"uncle","up":0,"down":0,"strength":"full","count":1}]})");
    const Json copy = input;
    calculateInheritance(input);
    EXPECT_EQ(input, copy);
    // JSON numbers compare by value across integer and real, so 2 equals 2.0 and the comparison
    // above would not notice a converted count. The stored type has to be checked separately.
    EXPECT_TRUE(input.at("sons").is_number_float());
}

struct StopCase {
    const char *title;
    const char *answers; // over a confirmed case with no relatives unless raw
    std::string message;
    bool raw = false;
};

// GoogleTest finds this overload through the argument's namespace, so it must stay beside
// StopCase. Without it a failing case would be printed as raw bytes instead of its title.
void PrintTo(const StopCase &c, std::ostream *os)
{
    *os << c.title;
}

class Stops : public ::testing::TestWithParam<StopCase> { };

TEST_P(Stops, ReturnOnlyTheMessage)
{
    const StopCase &c = GetParam();
    const Json result = calculateInheritance(c.raw ? Json::parse(c.answers) : caseOf(c.answers));
    // The exact key list also proves that a stopped case carries no initial sum and no notes, so a
    // reader of the result must look at the message before asking for them.
    EXPECT_EQ(keysOf(result), (std::vector<std::string> { "rows", "message", "mode" }));
    EXPECT_EQ(result.at("rows"), Json::array());
    EXPECT_EQ(result.at("mode"), "مراجعة");
    // Must be an assertion that ends the test: a divided case has a null message, and
    // get<std::string>() on null throws. The dump then shows which rows were produced instead.
    ASSERT_TRUE(result.at("message").is_string()) << result.dump(1);
    EXPECT_EQ(result.at("message").get<std::string>(), c.message);
}

// Cases refused because of the answers themselves. Where two answers are wrong, the expected text
// fixes which check comes first: counts before farKin, farKin before sex, an unknown father before
// deeper descendants, those before remote ancestors, and those before other kindred. Type and
// range matter before conversion: true would convert to 1, and 18446744073709551615 would become
// -1 in a signed 64-bit integer. Zero wives is refused even where the answers mention no marriage.
INSTANTIATE_TEST_SUITE_P(Entry, Stops,
    ::testing::Values(StopCase { "five wives", R"({"married":"yes","wives":5,"sons":1})", numbersStop },
        StopCase { "no wife counted as zero", R"({"wives":0,"sons":1})", numbersStop },
        StopCase { "31 sons", R"({"sons":31})", numbersStop },
        StopCase { "negative amount", R"({"sons":1,"amount":-1})", numbersStop },
        StopCase { "four decimals", R"({"sons":1,"amount":1.0005})", numbersStop },
        StopCase { "above a million million", R"({"sons":1,"amount":1000000000001})", numbersStop },
        StopCase { "a fractional count", R"({"daughters":2.5})", numbersStop },
        StopCase { "a fractional kindred count", R"({"maternalAuntsMother":0.5})", numbersStop },
        StopCase { "a count as text", R"({"sons":"2"})", numbersStop },
        StopCase { "a null count", R"({"sons":null})", numbersStop },
        StopCase { "an amount as text", R"({"sons":1,"amount":"100"})", numbersStop },
        StopCase { "a boolean count", R"({"sons":true})", numbersStop },
        StopCase { "a huge integer", R"({"sons":18446744073709551615})", numbersStop },
        StopCase {
            "the numbers come before the links", R"({"sons":31,"dualSpouse":"unknown"})", numbersStop },
        StopCase { "links before sex", R"({"sex":"x","farKin":{}})",
            "تدعم التجربة حتى 32 مجموعة من العصبات الأبعد." },
        StopCase { "sex not given", R"({"sex":"unknown","sons":1})", "حدد جنس المتوفى وحالة الزوجية." },
        StopCase {
            "marriage not given", R"({"married":"unknown","sons":1})", "حدد جنس المتوفى وحالة الزوجية." },
        StopCase { "not confirmed although complete", R"({"confirmed":false,"sons":1})",
            "أكّد اكتمال البيانات وتسوية الحقوق السابقة على توزيع الإرث." },
        StopCase { "confirmation as text", R"({"confirmed":"true","sons":1})",
            "أكّد اكتمال البيانات وتسوية الحقوق السابقة على توزيع الإرث." },
        StopCase {
            "unknown father stops before deeper", R"({"father":"unknown","deeper":"yes"})", specialStop },
        StopCase { "unknown grandmother", R"({"paternalGrandmother":"unknown","sons":1})", specialStop },
        StopCase { "deeper unknown", R"({"deeper":"unknown","sons":1})", specialStop },
        StopCase { "other ancestors unknown", R"({"otherAncestors":"unknown","sons":1})", specialStop },
        StopCase { "special situation", R"({"special":"yes","sons":1})", specialStop },
        StopCase { "special unknown", R"({"special":"unknown","sons":1})", specialStop },
        StopCase { "deeper descendants", R"({"deeper":"yes","otherAncestors":"yes","sons":1})",
            "أضيفت ذرية بدرجات أبعد؛ يلزم تحديد سلسلة القرابة ودرجاتها. تدعم التجربة أحفاد الجيل المباشر "
            "فقط." },
        StopCase { "remote ancestors", R"({"otherAncestors":"yes","otherDhawi":"yes","sons":1})",
            "الأصول الأبعد تحتاج تحديد سلسلة القرابة والدرجات؛ لم يُفعّل هذا المسار. أبو الأم مدعوم في قسم ذوي "
            "الأرحام." },
        StopCase { "other distant kindred", R"({"otherDhawi":"unknown","sons":1})",
            "يلزم تحديد بقية ذوي الأرحام ودرجاتهم؛ يدعم هذا النموذج الأقارب المباشرين المعروضين فقط." },
        StopCase { "basis with a daughter", R"({"basis":"review","daughters":1})", basisStop },
        StopCase { "basis with a son's daughter who inherits",
            R"({"basis":"review","granddaughters":1,"sons":0})", basisStop },
        StopCase { "basis with the grandfather", R"({"basis":"review","grandfather":"yes"})", basisStop },
        StopCase { "basis with a distant kinsman", R"({"basis":"review","sons":1,"maternalAuntsMother":1})",
            basisStop }));

// Here the answers are readable, but the division cannot finish. An entered nephew may take the
// remainder only when far agnates are confirmed and no others are possible. A mother alone has
// 1/3, so far agnates must be ruled out before the other 2/3 returns to her. In the review case a
// wife's 1/8, the mother's 1/6 and the daughter's 1/2 make 19/24, and the open 5/24 waits for
// raddBasis.
INSTANTIATE_TEST_SUITE_P(Division, Stops,
    ::testing::Values(
        StopCase { "far agnates unconfirmed with a remainder open",
            R"({"farAgnates":"unknown","farKin":[{"kind":"nephew","up":0,"down":1,"strength":"full","count":1}]})",
            "يلزم تأكيد بيانات العصبات الأبعد وعدم وجود عصبات أخرى غير المدخلة قبل تحديد المستحق للباقي." },
        StopCase { "far agnates entered but declared absent",
            R"({"farAgnates":"no","farKin":[{"kind":"nephew","up":0,"down":1,"strength":"full","count":1}]})",
            "يلزم تأكيد بيانات العصبات الأبعد وعدم وجود عصبات أخرى غير المدخلة قبل تحديد المستحق للباقي." },
        StopCase { "other far agnates possible",
            R"({"farAgnates":"yes","otherFar":"unknown","farKin":[{"kind":"nephew","up":0,"down":1,"strength":"full","count":1}]})",
            "يلزم تأكيد بيانات العصبات الأبعد وعدم وجود عصبات أخرى غير المدخلة قبل تحديد المستحق للباقي." },
        StopCase { "declared far agnates, none entered", R"({"mother":"yes","farAgnates":"yes"})", farStop },
        StopCase { "far agnates unknown before radd", R"({"mother":"yes","farAgnates":"unknown"})", farStop },
        StopCase { "other far agnates unknown before the kindred",
            R"({"daughterChildren":1,"otherFar":"yes"})", farStop },
        StopCase { "radd with a spouse under review",
            R"({"married":"yes","mother":"yes","daughters":1,"raddBasis":"review"})", raddStop },
        StopCase { "only wives", R"({"married":"yes","wives":3})",
            "لم يبق إلا الزوج أو الزوجة دون قريب مدخل مستحق. الرد على الزوج المنفرد أو الزوجة المنفردة لم "
            "يُحسم قضائيًا في المراجع المتاحة؛ تبقى هذه الحالة معلّقة." },
        StopCase { "nobody at all", R"({})",
            "لم يظهر وارث من الأصناف المدخلة؛ يلزم استكمال بقية الورثة والحقوق المتعلقة بالتركة." }));

struct AcceptCase {
    const char *title;
    const char *answers;
    // One entry per result row, in row order, so the zero of an excluded heir has to be listed
    // too.
    std::vector<qint64> baisa;
};

void PrintTo(const AcceptCase &c, std::ostream *os)
{
    *os << c.title;
}

class Settles : public ::testing::TestWithParam<AcceptCase> { };

// Shares are first cut down to whole baisa, then the leftover baisa go to the largest cut-off
// parts, the earlier row winning a tie. For the husband and two sisters the shares are 3/7, 2/7
// and 2/7 of 72000000, or 30857142.857, 20571428.571 and 20571428.571. Cutting leaves 2 baisa: one
// goes to the husband, the other to the first sister.
TEST_P(Settles, ToTheBaisaByLargestRemainder)
{
    const AcceptCase &c = GetParam();
    const Json result = calculateInheritance(caseOf(c.answers));
    // The streamed get<std::string>() runs only when the assertion fails. On success the message
    // is null and the same call would throw.
    ASSERT_TRUE(result.at("message").is_null()) << result.at("message").get<std::string>();
    std::vector<qint64> baisa;
    for (const Json &row : result.at("rows")) {
        baisa.push_back(row.at("baisa").get<qint64>());
    }
    EXPECT_EQ(baisa, c.baisa);
}

// More traced cases: 100000 baisa gives three daughters 22222.22 each and the brother 33333.33, so
// the one leftover baisa is his. The greatest estate is 1000000000000000 baisa; a seventh is
// 142857142857142.857, and the 6 left over reach the first six sons. With one son and one grandson
// the excluded grandson's row comes first, hence 0 before 2.
INSTANTIATE_TEST_SUITE_P(Entry, Settles,
    ::testing::Values(AcceptCase { "one baisa between two sons goes to the first",
                          R"({"sons":2,"amount":0.001})", { 1, 0 } },
        AcceptCase { "three daughters and a brother", R"({"daughters":3,"brothers":1,"amount":100})",
            { 22222, 22222, 22222, 33334 } },
        AcceptCase { "awl: husband and two full sisters", R"({"sex":"female","married":"yes","sisters":2})",
            { 30857143, 20571429, 20571428 } },
        AcceptCase { "a zero share takes no baisa", R"({"sons":1,"grandsons":1,"amount":0.002})", { 0, 2 } },
        AcceptCase { "an empty estate", R"({"sons":3,"amount":0})", { 0, 0, 0 } },
        AcceptCase { "a whole count given as a real", R"({"sons":2.0,"amount":0.003})", { 2, 1 } },
        AcceptCase { "basis under review without the affected heirs",
            R"({"basis":"review","sons":1,"amount":1})", { 1000 } },
        AcceptCase { "a large estate beyond double precision of its baisa",
            R"({"sons":1,"amount":555358830965.857})", { 555358830965857 } },
        AcceptCase { "another large estate", R"({"daughters":1,"brothers":1,"amount":17211106169.016})",
            { 8605553084508, 8605553084508 } },
        AcceptCase { "the greatest estate among seven", R"({"sons":7,"amount":1000000000000})",
            { 142857142857143, 142857142857143, 142857142857143, 142857142857143, 142857142857143,
                142857142857143, 142857142857142 } },
        AcceptCase {
            "a seventh decimal within the tolerance", R"({"sons":1,"amount":1.0000001})", { 1000 } }));

TEST(EstateAmount, ExactDecimalTest)
{
    struct Case {
        Json amount;
        // An empty optional means the amount is refused, while 0 is a valid empty estate; the two
        // must not be merged.
        std::optional<qint64> baisa;
    };
    // The tolerance is 0.001 baisa around a whole number. 1.0000001 is 1000.0001 baisa and passes
    // as 1000, 1.0005 is 1000.5 and fails, and 0.0000011 is 0.0011 from zero and fails. The top
    // amount is a million million, with 1000000000000.001 just past it. Infinity, NaN, text, null
    // and booleans yield no value rather than an exception.
    const std::vector<Case> cases = {
        { Json(555358830965.857), 555358830965857 },
        { Json(17211106169.016), 17211106169016 },
        { Json(1.0000001), 1000 },
        { Json(0.9999999), 1000 },
        { Json(1.0005), std::nullopt },
        { Json(0.1), 100 },
        { Json(72000), 72000000 },
        { Json(72000.0), 72000000 },
        { Json(999999999999.999), 999999999999999 },
        { Json(1e12), 1000000000000000 },
        { Json(1e-300), 0 },
        { Json(-0.0), 0 },
        { Json(0.000001), 0 }, // exactly 0.001 from zero: within
        { Json(0.0000011), std::nullopt },
        { Json(1000000000000.001), std::nullopt },
        { Json(-0.001), std::nullopt },
        { Json(-1), std::nullopt },
        { Json(std::numeric_limits<double>::infinity()), std::nullopt },
        { Json(std::numeric_limits<double>::quiet_NaN()), std::nullopt },
        { Json("5"), std::nullopt },
        { Json(nullptr), std::nullopt },
        { Json(true), std::nullopt },
    };
    for (const Case &c : cases) {
        // JSON has no infinity or NaN, so dump() writes both as null and a failure there reads
        // like the nullptr case.
        EXPECT_EQ(estateBaisa(c.amount), c.baisa) << c.amount.dump();
    }
}

TEST(Entry, NotesAndInitialOfTheSpecialModes)
{
    // The husband's 1/2 and the sisters' 2/3 add up to 7/6, so the shares are scaled down to 3/7
    // and 4/7.
    const Json awl = calculateInheritance(caseOf(R"({"sex":"female","married":"yes","sisters":2})"));
    EXPECT_EQ(awl.at("notes"), Json::array({ "زادت الفروض على التركة؛ خُفضت بنسبة واحدة وفق المادة 260." }));
    EXPECT_EQ(awl.at("rows").at(0).at("base"), Q(1, 2).toJson()); // base stays as first assigned

    // The opposite of the case above: 1/6 and 1/2 leave 1/3 without an owner, so the shares grow
    // in their ratio 1:3 to 1/4 and 3/4.
    const Json radd = calculateInheritance(caseOf(R"({"mother":"yes","daughters":1})"));
    EXPECT_EQ(
        radd.at("notes"), Json::array({ "بقي جزء دون عاصب؛ زيدت الفروض بنسبة أنصبتها وفق المادة 259." }));

    // The wife keeps her 1/8 and the other 7/8 is split 1:3 between mother and daughter. The same
    // family stops with a message when raddBasis is "review".
    const Json raddSpouse = calculateInheritance(caseOf(R"({"married":"yes","mother":"yes","daughters":1})"));
    EXPECT_EQ(raddSpouse.at("notes"),
        Json::array({ "الرد مع الزوجية: حُفظ فرض الزوج أو الزوجات، ووُزع الباقي على أصحاب الفروض النسبية بنسبة "
                      "فروضهم. سند تكميلي فقهي: تيسير أحكام الميراث، ص150 و154 و157؛ ليس حكمًا قضائيًا." }));

    // A daughter's children do not count as descendants who lower the spouse's share, so the wife
    // keeps 1/4 rather than 1/8. Two notes are expected, in this order.
    const Json kindred = calculateInheritance(caseOf(R"({"married":"yes","daughterChildren":2})"));
    EXPECT_EQ(kindred.at("notes"),
        Json::array(
            { "توزيع بالرحم للأقارب المباشرين المدعومين؛ الأولوية للترتيب القانوني في 262–266، والمساواة "
              "بين الذكر والأنثى في 271. شرط الانتقال للرحم مستند إلى مرجع فقهي عماني؛ وتراعى 281/ج.",
                "حُفظ فرض الزوجية، ووُزع الباقي على ذوي الأرحام؛ لا يُعامل أولاد البنات كفرع وارث يخفض فرض "
                "الزوجية." }));

    // The grandfather excludes the brothers. Only the first note is compared, so later ones may
    // change without failing here.
    const Json grandfather
        = calculateInheritance(caseOf(R"({"grandfather":"yes","mother":"yes","brothers":2})"));
    EXPECT_EQ(grandfather.at("notes").at(0),
        "محاكاة ترتيب جهات العصبة في 251 و253: يقدم الجد لأب على الإخوة. يؤيده شرح قانوني في كتاب الميزان "
        "2018، ص138؛ ليس حكمًا قضائيًا، وتراعى 281/ج.");

    // Only the number of notes is checked: two for these uncles, against the single note of the
    // nephew case below.
    const Json farUncles = calculateInheritance(caseOf(
        R"({"mother":"yes","farAgnates":"yes","farKin":[{"kind":"uncle","up":0,"down":1,"strength":"paternal","count":1},{"kind":"uncle","up":1,"down":0,"strength":"full","count":1}]})"));
    EXPECT_EQ(farUncles.at("notes").size(), 2u);
    const Json nephews = calculateInheritance(caseOf(
        R"({"farAgnates":"yes","farKin":[{"kind":"nephew","up":0,"down":1,"strength":"full","count":1}]})"));
    EXPECT_EQ(nephews.at("notes"),
        Json::array(
            { "العصبات الأبعد: تقديم الجهة ثم القرب ثم قوة القرابة، وتقاسم المتساوين وفق المواد 251–253. "
              "أبناء الإخوة لا يدخلون في عدد الإخوة الذي ينقص فرض الأم." }));
}

TEST(Entry, MergedRowCarriesBothGrounds)
{
    // The husband takes 1/2 and the mother 1/3; the remaining 1/6 also goes to the husband, as a
    // full cousin.
    const Json result = calculateInheritance(
        caseOf(R"({"sex":"female","married":"yes","mother":"yes","dualSpouse":"cousinFull"})"));
    ASSERT_TRUE(result.at("message").is_null());
    const Json &husband = result.at("rows").at(0);
    // A merged row gains personId and components ahead of baisa; an ordinary row has neither key.
    EXPECT_EQ(keysOf(husband),
        (std::vector<std::string> {
            "name", "share", "base", "reason", "ref", "kind", "personId", "components", "baisa" }));
    EXPECT_EQ(husband.at("name"), "الزوج · ابن عم شقيق");
    EXPECT_EQ(husband.at("ref"), "243–245؛ 256/2");
    EXPECT_EQ(husband.at("personId"), "husband");
    // The base keeps the fixed 1/2, while the baisa follow the joined share: 1/2 + 1/6 = 2/3 of
    // 72000000 is 48000000. Joining before rounding gives the person one settlement instead of
    // two.
    EXPECT_EQ(husband.at("base"), Q(1, 2).toJson());
    EXPECT_EQ(husband.at("baisa"), 48000000);
    const Json components = Json::parse(R"([
      {"label":"جهة الزوجية","share":{"n":1,"d":2},"reason":"فرض الزوجية دون فرع وارث","ref":"243–245","kind":"فرض"},
      {"label":"جهة بنوة العمومة","share":{"n":1,"d":6},"reason":"الباقي بالتعصيب؛ يشترك المتساوون في الجهة والدرجة والقوة بالتساوي","ref":"251–253","kind":"عصبة"}
    ])");
    EXPECT_EQ(husband.at("components"), components);
    EXPECT_EQ(result.at("notes").back(),
        "المادة 256/2–3: حساب كل جهة على حدة ثم جمع نصيب الشخص في صف واحد قبل تسوية البيسات. لا يضاعف عدد "
        "الإخوة لأم، وقد تُحجب جهة دون الأخرى. أعداد أبناء العم في قسم العصبات تخص الأشخاص الآخرين فقط.");

    // A zero part keeps its fraction; the maternal ground cites 256/3.
    const Json maternal = calculateInheritance(caseOf(
        R"({"daughters":1,"maternal":1,"dualMaternal":"yes","maternalCousins":[{"index":1,"strength":"full"}]})"));
    // The daughter excludes him as a maternal brother, but he can still inherit as a full cousin,
    // so his row survives with a zero first component.
    const Json &brother = maternal.at("rows").at(1);
    EXPECT_EQ(brother.at("personId"), "maternal-1");
    EXPECT_EQ(brother.at("components").at(0).at("share"), Q(0).toJson());
    EXPECT_EQ(brother.at("components").at(0).at("label"), "جهة الإخوة لأم");
    EXPECT_EQ(brother.at("ref"), "247،248؛ 256/3");
}

} // namespace
} // namespace rarade
