#pragma once

#include "app/administration/governance_panel_controller.h"
#include "app/core/task.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

// The two governance set-up flows of the settings hub's security panel: an authenticator's enrolment,
// and the office owner's phone for consent codes with its proof and verification.
namespace rarade {

// Runs the panel's two actions over it. Each shows its failures, in its dialogs or as a notice, and
// passes none on; a step that ends after the panel has gone, or is hidden, ends the action quietly.
class GovernanceSecurityPanelController : public GovernancePanelController {
    Q_OBJECT
public:
    // What the server issued for the authenticator: shown once, in the enable dialog.
    struct MfaSetup {
        QString uri;
        QString secret;
    };

    GovernanceSecurityPanelController(PageContext context, QWidget *panel);

    // The setup dialog (password only), then the enable dialog with the issued secret.
    void configureMfa();
    // The phone (office owner only), a proof bound to it, its registration and the code sent to it.
    void configureContact();

    // Whether the issued secret is held: only while the enable dialog is open.
    bool holdsSetup() const { return setup_->has_value(); }

private:
    Task<> configureMfaNow();
    Task<> configureContactNow();

    // Shared with the setup dialog's submit, which fills it.
    std::shared_ptr<std::optional<MfaSetup>> setup_;
};

} // namespace rarade
