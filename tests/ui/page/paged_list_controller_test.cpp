/*
 * Drives a PagedListController over a fake loader: every call is recorded in pending_ with its
 * query and an open Completion, and the test settles it by index, in whatever order it wants. The
 * controller writes rows into model_, and the tests read them back with names(), along with the
 * state, the pager and the failure. Loads are numbered in the order they were asked for, so a
 * stale answer is made by settling a lower index after a higher one. answer() and refuse() also
 * run the event loop briefly, so the controller can react before the next check.
 */
#include "app/net/api/api_failure.h"
#include "app/ui/page/paged_list_controller.h"
#include "app/ui/page/record_list_model.h"
#include "tests/support/page_test.h"
#include "tests/support/run_to_end.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <limits>

#include <QSignalSpy>

namespace rarade {
namespace {

using Answer = std::optional<ListAnswer>;

// The page size is fixed at 20, so a comparison with a recorded query holds only for a controller
// that pages by 20.
ListQuery query(const char *q, int page, const char *sort)
{
    return { .q = QString::fromUtf8(q), .page = page, .pageSize = 20, .sort = QString::fromUtf8(sort) };
}

Task<Answer> answerOf(Completion<Answer> completion)
{
    // The Completion is a by-value parameter, so this coroutine's frame keeps its own handle to
    // the shared state, and a later push_back that moves the elements of pending_ cannot leave it
    // dangling.
    co_return co_await completion;
}

Task<> markDone(Task<> load, bool *done)
{
    // The flag is set only on a normal end: a load that throws, or an awaiter dropped with its
    // controller, leaves it false.
    co_await std::move(load);
    *done = true;
}

// The total is given apart from the names, so a test can claim 45 records while sending one row.
ListAnswer page(qint64 total, std::initializer_list<const char *> names)
{
    ListAnswer answer { .total = total, .items = {} };
    for (const char *name : names) {
        Json item = Json::object();
        item["name"] = name;
        answer.items.push_back(item);
    }
    return answer;
}

// The controller over a loader whose answers the test gives by hand, in any order.
class PagedListControllerTest : public test::PageTest {
protected:
    struct Pending {
        ListQuery query;
        Completion<Answer> answer;
    };

    // pending_ is left alone here. Tests that call this in a loop empty it first, so that their
    // load indices start at 0 again.
    void make(PagedListOptions options = {})
    {
        controller_ = std::make_unique<PagedListController>(
            context(), model_,
            [this](ListQuery query, AbortSignal abort) {
                signals_.push_back(abort);
                pending_.push_back({ query, {} });
                return answerOf(pending_.back().answer);
            },
            std::move(options));
    }
    // The fake loader's answers left open end with the test: a loader coroutine waiting on one
    // would otherwise outlive it.
    void TearDown() override
    {
        forget();
        PageTest::TearDown();
    }
    void forget()
    {
        // The controller goes first, so the aborts sent next find nobody who would show them as
        // failures.
        controller_.reset();
        for (const Pending &p : pending_) {
            // Loads that were already answered get this too, so settling a Completion a second
            // time has to be harmless.
            p.answer.fail(AbortError());
        }
        // The predicate is never true, so this simply runs events for the given millisecond,
        // letting woken coroutines finish before their records are dropped.
        test::processUntil([] { return false; }, std::chrono::milliseconds(1));
        pending_.clear();
    }
    // Answers the load number index (from 0) and lets the controller take it in.
    void answer(size_t index, Answer value)
    {
        // at() throws for a load that was never asked for, so a wrong index fails the test instead
        // of reaching past the end.
        pending_.at(index).answer.complete(std::move(value));
        test::processUntil([] { return false; }, std::chrono::milliseconds(1));
    }
    // The counterpart of answer() for a load that ends in an exception, which need not be an
    // ApiFailure.
    void refuse(size_t index, std::exception_ptr error)
    {
        pending_.at(index).answer.fail(std::move(error));
        test::processUntil([] { return false; }, std::chrono::milliseconds(1));
    }
    QStringList names() const
    {
        QStringList out;
        for (int row = 0; row < model_.rowCount(); ++row) {
            out.push_back(model_.cell(row, 0).toString());
        }
        return out;
    }

