#include "app/ui/page/paged_list_controller.h"

#include "app/net/api/api_failure.h"
#include "app/ui/page/page_count.h"
#include "app/ui/page/record_list_model.h"

#include <QLoggingCategory>

namespace rarade {

Q_LOGGING_CATEGORY(lcPagedList, "rarade.ui.list", QtWarningMsg)

SilentRefresh::SilentRefresh(TimerSource &timers, Milliseconds interval, const PageVisibility &visibility,
    std::function<bool()> due, std::function<void()> run)
    : timers_(timers)
    , interval_(interval)
    , visibility_(visibility)
    , due_(std::move(due))
    , run_(std::move(run))
{
}

void SilentRefresh::start()
{
    timer_ = timers_.start(interval_, [this] { tick(); });
}

void SilentRefresh::tick()
{
    start();
    // A page under a pushed page or a dialog is not what the user looks at: it waits until it is in
    // front again.
    if (visibility_.isInFront() && due_()) {
        run_();
    }
}

PagedListController::PagedListController(
    PageContext context, RecordListModel &model, ListLoader loader, PagedListOptions options, QObject *parent)
    : PageController(std::move(context), parent)
    , model_(model)
    , loader_(std::move(loader))
    , further_(std::move(options.further))
    , clearWhileLoading_(options.clearWhileLoading)
    , query_ { .q = {}, .page = 1, .pageSize = options.pageSize, .sort = std::move(options.sort) }
    , visibility_(std::move(options.visibility))
{
    if (options.refreshEvery) {
        refresh_.emplace(
            this->context().timers(), *options.refreshEvery, visibility_,
            [this] { return !loading() && !refreshing_; }, [this] { refresh(); });
    }
}

void PagedListController::startRefresh()
{
    if (refresh_ && !refresh_->active()) {
        refresh_->start();
    }
}

void PagedListController::shownAgain()
{
    if (staleWhileHidden_) {
        staleWhileHidden_ = false;
        load();
    }
}

void PagedListController::refresh()
{
    if (loading() || refreshing_) {
        return;
    }
    const quint64 generation = ++generation_;
    refreshing_ = true;
    run(loadPage(generation, query_, shown_ == query_, true), [this, generation](const Error &error) {
        // Nothing of a silent reload's failure shows: the rows stay and the next tick tries again.
        if (generation == generation_) {
            refreshing_ = false;
        }
        qCInfo(lcPagedList) << "silent list reload failed:" << error.what();
    });
}

int PagedListController::pageCount() const
{
    return rarade::pageCount(total_, query_.pageSize);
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

void PagedListController::show(State state)
{
    if (state == this->state()) {
        emit changed();
        return;
    }
    setState(std::move(state));
}

void PagedListController::load()
{
    const quint64 generation = ++generation_;
    const bool inPlace = shown_ == query_ && !clearWhileLoading_;
    if (clearWhileLoading_) {
        model_.clear();
        shown_.reset();
    }
    refreshing_ = false;
    staleWhileHidden_ = false;
    show({ .status = Status::loading });
    run(loadPage(generation, query_, inPlace, false),
        [this, generation](const Error &error) { fail(generation, error); });
}

Task<> PagedListController::loadPage(quint64 generation, ListQuery query, bool inPlace, bool silent)
{
    // The loader's requests take the abort signal; untilClosed also ends a loader that ignores it.
    auto answer = co_await untilClosed(loader_(query, abortSignal()));
    if (answer && further_ && generation == generation_) {
        auto completed = co_await untilClosed(further_(std::move(*answer), abortSignal()));
        answer = std::move(completed);
    }
    if (silent && generation == generation_) {
        refreshing_ = false;
    }
    if (!silent && generation == generation_ && !visibility_.isShown()) {
        // A silent reload's answer can go: the rows it would refresh stay as they were.
        staleWhileHidden_ = true;
    }
    if (!current(generation) || !answer) {
        co_return;
    }
    total_ = answer->total;
    if (inPlace) {
        model_.update(std::move(answer->items));
    } else {
        model_.reset(std::move(answer->items));
    }
    shown_ = query;
    show({ .status = Status::loaded });
}

void PagedListController::fail(quint64 generation, const Error &error)
{
    if (generation == generation_ && !visibility_.isShown()) {
        staleWhileHidden_ = true;
    }
    if (!current(generation)) {
        return;
    }
    if (const auto *failure = dynamic_cast<const ApiFailure *>(&error)) {
        setState(failedState(*failure));
        return;
    }
    // A local failure below the request road: the user reads the general text, the log the cause.
    qCWarning(lcPagedList) << "list load failed:" << error.what();
    setState(State::failed(context().strings()(QStringLiteral("error")), true));
}

} // namespace rarade

#include "moc_paged_list_controller.cpp"
