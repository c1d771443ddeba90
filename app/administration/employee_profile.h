#pragma once

#include "app/administration/employee_profile_controller.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/net/api/api_client.h"
#include "app/ui/page/page_controller.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// One employee's file: personal and job data, the leave balance, the monthly salary with this
// month's bonuses, deductions and net, the annual increase and the history of HR entries. A user
// who may write both HR and finance data adds entries, sets the increase and edits the salary here;
// the office owner also sees the employee's timesheet and certificates.
namespace rarade {

class EmployeeAchievementsPanel;
class EmployeeAttendancePanel;
class EmployeeProfilePage : public QWidget {
    Q_OBJECT
public:
    EmployeeProfilePage(const PageContext &context, QString employeeId, QWidget *parent = nullptr);

    EmployeeProfileController &controller() const { return *controller_; }
    QToolButton *refreshButton() const { return refresh_; }
    QProgressBar *busyBar() const { return busy_; }
    // The first load's failure, which loads again.
    QPushButton *retryButton() const { return retry_; }
    // A reload's failure above the sections.
    QLabel *errorLabel() const { return error_; }
    // Null unless the office owner is signed in.
    EmployeeAchievementsPanel *achievements() const { return achievements_; }
    EmployeeAttendancePanel *attendance() const { return attendance_; }
    // The titled sections as shown, "achievements" for the certificates (the timesheet, just before
    // them, is attendance()), each its title and lines; every write button by its object name.
    QStringList sectionTitles() const;
    QStringList lines(const QString &sectionTitle) const;
    QPushButton *button(const char *name) const;

private:
    void fillSections();
    QWidget *section(const QString &title, const std::vector<EmployeeProfileController::Line> &lines,
        const std::function<void(QWidget *, QVBoxLayout *)> &more = {});
    QPushButton *writeButton(
        QWidget *parent, const char *name, const QString &text, void (EmployeeProfileController::*action)());

    PageContext context_;
    EmployeeProfileController *controller_;
    QToolButton *refresh_;
    QProgressBar *busy_;
    QPushButton *retry_;
    QLabel *error_;
    QWidget *sections_;
    QVBoxLayout *sectionsColumn_;
    EmployeeAchievementsPanel *achievements_ = nullptr;
    EmployeeAttendancePanel *attendance_ = nullptr;
};

} // namespace rarade
