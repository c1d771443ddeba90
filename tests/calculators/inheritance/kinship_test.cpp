/*
 * Checks the rules for entered kinship: the form and number of far agnate groups, a husband who is
 * also a cousin, and maternal siblings who are also cousins. Each table row lays a few answers
 * over a new case, and kinValidation returns either nothing or the text of the first problem it
 * meets. One test confirms that the engine passes that text on as its message, and the last covers
 * the readable label that farKinLabel builds for a group.
 */
#include "inheritance_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace rarade {
namespace {

using namespace rarade::testing;

// The expected texts are written out in full, so a change of wording in the application fails
// here. This one serves both a farKin that is not a list and a list that is too long.
const QString groupsText = QString::fromUtf8("تدعم التجربة حتى 32 مجموعة من العصبات الأبعد.");
// A single text covers each fault inside one group: kind, strength, count or either length of the
// chain.
const QString groupText = QString::fromUtf8("تحقق من القرابة: العدد 1–30، وحلقات النسب 0–20، وسلسلة أبناء "
                                            "الإخوة تبدأ بابن واحد على الأقل، وكل الوسائط ذكور.");
const QString duplicateText
    = QString::fromUtf8("توجد مجموعتان للقرابة نفسها؛ اجمع عددهما في مجموعة واحدة أو عدّل سلسلة النسب.");
const QString dualSpouseText = QString::fromUtf8("قرابة الزوج أو الزوجة الإضافية غير محددة أو غير مدعومة؛ "
                                                 "تدعم التجربة الزوج ابن العم الشقيق أو لأب وفق 256/2.");
const QString spouseSexText = QString::fromUtf8("صفة الزوج ابن العم تتطلب متوفاة لها زوج حي.");
const QString dualMaternalText = QString::fromUtf8(
    "حدد ما إذا كان أحد الإخوة لأم هو نفسه ابن عم؛ القرابات الأخرى غير المدعومة تحتاج مراجعة.");
// About the list of links as a whole, its type and its length; faults of a single link have the
// next text.
const QString linksText = QString::fromUtf8("تحقق من روابط الإخوة لأم وأبناء العم.");
const QString linkText
    = QString::fromUtf8("اربط كل أخ لأم مرة واحدة برقم صحيح ضمن العدد المدخل، وحدد العم الشقيق أو لأب.");
const QString noLinkText = QString::fromUtf8("اختر الأخ لأم الذي يكون ابن عم وحدد صلته.");
const QString deniedLinkText = QString::fromUtf8("توجد روابط قرابة مع إجابة تنفيها؛ راجع البيانات.");

// Builds groups that differ in up and down, so the duplicate rule cannot fire before the limit on
// their number. Index 19 gives up 19 and down 0, index 20 gives up 0 and down 1, and index 32
// gives up 12 and down 1, all within 0 to 20.
Json groups(int count)
{
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        list.push_back({ { "kind", "uncle" }, { "up", i % 20 }, { "down", i / 20 }, { "strength", "full" },
            { "count", 1 } });
    }
    return list;
}

// One row of the table; an empty problem means that the answers are accepted.
struct KinCase {
    const char *title;
    const char *answers; // over newInheritance()
    std::optional<QString> problem;
};

// Found by GoogleTest through the argument's type; without it a failing row would be printed as
// raw bytes.
void PrintTo(const KinCase &c, std::ostream *os)
{
    *os << c.title;
}

class KinValidation : public ::testing::TestWithParam<KinCase> { };

TEST_P(KinValidation, ReturnsTheFirstProblem)
{
    const KinCase &c = GetParam();
    Json answers = newInheritance();
    const Json overlay = Json::parse(c.answers);
    // The overlay replaces whole keys, so a row names just what it is about and the rest keeps the
    // defaults of a new case.
    for (const auto &[key, value] : overlay.items()) {
        answers[key] = value;
    }
    // A copy taken beforehand shows that validation leaves the answers untouched.
    const Json before = answers;
    EXPECT_EQ(kinValidation(answers), c.problem);
    EXPECT_EQ(answers, before);
}

