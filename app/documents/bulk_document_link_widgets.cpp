/*
 * Makes a push button, gives it a style variant and appends it to the caller's column.
 */
#include "app/documents/bulk_document_link_widgets.h"

#include "app/ui/kit/common_widgets.h"
#include "app/ui/theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace rarade::documents::link_page_widgets {

QPushButton *button(QWidget *parent, QBoxLayout *column, const QString &name, const QIcon &icon,
    const QString &text, const char *variant)
{
    auto *button = new QPushButton(icon, text, parent);
    button->setObjectName(name);
    setButtonVariant(button, variant);
    auto *row = new QHBoxLayout;
    row->addWidget(button);
    // The stretch takes the spare width, so the button keeps its own width instead of filling the
    // row.
    row->addStretch();
    column->addLayout(row);
    return button;
}

} // namespace rarade::documents::link_page_widgets
