// The library's HTML catalogue in the real web engine on the developer preview's library: from a
// new panel to its first render (the loading paint, when its cover goes) and to the catalogue
// painted with its rows (median of 11, beside the first, which starts the engine too); and the
// memory the panel adds with its render process, beside the desktop chrome's page in a view of its
// own (the RSS of the program's process tree, before and with each up). Runs offscreen unless
// QT_QPA_PLATFORM says otherwise. Run by hand: library_catalogue_benchmark.
// The session and its answers are whole JSON values.
#include <nlohmann/json.hpp>

#include "app/library/library_html_panel.h"
#include "app/net/demo/developer_preview_session.h"
#include "app/registry/web_chrome/web_engine_chrome_view.h"
#include "app/registry/web_chrome/web_engine_process.h"
#include "app/ui/page/navigator.h"
#include "bench/process_memory.h"
#include "bench/widget_benchmark.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QWidget>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace rarade {
namespace {

constexpr int kRuns = 11;

class NowhereNavigator final : public Navigator {
public:
    void choose(const QString &) override { }
    void open(const QString &, const PageArgs &) override { }
    void openRecord(const QString &, const QString &) override { }
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void spinUntil(const std::function<bool()> &done, const char *what)
{
    QElapsedTimer limit;
    limit.start();
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (limit.elapsed() > 60000) {
            std::fprintf(stderr, "%s did not come within 60 s\n", what);
            std::exit(1);
        }
    }
}

// Lets the engine's processes start and settle before memory is read.
void settle()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 1500) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
}

// The resident memory of this process and of every process under it, in KiB.
qint64 processTreeKiB()
{
    qint64 total = 0;
    for (const auto &[pid, kib] : bench::processTree()) {
        total += kib;
    }
    return total;
}

int run()
{
    ManualTime time;
    DeveloperPreviewSession session(u"OFFICE_OWNER"_qs, { u"zeziv.read"_qs, u"cases.read"_qs });
    NowhereNavigator navigator;
    PageContextOptions options;
    options.clock = &time;
    options.timers = &time;
    options.notices = [](QWidget *, const QString &) {};
    const PageContext context(session, Strings(u"ar"_qs), navigator, options);

    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    window.resize(1280, 800);
    window.show();

    std::vector<double> toRender;
    std::vector<double> toCatalogue;
    double firstRender = 0;
    for (int i = 0; i <= kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        LibraryHtmlPanelOptions panelOptions;
        panelOptions.maker = WebEngineChromeView::maker();
        auto panel = std::make_unique<LibraryHtmlPanel>(context, std::move(panelOptions), &window);
        panel->resize(window.size());
        panel->show();
        const LibraryHtmlPanelController &state = panel->controller();
        spinUntil([&state] { return state.rendered() || state.failureText(); }, "the first render");
        const double renderMs = double(timer.nsecsElapsed()) / 1e6;
        spinUntil([&state] { return state.statusText() == u"فهرس المكتب"_qs || state.failureText(); },
            "the catalogue painted");
        if (state.failureText()) {
            std::fprintf(stderr, "the catalogue failed: %s\n", qPrintable(*state.failureText()));
            return 1;
        }
        const double catalogueMs = double(timer.nsecsElapsed()) / 1e6;
        if (i == 0) {
            firstRender = renderMs;
        } else {
            toRender.push_back(renderMs);
            toCatalogue.push_back(catalogueMs);
        }
    }
    std::printf(
        "catalogue panel: first %.0f ms to its first render (engine start included); then median %.0f ms "
        "to the first render, %.0f ms to the catalogue painted with its rows (%d runs)\n",
        firstRender, median(toRender), median(toCatalogue), kRuns);

    // Memory: nothing shown, then the panel alone, then the chrome's page alone.
    settle();
    const qint64 bare = processTreeKiB();
    qint64 withPanel = 0;
    {
        LibraryHtmlPanelOptions panelOptions;
        panelOptions.maker = WebEngineChromeView::maker();
        LibraryHtmlPanel panel(context, std::move(panelOptions), &window);
        panel.resize(window.size());
        panel.show();
        spinUntil([&panel] { return panel.controller().statusText() == u"فهرس المكتب"_qs; }, "the catalogue");
        settle();
        withPanel = processTreeKiB();
    }
    settle();
    const qint64 bareAgain = processTreeKiB();
    qint64 withChrome = 0;
    {
        QFile page(u":/assets/desktop/zirorevavoz-runtime.html"_qs);
        if (!page.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "the chrome's page is not among the resources\n");
            return 1;
        }
        WebEngineChromeView view(&window);
        view.widget()->resize(window.size());
        view.widget()->show();
        bool ready = false;
        QObject::connect(&view, &ChromeWebView::posted, &window,
            [&ready](const QString &message) { ready = ready || message.contains(u"\"ready\""_qs); });
        view.load(QString::fromUtf8(page.readAll()));
        spinUntil([&ready] { return ready; }, "the chrome's ready");
        settle();
        withChrome = processTreeKiB();
    }
    std::printf("memory added with its render process: catalogue panel %lld MiB (%lld MiB before it), the "
                "chrome's page %lld MiB (%lld MiB before it)\n",
        (long long)((withPanel - bare) / 1024), (long long)(bare / 1024),
        (long long)((withChrome - bareAgain) / 1024), (long long)(bareAgain / 1024));
    return 0;
}

} // namespace
} // namespace rarade

int main(int argc, char **argv)
{
    rarade::prepareWebEngineProcess();
    return rarade::bench::runWidgetBenchmark(argc, argv, [] { return rarade::run(); });
}
