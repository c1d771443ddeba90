#pragma once

#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/net/api/api_client.h"

#include <QString>
#include <QStringList>

#include <memory>

// What the public demo office session is made of, apart from the session object itself: its fixed
// permission set and principal, its permission check, and its client over the demo transports. The
// demo session (a variant of the signed-in session) is built from these.
namespace rarade {

// The five read permissions of the demo, in order; the owner form adds "devices.manage" and
// "devices.read" after them.
const QStringList &demoOfficePermissions(bool ownerPreview = false);

// The principal of the demo: "user" (id, name, role, branch), "device", "permissions", in that order.
// The owner form differs in the user's name and role and its permissions.
Json demoOfficePrincipal(bool ownerPreview);

// The demo's permission check: membership in demoOfficePermissions of the form, whatever the
// principal.
bool demoOfficeCan(const QString &permission, bool ownerPreview = false);

struct DemoOfficeClientOptions {
    // Time of the client and the demo date of its transports. Null: the system's.
    const Clock *clock = nullptr;
    TimerSource *timers = nullptr;
};

// A client over an empty in-memory vault whose requests and object-storage transfers go to two
// separate demo transports; pointed at the demo host and office "00000" without touching the
// vault, with no device key, installation secret or token.
std::unique_ptr<ApiClient> makeDemoOfficeClient(const DemoOfficeClientOptions &options = {});

} // namespace rarade
