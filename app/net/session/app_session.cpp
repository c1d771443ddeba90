/*
 * Keeps the verified principal and runs what depends on it: restoring, signing in, capacity
 * reports, signing out and disposal. restore and login both fetch "/auth/me" and hand the answer
 * to _acceptVerifiedPrincipal, which binds the client to the user, starts the reports and notifies
 * the listeners. The session can change during an await, so the code holds a RequestGuard or
 * compares principalVersion_ before it acts on a result. sessionExpired and logout clear the
 * principal, while dispose also closes the client's gates.
 */
#include "app/net/session/app_session.h"

#include "app/native/drive_inventory.h"
#include "app/native/office_device_backend.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/net/api/client_seams.h"
#include "app/net/office/office_enrollment.h"
#include "app/net/session/session_resumption.h"

#include <nlohmann/json.hpp>

#include <QPointer>

#include <vector>

namespace rarade {

namespace {

const QString platformOwnerRole = QStringLiteral("PLATFORM_OWNER");

// When several deletions fail, this order decides which failure clearRememberedCredentials
// reports.
const char *const rememberedKeys[] = {
    "r42_remember_login",
    "r42_remember_office",
    "r42_remember_username",
    "r42_remember_password",
};

// Guarantees an object, so that the constructor can dereference resumption_ for signIn_ without a
// test.
std::shared_ptr<SavedSessionResumption> orNeverDue(std::shared_ptr<SavedSessionResumption> resumption)
{
    return resumption ? std::move(resumption) : std::make_shared<NeverDueResumption>();
}

// The answer of "/auth/me" as an object; anything else is not a principal.
Json principalAnswer(Json answer)
{
    if (!answer.is_object()) {
        throw ApiFailure::invalidResponse();
    }
    return answer;
}

// A null token counts as none. login then returns the answer as it is and leaves the principal
// alone.
bool hasToken(const Json &answer)
{
    const Json *token = json::find(answer, "access_token");
    return token && !token->is_null();
}

// Copies from the sign-in options instead of moving, because the constructor still hands them to
// signIn_ afterwards.
std::unique_ptr<OfficeEnrollment> enrollmentOver(ApiClient &api, const AppSessionOptions &options)
{
    OfficeEnrollment::Options enrollment;
    enrollment.identity = options.signIn.identity;
    enrollment.hardwareSerial = options.signIn.hardwareSerial;
    enrollment.provisionInstalledOffice = options.provisionInstalledOffice;
    enrollment.timers = options.timers;
    enrollment.stopwatch = options.stopwatch;
    return std::make_unique<OfficeEnrollment>(api, std::move(enrollment));
}

Task<QStringList> nothingDiscovered(QString)
{
    co_return QStringList();
}

// Each member is filled on its own, so a caller may supply just one of them.
OfficeNetwork orSilent(OfficeNetwork network)
{
    if (!network.devices) {
        network.devices = native::silentOfficeDevices();
    }
    if (!network.discover) {
        network.discover = nothingDiscovered;
    }
    return network;
}

// Failures the session drops on purpose (steps whose failure is ignored); bugs are not among them.
void ignored(const Error &error)
{
    qCDebug(lcSession, "session step failed: %s", error.what());
}

} // namespace

// Members are initialised in the order of their declaration, so api_ and resumption_ have to stay
// declared ahead of enrollment_ and signIn_, which are built from them.
AppSession::AppSession(std::unique_ptr<ApiClient> api, Options options)
    : api_(std::move(api))
    , resumption_(orNeverDue(std::move(options.resumption)))
    , enrollment_(enrollmentOver(*api_, options))
    , signIn_(*api_, *resumption_, std::move(options.signIn))
    , officeNetwork_(orSilent(std::move(options.officeNetwork)))
    , driveInventory_(std::move(options.driveInventory))
    , timers_(options.timers ? *options.timers : TimerSource::system())
{
    if (!driveInventory_) {
        driveInventory_ = [] { return native::officeDriveInventory(); };
    }
    api_->onSessionExpired = [this] { sessionExpired(); };
    api_->onBranchAccessChanged = [this] {
        ++branchAccessRevision_;
        notifyListeners();
    };
}

AppSession::~AppSession()
{
    // The timer's callback and both handlers capture this. api_ is destroyed only after this body
    // has run, so they are detached first.
    capacityTimer_.cancel();
    api_->onSessionExpired = nullptr;
    api_->onBranchAccessChanged = nullptr;
}

// --- who the user is ---

bool AppSession::can(const QString &permission) const
{
    if (!principal_) {
        return false;
    }
    const Json *permissions = json::find(*principal_, "permissions");
    if (!permissions || !permissions->is_array()) {
        return false;
    }
    const std::string wanted = json::toStd(permission);
    for (const Json &name : *permissions) {
        if (name.is_string() && name.get_ref<const std::string &>() == wanted) {
            return true;
        }
    }
    return false;
}

Json AppSession::user() const
{
    const Json *found = principal_ ? json::find(*principal_, "user") : nullptr;
    // The round brackets matter: with braces the JSON library may wrap the object in an array of
    // one element.
    return found && found->is_object() ? Json(*found) : Json::object();
}

QString AppSession::role() const
{
    return json::text(user(), "role").value_or(QString());
}

QString AppSession::userId() const
{
    // The copy must outlive id, which points into it.
    const Json found = user();
    const Json *id = json::find(found, "id");
    if (!id || id->is_null() || id->is_structured()) {
        return {};
    }
    if (id->is_string()) {
        return json::fromStd(id->get<std::string>());
    }
    return QString::fromUtf8(json::compact(*id));
}

// --- the ways in ---

Task<> AppSession::restore()
{
    co_await api_->initialize();
    if (api_->token()) {
        const RequestGuard guard = api_->requestGuard();
        std::optional<int> refusedStatus;
        try {
            auto answer = co_await api_->get(QStringLiteral("/auth/me"));
            Json principal = principalAnswer(std::move(answer));
            // Checked before the answer is accepted, so that a reply to an earlier session cannot
            // become the principal of the current one.
            guard.check();
            _acceptVerifiedPrincipal(std::move(principal));
        } catch (const ApiFailure &failure) {
            // Signed out for now; an unreachable server leaves the token for the next start.
            refusedStatus = failure.status().value_or(0);
        }
        // If the guard no longer holds, the token may belong to a newer sign-in and must not be
        // discarded.
        if (refusedStatus && guard.holds() && (*refusedStatus == 401 || *refusedStatus == 403)) {
            co_await api_->discardToken();
        }
    }
    // After a successful fetch this is a second signal, so listeners must bear changed() without a
    // change.
    notifyListeners();
}

Task<Json> AppSession::login(Json request)
{
    auto answer = co_await signIn_.login(std::move(request));
    if (hasToken(answer)) {
        const RequestGuard guard = api_->requestGuard();
        std::exception_ptr failure;
        try {
            // The previous principal goes before the fetch, so that it is never paired with the
            // new token while the answer is awaited.
            setPrincipal(std::nullopt);
            auto me = co_await api_->get(QStringLiteral("/auth/me"));
            Json principal = principalAnswer(std::move(me));
            guard.check();
            _acceptVerifiedPrincipal(std::move(principal));
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            // No half-signed-in state: the token goes again unless something else moved on.
            if (guard.holds()) {
                setPrincipal(std::nullopt);
                co_await api_->discardToken();
                notifyListeners();
            }
            std::rethrow_exception(failure);
        }
    }
    co_return Json(answer);
}

void AppSession::_acceptVerifiedPrincipal(Json principal)
{
    // Must come first: userId(), role() and user() below all read the principal set here.
    setPrincipal(std::move(principal));
    const QString office = json::text(user(), "tenant_id").value_or(QString());
    // Pending direct uploads belong to this user and office; the client replays them only while
    // direct object storage is on.
    api_->bindDirectIdentity(userId(), office);
    // The write journal belongs to an office user: from here on their core writes are journalled
    // under this user and office, and what an earlier run left journalled is replayed.
    if (role() == platformOwnerRole || !api_->token()) {
        api_->stopCoreWrites();
    } else {
        api_->bindCoreWrites(userId(), office);
    }
    _startCapacityReports();
    notifyListeners();
}

// --- the capacity report ---

void AppSession::_startCapacityReports()
{
    const RequestGuard guard = api_->requestGuard();
    // Accepting a principal again in the same context keeps the running timer and sends no extra
    // sample.
    if (capacityTimer_.isActive() && capacityContext_ == guard.context()) {
        return;
    }
    capacityTimer_.cancel();
    capacityContext_ = guard.context();
    // The old timer is already cancelled here, so a change to the platform owner also ends the
    // reports of the user before.
    if (role() == platformOwnerRole || disposed_) {
        return;
    }
    // The first sample goes out at once; the timer brings the next one after 120 s.
    launch(this, capacitySample(guard), [](const ApiFailure &failure) { ignored(failure); });
    armCapacityTimer(guard);
}

void AppSession::armCapacityTimer(RequestGuard guard)
{
    capacityTimer_ = timers_.start(capacityInterval, [this, guard] {
        // Armed again before the sample starts, so a slow sample does not shift the ticks. If one
        // takes 150 s, the tick at 120 s is dropped by capacitySampling_ and the one at 240 s
        // samples again.
        armCapacityTimer(guard);
        launch(this, capacitySample(guard), [](const ApiFailure &failure) { ignored(failure); });
    });
}

Task<> AppSession::capacitySample(RequestGuard guard)
{
    if (disposed_ || capacitySampling_) {
        co_return;
    }
    if (!guard.holds() || !principal_) {
        co_return;
    }
    capacitySampling_ = true;
    // The session may be gone when an await returns. self is then null, and no member is touched
    // any more.
    const QPointer<AppSession> self(this);
    std::exception_ptr bug;
    try {
        auto report = co_await driveInventory_();
        // An empty report means there is nothing to send. The guard is asked again because the
        // inventory may have outlasted the sign-in.
        if (self && report && guard.holds()) {
            auto answer = co_await api_->put(QStringLiteral("/continuity/host-capacity"), *report);
            (void)answer;
        }
    } catch (const Error &error) {
        // Capacity reports never reach the user.
        ignored(error);
    } catch (...) {
        bug = std::current_exception();
    }
    // Runs after failures too, which is why an unexpected exception is held back until here: a
    // flag left set would block every later sample.
    if (self) {
        capacitySampling_ = false;
    }
    if (bug) {
        std::rethrow_exception(bug);
    }
}

// --- the ways out ---

void AppSession::sessionExpired()
{
    // Set before the listeners hear of the expiry, so that a sign-in page they show does not sign
    // in again by itself.
    autoSignInUsed = true;
    setPrincipal(std::nullopt);
    // This handler cannot await, so both clean-ups are launched. The user is signed out whether
    // they succeed or not.
    launch(this, api_->discardToken(), [](const Error &error) { ignored(error); });
    launch(this, clearRememberedCredentials(), [](const Error &error) { ignored(error); });
    notifyListeners();
}

Task<> AppSession::clearRememberedCredentials()
{
    std::vector<Task<>> deletions;
    for (const char *key : rememberedKeys) {
        deletions.push_back(api_->vault().delete_(QString::fromLatin1(key)));
    }
    std::exception_ptr first;
    // Every deletion is awaited even after one has failed, so a single bad entry does not keep the
    // others from being finished.
    for (Task<> &deletion : deletions) {
        try {
            co_await std::move(deletion);
        } catch (...) {
            if (!first) {
                first = std::current_exception();
            }
        }
    }
    if (first) {
        std::rethrow_exception(first);
    }
}

Task<> AppSession::logout()
{
    autoSignInUsed = true;
    // Tells after each await whether the principal is still the one being signed out. If this is 3
    // and a login during the wait raises it to 5, the remembered entries and the principal of that
    // login are left alone.
    const quint64 before = principalVersion_;
    std::exception_ptr failure;
    try {
        co_await signIn_.logout();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure && principalVersion_ != before) {
        co_return;
    }
    if (principalVersion_ == before) {
        std::exception_ptr deletion;
        try {
            co_await clearRememberedCredentials();
        } catch (...) {
            deletion = std::current_exception();
        }
        // Compared again because the deletion awaited as well. The principal is cleared even when
        // the deletion failed.
        if (principalVersion_ == before) {
            clearPrincipal();
        }
        // A failed deletion takes precedence; the failure of the sign-out itself is reported only
        // when the entries are gone.
        if (deletion) {
            std::rethrow_exception(deletion);
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// The only place that assigns principal_, which keeps the version reliable. It also counts when
// nothing is replaced by nothing.
void AppSession::setPrincipal(std::optional<Json> principal)
{
    principal_ = std::move(principal);
    ++principalVersion_;
}

void AppSession::clearPrincipal()
{
    setPrincipal(std::nullopt);
    notifyListeners();
}

void AppSession::dispose()
{
    // Set first, so that nothing the following steps set off can still notify, and a principal
    // accepted late starts no new timer.
    disposed_ = true;
    capacityTimer_.cancel();
    api_->stopPendingUploads();
    api_->stopCoreWrites();
    api_->http().close();
    api_->objectStorageHttp().close();
    disconnect(this, &AppSession::changed, nullptr, nullptr);
}

void AppSession::notifyListeners()
{
    if (!disposed_) {
        Q_EMIT changed();
    }
}

} // namespace rarade

#include "moc_app_session.cpp"
