/*
 * Runs the registration form: it searches the local network for office servers, checks the typed
 * fields, then creates an office, connects to an existing one or asks to join it. submit picks one
 * of the three tasks, and their failures come back through failedCreation or failedConnection as a
 * status text. Searches carry a generation number so that an overtaken one cannot write its
 * results. busy_ blocks changes to the form while a submission runs, and changed tells the page to
 * read the state again.
 */
#include "app/office/office_registration_controller.h"

#include "app/core/abort.h"
#include "app/native/office_device_name.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/net/office/office_enrollment.h"
#include "app/net/office/office_host_resolution.h"
#include "app/net/office/office_tls_bootstrap.h"
#include "app/net/session/app_session.h"
#include "app/net/session/office_identity.h"
#include "app/net/session/token_vault.h"
#include "app/office/local_office_network.h"
#include "app/office/registration_consent.h"
#include "app/offline/local_files_io.h"
#include "app/sign_in/office_host_verification.h"
#include "app/ui/failure_texts.h"
#include "app/ui/forms/picked_file.h"
#include "app/ui/kit/inline_text.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <memory>

namespace rarade {

namespace {

using Field = OfficeRegistrationController::Field;

// The office's own terms could not be had: the page says so apart from every other failure.
class OfficeTermsUnavailable : public Error {
public:
    // Wraps the failure of the terms request in a type of its own, so failedConnection can tell it
    // from an ApiFailure of the registration itself.
    explicit OfficeTermsUnavailable(ApiFailure failure)
        : Error("Office terms unavailable")
        , failure(std::move(failure))
    {
    }
    ApiFailure failure;
};

// The pattern has to cover the whole text: "[0-9]{5}" accepts "12345" but not "123456" or
// "a12345".
bool matches(const QString &text, const char *pattern)
{
    const QRegularExpression expression(QRegularExpression::anchoredPattern(QString::fromLatin1(pattern)));
    return expression.match(text).hasMatch();
}

OfficeHostResolutionOptions resolutionFor(const OfficeIdentityOptions &identity)
{
    // Host resolution takes the trust and the timers of the identity check, so both work from the
    // same settings.
    OfficeHostResolutionOptions resolution;
    resolution.trust = identity.trust;
    resolution.timers = identity.timers;
    return resolution;
}

// The limits of a search: 8 seconds for the interface facts, 12 for finding servers, and at most
// 12 addresses asked for their identity. A fallback file may have up to 8192 bytes.
constexpr Milliseconds factsLimit = std::chrono::seconds(8);
constexpr Milliseconds discoveryLimit = std::chrono::seconds(12);
constexpr qsizetype verifiedAtOnce = 12;
constexpr qint64 fallbackFileLimit = 8192;

// The facts, or an empty map when they fail or take too long: the section shows nothing then.
Task<Json> factsWithin(const OfficeNetwork &network, TimerSource &timers)
{
    Json facts = Json::object();
    try {
        // A timeout or another Error leaves the empty object in place, so a search goes on without
        // the facts instead of failing with them.
        auto found = co_await withTimeout(
            inspectLocalOfficeNetwork(network, timers), factsLimit, "Network facts timed out", timers);
        if (found.is_object()) {
            facts = std::move(found);
        }
    } catch (const Error &) {
    }
    co_return facts;
}

// One address's identity, or none with the failure's text kept for the section's message.
Task<std::optional<Json>> identityOf(HttpTransport &http, QString origin, std::optional<QString> number,
    OfficeIdentityOptions options, std::shared_ptr<QStringList> failures)
{
    std::optional<Json> identity;
    try {
        // With a number the server must prove to be that office; without one it is asked which
        // office it is.
        if (number) {
            auto claims = co_await verifyOfficeIdentity(http, origin, *number, options);
            identity = std::move(claims);
        } else {
            auto claims = co_await verifyDiscoveredOfficeIdentity(http, origin, options);
            identity = std::move(claims);
        }
    } catch (const std::exception &error) {
        // One address that fails must not end the search for the others, so its exception becomes
        // a text. unverifiedDiscoveryText later reads these texts to choose its message.
        failures->append(QString::fromUtf8(error.what()));
    }
    co_return identity;
}

// The origin the fallback file names (scheme, host, a port other than the default), or none when
// the file is refused.
std::optional<QString> fallbackOrigin(const QByteArray &bytes)
{
    if (bytes.isEmpty() || bytes.size() > fallbackFileLimit) {
        return std::nullopt;
    }
    // Decoded only to find invalid UTF-8; the text itself is dropped and the parser works on the
    // bytes.
    QStringDecoder decoder(QStringDecoder::Utf8);
    (void)decoder(bytes);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    Json file;
    try {
        file = json::parse(bytes);
    } catch (const FormatError &) {
        return std::nullopt;
    }
    const Json *server = file.is_object() ? json::find(file, "server") : nullptr;
    if (!server || !server->is_string()) {
        return std::nullopt;
    }
    const QUrl url(QString::fromStdString(server->get<std::string>()), QUrl::StrictMode);
    // Only a bare https origin passes: a user name, a query, a fragment or a path other than "/"
    // refuses the file, because the result is meant to name a server and nothing else.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()
        || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment()
        || !(url.path().isEmpty() || url.path() == QLatin1String("/"))) {
        return std::nullopt;
    }
    // A missing port counts as 443 and is left out of the origin, while 8443 is kept as ":8443".
    // The same server thus gives the same text with or without its default port.
    const int port = url.port(443);
    return QStringLiteral("https://") + url.host(QUrl::FullyEncoded)
        + (port == 443 ? QString() : QStringLiteral(":") + QString::number(port));
}

} // namespace

