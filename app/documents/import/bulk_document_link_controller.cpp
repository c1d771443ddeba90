/*
 * Holds the rows of picked files and moves each from search to client, to case, to upload. Public
 * calls check the row's state and start coroutines, which change the row and emit changed() so
 * that the page can redraw. After an await a row is looked up again by its key, and an answer to a
 * list request is kept while the row's generation is still the one it was asked under. An upload
 * run walks the rows one file at a time and blocks new choices until it ends. A failure of one row
 * is stored in that row, so the run goes on to the next.
 */
#include "app/documents/import/bulk_document_link_controller.h"

#include "app/core/abort.h"
#include "app/core/url.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/recovery/manual_recovery_dialog.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/inline_text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

namespace rarade::documents {

namespace {

// The records of a list answer: "items" when the answer is an object whose "items" is a list (its
// objects only), else none.
std::vector<Json> listedItems(const Json &answer)
{
    std::vector<Json> items;
    const Json *list = answer.is_object() ? json::find(answer, "items") : nullptr;
    if (!list || !list->is_array()) {
        return items;
    }
    // An answer of {"items": [{"id": 1}, 5]} gives one record, as the 5 is passed over.
    for (const Json &item : *list) {
        if (item.is_object()) {
            items.push_back(item);
        }
    }
    return items;
}

ApiFailure fileTooLarge()
{
    // Built here rather than by the server, so that uploadRow() turns a local refusal into text by
    // the same path as a refused request.
    return ApiFailure(QStringLiteral("fileTooLarge"), { .status = 413 });
}

BulkDocumentLinkController::Client clientOf(const Json &record)
{
    return { json::fieldText(record, "id"), json::fieldText(record, "name"),
        json::fieldText(record, "phone") };
}

BulkDocumentLinkController::Case caseOf(const Json &record)
{
    return { json::fieldText(record, "id"), json::fieldText(record, "number"),
        json::fieldText(record, "court"), json::fieldText(record, "status") };
}

} // namespace

BulkDocumentLinkController::BulkDocumentLinkController(
    PageContext context, BulkDocumentLinkOptions options, QObject *parent)
    : PageController(std::move(context), parent)
    , options_(std::move(options))
{
    if (!options_.pickFiles) {
        // The explicit this-> matters: the plain name is the constructor's parameter, which has
        // already been moved from.
        options_.pickFiles
            = [strings = this->context().strings()](QWidget *over) { return pickManualFiles(over, strings); };
    }
}

const BulkDocumentLinkController::Row *BulkDocumentLinkController::row(const QString &key) const
{
    for (const auto &row : rows_) {
        if (row->key == key) {
            return row.get();
        }
    }
    return nullptr;
}

BulkDocumentLinkController::Row *BulkDocumentLinkController::find(const QString &key)
{
    // Shares the lookup with row(). The cast drops a const that row() added, as rows_ holds its
    // rows non-const.
    return const_cast<Row *>(std::as_const(*this).row(key));
}

int BulkDocumentLinkController::assigned() const
{
    // An uploaded row keeps its caseId but no longer counts here, so this number and attached() do
    // not overlap.
    return int(std::count_if(rows_.begin(), rows_.end(), [](const auto &row) { return row->assigned(); }));
}

int BulkDocumentLinkController::attached() const
{
    return int(std::count_if(rows_.begin(), rows_.end(), [](const auto &row) { return row->uploaded; }));
}

void BulkDocumentLinkController::chooseFiles(QWidget *parent)
{
    if (uploading_) {
        return;
    }
    run(chooseNow(parent));
}

Task<> BulkDocumentLinkController::chooseNow(QWidget *parent)
{
    auto chosen = co_await untilClosed(pickedWithSizes(options_.pickFiles(parent)));
    // No value means that the picker failed; an empty list below means that nothing was picked,
    // and then an earlier error stays as it is.
    if (!chosen) {
        error_ = pickerFailureText(context().isArabic());
        Q_EMIT changed();
        co_return;
    }
    std::vector<PickedFile> picked = std::move(*chosen);
    if (picked.empty()) {
        co_return;
    }
    // The paths of all present rows, uploaded ones too, so picking an uploaded file again does not
    // add it a second time.
    std::set<QString> paths;
    for (const auto &row : rows_) {
        if (!row->file.path.isEmpty()) {
            paths.insert(row->file.path);
        }
    }
    for (PickedFile &file : picked) {
        // insert() reports false for a path already present, which catches repeats within the same
        // pick as well. Files without a path cannot be compared and each get a row.
        if (!file.path.isEmpty() && !paths.insert(file.path).second) {
            continue;
        }
        auto row = std::make_unique<Row>();
        row->file = std::move(file);
        row->key = api::requestKey();
        rows_.push_back(std::move(row));
    }
    error_.reset();
    Q_EMIT changed();
}

Task<BulkDocumentLinkController::Listed> BulkDocumentLinkController::readList(
    QString path, url::QueryItems query)
{
    ApiClient::GetOptions asking;
    asking.query = std::move(query);
    asking.abort = abortSignal();
    Listed listed;
    try {
        const Json answer = co_await context().api().get(std::move(path), std::move(asking));
        listed.items = listedItems(answer);
    } catch (const ApiFailure &refused) {
        listed.failure = forms::failureText(context().strings(), refused);
    } catch (const AbortError &) {
        // Passed on so that an abort ends the waiting coroutine instead of being shown as an error
        // of the row.
        throw;
    } catch (...) {
        listed.failure = context().strings()(QStringLiteral("invalidResponse"));
    }
    co_return listed;
}

void BulkDocumentLinkController::cancelSearch(Row &row)
{
    row.searchTimer.cancel();
}

void BulkDocumentLinkController::type(const QString &key, const QString &text)
{
    Row *row = find(key);
    if (!row || row->uploaded) {
        return;
    }
    cancelSearch(*row);
    // Makes the answer to any request still under way stale. If a search went out as generation 4
    // and a key is pressed, the row is at 5 and searchNow() drops the answer when it arrives.
    ++row->generation;
    row->search = text;
    row->clientId.reset();
    row->clientName.reset();
    row->caseId.reset();
    row->clients.clear();
    row->cases.clear();
    // Reset here because the dropped answer returns before the line that would have ended the
    // progress display.
    row->searching = false;
    row->error.reset();
    // Spaces around the text do not count: " a " has one character and starts no timer.
    if (text.trimmed().size() >= 2) {
        // The timer captures the key and not the row pointer, so the row is looked up when the
        // delay is over.
        row->searchTimer = context().timers().start(searchDelay, [this, key] { findClients(key); });
    }
    Q_EMIT changed();
}

void BulkDocumentLinkController::findClients(const QString &key)
{
    run(searchNow(key));
}

Task<> BulkDocumentLinkController::searchNow(QString key)
{
    Row *row = find(key);
    if (!row || row->uploaded || uploading_ || row->search.trimmed().isEmpty()) {
        co_return;
    }
    // Enter pressed before the delay ends would otherwise be followed by the timer's search for
    // the same text.
    cancelSearch(*row);
    const quint64 generation = ++row->generation;
    row->searching = true;
    row->error.reset();
    row->clientId.reset();
    row->clientName.reset();
    row->caseId.reset();
    row->cases.clear();
    row->clients.clear();
    Q_EMIT changed();
    url::QueryItems query { { QStringLiteral("q"), row->search.trimmed() },
        { QStringLiteral("page_size"), QStringLiteral("20") } };
    auto listed = co_await readList(QStringLiteral("/clients"), std::move(query));
    // The row is found again: the page may have gone on while the answer was on its way.
    row = find(key);
    // A later keystroke, search or client choice has taken over the row, and its state must not be
    // overwritten by this answer.
    if (!row || row->generation != generation) {
        co_return;
    }
    row->clients.clear();
    for (const Json &client : listed.items) {
        row->clients.push_back(clientOf(client));
    }
    // Assigned without a check: a successful read carries no failure and so clears the error,
    // while a failed one comes with no items and leaves the list empty.
    row->error = listed.failure;
    row->searching = false;
    Q_EMIT changed();
}

void BulkDocumentLinkController::chooseClient(const QString &key, const Client &client)
{
    Row *row = find(key);
    if (!row || row->uploaded || uploading_) {
        return;
    }
    cancelSearch(*row);
    // Also outdates a client search under way, whose answer would otherwise bring the client list
    // back over the choice.
    const quint64 generation = ++row->generation;
    row->loadingCases = true;
    row->error.reset();
    row->clientId = client.id;
    row->clientName = client.name;
    row->caseId.reset();
    row->clients.clear();
    row->cases.clear();
    Q_EMIT changed();
    // Uses the row's own copy of the id. The caller's client may be an element of row->clients,
    // which was emptied above, so it must not be read after that.
    run(casesNow(key, generation, *row->clientId));
}

Task<> BulkDocumentLinkController::casesNow(QString key, quint64 generation, QString clientId)
{
    url::QueryItems query { { QStringLiteral("client_id"), clientId },
        { QStringLiteral("page_size"), QStringLiteral("100") } };
    auto listed = co_await readList(QStringLiteral("/cases"), std::move(query));
    Row *row = find(key);
    if (!row || row->generation != generation) {
        co_return;
    }
    row->cases.clear();
    for (const Json &record : listed.items) {
        row->cases.push_back(caseOf(record));
    }
    row->error = listed.failure;
    row->loadingCases = false;
    Q_EMIT changed();
}

void BulkDocumentLinkController::chooseCase(const QString &key, const QString &caseId)
{
    Row *row = find(key);
    if (!row || row->uploaded || uploading_ || !row->clientId) {
        return;
    }
    // Accepting an id only from the loaded list ties caseId to the chosen client. The rule holds
    // because each change of client or search text clears both caseId and cases.
    const bool known
        = std::any_of(row->cases.begin(), row->cases.end(), [&](const Case &c) { return c.id == caseId; });
    if (!known) {
        return;
    }
    row->caseId = caseId;
    Q_EMIT changed();
}

void BulkDocumentLinkController::uploadAssigned()
{
    if (uploading_ || assigned() == 0) {
        return;
    }
    run(uploadNow());
}

void BulkDocumentLinkController::requestStop()
{
    if (uploading_ && !stop_) {
        // Sets a flag and cancels nothing: uploadNow() looks at it between two files.
        stop_ = true;
        Q_EMIT changed();
    }
}

Task<> BulkDocumentLinkController::uploadNow()
{
    uploading_ = true;
    stop_ = false;
    error_.reset();
    // A search still waiting for its delay is dropped, not postponed: searchNow() returns at once
    // during a run, and nothing starts the timer again afterwards.
    for (const auto &row : rows_) {
        cancelSearch(*row);
    }
    Q_EMIT changed();
    // Keys, not positions or pointers: the list is read again after every file.
    std::vector<QString> keys;
    for (const auto &row : rows_) {
        keys.push_back(row->key);
    }
    for (const QString &key : keys) {
        if (stop_) {
            break;
        }
        const Row *row = find(key);
        // Of three rows where the first is uploaded and the second has no case, only the third is
        // sent. A row whose upload failed keeps its case, so the next run tries it again.
        if (!row || row->uploaded || !row->caseId) {
            continue;
        }
        co_await uploadRow(key);
    }
    uploading_ = false;
    stop_ = false;
    Q_EMIT changed();
}

Task<> BulkDocumentLinkController::uploadRow(QString key)
{
    // The row must exist and have a case; uploadNow() checks both just before the call.
    Row *row = find(key);
    row->error.reset();
    Q_EMIT changed();
    // The file and case are copied, so what is sent does not depend on changes to the row during
    // the awaits below.
    const PickedFile file = row->file;
    const QString caseId = *row->caseId;
    std::optional<QString> failure;
    try {
        const qint64 size = pickedSize(file);
        // Sizes from 1 to 20,971,520 bytes pass. An empty file gets the same failure as one of
        // 20,971,521 bytes, and neither is read.
        if (size < 1 || size > maxBytes) {
            throw fileTooLarge();
        }
        // Read now and let go after the upload: a run holds one file at a time.
        QByteArray bytes = co_await untilClosed(pickedBytes(file));
        // The bytes read must match the size checked above. A file reported as 1,000 bytes that
        // yields 1,200 is refused, even though both numbers are under the limit.
        if (bytes.size() != size || bytes.size() > maxBytes) {
            throw fileTooLarge();
        }
        Json fields = Json::object();
        fields["case_id"] = json::toStd(caseId);
        fields["access_scope"] = "case";
        ApiClient::UploadOptions sending;
        sending.key = key;
        sending.abort = abortSignal();
        auto sent
            = context().api().upload(file.name, std::move(bytes), std::move(fields), std::move(sending));
        // The answer is not used: finishing without an exception is what counts as success.
        co_await std::move(sent);
    } catch (const ApiFailure &refused) {
        failure = forms::failureText(context().strings(), refused);
    } catch (const AbortError &) {
        throw;
    } catch (...) {
        failure = inlineText(
            context().isArabic(), "تعذر قراءة الملف أو إرساله", "Unable to read or upload this file");
    }
    // Looked up again after the awaits rather than trusting the earlier pointer. An abort leaves
    // before this point, so it marks the row neither failed nor uploaded.
    row = find(key);
    if (failure) {
        row->error = failure;
    } else {
        row->uploaded = true;
        row->clients.clear();
    }
    Q_EMIT changed();
}

} // namespace rarade::documents

#include "moc_bulk_document_link_controller.cpp"
