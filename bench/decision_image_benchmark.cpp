// The hearing-decision picture with ten urgent orders, in Arabic: the milliseconds from the request
// to the PNG bytes (drawn and encoded on a worker), the same work on the event thread for scale, and
// the longest the event thread went without turning meanwhile (a 2 ms heartbeat). Medians of 21.
// Runs offscreen unless QT_QPA_PLATFORM says otherwise. Run by hand: decision_image_benchmark.
#include "app/clients/pages/decision_image.h"
#include "app/clients/sharing/decision_share.h"
#include "app/ui/fonts.h"
#include "bench/event_stall.h"
#include "bench/widget_benchmark.h"
#include "tests/support/run_to_end.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace rarade {
namespace {

std::vector<decision_image::Row> rows()
{
    Json orders = Json::array();
    for (int i = 0; i < 10; ++i) {
        orders.push_back(
            Json { { "title", "إيداع مذكرة الرد على الدعوى المتقابلة رقم " + std::to_string(i + 1) },
                { "due_date", "2026-03-1" + std::to_string(i % 10) } });
    }
    const Json decision {
        { "decision", "تأجيل الدعوى لجلسة قادمة لتقديم المستندات الأصلية وتبادل المذكرات بين الطرفين" },
        { "next_session_at", "2026-04-02T09:00" }, { "urgent_orders", orders }
    };
    const std::array<QString, 4> details { QStringLiteral("مكتب المحاماة والاستشارات القانونية"),
        QStringLiteral("2026/118"), QStringLiteral("سالم بن علي الحارثي"),
        QStringLiteral("شركة الخليج للتأمين") };
    return decisionImageRows(details, decision, true);
}

qint64 median(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int run()
{
    registerApplicationFonts();
    const auto laid = rows();
    const QString title = QStringLiteral("مكتب المحاماة والاستشارات القانونية");
    // Once first, so that fonts and shaping caches are warm.
    (void)decision_image::png(title, laid, true);

    bench::StallWatch stalls(2);

    constexpr int runs = 21;
    std::vector<qint64> worker, direct;
    qsizetype bytes = 0;
    QElapsedTimer clock;
    stalls.start();
    for (int i = 0; i < runs; ++i) {
        clock.start();
        bytes = test::runToEnd(decision_image::decisionImage(title, laid, true)).size();
        worker.push_back(clock.elapsed());
    }
    stalls.stop();
    for (int i = 0; i < runs; ++i) {
        clock.start();
        (void)decision_image::png(title, laid, true);
        direct.push_back(clock.elapsed());
    }
    std::printf(
        "decision image, 10 urgent orders: %lld ms to PNG on a worker (%lld KiB), %lld ms on the event "
        "thread (medians of %d)\n",
        (long long)median(worker), (long long)(bytes / 1024), (long long)median(direct), runs);
    std::printf(
        "longest event-thread stall while drawn on the worker: %lld ms\n", (long long)stalls.longest());
    return 0;
}

} // namespace
} // namespace rarade

int main(int argc, char **argv)
{
    return rarade::bench::runWidgetBenchmark(argc, argv, [] { return rarade::run(); });
}
