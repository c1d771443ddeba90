// The printed summary of a shared case built 20 times with the fonts kept: the first build (which
// also adds the two fonts to the font database) and the median of the later ones.
#include <nlohmann/json.hpp>

#include "app/branches/shared_case_summary.h"
#include "bench/benchmark_office.h"
#include "tests/support/run_to_end.h"

#include <QElapsedTimer>

#include <cstdio>
#include <vector>

namespace rarade {
namespace {

constexpr int kBuilds = 20;

// The shipped fonts, read once and handed out again.
Task<QByteArray> keptFont(QString asset)
{
    static QHash<QString, QByteArray> kept;
    if (!kept.contains(asset)) {
        QByteArray bytes = co_await daily_bag::readShippedFont(asset);
        kept.insert(asset, std::move(bytes));
    }
    co_return kept.value(asset);
}

int measure()
{
    const SharedCaseSummary summary = SharedCaseSummary::fromJson(Json {
        { "title", "نزاع إيجار محل تجاري Lease" }, { "number", "412/2026" },
        { "court", "المحكمة الابتدائية بمسقط" }, { "office", Json { { "name", "مكتب البيان للمحاماة" } } },
        { "date", "2026-03-05T01:00:00+04:00" } });
    std::vector<double> times;
    qsizetype size = 0;
    for (int i = 0; i < kBuilds; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QByteArray pdf = test::runToEnd(sharedCaseSummaryPdf(summary, keptFont));
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        size = pdf.size();
    }
    const double first = times.front();
    times.erase(times.begin());
    std::printf(
        "shared case summary PDF, %d builds: first %.1f ms, median of the later %d %.1f ms, PDF %.0f KiB\n",
        kBuilds, first, kBuilds - 1, bench::median(times), double(size) / 1024);
    return 0;
}

} // namespace
} // namespace rarade

int main(int argc, char **argv)
{
    return rarade::bench::runOfficeBenchmark(argc, argv, [] { return rarade::measure(); });
}
