/*
 * Tests the news band from its time and status rules up to the widget, against a fake server and a
 * clock moved by hand. strip() sets the route, builds the band, waits for its first load and lets
 * the layout settle. Later loads are brought on by changing the route and advancing the clock 60
 * seconds, in that order. The tests read the ticker's rows and status, or the band's named
 * children: zeziv-news-motion is present while the titles move and zeziv-news-scroll while they
 * are held.
 */
#include "app/dashboard/home/zeziv_news_strip.h"
#include "app/ui/theme.h"
#include "tests/dashboard/dashboard_test_support.h"

#include <gtest/gtest.h>

#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <QVariantAnimation>

namespace rarade::test {
namespace {

using namespace zeziv_ticker;

// The same instant as the server_time that news() sends, so expiry times can be compared by eye in
// both kinds of test.
const QDateTime serverNow(QDate(2026, 6, 1), QTime(9, 0), Qt::UTC);

TEST(ZezivTickerRules, ValidityTimingAndStatus)
{
    struct Case {
        Json item;
        bool valid;
    };
    // An item must expire strictly after now: 09:00:01 is valid and 09:00:00 is not. An unreadable
    // or absent expiry also makes it invalid.
    for (const Case &c : { Case { Json { { "expires_at", "2026-06-01T09:00:01Z" } }, true },
             Case { Json { { "expires_at", "2026-06-01T09:00:00Z" } }, false },
             Case { Json { { "expires_at", "soon" } }, false }, Case { Json::object(), false } }) {
        SCOPED_TRACE(c.item.dump());
        EXPECT_EQ(valid(c.item, serverNow), c.valid);
    }
    // The speed is 36 pixels a second: 1000 / 36 is 27.7778 s, rounded to 27778 ms, and 36 pixels
    // take exactly 1000 ms.
    EXPECT_EQ(motionMs(1000), 27778);
    EXPECT_EQ(motionMs(36), 1000);
    // The time is shown four hours ahead of UTC, so 05:30Z reads 09:30. With neither a check time
    // nor attention there is no line at all, rather than an empty one.
    EXPECT_EQ(statusLine(Json { { "checked_at", "2026-06-01T05:30:00Z" } }, false, true),
        QStringLiteral("Last automatic sync: 2026-06-01 09:30 • Sync needs attention"));
    EXPECT_EQ(statusLine(Json::object(), false, false), std::nullopt);
    // One of the two flags is enough: partial alone asks for attention although stale is false.
    EXPECT_TRUE(needsAttention(Json { { "sync", { { "stale", false }, { "partial", true } } } }));
    EXPECT_FALSE(needsAttention(Json { { "sync", { { "stale", false }, { "partial", false } } } }));
}

class ZezivTickerTest : public DashboardTest {
protected:
    static constexpr const char *path = "/api/v1/zeziv/collected-library/recent-news";
    void SetUp() override
    {
        DashboardTest::SetUp();
        signInAs("OFFICE_OWNER", Json { "sessions.read" });
        load(Json::object());
        // The page's own band would load beside the ones under test.
        qDeleteAll(page_->findChildren<ZezivNewsStrip *>());
    }
    // A null sync leaves the key out of the answer. That is a case of its own: the band then shows
    // no refresh button, whereas a sync object with a check time brings a status line.
    Json news(Json items, Json sync = nullptr)
    {
        Json answer { { "server_time", "2026-06-01T09:00:00Z" }, { "items", std::move(items) } };
        if (!sync.is_null()) {
            answer["sync"] = std::move(sync);
        }
        return answer;
    }
    // The default expiry is an hour after the server_time of news(), well beyond the minute that
    // tests advance. Passing null leaves expires_at out, which makes the item invalid.
    static Json title(const char *text, const char *expires = "2026-06-01T10:00:00Z")
    {
        Json item { { "title", text }, { "source_url", "https://x.om/a" } };
        if (expires) {
            item["expires_at"] = expires;
        }
        return item;
    }
    // The route has to be set before the band is built, because the band loads without being
    // asked. On a timeout the expectation is recorded and the band is still returned.
    ZezivNewsStrip &strip(FakeReply reply, int width = 1000)
    {
        server_->route("GET", path, std::move(reply));
        auto &made = static_cast<ZezivNewsStrip &>(piece(
            [this](QWidget *parent) { return new ZezivNewsStrip(page_->state().context(), parent); }, width));
        EXPECT_TRUE(processUntil([&made] { return !made.ticker().loadRunning(); }));
        settle();
        return made;
    }
};

TEST_F(ZezivTickerTest, ItemsExpireByTheServersClock)
{
    ZezivNewsStrip &band = strip(
        jsonReply(news({ title("soon", "2026-06-01T09:00:05Z"), title("later"), title("never", nullptr) })));
    // The item without an expiry is dropped on arrival, so two of the three remain.
    ASSERT_EQ(band.ticker().rows().rowCount(), 2);
    // Eight seconds pass the expiry of 09:00:05 but stay far below the 60 that other tests use to
    // bring on a load, so the row must go without a new answer.
    time_.advance(std::chrono::seconds(8));
    settle();
    ASSERT_EQ(band.ticker().rows().rowCount(), 1);
    EXPECT_EQ(band.ticker().rows().value(0, "title").toString(), QStringLiteral("later"));
}

TEST_F(ZezivTickerTest, StatusEmptyTextsAndFailure)
{
    // No items together with a partial sync reads as unavailable, not as a quiet month; the calm
    // band below gives the other text.
    ZezivNewsStrip &band = strip(jsonReply(news(Json::array(),
        { { "stale", false }, { "partial", true }, { "checked_at", "2026-06-01T05:30:00Z" } })));
    const QString status = QStringLiteral("Last automatic sync: 2026-06-01 09:30 • Sync needs attention");
    ASSERT_TRUE(child(band, "zeziv-news-refresh"));
    EXPECT_EQ(child(band, "zeziv-news-refresh")->toolTip(), status);
    EXPECT_EQ(child(band, "zeziv-news-icon")->toolTip(), status);
    EXPECT_EQ(
        labels(&band, "zeziv-news-empty"), QStringList { QStringLiteral("Legislative news unavailable") });

    ZezivNewsStrip &calm = strip(jsonReply(news(Json::array())));
    EXPECT_FALSE(child(calm, "zeziv-news-refresh"));
    EXPECT_EQ(labels(&calm, "zeziv-news-empty"),
        QStringList { QStringLiteral("Latest legislation • No new items in the last 30 days") });

    // After the 60 seconds further down the time is 09:01:00, past the 09:00:30 of the first item.
    // The failed load must keep the rows already held, while expiry still removes that one and
    // leaves the second.
    ZezivNewsStrip &failing = strip(jsonReply(news({ title("soon", "2026-06-01T09:00:30Z"), title("later") },
        { { "stale", false }, { "partial", false }, { "checked_at", "2026-06-01T05:30:00Z" } })));
    EXPECT_EQ(failing.ticker().status(), QStringLiteral("Last automatic sync: 2026-06-01 09:30"));
    server_->route("GET", path, jsonReply("{}", 500));
    time_.advance(std::chrono::seconds(60));
    EXPECT_TRUE(processUntil([&failing] { return failing.ticker().attention(); }));
    ASSERT_EQ(failing.ticker().rows().rowCount(), 1);
    EXPECT_EQ(failing.ticker().rows().value(0, "title").toString(), QStringLiteral("later"));
    // The failure marks the last sync the server told of.
    EXPECT_EQ(failing.ticker().status(), status);
}

TEST_F(ZezivTickerTest, HeldLoadsAreNeitherRepeatedNorFollowedAfterRemoval)
{
    // The held reply keeps the first load under way until releaseAll(), which gives the test time
    // to advance the clock in the middle of it.
    FakeReply held = jsonReply(news({ title("a") }));
    held.holdUntilReleased = true;
    server_->route("GET", path, held);
    // Made without a parent, so the test owns the band and deletes it itself.
    auto *band = new ZezivNewsStrip(page_->state().context());
    EXPECT_TRUE(processUntil([this] { return server_->requestCount(path) == 1; }));
    // A minute would bring the next load, but one is still waiting for its answer, so the count
    // stays at 1.
    time_.advance(std::chrono::seconds(60));
    settle();
    EXPECT_EQ(server_->requestCount(path), 1);
    // Deleted before the release, so the answer arrives when its band is gone. It must cause no
    // further request.
    delete band;
    server_->releaseAll();
    settle();
    EXPECT_EQ(server_->requestCount(path), 1);
}

TEST_F(ZezivTickerTest, TheBandMovesOnlyWhenNothingHoldsIt)
{
    ZezivNewsStrip &band = strip(jsonReply(news({ title("one"), title("two") })));
    ASSERT_TRUE(child(band, "zeziv-news-motion"));
    settle();
    ASSERT_TRUE(band.motion());
    const QWidget *area = child(band, "zeziv-news-area");
    // Two short titles do not fill the area, so the run is timed by the width of the area.
    EXPECT_EQ(band.motion()->duration(), motionMs(area->width()));
    const int layouts = band.layouts();
    // Each step tries one hold by itself. Both are then released, so the next step starts from a
    // moving band and releasing a hold that was not set has to do no harm.
    for (const char *step : { "hover", "pause" }) {
        SCOPED_TRACE(step);
        if (QLatin1String(step) == QLatin1String("hover")) {
            band.setHovered(true);
        } else {
            band.setPaused(true);
        }
        // Nothing is settled between the change and the check, so the switch between moving and
        // still must be complete when the setter returns.
        EXPECT_FALSE(child(band, "zeziv-news-motion"));
        EXPECT_TRUE(child(band, "zeziv-news-scroll"));
        band.setHovered(false);
        band.setPaused(false);
        EXPECT_TRUE(child(band, "zeziv-news-motion"));
    }
    // Holding and releasing lay the titles out again and raise the count. Moving the animation to
    // another time must not, or each frame would cost a layout.
    const int before = band.layouts();
    band.motion()->setCurrentTime(5000);
    settle();
    EXPECT_EQ(band.layouts(), before);
    EXPECT_GT(before, layouts);
}

TEST_F(ZezivTickerTest, TheRunIsRetimedWhenTheTitlesComeToFillTheArea)
{
    ZezivNewsStrip &band = strip(jsonReply(news({ title("one"), title("two"), title("three") })));
    // The titles' own widths, each plus its 56: the first of the two moving copies.
    const auto titles = [&band] {
        int sum = 0;
        for (const QWidget *item : band.findChildren<QWidget *>(QStringLiteral("zeziv-news-item"))) {
            sum += item->width();
        }
        return sum / 2;
    };
    const auto area = [&band] { return child(band, "zeziv-news-area")->width(); };
    // The area is narrower than the band by whatever stands beside it. Widening the band by the
    // missing part brings the area to 1000: an area of 940 would call for 60 more.
    band.setGeometry(0, 0, band.width() + 1000 - area(), band.height());
    settle();
    ASSERT_EQ(area(), 1000);
    ASSERT_LT(titles(), 1000);
    // The titles are narrower than the area, so the area sets the time, as in motionMs(1000).
    EXPECT_EQ(band.motion()->duration(), 27778);

    const std::string longer(60, 'x');
    server_->route("GET", path,
        jsonReply(news({ title(longer.c_str()), title(longer.c_str()), title(longer.c_str()) })));
    time_.advance(std::chrono::seconds(60));
    // The row count is tested first, so that row 0 is not read from an empty list. Waiting for the
    // new title rather than for the load to end makes sure the second answer is the one shown.
    ASSERT_TRUE(processUntil([&band, &longer] {
        return band.ticker().rows().rowCount() > 0
            && band.ticker().rows().value(0, "title").toString() == QString::fromStdString(longer);
    }));
    settle();
    ASSERT_GT(titles(), 1000);
    // Now the titles are wider than the area and set the time instead. The retimed animation must
    // also be running, not left stopped by the change.
    EXPECT_EQ(band.motion()->duration(), motionMs(titles()));
    EXPECT_EQ(band.motion()->state(), QAbstractAnimation::Running);
}

TEST_F(ZezivTickerTest, TitlesSitInTheMiddleOfTheBandMovingOrStill)
{
    ZezivNewsStrip &band = strip(jsonReply(news({ title("one"), title("two") })));
    for (const bool paused : { false, true }) {
        SCOPED_TRACE(paused ? "still" : "moving");
        band.setPaused(paused);
        settle();
        // Looked up anew in each round, because pausing replaces the layout that holds the titles.
        // The tolerance of one pixel takes up the rounding of odd heights.
        const QWidget *item = child(band, "zeziv-news-item");
        ASSERT_TRUE(item);
        EXPECT_NEAR(item->mapTo(&band, QRectF(item->rect()).center()).y(), band.height() / 2.0, 1.0);
    }
}

TEST_F(ZezivTickerTest, LabelsReadInTheLanguagesDirection)
{
    for (const char *language : { "ar", "en" }) {
        SCOPED_TRACE(language);
        // Set before the band is built, since the context handed to it carries the language.
        language_ = language;
        const bool arabic = QLatin1String(language) == QLatin1String("ar");
        server_->route(
            "GET", path, jsonReply(news({ title("مرسوم سلطاني رقم 13/2026"), title("Royal Decree") })));
        auto &band = static_cast<ZezivNewsStrip &>(
            piece([this](QWidget *parent) { return new ZezivNewsStrip(context(), parent); }, 1000));
        ASSERT_TRUE(processUntil([&band] { return band.ticker().rows().rowCount() == 2; }));
        settle();
        const QList<QToolButton *> items
            = band.findChildren<QToolButton *>(QStringLiteral("zeziv-news-item"));
        // Two titles, each in both moving copies, make four buttons.
        ASSERT_EQ(items.size(), 4);
        for (const QToolButton *item : items) {
            EXPECT_TRUE(item->text().startsWith(QStringLiteral("◆  ")));
            // The direction follows the language of the interface, not the script of the title:
            // both bands hold one Arabic and one English title, and all four buttons must agree.
            EXPECT_EQ(item->layoutDirection(), arabic ? Qt::RightToLeft : Qt::LeftToRight);
        }
        // The copies run left to right in the server's order in either language.
        EXPECT_LT(items[0]->mapTo(&band, QPoint()).x(), items[1]->mapTo(&band, QPoint()).x());
        // The announcement opens the band at its reading start.
        const int icon = child(band, "zeziv-news-icon")->mapTo(&band, QPoint()).x();
        const int area = child(band, "zeziv-news-area")->mapTo(&band, QPoint()).x();
        EXPECT_EQ(icon > area, arabic);
    }
}

TEST_F(ZezivTickerTest, TheMouseOverTheTitlesHoldsThemUntilItLeaves)
{
    ZezivNewsStrip &band = strip(jsonReply(news({ title("one"), title("two") })));
    // Moving means all three: the moving layout is there, an animation exists and it is running.
    // The null check has to come before the state is read.
    const auto moving = [&band] {
        return child(band, "zeziv-news-motion") && band.motion()
            && band.motion()->state() == QAbstractAnimation::Running;
    };
    ASSERT_TRUE(moving());
    // Through the window, as the platform delivers the pointer, so that the application itself sends
    // enter and leave.
    QWindow *handle = band.window()->windowHandle();
    const auto moveTo = [&band, handle](QPoint at) {
        QTest::mouseMove(handle, band.mapTo(band.window(), at));
        // Settled twice, so that events posted while the first round is handled are dealt with as
        // well.
        settle();
        settle();
    };
    const QWidget *area = child(band, "zeziv-news-area");
    // Kept in the band's coordinates, so the point stays usable after the titles under it are laid
    // out again.
    const QPoint centre = area->mapTo(&band, area->rect().center());
    moveTo(centre);
    EXPECT_FALSE(moving());
    EXPECT_TRUE(child(band, "zeziv-news-scroll"));
    // Held while the mouse stays over the titles laid out again under it.
    moveTo(centre + QPoint(1, 0));
    EXPECT_FALSE(moving());
    // 40 pixels below the lower edge, which is outside the band and so ends the hold.
    moveTo(QPoint(band.width() / 2, band.height() + 40));
    EXPECT_TRUE(moving());
    EXPECT_FALSE(child(band, "zeziv-news-scroll"));
}

TEST_F(ZezivTickerTest, ReducedMotionShowsOneStillRow)
{
    server_->route("GET", path, jsonReply(news({ title("one") })));
    auto &band = static_cast<ZezivNewsStrip &>(piece(
        [this](QWidget *parent) {
            Theme theme = Theme::application();
            // Set on the parent before the band is built, so the band never starts out with full
            // motion.
            theme.reducedMotion = true;
            Theme::set(parent, theme);
            return new ZezivNewsStrip(page_->state().context(), parent);
        },
        1000));
    ASSERT_TRUE(processUntil([&band] { return band.ticker().rows().rowCount() == 1; }));
    settle();
    EXPECT_FALSE(child(band, "zeziv-news-motion"));
    EXPECT_TRUE(child(band, "zeziv-news-scroll"));
    // Either outcome will do: no animation at all, or one that is not running.
    EXPECT_TRUE(!band.motion() || band.motion()->state() != QAbstractAnimation::Running);
}

TEST_F(ZezivTickerTest, AnAddressThatIsNotPublicIsNotOpened)
{
    // Replaces the https address from title() with a plain http one. The item is still listed; the
    // refusal comes at the click, as a notice.
    Json item = title("plain");
    item["source_url"] = "http://x.om";
    ZezivNewsStrip &band = strip(jsonReply(news({ item })));
    // Paused before the button is looked up, because pausing lays the titles out again and could
    // leave an earlier pointer stale.
    band.setPaused(true);
    auto *button = child<QToolButton>(band, "zeziv-news-item");
    ASSERT_TRUE(button);
    button->click();
    settle();
    EXPECT_TRUE(processUntil([this] { return notices_.contains(QStringLiteral("Could not open source")); }));
}

} // namespace
} // namespace rarade::test
