/*
 * Drives the sign-in page: it fills the fields from the client and the vault, proves the office's
 * host before a password is sent, signs in, and handles the e-mailed code of an owner whose device
 * awaits approval. Public methods are short guards that start a coroutine through launchFlow; the
 * coroutine does the waiting, mostly inside untilClosed, and passes an AbortError on so that it
 * ends with the page. Results land in members, followed by changed. A pending approval parks the
 * whole attempt in challenge_, and verifyingOwnerEmailCode later repeats the login from it. The
 * other pages are opened through functions in options_, and their results come back into the same
 * fields.
 */
#include "app/sign_in/login_controller.h"

#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/sign_in/sign_in_pages.h"
#include "app/ui/failure_texts.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>
#include <QWidget>

namespace rarade {

namespace {

// Names of the vault entries. The first is a flag: loadRememberedCredentials reads the other three
// only when it holds yes, so all four belong together.
const QString rememberLogin = QStringLiteral("r42_remember_login");
const QString rememberOffice = QStringLiteral("r42_remember_office");
const QString rememberUserName = QStringLiteral("r42_remember_username");
const QString rememberPassword = QStringLiteral("r42_remember_password");

bool matchesWhole(const char *pattern, const QString &text)
{
    // The anchored pattern must cover the whole text: 12345 matches five digits, while 123456 or
    // 12345 followed by a line break does not.
    const QRegularExpression expression(QRegularExpression::anchoredPattern(QString::fromLatin1(pattern)));
    return expression.match(text).hasMatch();
}

// An office known by its id rather than its five-digit number: an invitation's or a pairing's.
bool isOfficeId(const QString &office)
{
    // Checks length and alphabet only, 36 characters of hex digits and hyphens, so it can never
    // overlap with a five-digit number.
    return matchesWhole("[0-9a-fA-F-]{36}", office);
}

bool hasToken(const Json &answer)
{
    // A token that is present but null counts as none, just like a missing one.
    const Json *token = json::find(answer, "access_token");
    return token && !token->is_null();
}

// A page of its own when no root shows full pages.
Task<> asWindow(QWidget *page)
{
    // Set before show, because changing window flags on a visible widget hides it.
    page->setWindowFlag(Qt::Window);
    page->show();
    co_await untilDestroyed(page);
}

} // namespace

// Takes a QPointer, which turns null when the widget is deleted. A page that is already gone
// therefore completes at once, instead of waiting for a destroyed signal that cannot come any
// more.
Task<> untilDestroyed(QPointer<QWidget> page)
{
    Completion<> closed;
    if (!page) {
        closed.complete();
    } else {
        QObject::connect(page, &QObject::destroyed, [closed] { closed.complete(); });
    }
    co_await closed;
}

// The texts are taken by value since they must last across the waits; the vault is a reference and
// has to outlive the task. A failing step throws and skips those after it.
Task<> storeRememberedCredentials(
    TokenVault &vault, bool remember, QString office, QString userName, QString password)
{
    if (remember) {
        co_await vault.write(rememberOffice, office);
        co_await vault.write(rememberUserName, userName);
        co_await vault.write(rememberPassword, password);
        // The flag is written last. When a first save breaks off earlier, no flag stands and the
        // partial entries are ignored at the next start.
        co_await vault.write(rememberLogin, QStringLiteral("yes"));
    } else {
        // The flag goes first, for the mirrored reason: if a later deletion fails, what remains is
        // no longer used for a sign-in.
        co_await vault.delete_(rememberLogin);
        co_await vault.delete_(rememberOffice);
        co_await vault.delete_(rememberUserName);
        co_await vault.delete_(rememberPassword);
    }
}

// Inside the constructor the name context means the parameter, which the base initialiser has
// already moved from; this->context() reaches the member function instead. strings_ is a copy of
// its own, so that setStrings can change the language later.
LoginController::LoginController(PageContext context, Options options, QObject *parent)
    : PageController(std::move(context), parent)
    , options_(std::move(options))
    , strings_(this->context().strings())
    , platformOwner_(this->context().api().platformOwner)
{
    // With this default presenting can call showFullPage without a test. The other functions in
    // options_ may be empty and are tested where they are used.
    if (!options_.showFullPage) {
        options_.showFullPage = [](QWidget *page) { return asWindow(page); };
    }
    start();
}

void LoginController::start()
{
    ApiClient &api = context().api();
    const QString office = api.office();
    // A client's office that is neither five digits nor an id starts as an empty field, 1234 for
    // instance; the platform owner's is taken as it is.
    officeNumber_
        = platformOwner_ || matchesWhole("[0-9]{5}", office) || isOfficeId(office) ? office : QString();
    host_ = api.server();
    // Discovery is for a client without a server. host_ is set first, since discoverAtStart fills
    // it only when it is empty.
    if (!platformOwner_ && api.server().isEmpty()) {
        launchFlow(discoverAtStart());
    }
    // Set before the remembered sign-in is loaded, which compares its user name with this one and
    // gives way when they differ.
    userName_ = api.signInEmail;
    if (!platformOwner_) {
        launchFlow(loadRememberedCredentials());
    }
    deviceName_ = api.deviceLabel.isEmpty() ? QStringLiteral("RARADE windows") : api.deviceLabel;
}

void LoginController::setStrings(Strings strings)
{
    strings_ = std::move(strings);
    Q_EMIT changed();
}

// --- state ---

QString LoginController::statusText() const
{
    // The stored status is a function of the strings, not a finished text, so after setStrings the
    // same message appears in the new language.
    return status_ ? status_->text(strings_) : QString();
}

// The type wins over the class: a tablet sends C and a phone D whatever class was chosen, and any
// other type sends computerClass_.
QString LoginController::deviceCode() const
{
    if (deviceType_ == QLatin1String("tablet")) {
        return QStringLiteral("C");
    }
    if (deviceType_ == QLatin1String("phone")) {
        return QStringLiteral("D");
    }
    return computerClass_;
}

// Reads the fields as they are now. The result is more than a request: requestOwnerCode keeps it
// in challenge_, and the login after the approval sends it again. Everything typed is trimmed
// except the password, whose outer spaces may be part of it.
Json LoginController::signInBody() const
{
    const ApiClient &api = context().api();
    const bool cloudOwner = platformOwner_ && api.cloudOwner;
    Json body = Json::object();
    body["tenant_id"] = json::toStd(officeNumber_.trimmed());
    body["email"] = json::toStd(cloudOwner ? QString() : userName_.trimmed());
    body["password"] = json::toStd(password_);
    body["device_key"] = json::toStd(api.deviceKey());
    body["device_name"] = json::toStd(deviceName_.trimmed());
    body["device_type"] = json::toStd(deviceType_);
    body["device_code"] = json::toStd(deviceCode());
    body["os"] = "windows";
    body["app_version"] = clientVersion;
    return body;
}

void LoginController::togglePasswordShown()
{
    passwordShown_ = !passwordShown_;
    Q_EMIT changed();
}

void LoginController::setDeviceType(const QString &type)
{
    deviceType_ = type;
    Q_EMIT changed();
}

void LoginController::setComputerClass(const QString &computerClass)
{
    computerClass_ = computerClass;
    Q_EMIT changed();
}

void LoginController::setRememberMe(bool remember)
{
    // Without this test, setting false again would start another deletion in the vault.
    if (remember == rememberMe_) {
        return;
    }
    rememberMe_ = remember;
    Q_EMIT changed();
    // Unticking forgets the stored entries at once. Ticking stores nothing by itself; the entries
    // are written after a login that brought a token.
    if (!remember) {
        TokenVault &vault = context().api().vault();
        launchFlow(untilClosed(storeRememberedCredentials(vault, false, {}, {}, {})));
    }
}

void LoginController::setBusy(bool busy)
{
    busy_ = busy;
    Q_EMIT changed();
}

// The function is kept and called again on each statusText, possibly long after the caller has
// returned, so it must own what it captures.
void LoginController::showStatus(std::function<QString(const Strings &)> text, bool success)
{
    status_ = Status { std::move(text), success };
    Q_EMIT changed();
}

void LoginController::showError(const QString &key)
{
    showStatus([key](const Strings &strings) { return strings(key); }, false);
}

void LoginController::showSuccess(const QString &key)
{
    showStatus([key](const Strings &strings) { return strings(key); }, true);
}

void LoginController::clearStatus()
{
    status_.reset();
    Q_EMIT changed();
}

// Collects all gaps rather than stopping at the first, so the page can mark them together. With an
// office filled in, no user name and a password of two spaces, missing_ holds email and password.
// The platform owner needs the password alone. changed is emitted on success too, which removes
// earlier marks.
bool LoginController::validate()
{
    missing_.clear();
    if (!platformOwner_) {
        if (officeNumber_.trimmed().isEmpty()) {
            missing_.insert(QStringLiteral("tenantId"));
        }
        if (userName_.trimmed().isEmpty()) {
            missing_.insert(QStringLiteral("email"));
        }
    }
    if (password_.trimmed().isEmpty()) {
        missing_.insert(QStringLiteral("password"));
    }
    Q_EMIT changed();
    return missing_.isEmpty();
}

void LoginController::launchFlow(Task<> flow)
{
    // Every flow shows its own failures; what reaches here is the page going (an abort) or a bug.
    run(std::move(flow), [](const AbortError &) {});
}

// --- start of the page ---

Task<> LoginController::discoverAtStart()
{
    const OfficeServerDiscovery discover = options_.verification.discover;
    if (!discover) {
        co_return;
    }
    QStringList found;
    try {
        auto servers = co_await untilClosed(discover(QStringLiteral("auto")));
        found = std::move(servers);
    } catch (const AbortError &) {
        // Passed on, so that closing the page ends the flow instead of counting as a failed
        // discovery.
        throw;
    } catch (const std::exception &) {
        // A failed discovery leaves the host field alone.
    }
    // The field is tested again after the wait, as the user may have filled it meanwhile. Only a
    // single find is taken: with two servers the choice stays with the user.
    if (host_.isEmpty() && found.size() == 1) {
        host_ = found.front();
        Q_EMIT changed();
    }
}

Task<> LoginController::loadRememberedCredentials()
{
    TokenVault &vault = context().api().vault();
    std::optional<QString> office, userName, password;
    try {
        auto flag = co_await untilClosed(vault.read(rememberLogin));
        // A missing flag compares unequal as well, so a vault without a remembered sign-in ends
        // here without reading the password.
        if (flag != QStringLiteral("yes")) {
            co_return;
        }
        auto readOffice = co_await untilClosed(vault.read(rememberOffice));
        auto readUserName = co_await untilClosed(vault.read(rememberUserName));
        auto readPassword = co_await untilClosed(vault.read(rememberPassword));
        office = std::move(readOffice);
        userName = std::move(readUserName);
        password = std::move(readPassword);
    } catch (const AbortError &) {
        throw;
    } catch (const Error &) {
        // An unreadable remembered sign-in leaves the page as it is.
        co_return;
    }
    // Used only as a complete set with a five-digit office; entries that hold an office id of 36
    // characters end here.
    if (!office || !userName || !password || !matchesWhole("[0-9]{5}", *office)) {
        co_return;
    }
    // A field already filled with something else wins. With 12345 on the page and 54321 in the
    // vault nothing is taken over; an empty field is no conflict.
    if ((!officeNumber_.isEmpty() && officeNumber_ != *office)
        || (!userName_.isEmpty() && userName_ != *userName)) {
        co_return;
    }
    // A password typed while the vault was being read is not overwritten, and the box is then left
    // as it was.
    if (password_.isEmpty()) {
        officeNumber_ = *office;
        userName_ = *userName;
        password_ = *password;
        rememberMe_ = true;
        Q_EMIT changed();
    }
    AppSession &session = context().session();
    // The mark lives in the session, not in this controller, so a sign-in page opened later in the
    // same session, after a sign-out for example, does not sign in by itself again.
    if (!session.autoSignInUsed) {
        session.autoSignInUsed = true;
        // Set before the signal, so a receiver that answers by calling frameDrawn at once finds
        // it.
        autoSignInScheduled_ = true;
        Q_EMIT frameWanted();
    }
}

void LoginController::frameDrawn()
{
    if (!autoSignInScheduled_) {
        return;
    }
    // Cleared before anything else, so later frames do nothing.
    autoSignInScheduled_ = false;
    // Tested again because time has passed since the scheduling: the user may have unticked the
    // box, or the session may already have a principal.
    if (rememberMe_ && !context().session().principal()) {
        submit();
    }
}

// --- sign-in ---

void LoginController::submit()
{
    if (busy_) {
        return;
    }
    launchFlow(submitting());
}

Task<> LoginController::submitting()
{
    // Comes before validate, so the demo opens without a user name or a password.
    if (!platformOwner_ && officeNumber_.trimmed() == QLatin1String("00000")) {
        co_await openingPublicDemo();
        co_return;
    }
    if (!validate()) {
        co_return;
    }
    AppSession &session = context().session();
    ApiClient &api = context().api();
    const QString office = officeNumber_.trimmed();
    const QString userName = userName_.trimmed();
    const bool review
        = session.signIn().isLocalReviewSignIn(api.server(), office, Json(json::toStd(userName)));
    // In this mode only a sign-in that the session recognises as the local review one goes on, and
    // the client's own server replaces whatever the host field held.
    if (api.loopbackDeviceReview()) {
        if (!review) {
            showError(QStringLiteral("signInReviewOnly"));
            co_return;
        }
        host_ = api.server();
    }
    // An office id has no number to resolve or prove: the sign-in itself checks, before the password
    // goes, that the signed identity at the host names that office.
    const bool byOfficeId = !platformOwner_ && isOfficeId(office);
    // Holds for an ordinary office such as 12345. It is false for the platform owner, for a local
    // review sign-in and for an office id; those go on with the host as it stands.
    const bool verifyOffice = !platformOwner_ && !review && !byOfficeId;
    if (verifyOffice) {
        setBusy(true);
        // Stays empty both when no host was found and when the search threw, so the two end in the
        // same message.
        std::optional<QString> verified;
        try {
            auto found = co_await untilClosed(verifiedOfficeHost(api, office, host_, options_.verification));
            verified = std::move(found);
        } catch (const AbortError &) {
            throw;
        } catch (const std::exception &) {
            // Shown below whatever failed: the password stays on this machine.
        }
        // Released so that the early return below leaves a usable page. On success it is set again
        // further down, with no wait in between.
        setBusy(false);
        if (!verified) {
            showError(QStringLiteral("signInCannotVerify"));
            co_return;
        }
        // From here on the verified host replaces the typed one, and the identity check and
        // configure both use it.
        host_ = *verified;
        Q_EMIT changed();
    }
    // Matters mostly for the ways that skipped the verification. The platform owner's office is
    // not asked for by validate, so an empty one is first noticed here.
    if (host_.trimmed().isEmpty() || office.isEmpty()) {
        showError(QStringLiteral("signInNotConfigured"));
        co_return;
    }

    setBusy(true);
    clearStatus();
    bool identityRefused = false;
    // A coroutine may not wait inside a catch handler, and a 401 needs a wait to clear the stored
    // entries. The exception is therefore kept and sorted out after the block.
    std::exception_ptr failure;
    try {
        if (verifyOffice) {
            // The host proved itself above; the check runs again right before the password goes.
            try {
                co_await untilClosed(
                    proveOfficeIdentity(api.http(), host_, office, options_.verification.identity));
            } catch (const AbortError &) {
                throw;
            } catch (const std::exception &) {
                identityRefused = true;
            }
        }
        if (!identityRefused) {
            // Reached only when the proof has held or was not required. If configure throws, login
            // is skipped and the password is not sent.
            co_await untilClosed(api.configure(host_, officeNumber_));
            // Taken once and kept: the password stored below is read from this body, so it is the
            // one the server accepted, even if the field has changed during the login.
            const Json body = signInBody();
            const bool remember = remembering();
            auto answer = co_await untilClosed(session.login(body));
            if (hasToken(answer)) {
                try {
                    // Called with remember false too, in which case it deletes older entries. A
                    // pending approval has no token and stores nothing yet.
                    co_await untilClosed(storeRememberedCredentials(api.vault(), remember, office, userName,
                        json::text(body, "password").value_or(QString())));
                } catch (const AbortError &) {
                    throw;
                } catch (const Error &) {
                    // The sign-in stands; only the next start asks again.
                }
            }
            // Any answer empties the field, a pending approval included. When login throws, this
            // is skipped and the password stays for another try, unless the status was 401.
            password_.clear();
            Q_EMIT changed();
            const QString deviceId = json::textOr(answer, "device_id");
            if (json::text(answer, "status") == QStringLiteral("pending_approval")) {
                // The code is offered only if the server says so and names the device, since the
                // request needs its id. Otherwise the page just reports that the device is
                // registered.
                if (json::boolean(answer, "owner_email_verification_available") == true
                    && !deviceId.isEmpty()) {
                    co_await requestOwnerCode(body, deviceId);
                } else {
                    showSuccess(QStringLiteral("deviceRegistered"));
                }
            }
        }
    } catch (const AbortError &) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }

