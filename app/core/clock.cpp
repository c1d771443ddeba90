/*
 * Implements real time on Qt's clocks and one shared QTimer, and hand-driven time on a plain list
 * of entries. In both, starting a timer stores an entry and returns a handle whose shared state
 * carries the closure that removes that entry. Before a callback runs, its entry leaves the
 * container and its state turns inactive, so callbacks may start and cancel timers freely.
 */
#include "app/core/clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <limits>
#include <map>

#include <algorithm>

namespace rarade {

// After the timer has fired, active is already false and only the state is dropped. The closure is
// moved to a local first, so the state no longer holds it while it runs.
void TimerHandle::cancel()
{
    if (state_ && state_->active) {
        state_->active = false;
        if (state_->cancel) {
            auto cancel = std::move(state_->cancel);
            cancel();
        }
    }
    state_.reset();
}

namespace {

class SystemClock final : public Clock {
public:
    SystemClock() { timer_.start(); }
    QDateTime nowUtc() const override { return QDateTime::currentDateTimeUtc(); }
    Milliseconds elapsed() const override { return Milliseconds(timer_.elapsed()); }

private:
    QElapsedTimer timer_;
};

// All timers of the event thread on one QTimer, armed for the earliest deadline. Arming and
// cancelling are map operations: the body-silence limit is re-armed for every chunk of a download.
class SystemTimers final : public TimerSource {
public:
    SystemTimers() { clock_.start(); }

    TimerHandle start(Milliseconds delay, std::function<void()> fn) override
    {
        ensureTimer();
        // A negative delay counts as zero. Even then fn waits for the event loop, because this
        // method only arms the QTimer.
        const qint64 due = clock_.elapsed() + std::max<Milliseconds::rep>(0, delay.count());
        auto state = std::make_shared<TimerHandle::State>();
        auto it = entries_.emplace(due, Entry { std::move(fn), state });
        // The closure is stored inside the state, so a strong pointer here would make the state
        // keep itself alive.
        std::weak_ptr<TimerHandle::State> weak = state;
        state->cancel = [this, it, weak] {
            // Entries that fired or were cancelled have left the map; `it` is valid while state is.
            if (auto s = weak.lock()) {
                entries_.erase(it);
            }
        };
        // Any other entry leaves the QTimer right: with 500 armed, a new deadline of 800 changes
        // nothing. Cancelling does not re-arm either; a wake-up with nothing due just arms the
        // next deadline.
        if (it == entries_.begin()) {
            rearm();
        }
        return TimerHandle(std::move(state));
    }

private:
    struct Entry {
        std::function<void()> fn;
        std::shared_ptr<TimerHandle::State> state;
    };

    void ensureTimer()
    {
        if (timer_) {
            return;
        }
        // The application owns the QTimer and deletes it with itself. The QPointer then reads
        // null, which matters because this object is a static that can outlive the application.
        timer_ = new QTimer(QCoreApplication::instance());
        timer_->setSingleShot(true);
        timer_->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer_, &QTimer::timeout, timer_, [this] { fireDue(); });
    }

    void rearm()
    {
        if (!timer_) {
            return;
        }
        if (entries_.empty()) {
            timer_->stop();
            return;
        }
        const qint64 wait = std::max<qint64>(0, entries_.begin()->first - clock_.elapsed());
        // QTimer takes an int of milliseconds. A longer wait is cut to that maximum, wakes early,
        // finds nothing due and is armed again.
        timer_->start(static_cast<int>(std::min<qint64>(wait, std::numeric_limits<int>::max())));
    }

    void fireDue()
    {
        // Read once for the whole pass, so that timers which callbacks start with later deadlines
        // wait for the next wake-up.
        const qint64 now = clock_.elapsed();
        while (!entries_.empty() && entries_.begin()->first <= now) {
            auto node = entries_.extract(entries_.begin());
            Entry entry = std::move(node.mapped());
            entry.state->active = false;
            // The closure holds an iterator to the entry just taken out of the map, so it must not
            // be called any more.
            entry.state->cancel = nullptr;
            entry.fn();
        }
        rearm();
    }

    QElapsedTimer clock_;
    QPointer<QTimer> timer_;
    std::multimap<qint64, Entry> entries_;
};

} // namespace

Clock &Clock::system()
{
    static SystemClock clock;
    return clock;
}

TimerSource &TimerSource::system()
{
    static SystemTimers timers;
    return timers;
}

struct ManualTime::Entry {
    Milliseconds due;
    // Decides between equal due times: the timer started first fires first.
    quint64 sequence;
    std::function<void()> fn;
    std::shared_ptr<TimerHandle::State> state;
};

ManualTime::ManualTime(QDateTime start)
    : start_(std::move(start))
    , entries_(std::make_shared<std::vector<std::shared_ptr<Entry>>>())
{
}

ManualTime::~ManualTime()
{
    // Handles may outlive this object; afterwards they report inactive, and cancelling them does
    // nothing.
    for (auto &entry : *entries_) {
        entry->state->active = false;
        entry->state->cancel = nullptr;
    }
}

QDateTime ManualTime::nowUtc() const
{
    return start_.addMSecs(now_.count());
}

Milliseconds ManualTime::elapsed() const
{
    return now_;
}

TimerHandle ManualTime::start(Milliseconds delay, std::function<void()> fn)
{
    auto entry = std::make_shared<Entry>();
    entry->due = now_ + std::max(delay, Milliseconds(0));
    entry->sequence = sequence_++;
    entry->fn = std::move(fn);
    entry->state = std::make_shared<TimerHandle::State>();
    std::weak_ptr<std::vector<std::shared_ptr<Entry>>> weakEntries = entries_;
    std::weak_ptr<Entry> weakEntry = entry;
    entry->state->cancel = [weakEntries, weakEntry] {
        auto entries = weakEntries.lock();
        auto self = weakEntry.lock();
        if (entries && self) {
            std::erase(*entries, self);
        }
    };
    entries_->push_back(entry);
    return TimerHandle(entry->state);
}

void ManualTime::advance(Milliseconds by)
{
    const Milliseconds target = now_ + by;
    for (;;) {
        // The search starts afresh each round because a callback may add or remove entries. With
        // advance(100), a timer due at 30 that starts another of 50 ms sees that one fire at 80,
        // in the same call.
        auto next = std::min_element(entries_->begin(), entries_->end(), [](const auto &a, const auto &b) {
            return a->due != b->due ? a->due < b->due : a->sequence < b->sequence;
        });
        if (next == entries_->end() || (*next)->due > target) {
            break;
        }
        auto entry = *next;
        entries_->erase(next);
        now_ = std::max(now_, entry->due);
        entry->state->active = false;
        entry->state->cancel = nullptr;
        auto fn = std::move(entry->fn);
        fn();
    }
    now_ = target;
}

int ManualTime::pendingTimers() const
{
    return static_cast<int>(entries_->size());
}

} // namespace rarade
