#pragma once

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

class RecordListModel;

namespace timesheet {

// The earliest day the panel's own buttons reach.
inline const QDate firstDay(2000, 1, 1);

// Whole hours (not held to 24), ":" and the minutes in two digits; nothing, a text or a negative
// number count as 0 seconds.
QString duration(const Json *seconds);
// YYYY-MM-DD.
QString dateKey(const QDate &day);
// The first of the day's month: YYYY-MM-01.
QString monthKey(const QDate &day);
// Whether the shift runs into `day`. The server writes office-local times as texts, so they are
// compared as texts: a start before the next midnight, and no end or an end after this midnight.
bool overlapsDay(const Json &shift, const QDate &day);
// `selected` moved by `months`, its day of month held to the target month's last day, and office
// today in place of a day after it.
QDate changeMonth(const QDate &selected, int months, const QDate &officeToday);
// A clock-in or clock-out ("started_local", "ended_local") as "YYYY-MM-DD HH:MM"; "—" when it is
// absent, not a text or too short.
QString shiftMoment(const Json &shift, std::string_view key);

} // namespace timesheet

// A flat icon button of the attendance pieces: the glyph in the theme's primary colour, its name
// kept as the "glyph" property, since which way an arrow points is what a reader goes by.
QToolButton *attendanceIconButton(QWidget *parent, const char *name, const char *glyph, const QString &tip);

class EmployeeAttendanceController : public PageController {
    Q_OBJECT
public:
    EmployeeAttendanceController(
        PageContext context, std::optional<QString> employeeId = {}, QObject *parent = nullptr);

    QDate officeToday() const;
    const QDate &selected() const { return selected_; }
    bool daily() const { return daily_; }
    const std::optional<QString> &employeeId() const { return employeeId_; }
    // From the month's answer; empty without one.
    QString employeeName() const;
    // "Monthly hours: …" or, in the daily view, "Daily hours: …" of the selected day.
    QString hoursLine() const;
    // The text in place of the shifts when there are none to show.
    QString noShiftsText() const;
    // The month's days in date order: "day" (its key) and "hours".
    RecordListModel &days() const { return *days_; }
    // The shifts of the view in the server's order: "started", "ended" (local moments) and "places".
    RecordListModel &shifts() const { return *shifts_; }

    bool canPreviousMonth() const;
    bool canNextMonth() const;
    bool canPreviousDay() const;
    bool canNextDay() const;

    // Reads the selected month again; only the newest read is applied.
    void load();
    // Reads only when the day lies in another month than the selected one.
    void selectDay(const QDate &day);
    void changeMonth(int months);
    void setDaily(bool daily);
    // The hub's chosen employee: the month is read again, the day and the view stay.
    void setEmployeeId(std::optional<QString> employeeId);
    // A month line clicked: its day in the daily view, unless it is not a day up to office today.
    void openDay(int row);

private:
    Task<> read(int generation, QString month, RequestGuard account);
    void applied(Json answer);
    // The shift lines of the view and day now selected.
    void fillShifts();

    std::optional<QString> employeeId_;
    QDate selected_;
    bool daily_ = false;
    int generation_ = 0;
    std::optional<Json> answer_;
    RecordListModel *days_;
    RecordListModel *shifts_;
};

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
