/*
 * Supplies two fixed data sets, a default set of inheritance inputs and a table of kin rows, both
 * written as JSON text inside the program. Each accessor parses its text on the first call, keeps
 * the result in a function-local static and hands out a const reference to it, so callers share
 * one copy that lasts until program exit. The two texts are tied by key: the first column of every
 * kin row is also a count field in the defaults.
 */
#include "app/calculators/inheritance/inheritance_data.h"

#include <nlohmann/json.hpp>

namespace rarade {

namespace {

// Yes/no answers are strings here, while "confirmed" is a real boolean, so readers must ask for
// the matching type. The amount is in whole rials: estateBaisa turns 72000 into 72,000,000 baisa.
constexpr const char *defaultsText = R"({
"daughterChildren": 0,
"fullSisterChildren": 0,
"fullBrotherDaughters": 0,
"paternalSisterChildren": 0,
"paternalBrotherDaughters": 0,
"maternalSisterChildren": 0,
"maternalBrotherChildren": 0,
"maternalGrandfather": 0,
"fullPaternalAunts": 0,
"paternalAuntsFather": 0,
"paternalAuntsMother": 0,
"paternalUnclesMother": 0,
"fullMaternalUncles": 0,
"fullMaternalAunts": 0,
"maternalUnclesFather": 0,
"maternalAuntsFather": 0,
"maternalUnclesMother": 0,
"maternalAuntsMother": 0,
"basis": "statute",
"raddBasis": "documented",
"dualSpouse": "no",
"dualMaternal": "no",
"maternalCousins": [],
"otherDhawi": "no",
"sex": "male",
"married": "yes",
"wives": 1,
"father": "no",
"mother": "yes",
"sons": 0,
"daughters": 0,
"grandsons": 0,
"granddaughters": 0,
"deeper": "no",
"grandfather": "no",
"maternalGrandmother": "no",
"paternalGrandmother": "no",
"otherAncestors": "no",
"brothers": 1,
"sisters": 0,
"halfBrothers": 1,
"halfSisters": 0,
"maternal": 0,
"farAgnates": "no",
"farKin": [],
"otherFar": "no",
"special": "no",
"amount": 72000,
"confirmed": true
})";

// Columns are read by position: key, label, klass, strength, side, refs. A new row needs its key
// among the defaults too.
constexpr const char *dhawiText = R"([
["daughterChildren", "ولد البنت", 1, 1, "", "262،263،271"],
["fullSisterChildren", "ولد الأخت الشقيقة", 2, 1, "", "264،271"],
["fullBrotherDaughters", "بنت الأخ الشقيق", 2, 1, "", "264،271"],
["paternalSisterChildren", "ولد الأخت لأب", 2, 2, "", "264،271"],
["paternalBrotherDaughters", "بنت الأخ لأب", 2, 2, "", "264،271"],
["maternalSisterChildren", "ولد الأخت لأم", 2, 3, "", "264،271"],
["maternalBrotherChildren", "ولد الأخ لأم", 2, 3, "", "264،271"],
["maternalGrandfather", "أبو الأم", 3, 1, "mother", "265،271"],
["fullPaternalAunts", "العمة الشقيقة", 4, 1, "father", "266،271"],
["paternalAuntsFather", "العمة لأب", 4, 2, "father", "266،271"],
["paternalAuntsMother", "العمة لأم", 4, 3, "father", "266،271"],
["paternalUnclesMother", "العم لأم", 4, 3, "father", "266،271"],
["fullMaternalUncles", "الخال الشقيق", 4, 1, "mother", "266،271"],
["fullMaternalAunts", "الخالة الشقيقة", 4, 1, "mother", "266،271"],
["maternalUnclesFather", "الخال لأب", 4, 2, "mother", "266،271"],
["maternalAuntsFather", "الخالة لأب", 4, 2, "mother", "266،271"],
["maternalUnclesMother", "الخال لأم", 4, 3, "mother", "266،271"],
["maternalAuntsMother", "الخالة لأم", 4, 3, "mother", "266،271"]
])";

} // namespace

const Json &inheritanceDefaults()
{
    static const Json defaults = Json::parse(defaultsText);
    return defaults;
}

const std::vector<DhawiRow> &inheritanceDhawi()
{
    // Initialisation is thread-safe and runs once; if parsing throws, the next call tries again.
    static const std::vector<DhawiRow> table = [] {
        std::vector<DhawiRow> rows;
        for (const Json &row : Json::parse(dhawiText)) {
            // A missing column or a wrong type throws here, but a seventh column would be ignored.
            rows.push_back({ .key = row.at(0).get<std::string>(),
                .label = row.at(1).get<std::string>(),
                .klass = row.at(2).get<int>(),
                .strength = row.at(3).get<int>(),
                .side = row.at(4).get<std::string>(),
                .refs = row.at(5).get<std::string>() });
        }
        return rows;
    }();
    return table;
}

} // namespace rarade
