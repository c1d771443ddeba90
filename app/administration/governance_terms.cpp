/*
 * Turns a consent record into the texts and flags that a review of it shows. consentTerms is the
 * widest entry: it classifies the purpose, checks the agreement copy where the purpose is a legal
 * one, translates the scopes and the permission, and has operationAgreementTerms fill in the
 * agreement's lines. The functions keep no state, and a missing or mistyped field is answered with
 * a fallback or false.
 */
#include "app/administration/governance_terms.h"

#include "app/offline/sealed_box.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/named_permissions.h"
#include "app/ui/strings.h"

#include <nlohmann/json.hpp>

#include <array>
#include <utility>

namespace rarade {
namespace {

// Matched exactly by isZezivGovernanceConsent. A purpose added here also makes its consents need a
// matching agreement copy, through copyValid.
constexpr std::array<const char *, 5> legalPurposes { "branch_link", "branch_case_share",
    "branch_finance_share", "branch_unlink", "branch_dispute_resolution" };

// Pairs of a server's scope code and the catalog key of its label. For example "cases.add" is
// shown under "caseCreate", while a code that is not listed gets the general "approvalScope"
// label.
constexpr std::pair<const char *, const char *> scopeLabels[] = {
    { "administrative", "administrativeLink" },
    { "cases.read", "caseRead" },
    { "cases.add", "caseCreate" },
    { "cases.edit", "caseUpdate" },
    { "cases.delete", "caseDelete" },
    { "documents.download", "caseDownload" },
    { "documents.print", "casePrint" },
    { "data.export", "caseExport" },
    { "permissions.manage", "caseManage" },
    { "finance.read", "financialIndependentApproval" },
    { "unlink", "unlinkBranches" },
    { "transfer", "formalDeviceTransfer" },
    { "resolve", "disputeResolution" },
    { "diagnostic_view", "diagnosticViewConsent" },
    { "technical_performance", "maintenancePerformance" },
    { "connection", "maintenanceConnection" },
    { "sync", "maintenanceSync" },
    { "redacted_logs", "maintenanceLogs" },
    { "approved_diagnostics", "maintenanceDiagnostics" },
};

// The first of the keys with a non-empty text form, else "—".
QString firstText(const Json &record, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const QString text = forms::textForm(json::find(record, key));
        if (!text.isEmpty()) {
            return text;
        }
    }
    return QStringLiteral("—");
}

} // namespace

bool isZezivGovernanceConsent(const Json &consent)
{
    // Without a purpose text the consent counts as not legal, and consentTerms then asks for no
    // copy.
    const std::optional<QString> purpose = json::text(consent, "purpose");
    if (!purpose) {
        return false;
    }
    for (const char *legal : legalPurposes) {
        if (*purpose == QLatin1String(legal)) {
            return true;
        }
    }
    return false;
}

bool hasValidOperationCopy(const Json &consent)
{
    const Json *agreement = json::find(consent, "operation_agreement");
    if (!agreement || !agreement->is_object()) {
        return false;
    }
    const std::optional<QString> text = json::text(*agreement, "text");
    const std::optional<QString> copyHash = json::text(*agreement, "copy_hash");
    // An empty text is refused although it has a digest of its own, so a hash of nothing cannot
    // pass as an agreement.
    if (!text || !copyHash || text->isEmpty()) {
        return false;
    }
    // Compared exactly: an upper-case digest is not the copy's name.
    return offline::sha256Hex(text->toUtf8()) == *copyHash;
}

QString governanceScopeLabel(const Strings &strings, const QString &scope)
{
    for (const auto &[code, key] : scopeLabels) {
        if (scope == QLatin1String(code)) {
            return strings(QString::fromLatin1(key));
        }
    }
    return strings(QStringLiteral("approvalScope"));
}

OperationAgreementTerms operationAgreementTerms(const Strings &strings, const Json &agreement)
{
    OperationAgreementTerms terms;
    terms.title = json::fieldText(agreement, "title");
    if (terms.title.isEmpty()) {
        terms.title = strings(QStringLiteral("branchAgreement"));
    }
    // A status is a server code passed as a catalog key; one without an entry reads as the
    // catalog's fallback.
    const QString status = json::fieldText(agreement, "status");
    terms.status = strings(status.isEmpty() ? QStringLiteral("status") : status);
    // An empty value counts as missing: with an empty "template_version" and a "version" of "2",
    // the line reads 2. The dash appears when neither has text.
    terms.templateVersion = firstText(agreement, { "template_version", "version" });
    terms.templateVersionId = firstText(agreement, { "template_version_id" });
    terms.copyHash = firstText(agreement, { "copy_hash" });
    terms.text = json::fieldText(agreement, "text");
    return terms;
}

ConsentTerms consentTerms(const Strings &strings, const Json &consent)
{
    ConsentTerms terms;
    terms.purpose = json::fieldText(consent, "purpose");
    terms.legal = isZezivGovernanceConsent(consent);
    // A "branch_unlink" consent whose text was altered gives legal true and copyValid false. With
    // a purpose outside the list copyValid is true and the hash is not looked at.
    terms.copyValid = !terms.legal || hasValidOperationCopy(consent);
    QStringList labels;
    // A missing or non-array value leaves labels empty, and the line ends after its colon. Each
    // scope adds one label, so several unknown codes repeat the general one and the count still
    // matches the record.
    if (const Json *scopes = json::find(consent, "scopes"); scopes && scopes->is_array()) {
        for (const Json &scope : *scopes) {
            labels << governanceScopeLabel(strings, forms::textForm(&scope));
        }
    }
    terms.scopeLine = strings(QStringLiteral("approvalScope")) + QStringLiteral(": ")
        + labels.join(QStringLiteral(" · "));
    const QString code = json::fieldText(consent, "approval_permission_code");
    if (const auto key = namedPermissionLabelKey(code)) {
        terms.permissionLabel = strings(*key);
    }
    const Json *agreement = json::find(consent, "operation_agreement");
    // A missing or non-object agreement is replaced by an empty object, so the terms still come
    // out filled with fallbacks: the catalog's title, dashes for version, version id and hash, and
    // an empty text.
    terms.agreement
        = operationAgreementTerms(strings, agreement && agreement->is_object() ? *agreement : Json::object());
    return terms;
}

} // namespace rarade
