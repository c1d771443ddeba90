/*
 * Decides what may be done with one document and does it. action() checks a key against the record
 * and the session and picks a coroutine; run() carries it on, and a failure ends as a notice over
 * the page. signWord() and remove() also compare snapshots of the session around their waits and
 * stop when it has changed. The record stays as it was given: after a change, documentChanged()
 * tells the holder, which has to fetch the new one.
 */
#include "app/documents/document_actions_controller.h"

#include "app/documents/pages/document_page_editor.h"
#include "app/documents/view/document_preview.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/offline/word_autosave.h"
#include "app/offline/word_document.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/page/navigator.h"
#include "app/ui/page/not_in_this_build_page.h"

#include <nlohmann/json.hpp>

namespace rarade {

namespace {

const QString pdfType = QStringLiteral("application/pdf");

// The fields a PDF made for signing takes over from its Word document, so that it hangs on the
// same case, client or task.
constexpr const char *linkKeys[] = { "case_id", "client_id", "session_id", "task_id", "correspondence_id",
    "access_scope", "document_type", "expires_on" };

// Joins the typed name and the kept extension: "Brief" and ".docx" give "Brief.docx". The expected
// name and version are those of the record when the form opened, not those of the moment it is
// sent.
Json renameBody(const url::QueryItems &values, const QString &extension, const QString &expectedName,
    const Json &expectedVersion)
{
    QString base;
    for (const auto &[key, value] : values) {
        if (key == QLatin1String("name")) {
            base = value;
        }
    }
    Json body = Json::object();
    body["name"] = json::toStd(base + extension);
    body["expected_name"] = json::toStd(expectedName);
    body["expected_version"] = expectedVersion;
    return body;
}

Json deletionBody(const Json &record)
{
    const Json *version = json::find(record, "version");
    Json body = Json::object();
    body["reason"] = "User deleted document after the undo period";
    // A record without a version sends an explicit null; the field is never left out.
    body["expected_version"] = version ? *version : Json();
    return body;
}

PageArgs marksArgs(const Json &document)
{
    Json args = Json::object();
    args["document"] = document;
    return args;
}

} // namespace

// The later members read record_, because record has been moved from by then. record_ must stay
// declared before them.
DocumentActionsController::DocumentActionsController(
    PageContext context, Json record, bool writable, DocumentActionsOptions options, QObject *parent)
    : PageController(std::move(context), parent)
    , record_(std::move(record))
    , id_(json::fieldText(record_, "id"))
    , name_(json::text(record_, "name").value_or(QString()))
    , mediaType_(json::text(record_, "media_type").value_or(QString()))
    , writable_(writable)
    , options_(std::move(options))
{
}

bool DocumentActionsController::word() const
{
    return mediaType_ == QLatin1String(offline::docxMimeType);
}

// Both record tests compare optionals, so a missing "source" or "shared_read_only" does not block
// editing; only the exact values do.
bool DocumentActionsController::canEdit() const
{
    return writable_ && context().can(QStringLiteral("documents.write"))
        && json::text(record_, "source") != QStringLiteral("attachment")
        && json::boolean(record_, "shared_read_only") != true;
}

bool DocumentActionsController::pageEditable() const
{
    return mediaType_ == pdfType || mediaType_ == QLatin1String("image/jpeg")
        || mediaType_ == QLatin1String("image/png");
}

QString DocumentActionsController::contentPath() const
{
    // Attachments have their content under another route than stored documents. signWord() can use
    // the stored route directly, since canEdit() has ruled attachments out before it runs.
    if (json::text(record_, "source") == QStringLiteral("attachment")) {
        return api::path({ "daily-bag", "attachments", api::Id { id_ }, "content" });
    }
    return storedContentPath();
}

// Paths are made outside the coroutines: GCC 12 miscompiles the literals of their initializer lists.
QString DocumentActionsController::storedContentPath() const
{
    return api::path({ "documents", api::Id { id_ }, "content" });
}

QString DocumentActionsController::documentPath() const
{
    return api::path({ "documents", api::Id { id_ } });
}

// What a coroutine compares before and after a wait. The token is part of it, so a new token
// counts as a change even for the same user and office.
DocumentActionsController::Snapshot DocumentActionsController::snapshot() const
{
    const ApiClient &api = context().api();
    return { api.server(), api.office(), api.token(), context().session().userId() };
}

// Splits at the last dot, which stays with the extension: "report.v2.pdf" gives "report.v2" and
// ".pdf". With no dot, or only a leading one as in ".notes", the whole is the name and the
// extension is empty, so a rename adds nothing to it.
std::pair<QString, QString> DocumentActionsController::splitName(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0) {
        return { name, QString() };
    }
    return { name.left(dot), name.mid(dot) };
}

