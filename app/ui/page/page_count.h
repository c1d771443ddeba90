#pragma once

#include <QtGlobal>

#include <algorithm>
#include <limits>

namespace rarade {

// The pages of pageSize rows that hold total rows: at least one, at most what an int holds, for any
// total a server may answer (9223372036854775807 included) without overflowing on the way.
constexpr int pageCount(qint64 total, int pageSize)
{
    if (total <= 0 || pageSize <= 0) {
        return 1;
    }
    const qint64 pages = total / pageSize + (total % pageSize != 0 ? 1 : 0);
    return int(std::min<qint64>(pages, std::numeric_limits<int>::max()));
}

} // namespace rarade
