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

// The loading of one employee's (or the member's own) timesheet for a month: the day rows and shift
// rows as the panel draws them, the month and day chosen, and the reading of the server's shifts.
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

} // namespace rarade
