#pragma once

#include "app/core/task.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <optional>

// Runs a task to its end on a loop of its own and returns its value or rethrows its failure. A task
// that does not end within limit (real time) fails the test and aborts: the coroutine still refers
// to the test's locals, so nothing can safely go on.
namespace rarade::test {

namespace detail {

template<class T>
QCoro::Task<> capture(Task<T> task, std::optional<rarade::detail::Stored<T>> *value,
    std::exception_ptr *error, bool *done, QEventLoop *loop)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            value->emplace();
        } else {
            auto result = co_await std::move(task);
            value->emplace(std::move(result));
        }
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
    loop->quit();
}

[[noreturn]] void hung(const char *what, std::chrono::milliseconds limit);

} // namespace detail

template<class T> T runToEnd(Task<T> task, std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    QEventLoop loop;
    std::optional<rarade::detail::Stored<T>> value;
    std::exception_ptr error;
    bool done = false;
    (void)detail::capture<T>(std::move(task), &value, &error, &done, &loop);
    if (!done) {
        QTimer limitTimer;
        limitTimer.setSingleShot(true);
        QObject::connect(&limitTimer, &QTimer::timeout, &loop, &QEventLoop::quit);
        limitTimer.start(limit);
        loop.exec();
        if (!done) {
            detail::hung("runToEnd", limit);
        }
    }
    if (error) {
        std::rethrow_exception(error);
    }
    if constexpr (!std::is_void_v<T>) {
        return std::move(*value);
    }
}

// Runs the event loop until pred() holds or limit passes; returns pred(). The limit only bounds a
// test that hangs: a machine loaded with builds beside the suite can take many seconds over work
// (pictures, PDFs on workers) that takes a fraction of one alone.
bool processUntil(
    const std::function<bool()> &pred, std::chrono::milliseconds limit = std::chrono::seconds(60));

// Runs only what the event loop already has ready, never waiting for more, until pred() holds or
// turns passes have gone by; returns pred(). Shows that something follows without further I/O or
// a timer's time: unlike a short wall-clock limit, a loaded machine cannot make it fail.
bool settlesWithoutWaiting(const std::function<bool()> &pred, int turns = 10);

// Lets widgets settle: runs the event loop for `time`, then whatever is still ready (queued calls,
// layout and update requests) for as many passes again, so that a machine too loaded to get through
// them within the time still does before the test looks.
void settleWidgets(std::chrono::milliseconds time = std::chrono::milliseconds(30));

} // namespace rarade::test
