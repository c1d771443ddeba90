// The owner home's insights: what each panel shows for the records it is handed, where the disk
// card stands, the months chosen and kept across a refresh, the grid's columns and the Arabic
// layout.
#include "app/platform/object_storage_panel.h"
#include "app/platform/owner/owner_dashboard_insights.h"
#include "app/platform/platform_bars.h"
#include "app/ui/kit/flow_grid.h"
#include "app/ui/kit/shortcut_filter.h"
#include "app/ui/theme.h"
#include "tests/platform/platform_test_support.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QPushButton>

#include <algorithm>
#include <memory>

namespace rarade {
namespace {

using test::settleWidgets;

// Hosts the insights block alone, without a dashboard around it. Tests write records as JSON,
// which hand() reads into the types the block takes, and then compare what the panels show. Calls
// to the navigate option are collected in navigated_ in the order they come.
class Insights : public test::PlatformTest {
protected:
    // Builds a new block on each call, so choices made in an earlier one, such as the months, are
    // lost. Use hand() to refresh the block that is open. A test that needs another language must
    // set language_ first, because the context is taken here.
    OwnerDashboardInsights &show(const Json *overview, const Json *metrics, int width = 1280)
    {
        OwnerInsightsOptions options;
        options.navigate = [this](const QString &key) { navigated_ << key; };
        const PageContext shown = context();
        insights_ = std::make_unique<OwnerDashboardInsights>(shown, std::move(options));
        // The block is a window of its own here and has no parent to take a direction from, so it
        // is given one.
        insights_->setLayoutDirection(shown.direction());
        hand(overview, metrics);
        insights_->resize(width, 1400);
        insights_->show();
        settleWidgets();
        return *insights_;
    }
    // A null argument becomes an empty optional and then a null pointer, which tells the block
    // that there is no such record. That differs from a record whose fields are missing.
    void hand(const Json *overview, const Json *metrics)
    {
        overview_ = overview ? std::optional(PlatformOverview::read(*overview)) : std::nullopt;
        metrics_ = metrics ? std::optional(PlatformMetrics::read(*metrics)) : std::nullopt;
        insights_->setRecords(overview_ ? &*overview_ : nullptr, metrics_ ? &*metrics_ : nullptr);
        settleWidgets();
    }
    QWidget *panel(const char *name) const
    {
        return insights_->findChild<QWidget *>(QString::fromLatin1(name));
    }
    // Leaves out labels hidden within the root, so an expected list also proves that no other
    // label of that name is showing.
    static QStringList labels(const QWidget *root, const char *name)
    {
        QStringList out;
        for (const QLabel *label : root->findChildren<QLabel *>(QString::fromLatin1(name))) {
            if (label->isVisibleTo(root)) {
                out << label->text();
            }
        }
        return out;
    }
    // Each bar of a panel as "label value fill", the fill in hundredths, "-" without a bar.
    static QStringList bars(const QWidget *panel)
    {
        QStringList out;
        for (const QWidget *bar : panel->findChildren<QWidget *>(u"insights-bar"_qs)) {
            // A value that is missing has no fill widget at all, which is a different thing from a
            // fill of 0.
            const ShareBar *fill = bar->findChild<ShareBar *>(u"insights-bar-fill"_qs);
            out << bar->findChild<QLabel *>(u"insights-bar-label"_qs)->text() + u' '
                    + bar->findChild<QLabel *>(u"insights-bar-value"_qs)->text() + u' '
                    + (fill ? QString::number(qRound(fill->fill() * 100)) : u"-"_qs);
        }
        return out;
    }
    // Tells the place by absence: the card counts as above the grid when it is not among the
    // grid's tiles. A card that did not exist would count too, so the tests also read the state
    // label inside it.
    bool diskAboveGrid() const
    {
        const std::vector<QWidget *> &tiles = insights_->grid()->pieces();
        return std::find(tiles.begin(), tiles.end(), panel("insights-disk")) == tiles.end();
    }
    // The argument is pasted into the text as it stands, so it has to be a complete JSON object.
    // The two braces close storage and the outer object.
    static Json diskMetrics(const char *fileServer)
    {
        return Json::parse(std::string(R"({"storage": {"office_file_server": )") + fileServer + "}}");
    }
    // Month n has 10n users and 100n events, oldest first, so the expected bars can be worked out
    // by hand. The count must stay at 9 or below, because the month is written after a fixed 0.
    static Json months(int count)
    {
        Json list = Json::array();
        for (int month = 1; month <= count; ++month) {
            list.push_back(Json { { "month", "2024-0" + std::to_string(month) },
                { "active_users", month * 10 }, { "events", month * 100 } });
        }
        return Json { { "monthly_activity", std::move(list) } };
    }

