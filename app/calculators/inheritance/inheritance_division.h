#pragma once

// The state of one run of the inheritance engine and its stages. Private to the engine's sources.

#include "app/calculators/inheritance/inheritance_engine.h"

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rarade::inheritance_detail {

inline constexpr std::string_view kindFard = "فرض";
inline constexpr std::string_view kindAsaba = "عصبة";
inline constexpr std::string_view kindFardAsaba = "فرض وتعصيب";
inline constexpr std::string_view kindRahim = "رحم";
inline constexpr std::string_view kindHajb = "حجب";

inline constexpr std::string_view modeOrdinary = "قسمة عادية";
inline constexpr std::string_view modeShared = "المشتركة";
inline constexpr std::string_view modeAwl = "عول";
inline constexpr std::string_view modeRadd = "رد";
inline constexpr std::string_view modeKindred = "ذوو الأرحام";
inline constexpr std::string_view modeReview = "مراجعة";

inline constexpr std::size_t dhawiCount = 18;

struct Row {
    std::string name;
    Q share { 0 };
    Q base { 0 };
    std::string reason;
    std::string ref;
    std::string_view kind;
    std::string personId; // only on the merged row of a person with two grounds
    Json components; // likewise
    qint64 baisa = 0;
};

struct Residuary {
    struct Entry {
        std::string name;
        qint64 count;
        qint64 weight;
    };
    std::vector<Entry> list;
    qint64 units = 0;
    std::string_view reason;
    std::string_view ref;
};

// A person who inherits on two grounds: the husband, or a maternal half-brother who is a paternal cousin.
struct DualLink {
    std::string baseName;
    std::string personId;
    bool full = true;
    bool husband = false;
};

struct FarGroup {
    bool nephew = false;
    qint64 up = 0;
    qint64 down = 0;
    bool full = true;
    qint64 count = 0;
    int link = -1; // index into dualLinks for a group derived from a two-ground person
    std::string rowName;
};

// The facts of the merged, checked case that the stages read.
struct Facts {
    bool female = false;
    qint64 wives = 1;
    qint64 sons = 0, daughters = 0, grandsons = 0, granddaughters = 0;
    qint64 brothers = 0, sisters = 0, halfBrothers = 0, halfSisters = 0, maternal = 0;
    std::array<qint64, dhawiCount> dhawi {};
    bool grandfatherYes = false, maternalGrandmotherYes = false, paternalGrandmotherYes = false;
    bool farAgnatesYes = false, farAgnatesNo = false, otherFarNo = false, raddDocumented = false;
    std::size_t storedFarGroups = 0;

    bool hasSon = false, grandsonsResiduary = false, granddaughtersInherit = false;
    bool maleDescendant = false, heirDescendant = false;
    bool fatherAlive = false, grandfatherInherits = false, motherAlive = false, spouseAlive = false;
    bool maleAscendant = false;
    qint64 siblingCount = 0;

    void deriveFlags();
};

class Division {
public:
    explicit Division(const Facts &facts)
        : f(facts)
    {
    }

    const Facts &f;
    std::vector<Row> rows;
    std::vector<std::string_view> notes;
    std::string_view mode;
    Q fixedTotal { 0 };
    Q spouseShare { 0 };
    std::vector<std::string_view> eligibleGrandmothers;
    std::optional<std::size_t> ascendantRow;
    std::optional<Residuary> residuary;
    bool mushtaraka = false;
    std::vector<FarGroup> farGroups;
    std::vector<DualLink> dualLinks;
    Q remainder { 0 };
    std::vector<std::size_t> chosenKindred; // indexes into inheritanceDhawi

    // Appends count rows sharing total equally (numbered when count is 2 or more); returns the index
    // of the first.
    std::size_t group(std::string_view name, qint64 count, Q total, std::string_view reason,
        std::string_view ref, std::string_view kind = kindFard);
    void addFixed(Q share) { fixedTotal = fixedTotal + share; }

    // The stages in order; those that can stop return the stop text, else nullptr.
    void spouseAndAscendants();
    void descendants();
    void siblings();
    const char *farAgnates();
    const char *balance();
    void distantKindred();
    void unchosenKindred();
    const char *mergeTwoGrounds();
};

// An empty JSON map with room for `members` members. Members of an ordered map cannot be moved when
// its storage grows (their keys are const), so a map that grows copies every value it holds.
inline Json reservedObject(std::size_t members)
{
    Json value = Json::object();
    value.get_ref<Json::object_t &>().reserve(members);
    return value;
}

// Appends a member that the map does not hold yet, without searching for it.
template<typename Value> void append(Json &map, const char *key, Value &&value)
{
    map.get_ref<Json::object_t &>().emplace_back(key, std::forward<Value>(value));
}

// The Arabic label of a far-agnate group's description.
std::string farLabel(bool nephew, qint64 up, qint64 down, bool full);

} // namespace rarade::inheritance_detail
