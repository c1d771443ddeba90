#pragma once

#include <QDate>
#include <QString>

class QDialog;
class QWidget;

// The one calendar that forms open to choose a day.
namespace rarade::forms {

inline const QDate firstChoosableDate(1950, 1, 1);
inline const QDate lastChoosableDate(2100, 1, 1);

// A calendar dialog (object name "datePicker") over parent, opening on shown, limited to the first
// day of 1950 to the first day of 2100; a click or Enter on a day accepts it. Not yet opened.
QDialog *datePicker(QWidget *parent, const QString &title, QDate shown);
// The day selected in a picker made by datePicker.
QDate pickedDate(const QDialog *picker);

} // namespace rarade::forms