std::optional<QString> registrationLengthProblem(
    const QString &text, int min, int max, bool secret, bool arabic)
{
    // Lengths are counted in code points, so an emoji stored as two UTF-16 units counts once. The
    // minimum ignores outer spaces unless the text is secret; the maximum counts the text as
    // typed. With a minimum of 3, " ab " has 2 and is refused as a name, but counts 4 as a secret.
    const qsizetype counted = (secret ? text : text.trimmed()).toUcs4().size();
    if (counted >= min && text.toUcs4().size() <= max) {
        return std::nullopt;
    }
    return inlineText(arabic, "الطول المطلوب ", "Required length ") + QString::number(min) + QChar(0x2013)
        + QString::number(max);
}

QString unverifiedDiscoveryText(const QStringList &failures, bool arabic)
{
    // One failure that mentions the missing trust setup is enough to choose the first message,
    // since a retry with another office number would not cure it. The match is by substring, so
    // that constant must stay part of the error's text.
    const bool untrusted = std::any_of(failures.begin(), failures.end(),
        [](const QString &why) { return why.contains(QLatin1String(officeTrustNotConfigured)); });
    return untrusted
        ? inlineText(arabic,
            "عُثر على خادم، لكن إعداد التحقق من هويته غير مكتمل في هذه النسخة. تواصل مع مسؤول المكتب؛ لن تُرسل "
            "بيانات الدخول.",
            "A server was found, but this build lacks identity verification configuration. Credentials will "
            "not be sent.")
        : inlineText(arabic, "لم يُعثر على خادم بهوية موثوقة تطابق رقم المكتب. لن تُرسل بيانات الدخول.",
            "No verified server matches this office number. Credentials will not be sent.");
}

// allowNewOffice sets the purpose of the form: with it the user may create an office or connect to
// an existing one, without it submit leads to join. The host widget is the one file picking and
// consent are given.
OfficeRegistrationController::OfficeRegistrationController(
    PageContext context, bool allowNewOffice, QWidget *host, QObject *parent)
    : PageController(std::move(context), parent)
    , allowNewOffice_(allowNewOffice)
    , host_(host)
{
}

QString OfficeRegistrationController::text(const char *arabic, const char *english) const
{
    return inlineText(context().isArabic(), arabic, english);
}

void OfficeRegistrationController::keepNetworkFacts(const Json &facts)
{
    // An empty map is a run that failed or took too long: the section shows nothing then.
    const bool known = facts.is_object() && !facts.empty();
    // The hints are replaced on each call, so facts that failed also clear those of an earlier
    // search.
    hints_.reset();
    if (known) {
        hints_ = OfficeNetworkHints::of(facts);
    }
    std::optional<Json> inventory = known ? officeInventory(facts) : std::nullopt;
    // The view is rebuilt and its version raised only when the inventory differs, so a repeated
    // search with the same devices keeps the rows already made. Nothing is emitted here;
    // discoverRun emits changed afterwards.
    if (inventory != inventory_) {
        inventory_ = std::move(inventory);
        devices_.reset();
        if (inventory_) {
            devices_ = officeDevicesView(*inventory_, context().isArabic());
        }
        ++devicesVersion_;
    }
}

// Switching to an existing office starts a search only if there are no candidates and none is
// running. Without permission for a new office the choice is ignored.
void OfficeRegistrationController::chooseNewOffice(bool newOffice)
{
    if (busy_ || !allowNewOffice_) {
        return;
    }
    newOffice_ = newOffice;
    status_.reset();
    Q_EMIT changed();
    if (!newOffice && candidates_.isEmpty() && !discovering_) {
        discover();
    }
}

