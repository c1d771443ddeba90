// The daily bag of 3,000 items (1,000 each of bag activities, tasks and hearings, all in this week)
// from the fake office server on loopback, Arabic, 1280 wide: the median from making the page to
// its loaded list painted over 5 opens, the median from a keystroke in the search field to the
// painted list over 21 keystrokes, and printing the whole bag: its time, the
// longest turn of the event loop meanwhile and the peak memory it adds. Offscreen unless
// QT_QPA_PLATFORM says otherwise. Run by hand: daily_bag_benchmark.

// The headers below hold records by value.
#include <nlohmann/json.hpp>

#include "app/cases/daily_bag_page.h"
#include "bench/benchmark_office.h"
#include "tests/support/json_reply.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QUrlQuery>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace rarade {
namespace {

constexpr int kEach = 1000;
constexpr int kKeystrokes = 21;
constexpr int kOpens = 5;

// One list in pages of 100 with its total; the activities with the day.
void serve(test::FakeOfficeServer &server, const char *path, const Json &items, bool day)
{
    std::vector<QByteArray> pages;
    for (size_t first = 0; first < items.size(); first += 100) {
        Json slice = Json::array();
        for (size_t i = first; i < first + 100 && i < items.size(); ++i) {
            slice.push_back(items[i]);
        }
        Json answer { { "items", slice }, { "total", items.size() } };
        if (day) {
            answer["day"] = "2026-01-01";
        }
        pages.push_back(json::compact(answer));
    }
    server.route("GET", QByteArray("/api/v1") + path, [pages](const test::FakeRequest &request) {
        const int page
            = QUrlQuery(QString::fromLatin1(request.query)).queryItemValue(QStringLiteral("page")).toInt();
        if (page < 1 || page > int(pages.size())) {
            return test::jsonReply(R"({"items":[],"total":0})");
        }
        return test::jsonReply(pages[size_t(page - 1)]);
    });
}

// Days of the week on show (Sunday 2025-12-28 to Saturday 2026-01-03).
std::string dayOf(int i)
{
    return QDate(2025, 12, 28).addDays(i % 7).toString(Qt::ISODate).toStdString();
}

void routes(test::FakeOfficeServer &server)
{
    Json activities = Json::array(), tasks = Json::array(), hearings = Json::array();
    for (int i = 0; i < kEach; ++i) {
        const std::string n = std::to_string(i);
        activities.push_back(Json { { "kind", "task" }, { "id", "a" + n }, { "title", "متابعة ملف رقم " + n },
            { "number", "2026/" + n }, { "due_at", dayOf(i) }, { "court", "المحكمة الابتدائية بمسقط" } });
        tasks.push_back(Json { { "id", "t" + n }, { "title", "Task " + n }, { "assignee_id", "7" },
            { "status", "open" }, { "due_at", dayOf(i + 3) } });
        hearings.push_back(Json { { "id", "h" + n }, { "case_id", "c" + std::to_string(i % 200) },
            { "case_number", "2025/" + n }, { "lawyer_id", "7" }, { "status", "scheduled" },
            { "scheduled_at", dayOf(i + 5) + "T05:00:00Z" }, { "needs_decision", i % 3 == 0 } });
    }
    serve(server, "/daily-bag/activities", activities, true);
    serve(server, "/tasks", tasks, false);
    serve(server, "/sessions", hearings, false);
}

Task<> keep(QByteArray *into, QByteArray pdf)
{
    *into = std::move(pdf);
    co_return;
}

int measure()
{
    bench::BenchmarkOffice office(
        Json::array({ "tasks.read", "sessions.read", "tasks.write", "sessions.write" }), routes);
    QByteArray printed;
    DailyBagPageOptions options;
    options.lifecycle = [](QObject *, std::function<void(Qt::ApplicationState)>) {};
    options.print = [&printed](QWidget *, QString, QByteArray pdf) { return keep(&printed, std::move(pdf)); };
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    window.resize(1280, 900);
    window.show();
    // Opening: from the page's making to its first loaded list painted, the last of the opens kept.
    std::vector<double> opens;
    DailyBagPage *page = nullptr;
    for (int i = 0; i < kOpens; ++i) {
        delete page;
        bench::NamedPaintWatch opened(QLatin1String("bag-list"));
        QElapsedTimer timer;
        timer.start();
        page = new DailyBagPage(office.context(), options, &window);
        page->resize(1280, 900);
        page->show();
        bench::processUntil(
            [&] { return !page->controller().loading() && !page->controller().day().isEmpty(); });
        opened.painted = false;
        qApp->installEventFilter(&opened);
        page->update();
        bench::processUntil([&] { return opened.painted; });
        qApp->removeEventFilter(&opened);
        opens.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    if (page->controller().itemCount() != 3 * kEach || !page->controller().error().isEmpty()) {
        std::fprintf(stderr, "the bag holds %d items: %s\n", page->controller().itemCount(),
            page->controller().error().toStdString().c_str());
        return 1;
    }
    bench::NamedPaintWatch watch(QLatin1String("bag-list"));
    qApp->installEventFilter(&watch);
    const QString typed = QStringLiteral("متابعة ملف");
    std::vector<double> keystrokes;
    for (int i = 0; i < kKeystrokes; ++i) {
        // Type the next letter of the text, or take the text away and start again.
        const qsizetype length = page->searchField()->text().size();
        watch.painted = false;
        QElapsedTimer timer;
        timer.start();
        if (length < typed.size()) {
            page->searchField()->insert(typed.mid(length, 1));
        } else {
            page->searchField()->clear();
        }
        bench::processUntil([&] { return watch.painted; });
        keystrokes.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    page->searchField()->clear();
    bench::processUntil([&] { return watch.painted; });
    qApp->removeEventFilter(&watch);

    // Twice: the first print also adds the two fonts to the font database.
    for (const char *which : { "first", "second" }) {
        printed.clear();
        bench::resetPeakToResident();
        const long before = bench::peakKiB();
        QElapsedTimer timer;
        timer.start();
        page->printButton()->click();
        const double clicked = double(timer.nsecsElapsed()) / 1e6;
        const double longest = std::max(clicked, bench::processUntil([&] { return !printed.isEmpty(); }));
        const double printing = double(timer.nsecsElapsed()) / 1e6;
        const long grown = bench::peakKiB() - before;
        std::printf(
            "daily bag of %d items, 1280 wide, Arabic: open to painted list median %.0f ms (%d opens); "
            "keystroke to painted list median %.1f ms (%d "
            "keystrokes); %s print of all %.0f ms, longest event-loop turn %.0f ms (the click %.0f ms), "
            "peak memory growth %.1f MiB, PDF %.0f KiB\n",
            3 * kEach, bench::median(opens), kOpens, bench::median(keystrokes), kKeystrokes, which, printing,
            longest, clicked, double(grown) / 1024, double(printed.size()) / 1024);
    }
    return 0;
}

} // namespace
} // namespace rarade

int main(int argc, char **argv)
{
    return rarade::bench::runOfficeBenchmark(argc, argv, [] { return rarade::measure(); });
}
