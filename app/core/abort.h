#pragma once

#include "app/core/errors.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Cancellation of work in flight. A signal is fired at most once; whoever started the work
// subscribes and stops it. An AbortScope fires its signals when it goes, so a page's requests end
// with the page.
namespace rarade {

// The failure of work whose signal fired: whoever aborted it wants nothing more from it, so it is
// not a network failure and nobody is told (launch ends such a task quietly).
class AbortError : public ClientError {
public:
    AbortError()
        : ClientError("Aborted")
    {
    }
};

class AbortSignal {
public:
    // Keeps a callback registered while it lives.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription &&) noexcept = default;
        Subscription &operator=(Subscription &&other) noexcept
        {
            if (this != &other) {
                reset();
                state_ = std::move(other.state_);
                id_ = other.id_;
            }
            return *this;
        }
        Subscription(const Subscription &) = delete;
        Subscription &operator=(const Subscription &) = delete;
        ~Subscription() { reset(); }
        void reset();

    private:
        friend class AbortSignal;
        Subscription(std::weak_ptr<void> state, std::uint64_t id)
            : state_(std::move(state))
            , id_(id)
        {
        }
        std::weak_ptr<void> state_;
        std::uint64_t id_ = 0;
    };

    // A new signal that has not fired.
    AbortSignal();
    // A signal that fires when parent fires (and may also be fired alone).
    static AbortSignal childOf(const AbortSignal &parent);
    // The same, or a new signal of its own when there is no parent: the signal of one request, which
    // its sender may fire (a time limit) without firing the caller's.
    static AbortSignal childOf(const std::optional<AbortSignal> &parent);

    bool aborted() const;
    // Fails with AbortError once the signal has fired: the check after an await that cannot itself
    // be interrupted.
    void throwIfAborted() const;
    // Fires the signal: runs each callback once, in order of subscription. Later calls do nothing.
    void abort() const;
    // Runs fn when the signal fires; at once when it already has.
    [[nodiscard]] Subscription onAbort(std::function<void()> fn) const;

    bool operator==(const AbortSignal &other) const { return state_ == other.state_; }

private:
    struct State;
    std::shared_ptr<State> state_;
};

// Fails with AbortError once abort, when there is one, has fired.
inline void throwIfAborted(const std::optional<AbortSignal> &abort)
{
    if (abort) {
        abort->throwIfAborted();
    }
}

// Fires signal when it goes out of scope unless done was set: the request it guards ends with the
// scope that started it, however that scope is left.
struct AbortUnlessDone {
    AbortSignal signal;
    bool done = false;
    AbortUnlessDone() = default;
    AbortUnlessDone(const AbortUnlessDone &) = delete;
    AbortUnlessDone &operator=(const AbortUnlessDone &) = delete;
    ~AbortUnlessDone()
    {
        if (!done) {
            signal.abort();
        }
    }
};

// Owns signals and fires them all when it is destroyed (or when abortAll() is called).
class AbortScope {
public:
    AbortScope() = default;
    AbortScope(const AbortScope &) = delete;
    AbortScope &operator=(const AbortScope &) = delete;
    ~AbortScope() { abortAll(); }

    // A new signal owned by this scope.
    AbortSignal signal();
    void abortAll();

private:
    std::vector<AbortSignal> signals_;
};

} // namespace rarade
