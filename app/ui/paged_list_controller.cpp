/*
 * Loads a list one page at a time through the given loader and puts the answer into the record
 * model, keeping the query, the total and the state beside it. Opening, searching, sorting, paging
 * and reloading adjust the query and end in load(), which takes a new generation number. An answer
 * or failure that carries an older number is dropped, so the last request wins in whatever order
 * replies arrive. Destruction aborts the scope, which wakes waiting loads so that they can end.
 */
#include "app/ui/paged_list_controller.h"

#include "app/net/api/api_failure.h"
#include "app/ui/failure_texts.h"
#include "app/ui/record_list_model.h"

#include <QLoggingCategory>

namespace rarade {

Q_LOGGING_CATEGORY(lcPagedList, "rarade.ui.list", QtWarningMsg)

namespace {

// Ends the awaiting coroutine quietly once the controller has gone.
Task<> endsWithScope(AbortSignal signal, Task<> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
        // The signal decides, not the kind of error: after an abort any exception is swallowed,
        // before it each one goes on to the handler given to launch().
        if (!signal.aborted()) {
            throw;
        }
    }
}

} // namespace

PagedListController::PagedListController(
    RecordListModel &model, ListLoader loader, Strings strings, PagedListOptions options, QObject *parent)
    : QObject(parent)
    , model_(model)
    , loader_(std::move(loader))
    , strings_(std::move(strings))
    , clearWhileLoading_(options.clearWhileLoading)
    , query_ { .q = {}, .page = 1, .pageSize = options.pageSize, .sort = std::move(options.sort) }
    , abort_(scope_.signal())
{
}

PagedListController::~PagedListController()
{
    // Whatever still waits wakes only to end.
    scope_.abortAll();
}

template<class T> Task<T> PagedListController::untilClosed(Task<T> operation) const
{
    // The operation and the abort signal both settle this one completion, so the wait ends on
    // abort even when the loader itself doesn't react to the signal.
    Completion<T> completion;
    const auto subscription = abort_.onAbort([completion] { completion.fail(ClientError("List closed")); });
    (void)detail::relay<T>(std::move(operation), completion);
    co_return co_await completion;
}

int PagedListController::pageCount() const
{
    // Rounds up: 41 records in pages of 20 give (41 + 19) / 20 = 3. An empty list still has one
    // page.
    return total_ <= 0 ? 1 : int((total_ + query_.pageSize - 1) / query_.pageSize);
}

bool PagedListController::retryMakesSense(const ApiFailure &failure)
{
    if (failure.contextChanged()) {
        return false;
    }
    const auto status = failure.status();
    // A failure without a status can be retried, as can 408, 429 and the 5xx range; a 403 or 404
    // would only repeat itself.
    return !status || *status == 408 || *status == 429 || *status >= 500;
}

void PagedListController::setBlocked(bool blocked)
{
    if (blocked_ != blocked) {
        blocked_ = blocked;
        emit changed();
    }
}

void PagedListController::open()
{
    query_.page = 1;
    load();
}

void PagedListController::search(const QString &text)
{
    query_.q = text.trimmed();
    query_.page = 1;
    load();
}

void PagedListController::setSort(const QString &sort)
{
    query_.sort = sort;
    query_.page = 1;
    load();
}

void PagedListController::previousPage()
{
    if (canGoBack()) {
        --query_.page;
        load();
    }
}

void PagedListController::nextPage()
{
    if (canGoForward()) {
        ++query_.page;
        load();
    }
}

void PagedListController::reload()
{
    load();
}

void PagedListController::load()
{
    const quint64 generation = ++generation_;
    // Compared before shown_ may be reset below. If page 1 is shown, page 2 fails and the user
    // steps back, shown_ still equals the query and the rows are updated in place instead of
    // reset.
    const bool inPlace = shown_ == query_ && !clearWhileLoading_;
    if (clearWhileLoading_) {
        model_.clear();
        shown_.reset();
    }
    // Told even when it was loading already: the page or search it loads has changed.
    state_ = State { .status = Status::loading };
    emit changed();
    launch(this, endsWithScope(abort_, loadPage(generation, query_, inPlace)),
        [this, generation](const Error &error) { fail(generation, error); });
}

Task<> PagedListController::loadPage(quint64 generation, ListQuery query, bool inPlace)
{
    auto answer = co_await untilClosed(loader_(query, abort_));
    // Neither a superseded answer nor an empty one touches the model, the total or the state.
    if (generation != generation_ || !answer) {
        co_return;
    }
    total_ = answer->total;
    if (inPlace) {
        model_.update(std::move(answer->items));
    } else {
        model_.reset(std::move(answer->items));
    }
    shown_ = query;
    state_ = State { .status = Status::loaded };
    emit changed();
}

void PagedListController::fail(quint64 generation, const Error &error)
{
    // A request that was replaced may still fail later; its error must not cover the state of the
    // newer one.
    if (generation != generation_) {
        return;
    }
    if (const auto *failure = dynamic_cast<const ApiFailure *>(&error)) {
        setState({ .status = Status::failed,
            .failure = forms::failureText(strings_, *failure),
            .retry = retryMakesSense(*failure) });
        return;
    }
    // A local failure below the request road: the user reads the general text, the log the cause.
    qCWarning(lcPagedList) << "list load failed:" << error.what();
    setState({ .status = Status::failed, .failure = strings_(QStringLiteral("error")), .retry = true });
}

void PagedListController::setState(State state)
{
    if (state == state_) {
        return;
    }
    state_ = std::move(state);
    emit changed();
}

} // namespace rarade

#include "moc_paged_list_controller.cpp"
