/*
 * Assembles a signed-in session without a sign-in: the sandbox is built first, wrapped in a client
 * and handed to the base class, and the principal is set last.
 */
#include "app/net/demo/developer_preview_session.h"

#include "app/net/api/api_client.h"
#include "app/net/demo/developer_preview_profile.h"
#include "app/net/demo/developer_sandbox_client.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace rarade {

namespace {

// Takes the options by reference and moves only the design out, so the constructor can still read
// timers and reviewRun afterwards.
std::unique_ptr<ApiClient> previewClient(DeveloperPreviewSessionOptions &options)
{
    auto sandbox = std::make_unique<DeveloperSandboxClient>(DeveloperSandboxClient::Options {
        .design = std::move(options.design),
        .acceptReviewDecisions = options.acceptReviewDecisions,
        .clock = options.clock,
    });
    return makePreviewClient(
        { .sandbox = std::move(sandbox), .clock = options.clock, .timers = options.timers });
}

} // namespace

// permissions_ is filled before the body runs, so the principal and can() work from the same set.
DeveloperPreviewSession::DeveloperPreviewSession(
    const QString &role, const QStringList &permissions, Options options)
    : AppSession(previewClient(options), AppSession::Options { .timers = options.timers })
    , permissions_(previewPermissionSet(permissions))
    , reviewRun_(options.reviewRun)
{
    // Set directly: no verified sign-in, so no journal binding and no capacity report.
    setPrincipal(previewPrincipal(role, permissions_));
}

bool DeveloperPreviewSession::can(const QString &permission) const
{
    return previewCan(permissions_, permission);
}

} // namespace rarade

#include "moc_developer_preview_session.cpp"
