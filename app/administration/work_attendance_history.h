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

class QLabel;
class QProgressBar;
class QToolButton;
class QVBoxLayout;

// The office's work shifts of one office day (a day in Oman), a page at a time: who worked each,
// and when and where it was started and ended, with the place's name and coordinates. The owner
// steps from day to day, picks a day from a calendar and pages through the day.
namespace rarade {

class Pager;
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

class WorkAttendanceHistory : public QWidget {
    Q_OBJECT
public:
    explicit WorkAttendanceHistory(const PageContext &context, QWidget *parent = nullptr);

    WorkAttendanceHistoryController &controller() const { return *controller_; }
    QToolButton *refreshButton() const { return refresh_; }
    QWidget *dayBar() const { return dayBar_; }
    QToolButton *previousDayButton() const { return previousDay_; }
    // The calendar over the day's full date.
    QToolButton *dayButton() const { return dayButton_; }
    QToolButton *nextDayButton() const { return nextDay_; }
    QProgressBar *busyBar() const { return busy_; }
    QLabel *errorLabel() const { return error_; }
    QLabel *emptyLabel() const { return empty_; }
    Pager *pager() const { return pager_; }
    // Each shift card's texts in order: who, the start's heading and details, the end's.
    QStringList cardTexts(int card) const;
    int cardCount() const;

private:
    void refreshState();
    void fillCards();

    PageContext context_;
    WorkAttendanceHistoryController *controller_;
    QToolButton *refresh_;
    QWidget *dayBar_;
    QToolButton *previousDay_;
    QToolButton *dayButton_;
    QToolButton *nextDay_;
    QProgressBar *busy_;
    QLabel *error_;
    QLabel *empty_;
    QWidget *cards_;
    QVBoxLayout *cardsColumn_;
    Pager *pager_;
};

} // namespace rarade
