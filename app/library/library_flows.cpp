/*
 * Two small helpers for paged readers: a backward step that stays in range, and an await that
 * turns an error into a result while letting an abort through.
 */
#include "app/library/library_flows.h"

#include "app/core/abort.h"
#include "app/core/errors.h"

#include <algorithm>

namespace rarade::library {

qint64 offsetBack(qint64 offset, qint64 step, qint64 total)
{
    // Stepping back 50 from 20 gives 0. A negative total is raised to 0, as clamp needs an upper
    // bound not below the lower one.
    return std::clamp<qint64>(offset - step, 0, std::max<qint64>(total, 0));
}

Task<bool> endsInFailure(Task<> operation)
{
    bool failed = false;
    try {
        co_await std::move(operation);
    } catch (const AbortError &) {
        throw;
    } catch (const Error &) {
        failed = true;
    }
    co_return failed;
}

} // namespace rarade::library
