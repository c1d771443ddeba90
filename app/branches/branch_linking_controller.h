#pragma once

#include "app/branches/branch_linking_records.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/core/url.h"
#include "app/net/api/api.h"
#include "app/office/governance_steps.h"
#include "app/ui/page/page_controller.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// The state of the branch linking page and the flows its controls start: the office's branch
// identities and the four lists of requests, consents and links, the lifecycle actions of a request
// under the server's fixed keys, activation after a verified backup, stopping a link's sharing and
// its formal separation under a reviewed agreement. The server decides every state and flag; each
// write is followed by a reload.
namespace rarade {

class RecordListModel;

class BranchLinkingController : public PageController {
    Q_OBJECT

public:
    BranchLinkingController(PageContext context, GovernanceSteps steps, QObject *parent = nullptr);

    // The last good access answer; empty after a refused one.
    const Json &access() const { return access_; }
    // The access answer allows managing branches (exactly true).
    bool canManage() const;
    // "own_branches" of the access answer: "name" (or the legacy label) and "serial".
    RecordListModel &ownBranches() const { return *ownBranches_; }
    // Cells "title", "state"; values "id", "activate" (the row's activation is enabled).
    RecordListModel &linkRequests() const { return *linkRequests_; }
    // Cells "purpose", "status"; value "id".
    RecordListModel &consents() const { return *consents_; }
    // Cells "id", "state".
    RecordListModel &separations() const { return *separations_; }
    // Only the ACTIVE links. Cells "display_name", "sides"; value "id".
    RecordListModel &links() const { return *links_; }
    bool loading() const { return loading_; }
    const std::optional<QString> &errorText() const { return errorText_; }

    // Reads the access answer and the four lists; only the newest load changes anything.
    Task<> load();
    // The access answer, which must allow managing branches.
    Task<Json> loadAccess();
    // "submit", "cancel", "reject" or "rollback" of a link request, or with separation of a
    // separation request; anything else does nothing.
    Task<> transition(Json request, QString action, bool separation = false);
    Task<> activateLink(Json request, bool resume = false);
    // The owner's review of a consent, then a reload whatever it answered.
    Task<> reviewConsent(QString consentId);
    // The browser of the cases linked branches share, over the page.
    Task<> unifiedCases();
    Task<> stopSharing(Json link);
    Task<> unlink(Json link);
    // Registers a new branch identity of the own office.
    Task<> createBranch();
    // Asks to link an own branch with another office's: the target verified by its serial, a
    // reviewed agreement, the scopes and case actions, the account password. Only for an office
    // owner holding "branches.manage"; for anyone else it does nothing.
    Task<> createLink();
    bool mayRequestLinks() const;
    // The detail dialog of a link request, then the action chosen in it on the detail answer.
    Task<> requestDetail(Json record);
    // Completes when its dialog closed; the action chosen there runs on after it.
    Task<> separationRequest(QString id);
    // The link's grants to roles and users of its branches; completes when their dialog closed,
    // the creation or revocation chosen there runs on after it.
    Task<> manageGrants(Json link);
    // Grants a role or a user of a linked branch actions over an own branch's cases.
    Task<> createGrant(Json link);
    // The ids of the own cases chosen for a grant of specific cases; none when cancelled.
    Task<std::optional<QStringList>> selectOwnCases();
    Task<> revokeGrant(Json link, Json grant);
    // The link's ownership disputes; completes when their dialog closed, the step chosen there
    // runs on after it.
    Task<> disputes(Json link);
    // Records a dispute over a record of the own office; the page reloads either way.
    Task<> newDispute(Json link);
    // A settlement under a reviewed agreement, proved by the dispute's create proof.
    Task<> requestSettlement(Json link, Json dispute);
    // The documented resolution, proved by the dispute's resolve proof.
    Task<> resolveSettlement(Json link, Json dispute);
    // The id of the reviewed agreement version chosen for purpose; none when there is none or the
    // user cancelled. A failed read is the caller's.
    Task<std::optional<QString>> reviewedAgreement(
        QString purpose, std::optional<QString> verifiedBranch = {});

private:
    // What the link request form sends besides its own fields.
    struct LinkRequestDraft {
        Json target;
        bool sameOwner = false;
        QString agreement;
    };

    Task<> createLinkNow();
    Task<> verifyTarget(std::shared_ptr<Json> access, std::shared_ptr<Json> target, url::QueryItems values);
    Task<> sendLinkRequest(std::shared_ptr<LinkRequestDraft> draft, url::QueryItems values, QString key);
    Task<> postForm(QString path, url::QueryItems values, QString key);
    Task<> readList(int generation, QString path, QString label, RecordListModel *model,
        std::shared_ptr<QStringList> failed);
    Task<std::optional<QString>> proof(BranchProofRequest request);
    // body with the id of the proof of request added; none when the proof was left or the page
    // went meanwhile.
    Task<std::optional<Json>> proved(BranchProofRequest request, Json body);
    // The proved body posted at path under key, then the page read again.
    Task<> provedPost(BranchProofRequest request, QString path, Json body, QString key);
    Task<> post(QString path, Json body, QString key);
    Task<> postTwice(QString path, QString key, url::QueryItems values);
    Task<> activateFinance(Json request, QString path, QString key);
    Task<> unlinkNow(Json link);
    Task<> separationActivation(Json request);
    Task<> requestSettlementNow(Json link, Json dispute);
    Task<> createGrantNow(Json link);
    Task<> shapeGrant(std::shared_ptr<Json> body, url::QueryItems values);
    Task<> revokeGrantNow(Json link, Json grant);
    Task<> resolveSettlementNow(Json link, Json dispute);
    // The consent review of a separation request, which leaves the page as it is.
    Task<> reviewOnly(QString consentId);
    // The path, or none once its refusal was told: an id the path cannot hold sends nothing.
    std::optional<QString> toldPath(std::initializer_list<api::PathPart> parts);
    // The answer of a read at path; none once its failure was told.
    Task<std::optional<Json>> toldRead(QString path);
    // Runs flow and tells its ApiFailure as a notice while the page is shown.
    Task<> told(Task<> flow);
    void tell(const QString &text);
    void tell(const ApiFailure &failure);

    GovernanceSteps steps_;
    Json access_;
    RecordListModel *ownBranches_;
    RecordListModel *linkRequests_;
    RecordListModel *consents_;
    RecordListModel *separations_;
    RecordListModel *links_;
    bool loading_ = true;
    int generation_ = 0;
    std::optional<QString> errorText_;
};

} // namespace rarade
