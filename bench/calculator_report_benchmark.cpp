// The calculator report of 200 rows of three-line cells: the time to build its PDF and to flatten
// it into page pictures, the process's peak memory, and the longest the event thread went without
// turning while they ran (a 5 ms heartbeat; rendering runs on a worker, layout on the event thread).
// Runs offscreen unless QT_QPA_PLATFORM says otherwise. Run by hand: calculator_report_benchmark.
#include "app/calculators/pages/calculator_report.h"
#include "bench/event_stall.h"
#include "bench/widget_benchmark.h"
#include "tests/support/run_to_end.h"

#include <QApplication>
#include <QElapsedTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace rarade {
namespace {

CalculatorReport longReport()
{
    CalculatorReport report;
    report.title = QStringLiteral("جدول الأقساط");
    report.rulesLabel = QStringLiteral("DEBT-TRIAL-1");
    report.review = true;
    report.summary = { QStringLiteral("إجمالي المديونية: 200000.000 ر.ع.") };
    report.columns = { QStringLiteral("القسط"), QStringLiteral("الاستحقاق"), QStringLiteral("المبلغ") };
    for (int r = 0; r < 200; ++r) {
        report.rows.append({ QStringLiteral("قسط %1\nدين رئيسي\nعقد توريد").arg(r + 1),
            QStringLiteral("2026-01-15\nمستحق\nغير مسدد"), QStringLiteral("1000.000 ر.ع.\nأصل\nدون فوائد") });
    }
    return report;
}

long peakKiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int run()
{
    bench::StallWatch stalls(5);

    const CalculatorReport report = longReport();
    // One build first, so that fonts are loaded and caches warm as in a second export.
    (void)test::runToEnd(
        buildCalculatorReport(report, QStringLiteral("مكتب المحاماة"), QStringLiteral("مسقط")),
        std::chrono::minutes(5));

    stalls.start();
    QElapsedTimer clock;
    clock.start();
    const QByteArray pdf = test::runToEnd(
        buildCalculatorReport(report, QStringLiteral("مكتب المحاماة"), QStringLiteral("مسقط")),
        std::chrono::minutes(5));
    const qint64 buildMs = clock.restart();
    const QByteArray flat = test::runToEnd(flattenCalculatorReport(pdf), std::chrono::minutes(5));
    const qint64 flattenMs = clock.elapsed();
    stalls.stop();

    std::printf("200-row report: build %lld ms (%lld KiB), flatten %lld ms (%lld KiB)\n", (long long)buildMs,
        (long long)(pdf.size() / 1024), (long long)flattenMs, (long long)(flat.size() / 1024));
    std::printf("peak memory: %ld MiB\n", peakKiB() / 1024);
    std::printf("longest event-thread stall: %lld ms\n", (long long)stalls.longest());
    return 0;
}

} // namespace
} // namespace rarade

int main(int argc, char **argv)
{
    return rarade::bench::runWidgetBenchmark(argc, argv, [] { return rarade::run(); });
}
