#pragma once

#include "app/calculators/pages/calculator_report.h"
#include "app/calculators/suite_rule_store.h"
#include "app/core/json.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>
#include <vector>

// A suite calculator's records as its page shows them: the result map and the cited references
// read out once into texts.
namespace rarade {

// A value of the scenario as a control shows it: a text as typed, a number as written.
QString suiteText(const Json &value);
// The member when it is a text, else an empty text: what a new record copies of the scenario.
Json suiteTextMember(const Json &map, std::string_view key);

struct SuiteReference {
    QString title;
    QString articles;
    QString url;
};
std::vector<SuiteReference> suiteReferences(const SuiteRules &rules, std::string_view code);

// The result map of a calculation.
struct SuiteOutcome {
    // The calculation refused the scenario: the reason, shown in place of the result.
    std::optional<QString> error;
    QStringList summary;
    QStringList columns;
    // Every row's cells.
    std::vector<QStringList> rows;
    QStringList notes;

    static SuiteOutcome of(const Json &result);
};

// The calculator's Arabic title.
QString suiteTitle(std::string_view code);

// The printable report of a result under the package it was computed with.
CalculatorReport buildSuiteReport(
    std::string_view code, const SuiteOutcome &outcome, const SuiteRules &rules);
CalculatorReport buildSuiteReport(std::string_view code, const Json &result, const SuiteRules &rules);

} // namespace rarade
