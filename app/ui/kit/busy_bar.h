#pragma once

class QProgressBar;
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

} // namespace rarade
