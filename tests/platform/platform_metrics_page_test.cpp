// The measurements page against the platform server: its two views, their missing parts and a
// failed read.
#include "app/platform/object_storage_panel.h"
#include "app/platform/platform_bars.h"
#include "app/platform/platform_metrics_page.h"
#include "app/ui/kit/shortcut_filter.h"
#include "tests/platform/platform_test_support.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace rarade {
namespace {

using test::labelNamed;
using test::processUntil;
using test::shownTexts;

// Drives the measurements page against the fake platform server and reads the outcome back through
// the object names of its child widgets. A test routes a metrics answer, opens the page, lets the
// event loop run until the controller holds a record or an error, and then checks labels, bars and
// chips. The answer has to be routed before the page opens, because opening it sends the first
// read. Switching between the two storage views works on the record already held and sends no
// request.
class MetricsPage : public test::PlatformTest {
protected:
    // Waits for a record, so it suits only answers that load. Tests that hold or fail the first
    // read call open themselves and wait for something else. The wait is an EXPECT because the
    // function returns a reference: a timeout is reported and the page is still handed back.
    PlatformMetricsPage &openLoaded(PlatformMetricsOptions options)
    {
        PlatformMetricsPage &page = open<PlatformMetricsPage>(std::move(options));
        EXPECT_TRUE(processUntil([&page] { return page.controller().record().has_value(); }));
        return page;
    }
    static PlatformMetricsOptions view(bool storage, std::optional<QString> focus = std::nullopt)
    {
        PlatformMetricsOptions options;
        options.storage = storage;
        options.focus = std::move(focus);
        return options;
    }
    static QString text(const QWidget &page, const char *name)
    {
        const QLabel *label = labelNamed(&page, name);
        return label ? label->text() : QStringLiteral("<none>");
    }
    // Accepts a chip by its "key" property or by its object name and stops after the first match,
    // so one call makes one click. A key that matches nothing is reported as a failure but does
    // not end the test.
    static void choose(PlatformMetricsPage &page, const char *key)
    {
        for (auto *chip : page.findChildren<shortcut_filter::ShortcutFilterChip *>()) {
            if (chip->property("key").toString() == QLatin1String(key)
                || chip->objectName() == QLatin1String(key)) {
                QTest::mouseClick(chip, Qt::LeftButton);
                return;
            }
        }
        ADD_FAILURE() << "no chip " << key;
    }
};

TEST_F(MetricsPage, TheStorageViewLoadsOnceAndShowsThePanelThenTheDisk)
{
    // The second argument holds the answer back until releaseAll, which gives the test time to see
    // the loading bar.
    answerMetrics(test::sampleMetrics(), true);
    PlatformMetricsPage &page = open<PlatformMetricsPage>(view(true));
    // Waits until the request has reached the server; the answer is still held, so the page is
    // surely in its loading state at the next check.
    ASSERT_TRUE(processUntil([this] { return metricsReads() == 1; }));
    EXPECT_TRUE(page.findChild<QProgressBar *>(QStringLiteral("metrics-loading"))->isVisibleTo(&page));
    server_->releaseAll();
    ASSERT_TRUE(processUntil([&page] { return page.controller().record().has_value(); }));
    EXPECT_FALSE(page.findChild<QProgressBar *>(QStringLiteral("metrics-loading"))->isVisibleTo(&page));
    EXPECT_EQ(text(page, "metrics-title"), u"Storage and consumption");
    EXPECT_EQ(page.findChildren<QWidget *>(QStringLiteral("storage-office")).size(), 2);
    EXPECT_EQ(text(page, "metrics-measured-at"), u"Measured at: 2024-03-05T21:10:00Z");

    page.showSystemDisk(true);
    EXPECT_EQ(text(page, "disk-use"), u"Used 40.0 GiB   •   Available 50.0 GiB");
    EXPECT_EQ(text(page, "disk-reserve"), u"Filesystem reserve 10.0 GiB   •   Disk capacity 100.0 GiB");
    auto *bar = page.findChild<ShareBar *>(QStringLiteral("disk-bar"));
    ASSERT_NE(bar, nullptr);
    // 40 GiB used of 100 GiB fills 0.4 of the bar. Used and available add up to 90 GiB, and the 10
    // GiB left over is the reserve.
    EXPECT_DOUBLE_EQ(bar->fill(), 0.4);
    EXPECT_EQ(bar->height(), 18);
    EXPECT_EQ(bar->colour(), Theme::of(&page).platform.indigo);
    EXPECT_EQ(text(page, "disk-forecast"), u"96 estimated days until full, based on measurement history");
    EXPECT_EQ(page.findChild<ObjectStoragePanel *>(), nullptr);
    EXPECT_EQ(metricsReads(), 1u) << "switching views reads nothing";
}

TEST_F(MetricsPage, TheSystemDiskTellsWhatItCannotMeasure)
{
    // A null use marks a row whose disk cannot be measured: the page then shows the unavailable
    // label and no bar. The reserve is total less used less free, held at zero: 1024 - 800 - 800
    // would be -576 and shows 0.0 B, while 2048 - 1024 - 512 shows 512.0 B. A forecast that is
    // absent or null gets the sentence about missing history, but 0 is a real forecast and is
    // shown as a number.
    const struct {
        const char *name;
        Json storage;
        const char *use;
        const char *reserve;
        const char *forecast;
    } cases[] = {
        { "a total of zero",
            { { "host_total_bytes", 0 }, { "host_used_bytes", 0 }, { "host_free_bytes", 0 } }, nullptr,
            nullptr,
            "A reliable depletion forecast needs measurement history; no forecast is available yet." },
        { "used and free above the total",
            { { "host_total_bytes", 1024 }, { "host_used_bytes", 800 }, { "host_free_bytes", 800 },
                { "estimated_days_until_full", nullptr } },
            "Used 800.0 B   •   Available 800.0 B", "Filesystem reserve 0.0 B   •   Disk capacity 1.0 KiB",
            "A reliable depletion forecast needs measurement history; no forecast is available yet." },
        { "a forecast of zero days",
            { { "host_total_bytes", 2048 }, { "host_used_bytes", 1024 }, { "host_free_bytes", 512 },
                { "estimated_days_until_full", 0 } },
            "Used 1.0 KiB   •   Available 512.0 B", "Filesystem reserve 512.0 B   •   Disk capacity 2.0 KiB",
            "0 estimated days until full, based on measurement history" },
    };
    for (const auto &row : cases) {
        answerMetrics({ { "storage", row.storage } });
        // Each row opens a new page after its answer is routed, so no widget of an earlier row can
        // satisfy the checks.
        PlatformMetricsPage &page = openLoaded(view(true));
        page.showSystemDisk(true);
        if (row.use) {
            EXPECT_EQ(text(page, "disk-use"), QString::fromUtf8(row.use)) << row.name;
            EXPECT_EQ(text(page, "disk-reserve"), QString::fromUtf8(row.reserve)) << row.name;
        } else {
            EXPECT_EQ(text(page, "disk-unavailable"), u"Measurement unavailable") << row.name;
            EXPECT_EQ(page.findChild<ShareBar *>(), nullptr) << row.name;
        }
        EXPECT_EQ(text(page, "disk-forecast"), QString::fromUtf8(row.forecast)) << row.name;
    }
}

TEST_F(MetricsPage, TheChipsSwitchTheViewAtOnce)
{
    answerMetrics(test::sampleMetrics());
    PlatformMetricsPage &page = openLoaded(view(true));
    // No wait follows either click: the view has to have changed by the time the click returns.
    choose(page, "system-disk");
    EXPECT_TRUE(page.systemDiskShown());
    EXPECT_NE(labelNamed(&page, "disk-use"), nullptr);
    choose(page, "office-storage");
    EXPECT_FALSE(page.systemDiskShown());
    EXPECT_NE(page.findChild<ObjectStoragePanel *>(), nullptr);
}

TEST_F(MetricsPage, TheActivityViewDrawsMonthsAgainstThePeakThenTheUsers)
{
    Json metrics = test::sampleMetrics();
    PlatformMetricsPage &page = [&]() -> PlatformMetricsPage & {
        answerMetrics(metrics);
        // The focus is given on purpose although this is the activity view. Both users are still
        // expected below, so it must filter nothing here.
        return openLoaded(view(false, QStringLiteral("abc")));
    }();
    EXPECT_EQ(text(page, "metrics-title"), u"Monthly user activity");
    EXPECT_EQ(page.findChild<ObjectStoragePanel *>(), nullptr) << "the activity view ignores the focus";
    const QList<QLabel *> months = page.findChildren<QLabel *>(QStringLiteral("activity-month"));
    ASSERT_EQ(months.size(), 2);
    EXPECT_EQ(months[0]->text(), u"2024-01 — 41 active users — 1200 events");
    const QList<ShareBar *> bars = page.findChildren<ShareBar *>(QStringLiteral("activity-month-bar"));
    ASSERT_EQ(bars.size(), 2);
    // A bar's fill is the month's events over those of the busiest month. The first month's 1200
    // events fill half, so the peak is 2400, and the month that holds it fills its bar.
    EXPECT_DOUBLE_EQ(bars[0]->fill(), 0.5);
    EXPECT_DOUBLE_EQ(bars[1]->fill(), 1.0);
    EXPECT_EQ(bars[0]->height(), 12);
    const QList<QWidget *> users = page.findChildren<QWidget *>(QStringLiteral("activity-user"));
    ASSERT_EQ(users.size(), 2);
    EXPECT_EQ(text(*users[0], "activity-user-name"), u"Salim Al Harthy");
    EXPECT_EQ(text(*users[0], "activity-user-office"), u"Al Noor Advocates");
    EXPECT_EQ(text(*users[0], "activity-user-events"), u"310 events this month");
}

TEST_F(MetricsPage, MonthsWithoutEventsDrawEmptyBars)
{
    // With no events at all the peak is zero, and a plain division would give 0/0. That is NaN,
    // which compares unequal to 0 and would fail the fill check. The second month leaves out
    // active_users, which must read as a dash, not as 0.
    answerMetrics(Json::parse(R"({"monthly_activity": [
        {"month": "2024-01", "active_users": 0, "events": 0}, {"month": "2024-02", "events": 0}]})"));
    PlatformMetricsPage &page = openLoaded(view(false));
    const QList<ShareBar *> bars = page.findChildren<ShareBar *>(QStringLiteral("activity-month-bar"));
    ASSERT_EQ(bars.size(), 2);
    for (const ShareBar *bar : bars) {
        EXPECT_EQ(bar->fill(), 0);
    }
    EXPECT_EQ(page.findChildren<QLabel *>(QStringLiteral("activity-month"))[1]->text(),
        u"2024-02 — — active users — 0 events");
}

