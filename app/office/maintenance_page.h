#pragma once

#include "app/office/governance_steps.h"
#include "app/office/local_maintenance_card.h"
#include "app/ui/page/page_context.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// Remote technical maintenance under the owner's control, one page for both sides. The office
// owner (staffSide off) approves or rejects each request, consents separately to a diagnostic view,
// and closes or cancels at any time; support staff request short scoped sessions and start an
// approved one into the technical panel. The page decides no permission: the server shows only
// what the signed-in principal may see and refuses what it may not do.
namespace rarade {

class MaintenanceController;

class MaintenancePage : public QWidget {
    Q_OBJECT

public:
    MaintenancePage(const PageContext &context, bool staffSide, GovernanceSteps steps,
        LocalMaintenanceOptions localMaintenance = {}, QWidget *parent = nullptr);

    MaintenanceController &controller() const { return *controller_; }
    // The owner's local update card; null on the staff side.
    LocalMaintenanceCard *localMaintenance() const { return localMaintenance_; }

private:
    void refresh();
    void rebuild();
    QWidget *card(int row, QWidget *parent);
    void start(Task<> flow);

    PageContext context_;
    MaintenanceController *controller_;
    LocalMaintenanceCard *localMaintenance_ = nullptr;
    QPushButton *refresh_;
    QPushButton *request_ = nullptr;
    QProgressBar *busy_;
    QLabel *error_;
    QVBoxLayout *cardsPlace_;
    QWidget *cards_ = nullptr;
};

} // namespace rarade
