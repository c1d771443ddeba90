#pragma once

#include <functional>

class QScrollArea;
class QVBoxLayout;
class QWidget;

// The library's lists of cards, drawn anew as their rows change and grown as the reader scrolls.
namespace rarade {

// Draws a list's cards anew in a column of `scroll`: box (the last drawing, or null) goes and a new
// one named `name` takes its place in holder, filled with count cards as the reader scrolls.
void refillCards(QScrollArea *scroll, QVBoxLayout *holder, QWidget *&box, const char *name, int count,
    const std::function<QWidget *(int row, QWidget *parent)> &make);

} // namespace rarade
