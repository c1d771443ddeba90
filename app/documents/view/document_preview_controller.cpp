/*
 * Fetches a document's bytes and carries out the preview's actions: editing the expiry, sharing
 * and saving a copy. shown() goes through display(), which may take a rendition made for display,
 * while sharing and saving use original(), which keeps the stored bytes after the first download.
 * Sharing itself goes through one process-wide function that setDocumentShare() installs.
 */
#include "app/documents/view/document_preview_controller.h"

#include "app/documents/view/pdf_preview.h"
#include "app/documents/view/saved_copy.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/ui/failure_texts.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/report_desktop.h"
#include "app/ui/page/not_in_this_build_page.h"

#include <QFileInfo>

namespace rarade {

namespace {

const QString pdfType = QStringLiteral("application/pdf");

QString expiryTitle(bool arabic)
{
    return inlineText(arabic, u"تاريخ انتهاء المستند — اتركه فارغًا لإلغاء التنبيه",
        u"Document expiry — leave blank to stop reminders");
}
// A blank field is left out of the values: the expiry is then null, which ends the reminders.
Task<> putExpiry(ApiClient *api, QString path, AbortSignal abort, url::QueryItems values)
{
    // The key is present from the start with null, so a blank date is sent as an explicit null and
    // not left out of the body. A filled-in date replaces the null as text.
    Json body = Json::object();
    body["expires_on"] = nullptr;
    for (const auto &[key, value] : values) {
        if (key == QLatin1String("expires_on") && !value.isEmpty()) {
            body["expires_on"] = value.toStdString();
        }
    }
    ApiClient::WriteOptions options;
    options.abort = std::move(abort);
    co_await api->put(std::move(path), std::move(body), std::move(options));
}

DocumentShare &shareSeam()
{
    // Made on the first call, so setDocumentShare() also works while other static objects are
    // still being set up.
    static DocumentShare share;
    return share;
}

} // namespace

// Replaces the function for the whole process. While it is empty, share() shows the page for
// things not in this build.
void setDocumentShare(DocumentShare share)
{
    shareSeam() = std::move(share);
}

const DocumentShare &documentShare()
{
    return shareSeam();
}

// The initializers after record_ read the member, because the parameter has been moved from;
// record_ therefore has to be declared before them. For the same reason the context is read
// through this->context(). Writing needs three things together: the opener's flag, a record that
// is no attachment, and the documents.write permission.
DocumentPreviewDialogController::DocumentPreviewDialogController(
    PageContext context, Json record, bool writable, QObject *parent)
    : PageController(std::move(context), parent)
    , record_(std::move(record))
    , id_(json::fieldText(record_, "id"))
    , mediaType_(json::text(record_, "media_type").value_or(QString()))
    , attachment_(json::text(record_, "source") == QStringLiteral("attachment"))
    , mayWrite_(writable && !attachment_ && this->context().can(QStringLiteral("documents.write")))
{
}

QString DocumentPreviewDialogController::contentPath() const
{
    return attachment_ ? api::path({ "daily-bag", "attachments", api::Id { id_ }, "content" })
                       : api::path({ "documents", api::Id { id_ }, "content" });
}

// Paths are made outside the coroutines: GCC 12 miscompiles the literals of their initializer lists.
QString DocumentPreviewDialogController::displayPath() const
{
    return api::path({ "documents", api::Id { id_ }, "display-image" });
}

QString DocumentPreviewDialogController::expiryPath() const
{
    return api::path({ "administration", "document-expiry", api::Id { id_ } });
}

// A missing name and an empty one both give the fallback, which each caller picks for its own use.
QString DocumentPreviewDialogController::fileName(const QString &fallback) const
{
    const QString name = json::text(record_, "name").value_or(QString());
    return name.isEmpty() ? fallback : name;
}

// The bytes are kept only after a download has succeeded, so a failed one is tried again at the
// next call. The optional is tested, not its length, so an empty file also counts as kept.
Task<QByteArray> DocumentPreviewDialogController::original()
{
    if (original_) {
        co_return *original_;
    }
    ApiClient::DownloadOptions options;
    options.abort = abortSignal();
    QByteArray bytes = co_await context().api().download(contentPath(), options);
    original_ = bytes;
    co_return bytes;
}

Task<QByteArray> DocumentPreviewDialogController::display()
{
    // Each showing reads afresh: after bytes that would not open, "Try again" must not open the
    // same bytes again. A copy or a share takes what this read kept.
    original_.reset();
    const bool picture
        = mediaType_ == QStringLiteral("image/jpeg") || mediaType_ == QStringLiteral("image/png");
    // Only a JPEG or PNG that is a stored document is asked for as a rendition; displayPath() has
    // no form for attachments.
    if (!picture || attachment_) {
        co_return co_await original();
    }
    // Kept apart from original_, so that sharing or saving after this still fetches the stored
    // picture and not its rendition.
    std::optional<QByteArray> rendition;
    try {
        ApiClient::DownloadOptions options;
        options.abort = abortSignal();
        QByteArray bytes = co_await context().api().download(displayPath(), options);
        rendition = std::move(bytes);
    } catch (const ApiFailure &failure) {
        // No rendition (404) or none that can be made (415): the stored picture serves.
        if (failure.status() != 404 && failure.status() != 415) {
            // Any other status, such as 500, leaves the coroutine as a failure instead of being
            // hidden by the stored picture.
            throw;
        }
    }
    if (rendition) {
        co_return *rendition;
    }
    // The fallback stands after the try block because co_await is not allowed inside a catch
    // handler.
    co_return co_await original();
}

Task<QByteArray> DocumentPreviewDialogController::shown()
{
    QByteArray bytes = co_await display();
    if (mediaType_ == pdfType) {
        auto pages = co_await untilClosed(PdfPages::open(bytes));
        // Set before the bytes are returned, since the dialog's viewer() reads the pages as soon
        // as it gets the bytes.
        pdf_ = std::move(pages);
    }
    co_return bytes;
}

// Reads the stored date first, so the form opens with the server's value. When that read fails a
// notice is shown and no form opens, so a blank field cannot be mistaken for a stored blank.
Task<> DocumentPreviewDialogController::editExpiry()
{
    const QString path = expiryPath();
    std::optional<Json> stored;
    try {
        ApiClient::GetOptions options;
        options.abort = abortSignal();
        Json answer = co_await context().api().get(path, options);
        stored = std::move(answer);
    } catch (const ApiFailure &failure) {
        context().notice(host(), forms::failureText(context().strings(), failure));
    }
    if (!stored) {
        co_return;
    }
    std::vector<FieldSpec> fields(1);
    FieldSpec &field = fields.front();
    field.key = QStringLiteral("expires_on");
    field.label = QStringLiteral("date");
    field.date = true;
    field.initial = json::text(*stored, "expires_on");
    // The lambda is no coroutine itself; it passes its captures to putExpiry() as arguments. They
    // are then held by that coroutine and stay valid even if the lambda is destroyed while the
    // request runs.
    FormSubmit submit = [api = &context().api(), path, abort = abortSignal()](url::QueryItems values,
                            QString) { return putExpiry(api, path, abort, std::move(values)); };
    co_await untilClosed(forms::editForm(
        host(), context(), expiryTitle(context().isArabic()), std::move(fields), std::move(submit)));
}

Task<> DocumentPreviewDialogController::share()
{
    const DocumentShare &share = documentShare();
    if (!share) {
        co_await untilClosed(context().pushPage(QString(), new NotInThisBuildPage(context())));
        co_return;
    }
    // Handed over as a function, so the bytes are fetched only if the share asks for them, and
    // come from original_ when already kept.
    std::function<Task<QByteArray>()> content = [this]() { return original(); };
    try {
        co_await untilClosed(
            share(host(), context(), record_, content, mediaType_, fileName(QStringLiteral("document"))));
    } catch (const ApiFailure &failure) {
        context().notice(host(), forms::failureText(context().strings(), failure));
    }
}

// desktop is dereferenced and must not be null. The suffix is what follows the last dot:
// "plan.final.pdf" gives "pdf", and the fallback "document" gives an empty one.
Task<> DocumentPreviewDialogController::saveCopy(ReportDesktop *desktop)
{
    const QString name = fileName(QStringLiteral("document"));
    SavedCopy copy { context().strings()(QStringLiteral("download")), name, QFileInfo(name).suffix() };
    std::function<Task<QByteArray>()> content = [this]() { return original(); };
    co_await saveCopyOrNotice(*this, host(), *desktop, std::move(copy), std::move(content));
}

} // namespace rarade

#include "moc_document_preview_controller.cpp"
