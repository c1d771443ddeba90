#include "app/core/abort.h"
#include "app/core/clock.h"
#include "app/core/task.h"
#include "tests/support/run_to_end.h"

#include <gtest/gtest.h>

#include <QThread>

#include <map>
#include <stdexcept>

namespace rarade {
namespace {

// A failure type of the kind pages handle, for launch's handler.
struct PageFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

Task<int> valueAfter(Completion<int> gate)
{
    auto v = co_await gate;
    co_return v * 2;
}

Task<> failAfter(Completion<> gate)
{
    co_await gate;
    throw PageFailure("page failure");
}

TEST(Completion, ValueAndFailureReachTheAwaiter)
{
    Completion<int> gate;
    auto task = valueAfter(gate);
    EXPECT_TRUE(gate.complete(21));
    EXPECT_FALSE(gate.complete(5)) << "a completion is one-shot";
    EXPECT_EQ(test::runToEnd(std::move(task)), 42);

    Completion<int> failing;
    auto failed = valueAfter(failing);
    failing.fail(TimeoutError("late"));
    EXPECT_THROW(test::runToEnd(std::move(failed)), TimeoutError);
}

TEST(Launch, DroppedTaskFailureReachesHandler)
{
    QObject owner;
    Completion<> gate;
    QString seen;
    launch(&owner, failAfter(gate), [&seen](const PageFailure &f) { seen = QString::fromUtf8(f.what()); });
    EXPECT_TRUE(seen.isEmpty());
    gate.complete();
    EXPECT_EQ(seen, QStringLiteral("page failure"));
}

TEST(Launch, NothingRunsOnceTheOwnerIsGone)
{
    auto owner = std::make_unique<QObject>();
    Completion<> gate;
    int handled = 0;
    launch(owner.get(), failAfter(gate), [&handled](const PageFailure &) { ++handled; });
    owner.reset();
    gate.complete();
    EXPECT_EQ(handled, 0);
}

TEST(Shared, EveryAwaiterGetsItsOwnCopyAndTheFailure)
{
    Completion<int> gate;
    Shared<QString> shared([](Completion<int> g) -> Task<QString> {
        auto v = co_await g;
        co_return QString::number(v);
    }(gate));
    auto first = shared.get();
    auto second = shared.get();
    gate.complete(7);
    EXPECT_EQ(test::runToEnd(std::move(first)), QStringLiteral("7"));
    EXPECT_EQ(test::runToEnd(std::move(second)), QStringLiteral("7"));
    EXPECT_EQ(test::runToEnd(shared.get()), QStringLiteral("7")) << "a late awaiter gets the value too";

    Completion<int> failing;
    Shared<int> sharedFailure(valueAfter(failing));
    auto a = sharedFailure.get();
    auto b = sharedFailure.get();
    failing.fail(SocketError("refused", 111));
    EXPECT_THROW(test::runToEnd(std::move(a)), SocketError);
    EXPECT_THROW(test::runToEnd(std::move(b)), SocketError);
}

TEST(WithTimeout, ManualTimeDrivesTheLimit)
{
    ManualTime time;
    Completion<int> never;
    auto task = withTimeout(valueAfter(never), std::chrono::seconds(45), "Transport response stalled", time);
    time.advance(std::chrono::milliseconds(44'999));
    EXPECT_FALSE(task.isReady());
    time.advance(std::chrono::milliseconds(1));
    try {
        test::runToEnd(std::move(task));
        FAIL() << "expected a time-out";
    } catch (const TimeoutError &e) {
        EXPECT_STREQ(e.what(), "Transport response stalled");
    }
    EXPECT_EQ(time.pendingTimers(), 0);
    // The operation ending after its time-out changes nothing.
    never.complete(1);

    Completion<int> quick;
    auto fast = withTimeout(valueAfter(quick), std::chrono::seconds(1), "late", time);
    quick.complete(4);
    EXPECT_EQ(test::runToEnd(std::move(fast)), 8);
    EXPECT_EQ(time.pendingTimers(), 0) << "the limit's timer goes with the result";
}

TEST(ManualTime, TimersFireInDueOrderAndCancelStops)
{
    ManualTime time;
    QStringList fired;
    auto late = time.start(std::chrono::seconds(3), [&] { fired << QStringLiteral("3s"); });
    auto early = time.start(std::chrono::seconds(1), [&] { fired << QStringLiteral("1s"); });
    auto cancelled = time.start(std::chrono::seconds(2), [&] { fired << QStringLiteral("2s"); });
    cancelled.cancel();
    TimerHandle chained;
    auto first = time.start(std::chrono::seconds(1), [&] {
        // A timer armed from a callback falls due relative to the callback's time.
        chained = time.start(std::chrono::milliseconds(500), [&] { fired << QStringLiteral("1.5s"); });
    });
    time.advance(std::chrono::seconds(10));
    EXPECT_EQ(fired, (QStringList { QStringLiteral("1s"), QStringLiteral("1.5s"), QStringLiteral("3s") }));
    EXPECT_EQ(time.elapsed(), std::chrono::seconds(10));
    EXPECT_FALSE(late.isActive());
}

TEST(SystemTimers, FireInDueOrderAndCancelStops)
{
    // A loaded machine may run the loop late, so that several timers are due at once, or stop the
    // test between two starts; what must hold whenever it runs: none fires before its time, and
    // they fire in the order of their due times, a timer armed from a callback being due from the
    // callback's time.
    using std::chrono::milliseconds;
    auto &timers = TimerSource::system();
    const Clock &clock = Clock::system();
    struct Due {
        milliseconds earliest, latest; // read just before and just after the start
    };
    std::map<QString, Due> dues;
    std::vector<std::pair<QString, milliseconds>> fired;
    const auto arm = [&](const QString &name, milliseconds delay) {
        const milliseconds before = clock.elapsed();
        TimerHandle handle
            = timers.start(delay, [&fired, &clock, name] { fired.emplace_back(name, clock.elapsed()); });
        dues[name] = { before + delay, clock.elapsed() + delay };
        return handle;
    };
    auto late = arm(QStringLiteral("60"), milliseconds(60));
    auto early = arm(QStringLiteral("10"), milliseconds(10));
    auto cancelled = arm(QStringLiteral("30"), milliseconds(30));
    TimerHandle rearmed;
    auto chain
        = timers.start(milliseconds(5), [&] { rearmed = arm(QStringLiteral("5+15"), milliseconds(15)); });
    cancelled.cancel();
    ASSERT_TRUE(test::processUntil([&] { return fired.size() == 3; }, std::chrono::seconds(5)));
    test::processUntil([] { return false; }, milliseconds(50));
    QStringList names;
    for (const auto &[name, at] : fired) {
        names << name;
    }
    ASSERT_EQ(names.size(), 3) << names.join(u' ').toStdString();
    for (const QString &name : { QStringLiteral("10"), QStringLiteral("5+15"), QStringLiteral("60") }) {
        EXPECT_TRUE(names.contains(name)) << name.toStdString();
    }
    // The timers' clock and the test's read the same monotonic time with their own millisecond
    // truncation: 1 ms apart at most.
    for (std::size_t i = 0; i < fired.size(); ++i) {
        const auto &[name, at] = fired[i];
        EXPECT_GE(at, dues[name].earliest - milliseconds(1)) << name.toStdString() << " fired early";
        if (i > 0) {
            const QString &before = fired[i - 1].first;
            EXPECT_LE(dues[before].earliest, dues[name].latest + milliseconds(1))
                << before.toStdString() << " fired before " << name.toStdString();
        }
    }
    EXPECT_FALSE(late.isActive());
}

// Stands in for a dialog: anything with finished(int).
class FakeDialog : public QObject {
    Q_OBJECT
signals:
    void finished(int result);
};

TEST(AwaitDialog, ResumesOnFinishedAndOnDestruction)
{
    auto *dialog = new FakeDialog;
    auto task = awaitDialog(dialog);
    emit dialog->finished(1);
    EXPECT_EQ(test::runToEnd(std::move(task)), 1);
    delete dialog;

    auto *deleted = new FakeDialog;
    auto pending = awaitDialog(deleted);
    delete deleted;
    EXPECT_EQ(test::runToEnd(std::move(pending)), 0);
}

TEST(RunOnWorker, ResultAndFailureComeBackOnTheEventThread)
{
    QThread *eventThread = QThread::currentThread();
    QThread *ranOn = nullptr;
    auto value = test::runToEnd(runOnWorker([&ranOn] {
        ranOn = QThread::currentThread();
        return 5;
    }));
    EXPECT_EQ(value, 5);
    EXPECT_NE(ranOn, eventThread);
    EXPECT_THROW(
        test::runToEnd(runOnWorker([]() -> int { throw FormatError("Invalid queue format"); })), FormatError);
}

// Marks resumed only if the body goes on past the await.
Task<> awaitThenMark(Task<> wait, bool *resumed)
{
    co_await std::move(wait);
    *resumed = true;
}

Task<> discard(Task<int> operation)
{
    auto value = co_await std::move(operation);
    (void)value;
}

// An operation that stops on the same signal and fails its own way, before the waiter hears of it.
Task<int> failsOnAbort(AbortSignal abort)
{
    Completion<int> stopped;
    const auto subscription = abort.onAbort([stopped] { stopped.fail(SocketError("Request aborted", 0)); });
    co_return co_await stopped;
}

TEST(Abort, EndsTheWaitAtOnceAndTheBodyNeverGoesOn)
{
    struct Case {
        const char *name;
        std::function<Task<>(ManualTime &, AbortSignal, Completion<int>)> wait;
    };
    const Case cases[] = {
        { "sleepFor",
            [](ManualTime &time, AbortSignal abort, Completion<int>) {
                return sleepFor(std::chrono::hours(1), time, abort);
            } },
        { "withTimeout",
            [](ManualTime &time, AbortSignal abort, Completion<int> never) {
                return discard(withTimeout(valueAfter(never), std::chrono::hours(1), "late", time, abort));
            } },
        { "withTimeout over an operation that stops on the signal first",
            [](ManualTime &time, AbortSignal abort, Completion<int>) {
                return discard(withTimeout(failsOnAbort(abort), std::chrono::hours(1), "late", time, abort));
            } },
        { "untilAborted",
            [](ManualTime &, AbortSignal abort, Completion<int> never) {
                return discard(untilAborted(valueAfter(never), abort));
            } },
        { "untilAborted over an operation that stops on the signal first",
            [](ManualTime &, AbortSignal abort, Completion<int>) {
                return discard(untilAborted(failsOnAbort(abort), abort));
            } },
    };
    for (const Case &c : cases) {
        for (const bool abortFirst : { false, true }) {
            SCOPED_TRACE(
                std::string(c.name) + (abortFirst ? ", signal fired before" : ", signal fires later"));
            ManualTime time;
            AbortSignal abort;
            Completion<int> never;
            if (abortFirst) {
                abort.abort();
            }
            bool resumed = false;
            auto task = awaitThenMark(c.wait(time, abort, never), &resumed);
            if (!abortFirst) {
                EXPECT_FALSE(task.isReady());
                abort.abort();
            }
            EXPECT_TRUE(task.isReady()) << "the abort ends the wait inside the call";
            EXPECT_THROW(test::runToEnd(std::move(task)), AbortError);
            EXPECT_FALSE(resumed);
            EXPECT_EQ(time.pendingTimers(), 0) << "the wait's timer is cancelled";
            // The operation ending afterwards changes nothing.
            never.complete(1);
            EXPECT_FALSE(resumed);
        }
    }
}

TEST(Abort, AnUnfiredSignalChangesNothing)
{
    ManualTime time;
    AbortSignal abort;
    auto sleeping = sleepFor(std::chrono::seconds(2), time, abort);
    time.advance(std::chrono::seconds(2));
    EXPECT_NO_THROW(test::runToEnd(std::move(sleeping)));

    Completion<int> quick;
    auto timed = withTimeout(valueAfter(quick), std::chrono::seconds(1), "late", time, abort);
    quick.complete(3);
    EXPECT_EQ(test::runToEnd(std::move(timed)), 6);

    Completion<int> never;
    auto late = withTimeout(valueAfter(never), std::chrono::seconds(1), "late", time, abort);
    time.advance(std::chrono::seconds(1));
    EXPECT_THROW(test::runToEnd(std::move(late)), TimeoutError) << "the limit still applies";
    EXPECT_FALSE(abort.aborted());
    // withTimeout leaves the operation running; end it so that its frame goes.
    never.complete(0);
    QCoreApplication::processEvents();
}

TEST(Launch, AnAbortedTaskEndsQuietly)
{
    QObject owner;
    AbortSignal abort;
    int handled = 0;
    // A handler broad enough to take the abort must not hear of it: nobody is to be told.
    launch(&owner, sleepFor(std::chrono::hours(1), TimerSource::system(), abort),
        [&handled](const Error &) { ++handled; });
    abort.abort();
    EXPECT_EQ(handled, 0);
}

TEST(Abort, ChildFollowsParentAndScopeFiresOnDestruction)
{
    AbortSignal child;
    int fired = 0;
    AbortSignal::Subscription sub;
    {
        AbortScope scope;
        auto signal = scope.signal();
        child = AbortSignal::childOf(signal);
        sub = child.onAbort([&fired] { ++fired; });
    }
    EXPECT_TRUE(child.aborted());
    EXPECT_EQ(fired, 1);
    child.abort();
    EXPECT_EQ(fired, 1) << "a signal fires once";
    int late = 0;
    auto lateSub = child.onAbort([&late] { ++late; });
    EXPECT_EQ(late, 1) << "subscribing to a fired signal runs at once";

    AbortSignal quiet;
    int dropped = 0;
    {
        auto gone = quiet.onAbort([&dropped] { ++dropped; });
    }
    quiet.abort();
    EXPECT_EQ(dropped, 0) << "a dropped subscription is not called";
}

// Requests take a child of their caller's signal, and their senders a child of that: a chain
// whose middle signals nobody holds must still carry the page's abort to the bottom.
TEST(Abort, AChainHoldsWhenNobodyHoldsItsMiddle)
{
    AbortSignal top;
    AbortSignal bottom = AbortSignal::childOf(AbortSignal::childOf(AbortSignal::childOf(top)));
    int fired = 0;
    auto sub = bottom.onAbort([&fired] { ++fired; });
    top.abort();
    EXPECT_TRUE(bottom.aborted());
    EXPECT_EQ(fired, 1);

    // A bottom that goes first leaves the top with nothing to reach.
    AbortSignal second;
    {
        AbortSignal gone = AbortSignal::childOf(AbortSignal::childOf(second));
        auto late = gone.onAbort([&fired] { ++fired; });
    }
    second.abort();
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(second.aborted());
}

// A callback that ends another subscriber (a page closing a dialog it owns) must not see that
// subscriber's callback run afterwards on an object that is gone.
TEST(Abort, ASubscriptionDroppedByAnEarlierCallbackIsNotCalled)
{
    AbortSignal signal;
    std::vector<int> ran;
    auto second = std::make_unique<AbortSignal::Subscription>();
    auto first = signal.onAbort([&] {
        ran.push_back(1);
        second.reset();
    });
    *second = signal.onAbort([&ran] { ran.push_back(2); });
    auto third = signal.onAbort([&ran] { ran.push_back(3); });
    signal.abort();
    EXPECT_EQ(ran, (std::vector<int> { 1, 3 }));
}

} // namespace
} // namespace rarade

#include "task_test.moc"
