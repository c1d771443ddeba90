#pragma once

#include "app/core/abort.h"
#include "app/core/clock.h"
#include "app/core/errors.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

// The asynchronous primitives every operation is built on. Rules of use:
// - every coroutine returns Task<T>; a slot starts one only through launch();
// - co_await only as a whole statement, as the whole initializer of a named local, or in
//   `co_return co_await x;` (GCC 12 miscompiles it elsewhere);
// - lambda coroutines take their state as parameters, never as captures;
// - `co_return x;` of a non-const lvalue moves from it (QCoro's promise forwards it as an rvalue):
//   return a copy (`co_return T(member_);`) of anything that outlives the coroutine;
// - build option structs into a named local before the call: GCC 12 refuses a braced argument
//   (`co_await api.get(path, {.query = q})`) inside a co_await.
namespace rarade {

Q_DECLARE_LOGGING_CATEGORY(lcCore)

// A coroutine's result: starts at once, completes with a value or fails by throwing. It must be
// awaited (or handed to launch/Shared); one awaiter only.
template<class T = void> class [[nodiscard]] Task : public QCoro::Task<T> {
public:
    Task() = default;
    Task(QCoro::Task<T> &&task) noexcept
        : QCoro::Task<T>(std::move(task))
    {
    }
    Task(Task &&) noexcept = default;
    Task &operator=(Task &&) noexcept = default;
};

namespace detail {

template<class T> using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template<class T> struct CompletionState {
    std::optional<Stored<T>> value;
    std::exception_ptr error;
    bool done = false;
    std::coroutine_handle<> waiter;
};

} // namespace detail

// A one-shot result that one side completes (or fails) and one coroutine awaits. Copies share the
// state. Completing resumes the awaiter inside the call.
template<class T = void> class Completion {
public:
    Completion()
        : state_(std::make_shared<detail::CompletionState<T>>())
    {
    }

    bool isDone() const { return state_->done; }

    template<class U = T>
    requires(!std::is_void_v<U>) bool complete(U value) const
    {
        if (state_->done) {
            return false;
        }
        state_->value.emplace(std::move(value));
        return finish();
    }

    bool complete() const requires std::is_void_v<T>
    {
        if (state_->done) {
            return false;
        }
        state_->value.emplace();
        return finish();
    }

    bool fail(std::exception_ptr error) const
    {
        if (state_->done) {
            return false;
        }
        state_->error = std::move(error);
        return finish();
    }

    template<class E>
    requires std::is_base_of_v<std::exception, E>
    bool fail(E error) const { return fail(std::make_exception_ptr(std::move(error))); }

    auto operator co_await() const noexcept
    {
        struct Awaiter {
            std::shared_ptr<detail::CompletionState<T>> state;
            bool await_ready() const noexcept { return state->done; }
            void await_suspend(std::coroutine_handle<> handle) noexcept
            {
                Q_ASSERT_X(!state->waiter, "Completion", "one awaiter at a time");
                state->waiter = handle;
            }
            T await_resume()
            {
                if (state->error) {
                    std::rethrow_exception(state->error);
                }
                if constexpr (!std::is_void_v<T>) {
                    return std::move(*state->value);
                }
            }
        };
        return Awaiter { state_ };
    }

private:
    bool finish() const
    {
        // The awaiter may destroy this object while it runs; the state stays alive through `keep`.
        auto keep = state_;
        keep->done = true;
        if (auto waiter = std::exchange(keep->waiter, {})) {
            waiter.resume();
        }
        return true;
    }

    std::shared_ptr<detail::CompletionState<T>> state_;
};

// One operation awaited by many: each awaiter gets its own copy of the value, and all of them get
// the failure.
template<class T = void> class Shared {
public:
    explicit Shared(Task<T> task)
        : state_(std::make_shared<State>())
    {
        (void)drive(state_, std::move(task));
    }

    bool isDone() const { return state_->done; }
    Task<T> get() const { return wait(state_); }

private:
    struct State {
        bool done = false;
        std::optional<detail::Stored<T>> value;
        std::exception_ptr error;
        std::vector<Completion<T>> waiters;
    };

    static QCoro::Task<> drive(std::shared_ptr<State> state, Task<T> task)
    {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(task);
                state->value.emplace();
            } else {
                auto value = co_await std::move(task);
                state->value.emplace(std::move(value));
            }
        } catch (...) {
            state->error = std::current_exception();
        }
        state->done = true;
        auto waiters = std::exchange(state->waiters, {});
        for (auto &waiter : waiters) {
            if (state->error) {
                waiter.fail(state->error);
            } else if constexpr (std::is_void_v<T>) {
                waiter.complete();
            } else {
                waiter.complete(T(*state->value));
            }
        }
    }

    static Task<T> wait(std::shared_ptr<State> state)
    {
        if (state->done) {
            if (state->error) {
                std::rethrow_exception(state->error);
            }
            if constexpr (std::is_void_v<T>) {
                co_return;
            } else {
                co_return T(*state->value);
            }
        }
        Completion<T> completion;
        state->waiters.push_back(completion);
        co_return co_await completion;
    }

    std::shared_ptr<State> state_;
};

namespace detail {

template<class F> struct HandlerArgument : HandlerArgument<decltype(&F::operator())> {
};
template<class C, class R, class A> struct HandlerArgument<R (C::*)(A) const> {
    using type = std::remove_cvref_t<A>;
};
template<class C, class R, class A> struct HandlerArgument<R (C::*)(A)> {
    using type = std::remove_cvref_t<A>;
};
template<class R, class A> struct HandlerArgument<R (*)(A)> {
    using type = std::remove_cvref_t<A>;
};

// Returns true when the failure is of the handler's type; calls the handler only when deliver is set.
using FailureRouter = std::function<bool(std::exception_ptr, bool deliver)>;

void launchDetached(QObject *owner, Task<> task, FailureRouter route);

} // namespace detail

