/*
 * Holds what the upload dialog shows and does its work. A file comes in through choose or capture,
 * both of which end in take; upload then sends it as a new document or as a new version, and a
 * refused new document can go on to manual recovery. State changes are told through changed, and
 * stored follows a document that was sent or handed over. Waits go through untilClosed, so they
 * end with the dialog. The scan run stands outside the class and holds no pointer to it, because
 * it must still delete the scanner's files after the controller is gone.
 */
#include "app/documents/upload/document_upload_controller.h"

#include "app/documents/pages/document_page_editor.h"
#include "app/documents/pages/page_pictures.h"
#include "app/documents/pages/scan_pdf.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/offline/local_files_io.h"
#include "app/recovery/manual_recovery_dialog.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/picked_file.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/page/navigator.h"

#include <nlohmann/json.hpp>

#include <QFileInfo>
#include <QWidget>

namespace rarade {

namespace document_upload {

QString fileLine(const QString &name, qint64 size)
{
    // Integer division rounded up: 0 bytes give 0 KB, 1 and 1024 bytes give 1 KB, and 1025 bytes
    // give 2 KB.
    const qint64 kilobytes = (size + 1023) / 1024;
    return name + QStringLiteral(" · ") + QString::number(kilobytes) + QStringLiteral(" KB");
}

} // namespace document_upload

namespace {

// The platform's picker for one file, read from disk when it is taken.
Task<std::optional<PickedFile>> pickOneFile(QWidget *parent, QString title)
{
    auto picked = co_await pickFilesOnDisk(
        parent, std::move(title), QString::fromLatin1(document_upload::pickerFilter), false);
    if (picked.empty()) {
        co_return std::nullopt;
    }
    co_return std::optional<PickedFile>(std::move(picked.front()));
}

// Each seam is the flow's own, else the process-wide one, else the built-in function. Two can
// still come back empty: the picker, which the constructor fills because it needs a translated
// title, and the scanner, whose absence capture reports to the user.
DocumentUploadSeams withDefaults(DocumentUploadSeams seams)
{
    const DocumentUploadSeams &top = documentUploadSeams();
    if (!seams.picker) {
        seams.picker = top.picker;
    }
    if (!seams.editor) {
        seams.editor = top.editor ? top.editor : DocumentUploadSeams::PageEditor(editPagePictures);
    }
    if (!seams.writer) {
        seams.writer = top.writer ? top.writer : DocumentUploadSeams::PdfWriter(scanPdf);
    }
    if (!seams.phone) {
        seams.phone = top.phone ? top.phone : DocumentUploadSeams::PhoneUpload(document_upload::phoneByName);
    }
    if (!seams.recovery) {
        seams.recovery = top.recovery ? top.recovery : DocumentUploadSeams::ManualRecovery(manualRecovery);
    }
    if (!seams.scanner) {
        seams.scanner = top.scanner;
    }
    return seams;
}

// One scan run, apart from the dialog: it ends (and removes the scanner's files) even when the
// dialog went meanwhile, which `gone` tells.
struct ScanRun {
    // None while failed is false means that the user left the scanner or the editor, or that the
    // dialog closed; capture then shows no error for it.
    std::optional<QByteArray> pdf;
    bool failed = false;
    // Independent of the other two: a run can deliver its PDF and still leave a picture behind.
    bool cleanupFailed = false;
};

Task<bool> removeAll(QStringList paths)
{
    bool removed = true;
    for (const QString &path : paths) {
        try {
            co_await offline::removeLocalFile(path);
        } catch (const Error &) {
            // One failure does not stop the loop. If the second of three files cannot be removed,
            // the third is still tried and the answer is false.
            removed = false;
        }
    }
    co_return removed;
}

// paths is filled as soon as the scanner answers, before a page is read. It is shared with scanRun
// so that the files are known for removal even when reading or normalising throws halfway.
Task<std::optional<QList<QByteArray>>> scannedPictures(std::shared_ptr<native::DocumentScanner> scanner,
    std::shared_ptr<QStringList> paths, AbortSignal gone, std::function<void(int, int)> progress)
{
    std::optional<QStringList> answer = co_await scanner->scan(document_upload::maxScanPages);
    *paths = answer.value_or(QStringList());
    if (paths->isEmpty()) {
        co_return std::nullopt;
    }
    QList<QByteArray> pictures;
    progress(0, int(paths->size()));
    for (const QString &path : *paths) {
        QByteArray captured = co_await offline::readLocalFile(path);
        auto normalise = [captured = std::move(captured)] { return normalizeScanImage(captured); };
        QByteArray picture = co_await runOnWorker(std::move(normalise));
        pictures.append(std::move(picture));
        // Checked after each page, so a closed dialog costs at most the page in hand; the pictures
        // gathered so far are dropped.
        if (gone.aborted()) {
            co_return std::nullopt;
        }
        progress(int(pictures.size()), int(paths->size()));
    }
    co_return std::optional<QList<QByteArray>>(std::move(pictures));
}

// Takes the seams and the context by value and knows the dialog only through gone, so it can run
// on to the cleanup after the controller has been destroyed.
Task<ScanRun> scanRun(
    DocumentUploadSeams seams, PageContext context, AbortSignal gone, std::function<void(int, int)> progress)
{
    ScanRun run;
    auto paths = std::make_shared<QStringList>();
    try {
        auto pictures = co_await scannedPictures(seams.scanner, paths, gone, std::move(progress));
        // Without the gone tests, the editor would open, or a PDF would be written, for a dialog
        // that is no longer there.
        if (pictures && !gone.aborted()) {
            auto edited = co_await seams.editor(context, std::move(*pictures));
            if (edited && !gone.aborted()) {
                QByteArray pdf = co_await seams.writer(std::move(*edited));
                run.pdf = std::move(pdf);
            }
        }
    } catch (const std::exception &) {
        run.failed = true;
    }
    // Placed after the try block so that it runs on success, on cancel and on failure alike; C++
    // does not allow co_await inside a catch handler.
    const bool removed = co_await removeAll(*paths);
    run.cleanupFailed = !removed;
    co_return run;
}

} // namespace

// The links and the type start as copies of options_, which works because options_ is declared
// ahead of them. The role is read through this->context(), since the parameter of the same name
// has already been moved from.
DocumentUploadController::DocumentUploadController(
    PageContext context, DocumentUploadOptions options, QObject *parent)
    : PageController(std::move(context), parent)
    , options_(std::move(options))
    , caseId_(options_.caseId)
    , clientId_(options_.clientId)
    , typeText_(options_.presetDocumentType.value_or(QString()))
    , requestKey_(api::requestKey())
    , accessScope_(
          this->context().session().role() == u"FINANCE" ? QStringLiteral("finance") : QStringLiteral("case"))
{
    options_.seams = withDefaults(std::move(options_.seams));
    if (!options_.seams.picker) {
        // The title is looked up now and copied into the lambda, so the picker holds no pointer to
        // the controller.
        options_.seams.picker
            = [title = text("chooseFile")](QWidget *over) { return pickOneFile(over, title); };
    }
}

QString DocumentUploadController::text(const char *key) const
{
    return context().strings().call(QString::fromLatin1(key));
}

bool DocumentUploadController::pickersShown() const
{
    // Looks at options_, not at caseId_ and clientId_, so the pickers stay visible after the user
    // has linked a record and can be used again.
    return !options_.caseId && !options_.clientId && !options_.document;
}

bool DocumentUploadController::phoneShown() const
{
    // The phone seam is given a case, a client and a type but no access scope, so the button goes
    // away once a scope other than "case" is selected.
    return !newVersion() && !scanMode() && accessScope_ == u"case";
}

bool DocumentUploadController::manualShown() const
{
    // refused_ is set only by a failed upload and cleared by setError, so the offer lasts just as
    // long as the message of that refusal. bytes_ is needed because the file itself is handed
    // over.
    return refused_ && error_ && !newVersion() && bytes_;
}

QStringList DocumentUploadController::allowedScopes() const
{
    // The order is fixed and "case" is there for everyone. An OFFICE_OWNER who may read finance
    // but not hr gets "case", "finance", "owner".
    QStringList scopes { QStringLiteral("case") };
    if (context().can(QStringLiteral("finance.read"))) {
        scopes << QStringLiteral("finance");
    }
    if (context().can(QStringLiteral("hr.read"))) {
        scopes << QStringLiteral("hr");
    }
    const QString role = context().session().role();
    if (role == u"OFFICE_OWNER" || role == u"PLATFORM_OWNER") {
        scopes << QStringLiteral("owner");
    }
    return scopes;
}

void DocumentUploadController::setTypeText(const QString &text)
{
    // Equal text emits nothing, so a view that writes its field back on changed does not set off
    // an endless round.
    if (typeText_ != text) {
        typeText_ = text;
        Q_EMIT changed();
    }
}

void DocumentUploadController::setExpiryText(const QString &text)
{
    // Unlike the other setters this one does not emit changed; the text is read when upload builds
    // its fields.
    expiryText_ = text;
}

void DocumentUploadController::setAccessScope(const QString &scope)
{
    if (accessScope_ != scope) {
        accessScope_ = scope;
        Q_EMIT changed();
    }
}

void DocumentUploadController::linkCase(const Json &record)
{
    // The client link is left alone, as linkClient leaves the case: both may be set, and upload
    // then sends both.
    caseId_ = json::fieldText(record, "id");
    caseTitle_ = forms::recordTitle(record);
    Q_EMIT changed();
}

void DocumentUploadController::linkClient(const Json &record)
{
    clientId_ = json::fieldText(record, "id");
    clientTitle_ = forms::recordTitle(record);
    Q_EMIT changed();
}

void DocumentUploadController::setBusy(bool busy)
{
    busy_ = busy;
    Q_EMIT changed();
}

void DocumentUploadController::setError(std::optional<QString> error)
{
    error_ = std::move(error);
    // Each new or cleared message withdraws the manual recovery offer. Code that wants the offer
    // must set refused_ after calling this.
    refused_ = false;
    Q_EMIT changed();
}

void DocumentUploadController::showFailure(const ApiFailure &failure)
{
    setError(forms::failureText(context().strings(), failure));
}

void DocumentUploadController::take(QByteArray bytes, QString name)
{
    bytes_ = std::move(bytes);
    fileName_ = name;
    titleText_ = std::move(name);
    // A new file gets a new key, while a second try with the same file repeats the old one,
    // because upload does not change it.
    requestKey_ = api::requestKey();
    // Comes last because it emits changed, when the bytes, name and key already belong together.
    setError(std::nullopt);
}

Task<> DocumentUploadController::loadTypes()
{
    try {
        const Json answer
            = co_await untilClosed(context().api().get(QStringLiteral("/office/document-types")));
        const Json *items = json::find(answer, "items");
        if (!answer.is_object() || !items || !items->is_array()) {
            // An answer of the wrong shape joins the failure path below: the message is shown and
            // the list loaded earlier stays as it was.
            throw ApiFailure(QStringLiteral("invalid_response"));
        }
        QStringList names;
        for (const Json &item : *items) {
            if (item.is_object()) {
                names << json::fieldText(item, "name");
            }
        }
        documentTypes_ = names;
        typesMessage_.reset();
    } catch (const ApiFailure &) {
        typesMessage_ = inlineText(context().isArabic(), u"تعذر تحميل أنواع المكتب؛ يمكنك كتابة النوع يدويًا.",
            u"Could not load office types; enter a type manually.");
    }
    Q_EMIT changed();
}

Task<> DocumentUploadController::choose()
{
    try {
        std::optional<PickedFile> picked = co_await untilClosed(options_.seams.picker(host()));
        // Cancelling changes nothing: a file taken earlier stays ready to send. The same holds for
        // the size errors below, which return before take.
        if (!picked) {
            co_return;
        }
        // The size first: a file too large is never read.
        const qint64 size = picked->size ? *picked->size
            : picked->bytes              ? picked->bytes->size()
                                         : QFileInfo(picked->path).size();
        if (size > ApiClient::maxUploadBytes) {
            setError(text("fileTooLarge"));
            co_return;
        }
        QByteArray bytes = picked->bytes.value_or(QByteArray());
        if (!picked->bytes) {
            QByteArray read = co_await untilClosed(offline::readLocalFile(picked->path));
            bytes = std::move(read);
        }
        // Tested again on the real bytes, since the size known beforehand may differ from what was
        // read.
        if (bytes.size() > ApiClient::maxUploadBytes) {
            setError(text("fileTooLarge"));
            co_return;
        }
        take(std::move(bytes), picked->name);
    } catch (const AbortError &) {
        // A closed dialog is not an error to show, so the abort is passed on before the Error
        // handler can turn it into a message.
        throw;
    } catch (const Error &) {
        setError(text("error"));
    }
}

Task<> DocumentUploadController::capture()
{
    if (!options_.seams.scanner) {
        setError(text("scanUnavailable"));
        co_return;
    }
    scanProgress_ = { 0, 0 };
    setBusy(true);
    // Told only while the dialog is there: the run outlives a closed dialog to remove its files.
    QPointer<DocumentUploadController> self(this);
    auto progress = [self](int done, int total) {
        if (self) {
            self->scanProgress_ = { done, total };
            Q_EMIT self->changed();
        }
    };
    Task<ScanRun> scanning = scanRun(options_.seams, context(), abortSignal(), std::move(progress));
    // When the dialog closes only this wait ends; the run sees the abort signal and goes on to
    // remove its files.
    const ScanRun run = co_await untilClosed(std::move(scanning));
    // Cleared before setError or take emit changed, so no listener sees the outcome together with
    // a busy state.
    busy_ = false;
    scanProgress_ = { 0, 0 };
    if (run.failed) {
        setError(text("error"));
    } else if (run.pdf && run.pdf->size() > ApiClient::maxUploadBytes) {
        setError(text("fileTooLarge"));
    } else if (run.pdf) {
        // The name carries the clock's UTC time in milliseconds, as in "scan-1700000000000.pdf".
        take(*run.pdf,
            QStringLiteral("scan-") + QString::number(context().clock().nowUtc().toMSecsSinceEpoch())
                + QStringLiteral(".pdf"));
    }
    // Runs last so that the warning replaces an earlier message. A PDF taken above stays in place
    // and can still be uploaded.
    if (run.cleanupFailed) {
        setError(text("scanCleanupWarning"));
    }
    Q_EMIT changed();
}

Task<> DocumentUploadController::upload()
{
    if (!bytes_ || !fileName_) {
        setError(text("fileRequired"));
        co_return;
    }
    // A new version needs no link, because its path names the stored document.
    if (!newVersion() && !caseId_ && !clientId_) {
        setError(text("required"));
        co_return;
    }
    Json fields = Json::object();
    QString path = QStringLiteral("/documents");
    if (newVersion()) {
        // Passed on exactly as the record holds it, and left out when the record has none. A new
        // version sends no links, scope, type or expiry date.
        if (const Json *version = json::find(*options_.document, "version")) {
            fields["expected_version"] = *version;
        }
        path = api::path({ "documents", api::Id { json::fieldText(*options_.document, "id") }, "versions" });
    } else {
        if (caseId_) {
            fields["case_id"] = caseId_->toStdString();
        }
        if (clientId_) {
            fields["client_id"] = clientId_->toStdString();
        }
        fields["access_scope"] = accessScope_.toStdString();
        // Blank text leaves the field out, so a type of only spaces is sent as no type; the expiry
        // date below is treated alike.
        if (const QString type = typeText_.trimmed(); !type.isEmpty()) {
            fields["document_type"] = type.toStdString();
        }
        if (const QString expiry = expiryText_.trimmed(); !expiry.isEmpty()) {
            fields["expires_on"] = expiry.toStdString();
        }
    }
    // Set directly, not through setBusy, so that the setError below announces both changes with
    // one signal.
    busy_ = true;
    setError(std::nullopt);
    try {
        ApiClient::UploadOptions sending;
        sending.key = requestKey_;
        sending.path = path;
        Task<Json> sent = context().api().upload(*fileName_, *bytes_, std::move(fields), std::move(sending));
        co_await untilClosed(std::move(sent));
    } catch (const ApiFailure &failure) {
        busy_ = false;
        // Must come before refused_ is set, since it goes through setError, which clears that
        // flag.
        showFailure(failure);
        // A write the journal kept is stored later under its key: no second copy by hand.
        refused_ = failure.code() != u"write_saved_pending";
        Q_EMIT changed();
        co_return;
    } catch (const AbortError &) {
        throw;
    } catch (...) {
        setBusy(false);
        throw;
    }
    // The file is dropped only after success. After a failure it stays for another try under the
    // same key or for manual recovery.
    bytes_.reset();
    fileName_.reset();
    setBusy(false);
    Q_EMIT stored();
}

Task<> DocumentUploadController::addType(QString name)
{
    name = name.trimmed();
    if (name.isEmpty()) {
        co_return;
    }
    try {
        Json body = Json::object();
        body["name"] = name.toStdString();
        const Json answer = co_await untilClosed(
            context().api().post(QStringLiteral("/office/document-types"), std::move(body)));
        // The name in the server's answer becomes the type, not the text that was typed.
        setTypeText(json::fieldText(answer, "name"));
    } catch (const ApiFailure &failure) {
        showFailure(failure);
        co_return;
    }
    // Reached only when the type was added. If this reload fails, typesMessage_ tells of it and
    // error_ is not touched.
    co_await loadTypes();
}

QString DocumentUploadController::phoneDocumentType() const
{
    const QString type = typeText_.trimmed();
    if (!type.isEmpty()) {
        return type;
    }
    return context().isArabic() ? QStringLiteral("مستند") : QStringLiteral("Document");
}

Task<> DocumentUploadController::uploadFromPhone()
{
    if (!caseId_ && !clientId_) {
        setError(text("required"));
        co_return;
    }
    setBusy(true);
    std::optional<bool> answer;
    try {
        std::optional<bool> phoned = co_await untilClosed(
            options_.seams.phone(host(), context(), caseId_, clientId_, phoneDocumentType()));
        answer = phoned;
    } catch (const ApiFailure &failure) {
        busy_ = false;
        showFailure(failure);
        co_return;
    } catch (const AbortError &) {
        throw;
    } catch (...) {
        setBusy(false);
        throw;
    }
    setBusy(false);
    // Comparing the optional with true keeps none and false together: in both cases the dialog
    // stays open and its state is kept.
    if (answer == true) {
        Q_EMIT stored();
    }
}

Task<> DocumentUploadController::addManually()
{
    if (!bytes_ || !fileName_) {
        co_return;
    }
    ManualRecoveryOptions recovery;
    recovery.caseId = caseId_;
    recovery.clientId = clientId_;
    recovery.accessScope = accessScope_;
    recovery.initialName = *fileName_;
    const QString title = titleText_.trimmed();
    // A title of only spaces falls back to the file name, so recovery does not start with a blank
    // one.
    recovery.initialTitle = title.isEmpty() ? *fileName_ : title;
    // A copy, so the file is still here if the user leaves recovery without finishing.
    recovery.initialBytes = *bytes_;
    const std::optional<bool> answer
        = co_await untilClosed(options_.seams.recovery(host(), context(), std::move(recovery)));
    if (answer == true) {
        Q_EMIT stored();
    }
}

} // namespace rarade

#include "moc_document_upload_controller.cpp"
