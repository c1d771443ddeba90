/*
 * Drives the connected mailbox: it loads the settings and messages, sends mail, links or removes
 * the mailbox and edits the OAuth client. Actions start coroutines through run, whose failure
 * handlers mostly turn the error into a text for the page. settings_ holds the last settings
 * reply, from which the connection checks answer, and busy_ turns further actions away while a
 * load, send or removal runs. Linking is approved in Google's own page, so it ends by starting a
 * timed watch that polls the settings until the new link appears and then loads again.
 */
#include "app/support_desk/connected_channels_controller.h"

#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/demo/developer_sandbox_client.h"
#include "app/net/session/app_session.h"
#include "app/support_desk/connected_channels_page.h"
#include "app/support_desk/connected_mail_reader.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/admin_form.h"
#include "app/ui/forms/document_selection.h"
#include "app/ui/kit/ask_dialog.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/page/navigator.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/strings.h"
#include "app/ui/theme.h"

#include <QRegularExpression>

namespace rarade {

namespace {

const QString settingsPath = QStringLiteral("/channels/settings");
const QString messagesPath = QStringLiteral("/channels/gmail/messages");
// A post to this path begins a link; a delete on it removes the link.
const QString connectPath = QStringLiteral("/channels/gmail/connect");
const QString sendPath = QStringLiteral("/channels/gmail/send");

// A reply of the wrong shape.
class IncompleteMailbox : public FormatError {
public:
    IncompleteMailbox()
        : FormatError("Incomplete mailbox response")
    {
    }
};

// A chosen document the server listed without an id: the message cannot name it.
class DocumentChoiceFailed : public FormatError {
public:
    // A type of its own lets compose tell this failure, which comes before the post, from one that
    // leaves the sending in doubt.
    DocumentChoiceFailed()
        : FormatError("A chosen document has no id")
    {
    }
};

// The first entry of that name wins. A name that is not there gives an empty string, just like a
// field left blank.
QString valueOf(const url::QueryItems &values, const char *key)
{
    for (const auto &[name, value] : values) {
        if (name == QLatin1String(key)) {
            return value;
        }
    }
    return {};
}

} // namespace

ConnectedChannelsController::ConnectedChannelsController(
    PageContext context, bool arabic, bool settingsMode, ConnectedChannelsOptions options, QObject *parent)
    : PageController(std::move(context), parent)
    , arabic_(arabic)
    , settingsMode_(settingsMode)
    , options_(std::move(options))
    , settings_(Json::object())
{
    // The constructor's parameter named context has been moved from and hides the method of that
    // name, hence this->context() for the strings.
    messages_ = new RecordListModel(
        { { .key = "subject", .format = [](const Json &m) { return json::textOr(m, "subject"); } } },
        { { "id", [](const Json &m) -> QVariant { return forms::textForm(json::find(m, "id")); } },
            { "from", [](const Json &m) { return json::textOr(m, "from"); } },
            { "snippet", [](const Json &m) { return json::textOr(m, "snippet"); } } },
        this->context().strings(), this);
    load();
}

QString ConnectedChannelsController::text(const char *arabic, const char *english) const
{
    return inlineText(arabic_, arabic, english);
}

bool ConnectedChannelsController::validAddress(const QString &address)
{
    static const QRegularExpression pattern(QStringLiteral("^[^\\s@]+@[^\\s@]+[.][^\\s@]+$"));
    const QString trimmed = address.trimmed();
    return trimmed.size() <= longestAddress && pattern.match(trimmed).hasMatch();
}

bool ConnectedChannelsController::connected() const
{
    return json::boolean(settings_, "gmail_connected") == true;
}

QString ConnectedChannelsController::mailbox() const
{
    return json::textOr(settings_, "gmail_mailbox");
}

bool ConnectedChannelsController::canCompose() const
{
    return context().can(QStringLiteral("messages.write")) && !busy_ && connected()
        && json::boolean(settings_, "gmail_can_send") == true;
}

bool ConnectedChannelsController::platformOwner() const
{
    return context().session().role() == QLatin1String("PLATFORM_OWNER");
}

bool ConnectedChannelsController::preview() const
{
    return context().api().server() == previewOrigin();
}

ConnectedChannelsController::Account ConnectedChannelsController::account() const
{
    // These three values together say whose mailbox is meant. Callers take a copy before a wait
    // and compare it afterwards, so an answer that arrives after a change of server, office or
    // user is dropped.
    return { context().api().server(), context().api().office(), context().session().userId() };
}

void ConnectedChannelsController::setBusy(bool busy)
{
    busy_ = busy;
    emit changed();
}

// --- load ---

void ConnectedChannelsController::load()
{
    // A load asked for while busy is dropped, not queued, so a method that set busy must clear it
    // before calling this.
    if (busy_) {
        return;
    }
    setBusy(true);
    run(read(), [this](const Error &failure) {
        error_ = loadFailure(failure);
        setBusy(false);
    });
}

Task<> ConnectedChannelsController::read()
{
    ApiClient &api = context().api();
    ApiClient::GetOptions settingsOptions;
    settingsOptions.abort = abortSignal();
    Json settings = co_await api.get(settingsPath, std::move(settingsOptions));
    if (!settings.is_object()) {
        throw IncompleteMailbox();
    }
    // Kept even when the messages fail to come.
    settings_ = std::move(settings);
    // The settings have arrived, so the old error goes now; if the messages then fail, load's
    // handler sets a new one. In that case a connected mailbox keeps its earlier list, while a
    // disconnected one is emptied here.
    error_.reset();
    if (!connected()) {
        messages_->clear();
    }
    emit changed();
    if (!settingsMode_ && connected()) {
        ApiClient::GetOptions messageOptions;
        messageOptions.abort = abortSignal();
        const Json reply = co_await api.get(messagesPath, std::move(messageOptions));
        const Json *items = json::find(reply, "items");
        if (!items || !items->is_array()) {
            throw IncompleteMailbox();
        }
        messages_->reset(api::records(*items));
    }
    // Reached only on success; after a failure load's handler clears busy instead.
    setBusy(false);
}

QString ConnectedChannelsController::loadFailure(const Error &failure) const
{
    const auto *refusal = dynamic_cast<const ApiFailure *>(&failure);
    if (!refusal) {
        return text("استجابة البريد غير مكتملة.", "Incomplete mailbox response.");
    }
    // A failure without a status counts as 0 and falls to the default, where its code stands in
    // for the number. A status of 500 reads "Could not reach mail (500)".
    switch (refusal->status().value_or(0)) {
    case 409:
        return text("أعد ربط حساب Gmail من الإعدادات.", "Reconnect Gmail in Settings.");
    case 403:
        return text("حسابك لا يملك إذن قراءة البريد.", "Your account lacks mail access.");
    case 429:
        return text("طلبات كثيرة. أعد التحديث بعد قليل.", "Too many requests. Refresh shortly.");
    case 503:
        return text("خدمة ربط Gmail غير متاحة على خادم المكتب.",
            "Gmail connection service is unavailable on the office server.");
    default:
        break;
    }
    const QString cause = refusal->status() ? QString::number(*refusal->status()) : refusal->code();
    return text("تعذر الاتصال بالبريد", "Could not reach mail") + QStringLiteral(" (") + cause
        + QStringLiteral(")");
}

// --- compose ---

void ConnectedChannelsController::compose()
{
    if (!canCompose()) {
        return;
    }
    run(composeNow(), [this](const Error &failure) {
        error_ = dynamic_cast<const DocumentChoiceFailed *>(&failure)
            ? text("تعذر تحميل المستندات؛ لم تُرسل الرسالة", "Could not load documents; message was not sent")
            : text("لم يتأكد الإرسال؛ افحص البريد المرسل قبل المحاولة مجددًا",
                "Send not confirmed; check Sent Mail before retrying");
        setBusy(false);
    });
}

// Three outcomes: without the right to read documents an empty list, so the message goes on with
// no attachments; nullopt when the choice is abandoned, which stops the message; otherwise the
// chosen documents, each known to have an id.
Task<std::optional<std::vector<Json>>> ConnectedChannelsController::chooseDocuments()
{
    if (!context().can(QStringLiteral("documents.read"))) {
        co_return std::vector<Json>();
    }
    auto chosen = co_await untilClosed(
        forms::selectDocuments(host(), context(), forms::officeDocumentsLoad(context().api()), arabic_));
    if (chosen) {
        for (const Json &document : *chosen) {
            if (forms::textForm(json::find(document, "id")).isEmpty()) {
                throw DocumentChoiceFailed();
            }
        }
    }
    co_return chosen;
}

// Goes through the form, the documents and the confirmation in that order, and leaving any of them
// ends it with nothing sent. Busy is set only after the last, so the dialogs themselves do not
// hold it.
Task<> ConnectedChannelsController::composeNow()
{
    std::vector<AdminField> fields {
        { QStringLiteral("recipient"), text("البريد المستلم", "Recipient email"), false, {} },
        { QStringLiteral("subject"), text("الموضوع", "Subject"), false, {} },
        { QStringLiteral("body"), text("نص الرسالة", "Message text"), false, {} },
    };
    const auto values = co_await untilClosed(
        adminForm(host(), text("رسالة بريد جديدة", "New email"), std::move(fields), arabic_));
    if (!values) {
        co_return;
    }
    const auto documents = co_await chooseDocuments();
    if (!documents) {
        co_return;
    }
    const QString recipient = valueOf(*values, "recipient");
    const QString subject = valueOf(*values, "subject");
    const QString body = valueOf(*values, "body");
    // The summary is built from the same values that are sent. Six lines stand before the document
    // names, so two documents make eight; with none, the attachments heading stands alone.
    QStringList lines { recipient, subject, QString(), body, QString(),
        text("المرفقات", "Attachments") + QLatin1Char(':') };
    Json ids = Json::array();
    for (const Json &document : *documents) {
        lines << json::textOr(document, "name");
        ids.push_back(json::toStd(forms::textForm(json::find(document, "id"))));
    }
    Question question { .name = "mailSendConfirm",
        .title = text("تأكيد الإرسال", "Confirm send"),
        .text = lines.join(QLatin1Char('\n')),
        .confirm = text("إرسال الآن", "Send now"),
        .cancel = Strings::forLanguage(arabic_)(QStringLiteral("cancel")),
        .confirmName = "sendNow",
        .textName = "sendSummary",
        .heading = context().theme().text[TextRole::titleMedium] };
    const bool send = co_await untilClosed(askQuestion(host(), context(), std::move(question)));
    if (!send) {
        co_return;
    }
    setBusy(true);
    // A new request id on every press: the server tells a second press from a repeat of the first.
    Json message = Json::object();
    message["confirmed"] = true;
    message["request_id"] = json::toStd(api::requestUuid());
    message["recipient"] = json::toStd(recipient);
    message["subject"] = json::toStd(subject);
    message["text"] = json::toStd(body);
    message["document_ids"] = std::move(ids);
    ApiClient::WriteOptions options;
    options.abort = abortSignal();
    co_await context().api().post(sendPath, std::move(message), std::move(options));
    info_ = text(
        "قبل المزوّد الرسالة؛ التسليم غير مؤكد", "Provider accepted the message; delivery is not confirmed");
    setBusy(false);
}

// --- connect and the watch ---

void ConnectedChannelsController::connectMailbox()
{
    if (busy_) {
        return;
    }
    run(connectNow(), [this](const Error &) {
        // Without a configured Google client another try cannot help, so the text speaks of
        // activation rather than asking for a retry. connectNow does not set busy, so there is
        // none to clear here.
        error_ = json::boolean(settings_, "google_configured") == true
            ? text(
                "تعذر فتح تسجيل الدخول بحساب Google. أعد المحاولة.", "Could not open Google sign-in. Retry.")
            : text("ربط Google ينتظر تفعيله من إدارة المنصة. لا يلزم إدخال إعدادات تقنية هنا.",
                "Google connection awaits platform activation. No technical settings are required here.");
        emit changed();
    });
}

Task<> ConnectedChannelsController::connectNow()
{
    if (preview()) {
        info_ = text("الدخول متاح من حساب المكتب الفعلي.", "Sign in from your actual office account.");
        emit changed();
        co_return;
    }
    const Account before = account();
    std::vector<AdminField> fields {
        { QStringLiteral("office_email"), text("البريد الإلكتروني للمكتب", "Office email address"), false,
            mailbox() },
    };
    const auto values = co_await untilClosed(
        adminForm(host(), text("ربط بريد المكتب", "Connect office email"), std::move(fields), arabic_));
    if (!values || account() != before) {
        co_return;
    }
    const QString address = valueOf(*values, "office_email").trimmed();
    if (!validAddress(address)) {
        error_ = text("أدخل بريد المكتب بصيغة صحيحة.", "Enter a valid office email address.");
        emit changed();
        co_return;
    }
    Json body = Json::object();
    body["office_email"] = json::toStd(address);
    // Sending is requested for the link only if this user may write messages.
    body["allow_send"] = context().can(QStringLiteral("messages.write"));
    ApiClient::WriteOptions options;
    options.abort = abortSignal();
    const Json reply = co_await context().api().post(connectPath, std::move(body), std::move(options));
    // The account may have changed during the post; the link then belongs to the earlier one and
    // must not be opened.
    if (account() != before) {
        co_return;
    }
    co_await untilClosed(openPublicLink(json::textOr(reply, "authorization_url"), options_.openLink));
    info_ = text("وافق على الربط في صفحة Google. ستظهر حالة البريد هنا تلقائيًا.",
        "Approve access on Google. Connection status will refresh here automatically.");
    emit changed();
    startWatch(address, before);
}

void ConnectedChannelsController::startWatch(QString address, Account account)
{
    // One watch at a time: a second attempt to connect replaces the first.
    cancelWatch();
    const Json *at = json::find(settings_, "gmail_connected_at");
    // Notes the mailbox and connection time as they were before approval, which is what check
    // compares against. The signal is a child of the controller's: ending the watch aborts only
    // its own request, while the controller's abort ends the watch's too.
    watch_ = Watch { std::move(address), std::move(account),
        connected() ? std::optional<QString>(mailbox()) : std::nullopt, at ? *at : Json(),
        context().clock().elapsed() + watchLimit, AbortSignal::childOf(abortSignal()) };
    armWatch();
}

void ConnectedChannelsController::armWatch()
{
    watchTimer_ = context().timers().start(watchInterval, [this] { tick(); });
}

void ConnectedChannelsController::tick()
{
    if (!watch_) {
        return;
    }
    if (!shown() || context().clock().elapsed() > watch_->deadline || account() != watch_->account) {
        cancelWatch();
        return;
    }
    // Armed before the check starts, so a slow or failed request does not break the chain of
    // ticks. A tick that finds a check or other work under way just waits for the next.
    armWatch();
    if (checking_ || busy_) {
        return;
    }
    checking_ = true;
    // A failed check is forgotten: the next tick asks again.
    run(check(watchGeneration_), [this](const Error &) { checking_ = false; });
}

Task<> ConnectedChannelsController::check(quint64 generation)
{
    ApiClient::GetOptions options;
    options.abort = watch_->signal;
    const Json reply = co_await context().api().get(settingsPath, std::move(options));
    checking_ = false;
    // During the request the watch may have ended or been replaced. cancelWatch raises the
    // generation, so a reply asked for under 5 is ignored once the count is 6, even if a new watch
    // is running.
    if (!watch_ || generation != watchGeneration_ || account() != watch_->account) {
        co_return;
    }
    const QString address = watch_->address;
    if (json::boolean(reply, "gmail_connected") != true
        || json::textOr(reply, "gmail_mailbox").compare(address, Qt::CaseInsensitive) != 0) {
        co_return;
    }
    const Json *at = json::find(reply, "gmail_connected_at");
    // When the mailbox was linked before, the settings match from the first poll, so only a
    // changed connection time proves a new approval. If there was no link, or one to another
    // mailbox, the matching address is enough.
    const bool sameMailbox = watch_->mailbox && watch_->mailbox->compare(address, Qt::CaseInsensitive) == 0;
    if (sameMailbox && (at ? *at : Json()) == watch_->connectedAt) {
        // The old connection still: Google's page has not been answered yet.
        co_return;
    }
    cancelWatch();
    info_ = text("تم ربط بريد المكتب.", "Office email connected.");
    emit changed();
    // The reply checked above is not kept; this load brings settings_ and the messages up to date.
    load();
}

// May be called with no watch running. The timer is stopped and the generation raised, so neither
// a late tick nor a late reply acts on a watch that has ended.
void ConnectedChannelsController::cancelWatch()
{
    if (watch_) {
        watch_->signal.abort();
    }
    watch_.reset();
    watchTimer_.cancel();
    ++watchGeneration_;
    checking_ = false;
}

// --- remove and the OAuth client ---

void ConnectedChannelsController::removeAccount()
{
    if (busy_) {
        return;
    }
    run(removeNow(), [this](const Error &) {
        error_ = text("تعذر حذف الربط", "Could not remove connection");
        setBusy(false);
    });
}

Task<> ConnectedChannelsController::removeNow()
{
    Question question { .name = "mailRemoveConfirm",
        .title = text("حذف الحساب من التطبيق؟", "Remove account from the app?"),
        .text = {},
        .confirm = text("حذف", "Remove"),
        .cancel = Strings::forLanguage(arabic_)(QStringLiteral("cancel")),
        .confirmName = "remove",
        .heading = context().theme().text[TextRole::titleMedium] };
    const bool remove = co_await untilClosed(askQuestion(host(), context(), std::move(question)));
    if (!remove) {
        co_return;
    }
    setBusy(true);
    ApiClient::WriteOptions options;
    options.abort = abortSignal();
    co_await context().api().delete_(connectPath, Json::object(), std::move(options));
    // The link is gone, so a watch still waiting for one must not go on to announce it.
    cancelWatch();
    // Must come before load, which returns at once while busy.
    setBusy(false);
    load();
}

void ConnectedChannelsController::editClient()
{
    if (busy_ || !platformOwner()) {
        return;
    }
    run(editClientNow(), [this](const Error &) {
        error_ = text("لم تُحفظ إعدادات البريد؛ تحقق من البيانات وكلمة المرور",
            "Email settings not saved; check values and password");
        emit changed();
    });
}

Task<> ConnectedChannelsController::editClientNow()
{
    if (preview()) {
        info_ = text("المعاينة فقط؛ أعد الربط الحقيقي من حساب المكتب خارج وضع المطور",
            "Preview only; configure the actual office account outside developer mode");
        emit changed();
        co_return;
    }
    QString redirect = json::textOr(settings_, "google_redirect_uri");
    // With no address stored, the form offers one built from the server's origin, which can still
    // be edited before saving.
    if (redirect.isEmpty()) {
        redirect = context().api().server() + QStringLiteral("/api/v1/channels/gmail/callback");
    }
    std::vector<AdminField> fields {
        { QStringLiteral("google_client_id"), QStringLiteral("Google OAuth Client ID"), false,
            json::textOr(settings_, "google_client_id") },
        { QStringLiteral("google_client_secret"),
            text("Google Client Secret — فارغ للاحتفاظ بالحالي",
                "Google Client Secret — blank keeps existing"),
            true, {} },
        { QStringLiteral("google_redirect_uri"), QStringLiteral("Google Redirect URI"), false, redirect },
    };
    const auto values = co_await untilClosed(
        adminForm(host(), text("ربط Gmail للمكتب", "Office Gmail connection"), std::move(fields), arabic_));
    if (!values) {
        co_return;
    }
    // Without a way to confirm the password nothing is saved.
    if (!options_.confirmPassword) {
        co_return;
    }
    const bool confirmed = co_await untilClosed(options_.confirmPassword(host(), context()));
    if (!confirmed) {
        co_return;
    }
    Json body = Json::object();
    // The version these settings were read with, or 0 if they carry none, tells the server which
    // state the edit started from.
    body["expected_version"] = json::integer(settings_, "version").value_or(0);
    for (const char *key : { "google_client_id", "google_client_secret", "google_redirect_uri" }) {
        // A blank secret asks the server to keep the one it has.
        body[key] = json::toStd(valueOf(*values, key));
    }
    ApiClient::WriteOptions options;
    options.abort = abortSignal();
    co_await context().api().put(settingsPath, std::move(body), std::move(options));
    load();
}

// --- the pages it pushes ---

void ConnectedChannelsController::openSettings()
{
    run(settingsNow(), [](const ApiFailure &) {});
}

Task<> ConnectedChannelsController::settingsNow()
{
    auto *page = new ConnectedChannelsPage(context(), arabic_, true, options_);
    co_await untilClosed(untilPopped(context().pushPage(text("إعدادات Gmail", "Gmail settings"), page)));
    // The settings page may have linked or removed the mailbox, so the data is read again on
    // return, unless this page is no longer shown.
    if (shown()) {
        load();
    }
}

void ConnectedChannelsController::openMessage(const QString &id)
{
    run(messageNow(id), [](const ApiFailure &) {});
}

// Takes the id by value: the coroutine can outlast the string that openMessage was given by
// reference.
Task<> ConnectedChannelsController::messageNow(QString id)
{
    auto *reader = new ConnectedMailReader(context(), std::move(id), arabic_);
    co_await untilClosed(untilPopped(context().pushPage(text("قراءة الرسالة", "Read message"), reader)));
}

} // namespace rarade

#include "moc_connected_channels_controller.cpp"
