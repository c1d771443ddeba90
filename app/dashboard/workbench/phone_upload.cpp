#include "app/dashboard/workbench/phone_upload.h"

#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/ui/failure_texts.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QDialogButtonBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace rarade {

namespace phone_upload {

Json creationBody(
    const std::optional<QString> &caseId, const std::optional<QString> &clientId, const QString &documentType)
{
    Json body = Json::object();
    if (caseId) {
        body["case_id"] = json::toStd(*caseId);
    }
    if (clientId) {
        body["client_id"] = json::toStd(*clientId);
    }
    body["document_type"] = json::toStd(documentType);
    return body;
}

QString requestId(const Json &request)
{
    const Json *id = json::find(request, "id");
    if (id && id->is_number_integer()) {
        return QString::fromStdString(id->dump());
    }
    return json::text(request, "id").value_or(QString());
}

} // namespace phone_upload

PhoneWaitController::PhoneWaitController(PageContext context, Json request, QObject *parent)
    : PageController(std::move(context), parent)
    , request_(std::move(request))
{
    // Written once: an identifier that cannot stay one path segment fails here, before any wait.
    const QString id = phone_upload::requestId(request_);
    pollPath_ = api::path({ "mobile-uploads", api::Id { id } });
    cancelPath_ = api::path({ "mobile-uploads", api::Id { id }, "cancel" });
    documentLine_ = json::textOr(request_, "document_type");
    const QString where = json::textOr(request_, "case_number", json::textOr(request_, "client_name"));
    if (!where.isEmpty()) {
        documentLine_ += QStringLiteral(" • ") + where;
    }
}

void PhoneWaitController::start()
{
    timer_ = context().timers().start(phone_upload::pollInterval, [this] { tick(); });
}

void PhoneWaitController::tick()
{
    timer_ = context().timers().start(phone_upload::pollInterval, [this] { tick(); });
    run(poll(), [](const ApiFailure &) {});
}

Task<> PhoneWaitController::poll()
{
    if (busy_ || done_) {
        co_return;
    }
    busy_ = true;
    std::optional<Json> answer;
    try {
        ApiClientGetOptions options;
        options.abort = abortSignal();
        Json read = co_await context().api().get(pollPath_, std::move(options));
        answer = std::move(read);
    } catch (const ApiFailure &failure) {
        // Shown while the polling goes on: a later look may still find the upload.
        errorText_ = forms::failureText(context().strings(), failure);
    } catch (const AbortError &) {
        throw;
    } catch (const Error &) {
        // Not the server's answer (a local fault): the next tick looks again.
    }
    busy_ = false;
    if (answer) {
        const QString state = json::text(*answer, "state").value_or(QString());
        if (state == u"completed") {
            done_ = true;
            timer_.cancel();
            emit changed();
            emit answered(true);
            co_return;
        }
        if (state != u"pending") {
            done_ = true;
            ended_ = true;
            timer_.cancel();
        }
    }
    emit changed();
}

void PhoneWaitController::cancelRequest()
{
    if (!cancelling_) {
        run(cancel(), [](const ApiFailure &) {});
    }
}

Task<> PhoneWaitController::cancel()
{
    cancelling_ = true;
    emit changed();
    bool cancelled = false;
    try {
        ApiClientWriteOptions options;
        options.abort = abortSignal();
        const Json answer = co_await context().api().post(cancelPath_, Json::object(), std::move(options));
        Q_UNUSED(answer);
        cancelled = true;
    } catch (const ApiFailure &failure) {
        errorText_ = forms::failureText(context().strings(), failure);
    }
    cancelling_ = false;
    emit changed();
    if (cancelled) {
        timer_.cancel();
        emit answered(false);
    }
}

