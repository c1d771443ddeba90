#pragma once

#include "app/core/json.h"

#include <QString>

#include <string_view>

// The debt rule catalogue in force: the server's list of legally reviewed revisions of the debt
// engine's rules, each with its review status and the dates it is in force. Picks the revision for
// a calculation date, says whether it blocks the result, and writes the line telling the user under
// which rules a result stands. Immutable; the hub replaces it as a whole.
namespace rarade {

class CalculatorRulePolicy {
public:
    // Checks a fetched catalogue and keeps an independent copy of it. Throws
    // FormatError("Invalid rule catalog") for any catalogue that breaks a rule; nothing else.
    static CalculatorRulePolicy parse(const Json &catalog);

    // The built-in trial catalogue (a trial computation, not legally approved); a new value on every
    // call.
    static CalculatorRulePolicy trial();

    const Json &catalog() const { return catalog_; }
    bool stale() const { return stale_; }
    // The catalogue's "version" (0 for the built-in trial).
    qint64 version() const;

    // The same catalogue with the stale flag set: shown after a refresh that could not fetch one.
    CalculatorRulePolicy asStale() const;

    // The revision in force on asOf: the highest version among the non-trial revisions whose
    // interval holds asOf (both ends inclusive), else the built-in trial revision. asOf may be any
    // text; one that is not a valid date selects the trial revision.
    Json forDate(std::string_view asOf) const;
    // True when no result may be shown: the revision in force is SUSPENDED or names another engine.
    bool blocks(std::string_view asOf) const;
    // The Arabic line describing the revision in force.
    QString label(std::string_view asOf) const;

private:
    CalculatorRulePolicy(Json catalog, bool stale)
        : catalog_(std::move(catalog))
        , stale_(stale)
    {
    }

    Json catalog_;
    bool stale_ = false;
};

} // namespace rarade
