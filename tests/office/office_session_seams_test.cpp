// The session's two seams for the office setup pages: the enrollment over the session's own client
// and timers, and the office network, silent unless the run gives one.
#include "app/native/office_device_backend.h"
#include "app/net/api/api_client.h"
#include "app/net/office/office_enrollment.h"
#include "app/net/session/app_session.h"
#include "tests/support/fake_office_server.h"
#include "tests/support/json_reply.h"
#include "tests/support/run_to_end.h"
#include "tests/support/signed_in_session.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace rarade {
namespace {

using test::runToEnd;

// Checks what a session offers the office setup pages: a network that finds nothing unless one is
// given through the options, and an enrollment that sends its requests through the session's
// client. Tasks are run to their end with runToEnd, and each test disposes of its session before
// leaving.
TEST(OfficeSessionSeams, WithoutANetworkTheSessionIsSilent)
{
    AppSession session(std::make_unique<ApiClient>(std::make_shared<MemoryVault>()));
    const OfficeNetwork &network = session.officeNetwork();
    ASSERT_TRUE(network.devices);
    EXPECT_TRUE(network.devices->interfaces().isEmpty());
    // Silence takes different forms: the interfaces are an empty list, the adapters throw
    // StateError, and the echo probe is null.
    EXPECT_THROW(network.devices->adapters(), StateError);
    EXPECT_FALSE(network.devices->openEchoProbe());
    ASSERT_TRUE(network.discover);
    EXPECT_TRUE(runToEnd(network.discover(u"auto"_qs)).isEmpty());
    session.dispose();
}

TEST(OfficeSessionSeams, TheGivenNetworkIsTheOneTheSessionHolds)
{
    // Declared before the session, because the lambda the session keeps refers to it and must not
    // outlive it.
    QStringList modes;
    AppSession::Options options;
    // The mode is taken by value: a coroutine may still run after its caller's argument is gone,
    // and a reference would then dangle.
    options.officeNetwork.discover = [&modes](QString mode) -> Task<QStringList> {
        modes << mode;
        co_return QStringList { u"https://office-1.local:8443"_qs };
    };
    AppSession session(std::make_unique<ApiClient>(std::make_shared<MemoryVault>()), std::move(options));
    EXPECT_EQ(runToEnd(session.officeNetwork().discover(u"wifi"_qs)),
        QStringList { u"https://office-1.local:8443"_qs });
    // The mode arrives unchanged, and a single call leads to a single search.
    EXPECT_EQ(modes, QStringList { u"wifi"_qs });
    // Still silent where nothing was given.
    EXPECT_TRUE(session.officeNetwork().devices->interfaces().isEmpty());
    session.dispose();
}

TEST(OfficeSessionSeams, TheEnrollmentChecksAHostThroughTheSessionsClient)
{
    test::FakeOfficeServer server;
    server.route("GET", "/health/live",
        test::jsonReply(Json { { "status", "alive" }, { "service", "ZIRORE VAVOZ" } }));
    ManualTime time;
    auto session = test::signedInSession(server, test::startedVault(server), test::userPrincipal(7), time);
    const Json answer
        = runToEnd(session->enrollment().inspectCandidateOfficeHost(QString::fromLatin1(server.baseUrl())));
    EXPECT_EQ(json::boolean(answer, "reachable"), true);
    // Counts this path alone, so other requests of the signed-in session do not matter; each match
    // adds 1.
    int checks = 0;
    for (const test::FakeRequest &request : server.requests()) {
        checks += request.path == "/health/live";
    }
    EXPECT_EQ(checks, 1);
    session->dispose();
}

} // namespace
} // namespace rarade
