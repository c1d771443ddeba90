/*
 * Awaits one read and sorts its outcome, so that a returned ReadAnswer holds either an answer or a
 * failure text. Exceptions other than ApiFailure pass on to the awaiting caller.
 */
#include "app/office/maintenance_reads.h"

#include "app/net/api/api_failure.h"
#include "app/ui/failure_texts.h"

#include <nlohmann/json.hpp>

namespace rarade::maintenance {

Task<ReadAnswer> readAnswer(Strings strings, Task<Json> read, bool listsToo)
{
    ReadAnswer out;
    try {
        Json answer = co_await std::move(read);
        // A bare list passes only when the caller asked for it.
        if (answer.is_object() || (listsToo && answer.is_array())) {
            out.answer = std::move(answer);
        } else {
            out.failure = strings(QStringLiteral("invalidResponse"));
        }
    } catch (const ApiFailure &error) {
        out.failure = forms::failureText(strings, error);
    }
    co_return out;
}

} // namespace rarade::maintenance
