// The platform's measurements with 2,000 offices in the cloud storage audit and 10,000 users active
// this month, 1280 wide, Arabic. Each of 11 rounds opens a fresh metrics page, holds its read, then
// measures from releasing it to the view's first paint, once for the storage view and once for the
// activity view; the medians are printed. A fresh process of this program per view reports the
// memory one page adds with its view shown: it should not grow with the rows off screen.
// Run by hand: platform_metrics_benchmark.

#include <nlohmann/json.hpp>

#include "app/platform/platform_metrics_page.h"
#include "bench/benchmark_office.h"
#include "tests/support/json_reply.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace rarade {
namespace {

// Odd, so the sorted times have a true middle: times[11 / 2] is times[5], with five rounds below
// it and five above.
constexpr int kRounds = 11;

// Builds the whole answer from the row index alone, so each round and each fresh process shows the
// same rows. offices must be above zero when there are users, because each user's office is found
// with i % offices: with 2,000 offices, user 2,001 falls in office 1 again, and 10,000 users make
// five per office.
Json metricsAnswer(int offices, int users)
{
    Json limits = Json::array();
    for (int i = 0; i < offices; ++i) {
        const std::string n = std::to_string(i + 1);
        // The flags recur at different steps so that the rows mix: elastic at each fifth, missing
        // at each seventh, high at each eleventh. Row 0 has all three; row 7 is missing but
        // neither elastic nor high. health and missing test the same remainder and must change
        // together, or a verified office would report missing objects.
        limits.push_back(
            Json { { "id", "office-" + n }, { "name", "مكتب المحاماة " + n }, { "limit_bytes", 3e12 },
                { "elastic_storage", i % 5 == 0 }, { "bytes", 1.5e9 + i }, { "objects", 1000 + i },
                { "last_object", "2026-03-09T10:00:00Z" }, { "health", i % 7 == 0 ? "missing" : "verified" },
                { "missing", i % 7 == 0 ? 2 : 0 }, { "relative", i % 11 == 0 ? "high" : "" } });
    }
    Json active = Json::array();
    for (int i = 0; i < users; ++i) {
        const std::string n = std::to_string(i + 1);
        active.push_back(Json { { "name", "مستخدم " + n },
            { "office", "مكتب المحاماة " + std::to_string(i % offices + 1) }, { "events", 10 + i % 400 } });
    }
    Json months = Json::array();
    for (int m = 1; m <= 12; ++m) {
        months.push_back(Json { { "month", "2025-" + std::to_string(m) }, { "active_users", 900 + m },
            { "events", 20000 + m * 100 } });
    }
    return Json { { "storage",
                      { { "host_total_bytes", 1e11 }, { "host_used_bytes", 4e10 },
                          { "host_free_bytes", 5e10 },
                          { "object_storage",
                              { { "status", "healthy" }, { "used_bytes", 3e12 }, { "document_bytes", 2e12 },
                                  { "backup_bytes", 9e11 }, { "temporary_bytes", 1e11 },
                                  { "office_limits", std::move(limits) } } } } },
        { "monthly_activity", std::move(months) }, { "current_month_users", std::move(active) },
        { "measured_at", "2026-03-10T06:00:00Z" } };
}

// Notes the first paint inside the page once its record is there.
class PagePaints : public QObject {
public:
    explicit PagePaints(PlatformMetricsPage *page)
        : page_(page)
    {
    }
    // Set once and never cleared, so one object serves one measurement. It turns true as the paint
    // event is about to be delivered, since an application filter runs before the receiver.
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The page may also paint while its read is held. Without the record test such a paint
        // would end the measurement before the answer had arrived.
        if (event->type() == QEvent::Paint && !painted && page_->controller().record()) {
            // The filter sits on the application and so sees paints for objects that aren't
            // widgets, such as native windows; the cast gives null for those. A paint of the outer
            // window alone doesn't count either, only one of the page or of something inside it.
            auto *widget = qobject_cast<QWidget *>(watched);
            painted = widget && (widget == page_ || page_->isAncestorOf(widget));
        }
        // False lets the event go on to its receiver; true would swallow the paint being measured.
        return false;
    }

private:
    PlatformMetricsPage *page_;
};

struct Office : bench::BenchmarkOffice {
    Office()
        : BenchmarkOffice(Json::array({ "platform.manage" }), [](test::FakeOfficeServer &server) {
            // Serialized once, when the route is set up, and captured by the handler, so building
            // 12,000 rows is not part of a round's time.
            const QByteArray answer = json::compact(metricsAnswer(2000, 10000));
            server.route("GET", "/api/v1/platform/control/metrics", [answer](const test::FakeRequest &) {
                test::FakeReply reply = test::jsonReply(answer);
                // The reply waits in the server until releaseAll(), which lets the timer start
                // with the page already open and its request already made.
                reply.holdUntilReleased = true;
                return reply;
            });
        })
    {
    }
};

