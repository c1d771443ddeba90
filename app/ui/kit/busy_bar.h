#pragma once

class QProgressBar;
class QStackedWidget;
class QWidget;

// The bar a page shows while something runs: no end and no text.
namespace rarade {

struct BusyBarOptions {
    // The object name tests find the bar by; none when null.
    const char *name = nullptr;
    // A thin line under a page's controls rather than a bar of the style's height.
    bool thin = false;
};

QProgressBar *busyBar(QWidget *parent, BusyBarOptions options = {});

// Fills page with a stack whose first page holds only a busy bar in its middle: a page of one record
// while it loads. The caller adds the pages that follow.
QStackedWidget *loadingStack(QWidget *page, BusyBarOptions options = {});

} // namespace rarade
