#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>

// What the benchmarks of widgets share: an offscreen application unless QT_QPA_PLATFORM says
// otherwise, and a count of the paints a widget receives.
namespace rarade::bench {

// Runs run() inside a QApplication, offscreen unless QT_QPA_PLATFORM is set; its result is the
// program's.
template<class Run> int runWidgetBenchmark(int argc, char **argv, Run run)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    return run();
}

// Counts the paints of the widgets it is installed on.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return false;
    }
};

} // namespace rarade::bench
