/*
 * Loads the joining requests into a row model, sends the owner's decisions, and keeps one joining
 * code in step with its stored copy and its expiry timer. Flows that keep a result take the
 * identity, storage key or generation before they wait, compare it afterwards and drop the result
 * when it no longer matches. Forms post through submit callbacks that run while the dialog is
 * open; the outer flow then resumes and shows the outcome. The page learns of new state through
 * changed() and inventoryChanged(), so fields are assigned before the signal goes out.
 */
#include "app/office/registration_review_controller.h"

#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/net/session/app_session.h"
#include "app/office/device_applicant.h"
#include "app/office/form_body.h"
#include "app/office/local_office_network.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/forms/record_dialog.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/page/navigator.h"
#include "app/ui/theme_arabic_dates.h"

#include <nlohmann/json.hpp>

#include <QLocale>
#include <QRegularExpression>

namespace rarade {

namespace {

// "approve" and "reject" send these in both languages: the server's audit reads English.
const char *decisionReason(const QString &action)
{
    // An action other than "approve" gets the rejection sentence, so callers must pass one of the
    // two exact words.
    return action == u"approve" ? "Owner allowed the named requesting device"
                                : "Owner rejected the named requesting device";
}

// English shows the server's word as it came, even one not listed here. Arabic has a wording for
// three states and gives an empty text for any other.
QString statusText(const QString &status, bool arabic)
{
    if (!arabic) {
        return status;
    }
    if (status == u"pending") {
        return QStringLiteral("بانتظار الموافقة");
    }
    if (status == u"approved") {
        return QStringLiteral("مقبول");
    }
    if (status == u"rejected") {
        return QStringLiteral("مرفوض");
    }
    return QString();
}

// A value of the code answer as text, whether the server wrote it as text or number.
QString answerText(const Json &record, std::string_view key)
{
    // A missing or null value, and one that is neither text nor number, such as true, becomes an
    // empty text that the patterns in setJoinCode then refuse. The number 12345 becomes "12345".
    const Json *value = json::find(record, key);
    if (!value || value->is_null()) {
        return QString();
    }
    if (value->is_string()) {
        return json::fromStd(value->get_ref<const std::string &>());
    }
    return value->is_number() ? QString::fromUtf8(json::compact(*value)) : QString();
}

// Each entry pairs a row value's name with the function that works it out from the raw request.
// The language is captured by value, so the functions do not depend on the controller's lifetime.
std::vector<RowValueSpec> requestValues(bool arabic)
{
    const auto text = [](const char *key) {
        return [key](const Json &record) { return QVariant(json::textOr(record, key)); };
    };
    return {
        { "id", text("id") },
        { "status", text("status") },
        { "statusText",
            [arabic](const Json &record) {
                return QVariant(statusText(json::textOr(record, "status"), arabic));
            } },
        { "pending",
            [](const Json &record) { return QVariant(json::textOr(record, "status") == u"pending"); } },
        { "lastIp",
            [](const Json &record) {
                // An absent address stays an invalid QVariant rather than an empty text, because
                // the page tests isValid() to decide whether a card gets its details button.
                const std::optional<QString> ip = json::text(record, "last_ip");
                return ip ? QVariant(*ip) : QVariant();
            } },
        { "name", [arabic](const Json &record) { return QVariant(deviceApplicantName(record, arabic)); } },
        { "kind",
            [arabic](
                const Json &record) { return QVariant(int(DeviceApplicant::of(record, arabic).kind)); } },
        { "serialLine",
            [arabic](
                const Json &record) { return QVariant(DeviceApplicant::of(record, arabic).serialLine); } },
    };
}

} // namespace

// The parameter is moved into the base class first, so the row model must be built from
// this->context(); the parameter of the same name has already been given away by then.
RegistrationReviewController::RegistrationReviewController(
    PageContext context, std::optional<QString> requestId, QObject *parent)
    : PageController(std::move(context), parent)
    , requestId_(std::move(requestId))
    , requests_({}, requestValues(this->context().isArabic()), this->context().strings())
{
}

// Read afresh from the API client and the session at each call. A copy taken before a wait
// therefore differs from a later one as soon as the server, office or user has changed.
RegistrationReviewController::Identity RegistrationReviewController::identity() const
{
    const ApiClient &api = context().api();
    return { api.server(), api.office(), context().session().userId() };
}

// Signals even when the value stays the same. load() relies on that: it assigns message_ directly
// and lets the closing setBusy(false) announce both changes.
void RegistrationReviewController::setBusy(bool busy)
{
    busy_ = busy;
    Q_EMIT changed();
}

void RegistrationReviewController::setMessage(QString message)
{
    message_ = std::move(message);
    Q_EMIT changed();
}

bool RegistrationReviewController::joinCodeShown() const
{
    return joinCode_ && joinCodeStorageKey();
}

void RegistrationReviewController::open()
{
    // The two tasks run independently, so a slow or failed request list does not hold back the
    // stored code. The empty handlers add no report of their own; load() sets its own message.
    run(load(), [](const ApiFailure &) {});
    run(restoreJoinCode(), [](const ApiFailure &) {});
}

Task<> RegistrationReviewController::load()
{
    // Taken before the first wait. If a second load starts while the first is waiting, loads_ goes
    // from 1 to 2; the first then finds 1 != 2 and returns without clearing busy_, which now
    // belongs to the second.
    const quint64 generation = ++loads_;
    const Identity started = identity();
    setBusy(true);
    std::optional<std::vector<Json>> loaded;
    try {
        ApiClient::GetOptions options;
        options.abort = abortSignal();
        const Json answer = co_await context().api().get(QStringLiteral("/registration/requests"), options);
        const Json *items = json::find(answer, "items");
        if (items && items->is_array()) {
            std::vector<Json> kept;
            bool whole = true;
            for (const Json &item : *items) {
                // One item that is not an object spoils the whole answer: [{...}, 5] leaves loaded
                // empty and ends in the failure message instead of a shortened list. The flag also
                // keeps textOr from being called on such an item.
                whole = whole && item.is_object();
                if (whole && (!requestId_ || json::textOr(item, "id") == *requestId_)) {
                    kept.push_back(item);
                }
            }
            // An empty list is still a whole answer, so it clears the rows and does not count as a
            // failure.
            if (whole) {
                loaded = std::move(kept);
            }
        }
    } catch (const ApiFailure &) {
    }
    // A newer load owns the page now; an answer for another session is not this owner's.
    if (generation != loads_) {
        co_return;
    }
    // Success leaves message_ alone, which lets the "Decision saved" text from review() survive
    // the reload that follows it. With a changed identity neither the rows nor the message are
    // touched, yet busy_ is still released below.
    if (still(started) && loaded) {
        requests_.reset(std::move(*loaded));
    } else if (still(started)) {
        message_ = inlineText(context().isArabic(), "تعذر تحميل الطلبات. تحقق من صلاحية المالك.",
            "Cannot load requests. Check owner authorization.");
    }
    setBusy(false);
}

QString RegistrationReviewController::joinCodeStorageKey(
    const QString &server, const QString &office, const QString &userId)
{
    // The JSON array keeps the borders between the parts: "ab" with "c" and "a" with "bc" give
    // different keys, which plain joining would not.
    const Json triple = Json::array({ json::toStd(server), json::toStd(office), json::toStd(userId) });
    return QStringLiteral("office-join-code:")
        + QString::fromLatin1(json::compact(triple).toBase64(QByteArray::Base64UrlEncoding));
}

std::optional<QString> RegistrationReviewController::joinCodeStorageKey() const
{
    const auto [server, office, userId] = identity();
    if (context().session().role() != u"OFFICE_OWNER" || server.isEmpty() || office.isEmpty()
        || userId.isEmpty()) {
        return std::nullopt;
    }
    return joinCodeStorageKey(server, office, userId);
}

Task<> RegistrationReviewController::restoreJoinCode()
{
    const std::optional<QString> key = joinCodeStorageKey();
    if (!key) {
        co_return;
    }
    std::optional<QString> stored;
    try {
        // The wait ends with the page. The AbortError clause must stand before the general one, or
        // a closed page would be treated as an unreadable entry.
        auto read = co_await untilClosed(context().api().vault().read(*key));
        stored = std::move(read);
    } catch (const AbortError &) {
        throw;
    } catch (const std::exception &) {
        // An unreadable entry is only not adopted; the owner can issue a new code.
        co_return;
    }
    // A code issued meanwhile wins.
    if (!stored || joinCode_ || joinCodeStorageKey() != key) {
        co_return;
    }
    try {
        // Text that does not parse is dropped quietly. A record that parses but has expired is
        // turned away by setJoinCode, so no expiry check is needed here.
        const Json record = json::parse(stored->toUtf8());
        if (record.is_object()) {
            setJoinCode(record, *key);
        }
    } catch (const FormatError &) {
    }
}

// Takes the issued answer as well as the stored copy. A record that fails the checks also removes
// the code that was current before, and changed() is sent either way.
void RegistrationReviewController::setJoinCode(const Json &record, const QString &key)
{
    if (joinCodeStorageKey() != key) {
        return;
    }
    // Must come before the new code is set: the old timer would otherwise clear the new code at
    // the old code's expiry.
    expiry_.cancel();
    static const QRegularExpression office(QStringLiteral("^[0-9]{5}$"));
    static const QRegularExpression code(QStringLiteral("^[0-9]{8}$"));
    JoinCode next { answerText(record, "office_number"), answerText(record, "join_code"),
        QDateTime::fromString(answerText(record, "expires_at"), Qt::ISODateWithMs) };
    // A time without a zone is the server's UTC.
    if (next.expiresAt.isValid() && next.expiresAt.timeSpec() == Qt::LocalTime) {
        // setTimeSpec relabels the time without shifting it, so a zoneless 10:00 becomes 10:00
        // UTC. Converting with toUTC would move it by this device's offset. Times written with "Z"
        // or an offset do not arrive as LocalTime and stay as parsed.
        next.expiresAt.setTimeSpec(Qt::UTC);
    }
    // One reading of the clock serves both the check and the timer, so the delay is positive
    // whenever the check passes. A code with 24 hours left starts a timer of 86400000 ms.
    const QDateTime now = context().clock().nowUtc();
    if (office.match(next.officeNumber).hasMatch() && code.match(next.code).hasMatch()
        && next.expiresAt.isValid() && next.expiresAt > now) {
        joinCode_ = std::move(next);
        expiry_ = context().timers().start(Milliseconds(now.msecsTo(joinCode_->expiresAt)), [this, key] {
            if (joinCodeStorageKey() == key) {
                joinCode_.reset();
                Q_EMIT changed();
            }
        });
    } else {
        joinCode_.reset();
    }
    Q_EMIT changed();
}

Task<> RegistrationReviewController::issueJoinCode()
{
    const std::optional<QString> key = joinCodeStorageKey();
    if (!key) {
        co_return;
    }
    const ApiClient &api = context().api();
    // Shared between this coroutine and the submit callback held by the form. It stays empty when
    // the form is closed without an issued code, and that is how the step after the form tells the
    // two outcomes apart.
    auto answer = std::make_shared<std::optional<Json>>();
    const bool arabic = context().isArabic();
    EditFormOptions options;
    options.sensitive = true;
    options.previewText = inlineText(arabic,
        "إنشاء كود صالح 24 ساعة يلغي الكود السابق. الانضمام يحتاج موافقتك على المحامي وجهازه.",
        "A new 24-hour code replaces the previous one. You must still approve each user and device.");
    // The server, office and token are captured as the form opens, not when it is submitted, so a
    // session that changes while the dialog stands is caught in submitJoinCode.
    FormSubmit submit
        = [this, started = std::tuple { api.server(), api.office(), api.token() }, key = *key, answer](
              url::QueryItems, QString) { return submitJoinCode(started, key, answer); };
    std::vector<FieldSpec> fields;
    co_await untilClosed(
        forms::editForm(host_, context(), inlineText(arabic, "كود انضمام المكتب", "Office joining code"),
            std::move(fields), std::move(submit), std::move(options)));
    if (*answer && joinCodeStorageKey() == key) {
        co_await showJoinCode();
    }
}

Task<> RegistrationReviewController::submitJoinCode(
    std::tuple<QString, QString, std::optional<QString>> started, QString key,
    std::shared_ptr<std::optional<Json>> answer)
{
    const ApiClient &api = context().api();
    if (started != std::tuple { api.server(), api.office(), api.token() }) {
        throw ApiFailure::unauthorized();
    }
    ApiClient::WriteOptions options;
    options.abort = abortSignal();
    Json issued
        = co_await context().api().post(QStringLiteral("/registration/join-code"), Json::object(), options);
    if (!issued.is_object()) {
        // The form's generic error: not a failure the server named.
        throw FormatError("invalid_response");
    }
    *answer = issued;
    // The post may have outlasted the session it began in. The code is then neither made current
    // nor written to the vault, though the form still completes.
    if (joinCodeStorageKey() != key) {
        co_return;
    }
    // Made current before the vault write, so the code can be shown even when saving it fails.
    setJoinCode(issued, key);
    // Just the three fields that setJoinCode reads are kept, not the whole answer. A missing one
    // is stored as null, which answerText later reads as empty.
    Json stored = Json::object();
    for (const char *name : { "office_number", "join_code", "expires_at" }) {
        const Json *value = json::find(issued, name);
        stored[name] = value ? *value : Json();
    }
    bool saved = true;
    try {
        co_await untilClosed(context().api().vault().write(key, QString::fromUtf8(json::compact(stored))));
    } catch (const AbortError &) {
        throw;
    } catch (const std::exception &) {
        // The server has already issued the code, so a failed write ends in a warning on the page
        // and not in a failed form.
        saved = false;
    }
    if (!saved) {
        setMessage(
            inlineText(context().isArabic(), "تعذر حفظ الكود على هذا الجهاز. انسخه قبل إغلاق هذه الشاشة.",
                "Could not save the code on this device. Copy it before closing this screen."));
    }
}

// The expiry is shown in this device's time zone, though it is compared in UTC elsewhere. In
// English 15:07 local time reads "3:07 PM".
QString RegistrationReviewController::joinCodeText(const JoinCode &code, bool arabic)
{
    const QDateTime local = code.expiresAt.toLocalTime();
    QString date, time;
    if (arabic) {
        date = WesternDigitArabicMaterial::formatDate(
            local.date(), WesternDigitArabicMaterial::DateFormat::compactDate);
        time = WesternDigitArabicMaterial::westernDigits(
            QLocale(QLocale::Arabic, QLocale::Oman).toString(local.time(), QLocale::ShortFormat));
    } else {
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        date = english.toString(local.date(), QStringLiteral("M/d/yyyy"));
        time = english.toString(local.time(), QStringLiteral("h:mm AP"));
    }
    if (arabic) {
        return QStringLiteral("رقم المكتب: ") + code.officeNumber + QLatin1Char('\n')
            + QStringLiteral("كود الربط: ") + code.code + QLatin1Char('\n') + QStringLiteral("صالح حتى: ")
            + isolatedNumbers(date) + QStringLiteral("، ") + isolatedNumbers(time);
    }
    return QStringLiteral("Office number: ") + code.officeNumber + QLatin1Char('\n')
        + QStringLiteral("Joining code: ") + code.code + QLatin1Char('\n') + QStringLiteral("Expires: ")
        + date + QStringLiteral(", ") + time;
}

Task<> RegistrationReviewController::showJoinCode()
{
    // The clock is asked again here, so a code past its expiry is not shown even if the timer has
    // yet to fire.
    if (!joinCode_ || joinCode_->expiresAt <= context().clock().nowUtc() || !joinCodeStorageKey()) {
        co_return;
    }
    const bool arabic = context().isArabic();
    auto *dialog = new RecordDialog(
        inlineText(arabic, "بيانات انضمام المحامين", "Lawyer joining details"), 380, host_);
    dialog->setObjectName(QStringLiteral("joinCodeDialog"));
    setWindowDirection(dialog, context());
    dialog->addLine(joinCodeText(*joinCode_, arabic), true);
    dialog->addButton(QStringLiteral("close"), context().strings()(QStringLiteral("close")), true);
    // The dialog deletes itself once finished, even when the page closes and the wait below is
    // given up.
    QObject::connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    dialog->open();
    co_await untilClosed(awaitDialog(dialog));
}

Task<> RegistrationReviewController::review(Json request, QString action)
{
    const bool arabic = context().isArabic();
    std::vector<FieldSpec> fields;
    // Approval needs a role, with LAWYER chosen at first. Rejection opens the same form without
    // fields, as a plain confirmation.
    if (action == u"approve") {
        const auto role = [](const char *value) {
            return std::pair { QString::fromLatin1(value), QString::fromLatin1(value) };
        };
        fields.push_back({ .key = QStringLiteral("role"),
            .label = QStringLiteral("role"),
            .required = true,
            .initial = QStringLiteral("LAWYER"),
            .options = url::QueryItems { role("LAWYER"), role("SECRETARY"), role("HR"), role("FINANCE") } });
    }
    EditFormOptions options;
    options.compactConfirmation = true;
    options.extraContent
        = [applicant = DeviceApplicant::of(request, arabic), arabic](
              QWidget *parent) -> QWidget * { return new DeviceApplicantHeader(applicant, arabic, parent); };
    FormSubmit submit = [this, id = json::textOr(request, "id"), action](url::QueryItems values, QString) {
        return submitDecision(id, action, std::move(values));
    };
    const Identity started = identity();
    auto decided = co_await untilClosed(
        forms::editForm(host_, context(), action, std::move(fields), std::move(submit), std::move(options)));
    // Leaves the page as it was when the form was given up or the identity changed meanwhile.
    if (!decided || !still(started)) {
        co_return;
    }
    setMessage(inlineText(arabic, "حُفظ القرار وسُجل في التدقيق.", "Decision saved and audited."));
    co_await load();
}

Task<> RegistrationReviewController::submitDecision(QString id, QString action, url::QueryItems values)
{
    // The id goes in as one segment: an id the path cannot hold ("..", a control character) fails
    // the form here, before anything is sent.
    const std::string verb = json::toStd(action);
    // verb is a named local because its c_str() must stay valid for the whole call. Approving
    // gives the segments registration, requests, the id, approve.
    const QString path = api::path({ "registration", "requests", api::Id { id }, verb.c_str() });
    Json body = formBody(values);
    // Set after the form's values, so the fixed sentence wins over a form value of the same name.
    body["reason"] = decisionReason(action);
    ApiClient::WriteOptions options;
    options.abort = abortSignal();
    co_await context().api().post(path, std::move(body), options);
}

void RegistrationReviewController::toggleNetworkDevices()
{
    networkShown_ = !networkShown_;
    if (!networkShown_) {
        // Raising the generation makes a running scan's answer stale, and clearing scanning_ lets
        // the next show start a new scan at once. Show, hide, show gives generations 1, 2 and 3;
        // the first scan returns to find 1 != 3.
        ++scanGeneration_;
        scanning_ = false;
        keepInventory(std::nullopt);
        Q_EMIT changed();
        return;
    }
    Q_EMIT changed();
    run(scanDevices(), [](const ApiFailure &) {});
}

Task<> RegistrationReviewController::scanDevices()
{
    if (!networkShown_ || scanning_) {
        co_return;
    }
    const quint64 generation = ++scanGeneration_;
    scanning_ = true;
    Q_EMIT changed();
    std::optional<Json> facts;
    try {
        auto answer = co_await untilClosed(
            inspectLocalOfficeNetwork(context().session().officeNetwork(), context().timers()));
        facts = std::move(answer);
    } catch (const AbortError &) {
        throw;
    } catch (const std::exception &) {
    }
    // An overtaken scan must not touch scanning_ either, since the flag may already belong to a
    // newer scan.
    if (generation != scanGeneration_) {
        co_return;
    }
    if (networkShown_) {
        if (facts) {
            keepInventory(officeInventory(*facts));
        } else {
            message_ = inlineText(context().isArabic(), "تعذر فحص الشبكة. أعد المحاولة عند الحاجة.",
                "Network scan unavailable. Retry when needed.");
        }
    }
    scanning_ = false;
    Q_EMIT changed();
}

void RegistrationReviewController::keepInventory(std::optional<Json> inventory)
{
    // Going from no inventory to none sends no signal. Otherwise devices_ is rebuilt before the
    // signal, so a listener that reads devices() sees the view matching the new inventory.
    if (inventory_ || inventory) {
        inventory_ = std::move(inventory);
        devices_.reset();
        if (inventory_) {
            devices_ = officeDevicesView(*inventory_, context().isArabic());
        }
        Q_EMIT inventoryChanged();
    }
}

Task<> RegistrationReviewController::openOfficeModule(QString module, QString title)
{
    const Json args { { "module", json::toStd(module) }, { "title", json::toStd(title) } };
    co_await untilClosed(untilPopped(context().navigator().pushNamed(QStringLiteral("ModulePage"), args)));
    // Reached once the module page has been popped, as requests may have been handled there. The
    // reload runs as its own task, so this flow ends without waiting for it.
    run(load(), [](const ApiFailure &) {});
}

} // namespace rarade

#include "moc_registration_review_controller.cpp"
