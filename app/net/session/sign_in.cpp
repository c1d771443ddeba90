/*
 * Runs sign-in, device approval by an e-mailed code, and sign-out through the client. The
 * operations take a request guard before their first wait and check it after waiting, so that an
 * answer meant for an earlier context is not applied to the current one. login() settles which
 * server it is talking to, posts through postSignIn() and then stores the token. logout() runs
 * tellServerSignedOut(), keeps its failure, drops the token and only then passes the failure on.
 */
#include "app/net/session/sign_in.h"

#include "app/native/hardware_serial.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/net/api/client_seams.h"
#include "app/net/session/session_resumption.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>
#include <QUrl>

namespace rarade {

namespace {

const QString mismatchCode = QStringLiteral("office_identity_mismatch");

ApiFailure mismatch()
{
    return ApiFailure(mismatchCode);
}

ApiFailure forbidden()
{
    return ApiFailure(QStringLiteral("forbidden"), { .status = 403 });
}

// Anchors the pattern at both ends, so "[0-9]{8}" does not accept eight digits inside a longer
// text.
bool matchesWhole(const QString &pattern, const QString &text)
{
    const QRegularExpression expression(QRegularExpression::anchoredPattern(pattern));
    return expression.match(text).hasMatch();
}

bool isEmailAddress(const QString &text)
{
    return matchesWhole(QStringLiteral("[^\\s@]+@[^\\s@]+\\.[^\\s@]+"), text);
}

// The answer as an object, or "invalid_response": nothing is taken from any other value.
Json objectAnswer(Json answer)
{
    if (!answer.is_object()) {
        throw ApiFailure::invalidResponse();
    }
    return answer;
}

// The accepted answers of the owner e-mail calls never carry a token.
bool accepted(const Json &answer, const char *status)
{
    return json::text(answer, "status") == QString::fromLatin1(status)
        && !json::contains(answer, "access_token");
}

} // namespace

SignIn::SignIn(ApiClient &api, SavedSessionResumption &resumption, Options options)
    : api_(api)
    , resumption_(resumption)
    , options_(std::move(options))
    , timers_(options_.timers ? *options_.timers : TimerSource::system())
{
    // Filled in once here, so that login() can call the function without testing for null.
    if (!options_.hardwareSerial) {
        options_.hardwareSerial = [] { return native::officeHardwareSerial(); };
    }
}

bool SignIn::isLocalReviewSignIn(const QString &server, const QString &office, const Json &email) const
{
    if (!api_.loopbackDeviceReview()) {
        return false;
    }
    // An e-mail that yields no text equals neither review address, so the result is then false.
    const std::optional<QString> address = json::asText(email);
    return server == QLatin1String(loopbackReviewServer) && office == QLatin1String(loopbackReviewOffice)
        && (address == QLatin1String(reviewOwnerEmail) || address == QLatin1String(reviewLawyerEmail));
}

Task<Json> SignIn::login(Json request)
{
    const RequestGuard guard = api_.requestGuard();
    const RequestContext &context = guard.context();
    co_await api_.awaitProfileWrites();
    guard.check();
    // Has to come before the request body is built, which reads the installation secret from the
    // client.
    co_await api_.ensureInstallationProof();
    guard.check();

    // A cloud owner must also be a platform owner, and the server must equal the platform endpoint
    // as text, so even a trailing slash is a mismatch. checkOffice() has no case of its own for
    // this combination; this comparison is the one that applies.
    if (api_.cloudOwner
        && !(api_.platformOwner
            && context.server == QStringLiteral("https://") + options_.identity.trust.platformApiHost)) {
        throw mismatch();
    }
    const Json *email = json::find(request, "email");
    // A request without "email" is passed on as a null value and does not count as a review
    // sign-in, so the office is checked.
    if (!isLocalReviewSignIn(context.server, context.office, email ? *email : Json())) {
        co_await checkOffice(guard);
    }

    std::optional<QString> serial;
    // The platform owner's request carries no serial. For others the serial may still be unknown,
    // and the field is then left out of the body.
    if (!api_.platformOwner) {
        auto read = co_await options_.hardwareSerial();
        serial = std::move(read);
        guard.check();
    }

    Json body = request;
    // Written after the copy of the request, so the client's own secret replaces an entry of the
    // same name.
    body["installation_secret"] = json::toStd(api_.installationSecret());
    if (serial) {
        body["hardware_serial"] = json::toStd(*serial);
    }
    const QString path
        = api_.cloudOwner ? QStringLiteral("/auth/platform-owner/login") : QStringLiteral("/auth/login");
    auto sent = co_await postSignIn(path, std::move(body), serial.has_value(), guard);
    Json answer = objectAnswer(std::move(sent));
    guard.check();

    const Json *token = json::find(answer, "access_token");
    // A missing or null token is a valid answer: it goes back to the caller and the client's token
    // stays as it was. A token that is present but empty or not text is refused before anything is
    // stored.
    if (token && !token->is_null()) {
        const std::optional<QString> text = json::asText(*token);
        if (!text || text->isEmpty()) {
            throw ApiFailure::invalidResponse();
        }
        api_.setToken(*text);
        // setToken() has just changed the context, so the guard from the start would fail from
        // here on. The second guard covers the signed-in state while the vault is written.
        const RequestGuard signedInGuard = api_.requestGuard();
        co_await api_.persistToken(*text);
        signedInGuard.check();
        if (api_.platformOwner) {
            const Json *user = json::find(answer, "user");
            const std::optional<QString> ownerEmail = user ? json::text(*user, "email") : std::nullopt;
            // The address is remembered only when the answer names a platform owner of the very
            // office the request was made for, with an e-mail of the right shape. Otherwise the
            // sign-in still succeeds and nothing is remembered.
            if (user && user->is_object() && json::text(*user, "role") == QStringLiteral("PLATFORM_OWNER")
                && json::text(*user, "tenant_id") == context.office && ownerEmail
                && isEmailAddress(*ownerEmail)) {
                api_.signInEmail = *ownerEmail;
                try {
                    co_await api_.vault().write(QStringLiteral("platform_owner_login_email"), *ownerEmail);
                } catch (const Error &) {
                    // Only offered on the next sign-in page; the sign-in itself stands.
                }
                signedInGuard.check();
            }
        }
    }
    co_return Json(answer);
}

// Returns normally when the server may receive the sign-in and throws otherwise. A platform owner
// on the local service needs a loopback URL, and an ordinary user needs a verified office
// identity. A cloud owner matches neither branch, since login() has already compared the endpoint.
Task<> SignIn::checkOffice(RequestGuard guard)
{
    const RequestContext &context = guard.context();
    if (api_.platformOwner && !api_.cloudOwner) {
        // The platform owner's own machine: the local platform service on plain http loopback.
        const QUrl url(context.server, QUrl::StrictMode);
        // port() is -1 when the URL names no port, so a loopback URL must state one. The host is
        // compared as text, which refuses the name localhost.
        if (!url.isValid() || url.scheme() != QLatin1String("http")
            || url.host() != QLatin1String("127.0.0.1") || url.port() < 0) {
            throw mismatch();
        }
    } else if (!api_.platformOwner) {
        std::optional<Json> claims;
        bool refused = false;
        try {
            HttpTransport &http = api_.http();
            auto verified = co_await verifyOfficeAt(http, context.server, context.office, options_.identity);
            claims = std::move(verified);
        } catch (const FormatError &) {
            // Only noted here and thrown after guard.check(), so that a context changed during the
            // check is reported ahead of the mismatch.
            refused = true;
        } catch (const ApiFailure &) {
            // Such a failure already carries its own code and is passed on unchanged, not turned
            // into a transport failure.
            throw;
        } catch (const Error &) {
            // Transport failures and time-outs reach pages as the road's "offline" failure.
            throw ApiFailure::transport(std::current_exception());
        }
        guard.check();
        // The order of the two tests matters: after a refusal claims is empty and must not be
        // dereferenced.
        if (refused || json::text(*claims, "serial") == QStringLiteral("00000")) {
            throw mismatch();
        }
        // For a five-digit office the number was already handed to the check as the expected one.
        // Any other office was verified without an expectation, so the claimed "office_id" has to
        // be compared here.
        if (!matchesWhole(QStringLiteral("[0-9]{5}"), context.office)
            && json::text(*claims, "office_id") != context.office) {
            throw mismatch();
        }
    }
    guard.check();
}

Task<Json> SignIn::postSignIn(QString path, Json body, bool serialSent, RequestGuard guard)
{
    try {
        // The body is passed without std::move because the retry below needs it again.
        co_return co_await api_.post(path, body);
    } catch (const ApiFailure &failure) {
        // The retry requires that the serial is the sole refused field. If the server also names
        // another field, dropping the serial would not help, and the failure goes to the caller.
        const bool onlySerialRefused = serialSent && failure.fields().size() == 1
            && failure.unsupportedFields().contains(QStringLiteral("hardware_serial"));
        if (!onlySerialRefused) {
            throw;
        }
    }
    // The second post stands outside the handler because C++ does not allow co_await inside a
    // catch block. The guard is checked first, so that the credentials are not sent again under a
    // changed context.
    guard.check();
    body.erase("hardware_serial");
    co_return co_await api_.post(path, body);
}

Task<Json> SignIn::startOwnerDeviceEmail(QString deviceId, QString office, QString password, QString userName)
{
    if (api_.platformOwner) {
        throw forbidden();
    }
    const RequestGuard guard = api_.requestGuard();
    co_await api_.ensureInstallationProof();
    guard.check();
    Json body = Json::object();
    body["office_id"] = json::toStd(office);
    body["username"] = json::toStd(userName);
    body["password"] = json::toStd(password);
    body["device_id"] = json::toStd(deviceId);
    body["device_key"] = json::toStd(api_.deviceKey());
    body["installation_secret"] = json::toStd(api_.installationSecret());
    auto sent = co_await api_.post(QStringLiteral("/auth/owner-device/email/start"), std::move(body));
    Json answer = objectAnswer(std::move(sent));
    guard.check();
    const std::optional<QString> challenge = json::text(answer, "challenge_id");
    // The challenge is required because confirmOwnerDeviceEmail() has to send it back together
    // with the code.
    if (!accepted(answer, "email_code_sent") || !challenge) {
        throw ApiFailure::invalidResponse();
    }
    co_return Json(answer);
}

Task<Json> SignIn::confirmOwnerDeviceEmail(
    QString challengeId, QString code, QString deviceId, QString office, QString userName)
{
    if (api_.platformOwner) {
        throw forbidden();
    }
    if (!matchesWhole(QStringLiteral("[0-9]{8}"), code)) {
        throw ApiFailure(QStringLiteral("invalid_code"));
    }
    const RequestGuard guard = api_.requestGuard();
    co_await api_.ensureInstallationProof();
    guard.check();
    Json body = Json::object();
    body["office_id"] = json::toStd(office);
    body["username"] = json::toStd(userName);
    body["device_id"] = json::toStd(deviceId);
    body["device_key"] = json::toStd(api_.deviceKey());
    body["installation_secret"] = json::toStd(api_.installationSecret());
    body["challenge_id"] = json::toStd(challengeId);
    body["code"] = json::toStd(code);
    auto sent = co_await api_.post(QStringLiteral("/auth/owner-device/email/confirm"), std::move(body));
    Json answer = objectAnswer(std::move(sent));
    guard.check();
    // Comparing with true also refuses an answer that lacks the flag. Approval puts no token into
    // the client; the user still has to go through login().
    if (!accepted(answer, "approved") || json::boolean(answer, "login_again") != true) {
        throw ApiFailure::invalidResponse();
    }
    co_return Json(answer);
}

Task<> SignIn::logout()
{
    const RequestGuard guard = api_.requestGuard();
    // The failure is kept and not handled in the catch block, since discarding the token has to be
    // awaited and that is not possible there.
    std::exception_ptr failure;
    try {
        co_await tellServerSignedOut(guard);
    } catch (...) {
        failure = std::current_exception();
    }
    // If the context changed during the wait, the client may already hold the token of a newer
    // sign-in, which must not be discarded.
    if (guard.holds()) {
        // The generation is raised before the wait for the token's removal, so that operations
        // still holding an older guard fail from this point on.
        api_.bumpGeneration();
        co_await api_.discardToken();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

Task<> SignIn::tellServerSignedOut(RequestGuard guard)
{
    if (guard.context().token) {
        // The result is ignored on purpose: sign-out goes on after a resumption that answered
        // false. Only a changed context stops it.
        auto resumed = co_await resumption_.resumeSavedSession();
        (void)resumed;
        guard.check();
    }
    const QString pushKey = QStringLiteral("mobile_push_registered");
    if (api_.token()) {
        auto registered = co_await api_.vault().read(pushKey);
        if (registered == QStringLiteral("1")) {
            try {
                auto ended = api_.delete_(QStringLiteral("/mobile-push/registration"), Json::object());
                auto answer = co_await withTimeout(
                    std::move(ended), pushRegistrationLimit, "Push registration end timed out", timers_);
                (void)answer;
            } catch (const Error &error) {
                // The server drops a stale registration itself; sign-out goes on.
                qCDebug(lcSession, "ending the push registration failed: %s", error.what());
            }
            // The marker goes after a caught failure or time-out as well as after success, so the
            // next sign-out does not try to end the same registration again.
            co_await api_.vault().delete_(pushKey);
        }
    }
    if (api_.token()) {
        // A failure here leaves through logout(), which first forgets the token and then rethrows
        // it.
        auto answer = co_await api_.post(QStringLiteral("/auth/logout"), Json::object());
        (void)answer;
    }
}

} // namespace rarade
