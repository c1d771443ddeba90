// A 64 MiB library PDF read from the office node through the PDF range reader (1 MiB ranges of
// parallel 256 KiB range reads through the client's library range read, the chunks after each range
// read ahead), beside one plain GET of the same file from the same server. Run by hand; both report
// MB/s over loopback, the reader also the peak of its cached bytes.
//
// Then the library's PDF reader opening a 20 MB, 200-page book at page 1 and at page 150 from the
// node's ranges and rendering it 1600 pixels wide: the time to the painted page, the bytes the node
// served beside the file's size, and the growth of the process's memory, with the range reader's
// read-ahead as it stands and with none. Each is run 5 times; read the median.
#include <nlohmann/json.hpp>

#include "app/net/api/api_client.h"
#include "app/net/http/curl_transport.h"
#include "app/net/office/pdf_range_reader.h"
#include "app/net/session/token_vault.h"
#include "app/ui/strings.h"
#include "bench/benchmark_office.h"
#include "tests/library/oracle_pdf_book.h"
#include "tests/library/oracle_pdf_viewer_fixture.h"
#include "tests/support/fake_office_server.h"
#include "tests/support/library_test_node.h"
#include "tests/support/recording_navigator.h"
#include "tests/support/run_to_end.h"
#include "tests/support/signed_in_session.h"
#include "tests/support/started_client.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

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

// The resident memory of the process in bytes.
qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QList<QByteArray> fields = status.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * 4096 : 0;
}

// The signed-in session over the node that serves the book's ranges and renders no picture.
struct ReaderBench {
    ReaderBench()
    {
        office.script([](test::ReaderNode &node) { node.file = test::largeBook(); });
        session = test::signedInSession(server, test::startedVault(server),
            test::userPrincipal(7, "LAWYER", Json::array({ "zeziv.read" })), sessionTime,
            office.clientOptions());
    }
    // The bytes of the ranges the node served from request `from` on.
    qint64 servedFrom(std::size_t from) const
    {
        const auto requests = office.node.requests();
        qint64 bytes = 0;
        for (std::size_t i = from; i < requests.size(); ++i) {
            const QByteArray range = requests[i].header("Range").value_or(QByteArray()).mid(6);
            if (requests[i].query.contains("render") || range.isEmpty()) {
                continue;
            }
            const qint64 first = range.left(range.indexOf('-')).toLongLong();
            const qint64 last = std::min<qint64>(
                range.mid(range.indexOf('-') + 1).toLongLong(), test::largeBook().size() - 1);
            bytes += last - first + 1;
        }
        return bytes;
    }

    test::FakeOfficeServer server;
    test::ReaderOfficeNode office;
    ManualTime sessionTime;
    std::unique_ptr<AppSession> session;
    test::RecordingNavigator navigator;
};

ReaderBench &readerBench()
{
    static ReaderBench *instance = new ReaderBench;
    return *instance;
}

void BM_ReaderPage20MB(benchmark::State &state)
{
    const qint64 page = state.range(0);
    const int readAhead = int(state.range(1));
    ReaderBench &bench = readerBench();
    const PageContext context(*bench.session, Strings(QStringLiteral("ar")), bench.navigator);
    qint64 fetched = 0;
    qint64 grown = 0;
    qint64 cached = 0;
    qint64 resident = 0;
    for (auto _ : state) {
        const std::size_t from = bench.office.node.requests().size();
        const qint64 before = residentBytes();
        qint64 peak = before;
        QElapsedTimer clock;
        clock.start();
        auto *viewer = new OraclePdfViewer(context, test::readerArgs(page, std::nullopt, readAhead));
        viewer->resize(1200, 900);
        viewer->show();
        const auto &c = viewer->controller();
        test::processUntil(
            [&] {
                peak = std::max(peak, residentBytes());
                cached = std::max(cached, c.reader().cachedBytes());
                return (!c.image().isNull() && !c.busy()) || c.failure();
            },
            std::chrono::minutes(3));
        // The page painted.
        viewer->repaint();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (c.failure() || c.page() != page) {
            state.SkipWithError("the page did not render");
        }
        delete viewer;
        test::processUntil([] { return false; }, std::chrono::milliseconds(100));
        fetched = bench.servedFrom(from);
        grown = std::max(grown, peak - before);
        resident = std::max(resident, peak);
    }
    state.counters["fetched_MB"] = double(fetched) / 1e6;
    state.counters["file_MB"] = double(test::largeBook().size()) / 1e6;
    // The process's resident memory at its highest while a reader was open, and its largest growth
    // over one reader's opening (the first pass grows most: later ones reuse what it freed).
    state.counters["peak_rss_MiB"] = double(resident) / 1'048'576.0;
    state.counters["rss_growth_MiB"] = double(grown) / 1'048'576.0;
    state.counters["peak_cached_MiB"] = double(cached) / 1'048'576.0;
    state.SetLabel(readAhead ? "reader, read-ahead as landed" : "reader, no read-ahead");
}

BENCHMARK(BM_ReaderPage20MB)
    ->ArgsProduct({ { 1, 150 }, { 8, 0 } })
    ->Iterations(1)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RangeReader64MiB)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_SequentialGet64MiB)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace
} // namespace rarade

// The reader is a page: the program's fonts and theme, offscreen, and no proxy for loopback.
int main(int argc, char **argv)
{
    for (const char *name :
        { "http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY" })
        qunsetenv(name);
    return rarade::bench::runOfficeBenchmark(argc, argv, [&] {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    });
}
