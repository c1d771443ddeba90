// The devices module read whole from the fake office server on loopback: 1,000 devices of 300 users
// in 50 pages of 20, and 200 enrollment requests. Each of five rounds opens a fresh module page,
// lets pages 1 to 49 answer, holds page 50, then measures from releasing it to the device directory
// painted with the requests; then five changes of the users' page, each to its painted frame. The
// medians are printed, with that of the grouping alone (the users' groups and their device entries,
// as a change of the rows or the mode makes them). A second, fresh process of this program reports
// the peak memory growth (getrusage) of one page with the 1,000 devices shown. Runs offscreen unless
// QT_QPA_PLATFORM says otherwise.
// Run by hand: module_list_benchmark.
#include "app/modules/module_page.h"
#include "app/net/api/api.h"
#include "app/office/device_directory.h"
#include "app/office/device_directory_entries.h"
#include "app/ui/fonts.h"
#include "app/ui/page/record_list_model.h"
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
#include <QPushButton>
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
constexpr int kUsers = 300;
constexpr int kEnrollments = 200;
constexpr int kRounds = 5;
constexpr int kPageChanges = 5;

Json deviceRow(int i)
{
    const int user = i % kUsers;
    return Json { { "id", "device-" + std::to_string(i + 1) },
        { "name", "جهاز المكتب رقم " + std::to_string(i + 1) }, { "user_id", std::to_string(user) },
        { "user_name", "المستخدم " + std::to_string(user) },
        { "status", i % 3 == 0 ? "approved" : "pending" }, { "device_type", "computer" },
        { "os", "Windows 11" }, { "serial_source", "hardware" },
        { "device_serial", "SN" + std::to_string(i % 700) },
        { "installation_id", "inst-" + std::to_string(i) },
        { "registered_at", "2026-03-0" + std::to_string(1 + i % 9) + "T08:00:00Z" },
        { "last_activity", "2026-03-04T21:07:00Z" } };
}

// Requests for the first devices, half of them naming their device.
Json enrollments()
{
    Json items = Json::array();
    for (int i = 0; i < kEnrollments; ++i) {
        Json request { { "id", "request-" + std::to_string(i + 1) }, { "status", "PENDING" },
            { "installation_id", "inst-" + std::to_string(i) }, { "user_id", std::to_string(i % kUsers) },
            { "user_name", "المستخدم " + std::to_string(i % kUsers) } };
        if (i % 2 == 0) {
            request["device_id"] = "device-" + std::to_string(i + 1);
        }
        items.push_back(std::move(request));
    }
    return Json { { "items", items } };
}

QByteArray devicePage(int page)
{
    Json items = Json::array();
    for (int i = (page - 1) * kPageSize; i < page * kPageSize; ++i) {
        items.push_back(deviceRow(i));
    }
    return json::compact(Json { { "items", items }, { "total", kDevices } });
}

int pageOf(const test::FakeRequest &request)
{
    return QUrlQuery(QString::fromLatin1(request.query)).queryItemValue(QStringLiteral("page")).toInt();
}

// Notes a paint of any widget inside the device directory once it shows the requests.
class DirectoryPaints : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !painted) {
            for (auto *w = qobject_cast<QWidget *>(watched); w; w = w->parentWidget()) {
                if (auto *directory = qobject_cast<DeviceDirectory *>(w)) {
                    painted = directory->controller().enrollments().size() == size_t(kEnrollments);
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
        : BenchmarkOffice(
            Json::array({ "devices.read", "devices.manage" }), [](test::FakeOfficeServer &server) {
                server.route(
                    "GET", "/api/v1/identity/enrollments", test::jsonReply(json::compact(enrollments())));
                server.route("GET", "/api/v1/identity/transfers", test::jsonReply("{\"items\":[]}"));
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
    DirectoryPaints paints;
    qApp->installEventFilter(&paints);
    office.server.releaseAll();
    processUntil([&] { return !page->state().loading() && paints.painted; });
    std::printf("peak memory growth with the %d devices shown: %ld KiB (%zu held)\n", kDevices,
        peakKiB() - before, size_t(page->state().rows().rowCount()));
    return 0;
}

// The median of reading all the rows and requests and making the groups and their entries.
double groupingMedian(const std::vector<Json> &rows, const std::vector<Json> &requests)
{
    std::vector<double> times;
    size_t entries = 0;
    for (int round = 0; round < 21; ++round) {
        QElapsedTimer timer;
        timer.start();
        const std::vector<DeviceUserGroup> groups = deviceUserGroups(
            deviceDirectoryRows(rows, true), deviceDirectoryRows(requests, true), false, true, true);
        entries = 0;
        for (const DeviceUserGroup &group : groups) {
            entries += deviceApprovalEntries(group.devices, group.requests).size();
        }
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("grouping %zu rows and %zu requests into %d users and %zu entries: median %.1f ms\n",
        rows.size(), requests.size(), kUsers, entries, bench::median(times));
    return bench::median(times);
}

int measureTime(const char *program)
{
    Office office;
    std::vector<double> times;
    std::vector<double> pageChanges;
    for (int round = 0; round < kRounds; ++round) {
        auto page = openHeld(office);
        DirectoryPaints paints;
        qApp->installEventFilter(&paints);
        QElapsedTimer timer;
        timer.start();
        office.server.releaseAll();
        processUntil([&] { return !page->state().loading() && paints.painted; });
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (size_t(page->state().rows().rowCount()) != size_t(kDevices)) {
            std::fprintf(
                stderr, "held %zu devices, not %d\n", size_t(page->state().rows().rowCount()), kDevices);
            return 1;
        }
        auto *directory = page->findChild<DeviceDirectory *>();
        for (int change = 0; change < kPageChanges; ++change) {
            auto *next = directory->findChild<QPushButton *>(QStringLiteral("device-next-page"));
            if (!next || !next->isEnabled()) {
                std::fprintf(stderr, "no next users' page\n");
                return 1;
            }
            const int wanted = directory->controller().page() + 1;
            paints.painted = false;
            timer.restart();
            next->click();
            processUntil([&] { return paints.painted && directory->controller().page() == wanted; });
            pageChanges.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        qApp->removeEventFilter(&paints);
    }
    std::sort(times.begin(), times.end());
    std::printf("devices module, %d devices of %d users in %d pages and %d requests: median %.1f ms from "
                "releasing the last page to the painted directory (min %.1f, max %.1f, %d rounds)\n",
        kDevices, kUsers, kPages, kEnrollments, times[times.size() / 2], times.front(), times.back(),
        kRounds);
    std::printf("a change of the users' page to its painted frame: median %.1f ms (%zu changes)\n",
        bench::median(pageChanges), pageChanges.size());
    std::vector<Json> rows;
    for (int i = 0; i < kDevices; ++i) {
        rows.push_back(deviceRow(i));
    }
    groupingMedian(rows, api::records(enrollments()));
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
