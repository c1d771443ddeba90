/*
 * Builds the shared fixtures for running suite calculators: a rule package as JSON, the rules
 * parsed from it, a fixed clock and a starting scenario. runSuite hands the code and scenario,
 * with the shared rules and clock, to calculateSuite, and errorOf reads the stop text out of the
 * result. The rules and the clock are const statics, so tests share one copy without being able to
 * change it for each other. confirmedScenario takes its defaults under the same clock that
 * runSuite uses.
 */
#pragma once

#include "app/calculators/zeziv_suite_engine.h"
#include "app/core/clock.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

// A rule package with fixed test parameters, a clock inside its review, and a short way to run one
// calculator on a scenario.
namespace rarade::test {

inline Json suiteTestPackage()
{
    const Json reference = Json::object(
        { { "title", "مرجع الاختبار" }, { "articles", "المادة 1" }, { "url", "https://example.om/law" } });
    // Wraps the parameters in the shape shared by the entries under "rules"; they all carry the
    // same single reference.
    const auto rule = [&](const char *engine, Json params) {
        return Json::object({ { "engine", engine }, { "params", std::move(params) },
            { "references", Json::array({ reference }) } });
    };
    return Json::object({
        { "version", 7 },
        { "engine", "suite-v1" },
        { "status", "ACTIVE" },
        { "reviewed_on", "2026-01-01" },
        { "review_valid_until", "2027-12-31" },
        { "reason", "test package for the engines" },
        { "rules",
            Json::object({
                { "labor",
                    rule("labor-v1",
                        Json::object({ { "yearDays", 365 }, { "monthDays", 30 }, { "noticeMonthly", 30 },
                            { "noticeOther", 15 }, { "noticeProbation", 7 }, { "noticeEconomic", 90 },
                            { "compensationMinMonths", 3 }, { "compensationMaxMonths", 12 } })) },
                { "deadlines",
                    rule("deadlines-v1",
                        Json::object({ { "civilAppeal", 30 }, { "civilUrgent", 10 }, { "civilSupreme", 60 },
                            { "simplifiedAppeal", 15 }, { "investmentAppeal", 20 }, { "investmentUrgent", 7 },
                            { "investmentSupreme", 45 }, { "reconsideration", 40 } })) },
                { "courtFees",
                    rule("courtFees-v1",
                        Json::object(
                            { { "thresholds", Json::array({ 50'000'000, 100'000'000, 500'000'000 }) },
                                { "bands", Json::array({ 100'000, 250'000, 500'000, 1'000'000 }) },
                                { "nonFinancial", 20'000 }, { "personal", 5'000 }, { "adminFirst", 21'000 },
                                { "adminAppeal", 31'000 }, { "personalSupreme", 15'000 },
                                { "adhlSupreme", 12'000 }, { "adminSupreme", 50'000 },
                                { "otherSupreme", 100'000 }, { "investmentFrom", "2026-01-01" } })) },
                { "alimony", rule("alimony-v1", Json::object()) },
                { "lawyerFees", rule("lawyerFees-v1", Json::object({ { "vatBasisPoints", 500 } })) },
            }) },
    });
}

inline const SuiteRules &suiteTestRules()
{
    // Parsed on the first call and kept for the whole run, so the package is built and checked
    // once however many scenarios are run.
    static const SuiteRules rules = SuiteRules::parse(suiteTestPackage());
    return rules;
}

// 2026-06-01 in Oman, inside the test package's review.
inline const ManualTime &suiteTestClock()
{
    // 06:00 UTC is 10:00 in Oman, so both zones give the same calendar day.
    static const ManualTime clock(QDateTime(QDate(2026, 6, 1), QTime(6, 0), Qt::UTC));
    return clock;
}

inline Json runSuite(std::string_view code, const Json &scenario)
{
    return calculateSuite(code, scenario, suiteTestRules(), suiteTestClock());
}

// The default scenario of the calculator with factsConfirmed true and the given answers set.
inline Json confirmedScenario(std::string_view code, const Json &answers = Json::object())
{
    Json scenario = newSuiteScenario(code, suiteTestClock());
    scenario["factsConfirmed"] = true;
    for (const auto &[key, value] : answers.items()) {
        // Replaces the whole top-level value without merging nested objects. It runs after
        // factsConfirmed is set, so an answer with that key can turn it back to false.
        scenario[key] = value;
    }
    return scenario;
}

// Empty when there is no error or when it is not a text.
inline std::string errorOf(const Json &result)
{
    const Json *error = json::find(result, "error");
    return error && error->is_string() ? error->get<std::string>() : std::string();
}

// Compare it with a std::string such as errorOf returns; EXPECT_EQ on two char pointers compares
// addresses, not text.
inline const char *const formatStopText = "راجع التواريخ والمبالغ والأعداد المطلوبة.";

} // namespace rarade::test
