// The office home of an owner with 100 hearings, 100 notifications and 50 court decisions, 1280
// wide, Arabic. Each of 21 rounds opens a fresh dashboard page, holds the dashboard read, then
// measures from releasing it to the home's first paint; the median is printed. A second, fresh
// process of this program reports the peak memory growth (getrusage) of one page with the home
// shown. Runs offscreen unless QT_QPA_PLATFORM says otherwise.
// Run by hand: dashboard_benchmark.

// The work items hold records by value.
#include <nlohmann/json.hpp>

#include "app/dashboard/home/office_home_seams.h"
#include "app/modules/module_page.h"
#include "app/ui/fonts.h"
#include "app/ui/theme.h"
#include "bench/benchmark_office.h"
#include "tests/support/json_reply.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QProcess>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace rarade {
namespace {

// Odd, so the printed median is the time of a real round, the eleventh of the sorted 21.
constexpr int kRounds = 21;

Json dashboardAnswer()
{
    Json today = Json::array(), upcoming = Json::array(), notifications = Json::array(),
         decisions = Json::array();
    // One pass adds a hearing to each of the two hearing lists, so 50 passes give the 100
    // hearings, along with the 50 decisions.
    for (int i = 0; i < 50; ++i) {
        const std::string n = std::to_string(i + 1);
        today.push_back(Json { { "id", "t" + n }, { "title", "جلسة اليوم " + n },
            { "scheduled_at", "2026-03-10T0" + std::to_string(i % 10) + ":00:00Z" },
            { "status", "scheduled" } });
        // Days run from 11 to 28 and start over: i = 17 gives the 28th and i = 18 the 11th again.
        // They stay two digits long, valid in March and after the answer's own date.
        upcoming.push_back(Json { { "id", "u" + n }, { "title", "جلسة قادمة " + n },
            { "scheduled_at", "2026-03-" + std::to_string(11 + i % 18) + "T06:00:00Z" },
            { "status", "scheduled" } });
        decisions.push_back(Json { { "id", "d" + n }, { "decision_priority", i % 2 ? "urgent" : "important" },
            { "case_number", "2026/" + n }, { "decision", "تقديم المذكرة قبل الجلسة المقبلة " + n } });
    }
    for (int i = 0; i < 100; ++i) {
        notifications.push_back(
            Json { { "id", "n" + std::to_string(i + 1) }, { "type", "session_approaching" },
                { "title", "تنبيه " + std::to_string(i + 1) }, { "created_at", "2026-03-09T10:00:00Z" } });
    }
    // The totals agree with each other: 18 open, 0 on hold and 10 closed make the 28 cases.
    return Json { { "date", "2026-03-10" }, { "cases_total", 28 }, { "clients_total", 32 },
        { "sessions_week_total", 12 }, { "pending_tasks", 18 },
        { "cases_by_status", { { "open", 18 }, { "on_hold", 0 }, { "closed", 10 } } },
        { "today_sessions", today }, { "upcoming", upcoming }, { "notifications", notifications },
        { "priority_decisions", decisions } };
}

// Notes the first paint of a widget inside the office home.
class HomePaints : public QObject {
public:
    // Latches on the first matching paint and is not reset, so each page measured needs a new
    // object.
    bool painted = false;

protected:
    // Installed on the application, so it sees the events of every object. For a paint it climbs
    // from the painted widget through its parents, the widget itself included; for an object that
    // is no widget the cast gives null and the climb does not start.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !painted) {
            for (auto *w = qobject_cast<QWidget *>(watched); w; w = w->parentWidget()) {
                if (w->objectName() == QLatin1String("office-home")) {
                    painted = true;
                    break;
                }
            }
        }
        // Never consumes the event; the widget still has to paint itself after the filter has
        // looked.
        return false;
    }
};

using bench::peakKiB;
using bench::residentKiB;

struct Office : bench::BenchmarkOffice {
    Office()
        : BenchmarkOffice(Json::array({ "cases.read", "clients.read", "sessions.read", "tasks.read" }),
            [](test::FakeOfficeServer &server) {
                // Serialised once and captured by value, because the route's handler runs long
                // after this function has returned. The cost of building the answer thus stays out
                // of the rounds.
                const QByteArray answer = json::compact(dashboardAnswer());
                server.route("GET", "/api/v1/dashboard", [answer](const test::FakeRequest &) {
                    test::FakeReply reply = test::jsonReply(answer);
                    // Keeps the answer back until releaseAll(), which separates opening the page
                    // from the part that is timed.
                    reply.holdUntilReleased = true;
                    return reply;
                });
                const QByteArray empty = R"({"items": [], "total": 0})";
                for (const char *path : { "/api/v1/cases", "/api/v1/tasks" }) {
                    server.route("GET", path, test::jsonReply(empty));
                }
            })
    {
    }
};

