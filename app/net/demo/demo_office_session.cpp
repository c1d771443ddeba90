#include "app/net/demo/demo_office_session.h"

#include "app/net/api/api_client.h"
#include "app/net/demo/demo_office_profile.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace rarade {

PublicDemoOfficeSession::PublicDemoOfficeSession(ExitCallback onExit, Options options)
    : AppSession(makeDemoOfficeClient({ .clock = options.clock, .timers = options.timers }),
        AppSession::Options { .timers = options.timers })
    , onExit_(std::move(onExit))
    , ownerPreview_(options.ownerPreview)
{
    Q_ASSERT(onExit_);
    // Set directly: no verified sign-in, so no journal binding and no capacity report.
    setPrincipal(demoOfficePrincipal(options.ownerPreview));
}

bool PublicDemoOfficeSession::can(const QString &permission) const
{
    return demoOfficeCan(permission, ownerPreview_);
}

Task<> PublicDemoOfficeSession::logout()
{
    // The opener may end this session from inside the callback: the frame keeps its own copy.
    const ExitCallback exit = onExit_;
    co_await exit();
}

} // namespace rarade

#include "moc_demo_office_session.cpp"
