#pragma once

#include "app/core/clock.h"
#include "app/core/task.h"
#include "app/net/http/http.h"
#include "app/office/mobile_pairing_link.h"

#include <functional>
#include <memory>
#include <optional>

// A pairing link's token exchanged with its office, and the client turned to that office for the
// account's sign-in.
namespace rarade {

class AppSession;

struct MobilePairingResolveOptions {
    // A new office transport for each exchange; the system's own when empty.
    std::function<std::unique_ptr<HttpTransport>()> transport;
    TimerSource *timers = nullptr;
    // Ends the exchange wherever it is; once fired, nothing of the session changes.
    std::optional<AbortSignal> abort;
};

// POSTs the token to the link's server + "/mobile/resolve" and checks the answer whole before
// anything changes; then signs the user out, configures the client for the server and the office
// and sets the sign-in e-mail. Any failure before the sign-out leaves the session as it was.
Task<> resolveMobilePairing(AppSession &session, MobilePairing pairing, MobilePairingResolveOptions options);

} // namespace rarade
