#pragma once

#include "app/core/json.h"
#include "app/ui/strings.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>

// The maintenance request as both sides of the maintenance page read it: its technical scopes and
// reasons, its state, and which of a card's buttons a side and state allow. The states belong to
// the server; these only choose what is offered, never what is permitted.
namespace rarade::maintenance {

struct Scope {
    const char *code;
    // The catalog key of its label.
    const char *label;
    // Chosen when the request form opens.
    bool initially;
};

// In the order of the form's scope fields and of the "scopes" list sent.
inline constexpr std::array<Scope, 5> scopes { {
    { "technical_performance", "maintenancePerformance", true },
    { "connection", "maintenanceConnection", true },
    { "sync", "maintenanceSync", false },
    { "redacted_logs", "maintenanceLogs", false },
    { "approved_diagnostics", "maintenanceDiagnostics", false },
} };

struct Reason {
    const char *code;
    const char *label;
};

inline constexpr std::array<Reason, 6> reasons { {
    { "APPLICATION_SLOW", "reasonApplicationSlow" },
    { "CONNECTION_FAILURE", "reasonConnectionFailure" },
    { "SYNC_FAILURE", "reasonSyncFailure" },
    { "UPLOAD_FAILURE", "reasonUploadFailure" },
    { "SERVICE_RECOVERY", "reasonServiceRecovery" },
    { "OTHER_TECHNICAL", "reasonOtherTechnical" },
} };

// The labels of a record's "scopes" joined by " · "; a code outside the table reads
// "approvalScope". Empty when the record has no list.
QString scopeLabels(const Strings &strings, const Json &request);

// "lifecycle_state", else "status"; empty when neither is a text.
QString stateOf(const Json &request);
// The state through the catalog; a request without one reads the catalog's "status".
QString stateText(const Strings &strings, const Json &request);
// Row values of the maintenance lists: a member's text form cleaned of hidden marks, and a
// member's time as the reader's local time.
std::function<QVariant(const Json &)> shownMember(const char *key);
std::function<QVariant(const Json &)> localTimeOf(const char *key);
// A member that names a consent: a text or a number with a text form that is not empty.
bool carries(const Json &request, std::string_view key);

// What a request card offers on one side. A button that is not shown is not made; the start and
// cancel buttons stay visible while they are disabled.
struct Buttons {
    bool review = false;
    bool reject = false;
    // The diagnostic-view consent and its end go together.
    bool diagnosticView = false;
    bool start = false;
    bool startEnabled = false;
    bool close = false;
    bool cancelEnabled = false;
};
Buttons buttonsFor(const Json &request, bool staffSide);

} // namespace rarade::maintenance
