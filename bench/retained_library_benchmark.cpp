// The legal route of a wide shell as the program registers it, on the developer preview's sandbox
// (no request leaves the process) with stand-in web views for the desktop chrome, in English (the
// library's own index): a return to "zeziv" from "cases" while the library is kept offstage, beside
// the same return where it is built again (the kept-library host replaced by one that keeps
// nothing): from the choice to the library page loaded and painted, median of 11 each; and the
// memory the kept library holds while hidden (the heap in use on "cases" with the library kept,
// less the same without it, median of 11; the shell that builds again runs first, so that caches
// filled once per process count in neither). Runs offscreen unless QT_QPA_PLATFORM says otherwise.
// Run by hand: retained_library_benchmark.
#include <nlohmann/json.hpp>

#include "app/library/collected_library_page.h"
#include "app/net/demo/developer_preview_session.h"
#include "app/registry/application_pages.h"
#include "app/registry/feature_pages.h"
#include "app/shell/launch_deep_links.h"
#include "app/shell/main_shell.h"
#include "app/shell/shell_pages.h"
#include "app/ui/fonts.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/theme.h"
#include "bench/widget_benchmark.h"
#include "tests/support/fake_chrome_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QVBoxLayout>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace rarade {
namespace {

constexpr int kRuns = 11;

bool settle(const std::function<bool()> &done)
{
    for (int turns = 0; turns < 200000 && !done(); ++turns) {
        QApplication::processEvents();
    }
    return done();
}

void drain()
{
    for (int turns = 0; turns < 50; ++turns) {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

// The heap in use: what live objects hold, which freed memory the allocator keeps does not inflate.
double heapInUseKiB()
{
    const struct mallinfo2 heap = mallinfo2();
    return double(heap.uordblks + heap.hblkhd) / 1024.0;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One wide shell over its own registry: kept says whether the library stays offstage.
class WideShell {
public:
    explicit WideShell(bool kept)
        : session_(QStringLiteral("LAWYER"),
            QStringList { QStringLiteral("zeziv.read"), QStringLiteral("cases.read") })
    {
        registerApplicationPages(pages_);
        if (!kept) {
            pages_.addHost(QStringLiteral("RetainedLibraryPanel"),
                [](const PageContext &, QWidget *parent) -> ShellHost * {
                    return wiring::panelEntrance(parent);
                });
        }
        pages_.setChromeViewMaker(views_.maker());
        window_.setLayoutDirection(Qt::LeftToRight);
        auto *layout = new QVBoxLayout(&window_);
        layout->setContentsMargins(0, 0, 0, 0);
        MainShellOptions options;
        options.deepLinks = &links_;
        shell_ = new MainShell(session_, Strings::forLanguage(false), pages_, options, &window_);
        layout->addWidget(shell_);
        window_.resize(1600, 1000);
        window_.show();
        drain();
        // The chrome's page, as a loaded one: the native page over the whole chrome.
        test::postLoadedChromePage(
            *dynamic_cast<test::FakeChromeView *>(shell_->desktop()->view()), 1600, 1000);
        drain();
    }

    // From the choice of "zeziv" to its library loaded and painted, in ms; -1 when it never was.
    double visitLibrary()
    {
        QElapsedTimer timer;
        timer.start();
        shell_->choose(QStringLiteral("zeziv"));
        library::CollectedLibraryPage *page = nullptr;
        const bool loaded = settle([&] {
            page = shell_->findChild<library::CollectedLibraryPage *>();
            return page && page->isVisible() && !page->controller().busy()
                && page->controller().items().rowCount() > 0;
        });
        if (!loaded || page->grab().isNull()) {
            return -1;
        }
        return double(timer.nsecsElapsed()) / 1e6;
    }
    void visit(const char *key)
    {
        shell_->choose(QLatin1String(key));
        drain();
    }

private:
    DeveloperPreviewSession session_;
    ShellPages pages_;
    test::FakeChromeViews views_;
    LaunchDeepLinks links_;
    QWidget window_;
    MainShell *shell_;
};

struct Figures {
    double returnMs = -1;
    double casesKiB = 0;
};

Figures measure(bool kept)
{
    WideShell shell(kept);
    std::vector<double> returns;
    std::vector<double> heap;
    // The first visit builds the library in both.
    if (shell.visitLibrary() < 0) {
        return {};
    }
    for (int run = 0; run < kRuns; ++run) {
        shell.visit("cases");
        heap.push_back(heapInUseKiB());
        const double ms = shell.visitLibrary();
        if (ms < 0) {
            return {};
        }
        returns.push_back(ms);
    }
    return { median(returns), median(heap) };
}

int run()
{
    registerApplicationFonts();
    Theme::setApplication(Theme::plain(DesktopPalette {}));
    const Figures rebuilt = measure(false);
    const Figures kept = measure(true);
    if (rebuilt.returnMs < 0 || kept.returnMs < 0) {
        std::printf("the library did not load\n");
        return 1;
    }
    std::printf(
        "return to the library from cases, choice to loaded and painted (median of %d): kept %.1f ms, "
        "built again %.1f ms; heap in use on cases: kept %.0f KiB, without it %.0f KiB (held while "
        "hidden: %.0f KiB)\n",
        kRuns, kept.returnMs, rebuilt.returnMs, kept.casesKiB, rebuilt.casesKiB,
        kept.casesKiB - rebuilt.casesKiB);
    return 0;
}

} // namespace
} // namespace rarade

int main(int argc, char **argv)
{
    return rarade::bench::runWidgetBenchmark(argc, argv, [] { return rarade::run(); });
}