TEST_F(MetricsPage, AFocusShowsThatOfficeAlone)
{
    answerMetrics(test::sampleMetrics());
    PlatformMetricsPage &page = openLoaded(view(true, QStringLiteral("abc")));
    const QList<QWidget *> offices = page.findChildren<QWidget *>(QStringLiteral("storage-office"));
    ASSERT_EQ(offices.size(), 1);
    EXPECT_EQ(text(*offices[0], "storage-office-name"), u"Al Noor Advocates");
    // The total over all offices is left out when a single office is in focus.
    EXPECT_EQ(labelNamed(&page, "storage-total"), nullptr);
}

TEST_F(MetricsPage, AFailedReloadKeepsTheRecordUnderItsFailure)
{
    answerMetrics(test::sampleMetrics());
    PlatformMetricsPage &page = openLoaded(view(true));
    // Two ways to fail: an error status, and a body that is valid JSON but a list where the page
    // needs an object.
    const struct {
        const char *name;
        test::FakeReply reply;
    } failures[] = {
        { "a server error", test::jsonReply(R"({"error": "metrics_down"})", 503) },
        { "a list", test::jsonReply("[]") },
    };
    // Starts at 1 for the read made on opening; each click on refresh must add exactly one.
    size_t reads = 1;
    for (const auto &failure : failures) {
        server_->route("GET", test::metricsPath, failure.reply);
        QTest::mouseClick(page.refreshButton(), Qt::LeftButton);
        ++reads;
        // Each round ends with the error cleared, so this wait cannot be met by the error of the
        // round before.
        ASSERT_TRUE(processUntil([&page] { return !page.controller().error().isEmpty(); })) << failure.name;
        EXPECT_EQ(metricsReads(), reads);
        EXPECT_EQ(text(page, "metrics-error"), u"Could not load measurements") << failure.name;
        // Both offices from the last good answer stay on the page beneath the error.
        EXPECT_EQ(page.findChildren<QWidget *>(QStringLiteral("storage-office")).size(), 2) << failure.name;
        EXPECT_TRUE(page.refreshButton()->isEnabled());
        answerMetrics(test::sampleMetrics());
        QTest::mouseClick(page.refreshButton(), Qt::LeftButton);
        ++reads;
        ASSERT_TRUE(processUntil([&page] { return page.controller().error().isEmpty(); })) << failure.name;
        // The error label is hidden, not removed, after a good read; the lookup here relies on it
        // still being in the tree.
        EXPECT_FALSE(labelNamed(&page, "metrics-error")->isVisibleTo(&page));
    }
}

