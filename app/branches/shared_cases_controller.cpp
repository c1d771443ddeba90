/*
 * Keeps the state of the shared cases page and passes its actions to the server connection or,
 * without one, to the model. A change of office, folder, filter, search or selection goes through
 * refreshShown, which matches the cached entries, settles the detailed one and refills the rows;
 * the changed signal follows, so listeners find the new state in place. After a server refresh the
 * open folder is looked up again by its id, since the folder objects are new.
 */
#include "app/branches/shared_cases_controller.h"

#include "app/branches/shared_case_folder_texts.h"
#include "app/core/baisa_amounts.h"
#include "app/net/api/api_failure.h"
#include "app/ui/kit/ask_dialog.h"
#include "app/ui/page/record_list_model.h"

#include <nlohmann/json.hpp>

namespace rarade {

namespace text = shared_folder_text;
using text::ar;

namespace {

// Runs flow to its end; any failure but the page's own going becomes a notice on the page.
Task<> reported(SharedCasesController *controller, Task<> flow, const char *fallback)
{
    // An abort goes on to the scope that runs the flow and shows no notice. The fallback is held
    // as a bare pointer across the wait, so it must point to text that outlives the flow, such as
    // a literal.
    try {
        co_await std::move(flow);
    } catch (const AbortError &) {
        throw;
    } catch (...) {
        controller->reportError(std::current_exception(), fallback);
    }
}

std::unique_ptr<RecordListModel> entryRowsModel()
{
    std::vector<ColumnSpec> columns = { { "title", {}, {} }, { "number", {}, {} }, { "court", {}, {} } };
    std::vector<RowValueSpec> values = { { "selected",
        [](const Json &record) { return QVariant(json::boolean(record, "selected").value_or(false)); } } };
    return std::make_unique<RecordListModel>(
        std::move(columns), std::move(values), Strings::forLanguage(true));
}

} // namespace

QString sharedFolderSearchable(const QString &text)
{
    // Both the typed term and the stored case texts pass through here; matching would miss if one
    // side skipped it. Arabic-Indic digits typed for 20 find a case number stored as "20".
    return asciiDigits(text.trimmed().toLower());
}

SharedCasesController::SharedCasesController(PageContext context, Options options, QObject *parent)
    : PageController(std::move(context), parent)
    , model_(options.model)
    , connection_(options.connection)
    , officeOwner_(options.officeOwner)
    , desktop_(options.desktop)
    , readFont_(
          options.readFont ? std::move(options.readFont) : daily_bag::FontReader(daily_bag::readShippedFont))
    , rows_(entryRowsModel())
{
    // The model is needed in both modes, as office names and folder lists come from it even with a
    // connection. Model and connection are plain pointers that this class does not delete, so they
    // must outlive it.
    Q_ASSERT(model_);
}

// Defined here because the header only declares RecordListModel, and the unique_ptr needs the full
// type to delete it.
SharedCasesController::~SharedCasesController() = default;

void SharedCasesController::start()
{
    if (serverMode()) {
        ownerView_ = officeOwner_;
        reload();
    }
}

void SharedCasesController::reload()
{
    if (!serverMode() || loading_) {
        return;
    }
    // Set before the flow starts, so a second tap meanwhile finds it loading.
    loading_ = true;
    loadError_.reset();
    Q_EMIT changed();
    // The handler is empty because reloadFlow itself turns a failed refresh into loadError_.
    run(reloadFlow(), [](const ApiFailure &) {});
}

Task<> SharedCasesController::reloadFlow()
{
    // Copied before the wait: afterwards the accepted folders are new objects, which the old
    // pointer would not equal. A folder without an id is not looked for again.
    const std::optional<QString> noted = selectedFolder_ ? selectedFolder_->id : std::nullopt;
    std::exception_ptr failure;
    try {
        co_await connection_->refresh(abortSignal());
    } catch (const AbortError &) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    loading_ = false;
    if (failure) {
        // An exception_ptr shows its type only when rethrown. Status 404 reads as the service not
        // being enabled; any other status or exception reads as a plain load failure.
        bool missing = false;
        try {
            std::rethrow_exception(failure);
        } catch (const ApiFailure &error) {
            missing = error.status() == 404;
        } catch (...) {
        }
        // The own office, the open folder and the detailed case stay as they were.
        loadError_ = ar(missing ? text::serviceNotEnabled : text::loadFailed);
    } else {
        ownSerial_ = connection_->office().serial;
        SharedFolder found;
        if (noted) {
            for (const SharedFolder &folder : accepted()) {
                if (folder->id == noted) {
                    found = folder;
                    break;
                }
            }
        }
        // Still null when nothing was noted or the folder is no longer among the accepted ones,
        // which takes the page back to the offices. Without a selection the first shown entry is
        // detailed.
        selectedFolder_ = found;
        selectedEntry_.reset();
    }
    refreshShown();
    Q_EMIT changed();
}

void SharedCasesController::actAs(const QString &serial)
{
    // Set before choose, because the refresh inside it lists and filters by this serial.
    ownSerial_ = serial;
    choose(nullptr);
}

void SharedCasesController::setOwnerView(bool owner)
{
    ownerView_ = owner;
    Q_EMIT changed();
}

void SharedCasesController::choose(SharedFolder folder)
{
    search_.clear();
    selectedFolder_ = std::move(folder);
    selectedEntry_.reset();
    caseFilter_ = CaseFilter::all;
    refreshShown();
    Q_EMIT changed();
}

void SharedCasesController::setCaseFilter(CaseFilter filter)
{
    // The selection is left alone: an entry hidden by the filter is detailed again once the filter
    // lets it through.
    caseFilter_ = filter;
    refreshShown();
    Q_EMIT changed();
}

void SharedCasesController::setSearch(const QString &text)
{
    search_ = text;
    refreshShown();
    Q_EMIT changed();
}

void SharedCasesController::select(const SharedFolderReviewEntry &entry)
{
    selectedEntry_ = entry;
    refreshShown();
    Q_EMIT changed();
}

QString SharedCasesController::officeName(const QString &serial) const
{
    return model_->office(serial).name;
}

std::vector<SharedFolder> SharedCasesController::accepted() const
{
    return model_->links(ownSerial_, ReviewInviteStatus::accepted);
}

std::vector<SharedFolder> SharedCasesController::invitations() const
{
    return model_->links(ownSerial_, ReviewInviteStatus::pending);
}

int SharedCasesController::entryCount(const SharedFolder &folder) const
{
    return int(model_->entries(ownSerial_, folder).size());
}

std::vector<SharedFolderReviewEntry> SharedCasesController::fetchEntries() const
{
    if (!selectedFolder_) {
        return {};
    }
    try {
        return model_->entries(ownSerial_, selectedFolder_);
    } catch (const SharedFolderRefusal &) {
        // A folder closed or replaced under the view lists nothing until the view moves on.
        return {};
    }
}

std::optional<SharedFolderReviewEntry> SharedCasesController::detailedEntry() const
{
    if (shown_.empty()) {
        return std::nullopt;
    }
    if (selectedEntry_ && std::find(shown_.begin(), shown_.end(), *selectedEntry_) != shown_.end()) {
        return selectedEntry_;
    }
    return shown_.front();
}

const SharedCasesController::Listed &SharedCasesController::listed() const
{
    // The cache holds for one folder object, entries revision and acting office. A move from
    // revision 3 to 4 fetches again, while a new search term changes none of the three. The
    // returned list is overwritten in place by a later fetch, so callers should not keep
    // references into it.
    const int revision = selectedFolder_ ? selectedFolder_->entriesRevision : -1;
    if (listed_.folder != selectedFolder_ || listed_.revision != revision
        || listed_.ownSerial != ownSerial_) {
        listed_ = { selectedFolder_, revision, ownSerial_, fetchEntries(), {} };
        listed_.searchable.reserve(listed_.entries.size());
        for (const SharedFolderReviewEntry &entry : listed_.entries) {
            const SharedFolderReviewCase &c = entry.sharedCase;
            // The spaces keep neighbouring fields apart: title "12" and number "34" give "12 34",
            // which the term "123" does not match.
            listed_.searchable.push_back(sharedFolderSearchable(c.title + u' ' + c.number + u' ' + c.court));
        }
    }
    return listed_;
}

void SharedCasesController::refreshShown()
{
    const QString term = sharedFolderSearchable(search_);
    shown_.clear();
    const Listed &all = listed();
    for (std::size_t i = 0; i < all.entries.size(); ++i) {
        const SharedFolderReviewEntry &entry = all.entries[i];
        const bool own = entry.officeSerial == ownSerial_;
        if ((caseFilter_ == CaseFilter::own && !own) || (caseFilter_ == CaseFilter::other && own)) {
            continue;
        }
        if (!term.isEmpty() && !all.searchable[i].contains(term)) {
            continue;
        }
        shown_.push_back(entry);
    }
    // Asked for after shown_ is complete, since detailedEntry searches that list. Asked earlier,
    // it would find the list empty and no row would be marked as selected.
    const std::optional<SharedFolderReviewEntry> detailed = detailedEntry();
    std::vector<Json> records;
    records.reserve(shown_.size());
    for (const SharedFolderReviewEntry &entry : shown_) {
        Json record = Json::object();
        record.emplace("title", json::toStd(entry.sharedCase.title));
        record.emplace("number", json::toStd(entry.sharedCase.number));
        record.emplace("court", json::toStd(entry.sharedCase.court));
        record.emplace("selected", detailed && *detailed == entry);
        records.push_back(std::move(record));
    }
    rows_->reset(std::move(records));
}

Task<SharedFolderReviewOffice> SharedCasesController::lookup(QString serial, std::optional<AbortSignal> abort)
{
    if (!serverMode()) {
        co_return model_->lookup(ownSerial_, serial);
    }
    co_return co_await connection_->lookup(std::move(serial), std::move(abort));
}

Task<> SharedCasesController::invite(QString serial)
{
    if (serverMode()) {
        co_await connection_->invite(std::move(serial), abortSignal());
    } else {
        model_->invite(ownSerial_, serial);
    }
    // Reached only when the invitation went through; a failure leaves as an exception before any
    // signal is sent.
    refreshShown();
    Q_EMIT changed();
}

Task<> SharedCasesController::decide(SharedFolder folder, bool accept)
{
    // The server mode asks first and the review mode does not. The folder is taken by value
    // because it is used again after the waits.
    if (serverMode()) {
        Question question { "sharedFolderDecision", ar(accept ? text::acceptTitle : text::rejectTitle),
            officeName(folder->other(ownSerial_)), ar(text::confirm), ar(text::cancel) };
        const PageContext arabic = context().withStrings(Strings::forLanguage(true));
        const bool confirmed = co_await untilClosed(askQuestion(host(), arabic, std::move(question)));
        // The page may have gone out of view while the question was open; a confirmation given
        // then sends nothing.
        if (!confirmed || !shown()) {
            co_return;
        }
        co_await connection_->decide(folder, accept, abortSignal());
    } else {
        model_->decide(ownSerial_, ownerView_, folder, accept);
    }
    if (!accept) {
        choose(nullptr);
        co_return;
    }
    // The refresh made new folder objects: the decided one is found again by its id.
    SharedFolder opened;
    for (const SharedFolder &candidate : accepted()) {
        // In the review mode the same object is enough. Ids are compared in server mode alone,
        // because an id may be absent and two absent ids would count as equal. If no folder
        // matches, opened stays null and the offices are shown.
        if (candidate == folder || (serverMode() && candidate->id == folder->id)) {
            opened = candidate;
            break;
        }
    }
    choose(opened);
}

Task<> SharedCasesController::closeFolder(SharedFolder folder, QString password)
{
    if (serverMode()) {
        co_await connection_->close(std::move(folder), std::move(password), abortSignal());
    } else {
        model_->close(ownSerial_, ownerView_, folder, password);
    }
}

QString SharedCasesController::errorText(std::exception_ptr error, const char *fallback)
{
    // The error must hold an exception, as rethrowing a null pointer is undefined. Server failures
    // get the fallback, since only a refusal by the model carries words for the user.
    try {
        std::rethrow_exception(error);
    } catch (const SharedFolderRefusal &refusal) {
        return refusal.text();
    } catch (...) {
        return ar(fallback);
    }
}

void SharedCasesController::reportError(std::exception_ptr error, const char *fallback)
{
    if (shown() && host()) {
        context().notice(host(), errorText(error, fallback));
    }
}

void SharedCasesController::runFlow(Task<> flow, const char *fallback)
{
    // The wrapper has already reported every failure but an abort, so the handler has nothing to
    // do.
    run(reported(this, std::move(flow), fallback), [](const ApiFailure &) {});
}

} // namespace rarade

#include "moc_shared_cases_controller.cpp"
