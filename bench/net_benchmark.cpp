// The cost of the HTTP gate: the same loads through the raw transport and through the gate, over
// loopback against the fake office server. Run by hand; the gate should cost under 5%. Then a list
// answer of about 10 MB read through the request road, one read alone and one shared: the time to
// its value and the longest single turn of the event loop meanwhile.

// The records of the road are whole JSON values.
#include <nlohmann/json.hpp>

#include "app/net/api/api_client.h"
#include "app/net/http/curl_transport.h"
#include "app/net/http/managed_http_client.h"
#include "tests/support/fake_office_server.h"
#include "tests/support/run_to_end.h"
#include "tests/support/started_client.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace rarade {
namespace {

constexpr int streams = 8;
constexpr int getsPerStream = 25;
constexpr qint64 downloadSize = 20 * 1024 * 1024;
qint64 largeAnswerBytes = 0;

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
    // 100,000 records of about 100 bytes: the size of a page's list answer that ignores its limit.
    Json items = Json::array();
    for (int i = 0; i < 100'000; ++i) {
        items.push_back(Json { { "id", "r" + std::to_string(i) }, { "title", "Name " + std::to_string(i) },
            { "number", std::to_string(i) }, { "client", "Client " + std::to_string(i) },
            { "court", "Muscat" }, { "status", "open" } });
    }
    const QByteArray list = json::compact(Json { { "items", std::move(items) }, { "total", 100'000 } });
    largeAnswerBytes = list.size();
    for (const char *path : { "/api/v1/cases", "/api/v1/cases/1/archive" }) {
        server().route("GET", path, test::FakeReply { .body = list });
    }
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

// A failed read ends the run: the measured loop would wait for it for ever.
QCoro::Task<> capture(Task<Json> read, std::optional<Json> *value)
{
    try {
        auto answer = co_await std::move(read);
        value->emplace(std::move(answer));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "the large answer's read failed: %s\n", error.what());
        std::abort();
    }
}

// "/cases" is a read panels share while it is in flight, "/cases/1/archive" one read alone. The
// turns are the road's, up to the value in the caller's hands; freeing that value is the caller's
// turn, shown apart.
void BM_LargeAnswerRead(benchmark::State &state)
{
    routeOnce();
    auto api = test::startedClient(server());
    const QString path = state.range(0) ? QStringLiteral("/cases") : QStringLiteral("/cases/1/archive");
    double longest = 0;
    double freeing = 0;
    for (auto _ : state) {
        std::optional<Json> value;
        (void)capture(api->get(path), &value);
        QElapsedTimer turn;
        while (!value) {
            turn.start();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            longest = std::max(longest, double(turn.nsecsElapsed()) / 1e6);
        }
        turn.start();
        value.reset();
        freeing = std::max(freeing, double(turn.nsecsElapsed()) / 1e6);
    }
    state.counters["longest_turn_ms"] = longest;
    state.counters["freeing_ms"] = freeing;
    state.counters["answer_MB"] = double(largeAnswerBytes) / 1e6;
    state.SetLabel(state.range(0) ? "shared read" : "one read");
}

BENCHMARK(BM_ConcurrentGets)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Download20MiB)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_LargeAnswerRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace
} // namespace rarade