// Only a Word ending is replaced, in any case of letters: "Contract.DOCX" loses 5 characters and
// becomes "Contract.pdf", while "scan.old" becomes "scan.old.pdf". An empty name gives
// "document.pdf".
QString DocumentActionsController::signingPdfName(const QString &name)
{
    QString stem = name.isEmpty() ? QStringLiteral("document") : name;
    if (stem.endsWith(QLatin1String(".docx"), Qt::CaseInsensitive)) {
        stem.chop(5);
    }
    return stem + QStringLiteral(".pdf");
}

Json DocumentActionsController::linkFields(const Json &record)
{
    Json fields = Json::object();
    for (const char *key : linkKeys) {
        const Json *value = json::find(record, key);
        // Null links are left out, so the upload carries only links that are set.
        if (value && !value->is_null()) {
            fields[key] = *value;
        }
    }
    return fields;
}

// The pointer casts give null for another type, so the failure falls through from the most
// specific text to the general one.
QString DocumentActionsController::failureText(const Strings &strings, const std::exception &failure)
{
    const bool arabic = strings.isArabic();
    if (const auto *platform = dynamic_cast<const offline::PlatformFailure *>(&failure)) {
        if (platform->code() == u"no_document_app") {
            return inlineText(arabic, u"لا يوجد تطبيق متوافق لفتح Word على هذا الجهاز.",
                u"No compatible Word application is installed.");
        }
        return inlineText(arabic, u"تعذر فتح محرر المستندات. يمكنك حفظ نسخة وإعادة المحاولة.",
            u"Could not open the document editor. Save a copy and retry.");
    }
    if (const auto *refused = dynamic_cast<const ApiFailure *>(&failure)) {
        return forms::failureText(strings, *refused);
    }
    return strings(QStringLiteral("error"));
}

// Sharing and opening are tested before canEdit(), as they need no right to write. An unknown key,
// or one the record does not allow, leaves work empty and nothing runs.
void DocumentActionsController::action(const QString &key)
{
    std::optional<Task<>> work;
    if (key == u"share") {
        work = share();
    } else if (key == u"open") {
        if (word()) {
            work = open();
        }
    } else if (!canEdit()) {
        // Every other action changes the document.
    } else if (key == u"sign") {
        if (mediaType_ == pdfType) {
            work = signPdf();
        } else if (word()) {
            work = signWord();
        } else {
            // An editable document of another format, such as a PNG, gets this notice and starts
            // no work.
            context().notice(host(),
                inlineText(context().isArabic(), u"يتطلب هذا التنسيق نسخة PDF للتوقيع.",
                    u"A PDF is required to sign this format."));
        }
    } else if (key == u"pages") {
        if (pageEditable()) {
            work = editPages();
        }
    } else if (key == u"rename") {
        work = rename();
    } else if (key == u"delete") {
        work = remove();
    }
    if (work) {
        // A failure after a change of session (a request refused for the old one) is no news to
        // the user now signed in: it ends the action as silently as the checks do.
        run(std::move(*work), [this, started = snapshot()](const std::exception &failure) {
            if (snapshot() == started) {
                context().notice(host(), failureText(context().strings(), failure));
            }
        });
    }
}

// The path comes by value, so the coroutine owns it across its waits. The abort signal ties the
// request to this controller.
Task<QByteArray> DocumentActionsController::download(QString path)
{
    ApiClient::DownloadOptions options;
    options.abort = abortSignal();
    co_return co_await context().api().download(std::move(path), options);
}

// Brackets a pushed page with two signals, so the holder knows when something stands over it, and
// passes the page's answer on.
Task<Json> DocumentActionsController::aroundPage(Task<Json> push)
{
    emit pageOpening();
    Json answer = co_await untilClosed(std::move(push));
    emit pageClosed();
    co_return answer;
}

Task<> DocumentActionsController::share()
{
    // An empty flow means that this build has no sharing; a page saying so opens in its place.
    const DocumentShare &shareFlow = documentShare();
    if (!shareFlow) {
        co_await aroundPage(context().pushPage(QString(), new NotInThisBuildPage(context())));
        co_return;
    }
    // The flow may read the bytes after the menu has gone: the loader holds only the client.
    ApiClient *api = &context().api();
    const QString path = contentPath();
    // Captures copies and not this, and passes no abort signal, since the controller's own would
    // end the read along with the menu.
    std::function<Task<QByteArray>()> content = [api, path] { return api->download(path); };
    const QString mediaType = mediaType_.isEmpty() ? QStringLiteral("application/octet-stream") : mediaType_;
    const QString fileName = name_.isEmpty() ? QStringLiteral("document") : name_;
    co_await untilClosed(shareFlow(host(), context(), record_, std::move(content), mediaType, fileName));
}

Task<> DocumentActionsController::open()
{
    QByteArray bytes = co_await download(contentPath());
    offline::WordAutoSaveManager &autosave = offline::wordAutoSaveFor(context().session());
    // An editable document goes to the autosave together with its record. Any other is opened from
    // its bytes and a file name alone, with no record to save back to.
    if (canEdit()) {
        co_await untilClosed(autosave.open(record_, std::move(bytes)));
    } else {
        co_await untilClosed(
            autosave.documents().openWordDocument(std::move(bytes), offline::plainWordFilename(name_)));
    }
}

