#pragma once

#include "app/core/json.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// How the branch pages read the server's branch records: ids and states as text, the fixed keys of
// lifecycle actions, the proof a record names for an action, and the labels of its vocabularies.
namespace rarade {

class Strings;

// The record's "lifecycle_state", else its "status", else "status": a catalog key to show.
QString branchLifecycleState(const Json &record);
// "branch-<id>-<action>": the same action on the same request always reaches the server with the
// same key, so a repeat after a lost answer is recognised.
QString branchOperationKey(const Json &record, const QString &action);
// The record's "id" as text; empty when it has none.
QString branchRecordId(const Json &record);
// Only a JSON true counts: the server's flags are never guessed from other values.
bool branchFlag(const Json &record, const char *key);

// What the proof of one operation must be bound to, handed unchanged to the authenticator step.
struct BranchProofRequest {
    QString purpose;
    QString requestId;
    QString scopeHash;
};
// The proof request stored under key; none when that key holds no map.
std::optional<BranchProofRequest> branchProofRequest(const Json &record, const char *key);

// The catalog key of a consent purpose's label; "ownerConsent" for one outside the vocabulary.
QString consentPurposeLabel(const QString &purpose);
// A link's sides as "name · serial", the source first, joined by " ↔ "; a side that is not a map
// is left out.
QString branchLinkSides(const Json &link);
// An agreement version that may be chosen: reviewed, with the qualified review attested.
bool usableAgreementVersion(const Json &version);

// Each record as a dialog's row: Row::of(args..., record), in the records' order.
template<class Row, class... Args>
std::vector<Row> rowsOf(const std::vector<Json> &records, const Args &...args)
{
    std::vector<Row> rows;
    rows.reserve(records.size());
    for (const Json &record : records) {
        rows.push_back(Row::of(args..., record));
    }
    return rows;
}

// What the agreement choice draws of one usable version.
struct AgreementVersionRow {
    QString id;
    QString title;
    QString version;
    QString textHash;
    QString text;

    static AgreementVersionRow of(const Json &version);
};

// What a link request's detail dialog draws, read when the detail arrives.
struct LinkRequestFacts {
    // What the dialog shows of one owner consent the request waits for.
    struct Consent {
        QString id;
        // The independent financial approval, not an owner's consent.
        bool finance = false;
        // The consent's status, else "status": a catalog key.
        QString status;
    };

    // "name serial" of each side; none for a target whose identity is protected.
    QString source;
    std::optional<QString> target;
    QString displayName;
    // As branchLifecycleState reads it.
    QString state;
    // The requested scopes as the server names them.
    QStringList scopes;
    // The last operation failed and its state was kept.
    bool failed = false;
    // The number of attempts as written, when the server sent one.
    std::optional<QString> attempts;
    // When the held preparation lapses, as the server wrote it.
    std::optional<QString> preparationExpires;
    std::vector<Consent> consents;
    bool canSubmit = false;
    bool canActivate = false;
    bool canResume = false;
    bool canCancel = false;
    // A rejection proof is there and the request still waits for approvals.
    bool canReject = false;
    bool canRollback = false;

    static LinkRequestFacts of(const Json &detail);
};

// What a separation request's dialog draws, read when the request arrives.
struct SeparationRequestFacts {
    QString state;
    bool failed = false;
    std::optional<QString> preparationExpires;
    bool canResume = false;
    bool canActivate = false;
    bool canCancel = false;
    bool canRollback = false;

    static SeparationRequestFacts of(const Json &request);
};

} // namespace rarade
