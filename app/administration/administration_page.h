#pragma once

#include "app/ui/page/page_context.h"

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// Employee affairs: every member's own record, leave and certificates; for the office's managers
// the staff, their leave, the official holidays and the office's licences and lawyer cards. The
// panels that read on their own are made once and only moved or hidden when the hub redraws.
namespace rarade {

class AdministrationController;
class EmployeeAchievementsPanel;
class EmployeeAttendancePanel;
class OwnSalaryPanel;

class AdministrationPage : public QWidget {
    Q_OBJECT
public:
    explicit AdministrationPage(const PageContext &context, QWidget *parent = nullptr);

    AdministrationController &controller() const { return *controller_; }
    QToolButton *refreshButton() const { return refresh_; }
    QProgressBar *busyBar() const { return busy_; }
    QLabel *errorLabel() const { return error_; }
    // Null but for the owner.
    QPushButton *chooseButton() const { return choose_; }
    QPushButton *officeViewButton() const { return officeView_; }
    QPushButton *showMineButton() const { return showMine_; }
    // Null until the own record is first read.
    EmployeeAchievementsPanel *achievements() const { return achievements_; }
    OwnSalaryPanel *ownSalary() const { return salary_; }
    // Null until the own record is read or an employee is chosen.
    EmployeeAttendancePanel *attendance() const { return attendance_; }
    // The section over the office's attendance history; null while the office view is off.
    QWidget *officeAttendance() const { return history_; }
    // The section cards shown now, by object name, in order.
    QStringList shownSections() const;

private:
    void redraw();
    void placePanels();
    QWidget *chips(QWidget *parent);
    QWidget *metrics(QWidget *parent);
    QWidget *employeesSection(QWidget *parent);

    PageContext context_;
    AdministrationController *controller_;
    QToolButton *refresh_;
    QWidget *chipsHolder_ = nullptr;
    QProgressBar *busy_;
    QLabel *error_;
    QWidget *ownerRow_ = nullptr;
    QPushButton *choose_ = nullptr;
    QPushButton *officeView_ = nullptr;
    QPushButton *showMine_ = nullptr;
    EmployeeAchievementsPanel *achievements_ = nullptr;
    OwnSalaryPanel *salary_ = nullptr;
    EmployeeAttendancePanel *attendance_ = nullptr;
    // The employee the attendance panel was last given.
    std::optional<QString> attendanceOf_;
    QWidget *history_ = nullptr;
    QWidget *dynamic_;
    QVBoxLayout *dynamicColumn_;
};

} // namespace rarade
