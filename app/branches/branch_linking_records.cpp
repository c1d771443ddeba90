/*
 * Turns the server's JSON branch records into plain values that the dialogs can draw without
 * touching JSON again. The functions keep no state and read defensively: a missing key, a null or
 * a value of the wrong shape becomes an empty text, an unset optional, a skipped entry or a false
 * flag. The small readers for state, id, flag and proof are the building blocks, and the of()
 * functions combine them into one snapshot per dialog. A snapshot does not follow later changes of
 * its record, so a new answer needs a new one.
 */
#include "app/branches/branch_linking_records.h"

#include "app/net/api/api.h"
#include "app/ui/form_labels.h"

#include <nlohmann/json.hpp>

#include <QStringList>

namespace rarade {

namespace {

// A missing key and an explicit null count alike as absent; false, 0 and an empty text still count
// as present.
bool present(const Json &record, const char *key)
{
    const Json *value = json::find(record, key);
    return value && !value->is_null();
}

// Keeps "not sent" apart from "sent but empty", so a caller can leave out a whole line instead of
// drawing a blank one.
std::optional<QString> presentText(const Json &record, const char *key)
{
    return present(record, key) ? std::optional(json::fieldText(record, key)) : std::nullopt;
}

// "name serial" of a side; a part it lacks is empty.
QString sideLine(const Json &side)
{
    return json::fieldText(side, "name") + u' ' + json::fieldText(side, "serial");
}

} // namespace

QString branchLifecycleState(const Json &record)
{
    // The order decides. A null "lifecycle_state" does not end the search: { "lifecycle_state":
    // null, "status": "APPROVED" } reads as APPROVED. An empty text is not null, so it would end
    // it.
    for (const char *key : { "lifecycle_state", "status" }) {
        const Json *value = json::find(record, key);
        if (value && !value->is_null()) {
            return forms::textForm(value);
        }
    }
    return QStringLiteral("status");
}

QString branchRecordId(const Json &record)
{
    return json::fieldText(record, "id");
}

// Id 7 with the action "submit" gives "branch-7-submit". Nothing random or time-based may enter
// the key, or a repeat would look like a new operation.
QString branchOperationKey(const Json &record, const QString &action)
{
    return QStringLiteral("branch-") + branchRecordId(record) + u'-' + action;
}

bool branchFlag(const Json &record, const char *key)
{
    return json::boolean(record, key) == true;
}

std::optional<BranchProofRequest> branchProofRequest(const Json &record, const char *key)
{
    const Json *proof = json::find(record, key);
    // The map itself is what counts. A proof map that lacks one of the three texts still yields a
    // request, so callers can test for its presence alone.
    if (!proof || !proof->is_object()) {
        return std::nullopt;
    }
    return BranchProofRequest { json::fieldText(*proof, "purpose"), json::fieldText(*proof, "request_id"),
        json::fieldText(*proof, "scope_hash") };
}

QString consentPurposeLabel(const QString &purpose)
{
    struct Label {
        const char *purpose;
        const char *key;
    };
    // Compared exactly and with case, from the top. A new purpose needs a line here, or it shows
    // under the general consent label.
    static constexpr Label labels[] = {
        { "branch_link", "administrativeLink" },
        { "branch_case_share", "shareCases" },
        { "branch_finance_share", "financialIndependentApproval" },
        { "branch_unlink", "unlinkBranches" },
        { "maintenance_session", "secureMaintenance" },
        { "maintenance_diagnostic_view", "diagnosticViewConsent" },
        { "device_transfer", "formalDeviceTransfer" },
        { "branch_dispute_resolution", "disputeResolution" },
    };
    for (const Label &label : labels) {
        if (purpose == QLatin1String(label.purpose)) {
            return QLatin1String(label.key);
        }
    }
    return QStringLiteral("ownerConsent");
}

QString branchLinkSides(const Json &link)
{
    QStringList sides;
    // With both sides the result reads "A · 1 ↔ B · 2". With one side it is just "B · 2", without
    // an arrow, and the text does not tell which side was left out.
    for (const char *key : { "source_branch", "target_branch" }) {
        const Json *side = json::find(link, key);
        if (side && side->is_object()) {
            sides << json::fieldText(*side, "name") + QStringLiteral(" · ")
                    + json::fieldText(*side, "serial");
        }
    }
    return sides.join(QStringLiteral(" ↔ "));
}

bool usableAgreementVersion(const Json &version)
{
    // An exact match: a version in another state is refused before its review is looked at.
    if (json::text(version, "status") != QStringLiteral("REVIEWED")) {
        return false;
    }
    const Json *review = json::find(version, "zeziv_review");
    return review && review->is_object() && json::boolean(*review, "qualified_oman_review_attested") == true;
}

AgreementVersionRow AgreementVersionRow::of(const Json &version)
{
    // Filled by position with five texts, so the order must follow the struct's fields; a swap
    // would still compile.
    return { branchRecordId(version), json::fieldText(version, "title"), json::fieldText(version, "version"),
        json::fieldText(version, "text_hash"), json::fieldText(version, "text") };
}

LinkRequestFacts LinkRequestFacts::of(const Json &detail)
{
    LinkRequestFacts facts;
    const Json *source = json::find(detail, "source_branch");
    // The source is not optional, so an empty map stands in for a missing one. The target below
    // stays unset instead, which the dialog shows as a protected identity.
    facts.source = sideLine(source && source->is_object() ? *source : Json::object());
    if (const Json *target = json::find(detail, "target_branch"); target && target->is_object()) {
        facts.target = sideLine(*target);
    }
    facts.displayName = json::fieldText(detail, "display_name");
    facts.state = branchLifecycleState(detail);
    if (const Json *requested = json::find(detail, "requested_scopes"); requested && requested->is_array()) {
        for (const Json &scope : *requested) {
            facts.scopes << forms::textForm(&scope);
        }
    }
    // The presence of a code is the whole signal; the code itself is not kept.
    facts.failed = present(detail, "last_failure_code");
    // A count of 0 is still a number and is kept; a count sent as text is dropped.
    if (const Json *attempts = json::find(detail, "attempt_count"); attempts && attempts->is_number()) {
        facts.attempts = forms::textForm(attempts);
    }
    facts.preparationExpires = presentText(detail, "preparation_expires_at");
    if (const Json *consents = json::find(detail, "consent_requests")) {
        for (const Json &consent : api::records(*consents)) {
            // A consent without a status gets the key "status", so the dialog has something to
            // look up for it.
            facts.consents.push_back(
                { branchRecordId(consent), json::fieldText(consent, "purpose") == u"branch_finance_share",
                    presentText(consent, "status").value_or(QStringLiteral("status")) });
        }
    }
    facts.canSubmit = branchFlag(detail, "can_submit");
    facts.canActivate = branchFlag(detail, "can_activate");
    facts.canResume = branchFlag(detail, "can_resume");
    facts.canCancel = branchFlag(detail, "can_cancel");
    // Unlike the other permissions, this one has no flag of its own: it needs both a rejection
    // proof and one of three states. APPROVED is among them, so a request can still be rejected
    // after its approvals. In another state a proof alone leaves it false.
    facts.canReject = branchProofRequest(detail, "rejection_proof")
        && (facts.state == u"PENDING_APPROVAL" || facts.state == u"PARTIALLY_APPROVED"
            || facts.state == u"APPROVED");
    facts.canRollback = branchFlag(detail, "can_rollback");
    return facts;
}

SeparationRequestFacts SeparationRequestFacts::of(const Json &request)
{
    // Filled by position: resume comes before activate here, as in the struct. The last four are
    // all bool, so the compiler would not notice a changed order.
    return { branchLifecycleState(request), present(request, "last_failure_code"),
        presentText(request, "preparation_expires_at"), branchFlag(request, "can_resume"),
        branchFlag(request, "can_activate"), branchFlag(request, "can_cancel"),
        branchFlag(request, "can_rollback") };
}

} // namespace rarade
