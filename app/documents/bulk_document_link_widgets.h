#pragma once

#include "app/ui/typography.h"

#include <QIcon>
#include <QString>

class QBoxLayout;
class QColor;
class QLabel;
class QPushButton;
class QWidget;

// The widgets the bulk linking page and the print packet page build alike.
namespace rarade::documents::link_page_widgets {

// A button of the style sheet's variant ("outlined", "filled", "text") added to column on a row of
// its own, at the reading-start edge.
QPushButton *button(QWidget *parent, QBoxLayout *column, const QString &name, const QIcon &icon,
    const QString &text, const char *variant);

} // namespace rarade::documents::link_page_widgets
