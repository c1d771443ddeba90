/*
 * Builds the parts of a preview session: a permission set without repeats, the principal that
 * shows it, and a client whose transport is the sandbox. The principal is made from the same
 * cleaned set that the session keeps for its permission check.
 */
#include "app/net/demo/developer_preview_profile.h"

#include "app/net/session/token_vault.h"

#include <nlohmann/json.hpp>

namespace rarade {

QStringList previewPermissionSet(const QStringList &names)
{
    QStringList set;
    for (const QString &name : names) {
        // Keeps the first occurrence, so "a", "b", "a" becomes "a", "b". The search is linear,
        // which suits short lists.
        if (!set.contains(name)) {
            set.append(name);
        }
    }
    return set;
}

Json previewPrincipal(const QString &role, const QStringList &permissions)
{
    Json user = Json::object();
    user["id"] = "preview-user";
    user["name"] = "حساب معاينة تجريبي";
    user["role"] = json::toStd(role);
    user["branch"] = "main";
    Json names = Json::array();
    for (const QString &permission : previewPermissionSet(permissions)) {
        names.push_back(json::toStd(permission));
    }
    Json device = Json::object();
    device["device_type"] = "computer";
    Json principal = Json::object();
    principal["user"] = std::move(user);
    principal["permissions"] = std::move(names);
    principal["device"] = std::move(device);
    return principal;
}

bool previewCan(const QStringList &permissions, const QString &permission)
{
    return permissions.contains(permission);
}

std::unique_ptr<ApiClient> makePreviewClient(PreviewClientOptions options)
{
    ApiClient::Options clientOptions;
    // The clock reaches only the sandbox made here; a sandbox passed in keeps the clock it was
    // built with, so the caller gives both the same one.
    clientOptions.client = options.sandbox ? std::move(options.sandbox)
                                           : std::make_unique<DeveloperSandboxClient>(
                                               DeveloperSandboxClient::Options { .clock = options.clock });
    clientOptions.clock = options.clock;
    clientOptions.timers = options.timers;
    auto client = std::make_unique<ApiClient>(std::make_shared<MemoryVault>(), std::move(clientOptions));
    client->setInProcessAddress(
        previewOrigin(), QStringLiteral("preview-office"), QStringLiteral("preview-device"));
    return client;
}

} // namespace rarade
