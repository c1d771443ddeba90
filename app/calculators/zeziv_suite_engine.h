#pragma once

#include "app/calculators/suite_rule_store.h"
#include "app/core/clock.h"
#include "app/core/errors.h"
#include "app/core/json.h"

#include <QDate>

#include <optional>
#include <string>
#include <string_view>

// The shared engine of the five procedure and dues calculators (labour dues, appeal deadlines, court
// fees, alimony arrears, lawyer fees): one entry, one result shape, the default scenarios, and the
// small routines that read amounts, percentages, counts, dates, names and record lists out of a
// scenario. Engines are pure: they read the scenario and the package parameters, never change them,
// and answer a result map or a stopped result ({"error": text}) instead of throwing.
namespace rarade {

// The three kinds of failure a calculator raises while it reads a scenario; calculateSuite turns
// each into its stopped result. The text is internal ("Amount", "Count", "Date", "Records", ...).
class SuiteFormatFailure : public FormatError {
public:
    using FormatError::FormatError;
};

// A value of the wrong kind, or missing where the calculator needs one.
class SuiteTypeFailure : public Error {
public:
    using Error::Error;
};

// A position or size the calculator does not support (an amount past 64 bits).
class SuiteRangeFailure : public Error {
public:
    using Error::Error;
};

// The result map of the calculator code for the scenario under the package, or a stopped result.
// Gates, in order: an unknown code, the package restriction, facts not confirmed (only the boolean
// true confirms). Never throws for the three failure kinds above.
Json calculateSuite(std::string_view code, const Json &scenario, const SuiteRules &rules,
    const Clock &clock = Clock::system());

// {"summary", "columns", "rows", "notes"} in that order, followed by every entry of totals.
Json output(Json summary, Json columns, Json rows, Json notes, const Json &totals);
// {"error": text}.
Json blocked(std::string_view text);

// A new default scenario of the calculator: every key it reads with its default, factsConfirmed
// false, date keys empty except the court-fees and alimony as-of dates, which are the Oman day.
Json newSuiteScenario(std::string_view code, const Clock &clock = Clock::system());

// Baisa of an amount text (a number is read in its decimal form): 1 to 10 ASCII digits, optionally
// "." and 1 to 3 digits, at most 1,000,000,000 rials. None otherwise.
std::optional<qint64> calcBaisa(const Json &value);
// calcBaisa of map[key], or SuiteFormatFailure("Amount").
qint64 money(const Json &map, std::string_view key);
// Baisa (0 or more) as rials with three decimals: 1500 gives "1.500".
std::string calcMoney(qint64 baisa);

// Hundredths of a percent of a text with at most three digits and two decimals, at most 100.
std::optional<qint64> percentPoints(const Json &value);

// a * b / c to the nearest integer, halves up (c > 0), through 128 bits; SuiteRangeFailure when the
// result leaves 64 bits.
qint64 scaled(qint64 a, qint64 b, qint64 c);

// An integer within [low, high]: a JSON integer as it is, or a text of a whole decimal number (an
// optional sign, white space around it ignored). None otherwise.
std::optional<qint64> whole(const Json &value, qint64 low, qint64 high);
// whole of map[key], or SuiteFormatFailure("Count").
qint64 count(const Json &map, std::string_view key, qint64 low, qint64 high);

// The day of the date text map[key], or SuiteFormatFailure("Date").
QDate date(const Json &map, std::string_view key);
// "YYYY-MM-DD".
std::string calcDay(QDate day);
// The day months after first: the same day of the month, or the last day of a shorter month.
QDate monthDue(QDate first, int months);

// Copies of the maps of a list of at most maxCount maps, or SuiteFormatFailure("Records").
Json records(const Json &value, std::size_t maxCount);

// True for a text of 1 to 200 characters after trimming white space at both ends.
bool named(const Json &value);

// The alimony month ledger of the scenario (firstDue, months, beneficiaries, overrides), every
// "paid" 0; SuiteFormatFailure on malformed answers. Never changes the scenario.
Json alimonyLedger(const Json &scenario);

} // namespace rarade