PhoneWaitDialog::PhoneWaitDialog(const PageContext &context, Json request, QWidget *parent)
    : QDialog(parent)
    , context_(context)
    , state_(new PhoneWaitController(context, std::move(request), this))
{
    const bool arabic = context.isArabic();
    const auto text = [arabic](const char16_t *ar, const char16_t *en) { return inlineText(arabic, ar, en); };
    setObjectName(QStringLiteral("phone-upload-wait"));
    setWindowDirection(this, context);
    setModal(true);
    const QString title = text(u"الرفع من الهاتف", u"Upload from phone");
    setWindowTitle(title);
    // A fixed width lets the wrapped lines decide the height.
    setFixedWidth(480);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    auto *heading = new UserText(title, TextStyle { .size = 17, .weight = 700 }, this);
    heading->setTextFormat(Qt::PlainText);
    alignAtReadingStart(heading);
    layout->addWidget(heading);

    const QString &line = state_->documentLine();
    if (!line.isEmpty()) {
        auto *document = plainLabel(line, TextStyle { .size = 14, .weight = 600 }, this);
        document->setObjectName(QStringLiteral("phone-upload-document"));
        layout->addWidget(document);
    }
    layout->addWidget(plainLabel(
        text(u"افتح تطبيق المكتب على هاتفك بالحساب نفسه. ستفتح كاميرا مسح المستند المرتبط بهذه القضية، ثم "
             u"راجعه وأكد رفعه.",
            u"Open the office phone app with the same account to scan this case document, review it and "
            u"confirm upload."),
        TextStyle { .size = 14 }, this));
    layout->addWidget(
        plainLabel(text(u"صلاحية الطلب 30 دقيقة. يجب اتصال الجهازين بخادم المكتب المصرح به.",
                       u"Valid for 30 minutes. Both devices must reach the authorized office server."),
            TextStyle { .size = 12, .color = context.theme().scheme.onSurfaceVariant }, this));
    bar_ = busyBar(this, { .name = "phone-upload-waiting" });
    bar_->setMaximumHeight(4);
    layout->addWidget(bar_);
    status_ = plainLabel(
        QString(), TextStyle { .size = 13, .weight = 600, .color = context.theme().scheme.error }, this);
    status_->setObjectName(QStringLiteral("phone-upload-status"));
    layout->addWidget(status_);

    auto *buttons = new QDialogButtonBox(this);
    later_ = buttons->addButton(text(u"متابعة لاحقًا", u"Continue later"), QDialogButtonBox::ActionRole);
    later_->setObjectName(QStringLiteral("phone-upload-later"));
    cancel_ = buttons->addButton(text(u"إلغاء الطلب", u"Cancel request"), QDialogButtonBox::ActionRole);
    cancel_->setObjectName(QStringLiteral("phone-upload-cancel"));
    setButtonVariant(cancel_, "text");
    layout->addWidget(buttons);

    connect(later_, &QPushButton::clicked, this, [this] { done(later); });
    connect(cancel_, &QPushButton::clicked, state_, &PhoneWaitController::cancelRequest);
    connect(state_, &PhoneWaitController::answered, this,
        [this](bool arrived) { done(arrived ? completed : later); });
    connect(state_, &PageController::changed, this, &PhoneWaitDialog::refresh);
    refresh();
    state_->start();
}

void PhoneWaitDialog::refresh()
{
    const PhoneWaitController &state = *state_;
    bar_->setVisible(!state.done());
    QString status;
    if (state.ended()) {
        status = inlineText(
            context_.isArabic(), u"أُلغي الطلب أو انتهت صلاحيته", u"Request cancelled or expired");
    } else if (state.errorText()) {
        status = *state.errorText();
    }
    status_->setText(status);
    status_->setVisible(!status.isEmpty());
    adjustSize();
}

PhoneUploadFlow::PhoneUploadFlow(PageContext context, QObject *parent)
    : PageController(std::move(context), parent)
{
}

Task<std::optional<bool>> PhoneUploadFlow::request(
    std::optional<QString> caseId, std::optional<QString> clientId, QString documentType)
{
    ApiClientWriteOptions options;
    options.key = api::requestUuid();
    options.abort = abortSignal();
    const Json request = co_await context().api().post(QStringLiteral("/mobile-uploads"),
        phone_upload::creationBody(caseId, clientId, documentType), std::move(options));
    if (!host()) {
        co_return std::nullopt;
    }
    auto *dialog = new PhoneWaitDialog(context(), request, host());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    Task<int> waiting = untilClosed(awaitDialog(dialog));
    const int outcome = co_await std::move(waiting);
    if (outcome == PhoneWaitDialog::completed) {
        co_return true;
    }
    if (outcome == PhoneWaitDialog::later) {
        co_return false;
    }
    co_return std::nullopt;
}

Task<std::optional<bool>> requestPhoneUpload(QWidget *view, PageContext context,
    std::optional<QString> caseId, std::optional<QString> clientId, QString documentType)
{
    auto *flow = new PhoneUploadFlow(std::move(context), view);
    std::optional<bool> arrived;
    try {
        const std::optional<bool> answer
            = co_await flow->request(std::move(caseId), std::move(clientId), std::move(documentType));
        arrived = answer;
    } catch (const AbortError &) {
        // The view went, and the flow with it.
        co_return std::nullopt;
    }
    flow->deleteLater();
    co_return arrived;
}

} // namespace rarade

#include "moc_phone_upload.cpp"
