#pragma once

#include "app/core/abort.h"
#include "app/core/errors.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"

#include <QString>

class QWidget;

#include <any>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

namespace rarade {

class RecordListModel;

// What a list asks the server for.
struct ListQuery {
    QString q;
    int page = 1;
    int pageSize = 20;
    QString sort;
    bool operator==(const ListQuery &) const = default;
};

// One page of a list as the server answered it.
struct ListAnswer {
    qint64 total = 0;
    std::vector<Json> items;
    // What the loader read besides the rows, for the options' take; empty for a list alone.
    std::any rest = {};
    // Another page follows this one: what a list paged by its answers (PagedListOptions::
    // pagedByMore) goes by in place of the total.
    bool more = false;
};

// Loads one page; its requests take the abort signal, which fires when the list goes. It throws an
// ApiFailure for a refused or malformed answer; an empty result means the answer no longer applies
// (the session changed under it) and is dropped.
using ListLoader = std::function<Task<std::optional<ListAnswer>>(ListQuery query, AbortSignal abort)>;

// What a page reads besides its list, once the list has answered and while the load is still the
// latest: it completes with the answer to show (the list's, added to or changed), or none to drop
// it; a failure fails the load as the list's would.
using FurtherReads = std::function<Task<std::optional<ListAnswer>>(ListAnswer answer, AbortSignal abort)>;

// Whether a list's page is still on screen, and whether it is in front (no page pushed over it, no
// dialog covering it). An answer for a page that is no longer shown changes nothing; the silent
// refresh runs only for a page in front. An empty test holds.
struct PageVisibility {
    std::function<bool()> shown;
    std::function<bool()> inFront;

    bool isShown() const { return !shown || shown(); }
    bool isInFront() const { return isShown() && (!inFront || inFront()); }
};

// The tests of a page's being in front that pages take as seams: each given test decides, else the
// application's state (active), and no modal widget with the shell's front-layer test (topmost).
bool applicationActive(const std::function<bool()> &active);
bool pageTopmost(const std::function<bool()> &topmost,
    const std::function<bool(const QWidget *)> &inShellFront, const QWidget *page);

// Runs a silent reload every interval while the page is in front and due() holds; the timer runs
// on whatever the page's state, so that a page that comes back to the front refreshes again.
class SilentRefresh {
public:
    SilentRefresh(TimerSource &timers, Milliseconds interval, const PageVisibility &visibility,
        std::function<bool()> due, std::function<void()> run);

    void start();
    void stop() { timer_.cancel(); }
    bool active() const { return timer_.isActive(); }

private:
    void tick();

    TimerSource &timers_;
    Milliseconds interval_;
    const PageVisibility &visibility_;
    std::function<bool()> due_;
    std::function<void()> run_;
    TimerHandle timer_;
};

struct PagedListOptions {
    int pageSize = 20;
    QString sort;
    // The rows go while a page loads, so that the placeholder stands in their place; else they
    // stay (also when the load fails) until the answer replaces them.
    bool clearWhileLoading = false;
    // Previous and Next load without the loading state: the rows, the failure and the page shown
    // stay until the answer, so the pager stays usable and each further step loads again.
    bool quietPaging = false;
    PageVisibility visibility;
    // None: the list alone.
    FurtherReads further;
    // The silent reload of the shown page while it is in front and idle; none: no refresh.
    std::optional<Milliseconds> refreshEvery;
    // What the page adds to the refresh's own test (in front, idle); none: nothing.
    std::function<bool()> refreshDue;
    // Whether a load may read at all: a load it refuses changes nothing; none: always.
    std::function<bool()> mayLoad;
    // The failure a load shows for what it raised, kept as failure(); none: an ApiFailure as it
    // came, any other Error the general text, anything else a bug.
    std::function<ApiFailure(std::exception_ptr error)> failure;
    // Takes the answer's rest when the latest load applies, just before the page is told; with
    // clearWhileLoading also an empty one when the rows go.
    std::function<void(std::any rest)> take;
    // The server answers whether another page follows, not how many rows there are: Next goes by
    // the answer's more rather than the total, and a page beyond the first that a load brings back
    // empty (the list shrank under the reader) steps back one.
    bool pagedByMore = false;
};

// Search, order and paging of a server-side list over a RecordListModel: the search text, page,
// page size, sort and total, and the state of the latest load. Only the latest load may change
// what is shown; an older answer that arrives later is dropped.
class PagedListController : public PageController {
    Q_OBJECT

public:
    PagedListController(PageContext context, RecordListModel &model, ListLoader loader,
        PagedListOptions options = {}, QObject *parent = nullptr);

