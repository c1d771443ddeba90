#pragma once

#include "app/core/clock.h"
#include "app/core/task.h"
#include "app/net/session/app_session.h"

#include <QString>

#include <functional>

// The session of the public demo office: signed in from construction with the demo's fixed
// principal, over a client whose requests never leave the process (the demo transport answers the
// demo host's reads and refuses every write "forbidden"). Leaving the demo hands control back to
// whoever opened it, through the exit callback; nothing is told to a server.
namespace rarade {

struct PublicDemoOfficeSessionOptions {
    // The office-owner form: the owner's name and role, and the devices module's permissions.
    bool ownerPreview = false;
    // Time of the client, the demo date and the session's timers. Null: the system's.
    const Clock *clock = nullptr;
    TimerSource *timers = nullptr;
};

class PublicDemoOfficeSession : public AppSession {
    Q_OBJECT

public:
    using Options = PublicDemoOfficeSessionOptions;
    // Run when the user leaves the demo; owned by the opener.
    using ExitCallback = std::function<Task<>()>;

    explicit PublicDemoOfficeSession(ExitCallback onExit, Options options = {});

    // Exactly the demo's permissions of its form, whatever the principal's list.
    bool can(const QString &permission) const override;
    // Runs the exit callback and completes with it (its failure is the logout's); sends nothing,
    // keeps the principal, the vault and the caches, and notifies no one.
    Task<> logout() override;

private:
    ExitCallback onExit_;
    bool ownerPreview_ = false;
};

} // namespace rarade
