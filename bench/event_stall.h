#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QString>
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

// What the longest turn delivered: an application event filter notes when each delivery starts, and
// the widest gap from one start to the next is charged to the delivery that began it (the innermost
// one under way, since a nested delivery starts its own). Run beside a StallWatch, whose beats keep
// an idle loop from reading as a gap.
class LongestDelivery : public QObject {
public:
    LongestDelivery() { clock_.start(); }

    void start()
    {
        longest_ = 0;
        what_.clear();
        last_ = clock_.nsecsElapsed();
        lastClass_ = nullptr;
        QCoreApplication::instance()->installEventFilter(this);
    }
    void stop() { QCoreApplication::instance()->removeEventFilter(this); }
    // "Class 'name' event <type>, <ms> ms" of the longest since the last start.
    QString what() const { return what_; }

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        const qint64 now = clock_.nsecsElapsed();
        if (now - last_ > longest_ && lastClass_) {
            longest_ = now - last_;
            what_ = QStringLiteral("%1 '%2' event %3, %4 ms")
                        .arg(QLatin1String(lastClass_), lastName_)
                        .arg(lastType_)
                        .arg(double(longest_) / 1e6, 0, 'f', 1);
        }
        last_ = now;
        // Kept cheap for every event: the class name is static, the object name shared.
        lastClass_ = receiver->metaObject()->className();
        lastName_ = receiver->objectName();
        lastType_ = int(event->type());
        return false;
    }

private:
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
    const char *lastClass_ = nullptr;
    QString lastName_;
    int lastType_ = 0;
    QString what_;
};

} // namespace rarade::bench
