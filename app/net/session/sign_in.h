#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/net/session/office_identity.h"

#include <QString>

#include <functional>
#include <optional>

// Signing a user in and out of the office server through the one ApiClient, and approving a new
// device with a code e-mailed to the office owner. Before a password leaves the machine the office
// proves its signed identity (the demo office's serial "00000" is refused); the token of a sign-in is
// kept in the vault; sign-out tells the server when it can and forgets the token in any case. Every
// operation takes the request context at its start and fails "unauthorized" (403) when server,
// office, token or generation changed while it waited.
namespace rarade {

class ApiClient;
class RequestGuard;
class SavedSessionResumption;

// The loopback review build's sign-in: the server, the office and its two review accounts.
inline constexpr char loopbackReviewServer[] = "http://127.0.0.1:57841";
inline constexpr char loopbackReviewOffice[] = "00002";
inline constexpr char reviewOwnerEmail[] = "owner@review.rarade.om";
inline constexpr char reviewLawyerEmail[] = "lawyer@review.rarade.om";

struct SignInOptions {
    // The signed identity check of the office (trust settings, clock, time limits); its trust
    // settings also name the platform's public endpoint.
    OfficeIdentityOptions identity;
    // The machine's hardware serial; null: native::officeHardwareSerial.
    std::function<Task<std::optional<QString>>()> hardwareSerial;
    // The 5 s limit on telling the server that the phone push registration ends. Null: the system's.
    TimerSource *timers = nullptr;
};

class SignIn {
public:
    using Options = SignInOptions;

    static constexpr Milliseconds pushRegistrationLimit = std::chrono::seconds(5);

    // resumption is the one the client's road uses (sign-out resumes before telling the server).
    SignIn(ApiClient &api, SavedSessionResumption &resumption, Options options = {});

    // Signs in with the sign-in page's request object (to which the installation secret and, when
    // known, the hardware serial are added). Returns the server's answer; when it carries
    // "access_token" the client holds and stores that token. Fails with ApiFailure:
    // "office_identity_mismatch" when the office (or platform endpoint) is not the one claimed, or
    // the road's failure; a 422 that refuses only "hardware_serial" is retried once without it.
    Task<Json> login(Json request);

    // True only in the loopback review build, for its server, office and review accounts.
    bool isLocalReviewSignIn(const QString &server, const QString &office, const Json &email) const;

    // Asks the server to e-mail the office owner a code that approves the waiting device. Fails with
    // "forbidden" (403) for the platform owner and "invalid_response" for any answer but
    // {"status": "email_code_sent", "challenge_id": text} without "access_token".
    Task<Json> startOwnerDeviceEmail(QString deviceId, QString office, QString password, QString userName);
    // Approves the device with the e-mailed eight-digit code. Fails with "forbidden" (403) for the
    // platform owner, "invalid_code" (nothing sent) for anything but eight digits, "invalid_response"
    // for any answer but {"status": "approved", "login_again": true} without "access_token".
    Task<Json> confirmOwnerDeviceEmail(
        QString challengeId, QString code, QString deviceId, QString office, QString userName);

    // Tells the server (ending the phone push registration first when there is one) and forgets the
    // token, also when the server cannot be reached; that failure is then passed on.
    Task<> logout();

private:
    Task<> checkOffice(RequestGuard guard);
    Task<Json> postSignIn(QString path, Json body, bool serialSent, RequestGuard guard);
    Task<> tellServerSignedOut(RequestGuard guard);

    ApiClient &api_;
    SavedSessionResumption &resumption_;
    Options options_;
    TimerSource &timers_;
};

} // namespace rarade
