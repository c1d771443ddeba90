/*
 * Runs the inheritance calculation end to end through one parameterised test fed by six tables of
 * cases. Each case gives a few answers as JSON, which caseOf turns into a full input for
 * calculateInheritance. The returned mode, and every row's name and share, are then compared with
 * the expected ones, in order. The kind and reason of a row, and the case's initial total, are
 * compared only where the table supplies them. Cases share no state, so they can run alone or in
 * any order, and a new rule is covered by adding a table entry.
 */
#include "inheritance_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rarade {
namespace {

using namespace rarade::testing;

// One expected output row, filled by position inside braces. A reason can therefore not be given
// without something in the kind slot before it: a third string is always read as the kind. Leaving
// out the trailing members makes them empty, which the test takes as "not checked" rather than
// "must be empty".
struct RowWant {
    std::string name;
    // Compared as text, not as a number, so it has to be spelled as the tables do: 0/1 for a row
    // that gets nothing, 1/1 for the whole estate, and reduced fractions such as 7/32 otherwise.
    std::string share;
    std::string kind = {}; // checked when given
    std::string reason = {}; // checked when given
};

// One case: the answers that go in and the result expected back. The two character pointers refer
// to string literals, which live for the whole program, so GoogleTest may copy and keep the
// parameter freely. A pointer into a temporary string would dangle by the time the test runs.
struct DivisionCase {
    const char *title;
    const char *answers; // over a confirmed case with no relatives
    // Must list the complete result, including relatives who are excluded and end with 0/1,
    // because the row count is checked as well as the contents.
    std::vector<RowWant> rows;
    // Always compared, unlike initial below. A case that leaves it out expects an empty mode; it
    // does not skip the check.
    std::string mode;
    // Where given, this is the total of the shares before they are scaled to fit the estate. It is
    // above 1 when they must shrink (1/2 + 2/3 = 7/6), below 1 when a remainder is returned to the
    // heirs (1/6 + 1/2 = 2/3), and 1/1 when they fit exactly. Empty means not checked.
    std::string initial = {};
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the same
// namespace as DivisionCase. Without it a failing case would be reported as a dump of the struct's
// bytes instead of its title. The title is streamed as a C string and must not be null.
void PrintTo(const DivisionCase &c, std::ostream *os)
{
    *os << c.title;
}

// Carries no state or set-up; it exists to tie the test body to its parameter type. Each
// INSTANTIATE_TEST_SUITE_P below names this class, and its own first argument becomes the prefix
// of the test names, so that prefix must differ from table to table.
class Division : public ::testing::TestWithParam<DivisionCase> { };

// Runs once per table entry. Fatal ASSERT checks guard the steps that later reads depend on, while
// EXPECT is used for the values themselves, so one run reports all the wrong cells of a case.
TEST_P(Division, GivesTheRowsOfTheLaw)
{
    const DivisionCase &c = GetParam();
    const Json result = calculateInheritance(caseOf(c.answers));
    // A non-null message means the calculation returned an explanation, so the test stops here and
    // shows it before reading the mode and rows. The streamed get<std::string>() is evaluated only
    // when the assertion fails, so it is not called on the null of a normal result.
    ASSERT_TRUE(result.at("message").is_null()) << result.at("message").get<std::string>();
    EXPECT_EQ(result.at("mode").get<std::string>(), c.mode);
    if (!c.initial.empty()) {
        EXPECT_EQ(shareText(result.at("initial")), c.initial);
    }
    const Json &rows = result.at("rows");
    // Has to be fatal: the loop below indexes both lists with the same counter, and a shorter
    // result would make rows.at(i) fail. The dump shows the actual rows, which is the quickest way
    // to see which one is missing or extra.
    ASSERT_EQ(rows.size(), c.rows.size()) << rows.dump(1);
    // Rows are matched by position, so their order is part of what is tested. An excluded relative
    // may come before the heir who excludes them: the father's mother precedes the mother's mother
    // when the father excludes her, yet follows her when the mother excludes both.
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
        const Json &row = rows.at(i);
        const RowWant &want = c.rows[i];
        // Reports the index because the name itself is in doubt here; the checks below use the
        // expected name instead. In these tables, members of a group of several are numbered from
        // 1, while a lone member usually has no number.
        EXPECT_EQ(row.at("name").get<std::string>(), want.name) << "row " << i;
        EXPECT_EQ(shareText(row.at("share")), want.share) << want.name;
        if (!want.kind.empty()) {
            EXPECT_EQ(row.at("kind").get<std::string>(), want.kind) << want.name;
        }
        if (!want.reason.empty()) {
            EXPECT_EQ(row.at("reason").get<std::string>(), want.reason) << want.name;
        }
    }
}

// Expected reason for a maternal sibling excluded by an inheriting descendant. It is compared in
// full, so a change to the calculator's wording has to be repeated here.
const char *const heirDescendantExcludes = "محجوب بالفرع الوارث";

// The mother's third depends on who stands beside her. With husband and father she takes a third
// of what the husband leaves: (1 - 1/2) / 3 = 1/6, and the father gets 1/3. With a grandfather
// instead, she takes 1/3 of the whole and he gets 1/6. Two siblings lower her to 1/6 even when the
// father excludes them. A father beside a daughter collects on two grounds: 1/6 fixed plus the
// remaining 1/3 makes 1/2. Wives divide one share, so two wives with a son get 1/8 / 2 = 1/16
// each.
INSTANTIATE_TEST_SUITE_P(SpouseAndAscendants, Division,
    ::testing::Values(DivisionCase { "husband father mother: third of the rest",
                          R"({"sex":"female","married":"yes","father":"yes","mother":"yes"})",
                          { { "الزوج", "1/2", fard }, { "الأم", "1/6", fard, "ثلث الباقي بعد فرض الزوجية" },
                              { "الأب", "1/3", asaba } },
                          "قسمة عادية" },
        DivisionCase { "wife father mother", R"({"married":"yes","father":"yes","mother":"yes"})",
            { { "الزوجة", "1/4" }, { "الأم", "1/4", fard, "ثلث الباقي بعد فرض الزوجية" },
                { "الأب", "1/2", asaba } },
            "قسمة عادية" },
        DivisionCase { "husband grandfather mother: a whole third beside the grandfather",
            R"({"sex":"female","married":"yes","grandfather":"yes","mother":"yes"})",
            { { "الزوج", "1/2" }, { "الأم", "1/3", fard, "الثلث" },
                { "أبو الأب", "1/6", asaba, "الباقي بالتعصيب" } },
            "قسمة عادية" },
        DivisionCase { "two wives and a son", R"({"married":"yes","wives":2,"sons":1})",
            { { "الزوجة 1", "1/16", fard, "فرض الزوجية مع وجود فرع وارث" }, { "الزوجة 2", "1/16" },
                { "الابن", "7/8", asaba } },
            "قسمة عادية" },
        DivisionCase { "excluded maternal siblings still reduce the mother",
            R"({"father":"yes","mother":"yes","maternal":2})",
            { { "الأم", "1/6", fard, "السدس لوجود اثنين فأكثر من الإخوة، ولو حُجبوا" },
                { "الأب", "5/6", asaba }, { "أخ/أخت لأم 1", "0/1", hajb, "محجوب بالأب أو الجد لأب" },
                { "أخ/أخت لأم 2", "0/1", hajb } },
            "قسمة عادية" },
        DivisionCase { "two grandmothers share the sixth",
            R"({"maternalGrandmother":"yes","paternalGrandmother":"yes","brothers":1})",
            { { "أم الأم", "1/12", fard, "نصيبها من السدس المشترك للجدات المستحقات" }, { "أم الأب", "1/12" },
                { "الأخ الشقيق", "5/6", asaba } },
            "قسمة عادية" },
        DivisionCase { "the father excludes his mother, whose row comes first",
            R"({"maternalGrandmother":"yes","paternalGrandmother":"yes","father":"yes"})",
            { { "أم الأب", "0/1", hajb, "محجوبة بالأب الذي تدلي به" }, { "أم الأم", "1/6", fard },
                { "الأب", "5/6", asaba } },
            "قسمة عادية" },
        DivisionCase { "the mother excludes both grandmothers",
            R"({"maternalGrandmother":"yes","paternalGrandmother":"yes","mother":"yes","sons":1})",
            { { "الأم", "1/6", fard, "السدس لوجود فرع وارث" }, { "أم الأم", "0/1", hajb, "محجوبة بالأم" },
                { "أم الأب", "0/1", hajb, "محجوبة بالأم" }, { "الابن", "5/6" } },
            "قسمة عادية" },
        DivisionCase { "father with a daughter takes the sixth and the rest",
            R"({"father":"yes","daughters":1})",
            { { "الأب", "1/2", fardAsaba, "السدس مع الفرع الوارث، وله الباقي إن وجد" },
                { "البنت", "1/2", fard } },
            "قسمة عادية" },
        DivisionCase { "father with a son keeps the sixth", R"({"father":"yes","sons":1})",
            { { "الأب", "1/6", fard, "السدس مع الفرع الوارث" }, { "الابن", "5/6", asaba } }, "قسمة عادية" },
        DivisionCase { "grandfather excluded by the father, row first",
            R"({"father":"yes","grandfather":"yes"})",
            { { "أبو الأب", "0/1", hajb, "محجوب بالأب الأقرب" }, { "الأب", "1/1", asaba } }, "قسمة عادية" },
        DivisionCase { "the grandfather excludes the brothers",
            R"({"grandfather":"yes","mother":"yes","brothers":2})",
            { { "الأم", "1/6" }, { "أبو الأب", "5/6", asaba },
                { "الأخ الشقيق 1", "0/1", hajb, "محجوب بوجود الجد لأب" }, { "الأخ الشقيق 2", "0/1", hajb } },
            "قسمة عادية" }));

// The shared-third cases hinge on a full brother. Husband 1/2 and mother 1/6 leave 1/3, which two
// maternal siblings, a brother and a sister split equally, 1/12 each, with no double share for the
// male. Without the brother, the sister takes her own 1/2; the total becomes 1/2 + 1/6 + 1/3 + 1/2
// = 3/2, and every share is divided by it, so the husband drops to 1/3. Elsewhere a male counts
// twice: two daughters leave 1/3, of which a son's son gets 2/9 and a son's daughter 1/9.
INSTANTIATE_TEST_SUITE_P(DescendantsAndSiblings, Division,
    ::testing::Values(DivisionCase { "a son and two daughters", R"({"sons":1,"daughters":2})",
                          { { "الابن", "1/2", asaba, "التعصيب مع الأولاد؛ للذكر مثل حظ الأنثيين" },
                              { "البنت 1", "1/4", asaba }, { "البنت 2", "1/4", asaba } },
                          "قسمة عادية" },
        DivisionCase { "a son excludes the son's children, whose rows come first",
            R"({"sons":1,"grandsons":1,"granddaughters":1})",
            { { "ابن الابن", "0/1", hajb, "محجوب بالابن الأقرب" },
                { "بنت الابن", "0/1", hajb, "محجوبة بالابن الأعلى درجة" }, { "الابن", "1/1" } },
            "قسمة عادية" },
        DivisionCase { "two daughters and a son's son and daughter",
            R"({"daughters":2,"grandsons":1,"granddaughters":1})",
            { { "البنت 1", "1/3", fard, "الثلثان للبنات دون ابن" }, { "البنت 2", "1/3" },
                { "ابن الابن", "2/9", asaba }, { "بنت الابن", "1/9", asaba } },
            "قسمة عادية" },
        DivisionCase { "daughters complete two thirds against son's daughters",
            R"({"daughters":2,"granddaughters":2,"brothers":1})",
            { { "البنت 1", "1/3" }, { "البنت 2", "1/3" },
                { "بنت الابن 1", "0/1", hajb, "محجوبة باستكمال البنات الثلثين دون ابن ابن يعصبها" },
                { "بنت الابن 2", "0/1", hajb }, { "الأخ الشقيق", "1/3", asaba } },
            "قسمة عادية" },
        DivisionCase { "a daughter and a son's daughter, then radd", R"({"daughters":1,"granddaughters":1})",
            { { "البنت", "3/4", fard }, { "بنت الابن", "1/4", fard, "السدس تكملة الثلثين مع بنت واحدة" } },
            "رد" },
        DivisionCase { "a lone son's daughter", R"({"granddaughters":1,"brothers":1})",
            { { "بنت الابن", "1/2", fard, "النصف لبنت الابن المنفردة" }, { "الأخ الشقيق", "1/2", asaba } },
            "قسمة عادية" },
        DivisionCase { "shared third",
            R"({"sex":"female","married":"yes","mother":"yes","maternal":2,"brothers":1,"sisters":1,"halfBrothers":1})",
            { { "الزوج", "1/2" }, { "الأم", "1/6" },
                { "أخ/أخت لأم 1", "1/12", fard,
                    "اشتراك في الثلث مع الإخوة لأم والأشقاء؛ نصيب الذكر يساوي نصيب الأنثى في هذه المسألة" },
                { "أخ/أخت لأم 2", "1/12" }, { "الأخ الشقيق", "1/12", fard },
                { "الأخت الشقيقة", "1/12", fard },
                { "الأخ لأب", "0/1", hajb, "محجوب بالأخ الشقيق، ولا يشارك في ثلث المشتركة" } },
            "المشتركة", "1/1" },
        DivisionCase { "shared third with a grandmother in the mother's place",
            R"({"sex":"female","married":"yes","maternalGrandmother":"yes","maternal":2,"brothers":2})",
            { { "الزوج", "1/2" }, { "أم الأم", "1/6" }, { "أخ/أخت لأم 1", "1/12" },
                { "أخ/أخت لأم 2", "1/12" }, { "الأخ الشقيق 1", "1/12" }, { "الأخ الشقيق 2", "1/12" } },
            "المشتركة" },
        DivisionCase { "no shared third without a full brother: awl",
            R"({"sex":"female","married":"yes","mother":"yes","maternal":2,"sisters":1,"halfBrothers":1})",
            { { "الزوج", "1/3" }, { "الأم", "1/9" }, { "أخ/أخت لأم 1", "1/9" }, { "أخ/أخت لأم 2", "1/9" },
                { "الأخت الشقيقة", "1/3", fard, "النصف للشقيقة المنفردة" },
                { "الأخ لأب", "0/1", asaba, "لا باقي للتعصيب بعد استغراق الفروض والعول" } },
            "عول", "3/2" },
        DivisionCase { "a full sister becomes residuary beside a daughter",
            R"({"daughters":1,"sisters":1,"halfBrothers":1})",
            { { "البنت", "1/2" }, { "الأخ لأب", "0/1", hajb, "محجوب بالشقيقة العصبة مع الغير" },
                { "الأخت الشقيقة", "1/2", asaba, "الباقي تعصيبًا مع الفرع الوارث الأنثى" } },
            "قسمة عادية" },
        DivisionCase { "paternal half-sisters residuary beside a daughter",
            R"({"daughters":1,"halfSisters":2,"maternal":1})",
            { { "البنت", "1/2" }, { "أخ/أخت لأم", "0/1", hajb, heirDescendantExcludes },
                { "الأخت لأب 1", "1/4", asaba, "الباقي تعصيبًا مع الفرع الوارث الأنثى" },
                { "الأخت لأب 2", "1/4", asaba } },
            "قسمة عادية" },
        DivisionCase { "two full sisters with paternal half-siblings",
            R"({"sisters":2,"halfBrothers":1,"halfSisters":1})",
            { { "الأخت الشقيقة 1", "1/3", fard, "الثلثان للشقيقات" }, { "الأخت الشقيقة 2", "1/3" },
                { "الأخ لأب", "2/9", asaba, "الباقي بالتعصيب؛ للذكر مثل حظ الأنثيين" },
                { "الأخت لأب", "1/9", asaba } },
            "قسمة عادية" },
        DivisionCase { "two full sisters exclude a paternal half-sister",
            R"({"sisters":2,"halfSisters":1,"mother":"yes"})",
            { { "الأم", "1/5" }, { "الأخت الشقيقة 1", "2/5" }, { "الأخت الشقيقة 2", "2/5" },
                { "الأخت لأب", "0/1", hajb, "محجوبة باستكمال الشقيقات الثلثين دون أخ لأب يعصبها" } },
            "رد" },
        DivisionCase { "a paternal half-sister completes two thirds",
            R"({"sisters":1,"halfSisters":1,"brothers":0,"mother":"yes"})",
            { { "الأم", "1/5" }, { "الأخت الشقيقة", "3/5" },
                { "الأخت لأب", "1/5", fard, "السدس تكملة الثلثين مع الشقيقة" } },
            "رد" },
        DivisionCase { "the father excludes every sibling",
            R"({"father":"yes","brothers":1,"sisters":1,"maternal":1})",
            { { "الأب", "1/1" }, { "أخ/أخت لأم", "0/1", hajb, "محجوب بالأب أو الجد لأب" },
                { "الأخ الشقيق", "0/1", hajb, "محجوب بوجود الأب" },
                { "الأخت الشقيقة", "0/1", hajb, "محجوب بوجود الأب" } },
            "قسمة عادية" }));

// Only one group of far agnates inherits here, chosen in steps: nephews before uncles, then the
// nearer uncle generation, then the nearer degree, and only at equal degree full blood before
// paternal. So a paternal brother's son beats a full brother's grandson. Equals split evenly:
// after a wife's 1/4, two nephews get 3/8 each. The last case leaves questions about far relatives
// as unknown and still expects no message, because 1/2 + 1/2 uses up the estate. Its uncle has 0/1
// but stays residuary, not excluded.
INSTANTIATE_TEST_SUITE_P(FarAgnates, Division,
    ::testing::Values(
        DivisionCase { "nephews before an uncle",
            R"({"married":"yes","farAgnates":"yes","farKin":[{"kind":"nephew","up":0,"down":1,"strength":"full","count":2},{"kind":"uncle","up":0,"down":0,"strength":"full","count":1}]})",
            { { "الزوجة", "1/4" },
                { "العم الشقيق", "0/1", hajb, "محجوب بـابن الأخ الشقيق؛ جهة الإخوة مقدمة على جهة العمومة" },
                { "ابن الأخ الشقيق 1", "3/8", asaba,
                    "الباقي بالتعصيب؛ يشترك المتساوون في الجهة والدرجة والقوة بالتساوي" },
                { "ابن الأخ الشقيق 2", "3/8", asaba } },
            "قسمة عادية" },
        DivisionCase { "the nearer uncle generation first",
            R"({"mother":"yes","farAgnates":"yes","farKin":[{"kind":"uncle","up":0,"down":1,"strength":"paternal","count":1},{"kind":"uncle","up":1,"down":0,"strength":"full","count":1}]})",
            { { "الأم", "1/3" },
                { "عم الأب الشقيق", "0/1", hajb,
                    "محجوب بـابن العم لأب؛ طبقة العمومة الأقرب مقدمة وفق التفصيل الفقهي العماني" },
                { "ابن العم لأب", "2/3", asaba } },
            "قسمة عادية" },
        DivisionCase { "the nearer degree beats the stronger line",
            R"({"farAgnates":"yes","farKin":[{"kind":"nephew","up":0,"down":2,"strength":"full","count":1},{"kind":"nephew","up":0,"down":1,"strength":"paternal","count":1}]})",
            { { "ابن ابن الأخ الشقيق", "0/1", hajb,
                  "محجوب بـابن الأخ لأب؛ الأقرب درجة مقدم على الأبعد، ولو كان الأبعد شقيق الأصل" },
                { "ابن الأخ لأب", "1/1", asaba } },
            "قسمة عادية" },
        DivisionCase { "the stronger blood at equal degree",
            R"({"farAgnates":"yes","farKin":[{"kind":"nephew","up":0,"down":1,"strength":"full","count":1},{"kind":"nephew","up":0,"down":1,"strength":"paternal","count":3}]})",
            { { "ابن الأخ لأب 1", "0/1", hajb,
                  "محجوب بـابن الأخ الشقيق؛ الأقوى قرابة مقدم عند التساوي في الجهة والدرجة" },
                { "ابن الأخ لأب 2", "0/1", hajb }, { "ابن الأخ لأب 3", "0/1", hajb },
                { "ابن الأخ الشقيق", "1/1", asaba } },
            "قسمة عادية" },
        DivisionCase { "a full brother excludes a nephew",
            R"({"brothers":1,"farAgnates":"yes","farKin":[{"kind":"nephew","up":0,"down":1,"strength":"full","count":1}]})",
            { { "ابن الأخ الشقيق", "0/1", hajb, "محجوب بوجود الأخ الشقيق المقدم عليه في التعصيب" },
                { "الأخ الشقيق", "1/1", asaba } },
            "قسمة عادية" },
        DivisionCase { "a full sister residuary beside a daughter excludes a nephew",
            R"({"daughters":1,"sisters":1,"farKin":[{"kind":"nephew","up":0,"down":1,"strength":"full","count":1}]})",
            { { "البنت", "1/2" },
                { "ابن الأخ الشقيق", "0/1", hajb,
                    "محجوب بوجود الأخت الشقيقة العصبة مع الغير المقدم عليه في التعصيب" },
                { "الأخت الشقيقة", "1/2", asaba } },
            "قسمة عادية" },
        DivisionCase { "a full uncle's descendant five links down",
            R"({"farAgnates":"yes","farKin":[{"kind":"uncle","up":0,"down":5,"strength":"full","count":1}]})",
            { { "سليل العم الشقيق عبر 5 أبناء ذكور", "1/1", asaba } }, "قسمة عادية" },
        DivisionCase { "fixed shares take everything: far agnates need no confirmation",
            R"({"sex":"female","married":"yes","sisters":1,"farAgnates":"unknown","otherFar":"unknown","farKin":[{"kind":"uncle","up":0,"down":0,"strength":"full","count":1}]})",
            { { "الزوج", "1/2" }, { "الأخت الشقيقة", "1/2" },
                { "العم الشقيق", "0/1", asaba, "لم يبق نصيب بعد استغراق الفروض" } },
            "قسمة عادية" }));

// When fixed shares exceed the estate, each is divided by their total: a wife's 1/8 with a total
// of 9/8 becomes 1/9. When they fall short and nobody is residuary, the remainder goes back to the
// blood relatives in proportion, but not to a spouse. The wife beside mother and daughter keeps
// 1/8, and the other 7/8 is split 1 to 3, the ratio of 1/6 to 1/2, giving 7/32 and 21/32. A
// residuary with nothing left still appears, with 0/1, and the reason text tells apart an exact
// fit from an overrun.
INSTANTIATE_TEST_SUITE_P(AwlResidueRadd, Division,
    ::testing::Values(
        DivisionCase { "husband and two full sisters", R"({"sex":"female","married":"yes","sisters":2})",
            { { "الزوج", "3/7", fard }, { "الأخت الشقيقة 1", "2/7" }, { "الأخت الشقيقة 2", "2/7" } }, "عول",
            "7/6" },
        DivisionCase { "husband, mother, two full sisters, two maternal",
            R"({"sex":"female","married":"yes","mother":"yes","sisters":2,"maternal":2})",
            { { "الزوج", "3/10" }, { "الأم", "1/10" }, { "أخ/أخت لأم 1", "1/10" }, { "أخ/أخت لأم 2", "1/10" },
                { "الأخت الشقيقة 1", "1/5" }, { "الأخت الشقيقة 2", "1/5" } },
            "عول", "5/3" },
        DivisionCase { "wife, parents and two daughters",
            R"({"married":"yes","father":"yes","mother":"yes","daughters":2})",
            { { "الزوجة", "1/9" }, { "الأم", "4/27" }, { "الأب", "4/27", fard }, { "البنت 1", "8/27" },
                { "البنت 2", "8/27" } },
            "عول", "9/8" },
        DivisionCase { "husband, two full sisters, a paternal half-brother",
            R"({"sex":"female","married":"yes","sisters":2,"halfBrothers":1})",
            { { "الزوج", "3/7" }, { "الأخت الشقيقة 1", "2/7" }, { "الأخت الشقيقة 2", "2/7" },
                { "الأخ لأب", "0/1", asaba, "لا باقي للتعصيب بعد استغراق الفروض والعول" } },
            "عول" },
        DivisionCase { "husband, one full sister, a paternal half-brother",
            R"({"sex":"female","married":"yes","sisters":1,"halfBrothers":1})",
            { { "الزوج", "1/2" }, { "الأخت الشقيقة", "1/2" },
                { "الأخ لأب", "0/1", asaba, "لم يبق نصيب بعد استغراق الفروض" } },
            "قسمة عادية" },
        DivisionCase { "mother and daughter", R"({"mother":"yes","daughters":1})",
            { { "الأم", "1/4", fard }, { "البنت", "3/4", fard } }, "رد", "2/3" },
        DivisionCase { "mother and one maternal half-sibling", R"({"mother":"yes","maternal":1})",
            { { "الأم", "2/3" }, { "أخ/أخت لأم", "1/3" } }, "رد" },
        DivisionCase { "radd with a wife keeps her share",
            R"({"married":"yes","mother":"yes","daughters":1})",
            { { "الزوجة", "1/8" }, { "الأم", "7/32" }, { "البنت", "21/32" } }, "رد" },
        DivisionCase { "radd with four wives keeps all four", R"({"married":"yes","wives":4,"daughters":2})",
            { { "الزوجة 1", "1/32" }, { "الزوجة 2", "1/32" }, { "الزوجة 3", "1/32" }, { "الزوجة 4", "1/32" },
                { "البنت 1", "7/16" }, { "البنت 2", "7/16" } },
            "رد" }));

// These relatives take what a spouse leaves, but get nothing once a daughter can absorb the estate
// by return. An earlier class shuts out a later one. For aunts and maternal uncles, the father's
// side gets 2/3 and the mother's 1/3, then each side divides equally, so two uncles get 1/6 each.
// Strength is compared inside a side only: the paternal aunt displaces the maternal one, yet the
// uncle on the other side keeps his 1/3. A side with no rival takes everything.
INSTANTIATE_TEST_SUITE_P(DistantKindred, Division,
    ::testing::Values(
        DivisionCase { "wife and two children of a daughter", R"({"married":"yes","daughterChildren":2})",
            { { "الزوجة", "1/4", fard, "فرض الزوجية دون فرع وارث" },
                { "ولد البنت 1", "3/8", rahim,
                    "استحقاق بالرحم وفق ترتيب الصنف والقوة؛ الذكر والأنثى متساويان" },
                { "ولد البنت 2", "3/8", rahim } },
            "ذوو الأرحام" },
        DivisionCase { "husband and the maternal grandfather",
            R"({"sex":"female","married":"yes","maternalGrandfather":1})",
            { { "الزوج", "1/2" }, { "أبو الأم", "1/2", rahim } }, "ذوو الأرحام" },
        DivisionCase { "full sister's child before paternal brother's daughters",
            R"({"fullSisterChildren":1,"paternalBrotherDaughters":2})",
            { { "ولد الأخت الشقيقة", "1/1", rahim },
                { "بنت الأخ لأب 1", "0/1", hajb, "مؤخر بوجود أقوى قرابة في صنفه وجانبه" },
                { "بنت الأخ لأب 2", "0/1", hajb } },
            "ذوو الأرحام" },
        DivisionCase { "equal strength shares", R"({"fullSisterChildren":1,"fullBrotherDaughters":1})",
            { { "ولد الأخت الشقيقة", "1/2" }, { "بنت الأخ الشقيق", "1/2" } }, "ذوو الأرحام" },
        DivisionCase { "the first class first", R"({"daughterChildren":1,"fullSisterChildren":1})",
            { { "ولد البنت", "1/1" },
                { "ولد الأخت الشقيقة", "0/1", hajb, "مؤخر بوجود صنف أسبق من ذوي الأرحام" } },
            "ذوو الأرحام" },
        DivisionCase { "aunt and maternal uncles split two to one",
            R"({"fullPaternalAunts":1,"fullMaternalUncles":2})",
            { { "العمة الشقيقة", "2/3", rahim,
                  "من الصنف الرابع؛ ترجيح القوة داخل الجانب وتقسيم الجانبين 2 إلى 1، ثم التسوية بين "
                  "الأفراد" },
                { "الخال الشقيق 1", "1/6" }, { "الخال الشقيق 2", "1/6" } },
            "ذوو الأرحام" },
        DivisionCase { "strength is weighed within each side",
            R"({"paternalAuntsFather":1,"paternalAuntsMother":1,"maternalUnclesMother":1})",
            { { "العمة لأب", "2/3" }, { "الخال لأم", "1/3" },
                { "العمة لأم", "0/1", hajb, "مؤخر بوجود أقوى قرابة في صنفه وجانبه" } },
            "ذوو الأرحام" },
        DivisionCase { "one side alone takes all", R"({"paternalAuntsFather":2})",
            { { "العمة لأب 1", "1/2" }, { "العمة لأب 2", "1/2" } }, "ذوو الأرحام" },
        DivisionCase { "a daughter takes all by radd before daughter's children",
            R"({"daughters":1,"daughterChildren":2})",
            { { "البنت", "1/1", fard },
                { "ولد البنت 1", "0/1", hajb, "لا يستحق بالرحم مع وجود صاحب فرض نسبي أو عاصب مقدم عليه" },
                { "ولد البنت 2", "0/1", hajb } },
            "رد" }));

// One person can inherit on two grounds but must appear as a single row with the sum. A husband
// who is also a cousin gets 1/2 plus the 1/6 left after the mother's 1/3, making 2/3. Among three
// maternal siblings, index 2 counts from 1 and marks the second row: 1/9 + 1/2 = 11/18. If one
// ground is excluded the other still counts, and the kind follows what remains. Cousins entered
// through farKin share the residue equally with the derived one, so half the estate among three
// gives 1/6 each.
INSTANTIATE_TEST_SUITE_P(TwoGrounds, Division,
    ::testing::Values(
        DivisionCase { "husband who is a full cousin, with the mother",
            R"({"sex":"female","married":"yes","mother":"yes","dualSpouse":"cousinFull"})",
            { { "الزوج · ابن عم شقيق", "2/3", fardAsaba }, { "الأم", "1/3", fard, "الثلث" } }, "قسمة عادية" },
        DivisionCase { "the cousin ground excluded by a full brother",
            R"({"sex":"female","married":"yes","brothers":1,"dualSpouse":"cousinFull"})",
            { { "الزوج · ابن عم شقيق", "1/2", fard,
                  "جهة الزوجية: فرض الزوجية دون فرع وارث؛ جهة بنوة العمومة: محجوب بوجود الأخ الشقيق المقدم "
                  "عليه في التعصيب" },
                { "الأخ الشقيق", "1/2", asaba } },
            "قسمة عادية" },
        DivisionCase { "a maternal half-brother who is a paternal cousin",
            R"({"mother":"yes","maternal":3,"dualMaternal":"yes","maternalCousins":[{"index":2,"strength":"paternal"}]})",
            { { "الأم", "1/6" }, { "أخ/أخت لأم 1", "1/9" }, { "الأخ لأم 2 · ابن عم لأب", "11/18", fardAsaba },
                { "أخ/أخت لأم 3", "1/9" } },
            "قسمة عادية" },
        DivisionCase { "maternal ground excluded by a daughter",
            R"({"daughters":1,"maternal":1,"dualMaternal":"yes","maternalCousins":[{"index":1,"strength":"full"}]})",
            { { "البنت", "1/2" }, { "الأخ لأم 1 · ابن عم شقيق", "1/2", asaba } }, "قسمة عادية" },
        DivisionCase { "with two more full cousins entered",
            R"({"daughters":1,"maternal":1,"dualMaternal":"yes","maternalCousins":[{"index":1,"strength":"full"}],"farAgnates":"yes","farKin":[{"kind":"uncle","up":0,"down":1,"strength":"full","count":2}]})",
            { { "البنت", "1/2" }, { "الأخ لأم 1 · ابن عم شقيق", "1/6", asaba },
                { "ابن العم الشقيق 1", "1/6", asaba }, { "ابن العم الشقيق 2", "1/6", asaba } },
            "قسمة عادية" },
        DivisionCase { "a stored and a derived group of equal rank share",
            R"({"sex":"female","married":"yes","dualSpouse":"cousinFull","farAgnates":"yes","farKin":[{"kind":"uncle","up":0,"down":1,"strength":"full","count":1}]})",
            { { "الزوج · ابن عم شقيق", "3/4", fardAsaba }, { "ابن العم الشقيق", "1/4", asaba } },
            "قسمة عادية" }));

} // namespace
} // namespace rarade