Task<> DocumentActionsController::signPdf()
{
    // The page's answer is dropped: the holder is told of a change however the page was left.
    co_await aroundPage(
        context().navigator().pushNamed(QLatin1String(document_preview::marksPageName), marksArgs(record_)));
    emit documentChanged();
}

// Downloads the Word file, turns it into a PDF, uploads that as a new document and opens it for
// signing. The session is compared after each of these waits: without that, a file read from one
// office could be uploaded into the one signed in to since.
Task<> DocumentActionsController::signWord()
{
    const Snapshot started = snapshot();
    QByteArray docx = co_await download(storedContentPath());
    if (snapshot() != started) {
        co_return;
    }
    offline::WordDocuments &documents = offline::wordAutoSaveFor(context().session()).documents();
    QByteArray pdf = co_await untilClosed(documents.signingPdfFromWord(std::move(docx)));
    if (snapshot() != started) {
        co_return;
    }
    ApiClient::UploadOptions upload;
    upload.abort = abortSignal();
    Json created
        = co_await context().api().upload(signingPdfName(name_), std::move(pdf), linkFields(record_), upload);
    if (snapshot() != started) {
        co_return;
    }
    // The page gets the document just created, not record_, which is still the Word file.
    const PageArgs args = marksArgs(created);
    co_await aroundPage(
        context().navigator().pushNamed(QLatin1String(document_preview::marksPageName), args));
    emit documentChanged();
}

Task<> DocumentActionsController::editPages()
{
    DocumentPageEditorOptions editor;
    editor.document = record_;
    auto *page = new DocumentPageEditor(context(), std::move(editor));
    Json answer
        = co_await aroundPage(context().pushPage(DocumentPageEditor::title(context().isArabic()), page));
    // Only a plain true counts as a change. The type is tested first because get<bool>() throws on
    // another kind of value, such as the null of a page that was just closed.
    if (answer.is_boolean() && answer.get<bool>()) {
        emit documentChanged();
    }
}

Task<> DocumentActionsController::rename()
{
    const bool arabic = context().isArabic();
    const std::pair<QString, QString> split = splitName(name_);
    const QString extension = split.second;
    std::vector<FieldSpec> fields(1);
    // A reference into the vector: adding another field after this line could leave it dangling.
    FieldSpec &field = fields.front();
    field.key = QStringLiteral("name");
    field.label = inlineText(arabic, u"اسم المستند", u"Document name");
    field.required = true;
    field.initial = split.first;
    // The submit function may run more than once while the form stays open, so it works on copies
    // taken here and not on the controller.
    ApiClient *api = &context().api();
    const QString path = documentPath();
    const QString expectedName = name_;
    const Json *found = json::find(record_, "version");
    const Json expectedVersion = found ? *found : Json();
    // The user never edits the extension; the form shows its own refusal and stays open.
    FormSubmit submit
        = [api, path, extension, expectedName, expectedVersion](url::QueryItems values, QString) {
              // The inner lambda is a coroutine and gets everything as parameters, which live in
              // its frame. Captures would live in the lambda object, a temporary that is gone once
              // the call returns, before the request has finished.
              return [](ApiClient *api, QString path, Json body) -> Task<> {
                  co_await api->patch(std::move(path), std::move(body));
              }(api, path, renameBody(values, extension, expectedName, expectedVersion));
          };
    const QString title = inlineText(arabic, u"إعادة تسمية المستند", u"Rename document");
    auto saved = co_await untilClosed(
        forms::editForm(host(), context(), title, std::move(fields), std::move(submit)));
    // Without a saved form nothing has changed, and the holder is not told to reload.
    if (saved) {
        emit documentChanged();
    }
}

Task<> DocumentActionsController::remove()
{
    // Taken before the countdown, so that a change of session while it runs stops the deletion
    // before it is sent to another server or office.
    const Snapshot started = snapshot();
    const bool goAhead
        = co_await untilClosed(confirmAfterCountdown(host(), context(), name_, options_.frontMost));
    if (goAhead) {
        if (snapshot() != started) {
            co_return;
        }
        ApiClient::WriteOptions write;
        write.abort = abortSignal();
        // A refused deletion throws here, so the signal below is not emitted and the failure
        // reaches the notice in action().
        co_await context().api().delete_(documentPath(), deletionBody(record_), write);
    }
    // Kept as it is asked for: an undone deletion also tells the holder, which reloads.
    emit documentChanged();
}

QString DocumentActionsController::id() const
{
    return id_;
}

DocumentActionsController::Args DocumentActionsController::argsOf(const Json &args)
{
    const Json *document = json::find(args, "document");
    // A "document" that is missing or not an object becomes an empty record, so the controller can
    // count on an object.
    return { document && document->is_object() ? *document : Json::object(),
        json::boolean(args, "writable").value_or(true) };
}

} // namespace rarade

#include "moc_document_actions_controller.cpp"