void OfficeRegistrationController::setManualAddressOn(bool on)
{
    if (busy_) {
        return;
    }
    manualOn_ = on;
    Q_EMIT changed();
}

// Another connection mode makes earlier findings meaningless, so the manual switch, the office
// name and the status are cleared before a new search starts.
void OfficeRegistrationController::selectConnection(const QString &mode)
{
    if (busy_) {
        return;
    }
    // Raised at once, so a search still running for the old mode is already out of date when
    // changed is emitted; discoverRun raises it again for itself.
    ++generation_;
    connectionMode_ = mode;
    manualOn_ = false;
    discovering_ = false;
    officeName_.reset();
    status_.reset();
    Q_EMIT changed();
    discover();
}

void OfficeRegistrationController::discover()
{
    // The handler is empty because discoverRun turns its own failures into a status text and lets
    // only an abort through.
    run(discoverRun(), [](const Error &) {});
}

// One search, from browsing the network to a single verified server. It publishes the servers
// first and the interface facts afterwards, and asks current(run) after its waits before it writes
// to the form.
Task<> OfficeRegistrationController::discoverRun()
{
    // The number of this search; a later search or a change of mode raises generation_ and so
    // overtakes it.
    const int run = ++generation_;
    if (shown()) {
        discovering_ = true;
        status_.reset();
        officeName_.reset();
        candidates_.clear();
        Q_EMIT changed();
    }
    AppSession &session = context().session();
    TimerSource &timers = context().timers();
    // Awaited only at the end, after the servers' result has been published, so slow facts do not
    // hold that back.
    const Shared<Json> facts(factsWithin(session.officeNetwork(), timers));
    std::exception_ptr failure;
    try {
        QStringList found;
        // Without a browse function the list stays empty and the search ends with the message that
        // no server was found.
        if (const OfficeServerDiscovery &browse = session.officeNetwork().discover) {
            auto answered = co_await withTimeout(
                browse(connectionMode_), discoveryLimit, "Local discovery timed out", timers, abortSignal());
            for (const QString &address : answered) {
                // Drops repeated addresses but keeps the order found, so a server announced twice
                // is asked once and cannot look like two.
                if (!found.contains(address)) {
                    found.append(address);
                }
            }
        }
        if (!current(run)) {
            co_return;
        }
        // A typed number of five digits comes first, then the office the session already has. A
        // half-typed "123" is not used, and the session's number serves instead if it has five
        // digits.
        std::optional<QString> number;
        const QString typed = serialInput_.trimmed();
        if (matches(typed, "[0-9]{5}")) {
            number = typed;
        } else if (matches(session.api().office(), "[0-9]{5}")) {
            number = session.api().office();
        }
        std::optional<QString> message;
        std::optional<std::pair<QString, Json>> chosen;
        // Several servers and no number leave nothing to choose by, so no identity is asked for
        // and the user is told to enter a number.
        if (found.size() > 1 && !number) {
            message
                = text("عُثر على أكثر من خادم. أدخل رقم المكتب ثم أعد البحث لاختيار الخادم الموثوق تلقائيًا.",
                    "More than one server was found. Enter the office number and scan again to choose the "
                    "verified server.");
        } else if (!found.isEmpty()) {
            auto failures = std::make_shared<QStringList>();
            const OfficeIdentityOptions identity = session.enrollment().identity();
            std::vector<std::pair<QString, Shared<std::optional<Json>>>> checks;
            // With 15 addresses found, the first 12 are asked and the other 3 are left out.
            for (const QString &address : found.mid(0, verifiedAtOnce)) {
                checks.emplace_back(address,
                    Shared<std::optional<Json>>(
                        identityOf(session.api().http(), address, number, identity, failures)));
            }
            std::vector<std::pair<QString, Json>> verified;
            for (auto &[address, check] : checks) {
                // The checks are awaited in the order of the addresses, so verified keeps that
                // order whichever server answers first.
                auto claims = co_await untilClosed(check.get());
                if (claims) {
                    verified.emplace_back(address, std::move(*claims));
                }
            }
            // A server is chosen only when exactly one proves its identity. None or several end in
            // a message, because picking one of several could lead to the wrong server.
            if (verified.size() == 1) {
                chosen = std::move(verified.front());
            } else if (verified.empty()) {
                message = unverifiedDiscoveryText(*failures, context().isArabic());
            } else {
                message
                    = text("عُثر على أكثر من خادم موثوق لهذا المكتب. تحقق من إعدادات الخوادم قبل المتابعة.",
                        "Multiple verified servers claim this office. Check server configuration before "
                        "continuing.");
            }
        }
        if (current(run)) {
            // A chosen server replaces the whole list; otherwise the addresses stay as found, next
            // to the message.
            candidates_ = chosen ? QStringList { chosen->first } : found;
            status_ = message;
            if (found.isEmpty()) {
                status_ = text("لم يُعثر على خادم مكتب على الشبكة المحلية. تأكد من تشغيل جهاز خادم المكتب "
                               "واتصال الجهازين بنفس الشبكة. أعد البحث أو أدخل عنوان الخادم المحلي يدويًا.",
                    "No office server was found on the local network. Keep the office server running and "
                    "both devices on the same network. Retry or enter its local address manually.");
            }
            if (chosen) {
                const QString serial = json::textOr(chosen->second, "serial");
                // A typed number that differs from the server's is left in the field and only
                // reported. An empty field is filled: with "48210" from the server, typing "48211"
                // gives the message, typing nothing gives 48210.
                if (!typed.isEmpty() && typed != serial) {
                    status_
                        = text("رقم المكتب المكتوب لا يطابق الخادم المكتشف. راجع رقم مكتبك أو أدخل عنوانه "
                               "المحلي يدويًا.",
                            "The office number does not match the discovered server. Check your number or "
                            "enter its local address manually.");
                } else {
                    serialInput_ = serial;
                    const Json *name = json::find(chosen->second, "office_name");
                    officeName_ = name && name->is_string()
                        ? std::optional<QString>(QString::fromStdString(name->get<std::string>()))
                        : std::nullopt;
                    // Tells the page to put the number into its own field, since serialInput_ was
                    // set here and not by typing.
                    Q_EMIT serialFilled(serial);
                }
            }
            Q_EMIT changed();
        }
        auto known = co_await untilClosed(facts.get());
        if (current(run)) {
            keepNetworkFacts(known);
        }
    } catch (const AbortError &) {
        // An abort is no search failure, so it passes on without a status text.
        throw;
    } catch (const std::exception &) {
        // Kept and handled after the try block, where a search that was overtaken can drop it.
        failure = std::current_exception();
    }
    if (failure && current(run)) {
        bool timedOut = false;
        // Thrown again only to learn its type: a timeout gets a text of its own, and everything
        // else counts as a search that could not run.
        try {
            std::rethrow_exception(failure);
        } catch (const TimeoutError &) {
            timedOut = true;
        } catch (...) {
        }
        candidates_.clear();
        status_ = timedOut
            ? text("انتهت مهلة البحث المحلي. تحقق من الشبكة وشغّل خادم المكتب ثم أعد البحث، أو أدخل عنوانه "
                   "المحلي يدويًا.",
                "Local discovery failed or timed out. Check LAN/Wi-Fi and firewall access, then retry or "
                "enter the local server address manually.")
            : text("تعذر تنفيذ البحث على الشبكة المحلية. تحقق من اتصال LAN أو Wi-Fi وصلاحيات الشبكة في جدار "
                   "الحماية، ثم أعد البحث أو أدخل عنوان الخادم المحلي يدويًا.",
                "Local discovery failed or timed out. Check LAN/Wi-Fi and firewall access, then retry or "
                "enter the local server address manually.");
    }
    // Only the latest search may end the discovering state; an overtaken one would otherwise stop
    // the display of its successor. This changed also brings the facts kept above to the page.
    if (current(run)) {
        discovering_ = false;
        Q_EMIT changed();
    }
}

