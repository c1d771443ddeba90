// Time per call of the inheritance engine over a mix of ordinary cases, and on the largest case the
// answers map allows (32 far-agnate groups of 30 persons each).
#include "app/calculators/inheritance/inheritance_engine.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <vector>

namespace {

using rarade::Json;

// Builds a full answers object: the defaults of newInheritance, then each top-level key of the
// given JSON text over them. A nested value such as farKin is replaced whole, not merged.
// Malformed text makes Json::parse throw.
Json caseOf(const char *answers)
{
    Json base = rarade::newInheritance();
    base["confirmed"] = true;
    const Json overlay = Json::parse(answers);
    for (const auto &[key, value] : overlay.items()) {
        base[key] = value;
    }
    return base;
}

// The list is a function-local static, built on the first call, so ordinaryCases pays for the
// parsing before its timed loop. The first entry is a bare empty object, without the defaults or
// "confirmed".
const std::vector<Json> &mix()
{
    static const std::vector<Json> cases = {
        Json::object(),
        caseOf(R"({"sex":"female","married":"yes","sisters":2})"),
        caseOf(R"({"married":"yes","father":"yes","mother":"yes","daughters":2})"),
        caseOf(R"({"married":"yes","mother":"yes","daughters":1})"),
        caseOf(
            R"({"sex":"female","married":"yes","mother":"yes","maternal":2,"brothers":1,"sisters":1,"halfBrothers":1})"),
        caseOf(
            R"({"married":"yes","farAgnates":"yes","farKin":[{"kind":"nephew","up":0,"down":1,"strength":"full","count":2},{"kind":"uncle","up":0,"down":0,"strength":"full","count":1}]})"),
        caseOf(R"({"married":"yes","daughterChildren":2,"fullPaternalAunts":1})"),
        caseOf(R"({"sex":"female","married":"yes","mother":"yes","dualSpouse":"cousinFull"})"),
        caseOf(
            R"({"married":"yes","wives":3,"sons":4,"daughters":5,"father":"yes","mother":"yes","amount":123456.789})"),
        caseOf(R"({"sons":31})"),
    };
    return cases;
}

void ordinaryCases(benchmark::State &state)
{
    const auto &cases = mix();
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rarade::calculateInheritance(cases[next]));
        // Steps through the cases in turn and wraps without a division: after index 9 comes 0.
        next = next + 1 == cases.size() ? 0 : next + 1;
    }
    // The 10 is written by hand and must follow the length of mix().
    state.SetLabel("mean time per case over a mix of 10");
}
BENCHMARK(ordinaryCases);

void largestCase(benchmark::State &state)
{
    Json answers = caseOf(R"({"farAgnates":"yes"})");
    Json groups = Json::array();
    for (int i = 0; i < 32; ++i) {
        // Each group gets its own up and down pair: i = 19 gives 19 and 0, i = 20 gives 0 and 1, i
        // = 31 gives 11 and 1.
        groups.push_back({ { "kind", "uncle" }, { "up", i % 20 }, { "down", i / 20 }, { "strength", "full" },
            { "count", 30 } });
    }
    answers["farKin"] = groups;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rarade::calculateInheritance(answers));
    }
}
BENCHMARK(largestCase);

} // namespace

BENCHMARK_MAIN();
