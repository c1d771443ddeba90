// The inheritance result view of the largest family the answers allow (every count at 30, four
// wives, 32 far-agnate groups of 30 persons): the median time from the engine's result to the view
// built, laid out and painted, over 7 runs. Runs offscreen unless QT_QPA_PLATFORM says otherwise.
// Run by hand: inheritance_result_benchmark.
#include "app/calculators/inheritance/inheritance_data.h"
#include "app/calculators/inheritance/inheritance_engine.h"
#include "app/calculators/pages/inheritance_result_view.h"
#include "app/ui/fonts.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QElapsedTimer>
#include <QLayout>
#include <QPixmap>
#include <QScrollArea>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace rarade {
namespace {

// Odd, so that index kRuns / 2 (3 of 0 to 6) is the true middle of a sorted series.
constexpr int kRuns = 7;

Json largestFamily()
{
    Json answers = newInheritance();
    answers["confirmed"] = true;
    answers["married"] = "yes";
    answers["wives"] = 4;
    for (const char *count : { "sons", "daughters", "grandsons", "granddaughters", "brothers", "sisters",
             "halfBrothers", "halfSisters", "maternal" }) {
        answers[count] = 30;
    }
    // These keys come from the engine's own table, so a row added there joins the largest family
    // without a change here.
    for (const auto &row : inheritanceDhawi()) {
        answers[row.key] = 30;
    }
    for (const char *alive :
        { "father", "mother", "grandfather", "maternalGrandmother", "paternalGrandmother" }) {
        answers[alive] = "yes";
    }
    answers["farAgnates"] = "yes";
    Json groups = Json::array();
    for (int i = 0; i < 32; ++i) {
        groups.push_back({ { "kind", "uncle" }, { "up", i % 20 }, { "down", i / 20 }, { "strength", "full" },
            { "count", 30 } });
    }
    answers["farKin"] = groups;
    answers["amount"] = 555358830965.857;
    return answers;
}

// Fonts, theme and answers are prepared once, outside the timing. Each run then takes a fresh
// window through division, building, layout and painting, and the first run that fails ends the
// benchmark with 1.
int run()
{
    registerApplicationFonts();
    Theme::setApplication(withOfficeDepth(Theme::plain(DesktopPalette {})));
    const Json answers = largestFamily();
    std::vector<double> times, divide, build;
    std::size_t rows = 0;
    for (int i = 0; i < kRuns; ++i) {
        // As the page holds it: in a scrolling window, of which one screen is painted.
        QScrollArea window;
        window.setLayoutDirection(Qt::RightToLeft);
        window.setWidgetResizable(true);
        window.resize(900, 1200);
        window.show();
        QElapsedTimer timer;
        timer.start();
        const Json result = calculateInheritance(answers);
        rows = result.at("rows").size();
        // Both marks count from the same start, so the build time is their difference: marks at 2
        // ms and 12 ms give 2 for the division and 10 for the view.
        const qint64 divided = timer.nsecsElapsed();
        // The scroll area takes ownership of the view, which is destroyed with the window at the
        // end of the run.
        window.setWidget(inheritanceResultView(result, answers, {}, nullptr));
        const qint64 built = timer.nsecsElapsed();
        // Forces the layout now; otherwise it would wait for a posted event, and no event loop
        // runs here.
        window.widget()->layout()->activate();
        // Renders synchronously into a pixmap, so the painting is over when the total is read on
        // the next line.
        const QPixmap painted = window.grab();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        divide.push_back(double(divided) / 1e6);
        build.push_back(double(built - divided) / 1e6);
        // Tested after the clock is read, so the check costs no measured time. A message that is
        // not null counts as a family that was not divided.
        if (painted.isNull() || !result.at("message").is_null()) {
            std::printf("the largest family did not divide or paint\n");
            return 1;
        }
    }
    // Each series is sorted by itself, so the three medians may come from different runs and need
    // not add up.
    for (auto *series : { &times, &divide, &build }) {
        std::sort(series->begin(), series->end());
    }
    std::printf(
        "result view of the largest family (%zu rows): median %.1f ms (division %.1f ms, view built %.1f ms, "
        "layout and one screen painted the rest), fastest %.1f ms, slowest %.1f ms\n",
        rows, times[kRuns / 2], divide[kRuns / 2], build[kRuns / 2], times.front(), times.back());
    return 0;
}

} // namespace
} // namespace rarade

int main(int argc, char **argv)
{
    // Must come before the QApplication, which picks its platform plugin while it is constructed.
    // A variable set to an empty string counts as not set.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    return rarade::run();
}
