// The owner's local office archive of one case with 200 documents of 1 MiB from the fake office
// server, in a fresh home folder: the first run fetches every document, the second finds each local
// copy's digest right and fetches none. It prints both runs' times, the second run's growth of the
// peak resident size and the longest the event thread went without turning during it (a 2 ms
// heartbeat). Run by hand: local_archive_benchmark.
#include <nlohmann/json.hpp>

#include "app/native/digest.h"
#include "app/net/session/app_session.h"
#include "app/office/local_office_archive.h"
#include "bench/benchmark_office.h"
#include "bench/event_stall.h"
#include "tests/support/json_reply.h"
#include "tests/support/run_to_end.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace rarade {
namespace {

constexpr int documentCount = 200;
constexpr qsizetype documentSize = 1024 * 1024;

// The records' page the request asks for, 100 a page, with their total.
test::FakeReply page(const test::FakeRequest &request, const std::vector<Json> &records)
{
    const qsizetype number
        = QUrlQuery(QString::fromLatin1(request.query)).queryItemValue(QStringLiteral("page")).toLongLong();
    Json items = Json::array();
    for (qsizetype i = (number - 1) * 100; i >= 0 && i < qsizetype(records.size()) && i < number * 100; ++i) {
        items.push_back(records[size_t(i)]);
    }
    return test::jsonReply(Json { { "items", items }, { "total", records.size() } });
}

void routes(test::FakeOfficeServer &server)
{
    const char *empty = R"({"items":[],"total":0})";
    server.route("GET", "/api/v1/clients", test::jsonReply(empty));
    server.route("GET", "/api/v1/execution-files", test::jsonReply(empty));
    server.route(
        "GET", "/api/v1/cases", test::jsonReply(R"({"items":[{"id":"c1","number":"2026/1"}],"total":1})"));
    std::vector<Json> documents;
    for (int i = 0; i < documentCount; ++i) {
        // Each document its own bytes, so that no two digests are alike.
        QByteArray bytes(documentSize, char('a' + i % 26));
        bytes.replace(0, 8, QByteArray::number(i).rightJustified(8, '0'));
        const std::string id = "d" + std::to_string(i);
        documents.push_back(
            Json { { "id", id }, { "case_id", "c1" }, { "name", "مستند " + std::to_string(i) + ".pdf" },
                { "sha256", json::toStd(native::sha256Hex(bytes)) } });
        server.route("GET", QByteArray("/api/v1/documents/") + id.c_str() + "/content",
            test::FakeReply { .body = bytes, .chunkSize = 256 * 1024 });
    }
    server.route("GET", "/api/v1/documents",
        [documents](const test::FakeRequest &request) { return page(request, documents); });
}

int run()
{
    QTemporaryDir home;
    bench::BenchmarkOffice office(Json::array({ "backup.manage" }), routes);
    const auto archive = [&](bool enable) {
        LocalOfficeArchive::RunOptions options;
        options.enable = enable;
        options.root.home = home.path();
        return LocalOfficeArchive::run(*office.session, std::move(options));
    };
    const auto fetched = [&] {
        int count = 0;
        for (int i = 0; i < documentCount; ++i) {
            count += office.server.requestCount(
                QByteArray("/api/v1/documents/d") + QByteArray::number(i) + "/content");
        }
        return count;
    };

    QElapsedTimer clock;
    clock.start();
    const auto first = test::runToEnd(archive(true), std::chrono::minutes(10));
    const qint64 firstMs = clock.elapsed();
    if (!first || fetched() != documentCount) {
        std::fprintf(stderr, "the first run fetched %d documents\n", fetched());
        return 1;
    }

    bench::StallWatch stalls(2);
    bench::resetPeakToResident();
    const long peakBefore = bench::peakKiB();
    stalls.start();
    clock.start();
    const auto second = test::runToEnd(archive(false), std::chrono::minutes(10));
    const qint64 secondMs = clock.elapsed();
    stalls.stop();
    const long peakAfter = bench::peakKiB();
    if (!second || fetched() != documentCount) {
        std::fprintf(stderr, "the second run fetched %d documents\n", fetched() - documentCount);
        return 1;
    }
    std::printf("local archive, 1 case of %d documents of 1 MiB: first run (all fetched) %lld ms\n",
        documentCount, (long long)firstMs);
    std::printf("second run (none fetched): %lld ms, peak memory growth %.1f MiB, longest event-thread stall "
                "%lld ms\n",
        (long long)secondMs, double(peakAfter - peakBefore) / 1024.0, (long long)stalls.longest());
    return 0;
}

} // namespace
} // namespace rarade

int main(int argc, char **argv)
{
    return rarade::bench::runOfficeBenchmark(argc, argv, [] { return rarade::run(); });
}