    // Noted in the handler and acted on below it, where waiting is allowed again.
    bool unauthorized = false;
    if (identityRefused) {
        showError(QStringLiteral("signInCannotVerify"));
    } else if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const ApiFailure &apiFailure) {
            // For an office id the host's identity is checked during the sign-in, so a mismatch
            // arrives as an API failure; it gets the same text as a failed proof of a numbered
            // office.
            if (byOfficeId && apiFailure.code() == QLatin1String("office_identity_mismatch")) {
                showError(QStringLiteral("signInCannotVerify"));
            } else {
                // A copy for the closure, which is still called after the exception object is
                // gone.
                const ApiFailure shown = apiFailure;
                showStatus(
                    [shown](const Strings &strings) { return forms::loginFailureText(strings, shown); },
                    false);
            }
            unauthorized = apiFailure.status() == 401;
        } catch (const std::exception &) {
            showError(QStringLiteral("startupStorageError"));
        }
    }
    // The refused password is removed from the vault too; otherwise the next start would load it
    // and send it again by itself.
    if (unauthorized) {
        try {
            co_await untilClosed(session.clearRememberedCredentials());
        } catch (const AbortError &) {
            throw;
        } catch (const Error &) {
            // The box is unticked all the same; the next sign-in rewrites or forgets the entries.
        }
        rememberMe_ = false;
        password_.clear();
    }
    // Each outcome of the attempt passes here, failures included; only an abort skips it, when the
    // page is going anyway.
    setBusy(false);
}

