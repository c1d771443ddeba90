#pragma once

#include <QString>

#include <functional>

class QLabel;
class QVBoxLayout;
class QWidget;

// The framed cards the maintenance pages list requests, events and sessions in, and their lines:
// a label, a colon and the value, the value of an id or a time kept left to right inside Arabic.
namespace rarade::maintenance {

// A framed card named name, with a column for its lines.
QWidget *card(const QString &name, QWidget *parent);
// "label: value" under the card's last line, named name.
QLabel *line(
    QWidget *card, const QString &label, const QString &value, const char *name, bool leftToRight = false);

// A fresh column of rows cards named "requests", made by card and put under place in the stead of
// old (retired, may be null); parent owns it until place takes it.
QWidget *cardList(QWidget *old, QWidget *parent, QVBoxLayout *place, int rows,
    const std::function<QWidget *(int row, QWidget *parent)> &card);

} // namespace rarade::maintenance
