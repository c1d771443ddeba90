/*
 * Holds the chosen files, their metadata and the link to a case or client, and moves them into the
 * user's recovery queue. Files enter through the options or through take() and add(); save()
 * checks the whole selection, copies it with one set of fields per file, adds it to the queue and
 * starts the sending. busy_ starts true and is released by load(); save() and resume() take it
 * again and settle() gives it back. Queue errors are turned into values by outcomeOf(), so the
 * steps after a wait still run and can choose a message.
 */
#include "app/recovery/manual_recovery_controller.h"

#include "app/core/errors.h"
#include "app/net/api/api_failure.h"
#include "app/net/session/app_session.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"

#include <nlohmann/json.hpp>

#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace rarade {

namespace manual_recovery {

// Keep these extensions the same as in acceptedName(): dropped files do not pass through the
// picker, so add() tests the name again.
QString pickerFilter()
{
    return QStringLiteral("PDF, DOCX, PNG, JPEG (*.pdf *.docx *.png *.jpg *.jpeg)");
}

// Looks at the end of the name only, not at the content: "scan.PDF" passes, "scan.pdf.exe" does
// not.
bool acceptedName(const QString &name)
{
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
    // readAll() returns what it got even when reading breaks off, so the error has to be asked for
    // afterwards; without that a half-read file would be queued as a whole one.
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw FileSystemError("Cannot read the chosen file", path, EIO);
    }
    return bytes;
}

// Not a coroutine of its own: GCC 12 loses the copy of a by-value argument taken from a range-for
// element when the callee is a coroutine awaited in place (the string is then released twice).
Task<QByteArray> readFile(const QString &path)
{
    return runOnWorker([path] { return readWhole(path); });
}

// What became of one picked file; read on a worker unless its source gave the bytes.
struct TakenFile {
    // Set exactly when both flags are false; take() relies on this when it dereferences it.
    std::optional<QByteArray> bytes;
    bool tooLarge = false;
    bool unreadable = false;
};

Task<TakenFile> takeFile(PickedFile file)
{
    TakenFile taken;
    try {
        // The size is tested before reading, so a huge file is not loaded into memory. A file of
        // exactly 16,777,216 bytes passes, one byte more is too large. A path that no longer
        // exists has size 0 here and fails in the read instead.
        const qint64 size = file.size ? *file.size : QFileInfo(file.path).size();
        if (size > manual_recovery::fileByteLimit) {
            taken.tooLarge = true;
        } else if (file.bytes) {
            taken.bytes = file.bytes;
        } else {
            auto read = co_await readFile(file.path);
            taken.bytes = std::move(read);
        }
    } catch (const Error &) {
        taken.unreadable = true;
    }
    co_return taken;
}

// The queue's own work, apart from the controller: it runs to its end even when the dialog has
// gone (a submit still queues every file), holding the queue while it runs. It yields its failure.
struct QueueOutcome {
    std::exception_ptr failure;
};

// Without this catch an error would skip the code after the caller's co_await, and busy_ would
// stay set.
Task<QueueOutcome> outcomeOf([[maybe_unused]] std::shared_ptr<offline::RecoveryQueue> queue, Task<> work)
{
    std::exception_ptr failure;
    try {
        co_await std::move(work);
    } catch (const Error &) {
        failure = std::current_exception();
    }
    co_return QueueOutcome { failure };
}

// files[i] belongs to fields[i], so both must have the same length. They are taken by value
// because the work may outlast the controller. If adding the third of four files fails, the first
// two stay queued and resume() is not reached.
Task<> submitFiles(std::shared_ptr<offline::RecoveryQueue> queue,
    std::vector<std::pair<QString, QByteArray>> files, std::vector<Json> fields)
{
    for (size_t i = 0; i < files.size(); ++i) {
        auto item = co_await queue->add(files[i].first, files[i].second, fields[i]);
        (void)item;
    }
    co_await queue->resume();
}

std::optional<QString> recordId(const Json &record)
{
    const QString id = forms::textForm(json::find(record, "id"));
    if (id.isEmpty()) {
        return std::nullopt;
    }
    return id;
}

} // namespace

