// Pictures of the work board in its three modes and of the legislation band moving and paused, in
// Arabic and in English, at the launcher's width and a narrow one. Without RARADE_SCREENSHOT_DIR the
// test does nothing.
#include "app/dashboard/home/today_work_board.h"
#include "app/dashboard/home/zeziv_news_strip.h"
#include "app/ui/theme.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QVBoxLayout>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

class WorkBoardScreenshots : public test::ScreenshotTest { };

TEST_F(WorkBoardScreenshots, ThreeModesAndAMovingAndPausedBand)
{
    // Both items expire a month after the server's own time, and the sync is neither stale nor
    // partial, so the band has two current entries to show. One title is English and the other
    // Arabic, so each picture contains text against its reading direction.
    server_->route("GET", "/api/v1/zeziv/collected-library/recent-news",
        jsonReply(Json { { "server_time", "2026-01-01T08:00:00Z" },
            { "items",
                { { { "title", "Royal Decree 12/2026 amending the Labour Law" },
                      { "source_url", "https://x.om/1" }, { "expires_at", "2026-02-01T00:00:00Z" } },
                    { { "title", "مرسوم سلطاني رقم 13/2026 بإصدار قانون التحكيم" },
                        { "source_url", "https://x.om/2" }, { "expires_at", "2026-02-01T00:00:00Z" } } } },
            { "sync",
                { { "stale", false }, { "partial", false }, { "checked_at", "2026-01-01T07:00:00Z" } } } }));
    // Whole hours in January 2026, in the local time of the machine.
    const auto at = [](int day, int hour) { return QDateTime(QDate(2026, 1, day), QTime(hour, 0)); };
    // One item for each lane from 0 to 3, spread over 1, 3 and 4 January.
    const std::vector<TodayWorkItem> items {
        { at(1, 9), 0, QStringLiteral("tasks"), Json::object(),
            QStringLiteral("Appeal memo for case 214/2025") },
        { at(1, 11), 1, QStringLiteral("sessions"), Json::object(),
            QStringLiteral("Hearing: Muscat Primary Court") },
        { at(3, 10), 2, QStringLiteral("tasks"), Json::object(), QStringLiteral("Draft the lease contract") },
        { at(4, 12), 3, QStringLiteral("tasks"), Json::object(),
            QStringLiteral("File the power of attorney") },
    };
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        // Taken after the language is set, because direction and titles below are read from it.
        const PageContext page = context();
        for (const int width : { 1280, 700 }) {
            // The window lives for one pass and owns the band and the board through their parent,
            // so both are deleted with it.
            QWidget window;
            // This bare window stands outside any page, so theme and direction have to be given to
            // it by hand.
            Theme::set(&window, Theme::application());
            window.setLayoutDirection(page.direction());
            window.resize(width, 720);
            auto *layout = new QVBoxLayout(&window);
            auto *band = new ZezivNewsStrip(page, &window);
            layout->addWidget(band);
            auto *board = new TodayWorkBoard(page,
                { .arabic = page.isArabic(),
                    .calendarOffered = true,
                    .title = page.isArabic() ? QStringLiteral("أعمال المكتب اليوم")
                                             : QStringLiteral("Office work today"),
                    .items = items },
                &window);
            layout->addWidget(board);
            layout->addStretch(1);
            window.show();
            // The news arrives through the event loop; without this wait the band could be
            // pictured empty.
            ASSERT_TRUE(processUntil([band] { return band->ticker().rows().rowCount() == 2; }));
            // Language and width make each name unique, as in work_board_mode0_ar_1280. With three
            // modes and one paused band this gives 16 pictures in all.
            const QString suffix = QStringLiteral("_%1_%2").arg(QLatin1String(language)).arg(width);
            for (int mode = 0; mode < 3; ++mode) {
                board->selectMode(mode);
                // The size animation is moved to a fixed time, so the picture does not depend on
                // how fast the machine runs.
                board->sizeAnimation()->setCurrentTime(140);
                // Handling one event can post another, for instance when a layout changes, so
                // several rounds are run before the picture.
                for (int i = 0; i < 5; ++i) {
                    QApplication::processEvents();
                }
                // There may be no motion to place, so the pointer is checked first. A third of the
                // way through, the band is caught in the middle of its movement, at the same point
                // in each run.
                if (band->motion()) {
                    band->motion()->setCurrentTime(band->motion()->duration() / 3);
                }
                save(window, QStringLiteral("work_board_mode%1").arg(mode) + suffix);
            }
            // Paused only after the mode pictures, which need the moving band. This last picture
            // shows the band alone, without the board.
            band->setPaused(true);
            QApplication::processEvents();
            save(*band, QStringLiteral("news_band_paused") + suffix);
        }
    }
}

} // namespace
} // namespace rarade
