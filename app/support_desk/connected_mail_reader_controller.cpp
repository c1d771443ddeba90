/*
 * Reads one message through the office API and turns the JSON answer into a Message and a model of
 * attachments. load clears the state and starts read, which either fills the state or throws, and
 * a failure ends in a single error text. Separately, a session change drops the message once the
 * account differs from the one noted at construction. Each of these paths ends with changed, on
 * which the view draws itself again.
 */
#include "app/support_desk/connected_mail_reader_controller.h"

#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/page/record_list_model.h"

#include <nlohmann/json.hpp>

namespace rarade {

namespace {

// The answer was not a message of the account the reader was opened under.
class NotThisMessage : public FormatError {
public:
    // Thrown inside read, so an unsuitable answer reaches the same error handler in load as a
    // failed request.
    NotThisMessage()
        : FormatError("Not the message asked for")
    {
    }
};

} // namespace

ConnectedMailReaderController::ConnectedMailReaderController(
    PageContext context, QString messageId, bool arabic, QObject *parent)
    : PageController(std::move(context), parent)
    , messageId_(std::move(messageId))
    , arabic_(arabic)
    , identity_(account())
{
    // this->context() is needed in this body because the parameter of the same name hides the
    // method and has already been moved from.
    attachments_ = new RecordListModel({ { .key = "name" },
                                           { .key = "size",
                                               .format = [](const Json &attachment) -> QVariant {
                                                   const Json *size = json::find(attachment, "size");
                                                   if (!size || !size->is_number()) {
                                                       return QStringLiteral("—");
                                                   }
                                                   return forms::textForm(size) + QStringLiteral(" bytes");
                                               } } },
        this->context().strings(), this);
    connect(&this->context().session(), &AppSession::changed, this, [this] { accountChanged(); });
    load();
}

// The token is part of the comparison, so a new token counts as another account even with the same
// server and office.
ConnectedMailReaderController::Account ConnectedMailReaderController::account() const
{
    const ApiClient &api = context().api();
    return { api.server(), api.office(), api.token() };
}

// Emits changed before the request starts, so the view drops the old message and shows loading at
// once.
void ConnectedMailReaderController::load()
{
    loading_ = true;
    error_.reset();
    message_.reset();
    attachments_->clear();
    emit changed();
    run(read(), [this](const Error &) {
        loading_ = false;
        error_ = inlineText(arabic_, "تعذر فتح الرسالة. تحقق من ربط بريدك واتصال الخادم.",
            "Could not open message. Check your mailbox connection and server.");
        emit changed();
    });
}

Task<> ConnectedMailReaderController::read()
{
    // Noted before the wait, because the session can change while the coroutine is suspended. An
    // answer that arrives under another account is refused below and not stored.
    const Account before = account();
    // One encoded segment; "." and ".." are refused here, before anything is sent.
    const QString path = api::path({ "channels/gmail/messages", api::Id { messageId_ } });
    ApiClient::GetOptions options;
    options.abort = abortSignal();
    const Json record = co_await context().api().get(path, std::move(options));
    if (account() != before || !record.is_object()) {
        throw NotThisMessage();
    }
    Message message;
    message.subject = json::textOr(record, "subject");
    message.from = json::textOr(record, "from");
    message.to = json::textOr(record, "to");
    message.date = json::textOr(record, "date");
    message.text = json::textOr(record, "text");
    // Either flag alone is enough to mark the text incomplete.
    message.incomplete
        = json::boolean(record, "truncated") == true || json::boolean(record, "body_unavailable") == true;
    std::vector<Json> attachments;
    if (const Json *list = json::find(record, "attachments"); list && list->is_array()) {
        attachments = api::records(*list);
    }
    // Reset even when the list is missing or is not an array, which leaves no rows. It comes
    // before changed because the view reads these rows while it draws the message.
    attachments_->reset(std::move(attachments));
    message_ = std::move(message);
    loading_ = false;
    emit changed();
}

// Session changes that leave server, office and token as they were at construction are ignored.
void ConnectedMailReaderController::accountChanged()
{
    if (account() == identity_) {
        return;
    }
    message_.reset();
    attachments_->clear();
    // The view tests loading before the error, so leaving this set would hide the text below.
    loading_ = false;
    error_ = inlineText(arabic_, "تغير الحساب؛ أغلق الرسالة وأعد فتح بريدك.",
        "Account changed; close the message and reopen your mailbox.");
    emit changed();
}

} // namespace rarade

#include "moc_connected_mail_reader_controller.cpp"
