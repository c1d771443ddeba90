/*
 * Holds a chat with the assistant in memory and sends the whole of it to the server with each
 * question, since the request carries every message so far. Sending adds the question first, waits
 * for the reply, and then either adds the reply or takes the question back, so between sends the
 * conversation consists of complete pairs. The same class reads and writes the model and key
 * settings behind a form and a password prompt. Two flags keep a second send or a second settings
 * form from starting while one is under way.
 */
#include "app/platform/platform_chat_controller.h"

#include "app/modules/owner_password.h"
#include "app/net/api/api_client.h"
#include "app/platform/platform_bars.h"
#include "app/platform/platform_bulletins.h"
#include "app/ui/forms/admin_form.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/palette.h"

#include <nlohmann/json.hpp>

#include <QFontMetrics>

namespace rarade {

namespace {

std::vector<ColumnSpec> messageColumns()
{
    return { { "content", {}, {} } };
}

std::vector<RowValueSpec> messageValues()
{
    return { { "role", [](const Json &message) -> QVariant { return json::textOr(message, "role"); } } };
}

// The same object serves as a row of the model and as an element of the request's message list, so
// a key added here would also go to the server.
Json message(const char *role, const QString &content)
{
    Json entry = Json::object();
    entry["role"] = role;
    entry["content"] = json::toStd(content);
    return entry;
}

// A token count as the server wrote it.
QString figure(const Json &usage, const char *key)
{
    // A missing count and an explicit null both show as a dash; a value that has no text form is
    // shown as compact JSON instead of being dropped.
    const Json *value = json::find(usage, key);
    if (!value || value->is_null()) {
        return QStringLiteral("—");
    }
    if (const std::optional<QString> text = json::asText(*value)) {
        return *text;
    }
    return QString::fromUtf8(json::compact(*value));
}

} // namespace

// The parameter has been moved into the base class by the time the model is made, so the strings
// are taken from this->context(), not from the parameter of the same name.
PlatformChatController::PlatformChatController(PageContext context, QObject *parent)
    : PageController(std::move(context), parent)
    , messages_(new RecordListModel(messageColumns(), messageValues(), this->context().strings(), this))
{
}

// Emits nothing, so typing does not set off a redraw of the page that is calling.
void PlatformChatController::setInput(const QString &text)
{
    input_ = text.left(platform_chat::inputLimit);
}

// The model is reset before the change signal, so listeners to the latter find the rows already up
// to date.
void PlatformChatController::show()
{
    messages_->reset(conversation_);
    emit changed();
}

Task<> PlatformChatController::send()
{
    const bool arabic = context().isArabic();
    const QString question = input_.trimmed();
    if (question.isEmpty() || sending_) {
        co_return;
    }
    // The limit counts messages, not questions: the seventh question is added at 12 entries, its
    // reply makes 14, and the eighth is refused here with the input left as typed.
    if (conversation_.size() >= platform_chat::conversationLimit) {
        error_
            = inlineText(arabic, u"ابدأ محادثة جديدة لمتابعة العمل", u"Start a new conversation to continue");
        emit changed();
        co_return;
    }
    sending_ = true;
    error_.clear();
    conversation_.push_back(message("user", question));
    input_.clear();
    show();
    bool answered = false;
    try {
        Json body = Json::object();
        body["messages"] = Json(conversation_);
        ApiClient::WriteOptions options;
        options.abort = abortSignal();
        const Json answer = co_await context().api().post(
            QLatin1String(platform_chat::chatPath), std::move(body), std::move(options));
        // A reply without a usage object counts as a failure, even if its text arrived.
        const std::optional<QString> reply = json::text(answer, "text");
        const Json *usage = json::find(answer, "usage");
        if (reply && usage && usage->is_object()) {
            conversation_.push_back(message("assistant", *reply));
            // Counts of 120 and 45 give "120 / 45 tokens"; if the second is missing, the line
            // reads "120 / — tokens".
            usage_ = figure(*usage, "input_tokens") + QStringLiteral(" / ") + figure(*usage, "output_tokens")
                + QStringLiteral(" tokens");
            answered = true;
        }
    } catch (const ApiFailure &) {
    }
    // Failed requests and incomplete answers meet here. The last entry is still this question,
    // because newConversation() and a second send() do nothing while sending_ is set.
    if (!answered) {
        conversation_.pop_back();
        input_ = question;
        error_ = inlineText(arabic, u"تعذر الحصول على الرد؛ تحقق من إعداد المفتاح والنموذج ورصيد API",
            u"Could not get a response; check API key, model access and API credit");
    }
    // Cleared before show(), so that the redraw it triggers enables the controls again.
    sending_ = false;
    show();
}

void PlatformChatController::newConversation()
{
    if (sending_) {
        return;
    }
    conversation_.clear();
    usage_.clear();
    error_.clear();
    show();
}

Task<> PlatformChatController::settings()
{
    // One form at a time: a second press while the settings are read would open another.
    if (sending_ || configuring_) {
        co_return;
    }
    configuring_ = true;
    const bool arabic = context().isArabic();
    try {
        ApiClient::GetOptions read;
        read.abort = abortSignal();
        const Json current
            = co_await context().api().get(QLatin1String(platform_chat::settingsPath), std::move(read));
        // The version goes back unchanged with the write as the one the edit was based on, or as
        // null if the server gave none.
        const Json *version = json::find(current, "version");
        const Json expected = version ? *version : Json();
        std::vector<AdminField> fields;
        fields.push_back({ QStringLiteral("model"),
            inlineText(arabic, u"اسم النموذج المتاح لحساب API", u"Model available to your API account"),
            false, json::textOr(current, "model") });
        fields.push_back({ QStringLiteral("api_key"),
            inlineText(arabic, u"مفتاح API جديد — اتركه فارغًا للاحتفاظ بالحالي",
                u"New API key — blank keeps the existing key"),
            true, QString() });
        const std::optional<url::QueryItems> values = co_await untilClosed(
            adminForm(host(), inlineText(arabic, u"إعداد محادثة التطوير", u"Development chat settings"),
                std::move(fields), arabic));
        // The form was cancelled or the page left while it was open; nothing has been written yet.
        if (!values || !shown()) {
            configuring_ = false;
            co_return;
        }
        QString model;
        QString key;
        for (const auto &[name, value] : *values) {
            (name == u"model" ? model : key) = value;
        }
        const bool confirmed = co_await untilClosed(owner_password::confirmDesignPassword(host(), context()));
        if (!confirmed) {
            configuring_ = false;
            co_return;
        }
        Json body = Json::object();
        body["expected_version"] = expected;
        body["model"] = json::toStd(model);
        // A blank field is sent as null rather than as an empty string, which keeps "no new key"
        // distinct from a key.
        body["api_key"] = key.isEmpty() ? Json() : Json(json::toStd(key));
        body["max_output_tokens"] = 1024;
        ApiClient::WriteOptions options;
        options.abort = abortSignal();
        co_await context().api().put(
            QLatin1String(platform_chat::settingsPath), std::move(body), std::move(options));
        error_.clear();
    } catch (const ApiFailure &) {
        error_ = inlineText(arabic, u"تعذر حفظ إعدادات API؛ تحقق من كلمة المرور والاتصال",
            u"Could not save API settings; check password and connection");
    }
    configuring_ = false;
    emit changed();
}

} // namespace rarade

#include "moc_platform_chat_controller.cpp"
