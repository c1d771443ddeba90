#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/dashboard/personal/personal_calendar_controller.h"

#include <QDateTime>
#include <QDialog>
#include <QString>

#include <optional>

class QProgressBar;
class QPushButton;
class QVBoxLayout;

// The user's own appointments and notes of one day, kept private by the office server.
namespace rarade {

class UserText;

// The day's dialog (620 × 420): a row per entry, which opens its editor, and the entry to add.
class PersonalCalendarDay : public QDialog {
    Q_OBJECT
public:
    PersonalCalendarDay(const PageContext &context, QDateTime at, QWidget *parent = nullptr);

    PersonalCalendarController &controller() const { return *controller_; }

private:
    void refresh();
    void edit(std::optional<Json> entry);

    QDateTime at_;
    PersonalCalendarController *controller_;
    QProgressBar *progress_;
    QPushButton *error_;
    QVBoxLayout *rows_;
    UserText *empty_;
    QPushButton *add_;
};

// Shows the day of at (local) as a modal dialog over parent; completes when it closes.
Task<> openPersonalCalendar(QWidget *parent, PageContext context, QDateTime at);

} // namespace rarade
