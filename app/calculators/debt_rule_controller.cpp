#include "app/calculators/debt_rule_controller.h"

#include "app/core/errors.h"

#include <nlohmann/json.hpp>

#include <QLoggingCategory>

namespace rarade {

namespace {

Q_LOGGING_CATEGORY(lcDebtRules, "rarade.calculators.debtrules", QtWarningMsg)

} // namespace

DebtRuleController::DebtRuleController(RuleFetcher fetcher, QObject *parent)
    : QObject(parent)
    , fetcher_(std::move(fetcher))
    , rulePolicy_(CalculatorRulePolicy::trial())
    , disposed_(scope_.signal())
{
}

void DebtRuleController::dispose()
{
    disposed_.abort();
}

Task<> DebtRuleController::refreshRules()
{
    if (disposed_.aborted() || !fetcher_) {
        co_return;
    }
    const qint64 generation = ++rulesGeneration_;
    checkingRules_ = true;
    emit changed();
    // The fetch runs on unwatched when the state goes; this refresh then ends at the wait.
    Task<std::optional<Json>> fetch = fetchRuleDocument(fetcher_, lcDebtRules(), QStringLiteral("debt rule"));
    try {
        auto answer = co_await untilAborted(std::move(fetch), std::optional<AbortSignal>(disposed_));
        install(generation, std::move(answer));
    } catch (const AbortError &) {
        // Disposed or destroyed while waiting: the answer is nobody's.
    }
}

void DebtRuleController::install(qint64 generation, std::optional<Json> answer)
{
    if (rulesGeneration_ != generation) {
        return;
    }
    std::optional<CalculatorRulePolicy> policy;
    bool refused = false;
    if (answer) {
        try {
            policy = CalculatorRulePolicy::parse(*answer);
        } catch (const FormatError &) {
            refused = true;
        }
    }
    // The policy in force is read now, after the wait: another refresh may have replaced it.
    if (policy && policy->version() < rulePolicy_.version()) {
        qCInfo(lcDebtRules) << "debt rule catalogue refused: Rule rollback";
        policy.reset();
        refused = true;
    }
    if (policy) {
        rulePolicy_ = std::move(*policy);
        rulesInvalid_ = false;
    } else if (refused) {
        rulesInvalid_ = true;
    } else {
        rulePolicy_ = rulePolicy_.asStale();
    }
    checkingRules_ = false;
    emit changed();
}

} // namespace rarade

#include "moc_debt_rule_controller.cpp"
