#pragma once

#include "app/calculators/calculator_rule_policy.h"
#include "app/calculators/rule_fetcher.h"
#include "app/core/abort.h"

#include <QObject>

// The debt rule catalogue as the calculators hub holds it while it is open: the policy in force
// (the built-in trial at first), whether a refresh is running, and whether a fetched catalogue was
// refused. Nothing is kept between two openings of the hub.
namespace rarade {

class DebtRuleController : public QObject {
    Q_OBJECT

public:
    // fetcher may be empty (the preview build): then refreshRules does nothing.
    explicit DebtRuleController(RuleFetcher fetcher, QObject *parent = nullptr);

    const CalculatorRulePolicy &rulePolicy() const { return rulePolicy_; }
    bool checkingRules() const { return checkingRules_; }
    // True once a fetched catalogue was refused (bad format, or a lower version than the one in
    // force), until a later one is accepted: the debt result is suspended meanwhile.
    bool rulesInvalid() const { return rulesInvalid_; }
    qint64 rulesGeneration() const { return rulesGeneration_; }
    bool canRefresh() const { return static_cast<bool>(fetcher_); }

    // Fetches the catalogue once and installs it, marks the rules invalid, or keeps the policy in
    // force marked stale. Never fails. Only the latest of overlapping refreshes changes anything
    // after its wait; once the state is disposed or gone, a waiting refresh ends without a change.
    Task<> refreshRules();

    // The hub is no longer shown: waiting refreshes end, and later ones do nothing.
    void dispose();

signals:
    // After every change of the fields above.
    void changed();

private:
    // What one answer changes, unless a later refresh started meanwhile.
    void install(qint64 generation, std::optional<Json> answer);

    RuleFetcher fetcher_;
    CalculatorRulePolicy rulePolicy_;
    bool checkingRules_ = false;
    bool rulesInvalid_ = false;
    qint64 rulesGeneration_ = 0;
    // Ends every wait when disposed or destroyed.
    AbortScope scope_;
    AbortSignal disposed_;
};

} // namespace rarade
