#pragma once

#include "app/administration/work_attendance_history_controller.h"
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