struct Shown {
    // Owns the page as well, which is its child: when a Shown goes out of scope the window and the
    // page go together, so page must not be used after that.
    std::unique_ptr<QWidget> window;
    PlatformMetricsPage *page = nullptr;
};

Shown openHeld(Office &office, bool storage)
{
    // The server's count runs on across rounds, so the wait below compares against the figure from
    // before this page was made.
    const int before = office.server.requestCount("/api/v1/platform/control/metrics");
    Shown shown { std::make_unique<QWidget>() };
    shown.window->setLayoutDirection(Qt::RightToLeft);
    PlatformMetricsOptions options;
    options.storage = storage;
    shown.page = new PlatformMetricsPage(office.context(), options, shown.window.get());
    shown.page->resize(1280, 900);
    shown.window->resize(1280, 900);
    shown.window->show();
    // Returns only once the page's request has reached the server. Released earlier, there would
    // be no held reply to let go, and the time would include opening the page.
    bench::processUntil(
        [&] { return office.server.requestCount("/api/v1/platform/control/metrics") - before == 1; });
    return shown;
}

// From the released answer to the page's first paint with its record, in ms.
double releasedToPainted(Office &office, Shown &shown)
{
    // The filter is in place before the release, so the first paint can't slip by unseen. The time
    // covers all that lies between: the reply's delivery, the making of the record and the layout
    // up to the paint.
    PagePaints paints(shown.page);
    qApp->installEventFilter(&paints);
    QElapsedTimer timer;
    timer.start();
    office.server.releaseAll();
    bench::processUntil([&] { return paints.painted; });
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    qApp->removeEventFilter(&paints);
    return ms;
}

int measureMemory(bool storage)
{
    Office office;
    // Lets events left from starting up run first, so that their memory falls into the baseline
    // and not into the page's growth.
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
    }
    // The peak is brought down to the present resident size right before the baseline is read;
    // otherwise an earlier high point, such as building the answer, would show as growth of the
    // page.
    bench::resetPeakToResident();
    const long before = bench::residentKiB();
    Shown shown = openHeld(office, storage);
    releasedToPainted(office, shown);
    // shown is still alive here, so the resident figure includes the open page.
    std::printf("%s view: peak memory growth %ld KiB, resident growth %ld KiB\n",
        storage ? "storage" : "activity", bench::peakKiB() - before, bench::residentKiB() - before);
    return 0;
}

int measureTime(const char *program)
{
    Office office;
    for (const bool storage : { true, false }) {
        std::vector<double> times;
        for (int round = 0; round < kRounds; ++round) {
            // Destroyed at the end of each round, so the next page doesn't share the screen with
            // the last one.
            Shown shown = openHeld(office, storage);
            times.push_back(releasedToPainted(office, shown));
        }
        std::sort(times.begin(), times.end());
        std::printf(
            "%s view, 2,000 offices and 10,000 users at 1280: median %.1f ms from the released answer to "
            "the first paint (min %.1f, max %.1f, %d rounds)\n",
            storage ? "storage" : "activity", times[times.size() / 2], times.front(), times.back(), kRounds);
        // The child processes below write to the same output. Text still in this process's buffer
        // would otherwise appear after theirs when the output is a file or a pipe.
        std::fflush(stdout);
    }
    // Memory is measured in new processes because this one has already opened 22 pages, whose
    // freed memory and filled caches would hide what a single page adds.
    for (const char *view : { "--memory-storage", "--memory-activity" }) {
        QProcess fresh;
        fresh.setProcessChannelMode(QProcess::ForwardedChannels);
        fresh.start(QString::fromLocal8Bit(program), { QLatin1String(view) });
        fresh.waitForFinished(-1);
    }
    return 0;
}

} // namespace
} // namespace rarade

int main(int argc, char **argv)
{
    return rarade::bench::runOfficeBenchmark(argc, argv, [argc, argv] {
        // These two arguments are the ones measureTime() passes when it starts this program again;
        // with neither, the timed rounds run.
        if (argc > 1 && std::strcmp(argv[1], "--memory-storage") == 0) {
            return rarade::measureMemory(true);
        }
        if (argc > 1 && std::strcmp(argv[1], "--memory-activity") == 0) {
            return rarade::measureMemory(false);
        }
        return rarade::measureTime(argv[0]);
    });
}
