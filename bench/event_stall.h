#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

// The longest the event thread went without turning while it ran: a heartbeat timer of a few
// milliseconds (one millisecond gives the longest turn of the loop within a millisecond or two),
// and the widest gap between two of its beats.
namespace rarade::bench {

class StallWatch {
public:
    explicit StallWatch(int beatMs)
    {
        // A coarse timer may fire 5 % late, which would read as a stall of its own.
        beat_.setTimerType(Qt::PreciseTimer);
        beat_.setInterval(beatMs);
        QObject::connect(&beat_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
        clock_.start();
    }

    // Starts watching afresh; what was seen before is forgotten.
    void start()
    {
        longest_ = 0;
        last_ = clock_.nsecsElapsed();
        beat_.start();
    }
    void stop() { beat_.stop(); }
    // In milliseconds, since the last start.
    qint64 longest() const { return longest_ / 1'000'000; }
    double longestMs() const { return double(longest_) / 1e6; }

private:
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
    QTimer beat_;
};

} // namespace rarade::bench
