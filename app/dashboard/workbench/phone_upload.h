#pragma once

#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"

#include <QString>

#include <optional>

// The desktop end of a phone upload: the user's own phone, signed in to the same office account,
// uploads a document into the case, and the desktop waits for it. The office server keeps the
// request between the two; the desktop asks for it, then looks at it every 3 s.
namespace rarade {

namespace phone_upload {

inline constexpr Milliseconds pollInterval { 3'000 };

// "case_id" and "client_id" only when given, and "document_type".
Json creationBody(const std::optional<QString> &caseId, const std::optional<QString> &clientId,
    const QString &documentType);
// The request's "id" as text (a number as its digits); empty when there is none.
QString requestId(const Json &request);

} // namespace phone_upload

// The wait's polls and its cancellation, for the dialog that shows them.
class PhoneWaitController : public PageController {
    Q_OBJECT
public:
    PhoneWaitController(PageContext context, Json request, QObject *parent = nullptr);

    // The ticks, the first one poll interval from now; they end with the state or at a final state.
    void start();
    // One look at the request; nothing while one runs or after a final state.
    Task<> poll();
    // POSTs the cancellation; answered() false once it went through.
    void cancelRequest();

    const Json &request() const { return request_; }
    // The request's document type and, after a bullet, its case number or else its client's name:
    // the line the dialog shows of the document awaited.
    const QString &documentLine() const { return documentLine_; }
    bool busy() const { return busy_; }
    bool done() const { return done_; }
    // The final "cancelled or expired" line is shown.
    bool ended() const { return ended_; }
    bool ticking() const { return timer_.isActive(); }
    const std::optional<QString> &errorText() const { return errorText_; }

Q_SIGNALS:
    // The wait ends: true when the phone completed the upload, false when it was cancelled.
    void answered(bool completed);

private:
    void tick();
    Task<> cancel();

    Json request_;
    QString pollPath_;
    QString cancelPath_;
    QString documentLine_;
    bool busy_ = false;
    bool done_ = false;
    bool ended_ = false;
    bool cancelling_ = false;
    std::optional<QString> errorText_;
    TimerHandle timer_;
};

// The flow of one phone upload, on the controller of the page that asks for it: the creation, then
// the wait's dialog over that page.
class PhoneUploadFlow : public PageController {
    Q_OBJECT
public:
    explicit PhoneUploadFlow(PageContext context, QObject *parent = nullptr);

    // Creates the request (a fresh UUID as its idempotency key) and waits in the dialog over the
    // page: true when the phone completed the upload, false when the user went on without it or
    // cancelled it, none when the page has none to show it over or the dialog was dismissed. A
    // refused creation fails with its ApiFailure, and no dialog opens.
    Task<std::optional<bool>> request(
        std::optional<QString> caseId, std::optional<QString> clientId, QString documentType);
};

// The flow by name, on a flow of its own over view that goes when it ends: as request(), and none
// when view goes before the answer.
Task<std::optional<bool>> requestPhoneUpload(QWidget *view, PageContext context,
    std::optional<QString> caseId, std::optional<QString> clientId, QString documentType);

} // namespace rarade
