#pragma once

#include "app/core/clock.h"
#include "app/net/session/app_session.h"
#include "app/ui/page/page_context.h"
#include "tests/support/fake_office_server.h"
#include "tests/support/recording_navigator.h"
#include "tests/support/signed_in_session.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <memory>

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

} // namespace rarade::bench
