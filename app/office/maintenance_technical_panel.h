#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/office/maintenance_technical_controller.h"
#include "app/ui/page/page_result.h"
#include "app/ui/strings.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// The page a support staff member works in once an approved maintenance session has started: the
// session's technical sections read with its maintenance token and the staff member's proof, the
// proof renewed, and a separate diagnostic view asked of the owner. Nothing is read until a section
// is picked.
namespace rarade {

class MaintenanceTechnicalPanel : public QWidget, public PageResult {
    Q_OBJECT

public:
    MaintenanceTechnicalPanel(const PageContext &context, GovernanceSteps steps, Json request,
        QString sessionId, QString maintenanceToken, QString initialProof, QWidget *parent = nullptr);

    MaintenanceTechnicalController &controller() const { return *controller_; }

private:
    void refresh();
    // A button of the row, disabled while a read runs; flow makes the task it starts.
    QPushButton *button(const QString &text, const QString &name, std::function<Task<>()> flow);

    PageContext context_;
    MaintenanceTechnicalController *controller_;
    std::vector<QPushButton *> buttons_;
    QProgressBar *busy_;
    QLabel *error_;
    QVBoxLayout *dataPlace_;
    QWidget *shown_ = nullptr;
};

} // namespace rarade
