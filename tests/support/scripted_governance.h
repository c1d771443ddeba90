#pragma once

#include "app/office/governance_steps.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

// Governance steps for tests of sensitive operations: the proofs asked are kept and answered from a
// queue (a default once it runs dry), the consent reviews are kept and answered as set.
namespace rarade::test {

struct ScriptedGovernance {
    struct Asked {
        QString purpose;
        QString requestId;
        QString scopeHash;
    };
    std::vector<Asked> asked;
    // The answers of the next proofs, in order; none stands for a cancelled dialog.
    std::deque<std::optional<QString>> answers;
    // The answer once the queue is empty; none: "p<n>" for the n-th proof asked.
    std::optional<QString> fixedProof = QStringLiteral("proof-fixed");
    QStringList reviewed;
    // What a consent review answers.
    bool approves = true;

    static GovernanceSteps steps(std::shared_ptr<ScriptedGovernance> script)
    {
        GovernanceSteps steps;
        steps.proof = [script](QWidget *, PageContext, QString purpose, QString requestId, QString scopeHash,
                          std::optional<AbortSignal>) {
            script->asked.push_back({ purpose, requestId, scopeHash });
            std::optional<QString> answer
                = script->fixedProof.value_or(QStringLiteral("p") + QString::number(script->asked.size()));
            if (!script->answers.empty()) {
                answer = script->answers.front();
                script->answers.pop_front();
            }
            return given(std::move(answer));
        };
        steps.reviewConsent
            = [script](QWidget *, PageContext, QString consentId, std::optional<AbortSignal>) {
                  script->reviewed << consentId;
                  return answered(script->approves);
              };
        return steps;
    }

private:
    static Task<std::optional<QString>> given(std::optional<QString> answer) { co_return answer; }
    static Task<bool> answered(bool approved) { co_return approved; }
};

} // namespace rarade::test
