/*
 * Checks the plain board: the order of its panels, how they flow at different widths, and how it
 * reads figures that are missing or of the wrong type. Each test signs in, and the fixture then
 * loads an answer and builds the board from the page's state at the wanted width. Panels and
 * actions sit in flow grids, whose list of pieces gives the order while the widgets' geometry
 * gives the rows. Permissions decide whether the recent panels and the action strip exist at all.
 */
#include "app/dashboard/home/plain_board.h"
#include "app/ui/kit/flow_grid.h"
#include "tests/dashboard/dashboard_test_support.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

namespace rarade {
namespace {

using test::NavigationRequest;

class PlainBoardTest : public test::DashboardTest {
protected:
    // The load has to come first, because the board is built from the state the page holds at that
    // moment. Signing in and choosing a language are left to the caller and must be done before
    // this.
    QWidget &board(const Json &answer, int width)
    {
        load(answer);
        return piece([this](QWidget *window) { return plainBoard(page_->state(), window); }, width);
    }
    // Reads the order from the grid's own list and not from positions on screen, so the result
    // does not depend on width or direction.
    static QStringList panelOrder(const QWidget &board)
    {
        QStringList out;
        for (const QWidget *panel : child<FlowGrid>(board, "board-panels")->pieces()) {
            // Cuts the common prefix, so "dashboard-panel-calendar" becomes "calendar".
            out << panel->objectName().mid(QStringLiteral("dashboard-panel-").size());
        }
        return out;
    }
};

TEST_F(PlainBoardTest, ArabicTurnsTheFirstThreePanelsAround)
{
    const QStringList english { QStringLiteral("todaySessions"), QStringLiteral("casesByStatus"),
        QStringLiteral("calendar"), QStringLiteral("recentCases"), QStringLiteral("todayTasks"),
        QStringLiteral("recentDocuments"), QStringLiteral("upcoming"), QStringLiteral("performance"),
        QStringLiteral("inbox"), QStringLiteral("attention"), QStringLiteral("suggestions") };
    // Both permissions are needed for the full list of panels, as recentCases and recentDocuments
    // depend on them.
    signInAs("OFFICE_OWNER", Json::array({ "cases.read", "documents.read" }));
    EXPECT_EQ(panelOrder(board(Json::object(), 1000)), english);
    language_ = "ar";
    QStringList arabic = english;
    // Only the first and the third change places: calendar, casesByStatus, todaySessions. The
    // middle one and all the later panels keep their order.
    std::swap(arabic[0], arabic[2]);
    QWidget &shown = board(Json::object(), 1000);
    EXPECT_EQ(panelOrder(shown), arabic);
    EXPECT_TRUE(test::laidOutRightToLeft(&shown));
    const auto &panels = child<FlowGrid>(shown, "board-panels")->pieces();
    EXPECT_TRUE(test::firstColumnOnTheRight(panels[0], panels[1]));
    // Without cases and documents the two recent panels go.
    signInAs("OFFICE_OWNER", Json::array());
    EXPECT_FALSE(panelOrder(board(Json::object(), 1000)).contains(QStringLiteral("recentCases")));
}

TEST_F(PlainBoardTest, PanelsFlowThreeToARowFromEightHundredAndOneBelowFiveForty)
{
    struct Case {
        int width;
        int perRow;
    };
    // The widths follow from the gaps of 18: (1000 - 36) / 3 is 321, (700 - 18) / 2 is 341, and at
    // 539, one pixel short of the limit, a single panel takes everything.
    for (const Case c : { Case { 1000, 3 }, Case { 700, 2 }, Case { 539, 1 } }) {
        signInAs("OFFICE_OWNER", Json::array());
        QWidget &shown = board(Json::object(), c.width);
        const auto &panels = child<FlowGrid>(shown, "board-panels")->pieces();
        EXPECT_EQ(panels[0]->width(), (c.width - 18 * (c.perRow - 1)) / c.perRow) << c.width;
        int onFirstRow = 0;
        for (const QWidget *panel : panels) {
            // Each comparison adds 0 or 1, which counts the panels level with the first one.
            onFirstRow += panel->y() == panels[0]->y();
        }
        EXPECT_EQ(onFirstRow, c.perRow) << c.width;
    }
}

TEST_F(PlainBoardTest, OnlyAPositiveNumberOfPendingDevicesOffersTheButton)
{
    struct Case {
        Json pending;
        bool shown;
    };
    // Zero, a negative number and the text "3" all count as nothing to approve; only the number 3
    // brings the button.
    const Case cases[] = { { 0, false }, { -1, false }, { nullptr, false }, { "3", false }, { 3, true } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pending.dump());
        signInAs("OFFICE_OWNER", Json::array());
        Json answer = Json::object();
        // The null case leaves the whole security_attention object out, so it stands for an absent
        // entry and not for a null figure.
        if (!c.pending.is_null()) {
            answer["security_attention"] = Json { { "pending_devices", c.pending } };
        }
        QWidget &shown = board(answer, 1000);
        auto *button = child<QPushButton>(shown, "pending-devices");
        ASSERT_EQ(button != nullptr, c.shown);
        if (button) {
            EXPECT_EQ(button->text(), QStringLiteral("Devices awaiting approval: 3"));
            // The button has to sit inside the attention panel, not merely somewhere on the board.
            EXPECT_TRUE(child(shown, "dashboard-panel-attention")->isAncestorOf(button));
            QTest::mouseClick(button, Qt::LeftButton);
            ASSERT_FALSE(navigator_.requests.empty());
            EXPECT_EQ(navigator_.requests.back().kind, NavigationRequest::Kind::choose);
            EXPECT_EQ(navigator_.requests.back().target, QStringLiteral("devices"));
        }
    }
}

TEST_F(PlainBoardTest, PerformanceReadsItsThreeFiguresAndTakesAnythingElseAsNothing)
{
    signInAs("OFFICE_OWNER", Json::array());
    // The first two figures are read from the top level and the third from inside "performance".
    // The value 12.5 shows that a fraction is kept, and the text in cases_by_status must not
    // disturb the panel.
    const Json answer
        = Json::parse(R"({"cases_total": 40, "active_cases": 12.5, "performance": {"closed_cases": 7},
        "cases_by_status": "many"})");
    QWidget &shown = board(answer, 1000);
    EXPECT_EQ(labels(child(shown, "dashboard-panel-performance"), "stat-value"),
        (QStringList { QStringLiteral("40"), QStringLiteral("12.5"), QStringLiteral("7") }));
    const QStringList titles = labels(child(shown, "dashboard-panel-performance"));
    EXPECT_TRUE(titles.contains(QStringLiteral("Active cases")));
    EXPECT_TRUE(titles.contains(QStringLiteral("Closed cases")));
    EXPECT_EQ(labels(child(shown, "dashboard-panel-upcoming"), "card-title"),
        QStringList { QStringLiteral("Coming soon") });
    // A "performance" that is no object counts as absent.
    QWidget &other = board(Json::parse(R"({"performance": [7]})"), 1000);
    // All three figures fall back to 0, both those whose keys are absent and the one whose parent
    // has the wrong type.
    EXPECT_EQ(labels(child(other, "dashboard-panel-performance"), "stat-value"),
        (QStringList { QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0") }));
}

TEST_F(PlainBoardTest, TheDailyBagActionFlowsUnderThePanels)
{
    signInAs("OFFICE_OWNER", Json::array({ "documents.read" }));
    QWidget &shown = board(Json::object(), 1100);
    auto *actions = child<FlowGrid>(shown, "board-actions");
    ASSERT_NE(actions, nullptr);
    ASSERT_EQ(actions->pieces().size(), 1u);
    EXPECT_EQ(actions->pieces()[0]->height(), 64);
    // Four columns leave three gaps, 36 pixels together, so the single action is (1100 - 36) / 4 =
    // 266 wide. It keeps the width of one column and does not stretch over the row.
    EXPECT_EQ(actions->pieces()[0]->width(), (1100 - 36) / 4);
    // The change from two columns to one lies exactly between 600 and 599.
    EXPECT_EQ(actions->columnsFor(600), 2);
    EXPECT_EQ(actions->columnsFor(599), 1);
    signInAs("OFFICE_OWNER", Json::array());
    // The only action depends on documents.read, and without it the grid itself is left out.
    EXPECT_EQ(child(board(Json::object(), 1100), "board-actions"), nullptr);
}

} // namespace
} // namespace rarade
