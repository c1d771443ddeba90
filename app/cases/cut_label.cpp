/*
 * Makes a label from the shortened text, then gives it the full text to keep alongside.
 */
#include "app/cases/cut_label.h"

#include "app/ui/kit/text_cut.h"

#include <QLabel>

namespace rarade {

QLabel *cutLabel(const QString &text, QWidget *parent, PlainLabelOptions options)
{
    QLabel *label = plainLabel(text_cut::shown(text), parent, options);
    text_cut::keepFull(label, text);
    return label;
}

} // namespace rarade
