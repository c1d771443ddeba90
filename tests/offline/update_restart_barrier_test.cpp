/*
 * Checks in a table how a restart barrier treats a hand-over that succeeds, declines, throws or
 * meets a holder. Each row gets a fresh barrier, registers a holder as active or not, and runs the
 * action through handoff while recording whether it was called.
 */
#include "app/core/errors.h"
#include "app/offline/update_restart_barrier.h"
#include "tests/support/run_to_end.h"

#include <gtest/gtest.h>

namespace rarade::offline {
namespace {

Task<bool> giving(bool result)
{
    co_return result;
}

Task<bool> failing()
{
    // The unreachable co_return below makes this function a coroutine, so the error is stored in
    // the task and appears when awaited, not at the call.
    throw StateError("hand-over failed");
    co_return true;
}

TEST(UpdateRestartBarrier, HandOffRunsOnlyWhenFreeAndHoldsOnlyOnTrue)
{
    const struct {
        const char *name;
        bool holder;
        std::function<Task<bool>()> action;
        bool result;
        bool failed;
        bool handingOver;
        bool ran;
    } rows[] = {
        { "free, true", false, [] { return giving(true); }, true, false, true, true },
        { "free, false", false, [] { return giving(false); }, false, false, false, true },
        { "free, failure", false, [] { return failing(); }, false, true, false, true },
        { "held", true, [] { return giving(true); }, false, false, false, false },
    };
    for (const auto &row : rows) {
        UpdateRestartBarrier barrier;
        const int holder = 0;
        // The address serves as the holder's identity; the flag says whether it blocks a restart.
        barrier.track(&holder, row.holder);
        bool ran = false;
        bool failed = false;
        bool result = false;
        try {
            result = test::runToEnd(barrier.handoff([&row, &ran] {
                ran = true;
                return row.action();
            }));
        } catch (const StateError &) {
            failed = true;
        }
        EXPECT_EQ(ran, row.ran) << row.name;
        EXPECT_EQ(result, row.result) << row.name;
        EXPECT_EQ(failed, row.failed) << row.name;
        EXPECT_EQ(barrier.handingOver(), row.handingOver) << row.name;
        // A second hand-over is refused while one runs.
        EXPECT_EQ(barrier.canRestart(), !row.holder && !row.handingOver) << row.name;
    }
}

} // namespace
} // namespace rarade::offline
