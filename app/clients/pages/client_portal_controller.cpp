#include "app/clients/pages/client_portal_controller.h"

#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/page/page_context.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace rarade {

namespace {

// One write of the portal under the page's signal.
Task<> portalWrite(ApiClient &api, QString method, QString path, Json body, AbortSignal abort)
{
    ApiClient::WriteOptions options { .abort = std::move(abort) };
    co_await api.write(std::move(method), std::move(path), std::move(body), std::move(options));
}

std::function<Task<>(ApiClient &)> writing(QString method, QString path, Json body, AbortSignal abort)
{
    return
        [method, path, body, abort](ApiClient &api) { return portalWrite(api, method, path, body, abort); };
}

} // namespace

detail::PortalPrompt::PortalPrompt(
    const QString &title, bool secret, const QString &cancel, const QString &confirm, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("portalPrompt"));
    setWindowTitle(title);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(title, this);
    heading->setWordWrap(true);
    layout->addWidget(heading);
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("promptField"));
    if (secret) {
        field_->setEchoMode(QLineEdit::Password);
        field_->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    }
    layout->addWidget(field_);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *no = buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    no->setObjectName(QStringLiteral("promptCancel"));
    QPushButton *yes = buttons->addButton(confirm, QDialogButtonBox::AcceptRole);
    yes->setObjectName(QStringLiteral("promptConfirm"));
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
    connect(yes, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(buttons);
}

ClientPortalController::ClientPortalController(PageContext context, QString clientId, QObject *parent)
    : PageController(std::move(context), parent)
    , clientId_(std::move(clientId))
{
}

QString ClientPortalController::basePath() const
{
    return api::path({ "clients", api::Id { clientId_ }, "portal" });
}

bool ClientPortalController::enabled() const
{
    return json::boolean(portal_, "enabled") == true;
}

bool ClientPortalController::registered() const
{
    return json::boolean(portal_, "registered") == true;
}

bool ClientPortalController::published(const Json &document) const
{
    const Json *shown = json::find(portal_, "documents");
    const QString id = forms::textForm(json::find(document, "id"));
    return shown && shown->is_object() && !id.isEmpty() && json::contains(*shown, json::toStd(id));
}

std::vector<Json> ClientPortalController::events() const
{
    std::vector<Json> out;
    const Json *list = json::find(portal_, "events");
    if (list && list->is_array()) {
        for (const Json &event : *list) {
            if (event.is_object()) {
                out.push_back(event);
            }
        }
    }
    return out;
}

bool ClientPortalController::platformOwner() const
{
    return context().session().role() == QLatin1String("PLATFORM_OWNER");
}

void ClientPortalController::reload()
{
    loading_ = true;
    emit changed();
    run(load());
}

void ClientPortalController::previousPage()
{
    --page_;
    reload();
}

void ClientPortalController::nextPage()
{
    ++page_;
    reload();
}

Task<> ClientPortalController::load()
{
    // Both reads or neither: a failure keeps the record and the page shown before.
    try {
        ApiClient &api = context().api();
        ApiClient::GetOptions portalOptions { .abort = abortSignal() };
        Json portal = co_await api.get(basePath(), std::move(portalOptions));
        url::QueryItems query { { QStringLiteral("client_id"), clientId_ },
            { QStringLiteral("page"), QString::number(page_) },
            { QStringLiteral("page_size"), QString::number(pageSize) } };
        ApiClient::GetOptions listOptions { .query = std::move(query), .abort = abortSignal() };
        Json list = co_await api.get(QStringLiteral("/documents"), std::move(listOptions));
        std::vector<Json> documents;
        for (Json &record : api::records(list)) {
            if (json::text(record, "access_scope") == QLatin1String("case")) {
                documents.push_back(std::move(record));
            }
        }
        portal_ = portal.is_object() ? std::move(portal) : Json::object();
        documents_ = std::move(documents);
        hasMore_ = json::integer(list, "total").value_or(0) > qint64(page_) * pageSize;
        error_.reset();
    } catch (const ApiFailure &failure) {
        error_ = forms::failureText(context().strings(), failure);
    } catch (...) {
        loading_ = false;
        emit changed();
        throw;
    }
    loading_ = false;
    emit changed();
}

Task<std::optional<QString>> ClientPortalController::prompt(QWidget *over, QString title, bool secret)
{
    auto *dialog = new detail::PortalPrompt(
        title, secret, context().text("إلغاء", "Cancel"), context().text("تأكيد", "Confirm"), over);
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

Task<> ClientPortalController::mutate(QWidget *over, std::function<Task<>(ApiClient &)> change)
{
    if (loading_) {
        co_return;
    }
    // The platform owner is not asked; an empty password is sent as it is, for the server to refuse.
    QString password;
    if (!platformOwner()) {
        auto typed
            = co_await prompt(over, context().text("تأكيد كلمة مرور حسابك", "Confirm your password"), true);
        if (!typed) {
            co_return;
        }
        password = *typed;
    }
    loading_ = true;
    emit changed();
    try {
        ApiClient &api = context().api();
        if (!platformOwner()) {
            ApiClient::WriteOptions options { .abort = abortSignal() };
            Json body = Json::object();
            body["password"] = json::toStd(password);
            co_await api.post(QStringLiteral("/auth/reauth"), std::move(body), std::move(options));
        }
        co_await change(api);
    } catch (const ApiFailure &failure) {
        error_ = forms::failureText(context().strings(), failure);
        loading_ = false;
        emit changed();
        co_return;
    } catch (...) {
        loading_ = false;
        emit changed();
        throw;
    }
    co_await load();
}

void ClientPortalController::registerIdentity(QWidget *over)
{
    run(issue(over));
}

Task<> ClientPortalController::issue(QWidget *over)
{
    if (loading_) {
        co_return;
    }
    auto typed = co_await prompt(
        over, context().text("رقم البطاقة الشخصية المسجل للموكل", "Client registered civil ID"), false);
    const QString civilId = typed.value_or(QString()).trimmed();
    if (civilId.isEmpty()) {
        co_return;
    }
    const QString path = basePath() + QStringLiteral("/identity");
    Json body = Json::object();
    body["civil_id"] = json::toStd(civilId);
    auto change = writing(QStringLiteral("POST"), path, std::move(body), abortSignal());
    co_await mutate(over, std::move(change));
}

void ClientPortalController::setPublished(QWidget *over, Json documentId, bool publish)
{
    Json body { { "document_id", std::move(documentId) }, { "publish", publish } };
    run(mutate(over,
        writing(QStringLiteral("POST"), basePath() + QStringLiteral("/documents"), std::move(body),
            abortSignal())));
}

void ClientPortalController::resetCredentials(QWidget *over)
{
    run(mutate(over,
        writing(
            QStringLiteral("POST"), basePath() + QStringLiteral("/reset"), Json::object(), abortSignal())));
}

void ClientPortalController::revokeLinks(QWidget *over)
{
    run(mutate(over, writing(QStringLiteral("DELETE"), basePath(), Json::object(), abortSignal())));
}

} // namespace rarade

#include "moc_client_portal_controller.cpp"
