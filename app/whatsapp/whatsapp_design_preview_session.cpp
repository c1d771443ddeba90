/*
 * Builds a session for the design preview that is signed in as an office owner without asking a
 * server. The constructor gives the base a client made around DesignPreviewClient, then sets a
 * principal built by hand. The permissions in that principal and the answers of can() come from
 * the same office-owner set, so the two agree.
 */
#include "app/whatsapp/whatsapp_design_preview_session.h"

#include "app/net/api/api_client.h"
#include "app/net/demo/developer_preview_profile.h"
#include "app/net/session/office_role_permissions.h"
#include "app/whatsapp/design_preview_client.h"

#include <nlohmann/json.hpp>

namespace rarade {

namespace {

const std::set<QString> &ownerPermissions()
{
    return officeRolePermissions().at(QStringLiteral("OFFICE_OWNER"));
}

Json previewOwner()
{
    Json permissions = Json::array();
    for (const QString &name : ownerPermissions()) {
        permissions.push_back(json::toStd(name));
    }
    Json user { { "id", WhatsAppDesignPreviewSession::previewUserId },
        { "name", "مكتب المحاماة · معاينة تجريبية" }, { "role", "OFFICE_OWNER" }, { "branch", "main" } };
    return Json { { "user", std::move(user) }, { "permissions", std::move(permissions) },
        { "device", { { "device_type", "computer" } } } };
}

} // namespace

// The same clock goes to the sample client and to the client around it, so both tell one time.
WhatsAppDesignPreviewSession::WhatsAppDesignPreviewSession(Options options)
    : AppSession(makePreviewClient({ .sandbox = std::make_unique<detail::DesignPreviewClient>(options.clock),
                     .clock = options.clock,
                     .timers = options.timers }),
        AppSession::Options { .timers = options.timers })
{
    // Set directly: there is no sign-in and no "/auth/me".
    setPrincipal(previewOwner());
}

bool WhatsAppDesignPreviewSession::can(const QString &permission) const
{
    return ownerPermissions().contains(permission);
}

} // namespace rarade

#include "moc_whatsapp_design_preview_session.cpp"
