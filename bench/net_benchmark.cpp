// The cost of the HTTP gate: the same loads through the raw transport and through the gate, over
// loopback against the fake office server. Run by hand; the gate should cost under 5%.
#include "app/net/http/curl_transport.h"
#include "app/net/http/managed_http_client.h"
#include "tests/support/fake_office_server.h"
#include "tests/support/run_to_end.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

namespace rarade {
namespace {

constexpr int streams = 8;
constexpr int getsPerStream = 25;
constexpr qint64 downloadSize = 20 * 1024 * 1024;

test::FakeOfficeServer &server()
{
    static test::FakeOfficeServer instance;
    return instance;
}

void routeOnce()
{
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    server().route("GET", "/small", test::FakeReply { .body = QByteArray(2048, 's') });
    server().route(
        "GET", "/large", test::FakeReply { .body = QByteArray(downloadSize, 'L'), .chunkSize = 256 * 1024 });
}

HttpRequest get(const QByteArray &path)
{
    HttpRequest request;
    request.url = server().baseUrl() + path;
    request.direct = true;
    return request;
}

Task<qint64> stream(HttpTransport *transport, int count)
{
    qint64 bytes = 0;
    for (int i = 0; i < count; ++i) {
        auto response = co_await transport->send(get("/small"));
        auto body = co_await readAll(*response.body, 1 << 20);
        bytes += body.size();
    }
    co_return bytes;
}

Task<qint64> concurrentGets(HttpTransport *transport)
{
    std::vector<Task<qint64>> running;
    for (int i = 0; i < streams; ++i) {
        running.push_back(stream(transport, getsPerStream));
    }
    qint64 total = 0;
    for (auto &task : running) {
        auto bytes = co_await std::move(task);
        total += bytes;
    }
    co_return total;
}

Task<qint64> download(HttpTransport *transport)
{
    auto response = co_await transport->send(get("/large"));
    qint64 total = 0;
    for (;;) {
        auto chunk = co_await response.body->next();
        if (!chunk) {
            break;
        }
        total += chunk->size();
    }
    co_return total;
}

std::unique_ptr<HttpTransport> makeTransport(bool managed)
{
    auto raw = std::make_unique<CurlTransport>();
    if (!managed) {
        return raw;
    }
    return std::make_unique<ManagedHttpClient>(std::move(raw));
}

void BM_ConcurrentGets(benchmark::State &state)
{
    routeOnce();
    auto transport = makeTransport(state.range(0) != 0);
    qint64 bytes = 0;
    for (auto _ : state) {
        bytes += test::runToEnd(concurrentGets(transport.get()));
    }
    state.SetBytesProcessed(bytes);
    state.SetItemsProcessed(state.iterations() * streams * getsPerStream);
    state.SetLabel(state.range(0) ? "managed" : "raw");
}

void BM_Download20MiB(benchmark::State &state)
{
    routeOnce();
    auto transport = makeTransport(state.range(0) != 0);
    qint64 bytes = 0;
    for (auto _ : state) {
        bytes += test::runToEnd(download(transport.get()));
    }
    state.SetBytesProcessed(bytes);
    state.SetLabel(state.range(0) ? "managed" : "raw");
}

BENCHMARK(BM_ConcurrentGets)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Download20MiB)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace
} // namespace rarade