// Runs inside submitting, with busy_ already set, and handles only an ApiFailure. Anything else
// travels up into the catch of submitting, which shows it and releases the page.
Task<> LoginController::requestOwnerCode(Json body, QString deviceId)
{
    SignIn &signIn = context().session().signIn();
    // The password of the held attempt: the field was emptied once the answer came.
    const QString password = json::textOr(body, "password");
    std::optional<ApiFailure> refused;
    try {
        auto sent = co_await untilClosed(signIn.startOwnerDeviceEmail(
            deviceId, json::textOr(body, "tenant_id"), password, userName_.trimmed()));
        const Json *lifetime = json::find(sent, "expires_in_seconds");
        // The default holds when the answer gives no number. A fraction is cut off: 90.5 becomes
        // 90 seconds.
        qint64 seconds = defaultCodeLifetime.count();
        if (lifetime && lifetime->is_number()) {
            seconds = qint64(lifetime->get<double>());
        }
        // Keeps the complete body, password included, because the login has to be repeated after
        // the approval while the field is already empty. The deadline is in the clock's elapsed
        // time: at 100 seconds with a lifetime of 600 it is 700, and verifyingOwnerEmailCode
        // compares against the same clock.
        challenge_ = OwnerEmailChallenge { body, json::textOr(sent, "challenge_id"), deviceId,
            context().clock().elapsed() + std::chrono::seconds(seconds) };
        code_.clear();
        showSuccess(QStringLiteral("signInCodeSent"));
    } catch (const ApiFailure &failure) {
        refused = failure;
    }
    if (refused) {
        if (refused->status() == 503) {
            showError(QStringLiteral("signInEmailUnavailable"));
        } else {
            const ApiFailure shown = *refused;
            showStatus([shown](const Strings &strings) { return forms::failureText(strings, shown); }, false);
        }
    }
}

