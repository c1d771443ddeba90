#pragma once

#include "app/administration/employee_attendance_controller.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/net/api/api_client.h"
#include "app/ui/page/page_controller.h"

#include <QDate>
#include <QString>
#include <QWidget>

#include <optional>
#include <string_view>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// One employee's timesheet for a month of office days (days in Oman): the month's hours, each
// day's hours and the shifts with their places, or one day of it. Without an employee id it is the
// signed-in member's own. The totals are the server's; the panel only picks, orders and writes them.
namespace rarade {

// A flat icon button of the attendance pieces: the glyph in the theme's primary colour, its name
// kept as the "glyph" property, since which way an arrow points is what a reader goes by.
QToolButton *attendanceIconButton(QWidget *parent, const char *name, const char *glyph, const QString &tip);

class EmployeeAttendancePanel : public QWidget {
    Q_OBJECT
public:
    EmployeeAttendancePanel(
        const PageContext &context, std::optional<QString> employeeId = {}, QWidget *parent = nullptr);

    EmployeeAttendanceController &controller() const { return *controller_; }
    void setEmployeeId(std::optional<QString> employeeId)
    {
        controller_->setEmployeeId(std::move(employeeId));
    }

    QToolButton *previousMonthButton() const { return previousMonth_; }
    QToolButton *nextMonthButton() const { return nextMonth_; }
    QToolButton *refreshButton() const { return refresh_; }
    QLabel *monthLabel() const { return month_; }
    // The two view choices: monthly report, daily view; made anew as the choice changes.
    QWidget *monthlyChoice() const;
    QWidget *dailyChoice() const;
    QWidget *dayBar() const { return dayBar_; }
    QPushButton *previousDayButton() const { return previousDay_; }
    QPushButton *nextDayButton() const { return nextDay_; }
    QLabel *dayLabel() const { return day_; }
    QProgressBar *busyBar() const { return busy_; }
    QLabel *failureLabel() const { return failure_; }
    QLabel *nameLabel() const { return name_; }
    QLabel *hoursLabel() const { return hours_; }
    QLabel *noShiftsLabel() const { return noShifts_; }
    // The month lines as shown ("2026-03-02 8:00"), and the lines themselves to click.
    QStringList dayLines() const;
    std::vector<QWidget *> dayLineWidgets() const;
    // The shift lines as shown: the moments, then the places when there are any.
    QStringList shiftLines() const;

private:
    void refreshState();
    void fillChoices();
    void fillDays();
    void fillShifts();

    PageContext context_;
    EmployeeAttendanceController *controller_;
    QToolButton *previousMonth_;
    QLabel *month_;
    QToolButton *nextMonth_;
    QToolButton *refresh_;
    QWidget *choices_;
    QWidget *dayBar_;
    QPushButton *previousDay_;
    QLabel *day_;
    QPushButton *nextDay_;
    QProgressBar *busy_;
    QLabel *failure_;
    QWidget *result_;
    QLabel *name_;
    QLabel *hours_;
    QWidget *days_;
    QVBoxLayout *daysColumn_;
    QLabel *noShifts_;
    QWidget *shifts_;
    QVBoxLayout *shiftsColumn_;
};

} // namespace rarade
