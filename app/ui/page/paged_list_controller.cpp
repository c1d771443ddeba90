#include "app/ui/page/paged_list_controller.h"

#include "app/net/api/api_failure.h"
#include "app/ui/page/page_count.h"
#include "app/ui/page/record_list_model.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLoggingCategory>

#include <algorithm>

namespace rarade {

Q_LOGGING_CATEGORY(lcPagedList, "rarade.ui.list", QtWarningMsg)

bool applicationActive(const std::function<bool()> &active)
{
    if (active) {
        return active();
    }
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

bool pageTopmost(const std::function<bool()> &topmost,
    const std::function<bool(const QWidget *)> &inShellFront, const QWidget *page)
{
    if (topmost) {
        return topmost();
    }
    if (QApplication::activeModalWidget() != nullptr) {
        return false;
    }
    return !inShellFront || !page || inShellFront(page);
}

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
    , mayLoad_(std::move(options.mayLoad))
    , mapFailure_(std::move(options.failure))
    , take_(std::move(options.take))
    , clearWhileLoading_(options.clearWhileLoading)
    , quietPaging_(options.quietPaging)
    , pagedByMore_(options.pagedByMore)
    , query_ { .q = {}, .page = 1, .pageSize = options.pageSize, .sort = std::move(options.sort) }
    , visibility_(std::move(options.visibility))
{
    if (options.refreshEvery) {
        refresh_.emplace(
            this->context().timers(), *options.refreshEvery, visibility_,
            [this, due = std::move(options.refreshDue)] {
                return !loading() && !refreshing_ && (!due || due());
            },
            [this] { refresh(); });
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
        startLoad();
    }
}

void PagedListController::refresh()
{
    if (loading() || refreshing_ || (mayLoad_ && !mayLoad_())) {
        return;
    }
    const quint64 generation = ++generation_;
    refreshing_ = true;
    run(loadPage(generation, query_, shown_ == query_, true), [this, generation](const Error &error) {
        // Nothing of a silent reload's failure shows: the rows stay and the next tick tries again.
        if (generation == generation_) {
            refreshing_ = false;
        }
        emit changed();
        qCInfo(lcPagedList) << "silent list reload failed:" << error.what();
    });
}

int PagedListController::pageCount() const
{
    return rarade::pageCount(total_, query_.pageSize);
}

bool PagedListController::hasMore() const
{
    return pagedByMore_ ? more_ : qint64(query_.page) * query_.pageSize < total_;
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
    startLoad();
}

void PagedListController::search(const QString &text)
{
    query_.q = text.trimmed();
    query_.page = 1;
    startLoad();
}

void PagedListController::setSort(const QString &sort)
{
    query_.sort = sort;
    query_.page = 1;
    startLoad();
}

void PagedListController::previousPage()
{
    if (canGoBack()) {
        --query_.page;
        run(loadShown(quietPaging_), [](const ApiFailure &) {});
    }
}

void PagedListController::nextPage()
{
    if (canGoForward()) {
        ++query_.page;
        run(loadShown(quietPaging_), [](const ApiFailure &) {});
    }
}

Task<> PagedListController::goTo(int page)
{
    query_.page = std::max(1, page);
    co_await loadShown(quietPaging_);
}

void PagedListController::reload()
{
    startLoad();
}

void PagedListController::startLoad()
{
    // load() keeps its own failures: nothing but the list's going reaches the handler.
    run(load(), [](const ApiFailure &) {});
}

void PagedListController::show(State state)
{
    if (state == this->state()) {
        emit changed();
        return;
    }
    setState(std::move(state));
}

quint64 PagedListController::beginLoad(bool &inPlace, bool quiet)
{
    const quint64 generation = ++generation_;
    inPlace = shown_ == query_ && !clearWhileLoading_;
    if (clearWhileLoading_) {
        model_.clear();
        shown_.reset();
        if (take_) {
            take_({});
        }
    }
    refreshing_ = false;
    staleWhileHidden_ = false;
    if (!quiet) {
        failure_.reset();
        show({ .status = Status::loading });
    }
    return generation;
}

Task<> PagedListController::load()
{
    co_await loadShown(false);
}

Task<> PagedListController::loadShown(bool quiet)
{
    if (mayLoad_ && !mayLoad_()) {
        co_return;
    }
    bool inPlace = false;
    const quint64 generation = beginLoad(inPlace, quiet);
    std::exception_ptr error;
    try {
        co_await loadPage(generation, query_, inPlace, false);
    } catch (const AbortError &) {
        // The list went: nothing of it is left to change.
        throw;
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        fail(generation, error);
        co_return;
    }
    // Without a total the end of a shrunk list shows only as an empty page.
    if (pagedByMore_ && current(generation) && shown_ == query_ && query_.page > 1
        && model_.rowCount() == 0) {
        --query_.page;
        co_await loadShown(quiet);
    }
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
        // The page hears of a load's end even when it applies nothing.
        emit changed();
        co_return;
    }
    // A loader's negative total counts nothing, as an unknown one.
    total_ = std::max<qint64>(0, answer->total);
    more_ = answer->more;
    if (inPlace) {
        model_.update(std::move(answer->items));
    } else {
        model_.reset(std::move(answer->items));
    }
    shown_ = query;
    failure_.reset();
    if (take_) {
        take_(std::move(answer->rest));
    }
    show({ .status = Status::loaded });
}

void PagedListController::fail(quint64 generation, std::exception_ptr error)
{
    if (generation == generation_ && !visibility_.isShown()) {
        staleWhileHidden_ = true;
    }
    std::optional<ApiFailure> failure;
    if (mapFailure_) {
        failure = mapFailure_(error);
    } else {
        // Anything that is no Error is a bug and goes on to the launcher.
        try {
            std::rethrow_exception(error);
        } catch (const ApiFailure &refused) {
            failure = refused;
        } catch (const Error &other) {
            // A local failure below the request road: the user reads the general text, the log the
            // cause.
            qCWarning(lcPagedList) << "list load failed:" << other.what();
        }
    }
    if (!current(generation)) {
        emit changed();
        return;
    }
    failure_ = failure;
    show(failure ? failedState(*failure) : State::failed(context().strings()(QStringLiteral("error")), true));
}

} // namespace rarade

#include "moc_paged_list_controller.cpp"
