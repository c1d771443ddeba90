#pragma once

#include <QString>

class QBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

// The scrolling column of rows and the pager under it that the list pages of this layer share.
namespace rarade::ui {

struct PagedList {
    QScrollArea *scroll = nullptr;
    // Rows go in before its last item, a stretch that keeps them at the top.
    QVBoxLayout *rows = nullptr;
    QPushButton *previous = nullptr;
    QLabel *pageLabel = nullptr;
    QPushButton *next = nullptr;
};

// Adds the scrolling column (stretching) and the centred pager to layout, with widgets owned by parent.
PagedList addPagedList(
    QBoxLayout *layout, QWidget *parent, const QString &previousText, const QString &nextText);

} // namespace rarade::ui
