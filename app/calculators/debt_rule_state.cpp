/*
 * Refreshes the debt rule catalogue in a coroutine and holds the policy in force between
 * refreshes. Each refresh takes a generation number, waits for the fetch, and installs its answer
 * only if the object still exists, is not disposed and no newer refresh has begun.
 */
#include "app/calculators/debt_rule_state.h"

#include "app/core/errors.h"

#include <nlohmann/json.hpp>

#include <QLoggingCategory>

namespace rarade {

namespace {

Q_LOGGING_CATEGORY(lcDebtRules, "rarade.calculators.debtrules", QtWarningMsg)

} // namespace

DebtRuleState::DebtRuleState(RuleFetcher fetcher, QObject *parent)
    : QObject(parent)
    , fetcher_(std::move(fetcher))
    , rulePolicy_(CalculatorRulePolicy::trial())
{
}

Task<> DebtRuleState::refreshRules()
{
    return refresh(QPointer<DebtRuleState>(this));
}

void DebtRuleState::dispose()
{
    disposed_ = true;
}

Task<> DebtRuleState::refresh(QPointer<DebtRuleState> self)
{
    if (!self || self->disposed_ || !self->fetcher_) {
        co_return;
    }
    const qint64 generation = ++self->rulesGeneration_;
    self->checkingRules_ = true;
    emit self->changed();

    // The fetcher may outlive nothing of ours: keep a copy for the wait.
    auto answer = co_await fetchRuleDocument(self->fetcher_, lcDebtRules(), QStringLiteral("debt rule"));

    std::optional<CalculatorRulePolicy> policy;
    bool refused = false;
    if (answer) {
        try {
            policy = CalculatorRulePolicy::parse(*answer);
        } catch (const FormatError &) {
            refused = true;
        }
    }
    // self is tested first because the object may be destroyed during the wait, which nulls the
    // QPointer. An overtaken refresh leaves checkingRules_ set for the newer one to clear.
    if (!self || self->disposed_ || self->rulesGeneration_ != generation) {
        co_return;
    }
    // The policy in force is read now, after the wait: another refresh may have replaced it.
    if (policy && policy->version() < self->rulePolicy_.version()) {
        qCInfo(lcDebtRules) << "debt rule catalogue refused: Rule rollback";
        // An equal version is not a rollback: it is installed and ends the stale state.
        policy.reset();
        refused = true;
    }
    if (policy) {
        self->rulePolicy_ = std::move(*policy);
        self->rulesInvalid_ = false;
    } else if (refused) {
        self->rulesInvalid_ = true;
    } else {
        // No answer says nothing about validity, so rulesInvalid_ keeps its value.
        self->rulePolicy_ = self->rulePolicy_.asStale();
    }
    self->checkingRules_ = false;
    emit self->changed();
}

} // namespace rarade

#include "moc_debt_rule_state.cpp"
