#include "app/cases/daily_bag_reads.h"

#include "app/cases/daily_bag_items.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace rarade {

Task<std::vector<Json>> sharedFolderDailyBag(ApiClient &api, std::optional<AbortSignal> abort)
{
    ApiClient::GetOptions options;
    options.abort = std::move(abort);
    std::vector<Json> records;
    try {
        Json answer = co_await api.get(QStringLiteral("/shared-case-folders/daily-bag"), std::move(options));
        // No more than a list read whole may hold: the bag sorts and counts all it holds on each load.
        records = api::takeRecords(
            std::move(answer), std::size_t(daily_bag::readPageSize) * daily_bag::readPageLimit);
    } catch (const ApiFailure &failure) {
        if (failure.status() != 404) {
            throw;
        }
    }
    co_return records;
}

namespace daily_bag {

Task<std::vector<Json>> readAll(ApiClient &api, PagedRead read)
{
    std::vector<Json> collected;
    for (int page = 1;; ++page) {
        if (!read.current()) {
            co_return collected;
        }
        if (page > readPageLimit) {
            throw ApiFailure::invalidResponse();
        }
        ApiClient::GetOptions options;
        options.query = url::QueryItems {
            { QStringLiteral("page"), QString::number(page) },
            { QStringLiteral("page_size"), QString::number(readPageSize) },
        };
        options.abort = read.abort;
        Json answer = co_await api.get(read.path, std::move(options));
        if (!answer.is_object()) {
            throw ApiFailure::invalidResponse();
        }
        if (read.day) {
            *read.day = json::text(answer, "day");
        }
        const Json *totalValue = json::find(answer, "total");
        const std::optional<double> total = totalValue && totalValue->is_number()
            ? std::optional<double>(totalValue->get<double>())
            : std::nullopt;
        // A page fuller than asked for is a server that ignores the page size: it sent its whole
        // list, of which a page is kept, and no further page would tell more.
        std::vector<Json> records = api::takeRecords(std::move(answer), std::size_t(readPageSize) + 1);
        if (records.empty()) {
            co_return collected;
        }
        if (!total) {
            throw ApiFailure::invalidResponse();
        }
        const bool overfull = records.size() > std::size_t(readPageSize);
        records.resize(std::min<std::size_t>(records.size(), readPageSize));
        for (Json &record : records) {
            collected.push_back(std::move(record));
        }
        if (overfull || double(collected.size()) >= *total) {
            co_return collected;
        }
    }
}

} // namespace daily_bag
} // namespace rarade