// An uncle may have up and down from 0 to 20; a nephew needs up 0 and at least one son in the
// chain. Counts run from 1 to 30 and must be stored as integers, so 2.0 is refused. Two groups are
// duplicates when kind, up, down and strength agree, whatever their counts. The rows that mix a
// duplicate with a bad group show that groups are judged one at a time in list order, so the
// earlier fault decides the text. Link indexes start at 1 and end at the maternal count.
INSTANTIATE_TEST_SUITE_P(Tests, KinValidation,
    ::testing::Values(KinCase { "an empty case", "{}", std::nullopt },
        KinCase { "farKin not a list", R"({"farKin":{"kind":"uncle"}})", groupsText },
        KinCase { "a group not a map", R"({"farKin":[5]})", groupText },
        KinCase { "an unknown kind",
            R"({"farKin":[{"kind":"cousin","up":0,"down":1,"strength":"full","count":1}]})", groupText },
        KinCase { "an unknown strength",
            R"({"farKin":[{"kind":"uncle","up":0,"down":1,"strength":"half","count":1}]})", groupText },
        KinCase { "a nephew without a son link",
            R"({"farKin":[{"kind":"nephew","up":0,"down":0,"strength":"full","count":1}]})", groupText },
        KinCase { "a nephew with up 1",
            R"({"farKin":[{"kind":"nephew","up":1,"down":1,"strength":"full","count":1}]})", groupText },
        KinCase { "an uncle at the limits",
            R"({"farKin":[{"kind":"uncle","up":20,"down":20,"strength":"paternal","count":30}]})",
            std::nullopt },
        KinCase { "up 21", R"({"farKin":[{"kind":"uncle","up":21,"down":0,"strength":"full","count":1}]})",
            groupText },
        KinCase { "down -1", R"({"farKin":[{"kind":"uncle","up":0,"down":-1,"strength":"full","count":1}]})",
            groupText },
        KinCase { "count 0", R"({"farKin":[{"kind":"uncle","up":0,"down":1,"strength":"full","count":0}]})",
            groupText },
        KinCase { "count 31", R"({"farKin":[{"kind":"uncle","up":0,"down":1,"strength":"full","count":31}]})",
            groupText },
        KinCase { "a count stored as 2.0",
            R"({"farKin":[{"kind":"uncle","up":0,"down":1,"strength":"full","count":2.0}]})", groupText },
        KinCase { "down missing", R"({"farKin":[{"kind":"uncle","up":0,"strength":"full","count":1}]})",
            groupText },
        KinCase { "a duplicate",
            R"({"farKin":[{"kind":"uncle","up":0,"down":1,"strength":"full","count":1},{"kind":"uncle","up":0,"down":1,"strength":"full","count":2}]})",
            duplicateText },
        KinCase { "same description but strength differs",
            R"({"farKin":[{"kind":"uncle","up":0,"down":1,"strength":"full","count":1},{"kind":"uncle","up":0,"down":1,"strength":"paternal","count":2}]})",
            std::nullopt },
        KinCase { "a duplicate before a bad group",
            R"({"farKin":[{"kind":"uncle","up":0,"down":1,"strength":"full","count":1},{"kind":"uncle","up":0,"down":1,"strength":"full","count":1},{"kind":"x"}]})",
            duplicateText },
        KinCase { "a bad group before a duplicate",
            R"({"farKin":[{"kind":"x"},{"kind":"uncle","up":0,"down":1,"strength":"full","count":1},{"kind":"uncle","up":0,"down":1,"strength":"full","count":1}]})",
            groupText },
        KinCase { "dualSpouse other", R"({"dualSpouse":"other"})", dualSpouseText },
        KinCase { "dualSpouse unknown", R"({"dualSpouse":"unknown"})", dualSpouseText },
        KinCase {
            "a cousin husband of a man", R"({"dualSpouse":"cousinFull","married":"yes"})", spouseSexText },
        KinCase { "a cousin husband of an unmarried woman",
            R"({"dualSpouse":"cousinFull","sex":"female","married":"no"})", spouseSexText },
        KinCase { "a cousin husband of a married woman",
            R"({"dualSpouse":"cousinPaternal","sex":"female","married":"yes"})", std::nullopt },
        KinCase { "dualMaternal unknown", R"({"dualMaternal":"unknown"})", dualMaternalText },
        KinCase { "links not a list", R"({"maternalCousins":"1"})", linksText },
        KinCase { "an index above maternal",
            R"({"maternal":2,"dualMaternal":"yes","maternalCousins":[{"index":3,"strength":"full"}]})",
            linkText },
        KinCase { "an index twice",
            R"({"maternal":2,"dualMaternal":"yes","maternalCousins":[{"index":1,"strength":"full"},{"index":1,"strength":"paternal"}]})",
            linkText },
        KinCase { "index 0",
            R"({"maternal":2,"dualMaternal":"yes","maternalCousins":[{"index":0,"strength":"full"}]})",
            linkText },
        KinCase { "an index stored as 1.0",
            R"({"maternal":2,"dualMaternal":"yes","maternalCousins":[{"index":1.0,"strength":"full"}]})",
            linkText },
        KinCase { "a link without strength",
            R"({"maternal":2,"dualMaternal":"yes","maternalCousins":[{"index":1}]})", linkText },
        KinCase { "yes without a link", R"({"maternal":2,"dualMaternal":"yes"})", noLinkText },
        KinCase { "no with a link", R"({"maternal":2,"maternalCousins":[{"index":1,"strength":"full"}]})",
            deniedLinkText },
        KinCase { "two good links",
            R"({"maternal":2,"dualMaternal":"yes","maternalCousins":[{"index":2,"strength":"full"},{"index":1,"strength":"paternal"}]})",
            std::nullopt }));

