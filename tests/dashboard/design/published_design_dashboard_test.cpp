// The drawn design: the width rule and the flow as tables, which panels a published dashboard
// draws, its plain-text cards, the built-in views by id, boxes kept across notifications, and the
// Arabic layout.
#include "app/dashboard/design/published_design_dashboard.h"

#include "app/dashboard/design/developer_design.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace rarade::test {
namespace {

using design_flow::panelWidth;

// Width, height and visible are taken as Json so that a test can pass text where a number or a
// boolean belongs. A null visible leaves the key out altogether, which is a different case from
// false.
Json panel(const char *id, Json width = 3, Json visible = true, Json height = 190)
{
    Json out = Json::object({ { "id", id }, { "title", std::string("Title ") + id },
        { "width", std::move(width) }, { "height", std::move(height) } });
    if (!visible.is_null()) {
        out["visible"] = std::move(visible);
    }
    return out;
}

Json designWith(std::initializer_list<Json> panels)
{
    Json list = Json::array();
    for (const Json &entry : panels) {
        list.push_back(entry);
    }
    return Json::object({ { "panels", std::move(list) } });
}

// The rule these rows bear out: a panel gets its tenths of the available width less 18, raised to
// 240 and cut to the width itself, and takes the whole width when that lies below fullBelow. Width
// 7 on 1,218 gives 1,200 * 7 / 10 = 840; width 3 on 600 would give about 175 and is raised to 240;
// width 20 would give 2,400 and is cut to 1,218.
TEST(DesignFlowTest, PanelWidthsBoundedAndFullBelowTheThreshold)
{
    struct Row {
        const char *name;
        double tenths;
        int available;
        int fullBelow;
        int width;
    };
    const Row rows[] = {
        { "width 1 on 1,218 is widened to 240", 1, 1218, design_flow::publishedFullWidthBelow, 240 },
        { "width 10 on 1,218 is W - 18", 10, 1218, design_flow::publishedFullWidthBelow, 1200 },
        { "width 7 on 1,218", 7, 1218, design_flow::publishedFullWidthBelow, 840 },
        { "width 3 on 599 is the whole width", 3, 599, design_flow::publishedFullWidthBelow, 599 },
        { "width 3 on 600 keeps the rule", 3, 600, design_flow::publishedFullWidthBelow, 240 },
        { "width 20 is bounded to W", 20, 1218, design_flow::publishedFullWidthBelow, 1218 },
        { "editable width 3 in 1,018", 3, 1018, design_flow::editableFullWidthBelow, 300 },
        { "editable width 2 in 1,000 is 240", 2, 1000, design_flow::editableFullWidthBelow, 240 },
        { "editable below 240 takes it all", 5, 200, design_flow::editableFullWidthBelow, 200 },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(panelWidth(row.tenths, row.available, row.fullBelow), row.width);
    }
}

TEST(DesignFlowTest, TheDefaultWidthsFillThreeLinesAndAWideOneStandsAlone)
{
    const int width = 1218;
    std::vector<QSize> boxes;
    for (const Json &entry : DeveloperDesign::defaultPanels()) {
        boxes.emplace_back(
            panelWidth(panelWidthTenths(entry), width, design_flow::publishedFullWidthBelow), 228);
    }
    const std::vector<QRect> placed = design_flow::place(boxes, width, false);
    // One line number per default panel, in their order. The first two widths add up to 1,200 and
    // end at 1,209 with the gap between them, so the third, at least 240 wide, has to start a new
    // line.
    const int lines[] = { 0, 0, 1, 1, 1, 2, 2, 2 };
    for (size_t at = 0; at < placed.size(); ++at) {
        SCOPED_TRACE(at);
        // A line starts one box height and one gap below the line before: with a gap of 9 the tops
        // are 0, 237 and 474.
        EXPECT_EQ(placed[at].top(), lines[at] * (228 + design_flow::gap));
    }
    // The lines of three end at the far edge exactly; the line of two leaves one gap.
    EXPECT_EQ(placed[1].right() + 1, width - design_flow::gap);
    // QRect::right() is the last pixel inside the box, so one is added to get its edge.
    EXPECT_EQ(placed[4].right() + 1, width);
    EXPECT_EQ(placed[7].right() + 1, width);

    // 1,200 + 9 + 240 is more than 1,218, so the second box moves to a new line, at 100 + 9 = 109.
    const std::vector<QRect> wide = design_flow::place({ QSize(1200, 100), QSize(240, 100) }, width, false);
    EXPECT_EQ(wide[1].topLeft(), QPoint(0, 109));
    // With the last argument true the flow is mirrored: the first box ends at the right edge, the
    // next at 1,000 - (300 + 9) = 691.
    const std::vector<QRect> mirrored = design_flow::place({ QSize(300, 50), QSize(300, 50) }, 1000, true);
    EXPECT_EQ(mirrored[0].right() + 1, 1000);
    EXPECT_EQ(mirrored[1].right() + 1, 1000 - 309);
}

class PublishedDashboardTest : public PageTest {
protected:
    // Each call replaces window_, and the earlier board goes with it as its child, so a reference
    // from an earlier call must not be used again. The window gets its direction before the board
    // is built in it. No layout sizes the board here, so its height is asked from
    // heightForWidth().
    PublishedDesignDashboard &show(
        DeveloperDesign &design, std::map<QString, QWidget *> views, bool customOnly, int width = 1218)
    {
        window_ = std::make_unique<QWidget>();
        setWindowDirection(window_.get(), context());
        auto *board = new PublishedDesignDashboard(&design, std::move(views), customOnly, window_.get());
        board->setGeometry(0, 0, width, board->heightForWidth(width));
        window_->resize(width, board->height());
        window_->show();
        return *board;
    }
    static QStringList boxNames(const PublishedDesignDashboard &board)
    {
        QStringList names;
        for (QWidget *box : board.boxes()) {
            names << box->objectName();
        }
        return names;
    }
    std::unique_ptr<QWidget> window_;
};

TEST_F(PublishedDashboardTest, OnlyPanelsVisibleExactlyTrueAreDrawnAndCustomOnlySkipsBuiltIns)
{
    // A missing key, false and the text "true" all keep a panel from being drawn. Of the two that
    // pass, attention has a built-in id and drops out once customOnly is set; custom-2 shows that
    // a custom panel also needs visible to be true.
    DeveloperDesign design(designWith({ panel("attention"), panel("absent", 3, nullptr),
        panel("off", 3, false), panel("text", 3, "true"), panel("custom-1"), panel("custom-2", 3, false) }));
    struct Row {
        const char *name;
        bool customOnly;
        QStringList shown;
    };
    const Row rows[] = {
        { "all", false, { u"published-attention"_qs, u"published-custom-1"_qs } },
        { "custom only", true, { u"published-custom-1"_qs } },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(boxNames(show(design, {}, row.customOnly)), row.shown);
    }
}

TEST_F(PublishedDashboardTest, PanelsTakeTheirWidthAndHeightAndABuiltInViewByItsId)
{
    Json wide = panel("custom-wide", 10);
    wide["content"] = "<b>x</b>";
    // Attention asks for less than the minimum width and has a height of its own; calendar has
    // text where both numbers belong.
    DeveloperDesign design(
        designWith({ panel("attention", 1, true, 250), wide, panel("calendar", "7", true, "x") }));
    auto *view = new QLabel(u"the attention view"_qs);
    PublishedDesignDashboard &board = show(design, { { u"attention"_qs, view } }, false);
    QWidget *attention = board.box(u"attention"_qs);
    QWidget *custom = board.box(u"custom-wide"_qs);
    QWidget *calendar = board.box(u"calendar"_qs);
    ASSERT_TRUE(attention && custom && calendar);
    // One tenth would be 120 and is raised to 240. A box is 38 taller than its panel's height: 250
    // gives 288 here, and 190 gives 228 below.
    EXPECT_EQ(attention->size(), QSize(240, 288));
    EXPECT_EQ(custom->size(), QSize(1200, 228));
    // Alone on its line.
    EXPECT_GT(custom->y(), attention->y());
    // The wide box leaves 1,218 - 1,200 - 9 = 9 pixels on its line, too few for calendar's 360, so
    // a third line begins.
    EXPECT_GT(calendar->y(), custom->y());
    // Not numbers: drawn as 3 and 190.
    EXPECT_EQ(calendar->size(), QSize(360, 228));
    EXPECT_TRUE(attention->isAncestorOf(view));
    EXPECT_TRUE(view->isVisible());
    // The owner's text as the characters typed.
    auto *text = custom->findChild<QLabel *>(u"design-content-text"_qs);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), u"<b>x</b>"_qs);
    // PlainText keeps Qt from reading the tags as markup and showing a bold x.
    EXPECT_EQ(text->textFormat(), Qt::PlainText);
    EXPECT_EQ(custom->findChild<QLabel *>(u"published-title"_qs)->text(), u"Title custom-wide"_qs);
    // A built-in id without a view of its own shows its (empty) content card.
    EXPECT_TRUE(calendar->findChild<QLabel *>(u"design-content-text"_qs));
}

