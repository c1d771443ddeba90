/*
 * Checks the life of a PageController: its coroutines run while it lives, end when it or its page
 * goes, and report through state() and changed(). Two small controllers supply most of the
 * coroutines; each waits on a Completion that the test opens by hand, then writes how far it came
 * into a trace the test owns. The tests open gates, advance the page's manual time or destroy
 * owners in a chosen order, and compare the trace with what should have been reached. Later tests
 * cover which widget counts as the host, when a controller counts as shown, and which failures
 * offer a retry.
 */
#include "app/ui/page/page_controller.h"

#include "app/net/session/app_session.h"
#include "tests/support/fake_office_server.h"
#include "tests/support/recording_navigator.h"
#include "tests/support/signed_in_session.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace rarade {
namespace {

// A controller whose one coroutine waits for the test and then marks what it reached.
class ProbeController : public PageController {
public:
    using PageController::PageController;

    // Waits for gate, then for a sleep of `delay` on the context's timers, noting in trace (which
    // outlives the controller) how far it came.
    Task<> work(QStringList *trace, Completion<int> gate, Milliseconds delay)
    {
        setState({ .status = Status::loading });
        // untilClosed ties the wait to this controller: if it goes first, the lines below are not
        // reached, even when the gate opens later.
        auto value = co_await untilClosed(waitFor(gate));
        trace->append(QStringLiteral("gate %1").arg(value));
        // The abort signal lets the sleep give up its timer when the controller goes; the test
        // that destroys a sleeping controller expects none left pending.
        co_await sleepFor(delay, context().timers(), abortSignal());
        trace->append(QStringLiteral("slept"));
        setState({ .status = Status::loaded });
    }

private:
    static Task<int> waitFor(Completion<int> gate) { co_return co_await gate; }
};

// A controller whose coroutine, woken by the end of its page, tidies up on the way out and says so,
// as page controllers reset their loading flags.
class TidyingController : public PageController {
public:
    using PageController::PageController;

    const QString &note() const { return note_; }

    // The way out copies *tidied (state of this controller or of the one that owns it) into trace.
    Task<> wait(QStringList *trace, Completion<int> gate, const QString *tidied)
    {
        // The end of the page arrives as an exception thrown out of the co_await, so the tidying
        // runs while the coroutine unwinds.
        try {
            auto value = co_await untilClosed(waitFor(gate));
            trace->append(QStringLiteral("gate %1").arg(value));
        } catch (...) {
            if (tidied) {
                trace->append(*tidied);
            }
            // Emitted while the page is being torn down; the test counts how many of these reach
            // the page and expects none.
            emit changed();
            throw;
        }
    }

private:
    static Task<int> waitFor(Completion<int> gate) { co_return co_await gate; }
    // A member of the derived class, so it is gone once that class's destructor has run. Copying
    // it on the way out works only if the coroutine ends before then.
    QString note_ = QStringLiteral("tidied");
};

class PageControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        session_ = test::signedInSession(
            server_, test::startedVault(server_), test::userPrincipal(7), sessionTime_);
    }
    PageContext context()
    {
        return PageContext(
            *session_, Strings(QStringLiteral("en")), navigator_, { .clock = &time_, .timers = &time_ });
    }

    test::FakeOfficeServer server_;
    ManualTime sessionTime_;
    // The page's own time, apart from the session's timers.
    ManualTime time_;
    test::RecordingNavigator navigator_;
    std::unique_ptr<AppSession> session_;
};

TEST_F(PageControllerTest, RunsToTheEndWhileTheControllerLives)
{
    ProbeController controller(context());
    int changes = 0;
    QObject::connect(&controller, &PageController::changed, [&] { ++changes; });
    Completion<int> gate;
    QStringList trace;
    // run() starts the coroutine at once: it has already set loading and stopped at the gate when
    // the next line reads the state.
    controller.run(controller.work(&trace, gate, std::chrono::seconds(3)));
    EXPECT_EQ(controller.state().status, PageController::Status::loading);
    gate.complete(5);
    EXPECT_EQ(trace, QStringList { QStringLiteral("gate 5") });
    time_.advance(std::chrono::seconds(3));
    EXPECT_EQ(trace, (QStringList { QStringLiteral("gate 5"), QStringLiteral("slept") }));
    EXPECT_EQ(controller.state().status, PageController::Status::loaded);
    // One change for loading and one for loaded; passing the gate and sleeping emit nothing.
    EXPECT_EQ(changes, 2);
}

