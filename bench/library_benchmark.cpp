// A 64 MiB library PDF read from the office node through the PDF range reader (1 MiB ranges of
// parallel 256 KiB range reads through the client's library range read, the chunks after each range
// read ahead), beside one plain GET of the same file from the same server. Run by hand; both report
// MB/s over loopback, the reader also the peak of its cached bytes.
#include <nlohmann/json.hpp>

#include "app/net/api/api_client.h"
#include "app/net/http/curl_transport.h"
#include "app/net/office/pdf_range_reader.h"
#include "app/net/session/token_vault.h"
#include "tests/net/library_test_node.h"
#include "tests/support/fake_office_server.h"
#include "tests/support/run_to_end.h"
#include "tests/support/started_client.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

namespace rarade {
namespace {

constexpr qint64 fileSize = 64 * 1024 * 1024;
const QByteArray nodePath = "/api/v1/zeziv/office-library/civil-code/file";
const QString libraryPath = QStringLiteral("/zeziv/collected-library/civil-code/file");
const QByteArray identity = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

const QByteArray &file()
{
    static const QByteArray bytes = test::pdfOf(fileSize);
    return bytes;
}

// The node: ranges as asked, and the whole file to a GET without a range.
test::FakeOfficeServer &node()
{
    static test::FakeOfficeServer *instance = [] {
        auto *server = new test::FakeOfficeServer;
        const auto ranges = test::servesRanges(file(), identity);
        server->route("GET", nodePath, [ranges](const test::FakeRequest &request) {
            if (request.header("Range")) {
                return ranges(request);
            }
            return test::FakeReply { .headers = { { "Content-Type", "application/pdf" } }, .body = file() };
        });
        return server;
    }();
    return *instance;
}

ApiClient &client()
{
    static ApiClient *instance = [] {
        auto vault = std::make_shared<MemoryVault>(std::map<QString, QString> {
            { QStringLiteral("host"), QString::fromLatin1(node().baseUrl()) },
            { QStringLiteral("tenant"), QStringLiteral("12345") },
            { QStringLiteral("device"), test::deviceKeyValue },
            { QStringLiteral("installation_secret"), test::secretValue },
            { QStringLiteral("token"), QStringLiteral("tok-1") },
        });
        ApiClient::Options options;
        options.makeRouter
            = [](ManagedHttpClient &) { return std::make_unique<test::LibraryNodeRouter>(node()); };
        auto *api = new ApiClient(vault, std::move(options));
        test::runToEnd(api->initialize());
        return api;
    }();
    return *instance;
}

Task<QByteArray> noAddress()
{
    throw ApiFailure(QStringLiteral("no_address"));
    co_return QByteArray();
}

Task<qint64> readThroughRanges(OraclePdfRangeReader *pdf, qint64 *peakCached)
{
    auto first = co_await pdf->read(0);
    QByteArray bytes;
    bytes.reserve(first.total);
    for (qint64 offset = 0; offset < first.total; offset += OraclePdfRangeReader::maxRangeBytes) {
        const qint64 end = std::min(offset + OraclePdfRangeReader::maxRangeBytes, first.total);
        auto range = co_await pdf->rangeData(offset, end);
        bytes += range;
        *peakCached = std::max(*peakCached, pdf->cachedBytes());
    }
    co_return bytes.size();
}

Task<qint64> readWhole(HttpTransport *transport)
{
    HttpRequest request;
    request.url = node().baseUrl() + nodePath;
    request.direct = true;
    auto response = co_await transport->send(std::move(request));
    QByteArray bytes;
    bytes.reserve(fileSize);
    for (;;) {
        auto chunk = co_await response.body->next();
        if (!chunk) {
            break;
        }
        bytes += *chunk;
    }
    co_return bytes.size();
}

void BM_RangeReader64MiB(benchmark::State &state)
{
    ApiClient &api = client();
    qint64 bytes = 0;
    qint64 peakCached = 0;
    for (auto _ : state) {
        // A fresh reader each pass: its cache never serves a pass from memory.
        OraclePdfRangeReader pdf(
            noAddress, [] { return true; },
            [&api](qint64 start, qint64 end) { return test::nodeChunk(&api, libraryPath, start, end); },
            [&api] { api.retryLocalLibraryRead(); });
        const qint64 read = test::runToEnd(readThroughRanges(&pdf, &peakCached), std::chrono::minutes(2));
        if (read != fileSize) {
            state.SkipWithError("short read");
        }
        bytes += read;
    }
    state.SetBytesProcessed(bytes);
    // Sampled after every range; the cache's own bound keeps it at 16 MiB whatever is read ahead.
    state.counters["peak_cached_MiB"] = double(peakCached) / 1'048'576.0;
    state.SetLabel("node ranges through the reader");
}

void BM_SequentialGet64MiB(benchmark::State &state)
{
    CurlTransport transport;
    qint64 bytes = 0;
    for (auto _ : state) {
        bytes += test::runToEnd(readWhole(&transport), std::chrono::minutes(2));
    }
    state.SetBytesProcessed(bytes);
    state.SetLabel("one plain GET of the file");
}

BENCHMARK(BM_RangeReader64MiB)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_SequentialGet64MiB)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace
} // namespace rarade
