// The developer workbench's role changes: the workbench of an owner signed in on the fake office
// server, 1280 by 720 in Arabic, its preview the program's own root and shell over the registered
// pages (their desktop chrome on fake web views); 20 role changes in turn, each from select to the
// new previewed root's first paint (median), and the peak memory growth with all 20 preview
// sessions and the trees still alive. Runs offscreen unless QT_QPA_PLATFORM says otherwise. Run by
// hand: workbench_benchmark.
#include <nlohmann/json.hpp>

#include "app/dashboard/workbench/developer_workbench.h"
#include "app/registry/application_pages.h"
#include "bench/benchmark_office.h"
#include "bench/widget_benchmark.h"
#include "tests/support/fake_chrome_view.h"
#include "tests/support/json_reply.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace rarade {
namespace {

constexpr int kChanges = 20;

int run()
{
    bench::BenchmarkOffice office(Json::array({ "platform.manage" }), [](test::FakeOfficeServer &server) {
        server.route("GET", "/api/v1/platform/developer-design", test::jsonReply(R"({"design":null})"));
    });
    ShellPages pages;
    registerApplicationPages(pages);
    test::FakeChromeViews chromes;
    pages.setChromeViewMaker(chromes.maker());

    bench::PaintCounter counter;
    const PreviewAppMaker previewApp = previewApplication(&pages);
    DeveloperWorkbenchOptions options;
    options.isArabic = true;
    options.onClose = [] {};
    options.ownerSession = office.session.get();
    options.previewApp = [&](const PageContext &context, AppSession &session, bool arabic, QWidget *parent) {
        QWidget *root = previewApp(context, session, arabic, parent);
        root->installEventFilter(&counter);
        return root;
    };
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *workbench = new DeveloperWorkbench(office.context(), std::move(options), &window);
    layout->addWidget(workbench);
    window.resize(1280, 720);
    window.show();

    const auto untilPainted = [&counter](int before) {
        QElapsedTimer limit;
        limit.start();
        bench::processUntil([&] {
            if (limit.elapsed() > 20000) {
                std::fprintf(stderr, "the preview was not painted within 20 s\n");
                std::exit(1);
            }
            return counter.paints > before;
        });
    };
    bench::processUntil([workbench] { return workbench->state().loaded(); });
    untilPainted(0);
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    bench::resetPeakToResident();
    const long before = bench::peakKiB();
    const char *roles[] = { "LAWYER", "SECRETARY", "OFFICE_OWNER" };
    std::vector<double> times;
    for (int i = 0; i < kChanges; ++i) {
        const int paints = counter.paints;
        QElapsedTimer timer;
        timer.start();
        workbench->state().select(QString::fromLatin1(roles[i % 3]));
        untilPainted(paints);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        // The retired tree goes, as it would between two choices of a person.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const long growth = bench::peakKiB() - before;
    std::printf(
        "workbench: %d role changes, select to the preview's first paint median %.1f ms (%.1f to %.1f), "
        "peak memory growth %.1f MiB with %zu preview sessions alive\n",
        kChanges, bench::median(times), *std::min_element(times.begin(), times.end()),
        *std::max_element(times.begin(), times.end()), double(growth) / 1024.0,
        workbench->state().previewSessions().size());
    return 0;
}

} // namespace
} // namespace rarade

int main(int argc, char **argv)
{
    return rarade::bench::runOfficeBenchmark(argc, argv, [] { return rarade::run(); });
}
