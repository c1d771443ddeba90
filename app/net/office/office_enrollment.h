#pragma once

#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/net/session/office_identity.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

// The client's special calls for joining and creating an office, setting up the office network,
// remote maintenance and consented diagnostics. Some talk to a server the client is not configured
// for yet (an invitation's office, a candidate host), some add the installation's proof to a
// registration, one hands the creation of a new office to the installed office machine, and the
// diagnostic ones measure transfers with fixed synthetic payloads. Calls that take the request
// context fail ApiFailure "unauthorized" (403) when it changed while they waited.
namespace rarade {

class ApiClient;

// A pasted invitation link: the office's origin, the invited e-mail (trimmed, lower case) and the
// join token.
struct OfficeInvite {
    QString origin;
    QString email;
    QString token;
};

// "https://host/#qv_join=<43 URL-safe characters>&email=<address>" (or http): no user information,
// no query (not even a bare "?"), the path exactly "/". The fragment's pieces are read as a query
// string: empty pieces and pieces starting with "=" are skipped, a later key replaces an earlier
// one, "+" is a space, a "%" without two hex digits stays literal, and a piece that is not UTF-8
// once decoded spoils the link; the keys must then be exactly those two. The origin leaves out
// the scheme's default port (443, 80).
std::optional<OfficeInvite> parseOfficeInviteLink(const QString &text);

// The link the owner hands to an employee for the office at origin (an https address; its path is
// dropped): the host in lower case, the e-mail trimmed, lower-cased and query-encoded. Throws
// FormatError "Invalid office invitation origin" (a bad token too) or "Invalid office invitation
// email". parseOfficeInviteLink reads back what it writes.
QString createOfficeInviteLink(const QString &origin, const QString &email, const QString &token);

struct OfficeEnrollmentOptions {
    // The signed identity check of an office (trust settings, clock, its own limits).
    OfficeIdentityOptions identity;
    // The installed office machine that creates a new office: the creation request in, an object
    // with "host", "serial" and "office_id" out; its failures are ApiFailure values. Null on a client
    // that cannot create offices (the demo): createOffice then fails "office_registry_unavailable".
    std::function<Task<Json>(Json request)> provisionInstalledOffice;
    // The machine's hardware serial; null: native::officeHardwareSerial.
    std::function<Task<std::optional<QString>>()> hardwareSerial;
    // Runs the calls' own time limits; null: the system's.
    TimerSource *timers = nullptr;
    // A monotonic stopwatch in microseconds for round trips and upload speeds; null: the system's.
    std::function<std::chrono::microseconds()> stopwatch;
};

class OfficeEnrollment {
public:
    using Options = OfficeEnrollmentOptions;

    static constexpr Milliseconds inviteWait = std::chrono::seconds(6);
    static constexpr qint64 inviteMaxBytes = 4096;
    static constexpr Milliseconds candidateWait = std::chrono::seconds(4);
    static constexpr qint64 candidateMaxBytes = 4096;
    static constexpr Milliseconds uploadSampleLimit = std::chrono::seconds(12);
    static constexpr Milliseconds diagnosticLimit = std::chrono::seconds(10);
    static constexpr qint64 diagnosticPayloadBytes = 262144;

    // api must outlive the object and every call.
    explicit OfficeEnrollment(ApiClient &api, Options options = {});

    // Whether createOffice can reach an installed office machine (the demo's client cannot), and
    // the identity check that the pages of registration verify an office with.
    bool holdsOwnerProvisioner() const { return bool(options_.provisionInstalledOffice); }
    const OfficeIdentityOptions &identity() const { return options_.identity; }

    // What the invitation's office says of it: {"office_id", "office_name", "device_approved": false,
    // "user_authenticated": false, "host": the link's origin, "email": the link's e-mail}. Fails
    // "invalid_response" (422) for a text that is no invitation link, the server-address failures for its
    // origin, and "invalid_response" for any other answer or failure.
    Task<Json> inspectOfficeInvite(QString link);
    // Whether the candidate answers "/health/live" at its root as the office service:
    // {"reachable", "office_identity_verified": false, "rtt_ms" when the body was read}. Fails only
    // with the server-address failures, before anything is sent.
    Task<Json> inspectCandidateOfficeHost(QString address);
    // Three uploads of 256 KiB of zero bytes to the signed-in office, one after another, and their
    // speeds in megabits per second, sorted, with their median.
    Task<Json> measureOfficeUpload();
    // Completes when the server answered its diagnostic probe.
    Task<> diagnosticProbe();
    // GET, or POST of payload (at most 256 KiB), of path under "/api/v1"; the answer's length.
    Task<qint64> diagnosticTransfer(QString path, std::optional<QByteArray> payload = std::nullopt);
    // GET (or POST of {} with a new idempotency key when write) of an allowed maintenance path
    // through the request road, with the maintenance token and second-factor proof. Any other path
    // fails "forbidden" (403) without a request.
    Task<Json> maintenanceRequest(QString path, bool write, QString token, QString proof);
    // Sends a registration, with the installation's proof and the hardware serial, to the office
    // whose signed identity matches its "tenant_id"; returns the accepted answer. An answer that
    // would sign the user in fails "invalid_response".
    Task<Json> registerOfficeUser(Json request);
    // Has the installed office machine create the office, checks the new office's signed identity
    // and points the client at it; returns the machine's result.
    Task<Json> createOffice(Json request);

private:
    std::chrono::microseconds now() const { return options_.stopwatch(); }

    ApiClient &api_;
    Options options_;
};

} // namespace rarade
