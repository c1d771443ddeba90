#pragma once

#include "app/office/governance_steps.h"
#include "tests/office/shown_form.h"
#include "tests/support/run_to_end.h"

#include <QApplication>
#include <QString>
#include <QStringList>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

// What the maintenance tests share: governance steps whose proofs are kept and answered from a
// queue (a fixed proof id once it runs dry) and whose consent reviews are kept and answered true.
namespace rarade::test {

struct MaintenanceGovernance {
    struct Asked {
        QString purpose;
        QString requestId;
        QString scopeHash;
    };
    std::vector<Asked> asked;
    // The answers of the next proofs, in order; none stands for a cancelled dialog.
    std::deque<std::optional<QString>> answers;
    QStringList reviewed;

    static GovernanceSteps steps(std::shared_ptr<MaintenanceGovernance> script)
    {
        GovernanceSteps steps;
        steps.proof = [script](QWidget *, PageContext, QString purpose, QString requestId, QString scopeHash,
                          std::optional<AbortSignal>) {
            script->asked.push_back({ purpose, requestId, scopeHash });
            std::optional<QString> answer = QStringLiteral("proof-fixed");
            if (!script->answers.empty()) {
                answer = script->answers.front();
                script->answers.pop_front();
            }
            return given(std::move(answer));
        };
        steps.reviewConsent
            = [script](QWidget *, PageContext, QString consentId, std::optional<AbortSignal>) {
                  script->reviewed << consentId;
                  return approved();
              };
        return steps;
    }

private:
    static Task<std::optional<QString>> given(std::optional<QString> answer) { co_return answer; }
    static Task<bool> approved() { co_return true; }
};

} // namespace rarade::test
