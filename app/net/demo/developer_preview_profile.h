#pragma once

#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/net/api/api_client.h"
#include "app/net/demo/developer_sandbox_client.h"

#include <QString>
#include <QStringList>

#include <memory>

// What the developer preview session is made of, apart from the session object itself: the
// principal of the role it shows, its permission check, and its client over a sandbox. The preview
// session (a variant of the signed-in session) is built from these.
namespace rarade {

// A set of permission names in the order they were first given; repeats are dropped.
QStringList previewPermissionSet(const QStringList &names);

// "user" (id "preview-user", name, the role, branch), "permissions" (the set in its order) and
// "device", in that order.
Json previewPrincipal(const QString &role, const QStringList &permissions);

// True exactly when permission is in the set, whatever the role.
bool previewCan(const QStringList &permissions, const QString &permission);

struct PreviewClientOptions {
    // The sandbox the client sends its requests to; null: a sandbox with the defaults.
    std::unique_ptr<DeveloperSandboxClient> sandbox;
    const Clock *clock = nullptr;
    TimerSource *timers = nullptr;
};

// A client over an empty in-memory vault whose requests go to the sandbox (object-storage transfers
// keep the ordinary transport: the sandbox never hands out a storage address); pointed at the
// preview host, office "preview-office" and device key "preview-device" without touching the vault,
// and without a token.
std::unique_ptr<ApiClient> makePreviewClient(PreviewClientOptions options = {});

} // namespace rarade