// The linked ids are read from options_, not from the moved parameter; this works because options_
// is declared before them.
ManualRecoveryController::ManualRecoveryController(
    PageContext context, ManualRecoveryOptions options, QObject *parent)
    : PageController(std::move(context), parent)
    , options_(std::move(options))
    , linkedCaseId_(options_.caseId)
    , linkedClientId_(options_.clientId)
{
    // The clock gives UTC, the date is the local one: 22:30 UTC on 1 May is already 2 May at
    // UTC+3.
    today_ = this->context().clock().nowUtc().toLocalTime().date();
    documentDate_ = today_.toString(QStringLiteral("yyyy-MM-dd"));
    if (options_.accessScope) {
        accessScope_ = *options_.accessScope;
    } else {
        accessScope_ = session().role() == u"FINANCE" ? QStringLiteral("finance") : QStringLiteral("case");
    }
    if (options_.initialName && options_.initialBytes) {
        files_.push_back({ *options_.initialName, *options_.initialBytes,
            options_.initialTitle.value_or(*options_.initialName) });
    }
    queue_
        = offline::RecoveryQueue::of(session(), options_.store ? *options_.store : offline::RecoveryStore());
    // Needs queue_ to be set. Until it ends busy_ is true, and save() and resume() return at once.
    run(load(), [](const ApiFailure &) {});
}

bool ManualRecoveryController::clientPickable() const
{
    return !caseFixed() && session().can(QStringLiteral("clients.read"));
}

// An id from the options comes without a title, so the button then says only that a case is
// linked; the title is known after linkCase().
QString ManualRecoveryController::caseLabel() const
{
    if (!caseTitle_.isEmpty()) {
        return caseTitle_;
    }
    return strings().call(linkedCaseId_ ? QStringLiteral("caseLinked") : QStringLiteral("pickCase"));
}

QString ManualRecoveryController::clientLabel() const
{
    if (!clientTitle_.isEmpty()) {
        return clientTitle_;
    }
    return strings().call(linkedClientId_ ? QStringLiteral("clientLinked") : QStringLiteral("pickClient"));
}

// An office owner with finance.read but not hr.read gets "case", "finance", "owner". valid() tests
// the chosen scope against this list again.
QStringList ManualRecoveryController::allowedScopes() const
{
    QStringList scopes { QStringLiteral("case") };
    if (session().can(QStringLiteral("finance.read"))) {
        scopes << QStringLiteral("finance");
    }
    if (session().can(QStringLiteral("hr.read"))) {
        scopes << QStringLiteral("hr");
    }
    const QString role = session().role();
    if (role == u"OFFICE_OWNER" || role == u"PLATFORM_OWNER") {
        scopes << QStringLiteral("owner");
    }
    return scopes;
}

std::vector<offline::RecoveryItem> ManualRecoveryController::queuedItems() const
{
    return queue_->items();
}

std::vector<ManualRecoveryController::QueuedRow> ManualRecoveryController::queuedRows() const
{
    std::vector<QueuedRow> rows;
    for (const offline::RecoveryItem &item : queue_->items()) {
        const QString title = json::fieldText(item.fields, "title");
        rows.push_back({ item.operation, title.isEmpty() ? item.fileName : title, stateText(item.state) });
    }
    return rows;
}

