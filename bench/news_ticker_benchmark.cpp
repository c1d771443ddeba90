// The legislation band and the work board, 1280 wide, Arabic, offscreen unless QT_QPA_PLATFORM says
// otherwise. The band carries 40 titles from the fake office server and is moved through 300 frames
// of 16 ms, each frame painted at once: the median time per frame is printed, and the number of title
// layouts made during the frames, which should be 0 (a frame only shifts the copies). The board holds
// 200 items; each of 21 mode switches is timed from the choice to the board's first paint, and the
// median printed.
// Run by hand: news_ticker_benchmark.

// The news answer and the work items are whole JSON values.
#include <nlohmann/json.hpp>

#include "app/dashboard/home/today_work_board.h"
#include "app/dashboard/home/zeziv_news_strip.h"
#include "bench/benchmark_office.h"
#include "bench/widget_benchmark.h"
#include "tests/support/json_reply.h"

#include <QElapsedTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cstdio>
#include <vector>

namespace rarade {
namespace {

constexpr int kTitles = 40;
constexpr int kFrames = 300;
constexpr int kItems = 200;
constexpr int kSwitches = 21;

Json news()
{
    Json items = Json::array();
    for (int i = 0; i < kTitles; ++i) {
        const std::string n = std::to_string(i + 1);
        items.push_back(Json { { "title", "مرسوم سلطاني رقم " + n + "/2026 بتعديل بعض أحكام قانون العمل" },
            { "source_url", "https://qanoon.om/p/2026/rd" + n }, { "expires_at", "2026-04-01T00:00:00Z" } });
    }
    return Json { { "server_time", "2026-03-10T06:00:00Z" }, { "items", items },
        { "sync", { { "stale", false }, { "partial", false }, { "checked_at", "2026-03-10T05:00:00Z" } } } };
}

std::vector<TodayWorkItem> workItems()
{
    std::vector<TodayWorkItem> items;
    for (int i = 0; i < kItems; ++i) {
        const QDateTime at(QDate(2026, 3, 1 + i % 28), QTime(8 + i % 9, 0), Qt::UTC);
        items.push_back({ at, i % 4, i % 2 ? QStringLiteral("tasks") : QStringLiteral("sessions"),
            Json { { "id", "w" + std::to_string(i) } },
            QStringLiteral("مهمة رقم %1: إعداد مذكرة الدفاع في القضية").arg(i + 1) });
    }
    return items;
}

struct Office : bench::BenchmarkOffice {
    Office()
        : BenchmarkOffice(Json::array({ "sessions.read", "tasks.read" }), [](test::FakeOfficeServer &server) {
            server.route("GET", "/api/v1/zeziv/collected-library/recent-news", test::jsonReply(news()));
        })
    {
    }
};

void measureBand(Office &office)
{
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    window.resize(1280, 720);
    auto *layout = new QVBoxLayout(&window);
    auto *band = new ZezivNewsStrip(office.context(), &window);
    layout->addWidget(band);
    layout->addStretch(1);
    window.show();
    bench::processUntil([band] { return band->ticker().rows().rowCount() == kTitles && band->motion(); });
    // The re-timing after the first frame, then a settled band.
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
    }
    const int layoutsBefore = band->layouts();
    const int duration = band->motion()->duration();
    std::vector<double> times;
    for (int frame = 0; frame < kFrames; ++frame) {
        QElapsedTimer timer;
        timer.start();
        band->motion()->setCurrentTime((frame * 16) % duration);
        band->repaint();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("news band, %d titles, %d frames at 1280: median %.3f ms per frame (min %.3f, max %.3f), "
                "%d title layouts during the frames\n",
        kTitles, kFrames, bench::median(times), *std::min_element(times.begin(), times.end()),
        *std::max_element(times.begin(), times.end()), band->layouts() - layoutsBefore);
}

void measureBoard(Office &office)
{
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    window.resize(1280, 720);
    auto *layout = new QVBoxLayout(&window);
    auto *board = new TodayWorkBoard(office.context(),
        { .arabic = true,
            .calendarOffered = true,
            .title = QStringLiteral("أعمال المكتب اليوم"),
            .items = workItems() },
        &window);
    layout->addWidget(board);
    window.show();
    bench::processUntil([board] { return board->isVisible(); });
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
    }
    bench::PaintCounter paints;
    board->installEventFilter(&paints);
    std::vector<double> times;
    for (int round = 0; round < kSwitches; ++round) {
        const int mode = (board->mode() + 1) % 3;
        paints.paints = 0;
        QElapsedTimer timer;
        timer.start();
        board->selectMode(mode);
        bench::processUntil([&paints] { return paints.paints > 0; });
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    board->removeEventFilter(&paints);
    std::printf("work board, %d items at 1280: median %.1f ms from a mode switch to the painted board "
                "(min %.1f, max %.1f, %d switches)\n",
        kItems, bench::median(times), *std::min_element(times.begin(), times.end()),
        *std::max_element(times.begin(), times.end()), kSwitches);
}

} // namespace
} // namespace rarade

int main(int argc, char **argv)
{
    return rarade::bench::runOfficeBenchmark(argc, argv, [] {
        rarade::Office office;
        rarade::measureBand(office);
        rarade::measureBoard(office);
        return 0;
    });
}