// --- the owner's e-mailed code ---

void LoginController::verifyOwnerEmailCode()
{
    if (busy_ || !challenge_) {
        return;
    }
    launchFlow(verifyingOwnerEmailCode());
}

Task<> LoginController::verifyingOwnerEmailCode()
{
    const QString code = code_.trimmed();
    // A slip in typing is caught without a request, and the challenge stays, so the code can be
    // corrected.
    if (!matchesWhole("[0-9]{8}", code)) {
        showError(QStringLiteral("signInCodeFormat"));
        co_return;
    }
    // The exact deadline already counts as expired. The challenge is dropped, so a new code takes
    // a new sign-in.
    if (context().clock().elapsed() >= challenge_->expiresAt) {
        challenge_.reset();
        code_.clear();
        showError(QStringLiteral("signInCodeExpired"));
        co_return;
    }
    setBusy(true);
    AppSession &session = context().session();
    // A copy, because returnToSignIn has no busy test and may reset challenge_ while this flow is
    // waiting.
    const OwnerEmailChallenge challenge = *challenge_;
    const QString office = json::textOr(challenge.body, "tenant_id");
    const QString userName = json::textOr(challenge.body, "email");
    const bool remember = remembering();
    // Divides the flow in two: before the confirmation a failure concerns the code, after it the
    // code has done its work and only the login is left.
    bool approved = false;
    std::exception_ptr failure;
    try {
        auto confirmed = co_await untilClosed(session.signIn().confirmOwnerDeviceEmail(
            challenge.challengeId, code, challenge.deviceId, office, userName));
        Q_UNUSED(confirmed);
        approved = true;
        // Sends the held body again, now for an approved device.
        auto answer = co_await untilClosed(session.login(challenge.body));
        if (!hasToken(answer)) {
            // Thrown although the server refused nothing: an approval without a token then takes
            // the same way as a failed login, with approved already true.
            throw ApiFailure(QStringLiteral("device_approval_pending"));
        }
        try {
            co_await untilClosed(storeRememberedCredentials(context().api().vault(), remember, office,
                userName, json::textOr(challenge.body, "password")));
        } catch (const AbortError &) {
            throw;
        } catch (const Error &) {
            // The sign-in stands; only the next start asks again.
        }
        challenge_.reset();
        code_.clear();
        password_.clear();
        clearStatus();
    } catch (const AbortError &) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const ApiFailure &apiFailure) {
            // Tested before the status, since a 400 from the repeated login says nothing about the
            // code. The challenge is dropped and the user is asked to sign in again.
            if (approved) {
                challenge_.reset();
                code_.clear();
                showError(QStringLiteral("signInApprovedRetry"));
            } else if (apiFailure.status() == 400) {
                // The challenge stays, so another code can be entered until the deadline.
                showError(QStringLiteral("signInCodeRefused"));
            } else {
                const ApiFailure shown = apiFailure;
                showStatus(
                    [shown](const Strings &strings) { return forms::failureText(strings, shown); }, false);
            }
        } catch (const std::exception &) {
            showError(QStringLiteral("startupStorageError"));
        }
    }
    setBusy(false);
}

