/*
 * Asks the server for an upload made from a phone and waits for it behind a dialog.
 * requestPhoneUpload() creates a flow on the caller's view; the flow posts the request, opens the
 * dialog and turns its outcome into an optional bool. Meanwhile PhoneWaitController, once start()
 * is called, polls the request on a timer that tick() renews, until the state is no longer pending
 * or the user cancels. busy_ keeps polls from overlapping, and done_ ends them.
 */
#include "app/dashboard/workbench/phone_upload.h"

#include "app/dashboard/workbench/phone_wait_dialog.h"

#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/ui/failure_texts.h"
#include "app/ui/kit/inline_text.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace rarade {

namespace phone_upload {

// An absent case or client is left out of the body rather than sent as null.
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

// Accepts a numeric or a text id: 42 and "42" both give "42". Without a usable id the result is an
// empty string.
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
    // The case number wins over the client name. A "Contract" for case "17" reads "Contract • 17";
    // with neither, the type stands alone without a separator.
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
    // Rearmed before the poll, so timer_ already holds the next tick when poll() cancels it.
    // Arming it afterwards would restart the ticks if the poll finished at once.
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
        // Passed on so that the coroutine ends here, without going on to change members or emit
        // signals.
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
        // Besides "completed", a state other than "pending" is final, and so is a missing one,
        // which reads as empty. The wait then stops with ended_ set but without answered(), so
        // listeners learn of it through changed().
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
        // A failed cancel leaves the timer running, so the wait goes on and the user may try
        // again.
        errorText_ = forms::failureText(context().strings(), failure);
    }
    cancelling_ = false;
    emit changed();
    if (cancelled) {
        timer_.cancel();
        emit answered(false);
    }
}

PhoneUploadFlow::PhoneUploadFlow(PageContext context, QObject *parent)
    : PageController(std::move(context), parent)
{
}

Task<std::optional<bool>> PhoneUploadFlow::request(
    std::optional<QString> caseId, std::optional<QString> clientId, QString documentType)
{
    ApiClientWriteOptions options;
    // A fresh key for each call marks this creation, unlike the cancel post, which sets none.
    options.key = api::requestUuid();
    options.abort = abortSignal();
    const Json request = co_await context().api().post(QStringLiteral("/mobile-uploads"),
        phone_upload::creationBody(caseId, clientId, documentType), std::move(options));
    // The host may have gone while the post was running, and the dialog needs it as its parent.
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
    // Putting the wait off gives false, while other outcomes give nullopt, the same as a vanished
    // host.
    if (outcome == PhoneWaitDialog::later) {
        co_return false;
    }
    co_return std::nullopt;
}

Task<std::optional<bool>> requestPhoneUpload(QWidget *view, PageContext context,
    std::optional<QString> caseId, std::optional<QString> clientId, QString documentType)
{
    // The view owns the flow, so it goes with the view if that closes during the wait; otherwise
    // it is deleted below once the answer is copied out. An ApiFailure from the creating post is
    // not caught here and reaches the caller.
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
