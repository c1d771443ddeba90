#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

// What the benchmarks that run the whole program on the demo office share: the machine's load,
// spinning the event loop until something holds, the window as the screen shows it, the paints
// reaching some of its widgets, and medians.
namespace rarade::bench {

inline QByteArray load()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray("unknown");
}

inline void spinUntil(const std::function<bool()> &done, const char *what, int limitMs = 120000)
{
    QElapsedTimer limit;
    limit.start();
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (limit.elapsed() > limitMs) {
            std::fprintf(stderr, "%s did not come within %d s\n", what, limitMs / 1000);
            std::exit(1);
        }
    }
}

inline void spinFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    spinUntil([&clock, ms] { return clock.elapsed() >= ms; }, "a pause");
}

inline QImage grabWindow(QWidget &window)
{
    if (QScreen *screen = window.screen(); screen && window.windowHandle()) {
        const QImage shot = screen->grabWindow(window.winId()).toImage();
        if (!shot.isNull() && shot.width() > 1) {
            return shot;
        }
    }
    return window.grab().toImage();
}

// The first and the last paint, on the clock given, of the widgets accepted.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(const QElapsedTimer &clock)
        : clock_(clock)
    {
        qApp->installEventFilter(this);
    }
    ~PaintWatch() override { qApp->removeEventFilter(this); }

    void watch(std::function<bool(const QWidget &)> accepts)
    {
        accepts_ = std::move(accepts);
        first = -1;
        last = -1;
    }

    qint64 first = -1;
    qint64 last = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && accepts_ && watched->isWidgetType()
            && accepts_(*static_cast<QWidget *>(watched))) {
            last = clock_.nsecsElapsed();
            if (first < 0) {
                first = last;
            }
        }
        return false;
    }

private:
    const QElapsedTimer &clock_;
    std::function<bool(const QWidget &)> accepts_;
};

struct Spread {
    double median = 0;
    double low = 0;
    double high = 0;
};

inline Spread spread(std::vector<double> values)
{
    if (values.empty()) {
        return {};
    }
    std::sort(values.begin(), values.end());
    return { values[values.size() / 2], values.front(), values.back() };
}

} // namespace rarade::bench
