#include "app/net/http/whole_exchange.h"

namespace rarade {

namespace {

Task<WholeAnswer> sendAndReadAll(
    HttpTransport &client, HttpRequest request, qint64 maxBytes, std::exception_ptr tooLarge)
{
    auto response = co_await client.send(std::move(request));
    WholeAnswer answer { response.status, {} };
    if (response.body) {
        std::exception_ptr refused;
        try {
            auto body = co_await readAll(*response.body, maxBytes);
            answer.body = std::move(body);
        } catch (const FormatError &) {
            // readAll's own limit: the rest of the answer is not read.
            refused = tooLarge ? tooLarge : std::current_exception();
        }
        if (refused) {
            std::rethrow_exception(refused);
        }
    }
    co_return answer;
}

} // namespace

Task<WholeAnswer> exchangeWhole(
    HttpTransport &client, HttpRequest request, ExchangeLimits limits, TimerSource &timers)
{
    // The caller's signal may be a request's own child that nothing else holds: kept here, so that
    // its abort still reaches the exchange.
    const AbortSignal callers = request.abort;
    const AbortSignal abort = AbortSignal::childOf(callers);
    request.abort = abort;
    try {
        auto exchanged = sendAndReadAll(client, std::move(request), limits.maxBytes, limits.tooLarge);
        auto answer = co_await withTimeout(
            std::move(exchanged), limits.within, std::move(limits.timeoutMessage), timers);
        co_return answer;
    } catch (...) {
        abort.abort();
        throw;
    }
}

} // namespace rarade
