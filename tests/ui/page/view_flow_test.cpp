#include "app/ui/page/view_flow.h"

#include "app/net/api/api_failure.h"
#include "app/net/session/app_session.h"
#include "tests/support/fake_office_server.h"
#include "tests/support/recording_navigator.h"
#include "tests/support/run_to_end.h"
#include "tests/support/signed_in_session.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

namespace rarade {
namespace {

class ViewFlowTest : public ::testing::Test {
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
    ManualTime time_;
    test::RecordingNavigator navigator_;
    std::unique_ptr<AppSession> session_;
};

enum class Ending { completes, failsWithApiFailure, viewGoesUnderAWait, viewGoesAndFlowReturns };

struct Outcome {
    bool over = false;
    bool failed = false;
    bool hosted = false;
};

Task<> opened(Completion<> gate)
{
    co_await gate;
}

// The flow of each case: it notes that it ran on a controller hosted by the view, then ends as told.
Task<> flowOf(
    PageController &page, Ending ending, std::unique_ptr<QWidget> *view, Completion<> gate, Outcome *run)
{
    run->hosted = page.host() == view->get();
    if (ending == Ending::failsWithApiFailure) {
        throw ApiFailure(QStringLiteral("server_error"));
    }
    if (ending == Ending::viewGoesAndFlowReturns) {
        // As a seam may take the page away before it answers: the flow then ends without an await.
        view->reset();
        co_return;
    }
    Task<> waiting = page.untilClosed(opened(gate));
    co_await std::move(waiting);
}

Task<> recorded(Task<> flow, Outcome *run)
{
    try {
        co_await std::move(flow);
    } catch (const ApiFailure &) {
        run->failed = true;
    }
    run->over = true;
}

// Whatever way the flow ends, the run completes (a failure reaching the caller) and its controller
// goes: later with a view that stays, at once with a view that goes.
TEST_F(ViewFlowTest, TheRunCompletesAndItsControllerGoesHoweverTheFlowEnds)
{
    struct Case {
        const char *name;
        Ending ending;
        bool failed;
        bool viewStays;
    };
    const Case cases[] = {
        { "the flow completes", Ending::completes, false, true },
        { "the flow fails", Ending::failsWithApiFailure, true, true },
        { "the view goes under a wait", Ending::viewGoesUnderAWait, false, false },
        { "the view goes and the flow returns at once", Ending::viewGoesAndFlowReturns, false, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto view = std::make_unique<QWidget>();
        const QPointer<QWidget> watched = view.get();
        Completion<> gate;
        Outcome run;
        const Ending ending = c.ending;
        std::function<Task<>(PageController &)> flow = [ending, &view, gate, &run](PageController &page) {
            return flowOf(page, ending, &view, gate, &run);
        };
        Task<> running = recorded(runOverView(view.get(), context(), std::move(flow)), &run);
        EXPECT_TRUE(run.hosted);
        QPointer<PageController> controller;
        if (watched) {
            controller = watched->findChild<ViewFlowController *>();
        }
        if (c.ending == Ending::completes) {
            ASSERT_FALSE(controller.isNull());
            gate.complete();
        } else if (c.ending == Ending::viewGoesUnderAWait) {
            view.reset();
        }
        test::runToEnd(std::move(running));
        // The wait the flow left runs on unwatched: it ends here.
        gate.complete();
        EXPECT_TRUE(run.over);
        EXPECT_EQ(run.failed, c.failed);
        EXPECT_EQ(!watched.isNull(), c.viewStays);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(controller.isNull());
        if (watched) {
            EXPECT_TRUE(watched->findChildren<ViewFlowController *>().isEmpty());
        }
    }
}

} // namespace
} // namespace rarade
