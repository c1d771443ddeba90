#pragma once

#include "app/core/task.h"

#include <QDate>
#include <QString>

#include <optional>

class QDialog;
class QWidget;

// The one calendar that forms open to choose a day.
namespace rarade::forms {

inline const QDate firstChoosableDate(1950, 1, 1);
inline const QDate lastChoosableDate(2100, 1, 1);

// Opens a calendar dialog (object name "datePicker") over parent on shown, limited to the first day
// of 1950 to the first day of 2100; a click or Enter on a day chooses it. Completes with the day, or
// none when the calendar was closed without a choice or parent went first.
Task<std::optional<QDate>> chooseDate(QWidget *parent, QString title, QDate shown);

} // namespace rarade::forms
