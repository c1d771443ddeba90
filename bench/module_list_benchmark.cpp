// The devices module read whole from the fake office server on loopback: 1,000 devices in 50 pages
// of 20. Each of five rounds opens a fresh module page, lets pages 1 to 49 answer, holds page 50,
// then measures from releasing it to the record table painted; the median is printed. A second,
// fresh process of this program reports the peak memory growth (getrusage) of one page with the
// 1,000 devices shown. Runs offscreen unless QT_QPA_PLATFORM says otherwise.
// Run by hand: module_list_benchmark.
#include "app/modules/module_page.h"
#include "app/modules/record_table.h"
#include "app/ui/fonts.h"
#include "app/ui/kit/registers.h"
#include "app/ui/theme.h"
#include "bench/benchmark_office.h"
#include "tests/support/json_reply.h"
#include "tests/support/recording_navigator.h"
#include "tests/support/signed_in_session.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QProcess>
#include <QUrlQuery>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace rarade {
namespace {

constexpr int kDevices = 1000;
constexpr int kPageSize = 20;
constexpr int kPages = kDevices / kPageSize;
constexpr int kRounds = 5;

QByteArray devicePage(int page)
{
    Json items = Json::array();
    for (int i = (page - 1) * kPageSize; i < page * kPageSize; ++i) {
        items.push_back(Json { { "id", "device-" + std::to_string(i + 1) },
            { "name", "جهاز المكتب رقم " + std::to_string(i + 1) },
            { "status", i % 3 == 0 ? "active" : "pending" }, { "device_type", "desktop" },
            { "os", "Windows 11" }, { "last_activity", "2026-03-04T21:07:00Z" } });
    }
    return json::compact(Json { { "items", items }, { "total", kDevices } });
}

int pageOf(const test::FakeRequest &request)
{
    return QUrlQuery(QString::fromLatin1(request.query)).queryItemValue(QStringLiteral("page")).toInt();
}

// Notes a paint of any widget inside the shown record table.
class TablePaints : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !painted) {
            for (auto *w = qobject_cast<QWidget *>(watched); w; w = w->parentWidget()) {
                if (qobject_cast<ReferenceTable *>(w)) {
                    painted = true;
                    break;
                }
            }
        }
        return false;
    }
};

using bench::peakKiB;
using bench::residentKiB;

struct Office : bench::BenchmarkOffice {
    Office()
        : BenchmarkOffice(Json::array(), [](test::FakeOfficeServer &server) {
            server.route("GET", "/api/v1/devices", [](const test::FakeRequest &request) {
                const int page = std::clamp(pageOf(request), 1, kPages);
                test::FakeReply reply = test::jsonReply(devicePage(page));
                reply.holdUntilReleased = page == kPages;
                return reply;
            });
        })
    {
    }
};

using bench::processUntil;

// Opens the devices page and returns once page 50 has been asked for and is held.
std::unique_ptr<ModulePage> openHeld(Office &office)
{
    const int before = office.server.requestCount("/api/v1/devices");
    auto page = std::make_unique<ModulePage>(office.context(), QStringLiteral("devices"));
    page->setLayoutDirection(Qt::RightToLeft);
    page->resize(1200, 900);
    page->show();
    processUntil([&] { return office.server.requestCount("/api/v1/devices") - before == kPages; });
    return page;
}

int measureMemory()
{
    Office office;
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
    }
    bench::resetPeakToResident();
    const long before = residentKiB();
    auto page = openHeld(office);
    TablePaints paints;
    qApp->installEventFilter(&paints);
    office.server.releaseAll();
    processUntil([&] { return !page->state().loading() && paints.painted; });
    std::printf("peak memory growth with the %d devices shown: %ld KiB (%zu held)\n", kDevices,
        peakKiB() - before, page->state().records().size());
    return 0;
}

int measureTime(const char *program)
{
    Office office;
    std::vector<double> times;
    for (int round = 0; round < kRounds; ++round) {
        auto page = openHeld(office);
        TablePaints paints;
        qApp->installEventFilter(&paints);
        QElapsedTimer timer;
        timer.start();
        office.server.releaseAll();
        processUntil([&] { return !page->state().loading() && paints.painted; });
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        qApp->removeEventFilter(&paints);
        if (page->state().records().size() != size_t(kDevices)) {
            std::fprintf(stderr, "held %zu devices, not %d\n", page->state().records().size(), kDevices);
            return 1;
        }
    }
    std::sort(times.begin(), times.end());
    std::printf("devices module, %d devices in %d pages: median %.1f ms from releasing the last page to the "
                "painted table (min %.1f, max %.1f, %d rounds)\n",
        kDevices, kPages, times[times.size() / 2], times.front(), times.back(), kRounds);
    std::fflush(stdout);
    QProcess fresh;
    fresh.setProcessChannelMode(QProcess::ForwardedChannels);
    fresh.start(QString::fromLocal8Bit(program), { QStringLiteral("--memory") });
    fresh.waitForFinished(-1);
    return fresh.exitCode();
}

} // namespace
} // namespace rarade

int main(int argc, char **argv)
{
    return rarade::bench::runOfficeBenchmark(argc, argv, [argc, argv] {
        if (argc > 1 && std::strcmp(argv[1], "--memory") == 0) {
            return rarade::measureMemory();
        }
        return rarade::measureTime(argv[0]);
    });
}
