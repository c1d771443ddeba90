/*
 * Holds the state behind the office share page and runs its server calls as coroutines. Loading
 * fills the template rows and, when the document names a client, that client; the user may then
 * change the client and pick a template. Sending goes through a fixed order: password check,
 * preview request, confirmation of the previewed message, send request. Each step can end the run,
 * and the send repeats the body that was previewed. The busy flag blocks new choices while a
 * request runs, and views follow the state through the changed signal.
 */
#include "app/clients/sharing/office_share_controller.h"

#include "app/clients/sharing/office_share_confirmation.h"
#include "app/core/errors.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/record_picker.h"
#include "app/ui/page/page_context.h"

#include <QDialog>
#include <QWidget>

#include <algorithm>

namespace rarade {

namespace {

const QString previewPath = QStringLiteral("/channels/whatsapp/assistant/sharing/preview");
const QString sendPath = QStringLiteral("/channels/whatsapp/assistant/sharing/send");

// A missing key gives a JSON null, so the request field built from it is still present, with null
// as its value.
Json member(const Json &record, const char *key)
{
    const Json *value = json::find(record, key);
    return value ? *value : Json();
}

} // namespace

// The context parameter is moved into the base class first, so the later initialiser reads
// this->context() and not the emptied parameter of the same name. The request id is made once per
// controller: a second attempt after a failure carries the same id as the first.
OfficeShareController::OfficeShareController(PageContext context, bool arabic, Json document, QString text,
    SharePasswordCheck confirmPassword, QObject *parent)
    : PageController(std::move(context), parent)
    , arabic_(arabic)
    , document_(std::move(document))
    , text_(std::move(text))
    , confirmPassword_(std::move(confirmPassword))
    , templates_({ ColumnSpec { .key = "key" }, ColumnSpec { .key = "label" } }, this->context().strings())
    , requestId_(api::requestUuid())
{
}

QString OfficeShareController::text(const char *arabic, const char *english) const
{
    return inlineText(arabic_, arabic, english);
}

// A missing status or category compares unequal and is refused, as is a template whose variables
// are absent or not an array. Approved, utility and variables of "name" and "secure_link" pass:
// the loop returns true at the second one.
bool OfficeShareController::usable(const Json &item)
{
    if (json::text(item, "status") != QLatin1String("approved")
        || json::text(item, "category") != QLatin1String("utility")) {
        return false;
    }
    const Json *variables = json::find(item, "variables");
    if (!variables || !variables->is_array()) {
        return false;
    }
    for (const Json &variable : *variables) {
        if (json::asText(variable) == QLatin1String("secure_link")) {
            return true;
        }
    }
    return false;
}

// Merges the revisions of a template into one row by a linear search on the key. Items a/"Alpha",
// b/"Beta", a/"Alef" give two rows, a labelled "Alef" and b labelled "Beta": the third item
// renames the first row without moving it.
std::vector<Json> OfficeShareController::entries(const std::vector<Json> &usable)
{
    std::vector<Json> out;
    for (const Json &item : usable) {
        const std::string key = json::toStd(json::fieldText(item, "template_key"));
        std::string label = json::toStd(json::textOr(item, "display_name"));
        if (label.empty()) {
            label = key;
        }
        auto found = std::find_if(
            out.begin(), out.end(), [&key](const Json &entry) { return entry.at("key") == key; });
        if (found == out.end()) {
            out.push_back(Json { { "key", key }, { "label", label } });
        } else {
            // One revision per language: the last one names the entry.
            (*found)["label"] = label;
        }
    }
    return out;
}

QString OfficeShareController::clientName() const
{
    return client_ ? json::fieldText(*client_, "name") : QString();
}

void OfficeShareController::start()
{
    // Set before load is started, so the first changed signal already shows the page as busy; load
    // clears the flag at its end.
    busy_ = true;
    emit changed();
    run(load(), [](const std::exception &) {});
}

// Collects everything in locals and writes the members only after both reads are done. If either
// read fails, the template rows and the client stay as they were and just the error text is set.
Task<> OfficeShareController::load()
{
    std::vector<Json> usableTemplates;
    std::optional<Json> client;
    bool failed = false;
    try {
        ApiClient &api = context().api();
        ApiClient::GetOptions templateOptions { .abort = abortSignal() };
        const Json answer = co_await api.get(
            QStringLiteral("/channels/whatsapp/assistant/templates"), std::move(templateOptions));
        if (const Json *items = json::find(answer, "items"); items && items->is_array()) {
            for (const Json &item : *items) {
                if (usable(item)) {
                    usableTemplates.push_back(item);
                }
            }
        }
        const Json *clientId = json::find(document_, "client_id");
        // A document with no client id, or a null one, skips the client read; that is not a
        // failure, and the user picks the client by hand.
        const QString id = clientId && !clientId->is_null() ? forms::textForm(clientId) : QString();
        if (!id.isEmpty()) {
            ApiClient::GetOptions clientOptions { .abort = abortSignal() };
            const QString path = api::path({ "clients", api::Id { id } });
            Json record = co_await api.get(path, std::move(clientOptions));
            if (record.is_object()) {
                client = std::move(record);
            } else {
                failed = true;
            }
        }
    } catch (const ApiFailure &) {
        failed = true;
    } catch (const FormatError &) {
        failed = true;
    }
    // An aborted load leaves here by exception, before it writes any member or emits a signal.
    abortSignal().throwIfAborted();
    if (failed) {
        error_ = text("تعذر تجهيز المشاركة من المكتب", "Could not prepare office sharing");
    } else {
        templates_.reset(entries(usableTemplates));
        if (client) {
            client_ = std::move(client);
        }
    }
    busy_ = false;
    emit changed();
}

void OfficeShareController::pickClient(QWidget *over)
{
    if (busy_) {
        return;
    }
    // The lambda captures nothing and takes its values as parameters, because the coroutine
    // outlives this call. Parameters are copied into the coroutine's frame, while captures would
    // vanish with the lambda object.
    auto pick = [](OfficeShareController *self, QWidget *where) -> Task<> {
        std::optional<Json> picked = co_await self->untilClosed(
            forms::pickRecord(where, self->context(), QStringLiteral("clients")));
        if (picked) {
            self->client_ = std::move(*picked);
            emit self->changed();
        }
    };
    run(pick(this, over), [](const std::exception &) {});
}

void OfficeShareController::chooseTemplate(const QString &key)
{
    if (busy_) {
        return;
    }
    templateKey_ = key;
    emit changed();
}

void OfficeShareController::send()
{
    // sendNow makes the same check again because it is public and can be called without passing
    // through here.
    if (!canSend()) {
        return;
    }
    run(sendNow(), [](const std::exception &) {});
}

// Dismissing the dialog counts as a refusal, since any result other than Accepted gives false. The
// dialog deletes itself, so only its result is used after the wait.
Task<bool> OfficeShareController::confirmMessage(QString body)
{
    QDialog *dialog = officeShareConfirmation(host(), arabic_, clientName(), body);
    const int result = co_await untilClosed(awaitDialog(dialog));
    co_return result == QDialog::Accepted;
}

Task<> OfficeShareController::sendNow()
{
    if (!canSend()) {
        co_return;
    }
    std::optional<QString> refusal;
    bool confirmed = false;
    try {
        const bool ok = co_await untilClosed(confirmPassword_(host(), context()));
        confirmed = ok;
    } catch (const ApiFailure &failure) {
        refusal = forms::failureText(context().strings(), failure);
    }
    if (refusal) {
        // Nothing was sent; the user reads why and may try again.
        error_ = refusal;
        emit changed();
        co_return;
    }
    // The state is checked again because the choices were not locked during the password prompt.
    // canSend also guarantees that client_ and templateKey_ hold values, which the lines below
    // dereference.
    if (!confirmed || !canSend()) {
        co_return;
    }
    // The request is fixed here. The preview posts this body and the send posts a copy of it, so a
    // later change of client or template cannot slip in between the two.
    Json body = Json::object();
    body["request_id"] = requestId_.toStdString();
    body["client_id"] = member(*client_, "id");
    body["template_key"] = templateKey_->toStdString();
    body["text"] = text_.toStdString();
    body["document_id"] = member(document_, "id");
    body["expected_version"] = member(document_, "version");
    busy_ = true;
    emit changed();
    bool sent = false;
    bool failed = false;
    try {
        ApiClient &api = context().api();
        ApiClient::WriteOptions previewOptions { .abort = abortSignal() };
        const Json preview = co_await api.post(previewPath, body, std::move(previewOptions));
        // No request runs while the user reads the message, so the page leaves its busy state
        // until the send is confirmed.
        busy_ = false;
        emit changed();
        QString message;
        if (const Json *items = json::find(preview, "items"); items && items->is_array() && !items->empty()) {
            message = json::text(items->front(), "body").value_or(QString());
        }
        const bool go = co_await confirmMessage(message);
        if (go) {
            busy_ = true;
            emit changed();
            Json sendBody = body;
            // The preview's own revisions and hash go back with the send, which ties the request
            // to the message the user has just confirmed.
            sendBody["template_revisions"] = member(preview, "template_revisions");
            sendBody["expected_preview_hash"] = member(preview, "preview_hash");
            ApiClient::WriteOptions sendOptions { .abort = abortSignal() };
            co_await api.post(sendPath, std::move(sendBody), std::move(sendOptions));
            sent = true;
        }
    } catch (const ApiFailure &) {
        failed = true;
    }
    abortSignal().throwIfAborted();
    if (failed) {
        error_ = text("لم تكتمل المشاركة؛ تحقق من ربط المكتب وموافقة العميل وقالب لغته وإتاحة بوابته.",
            "Sharing incomplete; check office connection, client consent, language template and portal "
            "access.");
    } else if (sent) {
        // A declined confirmation has neither flag set and comes past here, so an error from an
        // earlier attempt stays on show; a completed send clears it.
        error_.reset();
    }
    busy_ = false;
    emit changed();
    // The signal goes out last, when the state is settled and no longer busy. It needs this->
    // because the local flag of the same name hides it.
    if (sent) {
        emit this->sent();
    }
}

} // namespace rarade

#include "moc_office_share_controller.cpp"
