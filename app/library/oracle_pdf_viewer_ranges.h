#pragma once

#include <QtGlobal>

#include <deque>
#include <optional>

// The byte ranges the reader's PDF engine asks, served under fixed bounds: each inside the file as
// the first chunk made it known, at most 1 MiB, fewer than 128 waiting and 4 read at a time, and
// no more than twice the file plus 4 MiB handed over in the reader's life. A range past a bound is
// refused with FormatError, and the reader fails on it.
namespace rarade {

class OraclePdfRangeQueue {
public:
    static constexpr qint64 maxRangeBytes = 1'048'576;
    static constexpr int maxQueued = 128;
    static constexpr int maxInFlight = 4;
    static constexpr qint64 budgetSlack = 4'194'304;

    struct Range {
        qint64 begin = 0;
        qint64 end = 0;
        bool operator==(const Range &) const = default;
    };

    // Queues [begin, end) of a file of size bytes (0 while unknown). FormatError "range" when it
    // breaks a bound.
    void push(qint64 begin, qint64 end, qint64 size);
    // The oldest queued range, counted in flight, while fewer than four are.
    std::optional<Range> take();
    // One range in flight has ended, however it ended.
    void finished();
    // Counts bytes handed to the engine; FormatError "range budget" past 2 x size + 4 MiB.
    void served(qint64 bytes, qint64 size);
    // Drops the queued ranges; those in flight end on their own.
    void clear() { queue_.clear(); }

    int queued() const { return int(queue_.size()); }
    int inFlight() const { return inFlight_; }
    qint64 servedBytes() const { return served_; }

private:
    std::deque<Range> queue_;
    int inFlight_ = 0;
    qint64 served_ = 0;
};

} // namespace rarade
