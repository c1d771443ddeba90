#pragma once

#include "app/core/clock.h"
#include "app/core/task.h"
#include "app/net/office/lan_discovery.h"
#include "app/net/session/office_identity.h"

#include <QString>
#include <QStringList>

#include <functional>

// The office server a user may send a password to: the address that proved, with the office's
// signed identity, that it serves the typed five-digit office. The platform's office directory is
// asked first; when it fails for any reason the office network decides (the typed address, else
// exactly one discovered server, in the connection mode the office registration stored). The
// sign-in page and account recovery both prepare their request with it.
namespace rarade {

class ApiClient;

// The vault entry of the connection mode ("auto", "ethernet", "wifi") the office registration stored
// for this installation; absent: "auto".
inline constexpr char officeConnectionModeKey[] = "office_connection_mode";

struct OfficeHostVerificationOptions {
    // Null: nothing is found on the office network.
    OfficeServerDiscovery discover;
    // The identity check: the trust settings (which also name the platform's endpoint and the
    // offices' zone), the clock of its validity window and its 4 s limits.
    OfficeIdentityOptions identity;
    // The directory's and the office network's limits. Null: identity.timers.
    TimerSource *timers = nullptr;
};

// The verified https origin of the office; every request goes through api.http(). Fails with
// FormatError "OFFICE_SERIAL_INVALID" before any request unless officeNumber is five digits, else
// with the office network's failure (the directory's is not reported).
Task<QString> verifiedOfficeHost(
    ApiClient &api, QString officeNumber, QString typedHost, OfficeHostVerificationOptions options);

// The signed identity of origin checked for the office number, its claims dropped.
Task<> proveOfficeIdentity(
    HttpTransport &http, QString origin, QString officeNumber, OfficeIdentityOptions options);

} // namespace rarade
