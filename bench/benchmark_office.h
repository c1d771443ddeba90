#pragma once

#include "app/core/clock.h"
#include "app/net/session/app_session.h"
#include "app/ui/fonts.h"
#include "app/ui/page/page_context.h"
#include "app/ui/theme.h"
#include "tests/support/fake_office_server.h"
#include "tests/support/recording_navigator.h"
#include "tests/support/signed_in_session.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

// What the benchmarks of module pages share: an office owner signed in on the fake office server,
// on a manual clock, and the loop that runs the pages until they are done.
namespace rarade::bench {

struct BenchmarkOffice {
    test::FakeOfficeServer server;
    ManualTime time;
    test::RecordingNavigator navigator;
    std::unique_ptr<AppSession> session;

    // routes are set before the owner signs in with permissions.
    explicit BenchmarkOffice(
        Json permissions = Json::array(), const std::function<void(test::FakeOfficeServer &)> &routes = {})
    {
        if (routes) {
            routes(server);
        }
        session = test::signedInSession(server, test::startedVault(server),
            test::userPrincipal(7, "OFFICE_OWNER", std::move(permissions)), time);
    }

    PageContext context()
    {
        return PageContext(
            *session, Strings(QStringLiteral("ar")), navigator, { .clock = &time, .timers = &time });
    }
};

// Runs the event loop until done; returns the longest single pass, in ms.
inline double processUntil(const std::function<bool()> &done)
{
    double longest = 0;
    QElapsedTimer pass;
    while (!done()) {
        pass.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        longest = std::max(longest, double(pass.nsecsElapsed()) / 1e6);
    }
    return longest;
}

// Tells when a widget of one object name has been painted.
class NamedPaintWatch : public QObject {
public:
    explicit NamedPaintWatch(QLatin1String name)
        : name_(name)
    {
    }
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->objectName() == name_) {
            painted = true;
        }
        return false;
    }

private:
    QLatin1String name_;
};

inline double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The resident set now, from /proc/self/statm.
inline long residentKiB()
{
    long pages = 0, resident = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The start-up of the office and its fonts peaks higher than where the process then rests: the peak
// is set back to the resident set (clear_refs 5), so a growth measured after this is the page's.
inline void resetPeakToResident()
{
    if (FILE *clear = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", clear);
        std::fclose(clear);
    }
}

inline long peakKiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Runs run() inside a QApplication with the program's fonts and plain office theme, offscreen unless
// QT_QPA_PLATFORM is set; its result is the program's.
template<class Run> int runOfficeBenchmark(int argc, char **argv, Run run)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    registerApplicationFonts();
    Theme::setApplication(withOfficeDepth(Theme::plain(DesktopPalette {})));
    return run();
}

} // namespace rarade::bench