void OfficeRegistrationController::importFallback()
{
    if (busy_) {
        return;
    }
    run(importFile(), [](const Error &) {});
}

// Reads the office's address from a chosen file into the manual address. It changes the form only;
// the server is still verified when the form is submitted.
Task<> OfficeRegistrationController::importFile()
{
    std::optional<QString> path;
    // A picker that has been set takes the place of the file dialog.
    if (picker_) {
        auto picked = co_await untilClosed(picker_(host()));
        path = std::move(picked);
    } else {
        QString title = text("استيراد Office-Connection.json", "Import Office-Connection.json");
        auto picked = co_await untilClosed(
            pickFilesOnDisk(host(), std::move(title), QStringLiteral("JSON (*.json)"), false));
        if (!picked.empty()) {
            path = picked.front().path;
        }
    }
    // Nothing was chosen, so the form and its status stay as they were.
    if (!path) {
        co_return;
    }
    std::optional<QString> origin;
    try {
        auto bytes = co_await untilClosed(offline::readLocalFileUpTo(*path, fallbackFileLimit));
        // A file that cannot be read leaves origin empty, just as one whose content is refused, so
        // both end in the same message.
        origin = fallbackOrigin(bytes);
    } catch (const FileSystemError &) {
    }
    if (!shown()) {
        co_return;
    }
    if (origin) {
        manualAddress_ = *origin;
        // Turning the switch on along with the address shows the user where the imported value
        // went.
        manualOn_ = true;
        Q_EMIT changed();
    } else {
        setStatus(text("ملف الاتصال الاحتياطي غير صالح.", "Invalid fallback connection file."));
    }
}