TEST_F(PageControllerTest, AGoneControllerNeverResumesItsCoroutine)
{
    struct Case {
        const char *name;
        bool passGate; // gone during the sleep rather than before the gate opens
    };
    for (const Case c : { Case { "awaiting an operation", false }, Case { "asleep", true } }) {
        auto controller = std::make_unique<ProbeController>(context());
        Completion<int> gate;
        QStringList trace;
        controller->run(controller->work(&trace, gate, std::chrono::seconds(3)));
        if (c.passGate) {
            gate.complete(1);
        }
        // Empty if the gate is still shut, "gate 1" if it was passed; either way it must not grow
        // after the controller has gone.
        const QStringList before = trace;
        controller.reset();
        // The sleep's timer goes with the controller.
        EXPECT_EQ(time_.pendingTimers(), 0) << c.name;
        // The gate is not the controller's: it may still open, and nothing follows.
        gate.complete(2);
        // Three seconds is the full length of the sleep, so a timer left behind would fire here
        // and add "slept".
        time_.advance(std::chrono::seconds(3));
        EXPECT_EQ(trace, before) << c.name;
    }
}

TEST_F(PageControllerTest, ItsWorkEndsWithItsPageWhileItIsWholeAndTellsThePageNothing)
{
    enum class Owner { page, adoptedByPage, pagesController, none };
    struct Case {
        const char *name;
        Owner owner;
    };
    for (const Case c :
        { Case { "made by its page", Owner::page }, Case { "adopted by its page", Owner::adoptedByPage },
            Case { "made by its page's controller", Owner::pagesController },
            Case { "without an owner", Owner::none } }) {
        SCOPED_TRACE(c.name);
        auto page = std::make_unique<QWidget>();
        // Made in all four cases, though it owns the tested controller in just one of them; the
        // page deletes it as its child.
        auto *outer = new TidyingController(context(), page.get());
        QObject *owner = nullptr;
        if (c.owner == Owner::page) {
            owner = page.get();
        } else if (c.owner == Owner::pagesController) {
            owner = outer;
        }
        auto *controller = new TidyingController(context(), owner);
        if (c.owner == Owner::adoptedByPage) {
            controller->setParent(page.get());
        }
        // Owns the controller only when nothing else does. In the other cases it stays null,
        // because the page deletes the controller through the QObject tree and a second owner
        // would delete it twice.
        std::unique_ptr<TidyingController> alone(c.owner == Owner::none ? controller : nullptr);
        int heard = 0;
        QObject::connect(controller, &PageController::changed, page.get(), [&heard] { ++heard; });
        Completion<int> gate;
        QStringList trace;
        // An inner controller tidies what its owner gave it; one without an owner is gone before its
        // way out, which reads nothing of it.
        const QString *tidied = &controller->note();
        if (c.owner == Owner::pagesController) {
            tidied = &outer->note();
        } else if (c.owner == Owner::none) {
            tidied = nullptr;
        }
        controller->run(controller->wait(&trace, gate, tidied));
        // Ends the ownerless controller while the page still exists; for the others this does
        // nothing and the page's own end takes them along.
        alone.reset();
        page.reset();
        const QStringList tidiedTrace = tidied ? QStringList { QStringLiteral("tidied") } : QStringList();
        EXPECT_EQ(trace, tidiedTrace);
        EXPECT_EQ(heard, 0);
        gate.complete(1);
        EXPECT_EQ(trace, tidiedTrace);
    }
}

TEST_F(PageControllerTest, AControllerHandedToAnotherPageEndsWithThatOne)
{
    auto first = std::make_unique<QWidget>();
    auto second = std::make_unique<QWidget>();
    auto *controller = new TidyingController(context(), first.get());
    Completion<int> gate;
    QStringList trace;
    controller->run(controller->wait(&trace, gate, &controller->note()));
    // From here the controller's work hangs on the second page, so deleting the first leaves it
    // waiting and the gate still gives "gate 4".
    controller->setParent(second.get());
    first.reset();
    gate.complete(4);
    EXPECT_EQ(trace, QStringList { QStringLiteral("gate 4") });

    Completion<int> next;
    // The first wait has finished, and the same controller starts another. This one is cut off by
    // its new page and leaves "tidied" instead of "gate 5".
    controller->run(controller->wait(&trace, next, &controller->note()));
    second.reset();
    const QStringList ended { QStringLiteral("gate 4"), QStringLiteral("tidied") };
    EXPECT_EQ(trace, ended);
    next.complete(5);
    EXPECT_EQ(trace, ended);
}

