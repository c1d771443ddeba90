// The main shell's page switch: the demo owner's shell, with "cases" registered as a list of 1,000
// raised result rows over records in memory; choose("cases") (alternating with "faq") to the end
// of the new page's first paint, median of 21, beside the same page built and painted alone, and
// their ratio: what the shell adds to a page switch (the frame, the sidebar and the decorations it
// builds again). Runs offscreen unless QT_QPA_PLATFORM says otherwise. Run by hand: shell_benchmark.
// The session and the shell hold records by value.
#include <nlohmann/json.hpp>

#include "app/core/clock.h"
#include "app/net/demo/demo_office_session.h"
#include "app/shell/launch_deep_links.h"
#include "app/shell/main_shell.h"
#include "app/shell/shell_pages.h"
#include "app/ui/fonts.h"
#include "app/ui/kit/result_lists.h"
#include "app/ui/theme.h"
#include "bench/widget_benchmark.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace rarade {
namespace {

constexpr int kRows = 1000;
constexpr int kRuns = 21;

using bench::PaintCounter;

const std::vector<Json> &records()
{
    static const std::vector<Json> rows = [] {
        std::vector<Json> out;
        for (int i = 0; i < kRows; ++i) {
            Json record = Json::object();
            record["id"] = i + 1;
            record["title"] = "القضية رقم 2024/" + std::to_string(1000 + i) + " — المحكمة الابتدائية بمسقط";
            out.push_back(std::move(record));
        }
        return out;
    }();
    return rows;
}

// The cases page of the measure: 1,000 raised rows in a scrolling column. The first row is on
// screen, so its paint is the page's.
QWidget *casesPage(QWidget *parent, PaintCounter *counter)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    auto *column = new QWidget(scroll);
    auto *layout = new QVBoxLayout(column);
    layout->setSpacing(8);
    for (const Json &record : records()) {
        auto *text = new QLabel(json::text(record, "title").value_or(QString()));
        text->setTextFormat(Qt::PlainText);
        auto *row = new RaisedResultRow(
            text, [] {}, false, false, std::nullopt, QMargins(16, 12, 16, 12), column);
        if (layout->isEmpty()) {
            row->installEventFilter(counter);
        }
        layout->addWidget(row);
    }
    scroll->setWidget(column);
    return scroll;
}

Task<> stay()
{
    co_return;
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

int run()
{
    registerApplicationFonts();
    const Theme theme = withOfficeDepth(Theme::plain(DesktopPalette {}));
    Theme::setApplication(theme);
    ManualTime time;
    PublicDemoOfficeSession session(stay, { .ownerPreview = true, .clock = &time, .timers = &time });
    PaintCounter counter;
    ShellPages pages;
    pages.addPage(u"ModulePage"_qs,
        [&counter](const PageContext &, const PageArgs &args, QWidget *parent) -> QWidget * {
            if (json::text(args, "key") == u"cases"_qs) {
                return casesPage(parent, &counter);
            }
            return new QLabel(u"—"_qs, parent);
        });
    LaunchDeepLinks links;
    MainShellOptions options;
    options.clock = &time;
    options.timers = &time;
    options.deepLinks = &links;
    options.notices = [](QWidget *, const QString &) {};
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *shell = new MainShell(session, Strings(u"ar"_qs), pages, options, &window);
    layout->addWidget(shell);
    window.resize(1280, 800);
    window.show();
    const auto settle = [] {
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents();
        }
    };
    const auto untilPainted = [&counter] {
        const int before = counter.paints;
        QElapsedTimer limit;
        limit.start();
        while (counter.paints == before) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (limit.elapsed() > 20000) {
                std::fprintf(stderr, "the page was not painted within 20 s\n");
                std::exit(1);
            }
        }
    };
    settle();

    std::vector<double> inShell;
    for (int i = 0; i <= kRuns; ++i) {
        shell->choose(u"faq"_qs);
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QElapsedTimer timer;
        timer.start();
        shell->choose(u"cases"_qs);
        untilPainted();
        if (i > 0) { // the first run warms the caches
            inShell.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    window.hide();

    std::vector<double> alone;
    for (int i = 0; i <= kRuns; ++i) {
        QWidget frame;
        frame.setLayoutDirection(Qt::RightToLeft);
        auto *frameLayout = new QVBoxLayout(&frame);
        frameLayout->setContentsMargins(0, 0, 0, 0);
        frame.resize(1280 - 272, 800 - 120);
        frame.show();
        settle();
        QElapsedTimer timer;
        timer.start();
        frameLayout->addWidget(casesPage(&frame, &counter));
        untilPainted();
        if (i > 0) {
            alone.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }

    const double shellMedian = median(inShell);
    const double aloneMedian = median(alone);
    std::printf("shell page switch to %d raised rows: median %.1f ms in the shell, %.1f ms the page alone, "
                "ratio %.2f (%d runs each)\n",
        kRows, shellMedian, aloneMedian, shellMedian / aloneMedian, kRuns);
    return 0;
}

} // namespace
} // namespace rarade

int main(int argc, char **argv)
{
    return rarade::bench::runWidgetBenchmark(argc, argv, [] { return rarade::run(); });
}