// Drops the held attempt with its password. Office and user name stay, but the password has to be
// typed again.
void LoginController::returnToSignIn()
{
    challenge_.reset();
    code_.clear();
    clearStatus();
}

// --- the doors of the page ---

void LoginController::openPublicDemo()
{
    if (busy_ || platformOwner_) {
        return;
    }
    launchFlow(openingPublicDemo());
}

Task<> LoginController::openingPublicDemo()
{
    // Without a function for the demo nothing happens, unlike the doors below, which then show a
    // page of their own.
    if (options_.openPublicDemo) {
        co_await untilClosed(options_.openPublicDemo());
    }
}

void LoginController::present(QWidget *page)
{
    launchFlow(presenting(page));
}

Task<> LoginController::presenting(QWidget *page)
{
    co_await untilClosed(options_.showFullPage(page));
}

Task<> LoginController::presentingNotInThisBuild()
{
    // The context is given strings_, here and for the other doors, so that the opened page speaks
    // the language chosen on this one.
    co_await presenting(notInThisBuildFullPage(context().withStrings(strings_)));
}

void LoginController::openRecovery()
{
    if (busy_) {
        return;
    }
    launchFlow(openingRecovery());
}

Task<> LoginController::openingRecovery()
{
    if (!options_.openRecovery) {
        co_await presentingNotInThisBuild();
        co_return;
    }
    // Hands over what is typed so far, as starting values; nothing comes back from recovery into
    // these fields.
    const RecoveryStart start { officeNumber_, userName_, host_, platformOwner_, context().api().signInEmail,
        options_.verification };
    co_await untilClosed(options_.openRecovery(context().withStrings(strings_), start));
}

