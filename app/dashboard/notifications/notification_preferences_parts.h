#pragma once

#include "app/ui/kit/common_widgets.h"
#include "app/ui/typography.h"

#include <QString>

class QProgressBar;
class QScrollArea;
class QVBoxLayout;
class QWidget;

// The pieces the notification choices and the push settings pages are both made of.
namespace rarade::notification_parts {

// A running progress bar without text.
QProgressBar *runningBar(const char *name, QWidget *parent);
// A frameless scroll area over page's width and the spaced column inside it, which the caller fills.
QScrollArea *scrollingColumn(QWidget *page, QVBoxLayout **column);

} // namespace rarade::notification_parts
