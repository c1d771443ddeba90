#include "app/branches/branch_linking_records.h"

#include "app/ui/form_labels.h"

#include <nlohmann/json.hpp>

#include <QStringList>

namespace rarade {

QString branchLifecycleState(const Json &record)
{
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
    if (json::text(version, "status") != QStringLiteral("REVIEWED")) {
        return false;
    }
    const Json *review = json::find(version, "zeziv_review");
    return review && review->is_object() && json::boolean(*review, "qualified_oman_review_attested") == true;
}

AgreementVersionRow AgreementVersionRow::of(const Json &version)
{
    return { branchRecordId(version), json::fieldText(version, "title"), json::fieldText(version, "version"),
        json::fieldText(version, "text_hash"), json::fieldText(version, "text") };
}

} // namespace rarade
