#pragma once

#include <QString>

class QDialog;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace rarade {

class PageContext;

// A dialog over host, deleted when closed, in the context's direction, whose body is a column that
// scrolls; the caller adds below it in layout.
struct ScrollingDialog {
    QDialog *dialog;
    QVBoxLayout *layout;
    QScrollArea *scroll;
    QWidget *content;
    QVBoxLayout *column;
};
ScrollingDialog scrollingDialog(
    QWidget *host, const PageContext &context, const char *name, const QString &title);

} // namespace rarade
