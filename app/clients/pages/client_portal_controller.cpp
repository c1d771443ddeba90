/*
 * Shows and changes one client's access to the portal: its state, its events and which documents
 * are published to it. Each list load reads the portal first and the documents second, and hands
 * the portal's state over as the rest of the list's answer. Changes are built as functions and
 * passed through mutate, which asks for the password where needed, sends the change and loads the
 * list again. Portal state and rows are thus refreshed by the same load, and one error text serves
 * both reads and changes.
 */
#include "app/clients/pages/client_portal_controller.h"
#include "app/clients/pages/client_rows.h"

#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/page/page_context.h"

#include <QLineEdit>

#include <memory>

namespace rarade {

namespace {

// One write of the portal under the page's signal.
Task<> portalWrite(ApiClient &api, QString method, QString path, Json body, AbortSignal abort)
{
    ApiClient::WriteOptions options { .abort = std::move(abort) };
    co_await api.write(std::move(method), std::move(path), std::move(body), std::move(options));
}

// Packs a write to be sent later, once mutate has its confirmation. The lambda is no coroutine
// itself: it passes copies to portalWrite, whose frame keeps them for the whole request, so
// nothing depends on the lambda living on.
std::function<Task<>(ApiClient &)> writing(QString method, QString path, Json body, AbortSignal abort)
{
    return
        [method, path, body, abort](ApiClient &api) { return portalWrite(api, method, path, body, abort); };
}

} // namespace

// The id is given apart from the text columns and is what published looks up. The list's signal
// goes to listChanged rather than straight to changed, so that the error text is settled before
// the page redraws.
ClientPortalController::ClientPortalController(PageContext context, QString clientId, QObject *parent)
    : PageController(std::move(context), parent)
    , clientId_(std::move(clientId))
    , documents_(client_rows::textColumns({ "name", "version" }), { client_rows::textValue("id") },
          this->context().strings())
    , events_(client_rows::textColumns({ "action", "created_at" }), this->context().strings())
    , list_(new PagedListController(
          this->context(), documents_,
          [this](ListQuery query, AbortSignal abort) { return fetch(std::move(query), std::move(abort)); },
          { .pageSize = pageSize,
              .take =
                  [this](std::any rest) {
                      // A rest that holds no Json leaves the earlier portal state in place.
                      if (auto *portal = std::any_cast<Json>(&rest)) {
                          takePortal(std::move(*portal));
                      }
                  } },
          this))
{
    connect(list_, &PageController::changed, this, &ClientPortalController::listChanged);
}

QString ClientPortalController::basePath() const
{
    return api::path({ "clients", api::Id { clientId_ }, "portal" });
}

// Also covers a running change, which is how mutate and issue refuse to start a second one.
bool ClientPortalController::loading() const
{
    return changing_ || list_->unsettled();
}

// The portal's "documents" is an object keyed by document id, and the key's presence alone counts.
// With { "7": ... } the row of id 7 is published and the row of id 8 is not.
bool ClientPortalController::published(int row) const
{
    const Json *shown = json::find(portal_, "documents");
    const QString id = documents_.value(row, "id").toString();
    return shown && shown->is_object() && !id.isEmpty() && json::contains(*shown, json::toStd(id));
}

void ClientPortalController::takePortal(Json portal)
{
    portal_ = std::move(portal);
    // A missing field is not equal to true, so it reads as not enabled, and likewise not
    // registered below.
    enabled_ = json::boolean(portal_, "enabled") == true;
    registered_ = json::boolean(portal_, "registered") == true;
    std::vector<Json> events;
    if (const Json *list = json::find(portal_, "events"); list && list->is_array()) {
        for (const Json &event : *list) {
            if (event.is_object()) {
                events.push_back(event);
            }
        }
    }
    // Runs for an empty or missing list too, so events of an earlier read do not linger.
    events_.reset(std::move(events));
}

void ClientPortalController::listChanged()
{
    // Only a read's end changes the error: while the next read runs, the last one's stays.
    const State &state = list_->state();
    if (state.status == Status::loaded) {
        error_.reset();
    } else if (state.status == Status::failed) {
        // A failure that carries no ApiFailure falls back to the text in the list's own state.
        const auto &failure = list_->failure();
        error_ = failure ? forms::failureText(context().strings(), *failure) : state.failure;
    }
    emit changed();
}

bool ClientPortalController::platformOwner() const
{
    return context().session().role() == QLatin1String("PLATFORM_OWNER");
}

Task<std::optional<ListAnswer>> ClientPortalController::fetch(ListQuery query, AbortSignal abort)
{
    ApiClient &api = context().api();
    ApiClient::GetOptions portalOptions { .abort = abort };
    // If this read throws, the documents are not asked for and the whole load fails, so new rows
    // never appear beside an old portal state.
    Json portal = co_await api.get(basePath(), std::move(portalOptions));
    url::QueryItems items { { QStringLiteral("client_id"), clientId_ },
        { QStringLiteral("page"), QString::number(query.page) },
        { QStringLiteral("page_size"), QString::number(query.pageSize) } };
    ApiClient::GetOptions listOptions { .query = std::move(items), .abort = std::move(abort) };
    Json list = co_await api.get(QStringLiteral("/documents"), std::move(listOptions));
    ListAnswer answer;
    answer.total = json::total(list).value_or(0);
    // Documents of any other scope are left out here, after the read, because the query does not
    // filter by scope.
    for (Json &record : api::records(list)) {
        if (json::text(record, "access_scope") == QLatin1String("case")) {
            answer.items.push_back(std::move(record));
        }
    }
    // An answer that is no object becomes an empty one, which takePortal reads as disabled,
    // unregistered and without events.
    answer.rest = portal.is_object() ? std::move(portal) : Json::object();
    co_return answer;
}

// Gives the typed text, or nothing when the dialog closes without being accepted. Callers can so
// tell a cancelled prompt from an empty entry.
Task<std::optional<QString>> ClientPortalController::prompt(QString title, bool secret)
{
    auto *dialog = new detail::PortalPrompt(title, secret, context().strings()(QStringLiteral("cancel")),
        context().text("تأكيد", "Confirm"), host());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setLayoutDirection(context().direction());
    // Taken as the dialog closes: it is gone by the time the wait ends.
    auto typed = std::make_shared<std::optional<QString>>();
    QObject::connect(
        dialog, &QDialog::accepted, dialog, [dialog, typed] { *typed = dialog->field()->text(); });
    dialog->open();
    co_await untilClosed(awaitDialog(dialog));
    co_return std::optional<QString>(*typed);
}

// The common way of every change: confirm, send, read again. It does nothing while a read or
// another change runs.
Task<> ClientPortalController::mutate(std::function<Task<>(ApiClient &)> change)
{
    if (loading()) {
        co_return;
    }
    // The platform owner is not asked; an empty password is sent as it is, for the server to refuse.
    QString password;
    if (!platformOwner()) {
        auto typed = co_await prompt(context().text("تأكيد كلمة مرور حسابك", "Confirm your password"), true);
        if (!typed) {
            co_return;
        }
        password = *typed;
    }
    // Set only after the prompt, so a cancelled one leaves no trace; from here to the end
    // loading() is true.
    changing_ = true;
    emit changed();
    std::exception_ptr error;
    try {
        ApiClient &api = context().api();
        if (!platformOwner()) {
            ApiClient::WriteOptions options { .abort = abortSignal() };
            Json body = Json::object();
            body["password"] = json::toStd(password);
            // Must succeed before the change is sent: a refused password throws and skips both the
            // change and the load.
            co_await api.post(QStringLiteral("/auth/reauth"), std::move(body), std::move(options));
        }
        co_await change(api);
        // Part of the change, so the page counts as loading until the new state has been read.
        co_await list_->load();
    } catch (const ApiFailure &failure) {
        error_ = forms::failureText(context().strings(), failure);
    } catch (...) {
        // Kept and thrown again only after changing_ is cleared. Left set, it would make loading()
        // true for good and block every later change.
        error = std::current_exception();
    }
    changing_ = false;
    emit changed();
    if (error) {
        std::rethrow_exception(error);
    }
}

void ClientPortalController::registerIdentity()
{
    run(issue());
}

// Asks for the civil ID first and then goes through mutate, which may ask for the password in a
// second prompt.
Task<> ClientPortalController::issue()
{
    if (loading()) {
        co_return;
    }
    auto typed = co_await prompt(
        context().text("رقم البطاقة الشخصية المسجل للموكل", "Client registered civil ID"), false);
    // A cancelled prompt and an entry of blanks both end as an empty text, and nothing is sent. "
    // 123 " is sent as "123".
    const QString civilId = typed.value_or(QString()).trimmed();
    if (civilId.isEmpty()) {
        co_return;
    }
    const QString path = basePath() + QStringLiteral("/identity");
    Json body = Json::object();
    body["civil_id"] = json::toStd(civilId);
    auto change = writing(QStringLiteral("POST"), path, std::move(body), abortSignal());
    co_await mutate(std::move(change));
}

// The body is built from the row at once, so rows that change during the password prompt do not
// alter which document is meant.
void ClientPortalController::setPublished(int row, bool publish)
{
    if (row < 0 || row >= documents_.rowCount()) {
        return;
    }
    const Json *id = json::find(documents_.record(row), "id");
    // The id goes back as the JSON value the server gave, so a number stays a number instead of
    // becoming text.
    Json body { { "document_id", id ? *id : Json() }, { "publish", publish } };
    run(mutate(writing(
        QStringLiteral("POST"), basePath() + QStringLiteral("/documents"), std::move(body), abortSignal())));
}

void ClientPortalController::resetCredentials()
{
    run(mutate(writing(
        QStringLiteral("POST"), basePath() + QStringLiteral("/reset"), Json::object(), abortSignal())));
}

void ClientPortalController::revokeLinks()
{
    // The DELETE goes to the portal's own path with an empty object as its body, and passes
    // through the same confirmation as the other changes.
    run(mutate(writing(QStringLiteral("DELETE"), basePath(), Json::object(), abortSignal())));
}

} // namespace rarade

#include "moc_client_portal_controller.cpp"
