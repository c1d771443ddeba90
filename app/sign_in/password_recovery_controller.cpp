/*
 * Runs account recovery as a small state machine over mode_, challenge_, busy_ and done_. submit()
 * validates the current step and starts one coroutine: firstStep(), which binds the API client
 * through prepare() before it posts, or resetPassword() once a challenge is held. Both end in
 * finish(), and their errors in failed(); either one clears busy_, sets the message and emits
 * changed() so that a view can read the new state. The coroutines take the input by value, so a
 * running request keeps the values it was started with.
 */
#include "app/sign_in/password_recovery_controller.h"

#include "app/net/api/api_client.h"
#include "app/net/office/office_host_resolution.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>

namespace rarade {

namespace {

// A match anywhere in the text counts, so each pattern brings its own ^ and $. Since $ also
// accepts a trailing line break, callers trim the text first.
bool matches(const char *pattern, const QString &text)
{
    return QRegularExpression(QString::fromLatin1(pattern)).match(text).hasMatch();
}

// Both limits are themselves allowed: 12 and 256 pass, 11 and 257 do not. QString::size() counts
// UTF-16 units, so a character outside the basic plane, such as an emoji, counts as two.
constexpr int minPasswordLength = 12;
constexpr int maxPasswordLength = 256;

} // namespace

QString PasswordRecoveryRequest::initialUserName(bool platformOwner) const
{
    return platformOwner && !presetEmail.isEmpty() ? presetEmail : userName;
}

PasswordRecoveryController::PasswordRecoveryController(PageContext context, PasswordRecoveryRequest request,
    OfficeHostVerification verifyOffice, QObject *parent)
    : PageController(std::move(context), parent)
    , request_(std::move(request))
    , verifyOffice_(std::move(verifyOffice))
{
}

bool PasswordRecoveryController::platformRecovery() const
{
    return context().api().platformOwner;
}

void PasswordRecoveryController::chooseMode(Mode mode)
{
    if (busy_ || done_ || secondStep()) {
        return;
    }
    mode_ = mode;
    message_.reset();
    errors_.clear();
    // Emitted even when the mode stays the same: clicking the checked segment unchecks it in the
    // page, and the refresh that follows checks it again.
    Q_EMIT changed();
}

// Looks only at the fields the current step asks for; an empty result lets submit() go on.
QHash<PasswordRecoveryController::Field, QString> PasswordRecoveryController::validate(
    const PasswordRecoveryInput &input) const
{
    const Strings &strings = context().strings();
    QHash<Field, QString> errors;
    auto required = [&](Field field, const QString &text) {
        if (text.trimmed().isEmpty()) {
            errors.insert(field, strings(QStringLiteral("recoveryFieldRequired")));
        }
    };
    if (secondStep()) {
        if (!matches("^[0-9]{8}$", input.code.trimmed())) {
            errors.insert(Field::code, strings(QStringLiteral("recoveryCodeInvalid")));
        }
        // Counted as typed: a password is never trimmed.
        if (input.newPassword.size() < minPasswordLength || input.newPassword.size() > maxPasswordLength) {
            errors.insert(Field::newPassword, strings(QStringLiteral("recoveryPasswordLength")));
        }
        if (input.confirmation != input.newPassword) {
            errors.insert(Field::confirmation, strings(QStringLiteral("recoveryPasswordMismatch")));
        }
        return errors;
    }
    if (!platformRecovery()) {
        required(Field::officeNumber, input.officeNumber);
    }
    if (mode_ == Mode::userName) {
        if (!matches(R"(^[^\s@]+@[^\s@]+\.[^\s@]+$)", input.email.trimmed())) {
            errors.insert(Field::email, strings(QStringLiteral("recoveryEmailInvalid")));
        }
    } else {
        required(Field::userName, input.userName);
    }
    return errors;
}

QString PasswordRecoveryController::recoveryOfficeId(const PasswordRecoveryInput &input) const
{
    // The platform owner's office is the client's own value, sent as it is.
    return platformRecovery() ? request_.officeNumber : input.officeNumber.trimmed();
}

void PasswordRecoveryController::submit(const PasswordRecoveryInput &input)
{
    if (busy_ || done_) {
        return;
    }
    errors_ = validate(input);
    if (!errors_.isEmpty()) {
        Q_EMIT changed();
        return;
    }
    // Set before the coroutine starts, so that a second submit or a change of mode is turned away
    // from here on.
    busy_ = true;
    message_.reset();
    Q_EMIT changed();
    if (challenge_) {
        run(resetPassword(*challenge_, input), [this](const Error &error) { failed(error); });
    } else {
        run(firstStep(mode_, input), [this](const Error &error) { failed(error); });
    }
}

Task<> PasswordRecoveryController::prepare(QString officeId)
{
    ApiClient &api = context().api();
    if (platformRecovery()) {
        co_await untilClosed(api.configure(request_.host, officeId));
        co_return;
    }
    // No office server is asked about a number that cannot be one.
    if (!matches("^[0-9]{5}$", officeId)) {
        // validate() only asks that the number is not blank, so "1234" gets this far and ends as
        // the office-unverified message of failed().
        throw FormatError(officeSerialInvalid);
    }
    auto server = co_await untilClosed(verifyOffice_(officeId, request_.host));
    // Reached only after the check succeeded: when it throws, the client keeps the binding it had.
    co_await untilClosed(api.configure(server, officeId));
}

Task<> PasswordRecoveryController::firstStep(Mode mode, PasswordRecoveryInput input)
{
    const QString officeId = recoveryOfficeId(input);
    co_await prepare(officeId);
    ApiClient &api = context().api();
    ApiClient::WriteOptions options { .abort = abortSignal() };
    Json body = Json::object();
    body["office_id"] = json::toStd(officeId);
    if (mode == Mode::userName) {
        body["email"] = json::toStd(input.email.trimmed());
        co_await api.post(QStringLiteral("/auth/account/forgot-username"), std::move(body), options);
        done_ = true;
        const Strings &strings = context().strings();
        finish(strings(QStringLiteral("recoveryUsernameSent")));
        co_return;
    }
    body["username"] = json::toStd(input.userName.trimmed());
    body["email"] = "";
    auto answer = co_await api.post(QStringLiteral("/auth/account/forgot"), std::move(body), options);
    const std::optional<QString> challenge = json::text(answer, "challenge_id");
    if (!challenge) {
        throw ApiFailure::invalidResponse();
    }
    // Holding the challenge is what moves the controller to the second step. Nothing clears it
    // again, so after a refused code the user can submit another without repeating the first step.
    challenge_ = *challenge;
    const Strings &strings = context().strings();
    finish(strings(QStringLiteral("recoveryCodeSent")));
}

Task<> PasswordRecoveryController::resetPassword(QString challenge, PasswordRecoveryInput input)
{
    // The client stays bound to the server the first step verified.
    Json body = Json::object();
    // The office and user name are taken from the input again, so the first step's fields must
    // keep their text until the reset.
    body["office_id"] = json::toStd(recoveryOfficeId(input));
    body["username"] = json::toStd(input.userName.trimmed());
    body["challenge_id"] = json::toStd(challenge);
    body["code"] = json::toStd(input.code.trimmed());
    body["new_password"] = json::toStd(input.newPassword);
    body["confirm_password"] = json::toStd(input.confirmation);
    ApiClient::WriteOptions options { .abort = abortSignal() };
    co_await context().api().post(QStringLiteral("/auth/account/reset-password"), std::move(body), options);
    done_ = true;
    Q_EMIT secretsUsed();
    const Strings &strings = context().strings();
    finish(strings(QStringLiteral("recoveryPasswordReset")));
}

// Callers set done_ or challenge_ first, because changed() makes the page redraw from them at
// once.
void PasswordRecoveryController::finish(QString message)
{
    busy_ = false;
    message_ = std::move(message);
    Q_EMIT changed();
}

// errors_ is already empty here, since submit() got past validation; the failure shows only as the
// message.
void PasswordRecoveryController::failed(const Error &error)
{
    // Only the preparation fails with a format error: the number or the office's server did not
    // check out. Every refusal of the server reads the same, whatever its cause.
    const bool office = dynamic_cast<const FormatError *>(&error) != nullptr;
    const Strings &strings = context().strings();
    busy_ = false;
    message_
        = strings(office ? QStringLiteral("recoveryOfficeUnverified") : QStringLiteral("recoveryFailed"));
    Q_EMIT changed();
}

} // namespace rarade

#include "moc_password_recovery_controller.cpp"