// Unlike selectConnection, this keeps the candidates and starts no search.
void OfficeRegistrationController::setConnectionMode(const QString &mode)
{
    if (busy_) {
        return;
    }
    connectionMode_ = mode;
    Q_EMIT changed();
}

// Returns one problem for each bad field, and an empty hash when the form may be sent. Connecting
// to an existing office needs the number alone, joining needs the number and the personal fields,
// and a new office needs its name and the personal fields.
QHash<Field, QString> OfficeRegistrationController::validate(const OfficeRegistrationInput &input) const
{
    const bool arabic = context().isArabic();
    QHash<Field, QString> errors;
    auto length = [&](Field field, const QString &typed, int min, int max, bool secret = false) {
        if (const auto problem = registrationLengthProblem(typed, min, max, secret, arabic)) {
            errors.insert(field, *problem);
        }
    };
    if (!newOffice()) {
        // The lookahead refuses 00000, which five digits alone would allow.
        if (!matches(input.serial.trimmed(), "(?!00000)[0-9]{5}")) {
            errors.insert(Field::serial,
                text("أدخل رقم المكتب الصحيح من 5 أرقام", "Enter the valid 5-digit office serial"));
        }
        if (allowNewOffice_) {
            // The existing office asks for its number alone.
            return errors;
        }
    }
    if (newOffice()) {
        length(Field::officeName, input.officeName, 1, 200);
    }
    length(Field::userName, input.userName, 3, 100);
    length(Field::personName, input.personName, 1, 200);
    if (!matches(input.email.trimmed(),
            "[A-Za-z0-9.!#$%&'*+/=?^_`{|}~-]+@[A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?\\.[A-Za-z]{2,63}")) {
        errors.insert(Field::email, text("أدخل بريدك الإلكتروني الصحيح", "Enter your valid email address"));
    }
    // Measured as a secret, so outer spaces count towards the 12; the password is also sent
    // untrimmed.
    length(Field::password, input.password, 12, 256, true);
    if (input.confirmation != input.password) {
        errors.insert(Field::confirmation, text("كلمتا المرور غير متطابقتين", "Passwords do not match"));
    }
    return errors;
}

void OfficeRegistrationController::submit(const OfficeRegistrationInput &input)
{
    // requestSent_ is set once join has its answer, so the same form cannot send a second request
    // to the owner.
    if (busy_ || requestSent_) {
        return;
    }
    errors_ = validate(input);
    if (!errors_.isEmpty()) {
        Q_EMIT changed();
        return;
    }
    if (newOffice()) {
        // Checked before the form turns busy and before the terms are fetched, so without the
        // provisioner nothing leaves this computer.
        if (!context().session().enrollment().holdsOwnerProvisioner()) {
            setStatus(text("خدمة إنشاء المكتب غير متصلة بهذه النسخة بعد. يمكنك ربط مكتب قائم أو المحاولة بعد "
                           "تجهيز الخدمة.",
                "Office creation is not connected in this build yet. Connect an existing office or retry "
                "once "
                "the service is ready."));
            return;
        }
        setBusy(true);
        setStatus(text(
            "جارٍ إرسال طلب تسجيل المكتب والتحقق من تفعيله…", "Registering office and verifying activation…"));
        // The task takes its own copy of the input, because the reference given to submit may be
        // gone when the task resumes after a wait.
        run(createOffice(input), [this](const Error &error) { failedCreation(error); });
        return;
    }
    setBusy(true);
    setStatus(
        text("جارٍ العثور على المكتب والتحقق من هويته…", "Finding your office and verifying its identity…"));
    // The join purpose has no connection section: its mode stays automatic.
    const QString mode = allowNewOffice_ ? connectionMode_ : QStringLiteral("auto");
    if (allowNewOffice_) {
        // The mode is captured as it was at submission, so failedConnection advises on the
        // connection that was really tried.
        run(connectExistingOffice(input),
            [this, mode](const Error &error) { failedConnection(error, mode); });
    } else {
        run(join(input), [this, mode](const Error &error) { failedConnection(error, mode); });
    }
}

