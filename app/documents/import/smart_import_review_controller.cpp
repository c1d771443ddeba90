/*
 * Drives the import review: files or a whole folder are hashed locally and staged as name, digest
 * and size, and the resulting candidates are then assigned, discarded, confirmed or uploaded.
 * Public methods check whether an action may start, then give a coroutine to run() with a handler
 * that sets the error text and clears the running flags. The coroutines record progress in review_
 * and call update(), which refills the row models and emits changed(). Coroutines that open a
 * picker before setting busy or transferRunning test that flag again when the picker returns,
 * since another run may have started meanwhile.
 */
#include "app/documents/import/smart_import_review_controller.h"

#include "app/ui/kit/report_desktop.h"

#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/offline/local_files_io.h"
#include "app/offline/word_document.h"
#include "app/recovery/manual_recovery_dialog.h"
#include "app/ui/failure_texts.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/forms/picked_file.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/record_picker.h"
#include "app/ui/kit/registers.h"

#include <QFileInfo>

#include <map>
#include <set>

namespace rarade::documents {

namespace {

// The lambda keeps the bare pointer, so key must outlive the model; the callers here pass string
// literals.
RowValueSpec textValue(const char *key)
{
    return { key, [key](const Json &record) { return QVariant(json::fieldText(record, key)); } };
}

std::vector<RowValueSpec> batchValues()
{
    return { textValue("id"), textValue("mode"), textValue("created_at") };
}

std::vector<RowValueSpec> candidateValues()
{
    // Empty parts are dropped before joining, so a candidate without a case hint reads "contract ·
    // ASSIGNED" with no doubled separator.
    const auto details = [](const Json &candidate) {
        QStringList parts;
        for (const char *key : { "classification", "case_hint", "status" }) {
            if (const QString part = json::fieldText(candidate, key); !part.isEmpty()) {
                parts << part;
            }
        }
        return QVariant(parts.join(QStringLiteral(" · ")));
    };
    return { textValue("display_name"), { "details", details }, textValue("status") };
}

std::vector<RowValueSpec> poaValues()
{
    // The list sits inside the nested "candidate" object; if that object or the list is absent, or
    // the list is not an array, the row shows 0.
    const auto principals = [](const Json &poa) {
        qint64 count = 0;
        if (const Json *candidate = json::find(poa, "candidate")) {
            if (const Json *list = json::find(*candidate, "principals"); list && list->is_array()) {
                count = qint64(list->size());
            }
        }
        return QVariant(count);
    };
    return { textValue("reference"), textValue("start_page"), textValue("end_page"),
        { "principals", principals } };
}

// A number of the answer truncated to an integer; absent or another kind: 0.
qint64 truncated(const Json &answer, std::string_view key)
{
    const Json *value = json::find(answer, key);
    if (value && value->is_number()) {
        return qint64(value->get<double>());
    }
    return 0;
}

// A staged record describes the file by name, digest and length; the content is not part of it.
Json staged(const QString &name, const QString &digest, qint64 size)
{
    Json file = Json::object();
    file["display_name"] = json::toStd(name);
    file["sha256"] = json::toStd(digest);
    file["byte_length"] = size;
    return file;
}

// The records staged under one batch: each digest once, handed over a request's worth at a time.
class StagedRecords {
public:
    // Keeps the record unless its digest was staged already; true once a request is full.
    bool add(const QString &name, const QString &digest, qint64 size)
    {
        // The same content under a second name in one run is dropped here. The size test below is
        // for equality, so the caller must take() as soon as add returns true; one more new record
        // would pass the mark and return false.
        if (seen_.insert(digest).second) {
            pending_.push_back(staged(name, digest, size));
        }
        return int(pending_.size()) == SmartImportReviewController::stageBatch;
    }
    // Empties the pending list but leaves seen_ alone, so a digest sent in an earlier request
    // still counts as a duplicate in the next one.
    std::vector<Json> take() { return std::exchange(pending_, {}); }

private:
    std::set<QString> seen_;
    std::vector<Json> pending_;
};

QString batchPath(const QString &id, const char *what)
{
    return api::path({ "smart-import", "batches", api::Id { id }, what });
}

QString candidatePath(const QString &id, const char *what)
{
    return api::path({ "smart-import", "candidates", api::Id { id }, what });
}

// Raised locally but shaped like a server's 413, so fail() gives it the wording of an API failure
// instead of the caller's fallback text.
ApiFailure tooLarge()
{
    ApiFailure::Details details;
    details.status = 413;
    return ApiFailure(QStringLiteral("fileTooLarge"), std::move(details));
}

// Prefers the size that came with the pick and asks the disk otherwise. With neither size nor path
// the result is 0, which the callers turn away with their size < 1 test.
qint64 pickedSize(const PickedFile &file)
{
    if (file.size) {
        return *file.size;
    }
    return file.path.isEmpty() ? 0 : QFileInfo(file.path).size();
}

// Content already in memory wins over the path; the disk is read just when no bytes came with the
// pick.
Task<QByteArray> pickedBytes(PickedFile file)
{
    if (file.bytes) {
        co_return QByteArray(*file.bytes);
    }
    co_return co_await offline::readLocalFile(file.path);
}

// Hashing runs on a worker so a large file does not hold up the interface. Capturing the
// QByteArray by value shares its data rather than copying it.
Task<QString> hashSelectedFile(QByteArray bytes)
{
    return runOnWorker([bytes] { return offline::wordBytesHash(bytes); });
}

// The digest of a folder entry, none when the entry no longer passes its checks.
Task<std::optional<QString>> folderDigest(office_folder::Entry entry, office_folder::Limits limits)
{
    // Turning a file error into an empty result lets a folder run pass over one changed file and
    // go on; other errors still reach the run's handler.
    try {
        const QString digest = co_await office_folder::sha256ForSelectedFile(entry, limits);
        co_return std::optional<QString>(digest);
    } catch (const FileSystemError &) {
        co_return std::nullopt;
    }
}

// One approved folder file sent: read again through its checks, hashed whole, and uploaded under
// the candidate's id; false for any refusal or any answer but "IMPORTED".
Task<bool> transferOne(ApiClient *api, AbortSignal abort, office_folder::Entry entry,
    office_folder::Limits limits, QString digest, QString candidateId)
{
    try {
        const QByteArray bytes = co_await office_folder::readOwnerSelectedBytes(entry, limits);
        const QString again = co_await hashSelectedFile(bytes);
        // The content may have changed since folderDigest while keeping its size, so the bytes
        // about to be sent are hashed themselves. Without this, the upload could differ from what
        // was reviewed.
        if (bytes.size() != entry.size || again != digest) {
            co_return false;
        }
        ApiClient::UploadOptions options;
        // The key is the candidate's id and not a fresh request key, so a retry for the same
        // candidate carries the same key.
        options.key = candidateId;
        options.path = candidatePath(candidateId, "upload");
        options.abort = abort;
        const Json answer
            = co_await api->upload(entry.displayName, bytes, Json::object(), std::move(options));
        co_return json::text(answer, "status") == QStringLiteral("IMPORTED");
    } catch (const ApiFailure &) {
        // A failed file becomes false so that transferFolder can count it and move on to the next
        // entry instead of ending the run.
        co_return false;
    } catch (const FileSystemError &) {
        co_return false;
    }
}

// Three outcomes: a path was chosen, the picker was closed without a choice (no path, failed
// false), or the picker itself failed.
struct FolderChoice {
    std::optional<QString> path;
    bool failed = false;
};

// The picker's failure is an answer of its own: the page tells the user the picker is unavailable.
Task<FolderChoice> askFolder(FolderPicker picker, QWidget *parent, QString title)
{
    FolderChoice choice;
    try {
        const std::optional<QString> path = co_await picker(parent, title);
        choice.path = path;
    } catch (const AbortError &) {
        // Caught ahead of the general handler so that an abort keeps travelling upwards and is not
        // reported as an unavailable picker.
        throw;
    } catch (const Error &) {
        choice.failed = true;
    }
    co_return FolderChoice(choice);
}

} // namespace

SmartImportReviewController::SmartImportReviewController(
    PageContext context, SmartImportReviewOptions options, QObject *parent)
    : PageController(std::move(context), parent)
    , options_(std::move(options))
    , batchRows_(new RecordListModel({}, batchValues(), this->context().strings(), this))
    , candidateRows_(new RecordListModel({}, candidateValues(), this->context().strings(), this))
    , poaRows_(new RecordListModel({}, poaValues(), this->context().strings(), this))
{
    // Copied by value into the default pickers below, because those lambdas live on in options_
    // after the constructor returns. A picker supplied by the caller is kept; a default fills just
    // an empty slot.
    const Strings strings = this->context().strings();
    if (!options_.pickFiles) {
        options_.pickFiles = [strings](QWidget *over) { return pickManualFiles(over, strings); };
    }
    if (!options_.pickOne) {
        options_.pickOne = [strings](QWidget *over) {
            return pickFilesOnDisk(
                over, strings(QStringLiteral("chooseFiles")), manual_recovery::pickerFilter(), false);
        };
    }
    if (!options_.pickPdf) {
        options_.pickPdf = [](QWidget *over) {
            return pickFilesOnDisk(over, QStringLiteral("PDF"), QStringLiteral("PDF (*.pdf)"), false);
        };
    }
    if (!options_.pickFolder) {
        options_.pickFolder = [](QWidget *over, QString title) {
            return ReportDesktop::system().pickFolder(over, std::move(title));
        };
    }
    review_.ownerApproved = owner();
}

bool SmartImportReviewController::owner() const
{
    return context().session().role() == QStringLiteral("OFFICE_OWNER");
}

qint64 SmartImportReviewController::pageCount() const
{
    // Rounds up: if candidatePage were 10, a total of 21 would give (21 + 9) / 10 = 3. A total of
    // zero or less still counts as one page.
    return review_.total <= 0 ? 1 : (review_.total + candidatePage - 1) / candidatePage;
}

bool SmartImportReviewController::resumesFolder() const
{
    return review_.batch && json::text(*review_.batch, "mode") == QStringLiteral("INITIAL");
}

// Changes to review_ or to the record lists become visible through this call, so a coroutine makes
// it before a long wait and again before it ends. The three models are reset whichever list
// changed.
void SmartImportReviewController::update()
{
    batchRows_->reset(batches_);
    candidateRows_->reset(candidates_);
    poaRows_->reset(poaCandidates_);
    emit changed();
}

// An API failure brings its own text; other errors get the caller's sentence. This sets the
// message without announcing it, so callers follow it with update().
void SmartImportReviewController::fail(const Error &error, const QString &otherwise)
{
    if (const auto *failure = dynamic_cast<const ApiFailure *>(&error)) {
        review_.error = forms::failureText(context().strings(), *failure);
    } else {
        review_.error = otherwise;
    }
}

void SmartImportReviewController::start(QWidget *host)
{
    // The host is the parent for the pickers and dialogs opened later, so it is set before the
    // first load starts.
    host_ = host;
    review_.ownerApproved = owner();
    refresh();
}

void SmartImportReviewController::refresh()
{
    run(refreshBatches(), [this](const Error &error) {
        fail(
            error, inlineText(context().isArabic(), "تعذر تحميل المجموعات", "Could not load review batches"));
        update();
    });
}

void SmartImportReviewController::setConsent(bool on)
{
    // Consent is read when an action starts; withdrawing it does not interrupt a run already under
    // way.
    review_.consent = on;
    update();
}

void SmartImportReviewController::setOwnerApproved(bool on)
{
    // For chooseAndStage this selects an INITIAL batch instead of a MANUAL one, and it refuses to
    // start when the flag is on for a user who is not the owner.
    review_.ownerApproved = on;
    update();
}

void SmartImportReviewController::setAllowOcr(bool on)
{
    review_.allowOcr = on;
    update();
}

void SmartImportReviewController::stopInventory()
{
    // Just a request: reviewFolder looks at the flag after the listing and between files. The file
    // in hand is finished, and records already collected are still staged.
    review_.stopInventory = true;
    update();
}

void SmartImportReviewController::stopTransfer()
{
    // transferFolder reads this between files, so an upload that has begun runs to its end.
    review_.stopTransfer = true;
    update();
}

Task<> SmartImportReviewController::refreshBatches()
{
    ApiClient::GetOptions options;
    options.query = url::QueryItems { { QStringLiteral("page_size"), QStringLiteral("20") } };
    options.abort = abortSignal();
    const Json answer
        = co_await context().api().get(QStringLiteral("/smart-import/batches"), std::move(options));
    // The page asked for 20: a server that sends more must not make the page build rows for them.
    batches_ = registerPage(api::records(answer));
    update();
}

// resetPage goes back to the first page; keepError leaves the current message in place, which the
// staging and transfer runs use so that their last message survives the reload.
void SmartImportReviewController::loadPage(QString id, bool resetPage, bool keepError)
{
    run(loadCandidates(std::move(id), resetPage, keepError), [this](const Error &error) {
        review_.busy = false;
        fail(error,
            inlineText(context().isArabic(), "تعذر تحميل الملفات المقترحة", "Could not load candidates"));
        update();
    });
}

Task<> SmartImportReviewController::loadCandidates(QString id, bool resetPage, bool keepError)
{
    if (resetPage) {
        review_.page = 1;
    }
    review_.batchId = id;
    review_.busy = true;
    if (!keepError) {
        review_.error.reset();
    }
    // The batch is looked up in the loaded list and stays empty if it is not there; reviewFolder
    // would then create a new batch instead of continuing this one. That is why stageRest
    // refreshes the list before a new batch is opened.
    review_.batch.reset();
    for (const Json &batch : batches_) {
        if (json::fieldText(batch, "id") == id) {
            review_.batch = batch;
            break;
        }
    }
    // Shows the busy state and the chosen batch before the request is awaited.
    update();
    ApiClient::GetOptions options;
    options.query = url::QueryItems { { QStringLiteral("page"), QString::number(review_.page) },
        { QStringLiteral("page_size"), QString::number(candidatePage) } };
    options.abort = abortSignal();
    const Json answer = co_await context().api().get(batchPath(id, "candidates"), std::move(options));
    candidates_ = api::records(answer);
    // Limits the rows built for one page whatever the server sends; the total used for paging is
    // read from the answer separately.
    if (candidates_.size() > size_t(candidatePage)) {
        candidates_.resize(candidatePage);
    }
    review_.total = truncated(answer, "total");
    review_.busy = false;
    update();
}

void SmartImportReviewController::openBatch(const QString &id)
{
    if (!review_.busy) {
        loadPage(id, true);
    }
}

void SmartImportReviewController::previousPage()
{
    if (review_.busy || review_.page <= 1 || !review_.batchId) {
        return;
    }
    --review_.page;
    loadPage(*review_.batchId, false);
}

void SmartImportReviewController::nextPage()
{
    // There is no next page once the pages so far cover the total: with 10 per page, page 2 of 20
    // records gives 20 >= 20 and stops.
    if (review_.busy || review_.page * candidatePage >= review_.total || !review_.batchId) {
        return;
    }
    ++review_.page;
    loadPage(*review_.batchId, false);
}

Task<QString> SmartImportReviewController::createBatch(QString mode, qint64 count)
{
    Json body = Json::object();
    body["mode"] = json::toStd(mode);
    // A constant, because the public methods that lead here have already refused to start without
    // consent.
    body["explicit_consent"] = true;
    // The count covers the files chosen or listed, before skips and duplicates, so fewer records
    // than declared may be staged.
    body["declared_file_count"] = count;
    ApiClient::WriteOptions options;
    options.key = api::requestKey();
    options.abort = abortSignal();
    const Json answer
        = co_await context().api().post(QStringLiteral("/smart-import/batches"), body, std::move(options));
    const QString id = json::fieldText(answer, "id");
    // Staging and the reload build their paths from this id, so an answer without one ends the run
    // here.
    if (id.isEmpty()) {
        throw ApiFailure::invalidResponse();
    }
    co_return QString(id);
}

Task<> SmartImportReviewController::stage(QString batchId, std::vector<Json> files)
{
    Json body = Json::object();
    body["files"] = Json::array();
    for (Json &file : files) {
        body["files"].push_back(std::move(file));
    }
    ApiClient::WriteOptions options;
    // Each staging request gets a key of its own, since one batch can take several of them.
    options.key = api::requestKey();
    options.abort = abortSignal();
    co_await context().api().post(batchPath(batchId, "stage"), body, std::move(options));
}

Task<> SmartImportReviewController::stageRest(QString batchId, std::vector<Json> files)
{
    // Nothing is left when the last full request took the final record, or when no file qualified;
    // an empty request is then avoided, but the batch list is still refreshed.
    if (!files.empty()) {
        co_await stage(batchId, std::move(files));
    }
    co_await refreshBatches();
}

void SmartImportReviewController::chooseAndStage()
{
    // A user who is not the owner may stage a MANUAL batch but not an owner-approved one.
    if (review_.busy || !review_.consent || (review_.ownerApproved && !owner())) {
        return;
    }
    run(stageChosen(), [this](const Error &error) {
        review_.busy = false;
        fail(error,
            inlineText(context().isArabic(), "تعذر تجهيز قائمة المراجعة", "Unable to prepare import review"));
        update();
    });
}

Task<> SmartImportReviewController::stageChosen()
{
    const std::vector<PickedFile> picked = co_await untilClosed(options_.pickFiles(host_));
    // Busy is tested again because this coroutine was suspended while the picker was open. An
    // empty choice ends quietly and leaves earlier results on the page.
    if (picked.empty() || review_.busy) {
        co_return;
    }
    const bool arabic = context().isArabic();
    review_.busy = true;
    review_.selected = qint64(picked.size());
    review_.processed = 0;
    review_.error.reset();
    candidates_.clear();
    update();
    const QString mode = review_.ownerApproved ? QStringLiteral("INITIAL") : QStringLiteral("MANUAL");
    const QString batchId = co_await createBatch(mode, qint64(picked.size()));
    review_.batchId = batchId;
    StagedRecords records;
    for (const PickedFile &file : picked) {
        const qint64 size = pickedSize(file);
        // Sizes from 1 to maxBytes pass. The size is tested before reading, so a huge file is not
        // loaded first; a skipped file is not added to processed.
        if (size < 1 || size > maxBytes) {
            review_.error
                = inlineText(arabic, "تم تجاهل ملف تجاوز حد الحجم الحالي", "An oversized file was skipped");
            update();
            continue;
        }
        if (!file.bytes && file.path.isEmpty()) {
            review_.error
                = inlineText(arabic, "تعذر قراءة ملف من اختيارك", "One selected file could not be read");
            update();
            continue;
        }
        const QByteArray bytes = co_await untilClosed(pickedBytes(file));
        // The staged length must belong to the bytes that were hashed, because uploadMatchedNow
        // later compares both values with the file picked for upload.
        if (bytes.size() != size) {
            review_.error = inlineText(
                arabic, "تغير حجم ملف أثناء الفحص؛ لم يُسجل", "A file size changed during review");
            update();
            continue;
        }
        const QString digest = co_await untilClosed(hashSelectedFile(bytes));
        const bool full = records.add(file.name, digest, size);
        ++review_.processed;
        update();
        // A large selection goes out in several requests, each as soon as it is full; stageRest
        // sends the remainder.
        if (full) {
            co_await stage(batchId, records.take());
        }
    }
    co_await stageRest(batchId, records.take());
    review_.busy = false;
    update();
    // The read back keeps the last skip's message.
    loadPage(batchId, true, true);
}

void SmartImportReviewController::selectOfficeFolder()
{
    // The folder run is for the owner alone and also needs the desktop option. Its batch is always
    // INITIAL, so ownerApproved plays no part here.
    if (review_.busy || !review_.consent || !owner() || !options_.desktop) {
        return;
    }
    run(reviewFolder(), [this](const Error &error) {
        review_.busy = false;
        review_.stopInventory = false;
        fail(error,
            inlineText(context().isArabic(), "لم يكتمل الفحص. لم تُحذف الملفات ويمكن استئناف المراجعة.",
                "Inventory was not completed. Original files are intact."));
        update();
    });
}

Task<> SmartImportReviewController::reviewFolder()
{
    const bool arabic = context().isArabic();
    const QString title = inlineText(arabic, "اختيار مجلد المكتب بالكامل", "Select an office folder");
    const FolderChoice choice = co_await untilClosed(askFolder(options_.pickFolder, host_, title));
    const std::optional<QString> chosen = choice.path;
    if (choice.failed) {
        review_.error = inlineText(arabic, "تعذر فتح اختيار المجلد. تأكد من صلاحيات الملفات.",
            "The folder picker is unavailable. Check file permissions.");
        update();
        co_return;
    }
    // Closing the picker without a choice changes nothing on the page; the results of an earlier
    // run are cleared further down, once a folder is known.
    if (!chosen || review_.busy) {
        co_return;
    }
    review_.busy = true;
    review_.stopInventory = false;
    review_.error.reset();
    review_.processed = 0;
    review_.selected = 0;
    candidates_.clear();
    poaCandidates_.clear();
    review_.poaPages = 0;
    update();
    const office_folder::Limits limits = options_.limits;
    const std::vector<office_folder::Entry> entries
        = co_await untilClosed(office_folder::inventoryOwnerSelectedFolder(*chosen, limits));
    // The listing itself is not interrupted by a stop; the flag takes effect here, before a batch
    // is created or extended. An empty folder gets a message, a stop does not.
    if (entries.empty() || review_.stopInventory) {
        if (entries.empty()) {
            review_.error = inlineText(arabic, "لم يُعثر على ملفات مدعومة في المجلد المختار",
                "The selected folder contains no supported files");
        }
        review_.busy = false;
        review_.stopInventory = false;
        update();
        co_return;
    }
    review_.selected = qint64(entries.size());
    update();
    QString batchId;
    // An opened INITIAL batch still in REVIEW is continued, so a stopped inventory can be resumed
    // under the same id. In other cases a new batch is created for the listed files.
    if (review_.batch && json::text(*review_.batch, "mode") == QStringLiteral("INITIAL")
        && json::text(*review_.batch, "state") == QStringLiteral("REVIEW")) {
        batchId = json::fieldText(*review_.batch, "id");
    } else {
        const QString created = co_await createBatch(QStringLiteral("INITIAL"), qint64(entries.size()));
        batchId = created;
    }
    review_.batchId = batchId;
    StagedRecords records;
    for (const office_folder::Entry &entry : entries) {
        if (review_.stopInventory) {
            break;
        }
        if (options_.beforeDigest) {
            options_.beforeDigest(entry);
        }
        // The digest is taken from disk in pieces, so the file's content is not held in memory as
        // a whole during the inventory.
        const std::optional<QString> digest = co_await untilClosed(folderDigest(entry, limits));
        bool full = false;
        if (!digest) {
            review_.error = inlineText(arabic, "تغير ملف أثناء الفحص، وتم تجاوزه دون تعديل الأصل.",
                "A file changed during inspection; it was skipped.");
        } else {
            full = records.add(entry.displayName, *digest, entry.size);
        }
        // Unlike in stageChosen, a skipped file counts as processed, so the number reaches
        // selected when the run is not stopped.
        ++review_.processed;
        update();
        if (full) {
            co_await stage(batchId, records.take());
        }
    }
    // Reached after a stop as well, so the files hashed before it are not lost to the review.
    co_await stageRest(batchId, records.take());
    review_.busy = false;
    review_.stopInventory = false;
    update();
    // The read back keeps the last skip's message.
    loadPage(batchId, true, true);
}

void SmartImportReviewController::uploadReviewedFolder()
{
    // Transfers have their own flag beside busy, and both must be clear to start. A batch must be
    // open, since its assigned candidates decide what is sent.
    if (review_.busy || review_.transferRunning || !review_.consent || !review_.batchId
        || !options_.desktop) {
        return;
    }
    run(transferFolder(), [this](const Error &error) {
        review_.transferRunning = false;
        review_.stopTransfer = false;
        fail(error,
            inlineText(context().isArabic(), "توقف النقل. الملفات الأصلية محفوظة ويمكن إعادة المحاولة.",
                "Transfer stopped. Original files are intact; retry safely."));
        update();
    });
}

Task<> SmartImportReviewController::transferFolder()
{
    const bool arabic = context().isArabic();
    const QString title = inlineText(
        arabic, "رفع المستندات المرتبطة المعتمدة من المجلد", "Upload approved assigned files from folder");
    const FolderChoice choice = co_await untilClosed(askFolder(options_.pickFolder, host_, title));
    const std::optional<QString> chosen = choice.path;
    if (choice.failed) {
        review_.error = inlineText(arabic, "تعذر اختيار مجلد الأرشيف", "Cannot open the folder picker");
        update();
        co_return;
    }
    // The picker may have been open for a while, so both the running flag and the open batch are
    // looked at again.
    if (!chosen || review_.transferRunning || !review_.batchId) {
        co_return;
    }
    // Copied because openBatch checks just busy: the user can open another batch during the
    // transfer, and the run must stay with the one it began with.
    const QString batchId = *review_.batchId;
    review_.transferRunning = true;
    review_.stopTransfer = false;
    review_.error.reset();
    review_.completed = 0;
    review_.failed = 0;
    review_.approved = 0;
    update();

    // Keyed by digest: a later candidate with the same digest replaces an earlier one.
    std::map<QString, QString> approved;
    // Assignments are gathered from the batch's pages, at most 100 of them, and not just from the
    // page on screen. With 10 per page and a total of 25 it stops after page 3, as 30 >= 25; an
    // absent total reads as 0 and ends after the first page.
    for (qint64 page = 1; page <= 100; ++page) {
        ApiClient::GetOptions options;
        options.query = url::QueryItems { { QStringLiteral("page"), QString::number(page) },
            { QStringLiteral("page_size"), QString::number(candidatePage) } };
        options.abort = abortSignal();
        const Json answer
            = co_await context().api().get(batchPath(batchId, "candidates"), std::move(options));
        for (const Json &candidate : api::records(answer)) {
            // Both conditions are needed: the status must be ASSIGNED and the candidate must carry
            // a selected case.
            if (json::text(candidate, "status") == QStringLiteral("ASSIGNED")
                && json::contains(candidate, "selected_case_id")) {
                approved[json::fieldText(candidate, "sha256")] = json::fieldText(candidate, "id");
            }
        }
        if (page * candidatePage >= truncated(answer, "total")) {
            break;
        }
    }
    review_.approved = qint64(approved.size());
    update();
    // Ends before the folder is listed, since without approved digests no file in it could match.
    if (approved.empty()) {
        review_.error = inlineText(arabic, "لا توجد مستندات مرتبطة بقضايا وجاهزة للرفع",
            "No approved case assignments are ready for upload");
        review_.transferRunning = false;
        update();
        co_return;
    }
    const office_folder::Limits limits = options_.limits;
    // The folder is listed afresh and matched by digest, not by name or path, so a document
    // renamed or moved within it since the review is still found.
    const std::vector<office_folder::Entry> entries
        = co_await untilClosed(office_folder::inventoryOwnerSelectedFolder(*chosen, limits));
    for (const office_folder::Entry &entry : entries) {
        if (review_.stopTransfer) {
            break;
        }
        const std::optional<QString> digest = co_await untilClosed(folderDigest(entry, limits));
        if (!digest) {
            // A file that cannot be hashed adds to neither counter. If it was an approved one, its
            // digest stays in the map and leads to the message after the loop.
            continue;
        }
        const auto found = approved.find(*digest);
        if (found == approved.end()) {
            continue;
        }
        const QString candidateId = found->second;
        // Removed before sending, so a second copy of the same content in the folder is not
        // uploaded again. What remains at the end are digests that were not found; a failed upload
        // is counted in failed instead.
        approved.erase(found);
        const bool sent = co_await untilClosed(
            transferOne(&context().api(), abortSignal(), entry, limits, *digest, candidateId));
        ++(sent ? review_.completed : review_.failed);
        update();
    }
    // After a stop, leftovers are expected and say nothing about the folder, so the message is
    // left out.
    if (!approved.empty() && !review_.stopTransfer) {
        review_.error
            = inlineText(arabic, "بعض المستندات المعتمدة لم توجد في المجلد المختار؛ يمكنك إعادة المحاولة.",
                "Some approved documents were not in the selected folder. You can retry.");
    }
    review_.transferRunning = false;
    review_.stopTransfer = false;
    update();
    // The read back keeps the transfer's last word.
    loadPage(batchId, false, true);
}

void SmartImportReviewController::inspectPoaPdf()
{
    if (!owner() || review_.busy || !review_.consent) {
        return;
    }
    run(inspectPoa(), [this](const Error &error) {
        review_.busy = false;
        fail(error,
            inlineText(context().isArabic(), "تعذر قراءة ملف الوكالات",
                "Unable to inspect selected power-of-attorney PDF"));
        update();
    });
}

Task<> SmartImportReviewController::inspectPoa()
{
    const std::vector<PickedFile> picked = co_await untilClosed(options_.pickPdf(host_));
    if (picked.empty() || review_.busy) {
        co_return;
    }
    const PickedFile file = picked.front();
    const qint64 size = pickedSize(file);
    // Checked before busy is set, so this exit has no flag to clear and keeps the results of an
    // earlier inspection.
    if (size < 1 || size > maxBytes) {
        review_.error = inlineText(context().isArabic(), "ملف الوكالات يتجاوز حد الفحص",
            "Selected POA PDF exceeds the inspection limit");
        update();
        co_return;
    }
    review_.busy = true;
    review_.error.reset();
    poaCandidates_.clear();
    review_.poaPages = 0;
    update();
    const QByteArray bytes = co_await untilClosed(pickedBytes(file));
    if (bytes.size() != size) {
        // Leaves through the handler in inspectPoaPdf, which clears busy and shows the error;
        // nothing has been sent yet.
        throw ApiFailure::invalidResponse();
    }
    Json fields = Json::object();
    // These upload fields are the strings "true" and "false", while createBatch sends its consent
    // as a JSON boolean.
    fields["explicit_consent"] = "true";
    fields["allow_local_ocr"] = review_.allowOcr ? "true" : "false";
    ApiClient::UploadOptions options;
    options.key = api::requestKey();
    options.path = QStringLiteral("/smart-import/poa/inspect");
    options.abort = abortSignal();
    const Json answer
        = co_await context().api().upload(file.name, bytes, std::move(fields), std::move(options));
    review_.poaPages = truncated(answer, "pages");
    const Json *candidates = json::find(answer, "candidates");
    // An answer without candidates gives an empty list, so the table is cleared rather than left
    // with old rows.
    poaCandidates_ = candidates ? api::records(*candidates) : std::vector<Json> {};
    review_.busy = false;
    update();
}

void SmartImportReviewController::assign(const Json &candidate)
{
    if (!review_.busy) {
        // assignNow does not set busy, so this handler has no flag to clear; discard below works
        // the same way.
        run(assignNow(candidate), [this](const Error &error) {
            fail(error, inlineText(context().isArabic(), "تعذر حفظ الربط", "Could not save the assignment"));
            update();
        });
    }
}

namespace {

// Shared by the assign and discard forms. The key must stay "reason", because their submit lambdas
// look the value up under that name.
std::vector<FieldSpec> reasonField()
{
    FieldSpec reason;
    reason.key = QStringLiteral("reason");
    reason.label = QStringLiteral("reason");
    reason.required = true;
    reason.multiline = true;
    std::vector<FieldSpec> fields;
    fields.push_back(std::move(reason));
    return fields;
}

// The first pair with the key wins; a missing key gives an empty string.
QString valueOf(const url::QueryItems &values, const QString &key)
{
    for (const auto &[name, value] : values) {
        if (name == key) {
            return value;
        }
    }
    return {};
}

// The arguments are taken by value because the coroutine can outlive the call that started it. api
// is a bare pointer, so the client must live until the post has finished.
Task<> postWith(ApiClient *api, QString path, Json body, QString key)
{
    ApiClient::WriteOptions options;
    options.key = key;
    co_await api->post(path, std::move(body), std::move(options));
}

} // namespace

Task<> SmartImportReviewController::assignNow(Json candidate)
{
    forms::PickRecordOptions pickOptions;
    const std::optional<Json> chosenCase = co_await untilClosed(
        forms::pickRecord(host_, context(), QStringLiteral("cases"), std::move(pickOptions)));
    if (!chosenCase) {
        co_return;
    }
    ApiClient *api = &context().api();
    const QString path = candidatePath(json::fieldText(candidate, "id"), "assign");
    const QString caseId = json::fieldText(*chosenCase, "id");
    // The form calls this when the user submits, so the lambda owns the path and the case id
    // instead of referring to locals.
    FormSubmit submit = [api, path, caseId](url::QueryItems values, QString key) {
        Json body = Json::object();
        body["case_id"] = json::toStd(caseId);
        body["reason"] = json::toStd(valueOf(values, QStringLiteral("reason")));
        return postWith(api, path, std::move(body), std::move(key));
    };
    const auto saved = co_await untilClosed(forms::editForm(
        host_, context(), context().strings()(QStringLiteral("case")), reasonField(), std::move(submit)));
    Q_UNUSED(saved);
    // Reloads the current page whatever the form returned, so the row shows the state the server
    // holds.
    if (review_.batchId) {
        loadPage(*review_.batchId, false);
    }
}

void SmartImportReviewController::discard(const Json &candidate)
{
    if (!review_.busy) {
        run(discardNow(candidate), [this](const Error &error) {
            fail(error, inlineText(context().isArabic(), "تعذر إلغاء الترشيح", "Could not discard the hint"));
            update();
        });
    }
}

Task<> SmartImportReviewController::discardNow(Json candidate)
{
    ApiClient *api = &context().api();
    const QString path = candidatePath(json::fieldText(candidate, "id"), "discard");
    // Same shape as in assignNow, but the reason is the whole body: the candidate is named by the
    // path and no case is involved.
    FormSubmit submit = [api, path](url::QueryItems values, QString key) {
        Json body = Json::object();
        body["reason"] = json::toStd(valueOf(values, QStringLiteral("reason")));
        return postWith(api, path, std::move(body), std::move(key));
    };
    const auto saved = co_await untilClosed(forms::editForm(
        host_, context(), context().strings()(QStringLiteral("delete")), reasonField(), std::move(submit)));
    Q_UNUSED(saved);
    if (review_.batchId) {
        loadPage(*review_.batchId, false);
    }
}

void SmartImportReviewController::confirmExisting(const Json &candidate)
{
    // Without a selected case the picker in confirmNow would have no case to narrow the documents
    // to.
    if (review_.busy || json::fieldText(candidate, "selected_case_id").isEmpty()) {
        return;
    }
    run(confirmNow(candidate), [this](const Error &error) {
        review_.busy = false;
        fail(error,
            inlineText(context().isArabic(), "تعذر التحقق من المستند", "Could not confirm the document"));
        update();
    });
}

// Ties the candidate to a document that already exists: the user picks one from the candidate's
// case and its id is posted, with no file read or sent.
Task<> SmartImportReviewController::confirmNow(Json candidate)
{
    forms::PickRecordOptions pickOptions;
    pickOptions.filters
        = url::QueryItems { { QStringLiteral("case_id"), json::fieldText(candidate, "selected_case_id") } };
    const std::optional<Json> document = co_await untilClosed(
        forms::pickRecord(host_, context(), QStringLiteral("documents"), std::move(pickOptions)));
    if (!document || review_.busy) {
        co_return;
    }
    // Set after the picker, so the page is not marked busy while the user is still choosing.
    review_.busy = true;
    review_.error.reset();
    update();
    Json body = Json::object();
    body["document_id"] = json::toStd(json::fieldText(*document, "id"));
    ApiClient::WriteOptions options;
    options.key = api::requestKey();
    options.abort = abortSignal();
    co_await context().api().post(
        candidatePath(json::fieldText(candidate, "id"), "confirm-upload"), body, std::move(options));
    review_.busy = false;
    update();
    if (review_.batchId) {
        // Returns to the first page, unlike the reloads after assigning, discarding or uploading,
        // which stay on the current one.
        loadPage(*review_.batchId, true);
    }
}

void SmartImportReviewController::uploadMatched(const Json &candidate)
{
    // Uploading needs both the chosen case and the ASSIGNED status, the same pair transferFolder
    // looks for when it collects candidates.
    if (review_.busy || json::fieldText(candidate, "selected_case_id").isEmpty()
        || json::text(candidate, "status") != QStringLiteral("ASSIGNED")) {
        return;
    }
    run(uploadMatchedNow(candidate), [this](const Error &error) {
        review_.busy = false;
        fail(error,
            inlineText(
                context().isArabic(), "تعذر إتمام الرفع والتحقق", "Unable to complete verified upload"));
        update();
    });
}

Task<> SmartImportReviewController::uploadMatchedNow(Json candidate)
{
    const std::vector<PickedFile> picked = co_await untilClosed(options_.pickOne(host_));
    if (picked.empty() || review_.busy) {
        co_return;
    }
    const PickedFile file = picked.front();
    review_.busy = true;
    review_.error.reset();
    update();
    const qint64 size = pickedSize(file);
    const std::optional<qint64> staged = json::integer(candidate, "byte_length");
    // A cheap test before the file is read: the size must be in range and equal the staged
    // byte_length. A candidate without that length cannot be matched and is turned away too.
    if (size < 1 || size > maxBytes || !staged || size != *staged) {
        throw tooLarge();
    }
    const QByteArray bytes = co_await untilClosed(pickedBytes(file));
    const QString digest = co_await untilClosed(hashSelectedFile(bytes));
    // Equal size does not prove equal content, so the digest decides; the length is compared again
    // in case the file changed between the size check and the read.
    if (digest != json::fieldText(candidate, "sha256") || bytes.size() != size) {
        review_.error
            = inlineText(context().isArabic(), "الملف المختار لا يطابق بصمة الملف الذي تمت مراجعته؛ لم يُرفع.",
                "Selected file does not match the reviewed checksum; no upload occurred.");
        // This exit returns normally and does not pass through the error handler, so busy has to
        // be cleared here.
        review_.busy = false;
        update();
        co_return;
    }
    const QString id = json::fieldText(candidate, "id");
    ApiClient::UploadOptions options;
    // The same key and path as in transferOne, so a single upload and a folder transfer present
    // one candidate in the same way.
    options.key = id;
    options.path = candidatePath(id, "upload");
    options.abort = abortSignal();
    const Json answer = co_await context().api().upload(file.name, bytes, Json::object(), std::move(options));
    Q_UNUSED(answer);
    review_.busy = false;
    update();
    // The answer's content is not examined here; the reloaded page shows the candidate's new
    // status.
    if (review_.batchId) {
        loadPage(*review_.batchId, false);
    }
}

} // namespace rarade::documents
