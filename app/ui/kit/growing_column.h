#pragma once

#include <QWidget>

#include <functional>
#include <vector>

class QScrollArea;
class QVBoxLayout;

// A scrolling column of a server's entries that may run to many thousands: laying them all out at
// once freezes the window, so the column holds a first batch and adds the next each time the
// reader scrolls near its end. Every entry can still be reached, and a short list shows whole at
// once.
namespace rarade {

class GrowingColumn {
public:
    // Makes one entry's widget; the column places it.
    using Make = std::function<QWidget *()>;

    // Fills column (the layout of scroll's widget) with makes, batch at a time; a stretch that ends
    // the column stays last. The state lives on scroll and goes with it.
    static void fill(QScrollArea *scroll, QVBoxLayout *column, std::vector<Make> makes, int batch = 60);
};

} // namespace rarade