TEST_F(PublishedDashboardTest, Below600EveryPanelTakesTheWholeWidth)
{
    DeveloperDesign design;
    PublishedDesignDashboard &board = show(design, {}, false, 599);
    ASSERT_EQ(board.boxes().size(), 8u);
    // -1 lets the first box sit at 0. After that each box must start lower than the one before, so
    // no two share a line.
    int top = -1;
    for (QWidget *box : board.boxes()) {
        EXPECT_EQ(box->width(), 599);
        EXPECT_GT(box->y(), top);
        top = box->y();
    }
}

TEST_F(PublishedDashboardTest, ANotificationKeepsTheBoxesAndTheViewOfAHiddenPanelComesBack)
{
    DeveloperDesign design;
    auto *view = new QLabel(u"calendar view"_qs);
    PublishedDesignDashboard &board = show(design, { { u"calendar"_qs, view } }, false);
    // The QPointer turns null if the box is deleted, so a board that rebuilt its boxes on the
    // change would fail the comparison.
    QPointer<QWidget> box = board.box(u"attention"_qs);
    design.panel(u"attention"_qs, "height", 300);
    EXPECT_EQ(board.box(u"attention"_qs), box.data());
    // 300 + 38, read without turning the event loop: the board has already followed the change.
    EXPECT_EQ(box->height(), 338);

    design.panel(u"calendar"_qs, "visible", false);
    EXPECT_EQ(board.box(u"calendar"_qs), nullptr);
    QPointer<QLabel> kept = view;
    // The condition stays false, so the loop turns for the 10 ms and gives a posted deletion time
    // to happen. The view has to outlive its panel's box, since the same widget is expected back
    // below.
    processUntil([] { return false; }, std::chrono::milliseconds(10));
    ASSERT_TRUE(kept);
    design.panel(u"calendar"_qs, "visible", true);
    ASSERT_TRUE(board.box(u"calendar"_qs));
    EXPECT_TRUE(board.box(u"calendar"_qs)->isAncestorOf(view));
}

TEST_F(PublishedDashboardTest, InArabicTheFirstPanelSitsOnTheRight)
{
    // Has to be set before show(), which takes the window's direction from the context.
    language_ = "ar";
    DeveloperDesign design;
    PublishedDesignDashboard &board = show(design, {}, false);
    EXPECT_TRUE(laidOutRightToLeft(&board));
    EXPECT_TRUE(firstColumnOnTheRight(board.box(u"attention"_qs), board.box(u"todaySessions"_qs)));
    // 1,218 is the default width in show(), so the first panel ends exactly at the board's right
    // edge.
    EXPECT_EQ(board.box(u"attention"_qs)->geometry().right() + 1, 1218);
}

} // namespace
} // namespace rarade::test