    std::unique_ptr<OwnerDashboardInsights> insights_;
    std::optional<PlatformOverview> overview_;
    std::optional<PlatformMetrics> metrics_;
    QStringList navigated_;
};

// Missing records give each panel a text of its own instead of zeros, which would read as real
// measurements. An unknown disk state counts as something to notice, so the card stands above the
// grid.
TEST_F(Insights, WithoutRecordsEveryPanelSaysSoAndTheDiskStandsAboveTheGrid)
{
    OwnerDashboardInsights &insights = show(nullptr, nullptr);
    EXPECT_EQ(labels(panel("insights-offices"), "insights-offices-total"), QStringList { u"—"_qs });
    EXPECT_EQ(
        labels(panel("insights-offices"), "insights-panel-title"), QStringList { u"Customer offices"_qs });
    EXPECT_EQ(labels(panel("insights-growth"), "insights-growth-unavailable"),
        QStringList { u"Growth measurements currently unavailable"_qs });
    EXPECT_EQ(labels(panel("insights-activity"), "insights-activity-empty"),
        QStringList { u"No activity measurements available"_qs });
    EXPECT_EQ(labels(panel("insights-operations"), "insights-operations-empty"),
        QStringList { u"No measurements yet"_qs });
    EXPECT_TRUE(diskAboveGrid());
    EXPECT_EQ(
        labels(panel("insights-disk"), "insights-disk-state"), QStringList { u"Status unavailable"_qs });
    EXPECT_FALSE(insights.findChild<DiskRingGauge *>());
    ASSERT_TRUE(insights.grid()->pieces().size() == 5u);
    EXPECT_TRUE(qobject_cast<ObjectStoragePanel *>(insights.grid()->pieces().back()));
}

// Two rules work apart from each other. The place follows the state and the free share: 9 of 100
// free lifts the card above the grid, 10 does not, and a stale measurement lifts it whatever the
// numbers say. The colour follows the use: 91% is red, 90% is not. The third row has 50 free and
// 91 used so that a mix-up of the two would show.
TEST_F(Insights, TheDiskCardsPlaceAndGaugeFollowItsFreeShareAndUse)
{
    const struct {
        const char *name;
        const char *fileServer;
        bool above;
        const char *state;
        const char *percent; // null: no gauge
        bool red;
    } rows[] = {
        { "9 % free", R"({"status": "healthy", "total_bytes": 100, "free_bytes": 9, "used_bytes": 91})", true,
            "Connected and responding", "91%", true },
        { "10 % free", R"({"status": "healthy", "total_bytes": 100, "free_bytes": 10, "used_bytes": 90})",
            false, "Connected and responding", "90%", false },
        { "red whatever the free space", R"({"status": "healthy", "total_bytes": 100, "free_bytes": 50,
              "used_bytes": 91})",
            false, "Connected and responding", "91%", true },
        { "the host's use when the totals agree",
            R"({"status": "healthy", "total_bytes": 1000, "free_bytes": 500})", false,
            "Connected and responding", "42%", false },
        { "stale", R"({"status": "stale", "total_bytes": 100, "free_bytes": 50, "used_bytes": 50})", true,
            "Stale measurement — check connection", nullptr, false },
        { "healthy without a total", R"({"status": "healthy"})", false, "Connected and responding", nullptr,
            false },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        Json metrics = diskMetrics(row.fileServer);
        // These host figures are in every row but count only where the file server's total is also
        // 1000. There 420 of 1000 gives 42%, not the 50% its own free bytes would suggest. The
        // rows with a total of 100 keep their own used_bytes.
        metrics["storage"]["host_total_bytes"] = 1000;
        metrics["storage"]["host_used_bytes"] = 420;
        OwnerDashboardInsights &insights = show(nullptr, &metrics);
        EXPECT_EQ(diskAboveGrid(), row.above);
        EXPECT_EQ(labels(panel("insights-disk"), "insights-disk-state"),
            QStringList { QString::fromUtf8(row.state) });
        auto *gauge = insights.findChild<DiskRingGauge *>();
        // Two rows expect no gauge: the stale one, although it has byte counts, and the one
        // without a total. Once this has passed, a gauge implies that row.percent is not null.
        ASSERT_EQ(gauge != nullptr, row.percent != nullptr);
        if (gauge) {
            EXPECT_EQ(gauge->text(), QLatin1String(row.percent));
            EXPECT_EQ(gauge->accessibleName(), u"Disk consumption"_qs);
            const PlatformColours &colours = Theme::of(gauge).platform;
            EXPECT_EQ(gauge->colour(), row.red ? colours.red : colours.teal);
        }
    }
}

