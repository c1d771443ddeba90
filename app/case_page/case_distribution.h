#pragma once

#include "app/core/abort.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/core/url.h"
#include "app/net/api/api_client.h"

#include <QString>

#include <memory>
#include <optional>

class QWidget;

// Moving a case, one of its tasks or one of its deadline actions to another eligible lawyer: who may
// do it, and the dialog that lists the lawyers the server allows and sends the choice. Used by the
// case page's Reassign buttons and by the deadline panel's assign action.
namespace rarade {

class AppSession;
class PageController;

namespace case_distribution {

// The account a case-work flow starts under: the client's request context and the signed-in
// user. A write prepared under it is refused once either changed.
struct WorkAccount {
    RequestGuard guard;
    QString userId;

    static WorkAccount of(const AppSession &session);
    bool holds(const AppSession &session) const;
};

// A listing of lawyers reads at most this many pages of 100; a server that never reaches its own
// total would otherwise be read without end.
inline constexpr int lawyerPageLimit = 100;
inline constexpr int lawyerPageSize = 100;

// The lawyers a flow may offer, from `listing`: none when the listing failed (after a notice of its
// failure over the owner's page), when none is offered (after the notice `noneOffered`) or, silently, when
// the account changed meanwhile.
Task<std::optional<url::QueryItems>> offeredLawyers(PageController &owner,
    std::shared_ptr<const WorkAccount> account, Task<url::QueryItems> listing, QString noneOffered);

// Adds a lawyer record's "id" and "name" (numbers as text) to the choices, keeping the order of
// first appearance; a later record of the same id gives the name. A record without an id is skipped.
void addLawyer(url::QueryItems &choices, const Json &record);

// Whether the signed-in user may reassign case work: the office owner always, without a request;
// a lawyer or secretary only when the office delegated distribution ("delegated" true); anyone
// else, or a failed question, no.
Task<bool> canReassignCaseWork(AppSession &session, std::optional<AbortSignal> abort = std::nullopt);

struct ReassignOptions {
    // A deadline action's title: shown under the field, and the title speaks of an action.
    std::optional<QString> actionTitle;
    // The action's lawyer now, preselected when the server still offers them.
    std::optional<QString> currentLawyerId;
    // The deadline action moved, when no task is.
    std::optional<QString> deadlineId;
};

// The title of the dialog for this target.
QString reassignTitle(bool arabic, const std::optional<QString> &taskId, const ReassignOptions &options);

// Lists the eligible lawyers of the case and lets the user move the case, the task or the deadline
// action to one of them. True when a new assignment was saved; false when none is offered, the
// listing failed (a notice over the owner's page), the account changed meanwhile, or the dialog was
// cancelled. It runs on owner's scope: once the owner goes it ends at its next await.
Task<bool> reassignCaseWork(PageController &owner, QString caseId,
    std::optional<QString> taskId = std::nullopt, ReassignOptions options = {});

} // namespace case_distribution
} // namespace rarade
