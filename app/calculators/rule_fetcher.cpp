/*
 * Folds a throw from the fetcher and a non-object answer into one empty optional, logging each, so
 * the caller has a single outcome to handle.
 */
#include "app/calculators/rule_fetcher.h"

#include <nlohmann/json.hpp>

namespace rarade {

Task<std::optional<Json>> fetchRuleDocument(
    RuleFetcher fetcher, const QLoggingCategory &category, QString what)
{
    std::optional<Json> answer;
    try {
        // Made inside the try so that an empty fetcher's std::bad_function_call is caught too.
        Task<Json> pending = fetcher();
        auto value = co_await std::move(pending);
        answer = std::move(value);
    } catch (const std::exception &error) {
        qCInfo(category) << what << "fetch failed:" << error.what();
    } catch (...) {
        qCWarning(category) << what << "fetch failed with an unknown exception";
    }
    if (answer && !answer->is_object()) {
        qCInfo(category) << what << "answer is not an object";
        answer.reset();
    }
    co_return answer;
}

} // namespace rarade
