#pragma once

#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/net/http/http.h"
#include "app/net/office/office_trust.h"

#include <QDateTime>
#include <QString>

#include <chrono>
#include <optional>

// The signed office identity: before the client trusts an address as an office server it fetches
// the server's identity document (claims signed with Ed25519 under the office trust key) and checks
// that the claims name that address, the office number the user typed (when there is one) and a
// window that holds the present time.
//
// Failures are FormatError with a code as text: "OFFICE_ADDRESS_INVALID" (the address or expected
// number is unacceptable), "OFFICE_IDENTITY_UNAVAILABLE" (not 200, or more than 8192 bytes
// announced), "OFFICE_IDENTITY_INVALID" (body too long or not an object, missing or malformed
// signature, claims not an object) and "OFFICE_IDENTITY_MISMATCH" (the claims do not fit).
// Transport failures, time-outs of the 4 s limits, malformed JSON or base64 pass unchanged.
// Nothing is cached.
namespace rarade {

inline constexpr char officeIdentityPath[] = "/api/v1/registration/identity";
inline constexpr qint64 officeIdentityMaxBytes = 8192;
inline constexpr Milliseconds officeIdentityHeaderWait = std::chrono::seconds(4);
inline constexpr Milliseconds officeIdentityChunkWait = std::chrono::seconds(4);

inline constexpr char officeAddressInvalid[] = "OFFICE_ADDRESS_INVALID";
inline constexpr char officeIdentityUnavailable[] = "OFFICE_IDENTITY_UNAVAILABLE";
inline constexpr char officeIdentityInvalid[] = "OFFICE_IDENTITY_INVALID";
inline constexpr char officeIdentityMismatch[] = "OFFICE_IDENTITY_MISMATCH";

struct OfficeIdentityOptions {
    OfficeTrustSettings trust = OfficeTrustSettings::builtIn();
    // The present time of the validity window.
    const Clock *clock = &Clock::system();
    // The 4 s limits on the headers and between body chunks.
    TimerSource *timers = &TimerSource::system();
};

// True for "https://" + platformApiHost + "/offices/" + a lower-case UUID (not all zeros), port 443,
// without user information, query or fragment.
bool isCanonicalServerOfficeUri(
    const QString &address, const OfficeTrustSettings &trust = OfficeTrustSettings::builtIn());

struct SignedIdentityCheck {
    // The instant of the validity window; default now (options.clock).
    std::optional<QDateTime> at;
    // The expected office number.
    std::optional<QString> serial;
};

// True when signature (standard base64 of 64 bytes) is the Ed25519 signature of message under the
// trust key (standard base64 of 32 bytes); false for a malformed key or signature.
bool signedWithOfficeTrustKey(
    const QString &officeTrustKey, const QString &signature, const QByteArray &message);

// Checks a decoded identity document for the address origin; returns the claims object.
Json verifySignedOfficeIdentity(const Json &document, const QString &origin,
    const SignedIdentityCheck &check = {}, const OfficeIdentityOptions &options = {});

// Fetches the identity from origin through client (which must outlive the call) and verifies it
// with the expected office number the user typed.
Task<Json> verifyOfficeIdentity(
    HttpTransport &client, QString origin, QString serial, OfficeIdentityOptions options = {});
// The same for an address found on the LAN or typed without a number.
Task<Json> verifyDiscoveredOfficeIdentity(
    HttpTransport &client, QString origin, OfficeIdentityOptions options = {});

} // namespace rarade
