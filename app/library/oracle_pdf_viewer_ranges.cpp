/*
 * Queues the engine's ranges oldest first: push admits them, take starts them, finished frees
 * their place and served counts the delivered bytes.
 */
#include "app/library/oracle_pdf_viewer_ranges.h"

#include "app/core/errors.h"

namespace rarade {

void OraclePdfRangeQueue::push(qint64 begin, qint64 end, qint64 size)
{
    if (begin < 0 || begin >= end || end > size || end - begin > maxRangeBytes || queued() >= maxQueued) {
        throw FormatError("range");
    }
    queue_.push_back({ begin, end });
}

std::optional<OraclePdfRangeQueue::Range> OraclePdfRangeQueue::take()
{
    if (queue_.empty() || inFlight_ >= maxInFlight) {
        return std::nullopt;
    }
    const Range next = queue_.front();
    queue_.pop_front();
    ++inFlight_;
    return next;
}

void OraclePdfRangeQueue::finished()
{
    if (inFlight_ > 0) {
        --inFlight_;
    }
}

void OraclePdfRangeQueue::served(qint64 bytes, qint64 size)
{
    served_ += bytes;
    // For a 10 MiB file the limit is 24 MiB, and exactly 24 MiB still passes. Bytes delivered
    // twice count twice.
    if (served_ > 2 * size + budgetSlack) {
        throw FormatError("range budget");
    }
}

} // namespace rarade
