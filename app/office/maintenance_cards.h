#pragma once

#include <QString>

class QLabel;
class QWidget;

// The framed cards the maintenance pages list requests, events and sessions in, and their lines:
// a label, a colon and the value, the value of an id or a time kept left to right inside Arabic.
namespace rarade::maintenance {

// A framed card named name, with a column for its lines.
QWidget *card(const QString &name, QWidget *parent);
// "label: value" under the card's last line, named name.
QLabel *line(
    QWidget *card, const QString &label, const QString &value, const char *name, bool leftToRight = false);

} // namespace rarade::maintenance