void LoginController::openOfficeRegistration(bool allowCreate)
{
    if (busy_) {
        return;
    }
    launchFlow(openingOfficeRegistration(allowCreate));
}

Task<> LoginController::openingOfficeRegistration(bool allowCreate)
{
    if (!options_.openOfficeRegistration) {
        co_await presentingNotInThisBuild();
        co_return;
    }
    auto result
        = co_await untilClosed(options_.openOfficeRegistration(context().withStrings(strings_), allowCreate));
    // A result is taken over only when creating was allowed, and a page closed without one changes
    // nothing.
    if (!allowCreate || !result) {
        co_return;
    }
    host_ = json::textOr(*result, "host");
    officeNumber_ = json::textOr(*result, "serial");
    // The user name is replaced only if the answer has an email, whereas host and office number
    // are set in any case.
    if (const auto email = json::text(*result, "email")) {
        userName_ = *email;
    }
    Q_EMIT changed();
    if (json::boolean(*result, "qa_only") == true) {
        // A copy, so the message keeps naming the created office even if the field is edited
        // later.
        const QString serial = officeNumber_;
        showStatus(
            [serial](const Strings &strings) {
                const QString text = strings(QStringLiteral("signInQaOfficeCreated"));
                // Only the Arabic text names the office number.
                return text.contains(QLatin1String("%1")) ? text.arg(serial) : text;
            },
            true);
    }
    // Comes after the fields and the status, so a receiver finds the new office already in place.
    Q_EMIT officeCreated();
}

