// The list page's table with 1,000 rows: the median time from a model reset (the records converted
// into cells included) to the table painted, over 31 resets of 1,000 rows by 1,000 others, and the heap the
// 1,000 rows add (records, cells and the view's state). Runs offscreen unless QT_QPA_PLATFORM says otherwise.
// Run by hand: list_page_benchmark. Target: a median under 16 ms (one frame).
#include "app/ui/fonts.h"
#include "app/ui/kit/list_page.h"
#include "app/ui/page/paged_list_controller.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/theme.h"
#include "bench/widget_benchmark.h"
#include "tests/support/recording_navigator.h"
#include "tests/support/signed_in_session.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTableView>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace rarade {
namespace {

constexpr int kRows = 1000;
constexpr int kRuns = 31;

std::vector<Json> records(int run)
{
    std::vector<Json> out;
    out.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        Json record = Json::object();
        record["id"] = i + 1;
        record["name"] = "موكل رقم " + std::to_string(i + 1) + " / run " + std::to_string(run);
        record["case_number"] = "2024/" + std::to_string(1000 + i);
        record["court"] = i % 2 == 0 ? "المحكمة الابتدائية بمسقط" : "Primary Court, Sohar";
        record["amount_baisa"] = qint64(i) * 12345;
        record["created_at"] = "2024-03-10T08:30:00Z";
        out.push_back(std::move(record));
    }
    return out;
}

std::vector<ColumnSpec> columns()
{
    return {
        ColumnSpec { .key = "name", .header = QStringLiteral("name") },
        ColumnSpec { .key = "case_number", .header = QStringLiteral("fileNumber") },
        ColumnSpec { .key = "court", .header = QStringLiteral("court") },
        ColumnSpec { .key = "amount_baisa",
            .header = QStringLiteral("amount"),
            .format =
                [](const Json &record) {
                    const qint64 baisa = json::integer(record, "amount_baisa").value_or(0);
                    return QVariant(
                        QStringLiteral("%1.%2").arg(baisa / 1000).arg(baisa % 1000, 3, 10, QLatin1Char('0')));
                },
            .alignment = Qt::AlignTrailing | Qt::AlignVCenter },
        ColumnSpec { .key = "created_at", .header = QStringLiteral("date") },
    };
}

Task<std::optional<ListAnswer>> nothing(ListQuery, AbortSignal)
{
    co_return ListAnswer {};
}

using bench::PaintCounter;

size_t heapInUse()
{
    malloc_trim(0);
    return mallinfo2().uordblks;
}

int run()
{
    registerApplicationFonts();
    const Theme theme = withOfficeDepth(Theme::plain(DesktopPalette {}));
    Theme::setApplication(theme);
    const Strings strings(QStringLiteral("ar"));
    // A page's context over a session signed in at the fake server on loopback; the list itself
    // loads from memory.
    test::FakeOfficeServer server;
    ManualTime time;
    test::RecordingNavigator navigator;
    auto session = test::signedInSession(server, test::startedVault(server), test::userPrincipal(7), time);
    const PageContext context(*session, strings, navigator, { .clock = &time, .timers = &time });
    RecordListModel model(columns(), strings);
    PagedListController controller(context, model, &nothing);
    ListPage page(controller, strings, {});
    Theme::set(&page, theme);
    page.setLayoutDirection(Qt::RightToLeft);
    page.resize(1200, 800);
    page.show();
    controller.open();
    QTableView *table = page.table();
    PaintCounter counter;
    table->viewport()->installEventFilter(&counter);
    const auto untilPainted = [&] {
        const int before = counter.paints;
        while (counter.paints == before) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
    };
    // Settled, empty and painted before the first measure.
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
    }

    // Each reset replaces 1,000 shown rows by 1,000 others, as a page change does.
    model.reset(records(-1));
    untilPainted();
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        std::vector<Json> rows = records(run);
        QElapsedTimer timer;
        timer.start();
        model.reset(std::move(rows));
        untilPainted();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());

    // With no rows the page shows its empty state; the table is painted again once rows return.
    model.clear();
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
    }
    const size_t empty = heapInUse();
    model.reset(records(kRuns));
    untilPainted();
    const size_t full = heapInUse();

    std::printf(
        "list page table, %d rows: median %.2f ms from model reset to painted (min %.2f, max %.2f, %d "
        "runs; target < 16 ms)\n",
        kRows, times[times.size() / 2], times.front(), times.back(), kRuns);
    std::printf("heap the %d rows add: %.1f KiB (%.0f bytes a row)\n", kRows, double(full - empty) / 1024.0,
        double(full - empty) / kRows);
    return 0;
}

} // namespace
} // namespace rarade

int main(int argc, char **argv)
{
    return rarade::bench::runWidgetBenchmark(argc, argv, [] { return rarade::run(); });
}
