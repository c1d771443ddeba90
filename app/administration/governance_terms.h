#pragma once

#include "app/core/json.h"

#include <QString>
#include <QStringList>

#include <optional>

// What an owner is asked to approve, read from a consent record: whether its purpose is a legal
// one, whether its exact agreement copy verifies, and the texts its review draws.
namespace rarade {

class Strings;

// True for the five branch purposes whose approval accepts an operation agreement.
bool isZezivGovernanceConsent(const Json &consent);
// The consent's "operation_agreement" carries a non-empty "text" whose SHA-256, in lower-case hex,
// is exactly its "copy_hash".
bool hasValidOperationCopy(const Json &consent);
// The label of a scope code; "Approval scope" for a code it does not know.
QString governanceScopeLabel(const Strings &strings, const QString &scope);

// The lines of an operation agreement as its preview draws them, fallbacks applied.
struct OperationAgreementTerms {
    QString title;
    QString status;
    QString templateVersion;
    QString templateVersionId;
    QString copyHash;
    QString text;
};
OperationAgreementTerms operationAgreementTerms(const Strings &strings, const Json &agreement);

struct ConsentTerms {
    QString purpose;
    bool legal = false;
    // Always true for an operational consent, which shows no agreement.
    bool copyValid = true;
    // "Approval scope: " and the scopes' labels.
    QString scopeLine;
    // The label of its permission code when that is a named one.
    std::optional<QString> permissionLabel;
    OperationAgreementTerms agreement;
};
ConsentTerms consentTerms(const Strings &strings, const Json &consent);

} // namespace rarade