    // Declared before controller_, which works on it, so it is destroyed after the controller.
    RecordListModel model_ { { ColumnSpec { .key = "name" } }, Strings(QStringLiteral("en")) };
    std::vector<Pending> pending_;
    std::vector<AbortSignal> signals_;
    std::unique_ptr<PagedListController> controller_;
};

TEST_F(PagedListControllerTest, SearchOrderAndPagerAskForTheRightPage)
{
    make({ .pageSize = 20, .sort = QStringLiteral("newest") });
    controller_->open();
    answer(0, page(45, { "a" }));
    // 45 records at 20 a page are two full pages and one of 5, hence 3.
    EXPECT_EQ(controller_->pageCount(), 3);

    struct Step {
        const char *name;
        std::function<void(PagedListController &)> act;
        ListQuery asked;
    };
    // Each step starts from the page, search and order the one before it left, so their sequence
    // matters: the "next" after the search asks for page 2, not 4, because the search went back to
    // page 1.
    const std::vector<Step> steps {
        { "next", [](auto &c) { c.nextPage(); }, query("", 2, "newest") },
        { "next again", [](auto &c) { c.nextPage(); }, query("", 3, "newest") },
        { "a search goes back to page 1, trimmed", [](auto &c) { c.search(QStringLiteral("  x y ")); },
            query("x y", 1, "newest") },
        { "next", [](auto &c) { c.nextPage(); }, query("x y", 2, "newest") },
        { "an order goes back to page 1", [](auto &c) { c.setSort(QStringLiteral("oldest")); },
            query("x y", 1, "oldest") },
        { "reload keeps the page", [](auto &c) { c.reload(); }, query("x y", 1, "oldest") },
    };
    for (const Step &step : steps) {
        step.act(*controller_);
        ASSERT_FALSE(pending_.empty());
        EXPECT_EQ(pending_.back().query, step.asked) << step.name;
        // Answered before the next step, so that the total of 45 stands and the pager has pages to
        // move to.
        answer(pending_.size() - 1, page(45, { "a" }));
    }
    const size_t asked = pending_.size();
    controller_->previousPage(); // already on page 1
    EXPECT_EQ(pending_.size(), asked);
}

TEST_F(PagedListControllerTest, PagerLimitsFollowTheTotalAndTheBlock)
{
    make();
    struct Case {
        qint64 total;
        int pages;
        bool forward;
    };
    // A server's absurd total neither overflows nor wraps the page count.
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    // The page count is an int while the total is 64 bits wide, so the count stops at this value.
    constexpr int mostPages = std::numeric_limits<int>::max();
    // The page count is never below 1: totals of -1 and 0 both give one page. 20 records fill one
    // page and 21 need a second. 2147483647 * 20 = 42949672940 records give exactly the largest
    // count; one record more would need page 2147483648, so the count is capped there.
    for (const Case c : { Case { -1, 1, false }, Case { 0, 1, false }, Case { 20, 1, false },
             Case { 21, 2, true }, Case { qint64(mostPages) * 20, mostPages, true },
             Case { qint64(mostPages) * 20 + 1, mostPages, true }, Case { most, mostPages, true } }) {
        // No case moves to another page, so the list stays on page 1 and cannot go back.
        controller_->open();
        answer(pending_.size() - 1, page(c.total, {}));
        EXPECT_EQ(controller_->total(), std::max<qint64>(0, c.total)) << c.total;
        EXPECT_EQ(controller_->pageCount(), c.pages) << c.total;
        EXPECT_EQ(controller_->canGoForward(), c.forward) << c.total;
        EXPECT_FALSE(controller_->canGoBack()) << c.total;
    }
    // The last case left the list on page 1 with many pages after it. Moving on and answering with
    // 21 records makes this the second of two pages, so going back is possible until the block is
    // set.
    controller_->nextPage();
    answer(pending_.size() - 1, page(21, {}));
    EXPECT_TRUE(controller_->canGoBack());
    controller_->setBlocked(true);
    EXPECT_FALSE(controller_->canGoBack());
    const size_t asked = pending_.size();
    // The block holds for the call itself too, not just for the answer of canGoBack(): nothing new
    // is asked.
    controller_->previousPage();
    EXPECT_EQ(pending_.size(), asked);
}

TEST_F(PagedListControllerTest, AListPagedByItsAnswersGoesByTheirMore)
{
    make({ .pagedByMore = true });
    const auto answered = [](bool more, std::initializer_list<const char *> names) {
        // A total beside the answer's more counts for nothing in this mode.
        ListAnswer answer = page(45, names);
        answer.more = more;
        return answer;
    };
    struct Step {
        const char *name;
        std::function<void(PagedListController &)> act;
        // The pages asked for, in order, each given the next answer.
        std::vector<int> asked;
        std::vector<ListAnswer> answers;
        int shown;
        bool forward, back;
    };
    // A total of 45 by 20 would allow a third page, yet once page 2 says that nothing follows,
    // another "next" asks for nothing. In the reload step page 2 comes back empty, so page 1 is
    // asked for as well and becomes the shown one. An empty page 1 stays, as there is none before
    // it.
    const std::vector<Step> steps {
        { "the first page says another follows", [](auto &c) { c.open(); }, { 1 },
            { answered(true, { "a" }) }, 1, true, false },
        { "next, to the last page", [](auto &c) { c.nextPage(); }, { 2 }, { answered(false, { "b" }) }, 2,
            false, true },
        { "no next past the last, whatever the total", [](auto &c) { c.nextPage(); }, {}, {}, 2, false,
            true },
        { "a page that emptied steps back one", [](auto &c) { c.reload(); }, { 2, 1 },
            { answered(false, {}), answered(true, { "a" }) }, 1, true, false },
        { "a page asked for by number", [this](auto &c) { launch(&c, c.goTo(3), [](const ApiFailure &) {}); },
            { 3 }, { answered(true, { "c" }) }, 3, true, true },
        { "the first page is not left for an empty one", [](auto &c) { c.search(QStringLiteral("none")); },
            { 1 }, { answered(false, {}) }, 1, false, false },
    };
    for (const Step &step : steps) {
        const size_t before = pending_.size();
        step.act(*controller_);
        // The goTo() step launches a coroutine of its own, so events run once before its request
        // is counted.
        test::processUntil([] { return false; }, std::chrono::milliseconds(1));
        for (size_t i = 0; i < step.asked.size(); ++i) {
            // Checked inside the loop because a follow-up request, like page 1 after the empty
            // page 2, appears only once the one before it is answered.
            ASSERT_EQ(pending_.size(), before + i + 1) << step.name;
            EXPECT_EQ(pending_.back().query.page, step.asked[i]) << step.name;
            answer(pending_.size() - 1, step.answers[i]);
        }
        // Catches a request too many after the last expected answer, such as a step back from an
        // empty page 1.
        EXPECT_EQ(pending_.size(), before + step.asked.size()) << step.name;
        EXPECT_EQ(controller_->shownPage(), step.shown) << step.name;
        EXPECT_EQ(controller_->canGoForward(), step.forward) << step.name;
        EXPECT_EQ(controller_->canGoBack(), step.back) << step.name;
        EXPECT_EQ(controller_->total(), 45) << step.name;
    }
}

TEST_F(PagedListControllerTest, OnlyTheLatestLoadIsShown)
{
    make();
    controller_->search(QStringLiteral("first"));
    controller_->search(QStringLiteral("second"));
    // The newer load is answered first; when the older one comes in after it, its rows must not
    // replace these.
    answer(1, page(1, { "second" }));
    answer(0, page(1, { "first" }));
    EXPECT_EQ(names(), QStringList { QStringLiteral("second") });
    EXPECT_EQ(controller_->state().status, PageController::Status::loaded);

    // A late failure of an older load changes nothing either.
    controller_->search(QStringLiteral("third"));
    controller_->search(QStringLiteral("fourth"));
    answer(3, page(1, { "fourth" }));
    // Indices count on through the test: "third" is load 2 and "fourth" is load 3, so this fails
    // the superseded one.
    refuse(2, std::make_exception_ptr(ApiFailure(QStringLiteral("boom"), { .status = 500 })));
    EXPECT_EQ(controller_->state().status, PageController::Status::loaded);
    EXPECT_EQ(names(), QStringList { QStringLiteral("fourth") });

    // An answer that no longer applies is dropped.
    controller_->reload();
    // An empty optional is how the loader says so; the rows of the fourth search stay as they
    // were.
    answer(4, std::nullopt);
    EXPECT_EQ(names(), QStringList { QStringLiteral("fourth") });
}

TEST_F(PagedListControllerTest, FailuresGiveTheirTextAndWhetherRetryHelps)
{
    struct Case {
        const char *name;
        std::exception_ptr error;
        const char *text;
        bool retry;
    };
    // Different failures can share a text: the 500 and the StateError both give the general
    // sentence. Of the four, only the 403 offers no retry, since the same request would be refused
    // again.
    const std::vector<Case> cases {
        { "server fault", std::make_exception_ptr(ApiFailure(QStringLiteral("boom"), { .status = 500 })),
            "The request could not be completed.", true },
        { "invalid answer", std::make_exception_ptr(ApiFailure::invalidResponse()),
            "The office server returned an invalid response. Refresh or contact support.", true },
        { "refused", std::make_exception_ptr(ApiFailure(QStringLiteral("forbidden"), { .status = 403 })),
            "You do not have permission for this action.", false },
        { "local failure", std::make_exception_ptr(StateError("broken")),
            "The request could not be completed.", true },
    };
    for (const Case &c : cases) {
        for (const bool clears : { false, true }) {
            // Indices start at 0 for each run: the open is load 0, the reload 1 and the retry 2.
            pending_.clear();
            make({ .clearWhileLoading = clears });
            controller_->open();
            answer(0, page(1, { "kept" }));
            controller_->reload();
            // With clearWhileLoading the old row goes as soon as the reload starts; without it the
            // row stays through the loading and, as checked below, through the failure.
            EXPECT_EQ(names().size(), clears ? 0 : 1) << c.name;
            refuse(1, c.error);
            const auto &state = controller_->state();
            EXPECT_EQ(state.status, PageController::Status::failed) << c.name;
            EXPECT_EQ(state.failure, QString::fromUtf8(c.text)) << c.name;
            EXPECT_EQ(state.retry, c.retry) << c.name;
            EXPECT_EQ(names().size(), clears ? 0 : 1) << c.name << " clears " << clears;

            controller_->retry();
            ASSERT_EQ(pending_.size(), 3u) << c.name;
            EXPECT_EQ(pending_[2].query, pending_[1].query) << c.name;
            answer(2, page(1, { "back" }));
            EXPECT_EQ(names(), QStringList { QStringLiteral("back") }) << c.name;
        }
    }
}

TEST_F(PagedListControllerTest, TheSamePageReloadsInPlaceAnotherPageResets)
{
    make();
    controller_->open();
    answer(0, page(30, { "a", "b" }));
    // Attached after the first answer, so whatever the first fill emitted is not counted.
    QSignalSpy resets(&model_, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model_, &QAbstractItemModel::dataChanged);
    controller_->reload();
    answer(1, page(30, { "a", "B" }));
    EXPECT_EQ(resets.count(), 0);
    // Row "a" is equal in both answers and only "b" became "B", so one change is expected. Without
    // a reset, attached views can keep their selection and current row.
    EXPECT_EQ(changes.count(), 1);
    controller_->nextPage();
    answer(2, page(30, { "c" }));
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(names(), QStringList { QStringLiteral("c") });
}

TEST_F(PagedListControllerTest, AnAnswerAfterTheControllerWentReachesNothing)
{
    make();
    controller_->open();
    QSignalSpy resets(&model_, &QAbstractItemModel::modelReset);
    ASSERT_FALSE(signals_.at(0).aborted());
    // Destroying the controller aborts the signal its loader was handed, which is how a running
    // request learns that nobody waits for it.
    controller_.reset();
    EXPECT_TRUE(signals_.at(0).aborted()) << "the request of a list that went is closed";
    answer(0, page(1, { "late" }));
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(model_.rowCount(), 0);
}

TEST_F(PagedListControllerTest, FurtherReadsCompleteTheLatestAnswer)
{
    // Each entry holds the list answer the controller passed on and the Completion that ends its
    // further read.
    std::vector<std::pair<ListAnswer, Completion<Answer>>> further;
    make({ .further = [&further](ListAnswer answer, AbortSignal) {
        further.push_back({ std::move(answer), {} });
        return answerOf(further.back().second);
    } });
    const auto settle = [] { test::processUntil([] { return false; }, std::chrono::milliseconds(1)); };

    controller_->open();
    answer(0, page(1, { "a" }));
    ASSERT_EQ(further.size(), 1u) << "after the list";
    EXPECT_EQ(names(), QStringList()) << "nothing shows before they end";
    // The further read returns a whole answer, not just an addition: the copy keeps "a", gains "b"
    // and takes the place of the first.
    ListAnswer added = further[0].first;
    added.items.push_back(page(1, { "b" }).items.front());
    further[0].second.complete(added);
    settle();
    EXPECT_EQ(names(), (QStringList { QStringLiteral("a"), QStringLiteral("b") }));

    // A list answer that is no longer the latest reads nothing further.
    controller_->search(QStringLiteral("x"));
    controller_->search(QStringLiteral("y"));
    // Load 1 was superseded by the search for "y" before it was answered, so further stays at one
    // entry.
    answer(1, page(1, { "x" }));
    EXPECT_EQ(further.size(), 1u);
    answer(2, page(1, { "y" }));
    ASSERT_EQ(further.size(), 2u);
    // A newer load makes its further reads stale too, and their failure shows nothing.
    controller_->reload();
    // Belongs to the answer for "y", which the reload has just overtaken, so the state stays
    // loading on behalf of load 3.
    further[1].second.fail(std::make_exception_ptr(ApiFailure(QStringLiteral("boom"), { .status = 500 })));
    settle();
    EXPECT_EQ(controller_->state().status, PageController::Status::loading);
    answer(3, page(1, { "z" }));
    ASSERT_EQ(further.size(), 3u);
    further[2].second.fail(std::make_exception_ptr(ApiFailure(QStringLiteral("boom"), { .status = 500 })));
    settle();
    EXPECT_EQ(controller_->state().status, PageController::Status::failed)
        << "the latest one's failure fails it";
}

TEST_F(PagedListControllerTest, AnAnswerForAPageNoLongerShownChangesNothing)
{
    bool shown = true;
    make({ .visibility = { .shown = [&] { return shown; }, .inFront = {} } });
    controller_->open();
    answer(0, page(1, { "first" }));
    controller_->search(QStringLiteral("x"));
    // Hidden after the request and before its answer: what counts is whether the page is shown
    // when the answer arrives, not when the load began.
    shown = false;
    answer(1, page(1, { "late" }));
    EXPECT_EQ(names(), QStringList { QStringLiteral("first") });
    EXPECT_EQ(controller_->state().status, PageController::Status::loading) << "not even the end of loading";

    shown = true;
    controller_->reload();
    shown = false;
    refuse(2, std::make_exception_ptr(ApiFailure(QStringLiteral("boom"), { .status = 500 })));
    EXPECT_EQ(controller_->state().status, PageController::Status::loading) << "nor a failure";

    shown = true;
    // The dropped results left the list in loading, so coming back to the page has to ask again,
    // with the last query, the search for "x".
    controller_->shownAgain();
    ASSERT_EQ(pending_.size(), 4u) << "shown again, it loads again";
    EXPECT_EQ(pending_[3].query, pending_[1].query);
    answer(3, page(1, { "again" }));
    EXPECT_EQ(names(), QStringList { QStringLiteral("again") });
    // The load asked for on the first return has been answered, so nothing is owed any more.
    controller_->shownAgain();
    EXPECT_EQ(pending_.size(), 4u) << "once";
}

TEST_F(PagedListControllerTest, TheSilentRefreshRunsOnlyForAnIdlePageInFront)
{
    bool shown = true;
    bool inFront = true;
    make({ .visibility = { .shown = [&] { return shown; }, .inFront = [&] { return inFront; } },
        .refreshEvery = std::chrono::seconds(5) });
    controller_->open();
    answer(0, page(2, { "a", "b" }));
    controller_->startRefresh();
    // Attached after the first fill, so the check after the loop covers just the silent refreshes.
    QSignalSpy resets(&model_, &QAbstractItemModel::modelReset);

    struct Step {
        const char *name;
        bool shown, inFront;
        bool loads;
    };
    // The loop moves time by 5 seconds, one refresh period, for each step. A tick while the page
    // is covered or hidden is skipped without ending the refresh, which is why later steps load
    // again with no new startRefresh().
    const Step steps[] = {
        { "in front", true, true, true },
        { "a page pushed over it", true, false, false },
        { "still covered", true, false, false },
        { "the pushed page closed", true, true, true },
        { "hidden", false, true, false },
        { "shown again", true, true, true },
    };
    for (const Step &step : steps) {
        shown = step.shown;
        inFront = step.inFront;
        const size_t before = pending_.size();
        time_.advance(std::chrono::seconds(5));
        ASSERT_EQ(pending_.size(), before + (step.loads ? 1 : 0)) << step.name;
        if (step.loads) {
            EXPECT_TRUE(controller_->refreshing()) << step.name;
            EXPECT_EQ(controller_->state().status, PageController::Status::loaded) << "no placeholder";
            answer(before, page(2, { "a", "c" }));
            EXPECT_FALSE(controller_->refreshing()) << step.name;
        }
    }
    EXPECT_EQ(names(), (QStringList { QStringLiteral("a"), QStringLiteral("c") }));
    EXPECT_EQ(resets.count(), 0) << "the rows change in place";

    // One at a time, none beside a load that shows, and a failure shows nothing.
    time_.advance(std::chrono::seconds(5));
    // Includes the refresh just started, whose index is therefore running - 1. It is still open at
    // the next tick, which must add no second one.
    const size_t running = pending_.size();
    time_.advance(std::chrono::seconds(5));
    EXPECT_EQ(pending_.size(), running);
    refuse(running - 1, std::make_exception_ptr(ApiFailure(QStringLiteral("boom"), { .status = 500 })));
    EXPECT_EQ(controller_->state().status, PageController::Status::loaded);
    EXPECT_FALSE(controller_->refreshing());
    controller_->reload();
    time_.advance(std::chrono::seconds(5));
    // The one new request is the reload; the tick beside it added nothing.
    EXPECT_EQ(pending_.size(), running + 1);
    answer(running, page(2, { "a", "c" }));
}

TEST_F(PagedListControllerTest, AnAwaitedLoadEndsWhenItAppliesFailsOrIsSuperseded)
{
    using Status = PageController::Status;
    struct Case {
        const char *name;
        std::function<void()> act;
        Status status;
        std::optional<QString> failure;
    };
    const auto boom
        = [] { return std::make_exception_ptr(ApiFailure(QStringLiteral("boom"), { .status = 500 })); };
    // Each case settles load 0 in another way, and each must end the awaiter. A dropped or
    // superseded load still leaves the state at loading: after a drop nothing was applied, and
    // after a newer search that search is still open. The failure of a superseded load is not kept
    // in failure().
    const std::vector<Case> cases {
        { "applied", [this] { answer(0, page(1, { "a" })); }, Status::loaded, std::nullopt },
        { "failed", [&] { refuse(0, boom()); }, Status::failed, QStringLiteral("boom") },
        { "dropped", [this] { answer(0, std::nullopt); }, Status::loading, std::nullopt },
        { "superseded, then answered",
            [this] {
                controller_->search(QStringLiteral("newer"));
                answer(0, page(1, { "a" }));
            },
            Status::loading, std::nullopt },
        { "superseded, then failed",
            [&] {
                controller_->search(QStringLiteral("newer"));
                refuse(0, boom());
            },
            Status::loading, std::nullopt },
    };
    for (const Case &c : cases) {
        forget();
        make();
        bool done = false;
        // Launched on the controller, so the awaiting coroutine ends with it, which the last part
        // of this test relies on.
        launch(controller_.get(), markDone(controller_->load(), &done), [](const ApiFailure &) {});
        test::processUntil([] { return false; }, std::chrono::milliseconds(1));
        ASSERT_EQ(pending_.size(), 1u) << c.name;
        EXPECT_FALSE(done) << c.name << ": not before its answer";
        c.act();
        EXPECT_TRUE(done) << c.name;
        EXPECT_EQ(controller_->state().status, c.status) << c.name;
        const std::optional<ApiFailure> &failure = controller_->failure();
        EXPECT_EQ(failure ? std::optional(failure->code()) : std::nullopt, c.failure) << c.name;
    }

    // A list that goes ends its awaiter with it.
    forget();
    make();
    bool done = false;
    launch(controller_.get(), markDone(controller_->load(), &done), [](const ApiFailure &) {});
    controller_.reset();
    EXPECT_TRUE(signals_.at(0).aborted());
    answer(0, page(1, { "late" }));
    // The awaiter was dropped together with the controller, so the late answer must not set the
    // flag.
    EXPECT_FALSE(done);
}

TEST_F(PagedListControllerTest, TheMappedFailureIsKeptWithItsDetails)
{
    // The page's own mapping: an unavailable backup store reads as its own failure, anything
    // that is no ApiFailure as an invalid answer.
    const auto mapped = [](std::exception_ptr error) {
        try {
            // An exception_ptr does not show its type, so the error is rethrown and sorted by the
            // catch blocks.
            std::rethrow_exception(error);
        } catch (const ApiFailure &failure) {
            if (failure.status() == 503) {
                // The trace id is carried over, as the replacement would otherwise lose its link
                // to the failed request.
                return ApiFailure(
                    QStringLiteral("backup_unavailable"), { .traceId = failure.traceId(), .status = 503 });
            }
            return failure;
        } catch (...) {
            return ApiFailure::invalidResponse();
        }
    };
    struct Case {
        const char *name;
        std::exception_ptr error;
        const char *code;
        std::optional<int> status;
        bool retry;
    };
    // Retry follows from the mapped failure: 503 may pass and 403 will not, while
    // "invalid_response" has no status and may be tried again.
    const std::vector<Case> cases {
        { "mapped", std::make_exception_ptr(ApiFailure(QStringLiteral("unavailable"), { .status = 503 })),
            "backup_unavailable", 503, true },
        { "as it came", std::make_exception_ptr(ApiFailure(QStringLiteral("forbidden"), { .status = 403 })),
            "forbidden", 403, false },
        { "a local failure", std::make_exception_ptr(StateError("broken")), "invalid_response", std::nullopt,
            true },
        { "no Error at all", std::make_exception_ptr(std::runtime_error("odd")), "invalid_response",
            std::nullopt, true },
    };
    for (const Case &c : cases) {
        pending_.clear();
        make({ .failure = mapped });
        controller_->open();
        refuse(0, c.error);
        ASSERT_TRUE(controller_->failure().has_value()) << c.name;
        EXPECT_EQ(controller_->failure()->code(), QString::fromUtf8(c.code)) << c.name;
        EXPECT_EQ(controller_->failure()->status(), c.status) << c.name;
        EXPECT_EQ(controller_->state().status, PageController::Status::failed) << c.name;
        EXPECT_EQ(controller_->state().retry, c.retry) << c.name;

        controller_->retry();
        // Checked before the answer arrives: starting the retry is what clears the old failure,
        // not its success.
        EXPECT_FALSE(controller_->failure().has_value()) << c.name << ": a new load drops it";
        answer(1, page(1, { "back" }));
        EXPECT_FALSE(controller_->failure().has_value()) << c.name;
    }

    // Without a mapping the ApiFailure is kept as it came.
    pending_.clear();
    make();
    controller_->open();
    refuse(0, std::make_exception_ptr(ApiFailure(QStringLiteral("boom"), { .status = 500 })));
    ASSERT_TRUE(controller_->failure().has_value());
    EXPECT_EQ(controller_->failure()->code(), QStringLiteral("boom"));
}

TEST_F(PagedListControllerTest, TheRestOfAnAnswerIsTakenOnlyForTheLatestLoad)
{
    std::vector<std::string> taken;
    // An empty std::any is the controller's sign that what was taken before no longer holds.
    const auto take = [&taken](std::any rest) {
        taken.push_back(rest.has_value() ? std::any_cast<std::string>(rest) : std::string("(cleared)"));
    };
    const auto with = [](const char *name, const char *rest) {
        ListAnswer answer = page(1, { name });
        // Wrapped in std::string because std::any keeps the exact type: a bare const char * would
        // make the any_cast above throw std::bad_any_cast.
        answer.rest = std::string(rest);
        return answer;
    };
    for (const bool clears : { false, true }) {
        taken.clear();
        pending_.clear();
        make({ .clearWhileLoading = clears, .take = take });
        // The sequences below are written for clearWhileLoading; without it no clearing is sent,
        // so those entries are taken out.
        const auto expected = [&](std::vector<std::string> seen) {
            std::vector<std::string> out;
            for (std::string &one : seen) {
                if (one != "(cleared)" || clears) {
                    out.push_back(std::move(one));
                }
            }
            return out;
        };
        controller_->open();
        answer(0, with("a", "first"));
        EXPECT_EQ(taken, expected({ "(cleared)", "first" })) << clears;

        controller_->search(QStringLiteral("older"));
        controller_->search(QStringLiteral("newer"));
        answer(1, with("o", "older"));
        answer(2, with("n", "newer"));
        controller_->reload();
        refuse(3, std::make_exception_ptr(ApiFailure(QStringLiteral("boom"), { .status = 500 })));
        // With clearing, the open gives "(cleared)" and "first", the two searches clear twice,
        // "newer" is taken, and the reload clears once more before it fails. Without clearing,
        // "first" and "newer" remain.
        EXPECT_EQ(taken, expected({ "(cleared)", "first", "(cleared)", "(cleared)", "newer", "(cleared)" }))
            << "an older answer and a failure take nothing; clears " << clears;
    }
}

TEST_F(PagedListControllerTest, ALoadTheOptionsRefuseReadsNothing)
{
    bool may = true;
    bool due = true;
    // The conditions read the locals by reference, so the steps can change them between ticks of
    // the same controller.
    make({ .refreshEvery = std::chrono::seconds(5),
        .refreshDue = [&] { return due; },
        .mayLoad = [&] { return may; } });
    controller_->open();
    answer(0, page(1, { "a" }));
    controller_->startRefresh();

    struct Step {
        const char *name;
        bool may, due;
        bool refreshes;
    };
    // A refresh needs both conditions: the second step fails on due alone and the third on may
    // alone, and either is enough to skip the tick.
    const Step steps[] = {
        { "due", true, true, true },
        { "not due", true, false, false },
        { "refused", false, true, false },
    };
    for (const Step &step : steps) {
        may = step.may;
        due = step.due;
        const size_t before = pending_.size();
        time_.advance(std::chrono::seconds(5));
        ASSERT_EQ(pending_.size(), before + (step.refreshes ? 1 : 0)) << step.name;
        if (step.refreshes) {
            answer(before, page(1, { "a" }));
        }
    }
    // From here the refusal meets loads asked for directly, not just the refresh.
    may = false;
    const size_t before = pending_.size();
    controller_->reload();
    controller_->nextPage();
    bool done = false;
    launch(controller_.get(), markDone(controller_->load(), &done), [](const ApiFailure &) {});
    test::processUntil([] { return false; }, std::chrono::milliseconds(1));
    EXPECT_TRUE(done) << "an awaited load that may not read ends at once";
    EXPECT_EQ(pending_.size(), before);
    // A refused load does not even enter loading, so the state and rows stay those of the last
    // answer.
    EXPECT_EQ(controller_->state().status, PageController::Status::loaded);
    EXPECT_EQ(names(), QStringList { QStringLiteral("a") });
}

} // namespace
} // namespace rarade
