/*
 * Builds a push button in a style variant and seats it in a row of its own, where the trailing
 * stretch keeps it from filling the column's width.
 */
#include "app/ui/kit/row_button.h"

#include "app/ui/theme.h"

#include <QBoxLayout>
#include <QPushButton>

namespace rarade {

QPushButton *rowButton(QWidget *parent, QBoxLayout *column, const QString &name, const QIcon &icon,
    const QString &text, const char *variant)
{
    auto *button = new QPushButton(icon, text, parent);
    button->setObjectName(name);
    setButtonVariant(button, variant);
    auto *row = new QHBoxLayout;
    row->addWidget(button);
    row->addStretch();
    column->addLayout(row);
    return button;
}

} // namespace rarade
