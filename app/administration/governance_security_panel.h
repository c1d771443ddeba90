#pragma once

#include "app/administration/governance_panel_controller.h"
#include "app/administration/governance_security_panel_controller.h"
#include "app/core/task.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QPushButton;

// The settings hub's panel that prepares the governance proofs: every user enrols an authenticator,
// and the office owner registers the phone that consent codes are sent to and verifies it.
namespace rarade {

class GovernanceSecurityPanel : public QWidget {
    Q_OBJECT
public:
    explicit GovernanceSecurityPanel(const PageContext &context, QWidget *parent = nullptr);

    GovernanceSecurityPanelController &controller() const { return *controller_; }
    QPushButton *mfaButton() const { return mfa_; }
    // Null for anyone but the office owner.
    QPushButton *phoneButton() const { return phone_; }

private:
    GovernanceSecurityPanelController *controller_;
    QPushButton *mfa_;
    QPushButton *phone_ = nullptr;
};

} // namespace rarade
