/*
 * Runs the steps of a link's ownership disputes: listing them, recording a new one, and requesting
 * or resolving a settlement. The disputes are read from the server and made into rows for the
 * dialog, and the place it returns picks the record the next step works on. That step is started
 * as a separate run, so listing ends without waiting for it. Settlement requests and resolutions
 * are posted with a proof request taken from the dispute record itself, and without one nothing is
 * posted.
 */
#include "app/branches/ownership_disputes_controller.h"

#include "app/branches/branch_linking_controller.h"
#include "app/branches/branch_linking_dialogs.h"
#include "app/branches/branch_linking_records.h"
#include "app/branches/ownership_disputes.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/page/page_context.h"

#include <nlohmann/json.hpp>

#include <QWidget>

#include <memory>

namespace rarade {

// Makes the texts and flags the dialog draws, so it needs no JSON of its own. A record without a
// status falls back to the label of the key "status". When details_withheld is set, the protected
// notice takes the place of the reason, which is then not read at all. Only the exact status
// "OPEN" counts as open, and a resolved_consent_id that is present but null does not make the row
// reviewable.
DisputeRow DisputeRow::of(const Strings &strings, const Json &dispute)
{
    const Json *status = json::find(dispute, "status");
    const Json *consent = json::find(dispute, "resolved_consent_id");
    return { branchRecordId(dispute), strings(status ? forms::textForm(status) : QStringLiteral("status")),
        branchFlag(dispute, "details_withheld") ? strings(QStringLiteral("disputeDetailsProtected"))
                                                : json::fieldText(dispute, "reason"),
        json::text(dispute, "status") == QStringLiteral("OPEN"), consent && !consent->is_null() };
}

Task<> BranchLinkingController::disputes(Json link)
{
    const std::optional<QString> path
        = toldPath({ "branches", "links", api::Id { branchRecordId(link) }, "disputes" });
    if (!path) {
        co_return;
    }
    const std::optional<Json> answer = co_await toldRead(*path);
    // The page may have gone while the read was under way, so shown() is asked again before host()
    // is used.
    if (!answer || !shown()) {
        co_return;
    }
    const std::vector<Json> rows = api::records(*answer);
    std::vector<DisputeRow> shownRows = rowsOf<DisputeRow>(rows, context().strings());
    const DisputeChoice chosen = co_await untilClosed(showDisputes(host(), context(), std::move(shownRows)));
    if (!shown()) {
        co_return;
    }
    // The dialog answers with a place in shownRows, which is used here on rows, so the two must
    // match one to one. Place 2 picks rows[2]; -1, from close or record, gives an empty object
    // that neither of those cases reads.
    const Json dispute = chosen.dispute >= 0 ? rows[size_t(chosen.dispute)] : Json::object();
    // The step chosen runs on after the dialog closed.
    const auto ignore = [](const ApiFailure &) {};
    switch (chosen.action) {
    case DisputeAction::close:
        break;
    case DisputeAction::record:
        run(newDispute(link), ignore);
        break;
    case DisputeAction::settle:
        run(requestSettlement(link, dispute), ignore);
        break;
    case DisputeAction::review:
        // The dialog offers review only on a row whose resolved_consent_id is there and not null,
        // so this case has an id to read.
        run(reviewOnly(json::fieldText(dispute, "resolved_consent_id")), ignore);
        break;
    case DisputeAction::resolve:
        run(resolveSettlement(link, dispute), ignore);
        break;
    }
}

Task<> BranchLinkingController::newDispute(Json link)
{
    const std::optional<QString> target
        = toldPath({ "branches", "links", api::Id { branchRecordId(link) }, "disputes" });
    if (!target) {
        co_return;
    }
    // A plain copy for the submit handler, which captures it by value and so does not depend on
    // target.
    const QString path = *target;
    EditFormOptions options;
    options.sensitive = true;
    options.previewText = context().strings()(QStringLiteral("sourceOwnershipPreserved"));
    FieldSpec entity {
        .key = QStringLiteral("entity_type"), .label = QStringLiteral("entity"), .required = true
    };
    entity.options = url::QueryItems { { QStringLiteral("case"), QStringLiteral("case") },
        { QStringLiteral("document"), QStringLiteral("documents") },
        { QStringLiteral("task"), QStringLiteral("tasks") },
        { QStringLiteral("finance_claim"), QStringLiteral("finance") } };
    // Must be one of the option keys above.
    entity.initial = QStringLiteral("case");
    FieldSpec record {
        .key = QStringLiteral("entity_id"), .label = QStringLiteral("ownedRecordId"), .required = true
    };
    FieldSpec reason { .key = QStringLiteral("reason"), .label = QStringLiteral("reason"), .required = true };
    reason.multiline = true;
    std::vector<FieldSpec> fields { std::move(entity), std::move(record), std::move(reason) };
    FormSubmit submit = [this, path](url::QueryItems values, QString key) {
        return postForm(path, std::move(values), std::move(key));
    };
    const auto recorded = co_await untilClosed(forms::editForm(host(), context(),
        QStringLiteral("recordDispute"), std::move(fields), std::move(submit), std::move(options)));
    (void)recorded;
    // Submitted or not, the page shows the disputes as the server now holds them.
    if (shown()) {
        co_await load();
    }
}

Task<> BranchLinkingController::requestSettlement(Json link, Json dispute)
{
    co_await told(requestSettlementNow(std::move(link), std::move(dispute)));
}

Task<> BranchLinkingController::requestSettlementNow(Json link, Json dispute)
{
    // Built before the first await from the two records, which the coroutine holds by value.
    const QString path = api::path({ "branches", "links", api::Id { branchRecordId(link) }, "disputes",
        api::Id { branchRecordId(dispute) }, "resolution-requests" });
    const std::optional<QString> agreement
        = co_await reviewedAgreement(QStringLiteral("branch_dispute_resolution"));
    const std::optional<BranchProofRequest> create = branchProofRequest(dispute, "create_proof");
    // Reviewing the agreement can take as long as the user likes, so shown() is asked after it.
    // Without an agreement or a create_proof in the dispute, nothing is posted.
    if (!agreement || !create || !shown()) {
        co_return;
    }
    Json body = Json::object();
    body["agreement_version_id"] = json::toStd(*agreement);
    // Each call makes a new request key, so asking for a settlement twice sends two different
    // keys.
    co_await provedPost(*create, path, std::move(body), api::requestKey());
}

Task<> BranchLinkingController::resolveSettlement(Json link, Json dispute)
{
    co_await told(resolveSettlementNow(std::move(link), std::move(dispute)));
}

Task<> BranchLinkingController::resolveSettlementNow(Json link, Json dispute)
{
    // Resolving asks for no agreement: the proof request in the dispute is enough, and the body
    // posted is an empty object.
    const std::optional<BranchProofRequest> resolve = branchProofRequest(dispute, "resolve_proof");
    if (!resolve) {
        co_return;
    }
    const QString path = api::path({ "branches", "links", api::Id { branchRecordId(link) }, "disputes",
        api::Id { branchRecordId(dispute) }, "resolve" });
    co_await provedPost(*resolve, path, Json::object(), api::requestKey());
}

} // namespace rarade