// Fetches the cloud's terms, asks for consent, then sends one request made of the consent and the
// form. An exception on the way ends in failedCreation.
Task<> OfficeRegistrationController::createOffice(OfficeRegistrationInput input)
{
    AppSession &session = context().session();
    const OfficeIdentityOptions &identity = session.enrollment().identity();
    OfficeHostResolutionOptions resolution = resolutionFor(identity);
    auto terms
        = co_await untilClosed(fetchCloudRegistrationTerms(session.api().http(), std::move(resolution)));
    auto consent = co_await consentTo(std::move(terms), false);
    // Without consent nothing is sent; the form is only freed again.
    if (!consent) {
        setBusy(false);
        co_return;
    }
    // The request starts as the consent itself, so what was agreed to travels with it.
    Json request = *consent;
    request["office_name"] = json::toStd(input.officeName.trimmed());
    request["name"] = json::toStd(input.personName.trimmed());
    // The user name travels as "email" and the typed e-mail as "recovery_email"; join uses the
    // same keys, so swapping them here would mix up sign-in name and recovery address.
    request["email"] = json::toStd(input.userName.trimmed());
    request["recovery_email"] = json::toStd(input.email.trimmed());
    request["password"] = json::toStd(input.password);
    request["confirm_password"] = json::toStd(input.confirmation);
    request["connection_mode"] = json::toStd(connectionMode_);
    request["device_name"] = json::toStd(native::defaultOfficeDeviceName());
    request["device_type"] = "computer";
    request["device_code"] = "A";
    request["os"] = "windows";
    request["app_version"] = clientVersion;
    auto created = co_await untilClosed(session.enrollment().createOffice(std::move(request)));
    // Emitted only after the creation returned. A failure skips it, so the page is not told that
    // the secrets are spent while a retry may still need them.
    Q_EMIT secretsUsed();
    setBusy(false);
    Q_EMIT completed(created);
}

// Shared by both registrations; createOffice passes false for requirePrivacy and join passes true.
// Status texts of the consent step go to the form's own status line.
Task<std::optional<Json>> OfficeRegistrationController::consentTo(Json terms, bool requirePrivacy)
{
    RegistrationConsentOptions options;
    options.requirePrivacy = requirePrivacy;
    options.showStatus = [this](QString status) { setStatus(std::move(status)); };
    co_return co_await registrationConsent(*this, host_, std::move(terms), std::move(options));
}

// Gathers the ways to reach an office, namely local discovery, the cloud and a configured address,
// and leaves the choice to resolveRegistrationOfficeHost. Both the cloud's answer and other
// addresses are given a check through proveOfficeIdentity with this serial.
Task<QString> OfficeRegistrationController::resolveExistingOffice(QString serial, QString mode)
{
    AppSession &session = context().session();
    HttpTransport &http = session.api().http();
    // A copy, since the functions below hold the options and may be called after a wait; they
    // capture the serial by value for the same reason.
    const OfficeIdentityOptions identity = session.enrollment().identity();
    const OfficeHostResolutionOptions resolution = resolutionFor(identity);
    OfficeServerDiscovery discover = session.officeNetwork().discover;
    OfficeDiscovery discoverInMode = [discover, mode] { return discover(mode); };
    CloudOfficeResolver cloud = [&http, serial, identity, resolution] {
        CloudOfficeVerification check = [&http, identity](QString origin, QString number) {
            return proveOfficeIdentity(http, std::move(origin), std::move(number), identity);
        };
        return resolveCloudOfficeHost(http, serial, std::move(check), resolution);
    };
    OfficeVerification verify = [&http, identity, serial](QString origin) {
        return proveOfficeIdentity(http, std::move(origin), serial, identity);
    };
    // A typed or imported address is tried first, also once its switch was turned off again.
    QString configured
        = manualAddress_.trimmed().isEmpty() ? session.api().server() : manualAddress_.trimmed();
    co_return co_await resolveRegistrationOfficeHost(std::move(discoverInMode), mode, std::move(cloud),
        std::move(configured), std::move(verify), resolution);
}

// The steps depend on each other: the address is configured only after it has been resolved, and
// the mode is stored only after that. If resolving fails, the API client keeps the office it had.
Task<QString> OfficeRegistrationController::configureOffice(QString serial, QString mode)
{
    ApiClient &api = context().session().api();
    auto address = co_await untilClosed(resolveExistingOffice(serial, mode));
    co_await untilClosed(api.configure(address, serial));
    QString modeKey = QString::fromLatin1(officeConnectionModeKey);
    co_await untilClosed(api.vault().write(std::move(modeKey), mode));
    co_return address;
}

