/*
 * Drives the step-by-step inheritance questionnaire through its public calls and checks what each
 * answer does to the route, the gates and the result. Answers enter through change or load; the
 * flow then derives which steps apply, which are complete and which must be passed again. Some
 * tests walk the steps in order with pass, since next refuses to leave an incomplete step, while
 * others set answers directly and look at the state at once. Each case builds its own flow, so no
 * answers carry over between them. The last test covers the conversion between typed text and
 * numbers.
 */
#include "app/calculators/inheritance/inheritance_flow.h"

#include "app/calculators/inheritance/inheritance_engine.h"
#include "app/calculators/inheritance/inheritance_flow_numbers.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace rarade {
namespace {

// Stands for a number that could not be read. NaN is unequal even to itself, so no check here
// compares it with ==.
const double nan = std::numeric_limits<double>::quiet_NaN();

// Asks for the route afresh on each call, because a single change of an answer can add or remove
// steps.
bool onRoute(const InheritanceFlow &flow, const std::string &step)
{
    const auto route = flow.route();
    return std::find(route.begin(), route.end(), step) != route.end();
}

// A missing key or a value that is not a string throws, so a renamed answer fails the test instead
// of comparing as empty.
std::string text(const InheritanceFlow &flow, const char *key)
{
    return flow.answers().at(key).get<std::string>();
}

// Reads integers and reals alike, so a count matches whether it is stored as 2 or 2.0.
double number(const InheritanceFlow &flow, const char *key)
{
    return flow.answers().at(key).get<double>();
}

// One call to change. With gate set, the key names the yes/no question in front of a group of
// answers, which the flow keeps apart from the answers of the case.
struct Answer {
    std::string key;
    Json value;
    bool gate = false;
};

// Applies the answers in the given order, and the order matters: a change to the other sex resets
// the spouse answers, and a closed gate clears its counts, so both have to come before the answers
// they affect.
void answer(InheritanceFlow &flow, const std::vector<Answer> &answers)
{
    for (const auto &a : answers) {
        flow.change(a.key, a.value, a.gate);
    }
}

// Answers the current step and passes it, failing the test when it stays incomplete.
void pass(InheritanceFlow &flow, const std::vector<Answer> &answers = {})
{
    // A failed ASSERT leaves just this helper, not the calling test. The walk then goes on from
    // the step that was not passed, which the later checks of step() bring to light.
    answer(flow, answers);
    const std::string step = flow.step();
    ASSERT_TRUE(flow.valid(step)) << step;
    flow.next();
}

// A widower's son, all other steps answered "no": the shortest honest walk.
void walkToReview(InheritanceFlow &flow)
{
    pass(flow, { { "sex", "male" } });
    pass(flow, { { "married", "no" } });
    pass(flow, { { "father", "no" }, { "mother", "no" } });
    // One son takes the steps for grandchildren, siblings, far agnates and distant kindred off the
    // route, so the grandparents come next and six passes reach the review.
    pass(flow, { { "children", "yes", true }, { "sons", 1 } });
    pass(flow,
        { { "grandfather", "no" }, { "maternalGrandmother", "no" }, { "paternalGrandmother", "no" },
            { "otherAncestors", "no" } });
    pass(flow, { { "special", "no" } });
    ASSERT_EQ(flow.step(), "review");
}

TEST(InheritanceFlowRoute, NewFlowHasElevenStepsAndSexIsNotAnsweredYet)
{
    InheritanceFlow flow;
    EXPECT_EQ(flow.route().size(), 11u);
    EXPECT_EQ(flow.step(), "sex");
    // The default "male" is there from the start, yet the step is incomplete: validity asks
    // whether the question was answered, not whether a value exists. Sending the same value
    // through change below is enough.
    EXPECT_EQ(text(flow, "sex"), "male");
    EXPECT_FALSE(flow.valid("sex"));
    // next() on an incomplete step stays where it is and raises no error.
    flow.next();
    EXPECT_EQ(flow.step(), "sex");
    flow.change("sex", "male");
    EXPECT_TRUE(flow.valid("sex"));
}

TEST(InheritanceFlowRoute, FamilyDecidesTheSteps)
{
    struct Case {
        const char *name;
        std::vector<Answer> answers;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    // Each row lists just the steps it is about; the others are not checked. In the last row the
    // unreadable count acts neither as a son, since siblings and far stay, nor as a plain zero,
    // since the grandchildren step goes.
    const std::vector<Case> cases = {
        { "a son leaves no room for remoter heirs", { { "sons", 1 } },
            { "children", "grandparents", "special", "review" },
            { "grandchildren", "siblings", "far", "dhawi" } },
        { "living parents make grandparents irrelevant; siblings still cut the mother's share",
            { { "father", "yes" }, { "mother", "yes" } }, { "siblings", "grandchildren" },
            { "grandparents" } },
        { "the father alone excludes the siblings", { { "father", "yes" }, { "mother", "no" } },
            { "grandparents" }, { "siblings" } },
        { "a daughter with the father and mother excludes the siblings",
            { { "father", "yes" }, { "mother", "yes" }, { "daughters", 1 } }, {},
            { "siblings", "grandparents" } },
        { "a full brother is the residuary", { { "brothers", 1 } }, { "siblings" }, { "far", "dhawi" } },
        { "a count that cannot be read counts as no son", { { "sons", nan } }, { "siblings", "far" },
            { "grandchildren" } },
    };
    for (const auto &c : cases) {
        InheritanceFlow flow;
        // No step is passed here: the route follows from the answers alone, whatever has been
        // visited.
        answer(flow, c.answers);
        for (const auto &step : c.present) {
            EXPECT_TRUE(onRoute(flow, step)) << c.name << ": " << step;
        }
        for (const auto &step : c.absent) {
            EXPECT_FALSE(onRoute(flow, step)) << c.name << ": " << step;
        }
    }
}

TEST(InheritanceFlowRoute, DistantKindredStepNeedsFarAgnatesRuledOut)
{
    InheritanceFlow flow;
    EXPECT_TRUE(onRoute(flow, "dhawi")); // a new case holds farAgnates "no"
    flow.change("farAgnates", "unknown");
    EXPECT_FALSE(onRoute(flow, "dhawi"));
    // Put back to "no" so that the grandmother alone removes the step; with "unknown" still in
    // place the last check would hold without her.
    flow.change("farAgnates", "no");
    flow.change("maternalGrandmother", "yes");
    EXPECT_FALSE(onRoute(flow, "dhawi"));
}

TEST(InheritanceFlowGates, ChildrenNoAfterTwoSonsClearsTheCounts)
{
    InheritanceFlow flow;
    flow.change("sons", 2);
    // Nobody set this gate: it opens because a count behind it is above zero.
    EXPECT_EQ(flow.gate("children"), "yes");
    EXPECT_FALSE(onRoute(flow, "grandchildren"));
    // Works the other way round: the gate writes zeros into its counts, and with the sons gone the
    // grandchildren step returns.
    flow.change("children", "no", true);
    EXPECT_EQ(number(flow, "sons"), 0);
    EXPECT_EQ(number(flow, "daughters"), 0);
    EXPECT_EQ(flow.gate("children"), "no");
    EXPECT_TRUE(onRoute(flow, "grandchildren"));
    EXPECT_FALSE(flow.isTouched("children")); // a gate answer is not an answer of the case
    EXPECT_FALSE(flow.answers().contains("children"));
}

TEST(InheritanceFlowGates, DaughtersChildrenOpenBothGatesAndAnUnknownGrandchildrenGateClosesThem)
{
    InheritanceFlow flow;
    // This count belongs to two gates at once, as a daughter's children are asked about with the
    // grandchildren but inherit as distant kindred.
    flow.change("daughterChildren", 1);
    EXPECT_EQ(flow.gate("grandchildren"), "yes");
    EXPECT_EQ(flow.gate("dhawi"), "yes");

    // "unknown" clears the counts just as "no" does. The gate has to remember the word itself,
    // since zero counts could not tell the two apart.
    flow.change("grandchildren", "unknown", true);
    EXPECT_EQ(number(flow, "daughterChildren"), 0);
    EXPECT_EQ(text(flow, "deeper"), "no");
    // The gate's answer also settles this question, so it counts as answered although the user
    // never touched it.
    EXPECT_TRUE(flow.isTouched("deeper"));
    EXPECT_EQ(flow.gate("dhawi"), "no");
    EXPECT_EQ(flow.gate("grandchildren"), "unknown");
}

TEST(InheritanceFlowGates, GrandchildrenGateKeepsDhawiOpenWhileOtherKindredRemain)
{
    InheritanceFlow flow;
    flow.change("daughterChildren", 1);
    flow.change("fullMaternalUncles", 2);
    // Clears daughterChildren, but the two maternal uncles still stand behind the other gate and
    // hold it open.
    flow.change("grandchildren", "no", true);
    EXPECT_EQ(flow.gate("dhawi"), "yes");
}

TEST(InheritanceFlowGates, DhawiNoClosesTheGrandchildrenGateAndReopensItsStep)
{
    InheritanceFlow flow;
    pass(flow, { { "sex", "male" } });
    pass(flow, { { "married", "no" } });
    pass(flow, { { "father", "no" }, { "mother", "no" } });
    pass(flow, { { "children", "no", true } });
    pass(flow, { { "grandchildren", "yes", true }, { "daughterChildren", 1 }, { "deeper", "no" } });
    pass(flow,
        { { "grandfather", "no" }, { "maternalGrandmother", "no" }, { "paternalGrandmother", "no" },
            { "otherAncestors", "no" } });
    pass(flow, { { "siblings", "no", true } });
    pass(flow, { { "farAgnates", "no" } });
    ASSERT_EQ(flow.step(), "dhawi");
    ASSERT_EQ(flow.gate("dhawi"), "yes");
    // Checked before the change so that the loss of the mark below is known to come from it.
    ASSERT_TRUE(flow.isVisited("grandchildren"));

    // The change is made on the dhawi step but zeroes a count that was asked on the grandchildren
    // step. That earlier step must therefore be passed again, while the children step before it
    // keeps its mark.
    flow.change("dhawi", "no", true);
    EXPECT_EQ(number(flow, "daughterChildren"), 0);
    EXPECT_EQ(text(flow, "otherDhawi"), "no");
    EXPECT_TRUE(flow.isTouched("otherDhawi"));
    EXPECT_EQ(flow.gate("grandchildren"), "no");
    EXPECT_FALSE(flow.isVisited("grandchildren"));
    EXPECT_TRUE(flow.isVisited("children"));
}

TEST(InheritanceFlowSpouse, WivesOutsideOneToFourLeaveTheStepIncompleteForAMarriedMan)
{
    struct Case {
        Json wives;
        bool valid;
    };
    // A whole value stored as a real, 2.0, is accepted; 1.5 and NaN are not, and the range runs
    // from 1 to 4 with both ends included.
    const std::vector<Case> cases = { { 5, false }, { 0, false }, { 1.5, false }, { nan, false }, { 1, true },
        { 4, true }, { 2.0, true } };
    for (const auto &c : cases) {
        InheritanceFlow flow;
        answer(flow, { { "sex", "male" }, { "married", "yes" }, { "wives", c.wives } });
        // dump() writes NaN as null, so a failure of that row shows null.
        EXPECT_EQ(flow.valid("spouse"), c.valid) << c.wives.dump();
    }
}

TEST(InheritanceFlowSpouse, WivesAreIgnoredForAWomanAndSentAsOne)
{
    InheritanceFlow flow;
    // The sex must come first: it differs from the default "male", so setting it later would put
    // married back to "no".
    answer(flow, { { "sex", "female" }, { "married", "yes" }, { "wives", 5 } });
    EXPECT_TRUE(flow.valid("spouse"));
    EXPECT_EQ(flow.effective().at("wives"), 1);
    EXPECT_EQ(flow.answers().at("wives"), 5); // the answers themselves stay as typed
}

TEST(InheritanceFlowSpouse, ChangingTheSexEmptiesVisitedAndTheOtherSexAsksTheSpouseAgain)
{
    InheritanceFlow flow;
    walkToReview(flow);
    flow.edit("sex");
    // Even the same value sent again empties the visited marks; the spouse answers are lost just
    // when the value differs.
    flow.change("sex", "male");
    EXPECT_FALSE(flow.isVisited("sex"));
    EXPECT_FALSE(flow.isVisited("spouse"));
    EXPECT_TRUE(flow.isTouched("married")); // the same sex keeps the spouse answers

    answer(flow, { { "married", "yes" }, { "wives", 3 }, { "dualSpouse", "other" } });
    flow.change("sex", "female");
    EXPECT_EQ(text(flow, "married"), "no");
    EXPECT_EQ(number(flow, "wives"), 1);
    EXPECT_EQ(text(flow, "dualSpouse"), "no");
    EXPECT_FALSE(flow.isTouched("married"));
    EXPECT_FALSE(flow.isTouched("dualSpouse"));
    // Moves on to the spouse step. Its "no" is now a reset value without a touched mark, so the
    // question is open again.
    flow.next();
    EXPECT_FALSE(flow.valid("spouse"));
}

TEST(InheritanceFlowSpouse, NotMarriedResetsWivesAndTheDualSpouse)
{
    InheritanceFlow flow;
    answer(flow, { { "sex", "female" }, { "married", "yes" }, { "dualSpouse", "cousinFull" } });
    flow.change("married", "no");
    EXPECT_EQ(text(flow, "dualSpouse"), "no");
    // Without the touched mark the "no" is a default again, not something the user said.
    EXPECT_FALSE(flow.isTouched("dualSpouse"));
}

TEST(InheritanceFlowAmount, OnlyWholeBaisaWithinTheBoundPass)
{
    struct Case {
        Json amount;
        bool valid;
    };
    // A rial has 1000 baisa, so 0.001 is the smallest step, and 1234.5678 would be 1234567.8
    // baisa. The third row shows why the product cannot be required to be exactly whole: rounding
    // in the double leaves a small remainder on a proper amount. The upper bound itself is
    // allowed, and a number held as a string is refused.
    const std::vector<Case> cases = {
        { 0.001, true },
        { 1000000000000, true },
        { 555358830965.857, true }, // × 1000 is 555358830965857.06 as a double
        { 0, true },
        { 72000.0, true },
        { 1234.5678, false },
        { -1, false },
        { 1000000000001, false },
        { nan, false },
        { std::numeric_limits<double>::infinity(), false },
        { "72000", false },
    };
    for (const auto &c : cases) {
        InheritanceFlow flow;
        flow.change("amount", c.amount);
        EXPECT_EQ(flow.amountValid(), c.valid) << c.amount.dump();
    }
}

TEST(InheritanceFlowCounts, WholeCountsOnly)
{
    InheritanceFlow flow;
    answer(flow,
        { { "sons", 30 }, { "daughters", 2.0 }, { "grandsons", 31 }, { "granddaughters", 1.5 },
            { "brothers", nan }, { "sisters", -1 } });
    EXPECT_TRUE(flow.counts({ "sons", "daughters" }));
    // Each bad key is paired with a good one, so the refusal comes from the bad key, and one is
    // enough to fail the list. The limits seen here are 0 to 30, with 2.0 taken as whole.
    for (const char *bad : { "grandsons", "granddaughters", "brothers", "sisters" }) {
        EXPECT_FALSE(flow.counts({ "sons", bad })) << bad;
    }
}

TEST(InheritanceFlowCalculate, ReviewMessagesBeforeTheEngine)
{
    InheritanceFlow flow;
    pass(flow, { { "sex", "male" } });
    pass(flow, { { "married", "no" } });
    // Called two steps in, calculate() names the first incomplete step, the parents, and returns
    // no rows.
    Json result = flow.calculate();
    EXPECT_EQ(result.at("message"), "استكمل الأبوان قبل القسمة.");
    EXPECT_EQ(result.at("mode"), "مراجعة");
    EXPECT_TRUE(result.at("rows").empty());

    pass(flow, { { "father", "no" }, { "mother", "yes" } });
    // "unknown" is a complete answer for the step, so the walk goes on; it is the calculation at
    // the end that stops on it.
    pass(flow, { { "children", "unknown", true } });
    ASSERT_TRUE(onRoute(flow, "grandchildren"));
    pass(flow, { { "grandchildren", "no", true } });
    pass(flow,
        { { "grandfather", "no" }, { "maternalGrandmother", "no" }, { "paternalGrandmother", "no" },
            { "otherAncestors", "no" } });
    pass(flow, { { "siblings", "no", true } });
    pass(flow, { { "farAgnates", "no" } });
    ASSERT_EQ(flow.step(), "special");
    pass(flow, { { "special", "no" } });
    // Comes last because a change to another answer withdraws the confirmation. The review step is
    // then valid even though the calculation still returns a message.
    flow.change("confirmed", true);
    EXPECT_TRUE(flow.valid("review"));
    result = flow.calculate();
    EXPECT_EQ(result.at("message"), "توجد قرابة مؤثرة غير معلومة؛ استكمل البيانات قبل القسمة.");

    // A gate no longer on the route is ignored: a son makes the grandchildren gate irrelevant.
    flow.edit("children");
    flow.change("children", "yes", true);
    flow.change("sons", 1);
    flow.next();
    // The steps already answered keep their answers, so they pass without new ones. The ASSERT
    // also ends the loop: next() would stay on an incomplete step forever.
    while (flow.step() != "review") {
        ASSERT_TRUE(flow.valid(flow.step())) << flow.step();
        flow.next();
    }
    flow.change("grandchildren", "unknown", true);
    // Confirmed again, as the edits since the first confirmation withdrew it.
    flow.change("confirmed", true);
    result = flow.calculate();
    EXPECT_TRUE(result.at("message").is_null()) << result.dump();
}

TEST(InheritanceFlowCalculate, ConfirmedWalkDividesAndShowsTheResult)
{
    InheritanceFlow flow;
    walkToReview(flow);
    flow.change("amount", 0.001);
    EXPECT_FALSE(flow.valid("review"));
    flow.change("confirmed", true);
    EXPECT_TRUE(flow.isVisited("special")); // the confirmation itself reopens nothing
    flow.next();
    EXPECT_TRUE(flow.showResult());
    const Json result = flow.calculate();
    ASSERT_TRUE(result.at("message").is_null()) << result.dump();
    ASSERT_EQ(result.at("rows").size(), 1u);
    // The estate is a single baisa, and the only son receives all of it.
    EXPECT_EQ(result.at("rows").at(0).at("baisa"), 1);

    flow.closeResult();
    EXPECT_FALSE(flow.showResult());
    EXPECT_EQ(flow.answers().at("confirmed"), true);
    // Closing the result kept the confirmation; a new amount withdraws it, so the user must
    // confirm the changed case.
    flow.change("amount", 2);
    EXPECT_EQ(flow.answers().at("confirmed"), false);
    EXPECT_FALSE(flow.valid("review"));
}

TEST(InheritanceFlowCalculate, EffectiveRulesOutWhatTheFamilyMakesIrrelevant)
{
    InheritanceFlow flow;
    answer(flow,
        { { "sons", 1 }, { "deeper", "unknown" }, { "father", "yes" }, { "mother", "yes" },
            { "grandfather", "unknown" }, { "maternalGrandmother", "unknown" },
            { "paternalGrandmother", "unknown" }, { "otherAncestors", "unknown" },
            { "farAgnates", "unknown" }, { "otherFar", "unknown" }, { "otherDhawi", "unknown" } });
    // effective() is a view of the case in which questions made moot by the son and the parents
    // read "no". The typed "unknown" stays in answers(), so it comes back into force if the family
    // changes.
    const Json effective = flow.effective();
    for (const char *key : { "deeper", "grandfather", "maternalGrandmother", "paternalGrandmother",
             "otherAncestors", "farAgnates", "otherFar", "otherDhawi" }) {
        EXPECT_EQ(effective.at(key), "no") << key;
        EXPECT_EQ(flow.answers().at(key), "unknown") << key;
    }
}

TEST(InheritanceFlowCalculate, AnOtherDualSpouseMakesTheFarStepIncompleteAgain)
{
    InheritanceFlow flow;
    pass(flow, { { "sex", "female" } });
    pass(flow, { { "married", "yes" } });
    pass(flow, { { "father", "no" }, { "mother", "no" } });
    pass(flow, { { "children", "no", true } });
    pass(flow, { { "grandchildren", "no", true } });
    pass(flow,
        { { "grandfather", "no" }, { "maternalGrandmother", "no" }, { "paternalGrandmother", "no" },
            { "otherAncestors", "no" } });
    pass(flow, { { "siblings", "no", true } });
    flow.change("farAgnates", "yes");
    flow.addFarGroup(Json::parse(R"({"kind":"uncle","up":0,"down":0,"strength":"full","count":1})"));
    pass(flow, { { "otherFar", "no" } });
    ASSERT_EQ(flow.step(), "special");
    // Until here the far step was complete, with one group entered and other agnates denied. This
    // answer is given on a later step, so it is the validity rule of far that reacts, and
    // missing() leads back to it.
    pass(flow, { { "special", "no" }, { "dualSpouse", "other" } });
    EXPECT_FALSE(flow.valid("far"));
    EXPECT_EQ(flow.missing(), "far");
}

TEST(InheritanceFlowMoving, ReopeningFromTheReviewStep)
{
    InheritanceFlow flow;
    // An empty object loads a case made of defaults, with the steps before the review marked as
    // visited.
    flow.load(Json::object());
    ASSERT_TRUE(onRoute(flow, "siblings"));
    ASSERT_TRUE(flow.isVisited("siblings"));
    flow.change("sisters", 1);
    EXPECT_FALSE(flow.isVisited("siblings"));
    EXPECT_TRUE(flow.isVisited("grandparents"));
    EXPECT_EQ(flow.missing(), "siblings");

    // An unknown step name does not pass unnoticed: even the first step loses its mark.
    flow.invalidate("not-a-step");
    EXPECT_FALSE(flow.isVisited("sex"));
}

TEST(InheritanceFlowMoving, LoadLandsOnReviewUnconfirmedAndBackStopsAtSex)
{
    InheritanceFlow flow;
    flow.change("special", "yes");
    // The confirmation in the loaded data is dropped, so a stored case has to be confirmed anew
    // before it divides.
    ASSERT_TRUE(flow.load(Json::parse(R"({"sons":2,"confirmed":true,"farKin":[]})")));
    EXPECT_EQ(flow.step(), "review");
    EXPECT_FALSE(flow.showResult());
    EXPECT_EQ(flow.answers().at("confirmed"), false);
    EXPECT_EQ(text(flow, "special"), "no"); // nothing of the previous case remains
    EXPECT_EQ(flow.gate("children"), "yes");
    EXPECT_EQ(flow.gate("siblings"), "no");
    for (const auto &step : flow.route()) {
        EXPECT_EQ(flow.isVisited(step), step != "review") << step;
    }
    EXPECT_EQ(flow.missing(), std::nullopt);
    EXPECT_TRUE(flow.isTouched("otherAncestors"));

    // Data that is not an object is refused, and the case loaded before stays as it was.
    EXPECT_FALSE(flow.load(Json::array()));
    EXPECT_EQ(flow.step(), "review");
    EXPECT_EQ(number(flow, "sons"), 2);

    flow.back();
    EXPECT_EQ(flow.step(), "special");
    flow.edit("sex");
    flow.back();
    EXPECT_EQ(flow.step(), "sex");
    flow.edit("grandchildren"); // no longer on the route: back and next both restart at sex
    flow.back();
    EXPECT_EQ(flow.step(), "sex");
}

TEST(InheritanceFlowLinks, FewerMaternalSiblingsDropTheirLinks)
{
    InheritanceFlow flow;
    answer(flow, { { "maternal", 3 }, { "dualMaternal", "yes" } });
    for (int i = 1; i <= 3; ++i) {
        flow.setMaternalLink(i, "full");
    }
    // Setting a link for the same sibling replaces its strength; the list keeps three entries, not
    // four.
    flow.setMaternalLink(2, "paternal");
    EXPECT_EQ(flow.maternalLink(2), "paternal");
    EXPECT_EQ(flow.answers().at("maternalCousins").size(), 3u);

    // Links 2 and 3 name siblings beyond the new count and are dropped. Link 1 remains, so
    // dualMaternal stays "yes" until the count reaches zero.
    flow.change("maternal", 1);
    const Json &links = flow.answers().at("maternalCousins");
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links.at(0).at("index"), 1);
    EXPECT_EQ(text(flow, "dualMaternal"), "yes");

    flow.change("maternal", 0);
    EXPECT_TRUE(flow.answers().at("maternalCousins").empty());
    EXPECT_EQ(text(flow, "dualMaternal"), "no");
    EXPECT_FALSE(flow.isTouched("dualMaternal"));
}

TEST(InheritanceFlowLinks, FarGroupsReopenTheFarStepOrTheCurrentOne)
{
    InheritanceFlow flow;
    // With no son, no brother and no father in the case, the far step is on the route and can be
    // reopened below.
    flow.load(Json::parse(R"({"brothers":0,"halfBrothers":0,"mother":"no","farAgnates":"yes","otherFar":"no",
        "farKin":[{"kind":"uncle","up":0,"down":0,"strength":"full","count":1}]})"));
    ASSERT_TRUE(flow.isVisited("far"));
    flow.setFarGroupNumber(0, "count", 2);
    EXPECT_TRUE(flow.isVisited("far")); // typed from review: review is reopened, not far
    // The count has to stay an integer, because the kinship check refuses one stored as 2.0.
    EXPECT_TRUE(flow.answers().at("farKin").at(0).at("count").is_number_integer());
    flow.setFarGroupStrength(0, "paternal");
    EXPECT_FALSE(flow.isVisited("far"));
    EXPECT_EQ(flow.answers().at("farKin").at(0).at("strength"), "paternal");

    // An unreadable chain is kept in the group and shows as an incomplete label.
    flow.setFarGroupNumber(0, "down", nan);
    EXPECT_EQ(farKinLabel(flow.answers().at("farKin").at(0)), QString::fromUtf8("سلسلة قرابة غير مكتملة"));
    flow.removeFarGroup(0);
    EXPECT_TRUE(flow.answers().at("farKin").empty());
    flow.removeFarGroup(5); // nothing there: nothing happens
}

} // namespace
} // namespace rarade

