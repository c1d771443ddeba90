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
        const Json answer
            = co_await api.get(QStringLiteral("/shared-case-folders/daily-bag"), std::move(options));
        records = api::records(answer);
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
        const Json answer = co_await api.get(read.path, std::move(options));
        if (!answer.is_object()) {
            throw ApiFailure::invalidResponse();
        }
        if (read.day) {
            *read.day = json::text(answer, "day");
        }
        std::vector<Json> records = api::records(answer);
        if (records.empty()) {
            co_return collected;
        }
        const Json *total = json::find(answer, "total");
        if (!total || !total->is_number()) {
            throw ApiFailure::invalidResponse();
        }
        // A page fuller than asked for is a server that ignores the page size: it sent its whole
        // list, of which a page is kept, and no further page would tell more.
        const bool overfull = records.size() > std::size_t(readPageSize);
        records.resize(std::min<std::size_t>(records.size(), readPageSize));
        for (Json &record : records) {
            collected.push_back(std::move(record));
        }
        if (overfull || double(collected.size()) >= total->get<double>()) {
            co_return collected;
        }
    }
}

} // namespace daily_bag
} // namespace rarade