Task<> OfficeRegistrationController::connectExistingOffice(OfficeRegistrationInput input)
{
    const QString serial = input.serial.trimmed();
    auto address = co_await configureOffice(serial, connectionMode_);
    setBusy(false);
    // The page receives the address that was resolved, which may differ from the one typed.
    Q_EMIT completed(Json { { "host", json::toStd(address) }, { "serial", json::toStd(serial) } });
}

// Asks an existing office for an account: connect to it, fetch its terms, get consent, send the
// request and show the owner's decision so far.
Task<> OfficeRegistrationController::join(OfficeRegistrationInput input)
{
    AppSession &session = context().session();
    ApiClient &api = session.api();
    const QString serial = input.serial.trimmed();
    const QString mode = QStringLiteral("auto");
    // Has to come before the terms are asked for, because that request names only a path and goes
    // to the office configured here.
    auto address = co_await configureOffice(serial, mode);
    Q_UNUSED(address);

    std::optional<ApiFailure> termsFailure;
    Json terms;
    try {
        // A named argument: GCC 12 may destroy a braced temporary of an awaited call twice.
        ApiClient::GetOptions options;
        // The page's abort signal goes into the request itself, so closing the page also ends the
        // request.
        options.abort = abortSignal();
        auto answer = co_await api.get(QStringLiteral("/registration/terms"), std::move(options));
        terms = std::move(answer);
    } catch (const ApiFailure &failure) {
        termsFailure = failure;
    }
    if (termsFailure) {
        // Thrown under its own type because an ApiFailure from this point would read as a refused
        // registration, although no request had been sent.
        throw OfficeTermsUnavailable(*termsFailure);
    }
    if (!terms.is_object()) {
        throw FormatError(invalidRegistrationAgreement);
    }
    auto consent = co_await consentTo(std::move(terms), true);
    if (!consent) {
        setBusy(false);
        co_return;
    }
    Json request = *consent;
    request["tenant_id"] = json::toStd(serial);
    request["email"] = json::toStd(input.userName.trimmed());
    request["recovery_email"] = json::toStd(input.email.trimmed());
    request["name"] = json::toStd(input.personName.trimmed());
    request["password"] = json::toStd(input.password);
    request["confirm_password"] = json::toStd(input.confirmation);
    request["device_key"] = json::toStd(api.deviceKey());
    request["device_name"] = json::toStd(native::defaultOfficeDeviceName());
    request["device_type"] = "computer";
    request["os"] = "windows";
    request["app_version"] = clientVersion;
    request["connection_mode"] = json::toStd(mode);
    auto answer = co_await untilClosed(session.enrollment().registerOfficeUser(std::move(request)));
    Q_EMIT secretsUsed();
    // Set after the answer arrived, so a request that failed can be submitted again.
    requestSent_ = true;
    // Only the two exact words count as a decision. Another status, or none, is shown as pending,
    // so an unexpected answer does not read as an approval.
    const QString status = json::textOr(answer, "status");
    if (status == QLatin1String("approved")) {
        setStatus(text("تمت الموافقة. ارجع إلى تسجيل الدخول.", "Approved. Return to sign in."));
    } else if (status == QLatin1String("rejected")) {
        setStatus(text("رُفض الطلب. تواصل مع مالك المكتب.", "Rejected. Contact the owner."));
    } else {
        setStatus(text("أُرسل الطلب وبانتظار موافقة مالك المكتب. لم يُسمح بالدخول بعد.",
            "Request pending owner approval. Access has not been granted."));
    }
    setBusy(false);
}

