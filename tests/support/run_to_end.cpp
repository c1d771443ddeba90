/*
 * Pumps the event loop on behalf of a test, bounded by elapsed time or by a number of passes;
 * settleWidgets chains both with a condition that never holds, so each bound is used up in full.
 */
#include "tests/support/run_to_end.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace rarade::test {

void detail::hung(const char *what, std::chrono::milliseconds limit)
{
    ADD_FAILURE() << what << ": the task did not end within " << limit.count() << " ms";
    std::fprintf(stderr, "%s: task hung; aborting the test process\n", what);
    std::fflush(stderr);
    // Unlike an exception, abort() unwinds nothing, so the locals the suspended coroutine refers
    // to are not destroyed under it.
    std::abort();
}

bool processUntil(const std::function<bool()> &pred, std::chrono::milliseconds limit)
{
    QElapsedTimer timer;
    timer.start();
    while (!pred()) {
        if (timer.elapsed() > limit.count()) {
            return pred();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

bool settlesWithoutWaiting(const std::function<bool()> &pred, int turns)
{
    for (int turn = 0; turn < turns && !pred(); ++turn) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return pred();
}

void settleWidgets(std::chrono::milliseconds time)
{
    processUntil([] { return false; }, time);
    settlesWithoutWaiting([] { return false; }, 20);
}

} // namespace rarade::test
