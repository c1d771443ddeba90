#pragma once

#include "app/core/clock.h"
#include "app/net/demo/preview_design.h"
#include "app/net/session/app_session.h"

#include <QString>
#include <QStringList>

#include <memory>

// The developer preview's session: the application as a given role with a given permission set
// sees it, signed in from construction, over a client whose requests go to the sandbox (canned
// reads, hearing decisions when allowed, read-only refusals), so no request leaves the process.
namespace rarade {

struct DeveloperPreviewSessionOptions {
    // Handed to the sandbox: the design being edited (read only), and whether hearing decisions
    // are recorded.
    std::shared_ptr<const PreviewDesign> design;
    bool acceptReviewDecisions = false;
    // The run that rehearses recording a court decision from the lawyer's home.
    bool reviewRun = false;
    // Time of the client, the sandbox and the session's timers. Null: the system's.
    const Clock *clock = nullptr;
    TimerSource *timers = nullptr;
};

class DeveloperPreviewSession : public AppSession {
    Q_OBJECT

public:
    using Options = DeveloperPreviewSessionOptions;

    DeveloperPreviewSession(const QString &role, const QStringList &permissions, Options options = {});

    // The permission set given at construction, in its order without repeats.
    const QStringList &permissions() const { return permissions_; }
    // Membership in the given set, whatever the role.
    bool can(const QString &permission) const override;
    // Started for the court decision review run: the home offers a sample hearing to decide.
    bool reviewRun() const { return reviewRun_; }

private:
    QStringList permissions_;
    bool reviewRun_;
};

} // namespace rarade