// Starts a task from a slot and holds it to its end. A failure of the handler's type reaches the
// handler while owner lives; an AbortError ends the task quietly (whoever aborted it wants nothing
// more from it); any other failure is a bug: logged and asserted. Once owner is gone nothing more
// runs for the task.
template<class Handler> void launch(QObject *owner, Task<> task, Handler onFailure)
{
    using Failure = typename detail::HandlerArgument<Handler>::type;
    detail::launchDetached(owner, std::move(task),
        [handler = std::move(onFailure)](std::exception_ptr error, bool deliver) mutable -> bool {
            try {
                std::rethrow_exception(error);
            } catch (const Failure &failure) {
                if (deliver) {
                    handler(failure);
                }
                return true;
            } catch (...) {
                return false;
            }
        });
}

// Waits for delay on the given timers. An abort ends the wait at once with AbortError and cancels
// the timer.
Task<> sleepFor(Milliseconds delay, TimerSource &timers = TimerSource::system(),
    std::optional<AbortSignal> abort = std::nullopt);

namespace detail {

// The result of completion, or AbortError as soon as abort fires. An operation that fails once the
// signal has fired failed because of it (its own subscription may have run first), so the waiter
// sees the abort whichever came first.
template<class T> Task<T> awaitAbortable(Completion<T> completion, std::optional<AbortSignal> abort)
{
    AbortSignal::Subscription subscription;
    if (abort) {
        subscription = abort->onAbort([completion] { completion.fail(AbortError()); });
    }
    std::exception_ptr failure;
    try {
        co_return co_await completion;
    } catch (...) {
        failure = std::current_exception();
    }
    if (abort) {
        abort->throwIfAborted();
    }
    std::rethrow_exception(failure);
}

template<class T> QCoro::Task<> relay(Task<T> operation, Completion<T> completion)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(operation);
            completion.complete();
        } else {
            auto value = co_await std::move(operation);
            completion.complete(std::move(value));
        }
    } catch (...) {
        completion.fail(std::current_exception());
    }
}

} // namespace detail

// The operation's result, or a TimeoutError with message when it takes longer than limit, or an
// AbortError as soon as abort fires. Neither stops the operation: give it an AbortSignal of its own
// for that.
template<class T>
Task<T> withTimeout(Task<T> operation, Milliseconds limit, std::string message = "Operation timed out",
    TimerSource &timers = TimerSource::system(), std::optional<AbortSignal> abort = std::nullopt)
{
    Completion<T> completion;
    TimerHandle timer
        = timers.start(limit, [completion, message] { completion.fail(TimeoutError(message)); });
    (void)detail::relay<T>(std::move(operation), completion);
    co_return co_await detail::awaitAbortable(completion, std::move(abort));
}

// The operation's result, or an AbortError as soon as abort fires, while the operation runs on
// unobserved: the wait of one of several callers of a shared operation.
template<class T> Task<T> untilAborted(Task<T> operation, std::optional<AbortSignal> abort)
{
    if (!abort) {
        co_return co_await std::move(operation);
    }
    Completion<T> completion;
    (void)detail::relay<T>(std::move(operation), completion);
    co_return co_await detail::awaitAbortable(completion, std::move(abort));
}

// Waits until a dialog (anything with a finished(int) signal) finishes or is destroyed; the result
// is the dialog's result code, or 0 (rejected) when it was destroyed first.
template<class Dialog> Task<int> awaitDialog(Dialog *dialog)
{
    Completion<int> completion;
    if (!dialog) {
        completion.complete(0);
    } else {
        QObject::connect(
            dialog, &Dialog::finished, dialog, [completion](int result) { completion.complete(result); });
        QObject::connect(dialog, &QObject::destroyed, [completion] {
            // Resumed once the dialog is wholly gone: while it is destroyed, a QPointer to it still
            // holds and would hand out an object that is no longer a dialog.
            if (QCoreApplication *app = QCoreApplication::instance()) {
                QMetaObject::invokeMethod(
                    app, [completion] { completion.complete(0); }, Qt::QueuedConnection);
            } else {
                completion.complete(0);
            }
        });
    }
    co_return co_await completion;
}

// Runs fn on a worker thread of pool (the global pool unless given) and completes on the event
// thread with its result or its exception.
template<class Fn> auto runOnWorker(Fn fn, QThreadPool *pool = nullptr) -> Task<std::invoke_result_t<Fn>>
{
    using R = std::invoke_result_t<Fn>;
    Completion<R> completion;
    QPointer<QCoreApplication> app = QCoreApplication::instance();
    (pool ? pool : QThreadPool::globalInstance())->start([fn = std::move(fn), completion, app]() mutable {
        std::exception_ptr error;
        std::optional<detail::Stored<R>> value;
        try {
            if constexpr (std::is_void_v<R>) {
                fn();
                value.emplace();
            } else {
                value.emplace(fn());
            }
        } catch (...) {
            error = std::current_exception();
        }
        if (!app) {
            return;
        }
        QMetaObject::invokeMethod(
            app.data(),
            [completion, error, value = std::move(value)]() mutable {
                if (error) {
                    completion.fail(error);
                } else if constexpr (std::is_void_v<R>) {
                    completion.complete();
                } else {
                    completion.complete(std::move(*value));
                }
            },
            Qt::QueuedConnection);
    });
    co_return co_await completion;
}

} // namespace rarade
