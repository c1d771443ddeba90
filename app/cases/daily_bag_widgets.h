#pragma once

#include <QString>

class QLabel;
class QLayout;
class QProgressBar;
class QScrollArea;
class QWidget;

// The small pieces the bag, its attachments and a case's notes are built of alike.
namespace rarade::daily_bag {

// The failure line under a page's controls, in the theme's error colour; empty until told.
QLabel *errorLine(QWidget *parent, const char *name);
// The thin bar shown while something runs.
QProgressBar *busyBar(QWidget *parent);
// A frameless area scrolling its content up and down.
QScrollArea *plainScroll(QWidget *parent);
// Takes every piece out of layout, each retired as a redraw replaces it.
void retireAll(QLayout *layout);

} // namespace rarade::daily_bag