    RecordListModel &model() const { return model_; }
    bool loading() const { return state().status == Status::loading; }
    // No answer to show yet: before the first load starts, or while a load runs.
    bool unsettled() const { return state().status == Status::idle || loading(); }
    const QString &q() const { return query_.q; }
    int page() const { return query_.page; }
    // The page of the rows shown; the one asked for before any answer.
    int shownPage() const { return shown_ ? shown_->page : query_.page; }
    int pageSize() const { return query_.pageSize; }
    const QString &sort() const { return query_.sort; }
    qint64 total() const { return total_; }
    // At least 1, also for an empty list.
    int pageCount() const;
    bool canGoBack() const { return query_.page > 1 && !blocked_; }
    bool canGoForward() const { return hasMore() && !blocked_; }
    // Another page follows the one asked for: by the total, or by the latest answer's more.
    bool hasMore() const;

    // While blocked (a write of the page under way) the pager does not move.
    void setBlocked(bool blocked);

    // The first page with the current search and order.
    void open();
    // Each goes back to the first page and loads; the search text is trimmed.
    void search(const QString &text);
    void setSort(const QString &sort);
    void previousPage();
    void nextPage();
    // Loads page (the first at the least) with the current search and order, as the pager's steps
    // do; completes as load() does.
    Task<> goTo(int page);
    // The same page again; rows that stay are changed in place.
    void reload();
    // As reload(), for a caller that waits: completes when the load applied, failed or was
    // superseded by a later one. It fails only when the list goes (AbortError).
    Task<> load();
    // The latest load's failure while it shows; none after an answer.
    const std::optional<ApiFailure> &failure() const { return failure_; }
    // Each load (shown or silent) takes the next; only the latest applies.
    quint64 generation() const { return generation_; }
    void retry() { reload(); }
    // The same page again without the loading state: the rows stay and a failure is dropped. Only
    // one runs at a time, and none while a load that shows runs.
    void refresh();
    bool refreshing() const { return refreshing_; }
    // The page is on screen again: a load whose answer came while it was hidden runs again.
    void shownAgain();
    // Starts the silent refresh of the options; the page's first showing calls it.
    void startRefresh();
    bool refreshActive() const { return refresh_ && refresh_->active(); }
    const PageVisibility &visibility() const { return visibility_; }

private:
    void startLoad();
    Task<> loadShown(bool quiet);
    // Starts a shown load: its generation, the placeholder (unless quiet), and whether its rows
    // update in place.
    quint64 beginLoad(bool &inPlace, bool quiet);
    // The generation is the latest and the page is still shown.
    bool current(quint64 generation) const { return generation == generation_ && visibility_.isShown(); }
    Task<> loadPage(quint64 generation, ListQuery query, bool inPlace, bool silent);
    void fail(quint64 generation, std::exception_ptr error);
    // Tells the page even when the state is the same: the page or rows it shows have changed.
    void show(State state);

    RecordListModel &model_;
    ListLoader loader_;
    FurtherReads further_;
    std::function<bool()> mayLoad_;
    std::function<ApiFailure(std::exception_ptr)> mapFailure_;
    std::function<void(std::any)> take_;
    bool clearWhileLoading_;
    bool quietPaging_;
    bool pagedByMore_;
    bool more_ = false;
    ListQuery query_;
    // The query of the rows shown: a load of the same query updates them in place.
    std::optional<ListQuery> shown_;
    qint64 total_ = 0;
    std::optional<ApiFailure> failure_;
    bool blocked_ = false;
    quint64 generation_ = 0;
    bool refreshing_ = false;
    // The latest answer came while the page was hidden.
    bool staleWhileHidden_ = false;
    PageVisibility visibility_;
    std::optional<SilentRefresh> refresh_;
};

} // namespace rarade
