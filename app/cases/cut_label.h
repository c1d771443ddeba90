#pragma once

#include "app/ui/kit/plain_label.h"

#include <QString>

class QLabel;
class QWidget;

// The registers' labels of a server's text: a text of megabytes would freeze the page while it is
// laid out, so only its start is, and the label keeps the whole for its tooltip.
namespace rarade {

QLabel *cutLabel(const QString &text, QWidget *parent, PlainLabelOptions options = {});

} // namespace rarade
