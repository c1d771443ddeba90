/*
 * Keeps a paged list of a client's documents or cases, together with the details read for its
 * unfolded rows. Filter and search actions set a few fields and then open the list, which comes
 * back through fetch and listQuery to read those fields. Unfolding a row starts separate expiry
 * and picture reads; these note the list's generation at their start and drop their results if it
 * has moved on. Opening a preview or a case waits for it to close and then loads the list again.
 */
#include "app/clients/pages/client_documents_section_controller.h"
#include "app/clients/pages/client_rows.h"
#include "app/clients/pages/object_read.h"

#include "app/core/errors.h"
#include "app/documents/upload/document_upload.h"
#include "app/documents/view/document_preview.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/result_lists.h"
#include "app/ui/page/navigator.h"

#include <QWidget>

namespace rarade::detail {

// The base class takes over the context parameter, so the later initialisers must go through
// this->context(). records_ is declared before list_ and is therefore built by the time the list
// controller receives it.
ClientDocumentsController::ClientDocumentsController(
    PageContext context, QString clientId, bool identity, QObject *parent)
    : PageController(std::move(context), parent)
    , clientId_(std::move(clientId))
    , identity_(identity)
    , records_(client_rows::textColumns({ "id", "name", "document_type", "version", "title", "document_date",
                   "notes", "file_number", "number", "court", "status" }),
          this->context().strings())
    , list_(new PagedListController(
          this->context(), records_,
          [this](ListQuery query, AbortSignal abort) { return fetch(std::move(query), std::move(abort)); },
          { .pageSize = pageSize,
              .clearWhileLoading = true,
              // The rows go as a load starts, and with them what was read for the opened ones.
              .take =
                  [this](std::any) {
                      expiries_.clear();
                      expiryFailures_.clear();
                      expiryReads_.clear();
                      opened_.clear();
                      // The picture belongs to an opened row, so it goes with opened_. Clearing
                      // its document id also makes a download still under way drop its bytes.
                      forgetPhoto();
                  } },
          this))
{
    connect(list_, &PageController::changed, this, &PageController::changed);
}

bool ClientDocumentsController::loading() const
{
    return list_->unsettled();
}

// The pointer leads into the model and holds only while the rows stay. Coroutines that wait
// therefore take a copy of the record.
const Json *ClientDocumentsController::recordAt(int row) const
{
    return row >= 0 && row < records_.rowCount() ? &records_.record(row) : nullptr;
}

QString ClientDocumentsController::prefix() const
{
    return identity_ ? QStringLiteral("client-identity") : QStringLiteral("client-documents");
}

std::vector<ClientDocumentPreset> ClientDocumentsController::presets() const
{
    if (identity_) {
        return { { QStringLiteral("جواز سفر"), "إضافة جواز سفر", "Add passport" },
            { QStringLiteral("إقامة"), "إضافة إقامة", "Add residence permit" },
            { QStringLiteral("بطاقة شخصية"), "إضافة بطاقة شخصية", "Add identity card" } };
    }
    // The same constant is the filter value in listQuery and the type compared in addNow, so a
    // power of attorney added here is found by that filter.
    return { { QString::fromUtf8(document_upload::powerOfAttorney), "إضافة وكالة", "Add power of attorney" },
        { std::nullopt, "إضافة مستند", "Add document" } };
}

// Null means that no expiry has been read yet. A document read and found to have no expiry date
// gives an entry whose date is empty.
const DocumentExpiry *ClientDocumentsController::expiry(const QString &id) const
{
    const auto found = expiries_.find(id);
    return found == expiries_.end() ? nullptr : &found->second;
}

const ApiFailure *ClientDocumentsController::expiryFailure(const QString &id) const
{
    const auto found = expiryFailures_.find(id);
    return found == expiryFailures_.end() ? nullptr : &found->second;
}

// Reads the filter and search fields as they are when the load runs, so they must be set before a
// load starts. With the cases view on, neither the category nor the type filter is sent, since the
// query then goes to the cases.
url::QueryItems ClientDocumentsController::listQuery(int page) const
{
    url::QueryItems query { { QStringLiteral("client_id"), clientId_ },
        { QStringLiteral("page"), QString::number(page) },
        { QStringLiteral("page_size"), QString::number(pageSize) } };
    if (!casesView_) {
        if (identity_) {
            query.emplace_back(QStringLiteral("document_category"), QStringLiteral("identity"));
        } else if (powerOfAttorney_) {
            query.emplace_back(
                QStringLiteral("document_type"), QString::fromUtf8(document_upload::powerOfAttorney));
        }
    }
    // A search of blanks alone trims to nothing and leaves "q" out.
    if (const QString q = search_.trimmed(); !q.isEmpty()) {
        query.emplace_back(QStringLiteral("q"), q);
    }
    return query;
}

// Decides from the record alone, before anything is downloaded. An image of 5242880 bytes passes
// and one of 5242881 does not; a missing or null size counts as 0 and passes, while one that is no
// whole number fails.
bool ClientDocumentsController::canShowPhoto(const Json &record) const
{
    const QString media = json::fieldText(record, "media_type");
    const Json *size = json::find(record, "size_bytes");
    // A size that is no whole number is not known to be small.
    std::optional<qint64> bytes = 0;
    if (size && !size->is_null()) {
        bytes = json::asInteger(*size);
    }
    return identity_ && media.startsWith(QLatin1String("image/")) && bytes && *bytes <= photoLimit;
}

Task<std::optional<ListAnswer>> ClientDocumentsController::fetch(ListQuery query, AbortSignal abort)
{
    // Without the permission the section reads nothing and shows no rows.
    if (!context().can(QStringLiteral("documents.read"))) {
        co_return ListAnswer {};
    }
    // The identity kind reads documents whatever casesView_ holds.
    const bool cases = !identity_ && casesView_;
    ApiClient::GetOptions options { .query = listQuery(query.page), .abort = std::move(abort) };
    const auto path = [cases] { return cases ? QStringLiteral("/cases") : QStringLiteral("/documents"); };
    ObjectRead read = co_await readObject(context().api(), path, std::move(options));
    if (read.failure) {
        // Thrown on to the list controller that called this, so that a failed read is not taken
        // for an empty page.
        throw *read.failure;
    }
    ListAnswer answer;
    if (read.answer) {
        answer.total = json::total(*read.answer).value_or(0);
        // The section asked for pageSize rows: a server that sends more must not make it build a row
        // for each.
        answer.items = api::takeRecords(std::move(*read.answer), std::size_t(LocalResultsPage::pageSize));
    }
    co_return answer;
}

// Reads one expiry at most once per list load: a finished or running read ends the call at once. A
// failed read is in neither set, so a retry or a new unfolding asks the server again.
Task<> ClientDocumentsController::loadExpiry(QString id)
{
    if (expiries_.contains(id) || expiryReads_.contains(id)) {
        co_return;
    }
    const quint64 generation = list_->generation();
    // Marked before the first wait, so a second call for the same document finds the mark and
    // sends no request.
    expiryReads_.insert(id);
    expiryFailures_.erase(id);
    emit changed();
    ApiClient::GetOptions options { .abort = abortSignal() };
    const auto path = [id] { return api::path({ "administration/document-expiry", api::Id { id } }); };
    ObjectRead read = co_await readObject(context().api(), path, std::move(options));
    // The newer load has already cleared these maps, and the same id may be marked again by its
    // own read, so even the mark is left alone here.
    if (generation != list_->generation()) {
        co_return;
    }
    if (read.answer) {
        const Json *on = json::find(*read.answer, "expires_on");
        DocumentExpiry expiry;
        // A missing and a null date both leave the entry without one, which still counts as read.
        if (on && !on->is_null()) {
            expiry.on = forms::textForm(on);
        }
        expiries_.insert_or_assign(id, std::move(expiry));
    } else if (read.failure) {
        expiryFailures_.insert_or_assign(id, std::move(*read.failure));
    }
    expiryReads_.erase(id);
    emit changed();
}

// Fills the single picture slot, taking it over from whichever document held it. The record comes
// by value because the rows may be replaced during the download.
Task<> ClientDocumentsController::loadPhoto(Json record)
{
    const QString id = json::fieldText(record, "id");
    const quint64 generation = list_->generation();
    // The slot's id is how this download later recognises that it is still wanted: folding the row
    // clears it, and opening another picture overwrites it.
    photoDocument_ = id;
    photoBytes_.reset();
    photoFailure_.reset();
    photoLoading_ = true;
    emit changed();
    std::optional<ApiFailure> failure;
    std::optional<QByteArray> bytes;
    try {
        const QString path = api::path({ "documents", api::Id { id }, "content" });
        ApiClient::DownloadOptions options { .abort = abortSignal() };
        auto read = co_await context().api().download(path, std::move(options));
        bytes = std::move(read);
    } catch (const ApiFailure &error) {
        failure = error;
    } catch (const FormatError &) {
        // A reply that cannot be parsed is shown as a failure of the picture like a refused
        // request.
        failure = ApiFailure::invalidResponse();
    }
    // Counted before the check below, so dropped downloads are included.
    ++finishedPhotoReads_;
    // A later list load or another opened picture took the slot: these bytes go.
    if (generation != list_->generation() || photoDocument_ != id) {
        co_return;
    }
    // The permission is asked again because it may have changed while the bytes were on their way.
    // Without it the loading ends with neither picture nor failure.
    if (bytes && context().can(QStringLiteral("documents.read"))) {
        photoBytes_ = std::move(bytes);
    } else if (failure) {
        photoFailure_ = std::move(failure);
    }
    photoLoading_ = false;
    emit changed();
}

void ClientDocumentsController::forgetPhoto()
{
    photoDocument_.reset();
    photoBytes_.reset();
    photoFailure_.reset();
    photoLoading_ = false;
}

void ClientDocumentsController::toggle(int row)
{
    const Json *found = recordAt(row);
    if (!found) {
        return;
    }
    const Json &record = *found;
    const QString id = json::fieldText(record, "id");
    // erase tells whether the row was open: 1 means it was and is now folded, 0 means it has to be
    // opened. The expiry stays in its map, so unfolding again shows it without a request, whereas
    // the picture is downloaded anew.
    if (opened_.erase(id) > 0) {
        // Another row's picture may hold the slot, and folding this row must not take it away.
        if (photoDocument_ == id) {
            forgetPhoto();
        }
        emit changed();
        return;
    }
    opened_.insert(id);
    emit changed();
    run(loadExpiry(id));
    if (canShowPhoto(record)) {
        run(loadPhoto(record));
    }
}

// Typing only stores the text through setSearchText; this is what starts a read for it, from page
// 1.
void ClientDocumentsController::submitSearch()
{
    list_->open();
}

void ClientDocumentsController::choosePowerOfAttorney()
{
    // The search text is kept, so it goes on narrowing the documents after the filter changes.
    powerOfAttorney_ = true;
    casesView_ = false;
    list_->open();
}

void ClientDocumentsController::chooseCases()
{
    // The cases are searched afresh; choosing them again reads them again under the same search.
    if (!casesView_) {
        search_.clear();
    }
    casesView_ = true;
    list_->open();
}

void ClientDocumentsController::chooseAllDocuments()
{
    powerOfAttorney_ = false;
    casesView_ = false;
    list_->open();
}

void ClientDocumentsController::previousPage()
{
    list_->previousPage();
}

void ClientDocumentsController::nextPage()
{
    list_->nextPage();
}

void ClientDocumentsController::retryExpiry(const QString &id)
{
    run(loadExpiry(id));
}

void ClientDocumentsController::retryPhoto(int row)
{
    if (const Json *record = recordAt(row)) {
        run(loadPhoto(*record));
    }
}

// Unlike a bare run, this hands over a failure handler, so an ApiFailure from the task becomes a
// notice over the section.
void ClientDocumentsController::act(Task<> task)
{
    run(std::move(task), [this](const ApiFailure &failure) {
        context().notice(host(), forms::failureText(context().strings(), failure));
    });
}

void ClientDocumentsController::view(int row)
{
    if (const Json *record = recordAt(row)) {
        act(viewNow(*record));
    }
}

// Holds its own copy of the record, since the list can be loaded again while the preview is open.
Task<> ClientDocumentsController::viewNow(Json record)
{
    DocumentPreviewOptions options;
    options.parent = host();
    co_await untilClosed(previewDocument(context(), std::move(record), std::move(options)));
    // load keeps the current page, where open would go back to the first.
    co_await list_->load();
}

void ClientDocumentsController::add(std::optional<QString> type)
{
    act(addNow(std::move(type)));
}

Task<> ClientDocumentsController::addNow(std::optional<QString> type)
{
    DocumentUploadOptions options;
    options.clientId = clientId_;
    options.presetDocumentType = type;
    const std::optional<bool> added = co_await showUpload(*this, std::move(options));
    // Both false and no answer at all mean that nothing was added, and the list stays as it is.
    if (added != true) {
        co_return;
    }
    // A plain document has no type, which compares unequal, so the filter is lifted and the new
    // document is not hidden by it.
    powerOfAttorney_ = type == QString::fromUtf8(document_upload::powerOfAttorney);
    list_->open();
}

void ClientDocumentsController::openCase(QString caseId)
{
    run(openCaseNow(std::move(caseId)));
}

Task<> ClientDocumentsController::openCaseNow(QString caseId)
{
    const QString page = QStringLiteral("CasePage");
    Json args { { "case_id", json::toStd(caseId) } };
    // The load below must wait for the page to close, so that it picks up changes made there.
    co_await untilClosed(context().navigator().pushNamed(page, std::move(args)));
    co_await list_->load();
}

} // namespace rarade::detail

#include "moc_client_documents_section_controller.cpp"
