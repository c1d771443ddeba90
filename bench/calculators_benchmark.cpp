/*
 * Times calculateDebts on one portfolio, built once outside the timed loop. The portfolio is made
 * through the engine's own add and rebuild functions, debts before payments, because payments
 * refer to the ids of debts and instalments. A trial calculation checks the size of the result
 * before timing starts.
 */
#include "app/calculators/zeziv_debt_engine.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdlib>

namespace {

using rarade::Json;

// The largest portfolio the engine's limits allow: 6 debts holding 36 monthly instalments,
// 20 payments of every mode, 30 split lines.
Json largestPortfolio()
{
    Json portfolio = rarade::newDebtPortfolio();
    portfolio["asOf"] = "2026-06-15";
    for (int d = 0; d < 6; ++d) {
        Json &debt = rarade::addDebt(portfolio);
        debt["principal"] = "1234.567";
        debt["mode"] = "monthly";
        debt["count"] = 6;
        debt["firstDue"] = "2026-0" + std::to_string(1 + d) + "-15";
        rarade::rebuildDebt(portfolio, debt);
    }
    const Json debts = portfolio["debts"];
    const char *modes[] = { "all", "debt", "pending", "debt" };
    for (int p = 0; p < 20; ++p) {
        Json &payment = rarade::addDebtPayment(portfolio);
        // Days run from 10 to 19 and months from 1 to 8, so the one-digit month text stays valid:
        // payment 13 is dated 2026-06-13.
        payment["date"] = "2026-0" + std::to_string(1 + p % 8) + "-1" + std::to_string(p % 10);
        payment["amount"] = "150.5";
        payment["mode"] = p < 10 ? "split" : modes[p % 4];
        payment["debtId"] = payment["mode"] == "debt" ? debts[std::size_t(p % 6)]["id"] : Json("");
        if (payment["mode"] == "split") {
            for (int s = 0; s < 3; ++s) {
                // Three neighbouring debts, wrapping round: payment 5 uses debts 5, 0 and 1. The
                // first line names no instalment; the others name items 1 and 2.
                const Json &debt = debts[std::size_t((p + s) % 6)];
                payment["splits"].push_back(Json::object({ { "debtId", debt["id"] },
                    { "instId", s == 0 ? Json("") : debt["items"][std::size_t(s)]["id"] },
                    { "amount", "40" } }));
            }
        }
    }
    return portfolio;
}

void calculateLargestPortfolio(benchmark::State &state)
{
    const Json portfolio = largestPortfolio();
    const Json check = rarade::calculateDebts(portfolio);
    // Keeps a rejected or smaller portfolio from being timed as a fast result. The error is tested
    // first because reading a missing key of a const Json is not allowed.
    if (check.contains("error") || check["rows"].size() != 36 || check["logs"].size() != 20) {
        state.SkipWithError(
            ("the portfolio is not the largest valid one: " + check.dump().substr(0, 200)).c_str());
        return;
    }
    for (auto _ : state) {
        Json result = rarade::calculateDebts(portfolio);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(calculateLargestPortfolio)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
