#pragma once

#include "app/core/task.h"

#include <QCalendarWidget>
#include <QDate>
#include <QString>

#include <optional>

class QDialog;
class QWidget;

// The one calendar that forms open to choose a day.
namespace rarade::forms {

inline const QDate firstChoosableDate(1950, 1, 1);
inline const QDate lastChoosableDate(2100, 1, 1);

// The month calendar of the office: weeks start on Sunday, Friday and Saturday carry the weekend
// mark, no week numbers. In Arabic it runs right to left with Arabic month and weekday names and
// the digits 0-9; otherwise it is in English.
class DayCalendar : public QCalendarWidget {
    Q_OBJECT
public:
    explicit DayCalendar(bool arabic, QWidget *parent = nullptr);

    bool arabic() const { return arabic_; }
    // The month and year over the grid, as shown: "ديسمبر 2026" or "December 2026".
    QString monthTitle() const;
    // The name over a column of days, counted from the first shown.
    QString columnTitle(int column) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void nameMonths();
    // Short weekday names where they fit over their columns, one-letter names where they would be
    // cut (an Arabic calendar on a phone's width).
    void fitDayNames();

    bool arabic_;
};

// The first and last day a picker offers.
struct DateRange {
    QDate first;
    QDate last;
};

// Opens a calendar dialog (object name "datePicker") over parent on shown, limited to range, else to
// the first day of 1950 to the first day of 2100; a click or Enter on a day chooses it. The calendar is
// Arabic when parent (else the application) reads right to left. Completes with the day, or none when the
// calendar was closed without a choice or parent went first.
Task<std::optional<QDate>> chooseDate(
    QWidget *parent, QString title, QDate shown, std::optional<DateRange> range = std::nullopt);

} // namespace rarade::forms
