#include "app/core/clock.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

namespace rarade {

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

class SystemTimers final : public TimerSource {
public:
    TimerHandle start(Milliseconds delay, std::function<void()> fn) override
    {
        auto state = std::make_shared<TimerHandle::State>();
        auto *timer = new QTimer;
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        std::weak_ptr<TimerHandle::State> weak = state;
        QObject::connect(timer, &QTimer::timeout, timer, [timer, weak, fn = std::move(fn)] {
            timer->deleteLater();
            auto s = weak.lock();
            if (!s || !s->active) {
                return;
            }
            s->active = false;
            s->cancel = nullptr;
            fn();
        });
        // The timer may be cancelled from inside another timer's callback or its own: delete later.
        state->cancel = [timer] {
            timer->stop();
            timer->deleteLater();
        };
        timer->start(std::max<Milliseconds::rep>(0, delay.count()));
        return TimerHandle(std::move(state));
    }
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
    quint64 sequence;
    std::function<void()> fn;
    std::shared_ptr<TimerHandle::State> state;
};

ManualTime::ManualTime(QDateTime start)
    : start_(std::move(start)), entries_(std::make_shared<std::vector<std::shared_ptr<Entry>>>())
{
}

ManualTime::~ManualTime()
{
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