using bench::processUntil;

// The window owns the page as its Qt parent, so dropping a Shown removes both; the page pointer
// must not be deleted or used after that.
struct Shown {
    std::unique_ptr<QWidget> window;
    ModulePage *page = nullptr;
};

// Opens the dashboard in a 1280 window and returns once its read is held.
Shown openHeld(Office &office)
{
    // The server and its count live through all rounds, so only the difference tells of this
    // page's read: in the third round it waits for the count to go from 2 to 3.
    const int before = office.server.requestCount("/api/v1/dashboard");
    Shown shown { std::make_unique<QWidget>() };
    shown.window->setLayoutDirection(Qt::RightToLeft);
    ModulePageOptions options;
    // Fixed answers, so the measurement does not depend on which window the platform holds to be
    // active or on top.
    options.applicationActive = [] { return true; };
    options.topmost = [] { return true; };
    addOfficeHome(options, {});
    shown.page = new ModulePage(
        office.context(), QStringLiteral("dashboard"), std::move(options), {}, shown.window.get());
    shown.page->resize(1280, 720);
    shown.window->resize(1280, 720);
    shown.window->show();
    processUntil([&] { return office.server.requestCount("/api/v1/dashboard") - before == 1; });
    return shown;
}

int measureMemory()
{
    Office office;
    // Lets events left over from the start run first, so their memory is not charged to the page.
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
    }
    // The peak is brought down to the present size before the baseline is read and the page is
    // made. Otherwise an earlier, higher peak could hide or inflate the page's growth.
    bench::resetPeakToResident();
    const long before = residentKiB();
    Shown shown = openHeld(office);
    HomePaints paints;
    // Installed before the answer is released, so the home's first paint cannot slip by.
    qApp->installEventFilter(&paints);
    office.server.releaseAll();
    processUntil([&] { return !shown.page->state().loading() && paints.painted; });
    std::printf("peak memory growth with the office home shown: %ld KiB\n", peakKiB() - before);
    return 0;
}

int measureTime(const char *program)
{
    Office office;
    std::vector<double> times;
    for (int round = 0; round < kRounds; ++round) {
        Shown shown = openHeld(office);
        HomePaints paints;
        qApp->installEventFilter(&paints);
        QElapsedTimer timer;
        timer.start();
        office.server.releaseAll();
        // Both conditions are needed: a paint alone could come while the page is still loading,
        // and the end of loading alone says nothing about the screen.
        processUntil([&] { return !shown.page->state().loading() && paints.painted; });
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        qApp->removeEventFilter(&paints);
    }
    std::sort(times.begin(), times.end());
    std::printf("office home, 100 hearings, 100 notifications, 50 decisions at 1280: median %.1f ms from the "
                "released read to the first paint (min %.1f, max %.1f, %d rounds)\n",
        times[times.size() / 2], times.front(), times.back(), kRounds);
    // The child writes to the same output. Without the flush, a buffered line of this process
    // could appear after the child's.
    std::fflush(stdout);
    // Memory is measured in a new process because this one has already opened 21 pages, whose
    // caches and freed memory would hide what a single page adds.
    QProcess fresh;
    fresh.setProcessChannelMode(QProcess::ForwardedChannels);
    fresh.start(QString::fromLocal8Bit(program), { QStringLiteral("--memory") });
    // Waits without a time limit; the child's exit code then becomes this measurement's result.
    fresh.waitForFinished(-1);
    return fresh.exitCode();
}

} // namespace
} // namespace rarade

int main(int argc, char **argv)
{
    return rarade::bench::runOfficeBenchmark(argc, argv, [argc, argv] {
        // The argument count is tested first, so a start without arguments goes on to the timing,
        // which in turn starts this same program with --memory.
        if (argc > 1 && std::strcmp(argv[1], "--memory") == 0) {
            return rarade::measureMemory();
        }
        return rarade::measureTime(argv[0]);
    });
}
