#pragma once

#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/net/api/request_context.h"
#include "app/net/office/lan_discovery.h"
#include "app/net/session/sign_in.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// The signed-in session of the application: one object around the one ApiClient, handed to every
// page. It holds the verified principal (the answer of GET "/auth/me"), says who the user is and
// what the user may do, restores a saved session at start, signs in and out, ends the session on a
// 401, counts refused branch access, reports the office machine's free disk space every 120 s, and
// closes the client's gates when disposed. Listeners connect to changed(); the application root
// shows the sign-in page while there is no principal.
namespace rarade {

class ApiClient;
class OfficeEnrollment;
class RequestGuard;
class SavedSessionResumption;

namespace native {
class OfficeDeviceBackend;
}

// What the office setup pages may learn of the office LAN. A run that must stay on loopback (the
// demo office, the previews) leaves both null and gets the silent network: no interfaces, the
// failed inventory, no servers, and not one packet sent.
struct OfficeNetwork {
    // The device inventory's view of this computer. Null: native::silentOfficeDevices.
    std::shared_ptr<native::OfficeDeviceBackend> devices;
    // LAN discovery of office servers by connection mode. Null: nothing is found.
    OfficeServerDiscovery discover;
};

struct AppSessionOptions {
    SignInOptions signIn;
    // The resumption the client's road was built with (sign-out resumes first); null: never due.
    std::shared_ptr<SavedSessionResumption> resumption;
    // The machine's drive report; null: native::officeDriveInventory.
    std::function<Task<std::optional<Json>>()> driveInventory;
    // The capacity report's 120 s timer and the office enrollment's limits. Null: the system's.
    TimerSource *timers = nullptr;
    OfficeNetwork officeNetwork;
    // The installed office machine that creates a new office (OfficeEnrollmentOptions); null on a
    // client that cannot create offices.
    std::function<Task<Json>(Json request)> provisionInstalledOffice;
    // The enrollment's stopwatch of round trips and upload speeds; null: the system's.
    std::function<std::chrono::microseconds()> stopwatch;
};

class AppSession : public QObject {
    Q_OBJECT

public:
    using Options = AppSessionOptions;

    static constexpr Milliseconds capacityInterval = std::chrono::seconds(120);

    explicit AppSession(std::unique_ptr<ApiClient> api, Options options = {});
    ~AppSession() override;

    ApiClient &api() const { return *api_; }
    SignIn &signIn() { return signIn_; }
    // The calls for joining an office, checking a candidate host and measuring uploads, over the
    // session's client with the sign-in's identity check and the session's timers.
    OfficeEnrollment &enrollment() const { return *enrollment_; }
    // Never null in either member.
    const OfficeNetwork &officeNetwork() const { return officeNetwork_; }

    const std::optional<Json> &principal() const { return principal_; }
    // Set by the sign-in page once it has signed in with remembered credentials, and by sign-out
    // and session expiry, so that no automatic sign-in follows them.
    bool autoSignInUsed = false;
    qint64 branchAccessRevision() const { return branchAccessRevision_; }
    bool disposed() const { return disposed_; }
    // True while a capacity sample is taken and sent; a tick or a new sign-in meanwhile sends none.
    bool capacitySampling() const { return capacitySampling_; }

    // Whether the principal's "permissions" list holds the name exactly (none when null or absent).
    virtual bool can(const QString &permission) const;
    // The user's "role" text, "" when absent.
    QString role() const;
    // A copy of the principal's "user" object; an empty object when there is none.
    Json user() const;
    // The user's "id" as text (a number written in decimal), "" when absent.
    QString userId() const;

    // Loads the client's saved state and, with a saved token, fetches the principal. A refused
    // fetch leaves the session signed out (a 401 or 403 also discards the token); only a failure of
    // the client's start-up run fails.
    Task<> restore();
    // Signs in and fetches the principal; a failure after the token came discards it again.
    Task<Json> login(Json request);
    // Signs out: the server is told when it can be, the remembered sign-in entries are deleted and
    // the principal is cleared in any case; the server's failure is passed on.
    virtual Task<> logout();
    // Deletes the four remembered sign-in entries at once; the first failure is the result.
    Task<> clearRememberedCredentials();
    // Stops the session's timer and the client's replays and closes both of its HTTP gates.
    void dispose();

Q_SIGNALS:
    void changed();

protected:
    void notifyListeners();
    // Sets the principal without the steps of a verified sign-in and without notifying: for the
    // in-process sessions, which are signed in from construction.
    void setPrincipal(std::optional<Json> principal);

private:
    void _acceptVerifiedPrincipal(Json principal);
    void _startCapacityReports();
    // The samples of the context the guard holds; they stop once it is no longer the client's.
    void armCapacityTimer(RequestGuard guard);
    Task<> capacitySample(RequestGuard guard);
    void clearPrincipal();
    void sessionExpired();

    std::unique_ptr<ApiClient> api_;
    std::shared_ptr<SavedSessionResumption> resumption_;
    // Made before signIn_ takes the sign-in options.
    std::unique_ptr<OfficeEnrollment> enrollment_;
    SignIn signIn_;
    OfficeNetwork officeNetwork_;
    std::function<Task<std::optional<Json>>()> driveInventory_;
    TimerSource &timers_;

    std::optional<Json> principal_;
    // Changes with every change of principal_: "still the same principal" after an await.
    quint64 principalVersion_ = 0;
    qint64 branchAccessRevision_ = 0;
    bool disposed_ = false;
    TimerHandle capacityTimer_;
    std::optional<RequestContext> capacityContext_;
    bool capacitySampling_ = false;
};

} // namespace rarade
