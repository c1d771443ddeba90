// The library's own index given one answer of 20 hits, then of 20 books: the median time from the
// answer handed to the page's controller (as a load hands it on arrival) to the page laid out and
// painted, book cards made, over 21 runs. The page stands on the developer preview's sandbox, so no
// request leaves the process. Runs offscreen unless QT_QPA_PLATFORM says otherwise.
// Run by hand: library_index_benchmark.

// The pages' headers hold records by value.
#include <nlohmann/json.hpp>

#include "app/library/collected_library_page.h"
#include "app/library/library_book_grid.h"
#include "app/net/demo/developer_preview_session.h"
#include "app/ui/fonts.h"
#include "app/ui/page/navigator.h"
#include "app/ui/theme.h"
#include "bench/widget_benchmark.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLayout>
#include <QPixmap>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace rarade {
namespace {

constexpr int kRuns = 21;

class NowhereNavigator final : public Navigator {
public:
    void choose(const QString &) override { }
    void open(const QString &, const PageArgs &) override { }
    void openRecord(const QString &, const QString &) override { }
};

Json answer(int run, const char *kind)
{
    Json items = Json::array();
    for (int i = 0; i < 20; ++i) {
        const std::string id = "r" + std::to_string(run) + "-" + std::to_string(i);
        items.push_back(
            Json { { "id", id }, { "title", "قانون تنظيم العمل رقم " + std::to_string(i) + "/2023" },
                { "publishing_authority", "وزارة العمل" }, { "kind", kind },
                { "status", i % 2 ? "REVIEWED" : "PENDING" }, { "text_available", i % 3 != 0 },
                { "author", "د. سالم الهنائي" }, { "edition", 2 }, { "excerpt", std::string(600, 'x') },
                { "source_url", "https://qanoon.om/p/" + id } });
    }
    return Json { { "items", items }, { "authorities", Json::array({ "وزارة العمل", "وزارة الصحة" }) },
        { "total", 400 } };
}

bool settle(const std::function<bool()> &done)
{
    for (int turns = 0; turns < 100000 && !done(); ++turns) {
        QApplication::processEvents();
    }
    return done();
}

double median(library::CollectedLibraryPage &page, const char *kind)
{
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        Json next = answer(i, kind);
        QElapsedTimer timer;
        timer.start();
        page.controller().apply(std::move(next));
        page.layout()->activate();
        QPixmap painted = page.grab();
        if (*kind == 'b') {
            auto *grid = page.findChild<library::LibraryBookGrid *>();
            if (!grid || !settle([grid] { return grid->cards().size() == 20; })) {
                std::printf("the book cards were not made\n");
                return -1;
            }
            painted = page.grab();
        }
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (painted.isNull()) {
            std::printf("the page did not paint\n");
            return -1;
        }
    }
    std::sort(times.begin(), times.end());
    return times[kRuns / 2];
}

int run()
{
    registerApplicationFonts();
    Theme::setApplication(Theme::plain(DesktopPalette {}));
    DeveloperPreviewSession session(QStringLiteral("LAWYER"), QStringList { QStringLiteral("zeziv.read") });
    NowhereNavigator navigator;
    const PageContext context(session, Strings::forLanguage(true), navigator);
    library::CollectedLibraryPage page(context);
    page.setLayoutDirection(Qt::RightToLeft);
    // Tall enough that every book's cell is in view.
    page.resize(1280, 12000);
    page.show();
    if (!settle([&page] { return !page.controller().busy(); })) {
        return 1;
    }
    const double results = median(page, "law");
    page.controller().chooseKind(QStringLiteral("book"));
    if (!settle([&page] { return !page.controller().busy(); })) {
        return 1;
    }
    const double books = median(page, "book");
    if (results < 0 || books < 0) {
        return 1;
    }
    std::printf(
        "library index, answer to painted page (median of %d): 20 results %.1f ms; 20 book cards %.1f ms\n",
        kRuns, results, books);
    return 0;
}

} // namespace
} // namespace rarade

int main(int argc, char **argv)
{
    return rarade::bench::runWidgetBenchmark(argc, argv, [] { return rarade::run(); });
}
