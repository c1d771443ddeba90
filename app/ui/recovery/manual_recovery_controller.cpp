/*
 * Collects picked or dropped files with the metadata they share and hands them to the session's
 * recovery queue. The constructor starts load(), which initializes the queue and then lifts the
 * busy flag. save() checks the form, copies the files with their fields, adds them one after
 * another and resumes the queue; resume() does only the last step. Both end in settle(), which
 * turns the outcome into a message and signals. The coroutines work on their own handle to the
 * queue and test a QPointer after waiting, because the controller can go away in the meantime.
 */
#include "app/ui/recovery/manual_recovery_controller.h"

#include "app/core/errors.h"
#include "app/net/api/api_failure.h"
#include "app/net/session/app_session.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"

#include <nlohmann/json.hpp>

#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <cerrno>

namespace rarade {

namespace manual_recovery {

QString pickerFilter()
{
    return QStringLiteral("PDF, DOCX, PNG, JPEG (*.pdf *.docx *.png *.jpg *.jpeg)");
}

bool acceptedName(const QString &name)
{
    // Only the ending counts, in any case: "Scan.PDF" passes, "scan.pdf.txt" doesn't. The content
    // isn't looked at.
    for (const char *extension : { ".pdf", ".docx", ".png", ".jpg", ".jpeg" }) {
        if (name.endsWith(QLatin1String(extension), Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

} // namespace manual_recovery

namespace {

QByteArray readWhole(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw FileSystemError("Cannot read the chosen file", path, EIO);
    }
    const QByteArray bytes = file.readAll();
    // readAll() reports no error of its own and may return just the part read so far, so the
    // file's error state has to be asked before the bytes are used.
    if (file.error() != QFileDevice::NoError) {
        throw FileSystemError("Cannot read the chosen file", path, EIO);
    }
    return bytes;
}

// Not a coroutine of its own: GCC 12 loses the copy of a by-value argument taken from a range-for
// element when the callee is a coroutine awaited in place (the string is then released twice).
Task<QByteArray> readFile(const QString &path)
{
    // The lambda copies the path, since the caller's string may be gone by the time the worker
    // runs.
    return runOnWorker([path] { return readWhole(path); });
}

std::optional<QString> recordId(const Json &record)
{
    const QString id = forms::textForm(json::find(record, "id"));
    // A missing or empty id counts as no link, so linking such a record leaves valid() without a
    // case or client.
    if (id.isEmpty()) {
        return std::nullopt;
    }
    return id;
}

} // namespace

ManualRecoveryController::ManualRecoveryController(
    AppSession &session, Strings strings, ManualRecoveryOptions options, QObject *parent)
    : QObject(parent)
    , session_(session)
    , strings_(std::move(strings))
    , options_(std::move(options))
    , linkedCaseId_(options_.caseId)
    , linkedClientId_(options_.clientId)
{
    const Clock &clock = options_.clock ? *options_.clock : Clock::system();
    // The day is the local one: shortly after midnight it can differ from the UTC date the clock
    // gives.
    today_ = clock.nowUtc().toLocalTime().date();
    documentDate_ = today_.toString(QStringLiteral("yyyy-MM-dd"));
    if (options_.accessScope) {
        accessScope_ = *options_.accessScope;
    } else {
        // Only a default, which valid() still checks against allowedScopes(): a FINANCE user
        // without the finance.read permission has to choose another scope before saving.
        accessScope_ = session_.role() == u"FINANCE" ? QStringLiteral("finance") : QStringLiteral("case");
    }
    // A first file needs both name and bytes; its title falls back to the name.
    if (options_.initialName && options_.initialBytes) {
        files_.push_back({ *options_.initialName, *options_.initialBytes,
            options_.initialTitle.value_or(*options_.initialName) });
    }
    queue_
        = offline::RecoveryQueue::of(session_, options_.store ? *options_.store : offline::RecoveryStore());
    // Started last, because load() takes its handle from queue_. The handler is empty since load()
    // catches the queue's errors itself and shows them as a message.
    launch(this, load(), [](const ApiFailure &) {});
}

bool ManualRecoveryController::clientPickable() const
{
    return !caseFixed() && session_.can(QStringLiteral("clients.read"));
}

QString ManualRecoveryController::caseLabel() const
{
    if (!caseTitle_.isEmpty()) {
        return caseTitle_;
    }
    // An id can be linked without a title, for instance when it came with the options; the label
    // then says only that something is linked.
    return strings_.call(linkedCaseId_ ? QStringLiteral("caseLinked") : QStringLiteral("pickCase"));
}

QString ManualRecoveryController::clientLabel() const
{
    if (!clientTitle_.isEmpty()) {
        return clientTitle_;
    }
    return strings_.call(linkedClientId_ ? QStringLiteral("clientLinked") : QStringLiteral("pickClient"));
}

QStringList ManualRecoveryController::allowedScopes() const
{
    // The case scope is open to everyone, the others depend on a permission or, for owner, on the
    // role. The session is asked at each call, so the answer follows its current rights.
    QStringList scopes { QStringLiteral("case") };
    if (session_.can(QStringLiteral("finance.read"))) {
        scopes << QStringLiteral("finance");
    }
    if (session_.can(QStringLiteral("hr.read"))) {
        scopes << QStringLiteral("hr");
    }
    const QString role = session_.role();
    if (role == u"OFFICE_OWNER" || role == u"PLATFORM_OWNER") {
        scopes << QStringLiteral("owner");
    }
    return scopes;
}

std::vector<offline::RecoveryItem> ManualRecoveryController::queuedItems() const
{
    return queue_->items();
}

void ManualRecoveryController::setTitle(int index, const QString &title)
{
    // An index outside the list is ignored. The title is cut to its limit without a signal, unlike
    // the date and scope setters, which emit changed().
    if (index >= 0 && size_t(index) < files_.size()) {
        files_[size_t(index)].title = title.left(manual_recovery::titleLength);
    }
}

void ManualRecoveryController::setDocumentType(const QString &text)
{
    documentType_ = text.left(manual_recovery::typeLength);
}

void ManualRecoveryController::setDocumentDate(const QString &text)
{
    documentDate_ = text;
    Q_EMIT changed();
}

void ManualRecoveryController::setNotes(const QString &text)
{
    notes_ = text.left(manual_recovery::notesLength);
}

void ManualRecoveryController::setAccessScope(const QString &scope)
{
    accessScope_ = scope;
    Q_EMIT changed();
}

void ManualRecoveryController::setDragging(bool dragging)
{
    if (dragging_ != dragging) {
        dragging_ = dragging;
        Q_EMIT changed();
    }
}

void ManualRecoveryController::linkCase(const Json &record)
{
    linkedCaseId_ = recordId(record);
    caseTitle_ = forms::recordTitle(record);
    // Picking a case drops the picked client, and linkClient() does the reverse, so the last
    // choice stands alone. Ids fixed by the options are kept apart in options_, and fieldsFor()
    // prefers those.
    linkedClientId_.reset();
    clientTitle_.clear();
    Q_EMIT changed();
}

void ManualRecoveryController::linkClient(const Json &record)
{
    linkedClientId_ = recordId(record);
    clientTitle_ = forms::recordTitle(record);
    linkedCaseId_.reset();
    caseTitle_.clear();
    Q_EMIT changed();
}

void ManualRecoveryController::setMessageKey(const char *key)
{
    message_ = strings_.call(QString::fromLatin1(key));
}

void ManualRecoveryController::failed(std::exception_ptr error)
{
    // Rethrowing recovers the type of the stored error. ApiFailure derives from Error, so its
    // handler must come first or its own text would never be shown. The pointer must not be null;
    // settle() calls this only with a failure.
    try {
        std::rethrow_exception(error);
    } catch (const ApiFailure &failure) {
        message_ = forms::failureText(strings_, failure);
    } catch (const Error &) {
        // The lock held elsewhere, a store or vault error: the queued data is kept whatever it was.
        setMessageKey("queueLocked");
    }
}

Task<> ManualRecoveryController::load()
{
    const QPointer<ManualRecoveryController> self(this);
    auto queue = queue_;
    bool locked = false;
    try {
        co_await queue->initialize();
    } catch (const Error &) {
        // Only noted here; the message is a member and can be set only after the check that the
        // controller still exists.
        locked = true;
    }
    if (!self) {
        co_return;
    }
    if (locked) {
        setMessageKey("queueLocked");
    }
    // Lifted after a failed initialization too, so the form stays usable and a later save or
    // resume can report its own outcome.
    busy_ = false;
    Q_EMIT listsChanged();
    Q_EMIT changed();
}

void ManualRecoveryController::add(const QString &name, const QByteArray &bytes)
{
    // A file of exactly the byte limit is accepted, an empty one isn't. A refused file leaves the
    // selection as it was and only sets a message.
    if (!manual_recovery::acceptedName(name) || bytes.isEmpty()
        || bytes.size() > manual_recovery::fileByteLimit) {
        setMessageKey("manualFileLimit");
    } else if (files_.size() < size_t(manual_recovery::fileLimit)) {
        files_.push_back({ name, bytes, name });
        message_.reset();
        Q_EMIT listsChanged();
    } else {
        setMessageKey("queueLimit");
    }
    Q_EMIT changed();
}

Task<> ManualRecoveryController::take(std::vector<PickedFile> picked, bool fromDrop)
{
    const QPointer<ManualRecoveryController> self(this);
    for (PickedFile &file : picked) {
        std::optional<QByteArray> bytes;
        bool tooLarge = false;
        bool unreadable = false;
        try {
            // The size is checked before reading, so a file over the limit is never loaded into
            // memory. For a path that doesn't exist QFileInfo gives 0, which passes here and then
            // fails in readFile().
            const qint64 size = file.size ? *file.size : QFileInfo(file.path).size();
            if (size > manual_recovery::fileByteLimit) {
                tooLarge = true;
            } else if (file.bytes) {
                bytes = file.bytes;
            } else {
                auto read = co_await readFile(file.path);
                bytes = std::move(read);
            }
        } catch (const Error &) {
            unreadable = true;
        }
        if (!self) {
            co_return;
        }
        if (unreadable) {
            setMessageKey("error");
            Q_EMIT changed();
            // An unreadable file ends a batch from the picker, while a drop goes on with its
            // remaining files. Files added before it stay in both cases.
            if (!fromDrop) {
                co_return;
            }
        } else if (tooLarge) {
            setMessageKey("manualFileLimit");
            Q_EMIT changed();
        } else {
            // bytes is set whenever neither flag is. add() measures the real content again, which
            // matters when the file grew after its size was taken.
            add(file.name, *bytes);
        }
    }
}

bool ManualRecoveryController::valid() const
{
    // A save needs a linked case or client, a scope the user may use, at least one file and a
    // title that isn't blank for each.
    if (!linkedCaseId_ && !linkedClientId_) {
        return false;
    }
    if (!allowedScopes().contains(accessScope_) || files_.empty()) {
        return false;
    }
    for (const SelectedFile &file : files_) {
        if (file.title.trimmed().isEmpty()) {
            return false;
        }
    }
    const QString date = documentDate_.trimmed();
    // The date may be left empty, but a written one must exist in the calendar: "2024-02-30" is
    // refused.
    return date.isEmpty() || QDate::fromString(date, QStringLiteral("yyyy-MM-dd")).isValid();
}

Json ManualRecoveryController::fieldsFor(const SelectedFile &file) const
{
    Json fields = Json::object();
    // Ids from the options win over picked ones. With a case fixed by the options, a picked client
    // is left out and only a client from the options goes along; without one, the picked client is
    // used if the options name none.
    const std::optional<QString> caseId = options_.caseId ? options_.caseId : linkedCaseId_;
    if (caseId) {
        fields["case_id"] = json::toStd(*caseId);
    }
    std::optional<QString> clientId = options_.clientId;
    if (!clientId && !options_.caseId) {
        clientId = linkedClientId_;
    }
    if (clientId) {
        fields["client_id"] = json::toStd(*clientId);
    }
    fields["title"] = json::toStd(file.title.trimmed());
    fields["document_type"] = json::toStd(documentType_.trimmed());
    fields["document_date"] = json::toStd(documentDate_.trimmed());
    fields["notes"] = json::toStd(notes_.trimmed());
    fields["access_scope"] = json::toStd(accessScope_);
    return fields;
}

void ManualRecoveryController::save()
{
    if (busy_) {
        return;
    }
    if (!valid()) {
        setMessageKey("validateInput");
        Q_EMIT changed();
        return;
    }
    // Set before the launch, so a second save() or resume() returns at once until settle() lifts
    // it.
    busy_ = true;
    message_.reset();
    Q_EMIT changed();
    launch(this, saveNow(), [](const ApiFailure &) {});
}

Task<> ManualRecoveryController::saveNow()
{
    const QPointer<ManualRecoveryController> self(this);
    auto queue = queue_;
    // The files are copied with their fields before the first await, because the selection and the
    // metadata can still be edited while the queue works. The loop below then refers only to this
    // frame's own data.
    std::vector<std::pair<SelectedFile, Json>> work;
    for (const SelectedFile &file : files_) {
        work.emplace_back(file, fieldsFor(file));
    }
    std::exception_ptr failure;
    try {
        for (auto &[file, fields] : work) {
            // The first error ends the loop and skips resume(); files queued before it stay in the
            // queue, as nothing here takes them back.
            auto item = co_await queue->add(file.name, file.bytes, fields);
            (void)item;
        }
        co_await queue->resume();
    } catch (const Error &) {
        failure = std::current_exception();
    }
    // Without a controller there is nobody to tell, but the queue calls above have run to their
    // end all the same.
    if (self) {
        settle(failure, true);
    }
}

void ManualRecoveryController::resume()
{
    if (busy_) {
        return;
    }
    busy_ = true;
    message_.reset();
    Q_EMIT changed();
    launch(this, resumeNow(), [](const ApiFailure &) {});
}

Task<> ManualRecoveryController::resumeNow()
{
    const QPointer<ManualRecoveryController> self(this);
    auto queue = queue_;
    std::exception_ptr failure;
    try {
        co_await queue->resume();
    } catch (const Error &) {
        failure = std::current_exception();
    }
    if (self) {
        settle(failure, false);
    }
}

void ManualRecoveryController::settle(std::exception_ptr failure, bool submitted)
{
    busy_ = false;
    if (failure) {
        failed(failure);
    } else {
        // The queue counts as done only when it holds nothing at all, so an item left from an
        // earlier save also makes this one read as pending.
        done_ = queue_->items().empty();
        if (submitted && !done_) {
            // Queued but not confirmed: the selection goes, the metadata stays for the next files.
            files_.clear();
        }
        // A save that empties the queue sets no message and is told by emptied() instead. A resume
        // says "saved" or "queuePending"; a save with items left says "queuePending".
        if (!submitted || !done_) {
            setMessageKey(done_ ? "saved" : "queuePending");
        }
    }
    Q_EMIT listsChanged();
    Q_EMIT changed();
    // failure is tested as well because done_ isn't updated on an error and may still be true from
    // an earlier run. The signal comes last, when the lists and the state have been announced.
    if (submitted && done_ && !failure) {
        Q_EMIT emptied();
    }
}

void ManualRecoveryController::discard(const QString &operation)
{
    launch(this, discardNow(operation), [](const ApiFailure &) {});
}

// The operation comes by value, since the string given to discard() may not outlive the wait.
// busy_ is neither tested nor changed, so a discard can run beside a save or resume.
Task<> ManualRecoveryController::discardNow(QString operation)
{
    const QPointer<ManualRecoveryController> self(this);
    auto queue = queue_;
    bool refused = false;
    try {
        co_await queue->discard(operation);
    } catch (const Error &) {
        refused = true;
    }
    if (!self) {
        co_return;
    }
    if (refused) {
        setMessageKey("queueLocked");
    }
    // Sent after a refusal too, so the shown list is read again from the queue whatever the
    // outcome.
    Q_EMIT listsChanged();
    Q_EMIT changed();
}

} // namespace rarade

#include "moc_manual_recovery_controller.cpp"
