#pragma once

#include <QString>

class QLabel;
class QLayout;
class QProgressBar;
class QScrollArea;
class QWidget;

// The small pieces the bag, its attachments and a case's notes are built of alike.
namespace rarade::daily_bag {

// A wrapped label of plain text (server texts never read as markup), named when name is given; at
// the reading start of its direction when asked, whatever the text's script.
QLabel *plainLabel(
    const QString &text, QWidget *parent, const char *name = nullptr, bool readingStart = false);
// The failure line under a page's controls, in the theme's error colour; empty until told.
QLabel *errorLine(QWidget *parent, const char *name);
// The thin bar shown while something runs.
QProgressBar *busyBar(QWidget *parent);
// A frameless area scrolling its content up and down.
QScrollArea *plainScroll(QWidget *parent);
// Takes every piece out of layout, each retired as a redraw replaces it.
void retireAll(QLayout *layout);

} // namespace rarade::daily_bag
