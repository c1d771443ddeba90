#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

// The longest the event thread went without turning while it ran: a heartbeat timer of a few
// milliseconds, and the widest gap between two of its beats.
namespace rarade::bench {

class StallWatch {
public:
    explicit StallWatch(int beatMs)
    {
        beat_.setInterval(beatMs);
        QObject::connect(
            &beat_, &QTimer::timeout, [this] { longest_ = std::max(longest_, sinceBeat_.restart()); });
    }

    // Starts watching afresh; what was seen before is forgotten.
    void start()
    {
        longest_ = 0;
        sinceBeat_.start();
        beat_.start();
    }
    void stop() { beat_.stop(); }
    // In milliseconds, since the last start.
    qint64 longest() const { return longest_; }

private:
    QElapsedTimer sinceBeat_;
    qint64 longest_ = 0;
    QTimer beat_;
};

} // namespace rarade::bench