// The larger of the two periods fills its bar and the other is measured against it, so 4 and 2
// give 100 and 50. Zero in both gives two empty bars and must not divide by zero. A missing period
// shows a dash without a bar, and the one that is left fills its own.
TEST_F(Insights, GrowthBarsShowTheirCountsAgainstTheLargerPeriod)
{
    const struct {
        const char *name;
        const char *growth;
        QStringList bars;
        const char *change;
    } rows[] = {
        { "none in both",
            R"({"new_offices": 0, "previous_period_new_offices": 0, "change_vs_previous_period": 0})",
            { u"Last 30 days 0 0"_qs, u"Previous 30 days 0 0"_qs }, "0" },
        { "four against two",
            R"({"new_offices": 4, "previous_period_new_offices": 2, "change_vs_previous_period": "+2"})",
            { u"Last 30 days 4 100"_qs, u"Previous 30 days 2 50"_qs }, "+2" },
        { "a missing period", R"({"new_offices": 3})",
            { u"Last 30 days 3 100"_qs, u"Previous 30 days — -"_qs }, "—" },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const Json overview = Json { { "growth_30_days", Json::parse(row.growth) } };
        show(&overview, nullptr);
        EXPECT_EQ(bars(panel("insights-growth")), row.bars);
        EXPECT_EQ(labels(panel("insights-growth"), "insights-growth-change"),
            QStringList { QString::fromUtf8(row.change) });
    }
    // The block still shows the last row of the loop, so the first fill is the bar for 3 new
    // offices.
    auto *fill = panel("insights-growth")->findChild<ShareBar *>(u"insights-bar-fill"_qs);
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->accessibleName(), u"Last 30 days: 3"_qs);
    EXPECT_EQ(fill->height(), 12);
}

