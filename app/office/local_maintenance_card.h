#pragma once

#include "app/core/clock.h"
#include "app/office/local_maintenance_controller.h"
#include "app/ui/page/page_controller.h"

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

// The card at the top of the owner's maintenance page that asks the installation's local
// maintenance script for the installed release and for a pending signed update. It talks to no
// server and never changes the installation.
namespace rarade {

class LocalMaintenanceCard : public QWidget {
    Q_OBJECT

public:
    LocalMaintenanceCard(
        const PageContext &context, LocalMaintenanceOptions options = {}, QWidget *parent = nullptr);

    LocalMaintenanceController &controller() const { return *controller_; }
    QPushButton *statusButton() const { return status_; }
    QPushButton *updateButton() const { return update_; }
    QProgressBar *progress() const { return progress_; }
    QLabel *messageLabel() const { return message_; }

private:
    void refresh();

    LocalMaintenanceController *controller_;
    QPushButton *status_;
    QPushButton *update_;
    QProgressBar *progress_;
    QLabel *message_;
};

} // namespace rarade