TEST(KinValidation, AtMost32Groups)
{
    Json answers = newInheritance();
    answers["farKin"] = groups(32);
    EXPECT_EQ(kinValidation(answers), std::nullopt);
    // The added group is well formed and unlike the others, so the length of the list is the sole
    // cause of the refusal.
    answers["farKin"] = groups(33);
    EXPECT_EQ(kinValidation(answers), groupsText);
    Json links = Json::array();
    // Link 31 is both one entry too many and an index above the 30 siblings set below. The
    // expected text is the one for the list, so its length is judged before the single links.
    for (int i = 1; i <= 31; ++i) {
        links.push_back({ { "index", i }, { "strength", "full" } });
    }
    // Emptied because the 33 groups would otherwise stop the check first, with their own text.
    answers["farKin"] = Json::array();
    answers["maternal"] = 30;
    answers["dualMaternal"] = "yes";
    answers["maternalCousins"] = links;
    EXPECT_EQ(kinValidation(answers), linksText);
}

TEST(KinValidation, TheEngineStopsWithTheSameText)
{
    // caseOf confirms the case, so a lack of confirmation cannot be what stops it. The claimed
    // cousin link has no entry in the list, and this prevents the division even though a son is
    // present.
    const Json result = calculateInheritance(caseOf(R"({"sons":1,"dualMaternal":"yes"})"));
    EXPECT_EQ(QString::fromStdString(result.at("message").get<std::string>()), noLinkText);
}

// down becomes the number of "son of" words in front: an uncle with up 1 and down 2 is the son of
// the son of the father's full uncle. From up 3 the generation is given as a number, and nephews
// at down 4 and 5 get a count of sons in place of repeated words. A chain length that is missing,
// null, negative or fractional gives the text for an incomplete chain. The groups carry no count,
// as the label does not need one.
TEST(FarKinLabel, NamesTheGroup)
{
    struct Case {
        const char *group;
        const char *label;
    };
    for (const Case &c : {
             Case { R"({"kind":"nephew","up":0,"down":1,"strength":"full"})", "ابن الأخ الشقيق" },
             Case { R"({"kind":"uncle","up":0,"down":0,"strength":"paternal"})", "العم لأب" },
             Case { R"({"kind":"uncle","up":1,"down":2,"strength":"full"})", "ابن ابن عم الأب الشقيق" },
             Case {
                 R"({"kind":"uncle","up":2,"down":3,"strength":"paternal"})", "ابن ابن ابن عم الجد لأب لأب" },
             Case { R"({"kind":"uncle","up":3,"down":0,"strength":"full"})",
                 "عم الأصل الأبوي في الجيل 3 (الشقيق)" },
             Case { R"({"kind":"nephew","up":0,"down":5,"strength":"paternal"})",
                 "سليل الأخ لأب عبر 5 أبناء ذكور" },
             Case { R"({"kind":"nephew","up":0,"down":4,"strength":"full"})",
                 "سليل الأخ الشقيق عبر 4 أبناء ذكور" },
             Case { R"({"kind":"uncle","up":0,"down":null,"strength":"full"})", "سلسلة قرابة غير مكتملة" },
             Case { R"({"kind":"uncle","up":0,"strength":"full"})", "سلسلة قرابة غير مكتملة" },
             Case { R"({"kind":"uncle","up":0,"down":-1,"strength":"full"})", "سلسلة قرابة غير مكتملة" },
             Case { R"({"kind":"uncle","up":0.5,"down":1,"strength":"full"})", "سلسلة قرابة غير مكتملة" },
         }) {
        // The group is streamed as its JSON text, which identifies the failing row.
        EXPECT_EQ(farKinLabel(Json::parse(c.group)), QString::fromUtf8(c.label)) << c.group;
    }
}

} // namespace
} // namespace rarade
