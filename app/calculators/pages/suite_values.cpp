/*
 * Turns a calculation's JSON result and the cited references into plain texts, and these into a
 * printable report. SuiteOutcome::of reads the result map once, leaving missing members empty, and
 * buildSuiteReport joins that outcome with the rule package's label, status and references. Single
 * values pass through suiteText.
 */
#include "app/calculators/pages/suite_values.h"

#include "app/calculators/zeziv_suite_engine.h"

#include <nlohmann/json.hpp>

namespace rarade {

namespace {

// Items that are neither text nor number become empty texts, so the others keep their positions.
QStringList textsOf(const Json &result, std::string_view key)
{
    QStringList out;
    if (const Json *list = json::find(result, key); list && list->is_array()) {
        for (const Json &item : *list) {
            out.append(suiteText(item));
        }
    }
    return out;
}

QString memberText(const Json &map, std::string_view key)
{
    const Json *value = json::find(map, key);
    return value ? suiteText(*value) : QString();
}

} // namespace

// A number takes its JSON form, so 3 gives 3 and 2.50 gives 2.5; null, booleans, arrays and
// objects give an empty text.
QString suiteText(const Json &value)
{
    if (value.is_string()) {
        return json::fromStd(value.get<std::string>());
    }
    if (value.is_number()) {
        return json::fromStd(value.dump());
    }
    return QString();
}

// Unlike in suiteText, a number is not converted: a member holding 5 gives an empty text.
Json suiteTextMember(const Json &map, std::string_view key)
{
    const Json *value = json::find(map, key);
    return value && value->is_string() ? *value : Json("");
}

std::vector<SuiteReference> suiteReferences(const SuiteRules &rules, std::string_view code)
{
    std::vector<SuiteReference> out;
    for (const Json &reference : rules.references(code)) {
        out.push_back({ memberText(reference, "title"), memberText(reference, "articles"),
            memberText(reference, "url") });
    }
    return out;
}

SuiteOutcome SuiteOutcome::of(const Json &result)
{
    SuiteOutcome outcome;
    // A member that is present sets the error, even if its text comes out empty.
    if (const Json *error = json::find(result, "error")) {
        outcome.error = suiteText(*error);
    }
    outcome.summary = textsOf(result, "summary");
    outcome.columns = textsOf(result, "columns");
    outcome.notes = textsOf(result, "notes");
    if (const Json *rows = json::find(result, "rows"); rows && rows->is_array()) {
        outcome.rows.reserve(rows->size());
        for (const Json &row : *rows) {
            QStringList cells;
            for (const Json &cell : row) {
                cells.append(suiteText(cell));
            }
            outcome.rows.push_back(std::move(cells));
        }
    }
    return outcome;
}

// An unknown code gives an empty title.
QString suiteTitle(std::string_view code)
{
    for (const auto &[key, title] : suiteTitles()) {
        if (key == code) {
            return title;
        }
    }
    return QString();
}

// outcome.error is not carried over, so a caller has to deal with a refused scenario itself.
CalculatorReport buildSuiteReport(std::string_view code, const SuiteOutcome &outcome, const SuiteRules &rules)
{
    CalculatorReport report;
    report.title = QStringLiteral("نتيجة ") + suiteTitle(code);
    report.rulesLabel
        = rules.label() + QStringLiteral(" · ") + json::fromStd(std::string(code)) + QStringLiteral("-v1");
    // Any status other than exactly ACTIVE marks the report for review.
    report.review = json::text(rules.package(), "status") != QStringLiteral("ACTIVE");
    report.summary = outcome.summary;
    report.columns = outcome.columns;
    report.notes = outcome.notes;
    for (const SuiteReference &reference : suiteReferences(rules, code)) {
        report.notes.append(reference.title + QStringLiteral(" · ") + reference.articles
            + QStringLiteral(" · ") + reference.url);
    }
    for (const QStringList &row : outcome.rows) {
        report.rows.append(row);
    }
    return report;
}

CalculatorReport buildSuiteReport(std::string_view code, const Json &result, const SuiteRules &rules)
{
    return buildSuiteReport(code, SuiteOutcome::of(result), rules);
}

} // namespace rarade