void OfficeRegistrationController::failedCreation(const Error &error)
{
    // An abort ends quietly: no status is written and busy stays as it is.
    if (dynamic_cast<const AbortError *>(&error)) {
        return;
    }
    setBusy(false);
    const auto *failure = dynamic_cast<const ApiFailure *>(&error);
    // Without an answer from the API it is unknown whether the office was created, so the text
    // asks to check the server before a retry.
    if (!failure) {
        setStatus(
            text("لم يمكن تأكيد النتيجة أو الهوية. تحقق من حالة خادم المكتب قبل إعادة المحاولة؛ لا تغيّر "
                 "كلمة المرور لمجرد انقطاع الاتصال.",
                "Creation outcome or identity could not be confirmed. Check office server status before "
                "retrying."));
        return;
    }
    // The code, not the HTTP status, picks the text. A pending registration arrives here as a
    // failure too, although the user only has to wait and continue later.
    const QString &code = failure->code();
    if (code == QLatin1String("office_registration_pending")) {
        setStatus(
            text("أُرسل طلب تسجيل المكتب وبانتظار اعتماد إدارة المنصة. لم تُرسل كلمة المرور ولم يُنشأ مكتب "
                 "محلي بعد. اضغط متابعة لاحقاً بالبيانات نفسها.",
                "Registration awaits platform approval. Password remains local; retry with the same office "
                "details."));
    } else if (code == QLatin1String("office_setup_timeout")) {
        setStatus(text("انتهت مهلة إعداد المكتب ولم يمكن تأكيد النتيجة. تحقق من حالة خادم المكتب قبل إعادة "
                       "المحاولة بالبيانات نفسها.",
            "Office setup timed out and the outcome could not be confirmed. Check the office server before "
            "retrying with the same details."));
    } else if (code == QLatin1String("office_exists") || code == QLatin1String("qa_office_exists")) {
        setStatus(text("يوجد مكتب مسجل على هذا الجهاز. ارجع لتسجيل الدخول برقمه؛ لن يُستبدل أو تُحذف بياناته.",
            "An office already exists on this device; sign in instead."));
    } else {
        setStatus(
            text("تعذر إكمال تسجيل المكتب. تحقق من اتصال الإنترنت وتوفر خدمة التسجيل وصحة البيانات. لم يتم "
                 "منح جلسة دخول.",
                "Office setup failed. Check the connection, registration service and details."));
    }
}

// Turns a failed connection or join into a status text, from the most specific cause to the least:
// terms, then an answer of the API, then a host that was not reached or not verified.
void OfficeRegistrationController::failedConnection(const Error &error, const QString &mode)
{
    if (dynamic_cast<const AbortError *>(&error)) {
        return;
    }
    setBusy(false);
    if (const auto *terms = dynamic_cast<const OfficeTermsUnavailable *>(&error)) {
        // A failure that carries a message key is shown in its own words; otherwise the general
        // text about the terms is used.
        setStatus(terms->failure.messageKey()
                ? forms::failureText(context().strings(), terms->failure)
                : text("تعذّر تحميل شروط الاستخدام وسياسة الخصوصية من المكتب. تواصل "
                       "مع مالك المكتب قبل إرسال الطلب.",
                    "The office could not supply its terms and privacy policy. "
                    "Contact the office owner before submitting."));
        return;
    }
    if (const auto *failure = dynamic_cast<const ApiFailure *>(&error)) {
        // A failure without an HTTP status counts as 0 and so gets the general text.
        const int status = failure->status().value_or(0);
        if (status == 428) {
            setStatus(text("يجب مراجعة اتفاقية منشورة قبل إرسال الطلب.",
                "Review a published agreement before submitting."));
        } else if (status == 429) {
            setStatus(text("محاولات كثيرة أو قائمة الطلبات ممتلئة. حاول لاحقًا.",
                "Too many attempts or queue full. Try later."));
        } else {
            setStatus(text("تعذر قبول الطلب. تحقق من البيانات أو تواصل مع المالك.",
                "Registration unavailable. Check details or contact the owner."));
        }
        return;
    }
    // Only a chosen local connection gets the advice about the local network. join passes "auto",
    // so its users get the text about the internet connection.
    if (mode == QLatin1String("ethernet") || mode == QLatin1String("wifi")) {
        setStatus(
            text("تعذّر الوصول إلى خادم المكتب الموثوق على الشبكة المحلية. تحقق من رقم المكتب واتصالك بشبكة "
                 "المكتب.",
                "The verified office server was not found on the local network. Check the office number and "
                "network "
                "connection."));
    } else {
        setStatus(text("تعذر الوصول إلى المكتب عبر منصة RARADE أو التحقق من هويته. تأكد من رقم المكتب واتصال "
                       "الإنترنت ثم أعد المحاولة. لم تُرسل كلمة المرور.",
            "Office not reachable through RARADE, or its identity was not verified. Check the office number "
            "and "
            "internet connection. No password was sent."));
    }
}

// Sets the status, or clears it when given none, and tells the page at once.
void OfficeRegistrationController::setStatus(std::optional<QString> status)
{
    status_ = std::move(status);
    Q_EMIT changed();
}

// Emits changed as well, so the page can lock or free its controls as soon as a submission starts
// or ends.
void OfficeRegistrationController::setBusy(bool busy)
{
    busy_ = busy;
    Q_EMIT changed();
}

} // namespace rarade

#include "moc_office_registration_controller.cpp"
