#pragma once

#include "app/administration/employee_certificates_controller.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/net/api/api_client.h"
#include "app/ui/page/page_controller.h"

#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// The certificates and achievements of one employee, a page at a time, each with an optional file
// attached. Without an employee id they are the signed-in user's own, who adds them and attaches the
// files; with one they are read only, but for saving an attachment.
namespace rarade {

class Pager;
class EmployeeAchievementsPanel : public QWidget {
    Q_OBJECT
public:
    EmployeeAchievementsPanel(
        const PageContext &context, std::optional<QString> employeeId = {}, QWidget *parent = nullptr);

    EmployeeAchievementsController &controller() const { return *controller_; }
    // Null in employee mode.
    QPushButton *addButton() const { return add_; }
    QProgressBar *busyBar() const { return busy_; }
    QPushButton *retryButton() const { return retry_; }
    QLabel *errorLabel() const { return error_; }
    QLabel *emptyLabel() const { return empty_; }
    Pager *pager() const { return pager_; }
    // The rows' titles and their buttons, in order; a button a row lacks is left out.
    QStringList titles() const;
    std::vector<QToolButton *> attachButtons() const;
    std::vector<QToolButton *> saveButtons() const;

private:
    void refreshState();
    void fillRows();

    PageContext context_;
    EmployeeAchievementsController *controller_;
    QPushButton *add_ = nullptr;
    QProgressBar *busy_;
    QPushButton *retry_;
    QLabel *error_;
    QLabel *empty_;
    QWidget *rows_;
    QVBoxLayout *rowsColumn_;
    Pager *pager_;
};

} // namespace rarade