// Six months are shown at first, the latest ones, here March to August of eight. Each panel scales
// to the largest value among the months it shows: with 80 as the maximum, 30 is 37.5 hundredths
// and rounds to 38. Choosing fewer months or handing over new records changes that maximum.
TEST_F(Insights, TheMonthsChosenShowTheLatestRescaledAndOutliveARefresh)
{
    const Json eight = months(8);
    OwnerDashboardInsights &insights = show(nullptr, &eight);
    EXPECT_EQ(insights.months(), 6);
    EXPECT_EQ(bars(panel("insights-activity")),
        QStringList({ u"2024-03 30 38"_qs, u"2024-04 40 50"_qs, u"2024-05 50 63"_qs, u"2024-06 60 75"_qs,
            u"2024-07 70 88"_qs, u"2024-08 80 100"_qs }));
    // This panel scales to its own maximum of 800 events, not to that of the users.
    EXPECT_EQ(bars(panel("insights-operations")).front(), u"2024-03 300 38"_qs);

    // Indexes 5, 6 and 7 are June, July and August, the three months that remain after the choice
    // below.
    Json fewer = months(8);
    fewer["monthly_activity"][7]["active_users"] = 10;
    fewer["monthly_activity"][6]["events"] = 10;
    fewer["monthly_activity"][5].erase("active_users");
    // The chip is looked up in the activity panel, but the choice holds for the whole block: the
    // operations panel shows three months as well.
    auto *three = panel("insights-activity")->findChild<shortcut_filter::ShortcutFilterChip *>(u"3"_qs);
    ASSERT_TRUE(three);
    three->click();
    settleWidgets();
    EXPECT_EQ(insights.months(), 3);
    // The refresh goes to the same block. Calling show() would build a new one and prove nothing
    // about the choice being kept.
    hand(nullptr, &fewer);
    EXPECT_EQ(insights.months(), 3) << "a refresh keeps the months chosen";
    // The maximum is now July's 70, so August's 10 gives 14.3 and rounds to 14. June keeps its
    // place among the latest three although it has no user count.
    EXPECT_EQ(bars(panel("insights-activity")),
        QStringList({ u"2024-06 — -"_qs, u"2024-07 70 100"_qs, u"2024-08 10 14"_qs }))
        << "a month without users has no bar and does not raise the maximum";
    // June still has its 600 events, and 10 of 800 is 1.25, which rounds to 1.
    EXPECT_EQ(bars(panel("insights-operations")),
        QStringList({ u"2024-06 600 75"_qs, u"2024-07 10 1"_qs, u"2024-08 800 100"_qs }));
}

// The limits belong to the wider layout: exactly 1050 already gives three columns and exactly 650
// gives two.
TEST_F(Insights, TheGridTakesThreeTwoOrOneColumnsAndDetailsLeadOn)
{
    EXPECT_EQ(owner_insights::columns(1049), 2);
    EXPECT_EQ(owner_insights::columns(1050), 3);
    EXPECT_EQ(owner_insights::columns(650), 2);
    EXPECT_EQ(owner_insights::columns(649), 1);
    OwnerDashboardInsights &insights = show(nullptr, nullptr, 1050);
    const std::vector<QWidget *> &tiles = insights.grid()->pieces();
    ASSERT_GE(tiles.size(), 3u);
    EXPECT_EQ(tiles[0]->y(), tiles[2]->y()) << "three to a row at 1,050";
    // The 32 is what three equal columns leave free in the row, so a change of the grid's spacing
    // has to be followed here.
    EXPECT_EQ(tiles[0]->width(), (insights.grid()->width() - 32) / 3);
    // The buttons are pressed in the order findChildren meets them, so the keys below also fix the
    // order of the panels. Two of the panels lead to the same page.
    for (QPushButton *details : insights.findChildren<QPushButton *>(u"insights-details"_qs)) {
        EXPECT_EQ(details->text(), u"Details"_qs);
        details->click();
    }
    EXPECT_EQ(navigated_,
        QStringList({ u"platformServers"_qs, u"owner"_qs, u"platformActivity"_qs, u"platformActivity"_qs }));
}

TEST_F(Insights, InArabicTheBlockReadsRightToLeft)
{
    language_ = "ar";
    const Json overview = Json::parse(R"({"offices_total": 12, "growth_30_days": {"new_offices": 3}})");
    const Json metrics = months(2);
    OwnerDashboardInsights &insights = show(&overview, &metrics);
    EXPECT_TRUE(test::laidOutRightToLeft(&insights));
    EXPECT_EQ(
        labels(panel("insights-offices"), "insights-panel-title"), QStringList { u"المكاتب المشتركة"_qs });
    // The count is enclosed in the Unicode marks U+2066 and U+2069, which isolate it as
    // left-to-right text inside the Arabic line.
    EXPECT_EQ(
        labels(panel("insights-offices"), "insights-offices-total"), QStringList { u"\u206612\u2069"_qs });
    // Metrics were handed over here but hold no storage figures, and the card says the same as
    // with no metrics at all.
    EXPECT_EQ(labels(panel("insights-disk"), "insights-disk-state"), QStringList { u"الحالة غير متاحة"_qs });
}

} // namespace
} // namespace rarade
