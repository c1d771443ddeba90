#pragma once

#include <QDateTime>

#include <chrono>
#include <functional>
#include <memory>

// Time as the application sees it. Everything that reads the time or waits takes a Clock and a
// TimerSource, so that tests of long limits (12 s, 25 s, 45 s, minutes) run in milliseconds.
namespace rarade {

using Milliseconds = std::chrono::milliseconds;

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime nowUtc() const = 0;
    // Monotonic time since an arbitrary start; never jumps with the wall clock.
    virtual Milliseconds elapsed() const = 0;

    static Clock &system();
};

// A running one-shot timer. Destroying the handle or calling cancel() stops it; both are safe from
// inside the timer's own callback.
class TimerHandle {
public:
    struct State {
        std::function<void()> cancel;
        bool active = true;
    };

    TimerHandle() = default;
    explicit TimerHandle(std::shared_ptr<State> state)
        : state_(std::move(state))
    {
    }
    TimerHandle(TimerHandle &&) noexcept = default;
    TimerHandle &operator=(TimerHandle &&other) noexcept
    {
        if (this != &other) {
            cancel();
            state_ = std::move(other.state_);
        }
        return *this;
    }
    TimerHandle(const TimerHandle &) = delete;
    TimerHandle &operator=(const TimerHandle &) = delete;
    ~TimerHandle() { cancel(); }

    void cancel();
    // True while the timer is armed and has neither fired nor been cancelled.
    bool isActive() const { return state_ && state_->active; }

private:
    std::shared_ptr<State> state_;
};

class TimerSource {
public:
    virtual ~TimerSource() = default;
    // Calls fn once after delay on the event thread, unless the handle is cancelled first.
    [[nodiscard]] virtual TimerHandle start(Milliseconds delay, std::function<void()> fn) = 0;

    static TimerSource &system();
};

// Hand-driven time for tests: advance() moves the clock forward and fires every timer that falls
// due, in order of due time (then of start), with the clock set to each timer's due time.
class ManualTime final : public Clock, public TimerSource {
public:
    explicit ManualTime(QDateTime start = QDateTime(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC));
    ~ManualTime() override;

    QDateTime nowUtc() const override;
    Milliseconds elapsed() const override;
    TimerHandle start(Milliseconds delay, std::function<void()> fn) override;

    void advance(Milliseconds by);
    // Timers armed and not yet fired or cancelled.
    int pendingTimers() const;

private:
    struct Entry;
    QDateTime start_;
    Milliseconds now_ { 0 };
    quint64 sequence_ = 0;
    std::shared_ptr<std::vector<std::shared_ptr<Entry>>> entries_;
};

} // namespace rarade
