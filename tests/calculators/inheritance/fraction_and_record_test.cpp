/*
 * Checks the two foundations of the calculation: the exact fraction Q and the record of answers.
 * Fractions must stay reduced so that equality and their JSON form are dependable. The records
 * must keep one fixed set and order of keys, whether they hold the default case or an empty
 * questionnaire, and the table of distant kindred must use keys that exist in them. The shared
 * default record must stay unchanged by callers.
 */
#include "app/calculators/inheritance/inheritance_data.h"
#include "app/calculators/inheritance/inheritance_engine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <stdexcept>

namespace rarade {
namespace {

TEST(Fraction, ReducesAndKeepsTheSignOnTheNumerator)
{
    struct Case {
        qint64 n, d, wantN, wantD;
    };
    // Covers zero, reduction by a common factor, a negative numerator, an improper fraction and a
    // whole number. Zero becomes 0/1 whatever its denominator was.
    for (const Case &c : { Case { 0, 7, 0, 1 }, Case { 4, 6, 2, 3 }, Case { -2, 4, -1, 2 },
             Case { 6, 4, 3, 2 }, Case { 5, 1, 5, 1 } }) {
        const Q q(c.n, c.d);
        EXPECT_EQ(q.n(), c.wantN) << c.n << "/" << c.d;
        EXPECT_EQ(q.d(), c.wantD) << c.n << "/" << c.d;
    }
    EXPECT_EQ(Q(3).d(), 1);
}

// 0/0 must fail as well: the greatest common divisor of 0 and 0 is 0, so reducing it would divide
// by zero.
TEST(Fraction, ZeroDenominatorFails)
{
    EXPECT_THROW(Q(0, 0), std::domain_error);
    EXPECT_THROW(Q(5, 0), std::domain_error);
}

TEST(Fraction, Arithmetic)
{
    EXPECT_EQ(Q(1, 2) + Q(1, 3), Q(5, 6));
    EXPECT_EQ(Q(1) - Q(1, 4), Q(3, 4));
    // times takes the factor as numerator and denominator: 1/8 by 2/3 is 2/24, reduced to 1/12.
    EXPECT_EQ(Q(1, 8).times(2, 3), Q(1, 12));
    EXPECT_EQ(Q(1, 6) - Q(1, 6), Q(0));
    // A difference of zero must be stored as 0/1, not 0/6.
    EXPECT_EQ((Q(1, 6) - Q(1, 6)).d(), 1);
    // Dividing by a fraction through its denominator and numerator.
    EXPECT_EQ(Q(1, 2).times(6, 7), Q(3, 7));
    // Products beyond 64 bits that reduce back into range.
    const qint64 big = qint64(1) << 40;
    // The unreduced products are near 2^80, so they need a wider type or reduction beforehand. The
    // sum below likewise passes through 2^41/2^80 before it becomes 1/2^39.
    EXPECT_EQ(Q(big, big + 1).times(big + 1, big), Q(1));
    EXPECT_EQ(Q(1, big) + Q(1, big), Q(1, big / 2));
}

TEST(Fraction, JsonForm)
{
    // The text fixes n before d, which holds only if the JSON type keeps insertion order.
    EXPECT_EQ(Q(2, 3).toJson().dump(), R"({"n":2,"d":3})");
    EXPECT_EQ(Q(0).toJson().dump(), R"({"n":0,"d":1})");
}

TEST(Record, DefaultCaseHoldsTheDefaultsInOrder)
{
    const Json &defaults = inheritanceDefaults();
    ASSERT_EQ(defaults.size(), 49u);
    EXPECT_EQ(defaults.begin().key(), "daughterChildren");
    std::string last;
    for (auto it = defaults.begin(); it != defaults.end(); ++it) {
        last = it.key();
    }
    EXPECT_EQ(last, "confirmed");
    EXPECT_EQ(defaults.at("amount"), 72000);
    EXPECT_EQ(defaults.at("married"), "yes");
    EXPECT_EQ(defaults.at("mother"), "yes");
    EXPECT_EQ(defaults.at("brothers"), 1);
    EXPECT_EQ(defaults.at("halfBrothers"), 1);
    EXPECT_EQ(defaults.at("confirmed"), true);
    EXPECT_TRUE(defaults.at("farKin").is_array());
}

// Relatives and the confirmation are cleared, while amount, sex and wives keep usable values.
// Wives stays 1 because the calculation refuses 0 even without a marriage.
TEST(Record, NewInheritanceIsAnEmptyQuestionnaire)
{
    const Json fresh = newInheritance();
    ASSERT_EQ(fresh.size(), 49u);
    EXPECT_EQ(fresh.at("married"), "no");
    EXPECT_EQ(fresh.at("mother"), "no");
    EXPECT_EQ(fresh.at("brothers"), 0);
    EXPECT_EQ(fresh.at("halfBrothers"), 0);
    EXPECT_EQ(fresh.at("confirmed"), false);
    EXPECT_EQ(fresh.at("amount"), 72000);
    EXPECT_EQ(fresh.at("wives"), 1);
    EXPECT_EQ(fresh.at("sex"), "male");
    // The key order of the default case is kept.
    auto a = fresh.begin();
    // Only b is tested against its end, so a stays in range because both records have 49 entries.
    for (auto b = inheritanceDefaults().begin(); b != inheritanceDefaults().end(); ++a, ++b) {
        EXPECT_EQ(a.key(), b.key());
    }
    // The shared default case is untouched.
    EXPECT_EQ(inheritanceDefaults().at("married"), "yes");
}

TEST(Record, CloneKinSharesNothing)
{
    Json source = newInheritance();
    source["farKin"] = Json::parse(R"([{"kind":"uncle","up":0,"down":1,"strength":"full","count":2}])");
    Json copy = cloneKin(source);
    // Writes through the nested list, where a shared group would also change the source.
    copy["farKin"][0]["count"] = 5;
    EXPECT_EQ(source.at("farKin").at(0).at("count"), 2);
    EXPECT_EQ(copy.at("farKin").at(0).at("count"), 5);
    EXPECT_THROW(cloneKin(Json::array()), Json::type_error);
    EXPECT_THROW(cloneKin(Json("text")), Json::type_error);
}

TEST(Record, DistantKindredTable)
{
    const auto &table = inheritanceDhawi();
    // Ends the test on a wrong size, which keeps the fixed index 7 below within the table.
    ASSERT_EQ(table.size(), 18u);
    EXPECT_EQ(table.front().key, "daughterChildren");
    EXPECT_EQ(table.front().label, "ولد البنت");
    EXPECT_EQ(table.front().refs, "262،263،271");
    EXPECT_EQ(table[7].key, "maternalGrandfather");
    EXPECT_EQ(table[7].klass, 3);
    EXPECT_EQ(table[7].side, "mother");
    EXPECT_EQ(table.back().key, "maternalAuntsMother");
    EXPECT_EQ(table.back().strength, 3);
    // Every key of the table is a key of the default case.
    for (const DhawiRow &row : table) {
        // A row whose key had no default could not be found in a fresh record.
        EXPECT_TRUE(inheritanceDefaults().contains(row.key)) << row.key;
    }
}

} // namespace
} // namespace rarade
