/*
 * Reads the account's security settings from the server and carries out the password change, the
 * save of the recovery address and mail server, and the proof of that address by code. A user
 * action is checked first, then handed to act as a coroutine, which ends in succeeded or
 * actionFailed; both clear busy_ and emit changed. Listeners hold no copy of the state: on changed
 * they read it again through the getters, so members are set before the signal. Field texts travel
 * apart from that, through settingsLoaded towards the page and secretsUsed when fields have to be
 * emptied.
 */
#include "app/sign_in/account_security_controller.h"

#include "app/net/api/api_client.h"

#include <nlohmann/json.hpp>

namespace rarade {

namespace {

// The shortest new password changePassword lets through: 11 units are refused before anything is
// sent, 12 pass.
constexpr int minPasswordLength = 12;
// One path for both directions: load reads it with GET and sendSetup writes it with PUT.
constexpr char securityPath[] = "/auth/account/security";

// Only the value true turns a flag on.
bool isTrue(const Json &answer, std::string_view key)
{
    // A missing flag gives false through value_or, so a lean answer withholds the mail settings
    // rather than offering them.
    return json::boolean(answer, key).value_or(false);
}

// A port the server holds is kept as it is, even one the page does not offer; anything that is no
// port at all counts as missing.
int portOf(const Json &answer)
{
    // A stored 2525 stays 2525, while 0, 70000 or a missing value becomes 587. The range is tested
    // on the 64-bit value, before the narrowing to int could fold a large number into a valid one.
    const std::optional<qint64> port = json::integer(answer, "smtp_port");
    return port && *port >= 1 && *port <= 65535 ? int(*port)
                                                : PlatformAccountSecurityController::startTlsPort;
}

} // namespace

PlatformAccountSecurityController::PlatformAccountSecurityController(PageContext context, QObject *parent)
    : PageController(std::move(context), parent)
{
}

// The failure handler moves the state to loaded as well, so the page does not stay in loading when
// the settings cannot be read.
void PlatformAccountSecurityController::open()
{
    setState({ Status::loading });
    // Loading holds nothing back: the page stays usable with its initial values meanwhile.
    run(load(), [this](const Error &) {
        const Strings &strings = context().strings();
        message_ = strings(QStringLiteral("securityLoadFailed"));
        setState({ Status::loaded });
        Q_EMIT changed();
    });
}

Task<> PlatformAccountSecurityController::load()
{
    ApiClient::GetOptions options { .abort = abortSignal() };
    auto answer = co_await context().api().get(QString::fromLatin1(securityPath), options);
    // Tested before any member is touched, so an answer of the wrong shape leaves the initial
    // values whole and ends in open's failure handler.
    if (!answer.is_object()) {
        throw ApiFailure::invalidResponse();
    }
    canManageMail_ = isTrue(answer, "can_manage_mail");
    verified_ = isTrue(answer, "verified");
    mailPasswordSaved_ = isTrue(answer, "smtp_password_saved");
    port_ = portOf(answer);
    // The flags and the port are already set here, so a slot of this signal that asks the getters
    // sees the new values. Unlike them, these texts are not kept in the controller; the signal is
    // their one way out.
    Q_EMIT settingsLoaded({ .recoveryEmail = json::textOr(answer, "recovery_email"),
        .smtpHost = json::textOr(answer, "smtp_host"),
        .smtpUser = json::textOr(answer, "smtp_user"),
        .sender = json::textOr(answer, "sender") });
    setState({ Status::loaded });
    Q_EMIT changed();
}

void PlatformAccountSecurityController::choosePort(int port)
{
    // Ignored while an action runs, and for a port other than 587 and 465. A different port loaded
    // from the server can therefore be kept but not chosen again once replaced.
    if (busy_ || (port != startTlsPort && port != tlsPort)) {
        return;
    }
    port_ = port;
    Q_EMIT changed();
}

// Callers test busy_ before they build the action, since this method does not test it again. The
// old message is dropped first, so that a running action is not shown beside the result of the
// last one.
void PlatformAccountSecurityController::act(Task<> action)
{
    busy_ = true;
    message_.reset();
    Q_EMIT changed();
    run(std::move(action), [this](const Error &error) { actionFailed(error); });
}

void PlatformAccountSecurityController::actionFailed(const Error &error)
{
    const Strings &strings = context().strings();
    const auto *failure = dynamic_cast<const ApiFailure *>(&error);
    // A failure that is no ApiFailure, or one that carries no status, leaves this empty and reads
    // as a connection problem. Only a status the server gave can pick one of the other texts.
    const std::optional<int> status = failure ? failure->status() : std::nullopt;
    if (!status) {
        message_ = strings(QStringLiteral("securityConnectionFailed"));
    } else if (*status == 401) {
        message_ = strings(QStringLiteral("securityWrongPassword"));
    } else if (*status == 429) {
        message_ = strings(QStringLiteral("securityTooManyAttempts"));
    } else {
        message_ = strings(QStringLiteral("securityNotCompleted"));
    }
    busy_ = false;
    Q_EMIT changed();
}

void PlatformAccountSecurityController::succeeded(QString message)
{
    message_ = std::move(message);
    busy_ = false;
    Q_EMIT changed();
}

void PlatformAccountSecurityController::changePassword(
    const QString &currentPassword, const QString &newPassword, const QString &confirmation)
{
    if (busy_) {
        return;
    }
    // Counted in UTF-16 units and compared as typed: nothing is trimmed from a password.
    if (newPassword.size() < minPasswordLength || newPassword != confirmation) {
        // The refusal stays local: busy_ is never set and secretsUsed is not emitted, so the typed
        // passwords remain in their fields for correction.
        const Strings &strings = context().strings();
        message_ = strings(QStringLiteral("securityPasswordRule"));
        Q_EMIT changed();
        return;
    }
    act(sendPasswordChange(currentPassword, newPassword));
}

// The passwords are taken by value because the coroutine goes on after changePassword has
// returned, when references to its arguments could dangle.
Task<> PlatformAccountSecurityController::sendPasswordChange(QString currentPassword, QString newPassword)
{
    Json body = Json::object();
    body["current_password"] = json::toStd(currentPassword);
    body["new_password"] = json::toStd(newPassword);
    ApiClient::WriteOptions options { .abort = abortSignal() };
    auto answer = co_await context().api().post(QStringLiteral("/auth/password"), std::move(body), options);
    // Reached only once the post has returned. When it throws, for a wrong current password say,
    // the three fields keep their text and the user can correct one of them.
    Q_EMIT secretsUsed(Secret::currentPassword | Secret::newPassword | Secret::confirmation);
    const Strings &strings = context().strings();
    // Only an explicit false selects the stale text; an answer without this boolean compares
    // unequal and counts as a plain success.
    const bool staleCopy = json::boolean(answer, "portable_cache_updated") == std::optional<bool>(false);
    succeeded(strings(staleCopy ? QStringLiteral("securityPasswordChangedStale")
                                : QStringLiteral("securityPasswordChanged")));
}

void PlatformAccountSecurityController::saveSetup(const AccountSecuritySetup &setup)
{
    if (busy_) {
        return;
    }
    // The body is completed here, before the first wait, so edits made in the fields or a new
    // port_ cannot change a save under way. Addresses and names are trimmed, the two passwords are
    // not.
    Json body = Json::object();
    body["current_password"] = json::toStd(setup.currentPassword);
    body["email"] = json::toStd(setup.email.trimmed());
    // Without the right to manage mail the keys are left out altogether, rather than sent empty.
    if (canManageMail_) {
        body["smtp_host"] = json::toStd(setup.smtpHost.trimmed());
        body["smtp_port"] = port_;
        body["smtp_user"] = json::toStd(setup.smtpUser.trimmed());
        // Empty keeps the password the server holds.
        body["smtp_password"] = json::toStd(setup.smtpPassword);
        body["sender"] = json::toStd(setup.sender.trimmed());
    }
    act(sendSetup(std::move(body)));
}

Task<> PlatformAccountSecurityController::sendSetup(Json body)
{
    ApiClient::WriteOptions options { .abort = abortSignal() };
    auto answer = co_await context().api().put(QString::fromLatin1(securityPath), std::move(body), options);
    // Sent either way: neither password may stay in its field.
    Q_EMIT secretsUsed(Secret::mailPassword | Secret::currentPassword);
    // An answer without an id is treated as a failure, since verifyEmail would have nothing to
    // send with the code. A challenge from an earlier save then stays pending.
    const std::optional<QString> challenge = json::text(answer, "challenge_id");
    if (!challenge) {
        throw ApiFailure::invalidResponse();
    }
    // A new code replaces the one pending.
    challenge_ = *challenge;
    const Strings &strings = context().strings();
    succeeded(strings(QStringLiteral("securityCodeSent")));
}

void PlatformAccountSecurityController::verifyEmail(const QString &code)
{
    // The test for a pending challenge also guards the dereference below. The id is passed on as a
    // copy, as sendVerification resets challenge_ while it runs.
    if (busy_ || !challenge_) {
        return;
    }
    act(sendVerification(*challenge_, code));
}

Task<> PlatformAccountSecurityController::sendVerification(QString challenge, QString code)
{
    Json body = Json::object();
    body["challenge_id"] = json::toStd(challenge);
    body["code"] = json::toStd(code.trimmed());
    ApiClient::WriteOptions options { .abort = abortSignal() };
    co_await context().api().post(QStringLiteral("/auth/account/verify-email"), std::move(body), options);
    Q_EMIT secretsUsed(Secret::code);
    // Both members change before succeeded emits changed, so one redraw hides the code section and
    // shows the address as verified. A refused code throws above and leaves the challenge open for
    // another try.
    challenge_.reset();
    verified_ = true;
    const Strings &strings = context().strings();
    succeeded(strings(QStringLiteral("securityEmailVerified")));
}

} // namespace rarade

#include "moc_account_security_controller.cpp"