// Sends no signal: listsChanged() would replace the very field the user is typing in.
void ManualRecoveryController::setTitle(int index, const QString &title)
{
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

// A linked case and a linked client exclude each other, so picking one clears the other. A record
// without an id leaves nothing linked, and valid() then refuses the save.
void ManualRecoveryController::linkCase(const Json &record)
{
    linkedCaseId_ = recordId(record);
    caseTitle_ = forms::recordTitle(record);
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

// Sends no signal; the caller emits changed() once its other changes are made.
void ManualRecoveryController::setMessageKey(const char *key)
{
    message_ = strings().call(QString::fromLatin1(key));
}

void ManualRecoveryController::failed(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiFailure &failure) {
        message_ = forms::failureText(strings(), failure);
    } catch (const Error &) {
        // The lock held elsewhere, a store or vault error: the queued data is kept whatever it was.
        setMessageKey("queueLocked");
    }
}

Task<> ManualRecoveryController::load()
{
    auto outcome = co_await untilClosed(outcomeOf(queue_, queue_->initialize()));
    if (outcome.failure) {
        setMessageKey("queueLocked");
    }
    busy_ = false;
    // The lists come first: they create the new rows, and changed() then sets their enabled state.
    Q_EMIT listsChanged();
    Q_EMIT changed();
}

// Type and size are tested before the count, so a wrong file gets its own message even when eight
// are already chosen. An accepted file takes its name as its title and clears the earlier message.
void ManualRecoveryController::add(const QString &name, const QByteArray &bytes)
{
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

// Files are read one after another, in their order. With a.pdf, an unreadable b.pdf and c.pdf, a
// drop adds a and c, while the picker stops after a. A file that is too large does not stop
// either.
Task<> ManualRecoveryController::take(std::vector<PickedFile> picked, bool fromDrop)
{
    for (size_t i = 0; i < picked.size(); ++i) {
        Task<TakenFile> taking = takeFile(picked[i]);
        auto taken = co_await untilClosed(std::move(taking));
        if (taken.unreadable) {
            setMessageKey("error");
            Q_EMIT changed();
            if (!fromDrop) {
                co_return;
            }
        } else if (taken.tooLarge) {
            setMessageKey("manualFileLimit");
            Q_EMIT changed();
        } else {
            add(picked[i].name, *taken.bytes);
        }
    }
}

// An empty date is allowed, but "2024-02-30" is not. Titles count as empty when they hold only
// spaces.
bool ManualRecoveryController::valid() const
{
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
    return date.isEmpty() || QDate::fromString(date, QStringLiteral("yyyy-MM-dd")).isValid();
}

// Ids from the options win over picked ones. Opened for client A and then linked to case B, a file
// carries both; opened for a case without a client, it carries no client_id. Missing ids are left
// out, while empty texts are sent as empty strings.
Json ManualRecoveryController::fieldsFor(const SelectedFile &file) const
{
    Json fields = Json::object();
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
    // Set before the work starts, so a second press is ignored.
    busy_ = true;
    message_.reset();
    Q_EMIT changed();
    run(saveNow(), [](const ApiFailure &) {});
}

Task<> ManualRecoveryController::saveNow()
{
    // Everything is copied before the first wait, so the queueing does not depend on files_ or on
    // the controller still being there.
    std::vector<std::pair<QString, QByteArray>> files;
    std::vector<Json> fields;
    for (const SelectedFile &file : files_) {
        files.emplace_back(file.name, file.bytes);
        fields.push_back(fieldsFor(file));
    }
    Task<QueueOutcome> submitting
        = outcomeOf(queue_, submitFiles(queue_, std::move(files), std::move(fields)));
    auto outcome = co_await untilClosed(std::move(submitting));
    settle(outcome.failure, true);
}

void ManualRecoveryController::resume()
{
    if (busy_) {
        return;
    }
    busy_ = true;
    message_.reset();
    Q_EMIT changed();
    run(resumeNow(), [](const ApiFailure &) {});
}

Task<> ManualRecoveryController::resumeNow()
{
    auto outcome = co_await untilClosed(outcomeOf(queue_, queue_->resume()));
    settle(outcome.failure, false);
}

// A failure leaves files_ and done_ as they were.
void ManualRecoveryController::settle(std::exception_ptr failure, bool submitted)
{
    busy_ = false;
    if (failure) {
        failed(failure);
    } else {
        // Counts older items too: if two new files are confirmed but an earlier one still waits,
        // the queue is not empty and done_ is false.
        done_ = queue_->items().empty();
        if (submitted && !done_) {
            // Queued but not confirmed: the selection goes, the metadata stays for the next files.
            files_.clear();
        }
        if (!submitted || !done_) {
            setMessageKey(done_ ? "saved" : "queuePending");
        }
    }
    Q_EMIT listsChanged();
    Q_EMIT changed();
    // Goes last, because the dialog closes on this signal.
    if (submitted && done_ && !failure) {
        Q_EMIT emptied();
    }
}

void ManualRecoveryController::discard(const QString &operation)
{
    run(discardNow(operation), [](const ApiFailure &) {});
}

// The operation is a copy, since the row it came from is replaced when the lists are drawn again.
// busy_ is not touched here.
Task<> ManualRecoveryController::discardNow(QString operation)
{
    auto outcome = co_await untilClosed(outcomeOf(queue_, queue_->discard(operation)));
    if (outcome.failure) {
        setMessageKey("queueLocked");
    }
    Q_EMIT listsChanged();
    Q_EMIT changed();
}

} // namespace rarade

#include "moc_manual_recovery_controller.cpp"
