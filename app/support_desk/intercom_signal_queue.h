#pragma once

#include "app/core/task.h"

#include <exception>
#include <functional>
#include <type_traits>

namespace rarade {

// Runs asynchronous actions one after another in the order they were queued, so that an offer or
// answer always reaches the office server before its candidates. A failed action fails its own
// caller only; the next one still runs.
class IntercomSignalQueue {
public:
    IntercomSignalQueue() { tail_.complete(); }

    template<class T> Task<T> run(std::function<Task<T>()> action)
    {
        Completion<> previous = tail_;
        Completion<> mine;
        tail_ = mine;
        // Every action's completion is completed, never failed, so this wait cannot throw.
        co_await previous;
        std::exception_ptr failure;
        if constexpr (std::is_void_v<T>) {
            try {
                co_await action();
            } catch (...) {
                failure = std::current_exception();
            }
            mine.complete();
            if (failure) {
                std::rethrow_exception(failure);
            }
        } else {
            std::optional<T> value;
            try {
                auto result = co_await action();
                value.emplace(std::move(result));
            } catch (...) {
                failure = std::current_exception();
            }
            mine.complete();
            if (failure) {
                std::rethrow_exception(failure);
            }
            co_return std::move(*value);
        }
    }

private:
    Completion<> tail_;
};

} // namespace rarade
