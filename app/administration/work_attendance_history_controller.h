#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/net/api/api_client.h"
#include "app/ui/page/page_controller.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <QWidget>

#include <optional>
#include <string_view>

// The loading of the office's work shifts of one office day, a page at a time, as rows: who worked
// each, and when and where it started and ended.
namespace rarade {

class RecordListModel;

namespace work_attendance {

// The earliest day offered.
inline const QDate firstDay(2000, 1, 1);

// The UI language's date and time forms, with digits 0-9 in Arabic too.
QString fullDate(const QDate &day, bool arabic);
QString shortDate(const QDate &day, bool arabic);
QString timeOfDay(const QTime &time, bool arabic);

// One end of a shift ("start" or "end"): the place's name, " · ", the Oman date and time of the
// instant, and on the next line its latitude and longitude; "—" without an instant or a place.
QString eventDetails(const Json &shift, std::string_view prefix, bool arabic);

} // namespace work_attendance

class WorkAttendanceHistoryController : public PageController {
    Q_OBJECT
public:
    explicit WorkAttendanceHistoryController(PageContext context, QObject *parent = nullptr);

    QDate officeToday() const;
    const QDate &day() const { return day_; }
    int page() const { return page_; }
    bool hasMore() const { return hasMore_; }
    bool loading() const { return loading_; }
    const std::optional<QString> &error() const { return error_; }
    // The day's shifts in the server's order: "who", "start" and "end" as shown.
    RecordListModel &shifts() const { return *shifts_; }

    bool canPreviousDay() const { return !loading_ && day_ > work_attendance::firstDay; }
    bool canNextDay() const { return !loading_ && day_ < officeToday(); }

    // Reads that page of the day (the day shown when none); ignored while a read runs. Another day
    // drops the shown day's shifts at once and starts on page 1.
    void load(int page, std::optional<QDate> day = std::nullopt);
    void refresh() { load(page_); }
    void stepDay(int days) { load(1, day_.addDays(days)); }
    // Opens the calendar, from the first day offered to office today, and reads the day chosen.
    void chooseDay();

private:
    Task<> read(int page, QString day, RequestGuard account);
    Task<> chooseDayNow();

    QDate day_;
    int page_ = 1;
    bool hasMore_ = false;
    bool loading_ = false;
    std::optional<QString> error_;
    RecordListModel *shifts_;
};

} // namespace rarade
