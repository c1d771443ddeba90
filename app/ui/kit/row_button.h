#pragma once

#include <QString>

class QBoxLayout;
class QIcon;
class QPushButton;
class QWidget;

namespace rarade {

// A button of the style sheet's variant ("outlined", "filled", "text") added to column on a row of
// its own, at the reading-start edge.
QPushButton *rowButton(QWidget *parent, QBoxLayout *column, const QString &name, const QIcon &icon,
    const QString &text, const char *variant);

} // namespace rarade