void LoginController::openConnectionSetup()
{
    if (busy_) {
        return;
    }
    launchFlow(openingConnectionSetup());
}

Task<> LoginController::openingConnectionSetup()
{
    if (!options_.openConnectionSetup) {
        co_await presentingNotInThisBuild();
        co_return;
    }
    auto address = co_await untilClosed(options_.openConnectionSetup(context().withStrings(strings_), host_));
    // No address means the page was left without a choice, and the host stays.
    if (address) {
        host_ = *address;
        Q_EMIT changed();
    }
}

void LoginController::useOwnerInvitation()
{
    if (busy_) {
        return;
    }
    launchFlow(openingOwnerInvitation());
}

Task<> LoginController::openingOwnerInvitation()
{
    // launchFlow takes a task without a value; this wrapper lets go of the result so that
    // usingOwnerInvitation can be started from a button.
    auto accepted = co_await usingOwnerInvitation();
    Q_UNUSED(accepted);
}

// Gives true only when an invitation has filled the fields. It does not sign in: the password is
// still to be typed and submitted.
Task<bool> LoginController::usingOwnerInvitation()
{
    if (!options_.openJoinLink) {
        co_await presentingNotInThisBuild();
        co_return false;
    }
    auto result = co_await untilClosed(options_.openJoinLink(context().withStrings(strings_)));
    if (!result) {
        co_return false;
    }
    host_ = json::textOr(*result, "host");
    // If this is an id of 36 characters rather than a number, submitting recognises it and skips
    // the search for a host, using the one set just above.
    officeNumber_ = json::textOr(*result, "office_id");
    userName_ = json::textOr(*result, "email");
    showSuccess(QStringLiteral("signInOfficeIdentified"));
    co_return true;
}

void LoginController::switchLanguage()
{
    if (options_.switchLanguage) {
        options_.switchLanguage();
    }
}

} // namespace rarade

#include "moc_login_controller.cpp"
