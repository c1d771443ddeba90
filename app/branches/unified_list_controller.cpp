/*
 * Fetches one page of records and announces each change of state through one signal. Searching and
 * paging only set the offset or text and then go through load(), which empties the rows, numbers
 * the request and starts read(). The answer is applied after the wait, if its number is still the
 * current one.
 */
#include "app/branches/unified_list_controller.h"

#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/ui/failure_texts.h"

namespace rarade {

// The context parameter has already been moved into the base when the rows are made, so the
// strings come from this->context().
UnifiedListController::UnifiedListController(
    PageContext context, QString path, bool searched, std::vector<RowValueSpec> values, QObject *parent)
    : PageController(std::move(context), parent)
    , path_(std::move(path))
    , searched_(searched)
    , rows_(new RecordListModel({}, std::move(values), this->context().strings(), this))
{
}

void UnifiedListController::load()
{
    if (!shown()) {
        return;
    }
    // If load 1 is still waiting when load 2 starts, the answer to 1 finds the counter at 2 and is
    // dropped, whichever arrives first.
    const quint64 generation = ++generation_;
    loading_ = true;
    error_.reset();
    rows_->clear();
    emit changed();
    url::QueryItems query;
    if (searched_) {
        query.emplace_back(QStringLiteral("search"), search_);
    }
    query.emplace_back(QStringLiteral("limit"), QString::number(pageSize));
    query.emplace_back(QStringLiteral("offset"), QString::number(offset_));
    // The handler is empty because read() turns an ApiFailure into the error text itself.
    run(read(generation, std::move(query)), [](const ApiFailure &) {});
}

Task<> UnifiedListController::read(quint64 generation, url::QueryItems query)
{
    ApiClient::GetOptions options;
    options.query = std::move(query);
    options.abort = abortSignal();
    std::vector<Json> records;
    std::optional<QString> failure;
    try {
        const Json answer = co_await context().api().get(path_, std::move(options));
        records = api::records(answer);
    } catch (const AbortError &) {
        // An aborted read is not a failure to show: it leaves the rows, the error and the loading
        // flag untouched.
        throw;
    } catch (const ApiFailure &refused) {
        failure = forms::failureText(context().strings(), refused);
    } catch (const Error &) {
        // An answer the road could not read.
        failure = context().strings()(QStringLiteral("invalidResponse"));
    }
    // Checked after the wait and before any member is written, since a newer load may have begun
    // or the page may have gone meanwhile.
    if (generation != generation_ || !shown()) {
        co_return;
    }
    if (failure) {
        error_ = std::move(failure);
    } else {
        rows_->reset(std::move(records));
    }
    loading_ = false;
    emit changed();
}

void UnifiedListController::search(const QString &text)
{
    // A new search starts at 0, as an old offset of 40 could lie beyond the end of the new
    // results.
    search_ = text.trimmed();
    offset_ = 0;
    load();
}

void UnifiedListController::previousPage()
{
    // The offset moves in steps of 20 from 0, so this check keeps it from going negative.
    if (canGoBack()) {
        offset_ -= pageSize;
        load();
    }
}

void UnifiedListController::nextPage()
{
    // A full page is the only sign that more may follow. With exactly 40 records, the page at
    // offset 20 still allows "next", and offset 40 then comes back empty.
    if (canGoForward()) {
        offset_ += pageSize;
        load();
    }
}

} // namespace rarade

#include "moc_unified_list_controller.cpp"