TEST_F(MetricsPage, AFirstFailureShowsNoBarAndNoRecord)
{
    // The body is a valid empty object, so the status 500 alone makes this a failure.
    server_->route("GET", test::metricsPath, test::jsonReply("{}", 500));
    PlatformMetricsPage &page = open<PlatformMetricsPage>(view(false));
    // Waits for the error, since openLoaded would wait for a record that never comes.
    ASSERT_TRUE(processUntil([&page] { return !page.controller().error().isEmpty(); }));
    EXPECT_FALSE(page.findChild<QProgressBar *>(QStringLiteral("metrics-loading"))->isVisibleTo(&page));
    EXPECT_EQ(labelNamed(&page, "metrics-measured-at"), nullptr);
    EXPECT_TRUE(page.findChildren<QWidget *>(QStringLiteral("activity-user")).isEmpty());
}

TEST_F(MetricsPage, TenThousandUsersLayOutAsTheyAreScrolledTo)
{
    Json metrics = test::sampleMetrics();
    Json users = Json::array();
    for (int user = 0; user < 10000; ++user) {
        users.push_back(
            { { "name", "User " + std::to_string(user) }, { "office", "Office" }, { "events", user } });
    }
    metrics["current_month_users"] = std::move(users);
    answerMetrics(metrics);
    PlatformMetricsPage &page = openLoaded(view(false));
    // Counts the rows that exist as widgets. Building every row up front would give 10000; the
    // upper bound of 500 shows that only a part is built, and the lower one that the list is not
    // simply empty.
    const qsizetype laidOut = page.findChildren<QWidget *>(QStringLiteral("activity-user")).size();
    EXPECT_GT(laidOut, 0);
    EXPECT_LT(laidOut, 500);
}

TEST_F(MetricsPage, InArabicBothViewsReadFromTheRight)
{
    // Has to be set before the page opens in the loop below.
    language_ = "ar";
    answerMetrics(test::sampleMetrics());
    for (const bool storage : { true, false }) {
        PlatformMetricsPage &page = openLoaded(view(storage));
        // Positions are compared next, so pending layout work must be finished first.
        test::settleWidgets();
        EXPECT_TRUE(test::laidOutRightToLeft(&page)) << storage;
        if (storage) {
            EXPECT_EQ(text(page, "metrics-title"), u"التخزين والاستهلاك");
            const QList<shortcut_filter::ShortcutFilterChip *> chips
                = page.findChildren<shortcut_filter::ShortcutFilterChip *>();
            ASSERT_EQ(chips.size(), 2);
            EXPECT_TRUE(test::firstColumnOnTheRight(chips[0], chips[1]));
        } else {
            EXPECT_EQ(text(page, "metrics-title"), u"النشاط الشهري للمستخدمين");
        }
    }
}

} // namespace
} // namespace rarade
