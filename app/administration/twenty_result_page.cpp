/*
 * Builds one page of 20 records from a server that may page by another size, by reading the server
 * pages that cover the wanted range and copying the matching slices. The range runs from start up
 * to but not including end, both positions in the whole list; start advances as records are
 * joined, and total caps end. When the first answer names another usable size, the position is
 * worked out afresh and read again. A server page too short for its part of the range raises an
 * error instead of giving a short result.
 */
#include "app/administration/twenty_result_page.h"

#include "app/core/errors.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace rarade {
namespace {

constexpr qint64 resultSize = 20;
constexpr qint64 assumedServerSize = 25;
constexpr qint64 largestServerSize = 100;
// Each pass joins at least one record, so even a server size of 1 needs only 20 passes.
constexpr int maxPasses = 21;

// A JSON number cut toward zero into 64 signed bits, saturating: a float past the range (1e308) or
// an unsigned past INT64_MAX is compared before it is converted, never cast out of range.
qint64 truncated(const Json &number)
{
    // Tested first because is_number_integer is also true for unsigned values, and one past
    // INT64_MAX would wrap in the signed read.
    if (number.is_number_unsigned()) {
        const auto value = number.get<std::uint64_t>();
        return value > std::uint64_t(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max()
                                                                         : qint64(value);
    }
    if (number.is_number_integer()) {
        return number.get<std::int64_t>();
    }
    const double value = std::trunc(number.get<double>());
    // NaN fails both range comparisons below and would otherwise reach the cast.
    if (std::isnan(value)) {
        return 0;
    }
    // 2^63 itself is not representable as qint64; anything at or past it saturates.
    if (value >= 9223372036854775808.0) {
        return std::numeric_limits<qint64>::max();
    }
    if (value <= -9223372036854775808.0) {
        return std::numeric_limits<qint64>::min();
    }
    return qint64(value);
}

// Every answer is an object whose "items", when present and not null, is a list.
const Json &checkedAnswer(const Json &answer)
{
    if (!answer.is_object()) {
        throw FormatError("Result page answer is not an object");
    }
    const Json *items = json::find(answer, "items");
    if (items && !items->is_null() && !items->is_array()) {
        throw FormatError("Result page items are not a list");
    }
    return answer;
}

// Missing or null items count as 0, which fails the loop's check whenever records are still
// expected.
qint64 itemCount(const Json &answer)
{
    const Json *items = json::find(answer, "items");
    return items && items->is_array() ? qint64(items->size()) : 0;
}

url::QueryItems serverQuery(qint64 serverPage)
{
    return { { QStringLiteral("page"), QString::number(serverPage) },
        { QStringLiteral("page_size"), QString::number(resultSize) } };
}

} // namespace

Task<Json> readTwentyResultPage(int page, ServerPageFetch fetch)
{
    if (page < 1) {
        throw std::invalid_argument("page must be at least 1");
    }
    // Widened before multiplying, so a large page cannot overflow int. Page 3 starts at 40, which
    // is on server page 40 / 25 + 1 = 2.
    qint64 start = (qint64(page) - 1) * resultSize;
    qint64 serverPage = start / assumedServerSize + 1;
    url::QueryItems firstQuery = serverQuery(serverPage);
    Json answer = co_await fetch(std::move(firstQuery));
    checkedAnswer(answer);

    qint64 serverSize = assumedServerSize;
    const Json *reported = json::find(answer, "page_size");
    if (reported && reported->is_number()) {
        const qint64 size = truncated(*reported);
        // A size outside 1 to 100 is ignored and 25 stays. With a size of 10, page 3 moves to
        // server page 40 / 10 + 1 = 5.
        if (size >= 1 && size <= largestServerSize && size != assumedServerSize) {
            serverSize = size;
            serverPage = start / serverSize + 1;
            url::QueryItems sizedQuery = serverQuery(serverPage);
            Json sized = co_await fetch(std::move(sizedQuery));
            answer = std::move(sized);
            checkedAnswer(answer);
        }
    }

    const Json *totalValue = json::find(answer, "total");
    if (!totalValue || !totalValue->is_number()) {
        throw FormatError("Result page total is missing or not a number");
    }
    const qint64 total = truncated(*totalValue);
    // With a total of 33, page 2 ends at 33 and not 40. Page 3 starts at 40, past the end, so the
    // loop is skipped and the items are empty. A negative total counts as 0.
    const qint64 end = std::clamp(qint64(page) * resultSize, qint64(0), std::max(total, qint64(0)));

    Json joined = Json::array();
    for (int passes = 0; start < end && passes < maxPasses; ++passes) {
        const qint64 count = itemCount(answer);
        // Page 2 with size 25 and total 60 wants 20 to 40: the first pass has offset 20 and takes
        // 5, the next has offset 0 on server page 2 and takes 15.
        const qint64 offset = start - serverSize * (serverPage - 1);
        const qint64 take = std::min(end - start, serverSize - offset);
        if (offset < 0 || offset >= count || take < 1 || count < offset + take) {
            throw StateError("Incomplete result page");
        }
        // This refers into answer, so the copying must be finished before the next read replaces
        // it.
        const Json &items = *json::find(answer, "items");
        for (qint64 i = offset; i < offset + take; ++i) {
            joined.push_back(items.at(size_t(i)));
        }
        start += take;
        // A read past the last pass would never be joined.
        if (start < end && passes + 1 < maxPasses) {
            ++serverPage;
            url::QueryItems nextQuery = serverQuery(serverPage);
            Json next = co_await fetch(std::move(nextQuery));
            answer = std::move(next);
            checkedAnswer(answer);
        }
    }
    if (start < end) {
        throw StateError("Incomplete result page");
    }
    answer["items"] = std::move(joined);
    answer["total"] = total;
    answer["page"] = page;
    answer["page_size"] = resultSize;
    co_return answer;
}

} // namespace rarade
