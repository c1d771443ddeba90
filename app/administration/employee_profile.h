#pragma once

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
class RecordListModel;

class EmployeeProfileController : public PageController {
    Q_OBJECT
public:
    // A label and its value as shown.
    using Line = std::pair<QString, QString>;

    EmployeeProfileController(PageContext context, QString employeeId, QObject *parent = nullptr);

    const QString &employeeId() const { return employeeId_; }
    bool hasAnswer() const { return answer_.has_value(); }
    const std::optional<QString> &error() const { return error_; }
    // The employee's "name", else "Employee profile".
    QString title() const;
    // Both "hr.write" and "finance.write".
    bool writer() const;
    bool ownerView() const;

    std::vector<Line> personalLines() const;
    std::vector<Line> leaveLines() const;
    std::vector<Line> salaryLines() const;
    std::vector<Line> annualLines() const;
    // Rows with "title" (the kind's label, " · " and the date), "note" and "amount" ("" for none).
    RecordListModel &events() const { return *events_; }

    void load();
    void addEntry();
    void setIncrease();
    void editSalary();
    // The salary object the editor is given: its "employee_id" and "name" filled from the page.
    Json salaryRecord() const;

private:
    Task<> loadNow();
    Task<> addEntryNow();
    Task<> setIncreaseNow(Json annual);
    Task<> editSalaryNow(Json salary);
    // The session is still the one of the first load.
    bool valid() const;
    const Json &member(const char *key) const;
    void applied(Json answer);

    QString employeeId_;
    QString path_;
    std::optional<Json> answer_;
    std::optional<QString> error_;
    RecordListModel *events_;
    struct Bound {
        RequestGuard account;
        QString userId;
    };
    std::optional<Bound> bound_;
};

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