TEST_F(PageControllerTest, FailuresSetTheFailedStateOnlyWhileTheControllerLives)
{
    auto failing = [](Completion<> gate) -> Task<> {
        co_await gate;
        throw ApiFailure(QStringLiteral("offline"));
    };
    ProbeController controller(context());
    Completion<> gate;
    // No handler is given, so the failure ends up in the controller's state, with a text and, as
    // it carries no status, a retry.
    controller.run(controller.untilClosed(failing(gate)));
    gate.complete();
    EXPECT_EQ(controller.state().status, PageController::Status::failed);
    EXPECT_FALSE(controller.state().failure.isEmpty());
    EXPECT_TRUE(controller.state().retry);

    // After the controller went, the same failure reaches nobody (and is no unhandled failure).
    auto gone = std::make_unique<ProbeController>(context());
    Completion<> late;
    bool handled = false;
    // Run with its own handler and without untilClosed; the handler must stay uncalled once the
    // controller is gone.
    gone->run(failing(late), [&handled](const ApiFailure &) { handled = true; });
    gone.reset();
    late.complete();
    EXPECT_FALSE(handled);
}

TEST_F(PageControllerTest, ItsHostIsThePageThatOwnsItUnlessAnotherIsSetAndItIsShownWhileThatPageIs)
{
    enum class Owner { page, pagesController, setHost, goneHost, none };
    struct Case {
        const char *name;
        Owner owner;
    };
    for (const Case c : { Case { "made by its page", Owner::page },
             Case { "made by its page's controller", Owner::pagesController },
             Case { "given another page", Owner::setHost }, Case { "whose page has gone", Owner::goneHost },
             Case { "without a page", Owner::none } }) {
        SCOPED_TRACE(c.name);
        auto page = std::make_unique<QWidget>();
        auto other = std::make_unique<QWidget>();
        auto *outer = new ProbeController(context(), page.get());
        // The setHost and goneHost cases also start out owned by page, so their expected host
        // shows that a set host wins over the owner.
        QObject *owner = c.owner == Owner::pagesController ? static_cast<QObject *>(outer)
            : c.owner == Owner::none                       ? nullptr
                                                           : page.get();
        auto *controller = new ProbeController(context(), owner);
        std::unique_ptr<ProbeController> alone(c.owner == Owner::none ? controller : nullptr);
        QWidget *expected = c.owner == Owner::none ? nullptr : page.get();
        if (c.owner == Owner::setHost || c.owner == Owner::goneHost) {
            controller->setHost(other.get());
            expected = other.get();
        }
        if (c.owner == Owner::goneHost) {
            // The set host dies before the controller: host() then gives null and does not fall
            // back to the page that still owns the controller.
            other.reset();
            expected = nullptr;
        }
        EXPECT_EQ(controller->host(), expected);
        // Only a controller without any page counts as shown before a page is on screen.
        EXPECT_EQ(controller->shown(), c.owner == Owner::none);
        page->show();
        if (other) {
            other->show();
        }
        // The goneHost controller stays hidden although its owner page is now on screen. The
        // ownerless one has no widget to ask and still counts as shown.
        EXPECT_EQ(controller->shown(), c.owner != Owner::goneHost);
        if (expected) {
            expected->hide();
            EXPECT_FALSE(controller->shown());
        }
    }
}

TEST(PageControllerRetryTest, RetryOnlyWhereTheFailureMayPass)
{
    struct Case {
        std::optional<int> status;
        bool contextChanged;
        bool retry;
    };
    // Retry is offered without a status, for 500 and 503, and for 408 and 429, where the same
    // request may later succeed. The other 4xx cases would be refused again, and a changed context
    // does not alter that for 403.
    for (const Case c : { Case { std::nullopt, false, true }, Case { 500, false, true },
             Case { 503, false, true }, Case { 429, false, true }, Case { 408, false, true },
             Case { 400, false, false }, Case { 403, false, false }, Case { 404, false, false },
             Case { 409, false, false }, Case { 403, true, false } }) {
        const ApiFailure failure(QStringLiteral("x"),
            ApiFailure::Details { .status = c.status, .contextChanged = c.contextChanged });
        EXPECT_EQ(PageController::retryMakesSense(failure), c.retry)
            << c.status.value_or(0) << " " << c.contextChanged;
    }
}

} // namespace
} // namespace rarade
