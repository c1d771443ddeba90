// A design of 24 panels, 1280 wide, Arabic, offscreen unless QT_QPA_PLATFORM says otherwise. Two
// medians of 41 rounds: from one resize step (the design's panel "height") to the editable
// dashboard repainted, and from a new published model handed to the scope to the published
// dashboard its reader built again, repainted.
// Run by hand: design_benchmark.

#include <nlohmann/json.hpp>

#include "app/dashboard/design/design_scope.h"
#include "app/dashboard/design/developer_design.h"
#include "app/dashboard/design/editable_design_dashboard.h"
#include "app/dashboard/design/published_design_dashboard.h"
#include "app/ui/fonts.h"
#include "app/ui/theme.h"
#include "bench/benchmark_office.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace rarade {
namespace {

// Times how long a change to a design takes to reach the screen. medianMs runs a step, then turns
// the event loop until an application-wide filter sees a paint inside the widget with the given
// object name, so those names must match the ones the dashboards carry. measure applies it twice,
// each time in a window of its own: once changing a model in place, once replacing the whole model
// under a scope.
constexpr int kRounds = 41;
constexpr int kPanels = 24;
constexpr int kWidth = 1280;

// The version appears only in the titles, so two versions differ in every panel's text but not in
// layout. Widths cycle through 2 to 5: panel 1 gets 2, panel 4 gets 5, panel 5 gets 2 again.
Json design(int version)
{
    Json panels = Json::array();
    for (int at = 0; at < kPanels; ++at) {
        const std::string n = std::to_string(at + 1);
        panels.push_back(Json::object(
            { { "id", "custom-" + n }, { "title", "لوحة " + n + " · " + std::to_string(version) },
                { "content", "نص اللوحة " + n + "\nسطر ثانٍ من النص." }, { "width", 2 + at % 4 },
                { "height", 190 }, { "visible", true } }));
    }
    return Json::object({ { "panels", std::move(panels) } });
}

// Notes the first paint of a widget inside the watched one after it is armed.
class Paints : public QObject {
public:
    explicit Paints(const char *name)
        : name_(QLatin1String(name))
    {
    }
    bool painted = false;

protected:
    // Walks up from the painted widget, so a paint of any descendant counts. Returning false lets
    // the paint go on to its widget.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !painted) {
            for (auto *w = qobject_cast<QWidget *>(watched); w; w = w->parentWidget()) {
                if (w->objectName() == name_) {
                    painted = true;
                    break;
                }
            }
        }
        return false;
    }

private:
    QString name_;
};

template<class Step> double medianMs(const char *watched, Step step)
{
    std::vector<double> times;
    for (int round = 0; round < kRounds; ++round) {
        // Drains what the previous round left pending, so that an old repaint does not end this
        // round early.
        QApplication::processEvents();
        Paints paints(watched);
        qApp->installEventFilter(&paints);
        QElapsedTimer timer;
        timer.start();
        step(round);
        // Has no time limit: a step that causes no paint under the watched name keeps this loop
        // running. The clock is read after processEvents returns, so the painting itself is
        // included.
        while (!paints.painted) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        qApp->removeEventFilter(&paints);
    }
    std::sort(times.begin(), times.end());
    // With 41 sorted times this is index 20, with 20 values on either side.
    return times[times.size() / 2];
}

QWidget *window()
{
    auto *shown = new QWidget;
    shown->setLayoutDirection(Qt::RightToLeft);
    shown->resize(kWidth, 720);
    (new QVBoxLayout(shown))->setContentsMargins(0, 0, 0, 0);
    return shown;
}

// As the approved dashboard reads the design: a published dashboard built again on every
// announcement of the scope above it.
class PublishedReader : public QWidget {
public:
    explicit PublishedReader(QWidget *parent)
        : QWidget(parent)
        , reader_(this, [this] { build(); })
    {
        setObjectName(QStringLiteral("published-reader"));
        (new QVBoxLayout(this))->setContentsMargins(0, 0, 0, 0);
        build();
    }

private:
    void build()
    {
        // Hiding takes the old board out of the layout at once, while its deletion waits for the
        // event loop.
        if (board_) {
            board_->hide();
            board_->deleteLater();
        }
        board_ = new PublishedDesignDashboard(reader_.design(), {}, false, this);
        layout()->addWidget(board_);
        board_->show();
    }
    DesignReader reader_;
    QWidget *board_ = nullptr;
};

int measure()
{
    double resize = 0;
    {
        // Declared before the window so that it is destroyed after the dashboard that points to
        // it.
        DeveloperDesign model(design(0));
        std::unique_ptr<QWidget> shown(window());
        shown->layout()->addWidget(new EditableDesignDashboard(&model, {}, true, shown.get()));
        shown->show();
        resize = medianMs("editable-design-dashboard", [&model](int round) {
            // Alternates between 183 and 197, starting from 190, so every round really changes the
            // height.
            model.panel(QStringLiteral("custom-1"), "height", 190 + (round % 2 ? 7 : -7));
        });
    }
    double published = 0;
    {
        std::unique_ptr<QWidget> shown(window());
        auto *scope = new DesignScope(shown.get());
        scope->setChild(new PublishedReader(scope));
        shown->layout()->addWidget(scope);
        shown->show();
        std::unique_ptr<DeveloperDesign> current;
        published = medianMs("published-reader", [&](int round) {
            auto next = std::make_unique<DeveloperDesign>(design(round + 1));
            next->setPublished();
            scope->setDesign(next.get());
            // The old model goes only after the scope has its successor, and deleteLater keeps it
            // valid for the rest of the step.
            if (current) {
                current.release()->deleteLater();
            }
            current = std::move(next);
        });
        // current is destroyed before shown, so the scope must drop its pointer first.
        scope->setDesign(nullptr);
    }
    std::printf("design of %d panels at %d, Arabic: median %.1f ms from one resize step to the editable "
                "dashboard repainted; median %.1f ms from a new published model to the published dashboard "
                "rebuilt and repainted (%d rounds each)\n",
        kPanels, kWidth, resize, published, kRounds);
    return 0;
}

} // namespace
} // namespace rarade

int main(int argc, char **argv)
{
    return rarade::bench::runOfficeBenchmark(argc, argv, [] { return rarade::measure(); });
}
