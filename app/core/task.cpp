/*
 * Runs launched tasks to their end and provides the abortable delay. launchDetached starts drive,
 * which awaits the task, drops an AbortError, offers any other failure to the router and logs what
 * the router refuses.
 */
#include "app/core/task.h"

namespace rarade {

Q_LOGGING_CATEGORY(lcCore, "rarade.core", QtWarningMsg)

namespace detail {

namespace {

QCoro::Task<> drive(QPointer<QObject> owner, bool hadOwner, Task<> task, FailureRouter route)
{
    std::exception_ptr error;
    try {
        co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
    if (!error) {
        co_return;
    }
    bool aborted = false;
    try {
        std::rethrow_exception(error);
    } catch (const AbortError &) {
        aborted = true;
    } catch (...) {
    }
    if (aborted) {
        co_return;
    }
    // A task launched without an owner counts as alive. When the owner has been deleted, the
    // router is still asked, so a failure of the handler's type is claimed without calling the
    // handler.
    const bool ownerAlive = !hadOwner || !owner.isNull();
    if (route(error, ownerAlive)) {
        co_return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        qCCritical(lcCore, "unhandled failure of a launched task: %s", e.what());
    } catch (...) {
        qCCritical(lcCore, "unhandled failure of a launched task");
    }
    Q_ASSERT_X(false, "launch", "a launched task failed with an error nobody handles");
}

} // namespace

void launchDetached(QObject *owner, Task<> task, FailureRouter route)
{
    (void)drive(QPointer<QObject>(owner), owner != nullptr, std::move(task), std::move(route));
}

} // namespace detail

Task<> sleepFor(Milliseconds delay, TimerSource &timers, std::optional<AbortSignal> abort)
{
    // A signal that has already fired ends the call before a timer is started.
    if (abort) {
        abort->throwIfAborted();
    }
    Completion<> completion;
    // complete() does nothing once the completion is done, so a tick after an abort has no effect.
    TimerHandle timer = timers.start(delay, [completion] { completion.complete(); });
    co_await detail::awaitAbortable(completion, std::move(abort));
}

} // namespace rarade
