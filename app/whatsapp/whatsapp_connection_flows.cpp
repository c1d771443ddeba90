/*
 * Links the office's WhatsApp number, polls the server until the link settles, removes it, and
 * opens the setup forms and the settings page. The connection record, host widget, abort signal
 * and guarded actions belong to the shared WhatsAppAssistantState; only the watch timer and its
 * deadline live here. Public calls start coroutines, and after a wait the flows check
 * state_.shown() before they use the page again, as it may have closed meanwhile. Removing and
 * saving both need a confirmed password before anything is written.
 */
#include "app/whatsapp/whatsapp_connection_flows.h"
#include "app/whatsapp/whatsapp_settings.h"

#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/ask_dialog.h"
#include "app/whatsapp/sending_workflow_panel.h"
#include "app/whatsapp/whatsapp_assistant_state.h"
#include "app/whatsapp/whatsapp_card.h"

#include <nlohmann/json.hpp>

namespace rarade {

namespace {

const QString connectionPath = QStringLiteral("/channels/whatsapp/assistant/connection");

} // namespace

// Any one sign is enough: with "configured" and "ready" both false, a "phone_id" of "123" still
// counts as linked. connectionConfigured looks at one flag only, so the two can differ on the same
// record.
bool hasLinkedAccount(const Json &connection)
{
    return json::boolean(connection, "configured") == true || json::boolean(connection, "ready") == true
        || !forms::textForm(json::find(connection, "phone_id")).isEmpty();
}

bool connectionConfigured(const Json &connection)
{
    return json::boolean(connection, "configured") == true;
}

bool ownsWhatsAppConnection(const QString &role)
{
    return role == u"OFFICE_OWNER" || role == u"PLATFORM_OWNER";
}

WhatsAppConnectionFlows::WhatsAppConnectionFlows(WhatsAppAssistantState &state)
    : QObject(&state)
    , state_(state)
{
}

WhatsAppWorkflowSeams WhatsAppConnectionFlows::seams() const
{
    WhatsAppWorkflowSeams seams;
    seams.confirmPassword = state_.options().confirmPassword;
    return seams;
}

void WhatsAppConnectionFlows::connectOfficeNumber()
{
    // The task goes through run and not through the guarded action, so a busy page does not refuse
    // it. Errors that connectNow does not handle itself are dropped here.
    state_.run(connectNow(), [](const Error &) {});
}

Task<> WhatsAppConnectionFlows::connectNow()
{
    const PageContext &context = state_.context();
    Json answer;
    try {
        ApiClient::GetOptions options;
        options.abort = state_.abortSignal();
        Json read = co_await context.api().get(
            QStringLiteral("/channels/whatsapp/signup/availability"), std::move(options));
        answer = std::move(read);
    } catch (const ApiFailure &failure) {
        if (state_.shown()) {
            // The status is shown when the failure has one, otherwise its code: a 503 adds "(503)"
            // to the text.
            const QString why = failure.status() ? QString::number(*failure.status()) : failure.code();
            context.notice(state_.host(),
                context.text(u"تعذر التحقق من توفر ربط Meta", u"Could not check Meta availability")
                    + QStringLiteral(" (") + why + QLatin1Char(')'));
        }
        co_return;
    }
    if (!state_.shown()) {
        co_return;
    }
    // Anything but an explicit true stops here, so an answer without "available" gives the notice
    // too.
    if (json::boolean(answer, "available") != true) {
        context.notice(state_.host(),
            context.text(
                u"يلزم إكمال إعداد WhatsApp Business في المنصة أولًا. بعد تفعيله يمكنك ربط رقم المكتب هنا.",
                u"The platform WhatsApp Business setup must be completed before linking an office number."));
        co_return;
    }
    easyConnect();
}

void WhatsAppConnectionFlows::easyConnect()
{
    state_.action([this] { return easyConnectNow(); });
}

Task<> WhatsAppConnectionFlows::easyConnectNow()
{
    const bool opened = co_await startBusinessCoexistence(state_, state_.context(), seams());
    if (opened && state_.shown()) {
        watchConnection();
    }
}

// Starting again replaces a running watch and its deadline. The first read comes one interval
// later; steps of 5000 ms over 600000 ms make about 120 reads at most.
void WhatsAppConnectionFlows::watchConnection()
{
    watch_.cancel();
    deadline_ = state_.context().clock().nowUtc().addMSecs(watchFor.count());
    watch_ = state_.context().timers().start(watchEvery, [this] { tick(); });
}

void WhatsAppConnectionFlows::tick()
{
    // Returning without setting a new timer is what ends the watch, both for a closed page and
    // after the deadline.
    if (!state_.shown() || state_.context().clock().nowUtc() > deadline_) {
        return;
    }
    // The next tick does not wait for this read.
    watch_ = state_.context().timers().start(watchEvery, [this] { tick(); });
    // A failed read is ignored: the timer is already set, so the next tick tries again.
    state_.run(watchRead(), [](const Error &) {});
}

Task<> WhatsAppConnectionFlows::watchRead()
{
    ApiClient::GetOptions options;
    options.abort = state_.abortSignal();
    Json answer = co_await state_.context().api().get(connectionPath, std::move(options));
    if (!state_.shown() || !answer.is_object()) {
        co_return;
    }
    // Worked out before the answer is moved into the state, because it must not be read after
    // that.
    const bool settled
        = json::boolean(answer, "ready") == true || json::boolean(answer, "support_required") == true;
    state_.setConnection(std::move(answer));
    // tick has already set the next timer, so ending the watch means cancelling it.
    if (settled) {
        watch_.cancel();
    }
}

// The question and the password can each stop the removal, and the page must still be shown after
// both. Awaiting the guarded action keeps this task open until the removal has ended, which
// removeFromSettings needs to time its signal.
Task<> WhatsAppConnectionFlows::removeOfficeConnection()
{
    const PageContext context = state_.context();
    Question question { .name = "wa-remove-connection",
        .title = context.text(u"حذف ربط رقم المكتب؟", u"Remove office number connection?"),
        .confirm = context.text(u"حذف", u"Remove"),
        .cancel = context.strings()(QStringLiteral("cancel")) };
    const bool yes = co_await state_.untilClosed(askQuestion(state_.host(), context, std::move(question)));
    if (!yes || !state_.shown()) {
        co_return;
    }
    const SharePasswordCheck &check = state_.options().confirmPassword;
    if (!check) {
        co_return;
    }
    const bool confirmed = co_await state_.untilClosed(check(state_.host(), context));
    if (!confirmed || !state_.shown()) {
        co_return;
    }
    WhatsAppAssistantState::Operation removal = [this] { return removeNow(); };
    co_await state_.actionAwaited(std::move(removal));
}

void WhatsAppConnectionFlows::removeFromSettings()
{
    // The object is passed as a parameter because a coroutine keeps its parameters in its frame,
    // while captures of this temporary lambda would be gone after the first suspension.
    // removalEnded also follows when the user declined, since removeOfficeConnection then simply
    // returns.
    state_.run([](WhatsAppConnectionFlows &flows) -> Task<> {
        co_await flows.removeOfficeConnection();
        emit flows.removalEnded();
    }(*this));
}

Task<> WhatsAppConnectionFlows::removeNow()
{
    ApiClient::WriteOptions options;
    options.abort = state_.abortSignal();
    co_await state_.context().api().write(QStringLiteral("DELETE"),
        QStringLiteral("/channels/whatsapp/signup/connection"), Json::object(), std::move(options));
}

// Both setup forms call this on submit. The parameters are taken by value because they are still
// needed after the wait for the password. With no password check to ask, nothing is written.
Task<> WhatsAppConnectionFlows::saveSetup(QString path, Json expectedVersion, url::QueryItems values)
{
    const SharePasswordCheck &check = state_.options().confirmPassword;
    if (!check) {
        co_return;
    }
    const bool confirmed = co_await check(state_.host(), state_.context());
    // Not confirmed: the user stopped, and the form closes without saving.
    if (!confirmed) {
        co_return;
    }
    Json body = Json::object();
    body["expected_version"] = std::move(expectedVersion);
    // Each submitted value goes out as a JSON string under its field key. A field named
    // "expected_version" would replace the version set above, so no form may use that key.
    for (const auto &[key, value] : values) {
        body[key.toStdString()] = value.toStdString();
    }
    ApiClient::WriteOptions options;
    options.abort = state_.abortSignal();
    co_await state_.context().api().write(
        QStringLiteral("PUT"), std::move(path), std::move(body), std::move(options));
}

Task<> WhatsAppConnectionFlows::setup()
{
    const PageContext context = state_.context();
    // A copy: the watch may replace the state's connection while the form is open, and the fields
    // and the version must come from one record.
    const Json connection = state_.connection();
    const bool configured = json::boolean(connection, "configured") == true;
    const auto shown = [&](const char *key) { return forms::textForm(json::find(connection, key)); };
    // The three secrets get no initial value. They are required only while the office is not
    // configured, because then there is no stored one to keep.
    std::vector<FieldSpec> fields {
        { .key = QStringLiteral("phone_id"),
            .label = context.text(u"معرّف رقم المكتب لدى Meta", u"Meta office phone ID"),
            .required = true,
            .initial = shown("phone_id") },
        { .key = QStringLiteral("waba_id"),
            .label = context.text(u"معرّف حساب WhatsApp Business", u"WhatsApp Business account ID"),
            .required = true,
            .initial = shown("waba_id") },
        { .key = QStringLiteral("api_version"),
            .label = context.text(u"إصدار Meta API المعتمد", u"Supported Meta API version"),
            .required = true,
            .initial = shown("api_version") },
        { .key = QStringLiteral("access_token"),
            .label
            = context.text(u"رمز الوصول — فارغ للاحتفاظ بالحالي", u"Access token — blank keeps current"),
            .required = !configured,
            .obscured = true },
        { .key = QStringLiteral("app_secret"),
            .label = context.text(u"سر التطبيق — فارغ للاحتفاظ بالحالي", u"App secret — blank keeps current"),
            .required = !configured,
            .obscured = true },
        { .key = QStringLiteral("verify_token"),
            .label = context.text(u"رمز تحقق الويب هوك", u"Webhook verification token"),
            .required = !configured,
            .obscured = true },
    };
    const Json *version = json::find(connection, "version");
    // A connection at version 7 sends 7 back; one without a numeric version sends 0.
    Json expected = version && version->is_number() ? *version : Json(0);
    FormSubmit submit = [this, expected](url::QueryItems values, QString) {
        return saveSetup(connectionPath, expected, std::move(values));
    };
    co_await state_.untilClosed(forms::editForm(state_.host(), context,
        context.text(u"ربط واتساب لهذا المكتب", u"Connect this office’s WhatsApp"), std::move(fields),
        std::move(submit)));
    if (state_.shown()) {
        state_.load();
    }
}

Task<> WhatsAppConnectionFlows::platformSetup()
{
    const PageContext context = state_.context();
    const QString platformPath = QStringLiteral("/channels/whatsapp/signup/platform");
    Json record;
    // A failed read is not reported in the handler: record stays null, fails the object test below
    // and so sets the page's error.
    try {
        ApiClient::GetOptions options;
        options.abort = state_.abortSignal();
        Json read = co_await context.api().get(platformPath, std::move(options));
        record = std::move(read);
    } catch (const Error &) {
    }
    if (!state_.shown()) {
        co_return;
    }
    if (!record.is_object()) {
        state_.setError(context.text(u"تعذر تحميل إعداد المنصة", u"Could not load platform setup"));
        co_return;
    }
    // The order matters: fields[0] to fields[3] get their labels by position below, so a change
    // here must be matched there.
    const char *const keys[] = { "app_id", "config_id", "api_version", "public_origin" };
    std::vector<FieldSpec> fields;
    for (const char *key : keys) {
        const Json *initial = json::find(record, key);
        // A value of another kind is a record this form cannot show faithfully.
        if (initial && !initial->is_string() && !initial->is_null()) {
            co_return;
        }
        fields.push_back({ .key = QLatin1String(key),
            .required = true,
            .initial = initial && initial->is_string() ? std::optional<QString>(json::textOr(record, key))
                                                       : std::nullopt });
    }
    fields[0].label = QStringLiteral("Meta App ID");
    fields[1].label = QStringLiteral("Embedded Signup v4 Configuration ID");
    fields[2].label = QStringLiteral("Meta API version");
    fields[3].label = context.text(u"عنوان المنصة الآمن", u"Platform HTTPS origin");
    // Added apart from the loop, so the secret never takes an initial value from the record. It
    // may stay blank only once the platform is configured.
    fields.push_back({ .key = QStringLiteral("app_secret"),
        .label = context.text(
            u"سر تطبيق المنصة — فارغ للاحتفاظ بالحالي", u"Platform app secret — blank keeps current"),
        .required = json::boolean(record, "configured") != true,
        .obscured = true });
    const Json *version = json::find(record, "version");
    // Passed on as it came, whatever its kind; without a version it is null, where setup sends 0.
    Json expected = version ? *version : Json();
    FormSubmit submit = [this, platformPath, expected](url::QueryItems values, QString) {
        return saveSetup(platformPath, expected, std::move(values));
    };
    co_await state_.untilClosed(forms::editForm(state_.host(), context,
        context.text(u"إعداد ربط Meta مرة واحدة للمنصة", u"Configure platform Meta connection once"),
        std::move(fields), std::move(submit)));
    if (state_.shown()) {
        state_.load();
    }
}

Task<> WhatsAppConnectionFlows::openSettings()
{
    const PageContext context = state_.context();
    auto *page = new WhatsAppSettingsPage(state_, *this);
    co_await state_.untilClosed(
        context.pushPage(context.text(u"إعدادات WhatsApp", u"WhatsApp settings"), page));
    if (state_.shown()) {
        state_.load();
    }
}

} // namespace rarade