namespace rarade {
namespace {

TEST(InheritanceFlowNumbers, TypedTextAndShownText)
{
    struct Case {
        const char *typed;
        Json whole;
        Json decimal;
    };
    // NaN marks text that is refused. Signs, exponents and "inf" are refused although general
    // number parsers take them, while blanks around the digits are dropped.
    const std::vector<Case> cases = {
        { "3", 3, 3.0 },
        { " 12 ", 12, 12.0 },
        { "0.001", nan, 0.001 },
        { "555358830965.857", nan, 555358830965.857 },
        { "", nan, nan },
        { "-1", nan, nan },
        { "1e3", nan, nan },
        { "inf", nan, nan },
        { "2.5", nan, 2.5 },
        { "abc", nan, nan },
    };
    // NaN needs its own branch because == fails on it. The integer check is needed too: nlohmann
    // treats 3 and 3.0 as equal, and the two conversions differ in exactly that.
    const auto same = [](const Json &a, const Json &b) {
        if (a.is_number_float() && std::isnan(a.get<double>())) {
            return b.is_number_float() && std::isnan(b.get<double>());
        }
        return a == b && a.is_number_integer() == b.is_number_integer();
    };
    for (const auto &c : cases) {
        EXPECT_TRUE(same(wholeValue(QString::fromLatin1(c.typed)), c.whole)) << c.typed;
        EXPECT_TRUE(same(decimalValue(QString::fromLatin1(c.typed)), c.decimal)) << c.typed;
    }
    // Paired with texts by index. The last value shows that large reals are written out in full,
    // without an exponent.
    const Json shown[] = { 72000, 72000.0, 0.001, 555358830965.857, 1000000000000.0 };
    const char *texts[] = { "72000", "72000", "0.001", "555358830965.857", "1000000000000" };
    for (std::size_t i = 0; i < std::size(shown); ++i) {
        EXPECT_EQ(plainNumber(&shown[i]), QString::fromLatin1(texts[i])) << texts[i];
    }
    const Json unreadable = nan;
    // Unreadable and absent numbers both give an empty field rather than the word "nan".
    EXPECT_TRUE(plainNumber(&unreadable).isEmpty());
    EXPECT_TRUE(plainNumber(nullptr).isEmpty());
}

} // namespace
} // namespace rarade
