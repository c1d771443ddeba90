/*
 * Builds the register page's widgets for real and checks their geometry, texts and callbacks: the
 * order names, the search row with its sort chip and menu, the raised strip, the paged table and
 * the chip alone. Sizes are set by hand, with the height taken from heightForWidth or sizeHint,
 * because no outer layout does it. Tests that depend on reading direction run once left to right
 * and once right to left, with the direction set on a page that the widget inherits from. The
 * table tests share numberedRows, twoColumns and firstCells, whose texts carry the row number, so
 * an expected row can be read off its label.
 */
#include "kit_test_support.h"

#include "app/ui/kit/registers.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace rarade;

using RegistersTest = KitTest;

TEST_F(RegistersTest, OrdersHaveTheirParameterNamesAndLabelsInMenuOrder)
{
    struct Case {
        RegisterOrder order;
        const char *name, *arabic, *english;
    };
    const Case cases[] = {
        { RegisterOrder::newest, "newest", "الأحدث أولًا", "Newest first" },
        { RegisterOrder::oldest, "oldest", "الأقدم أولًا", "Oldest first" },
        { RegisterOrder::alphabetical, "alphabetical", "الترتيب الأبجدي", "Alphabetical" },
    };
    // The index matters here: registerOrders must list the orders in the same sequence as the
    // cases, since that sequence is the one the menu shows.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        EXPECT_EQ(registerOrders[i], c.order);
        EXPECT_EQ(registerOrderName(c.order), QString::fromLatin1(c.name));
        EXPECT_EQ(registerOrderLabel(c.order, true), QString::fromUtf8(c.arabic));
        EXPECT_EQ(registerOrderLabel(c.order, false), QString::fromUtf8(c.english));
    }
}

TEST_F(RegistersTest, SearchIsOneRowFrom370AndStacksBelow)
{
    for (const bool arabic : { false, true }) {
        // 370 is the narrowest width that still gives one row, so the pair 370 and 369 pins the
        // limit from both sides.
        for (const int width : { 370, 369 }) {
            QWidget page;
            page.setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
            auto *field = new QLineEdit;
            // The search is a stack object with a parent. Declared after the page, it is destroyed
            // first and leaves the page's child list, so the page does not delete it a second
            // time.
            RegisterSearch search(field, RegisterOrder::newest, arabic, {}, &page);
            search.resize(width, search.heightForWidth(width));
            page.show();
            const QRect chip = search.chip()->geometry();
            if (width == 370) {
                EXPECT_TRUE(search.oneRow());
                // The field takes what the chip and the gap of 8 leave: a chip 100 wide would give
                // a field of 370 - 8 - 100 = 262.
                EXPECT_EQ(field->width(), width - 8 - chip.width());
                EXPECT_LT(chip.top(), field->geometry().bottom());
                // The chip is at the end side: right in English, left in Arabic.
                EXPECT_EQ(arabic ? chip.left() : chip.right(), arabic ? 0 : width - 1) << arabic;
            } else {
                // One pixel narrower, the field gets the full width and the chip goes under it,
                // now at the start side instead of the end.
                EXPECT_FALSE(search.oneRow());
                EXPECT_EQ(field->width(), width);
                // QRect::bottom() is the last pixel row inside the field, so a chip that merely
                // touched the field would have its top at bottom() + 1.
                EXPECT_GE(chip.top(), field->geometry().bottom() + 8);
                EXPECT_EQ(arabic ? chip.right() : chip.left(), arabic ? width - 1 : 0) << arabic;
            }
            // The lower of the two bottoms, plus one to turn a pixel row into a height. This holds
            // for both arrangements and shows that heightForWidth leaves no spare room below.
            EXPECT_EQ(search.height(), std::max(chip.bottom(), field->geometry().bottom()) + 1);
        }
    }
}

TEST_F(RegistersTest, ChoosingAnOrderCallsOnOrderEvenForTheCurrentOne)
{
    // Declared before the search, because the callback holds a reference to it.
    std::vector<RegisterOrder> chosen;
    RegisterSearch search(
        new QLineEdit, RegisterOrder::oldest, false, [&](RegisterOrder order) { chosen.push_back(order); });
    search.resize(500, search.heightForWidth(500));
    search.show();
    EXPECT_EQ(search.chip()->text(), QStringLiteral("Oldest first"));
    EXPECT_EQ(search.chip()->toolTip(), QStringLiteral("Sort by"));
    // The menu must open without blocking: a nested event loop here would keep the following lines
    // from inspecting it.
    QTest::mouseClick(search.chip(), Qt::LeftButton);
    ASSERT_NE(search.menu(), nullptr);
    const QList<QAction *> actions = search.menu()->actions();
    ASSERT_EQ(actions.size(), 3);
    QStringList labels;
    for (QAction *action : actions) {
        labels << action->text();
        EXPECT_TRUE(action->isCheckable());
    }
    EXPECT_EQ(labels,
        (QStringList { QStringLiteral("Newest first"), QStringLiteral("Oldest first"),
            QStringLiteral("Alphabetical") }));
    // The check mark follows the order passed to the constructor, oldest, which is the second
    // entry.
    EXPECT_FALSE(actions[0]->isChecked());
    EXPECT_TRUE(actions[1]->isChecked());
    EXPECT_GE(search.menu()->actionGeometry(actions[0]).height(), 48);
    // Dismissing calls nothing.
    search.menu()->hide();
    EXPECT_TRUE(chosen.empty());
    // The actions are triggered after the menu was hidden, so hiding must not destroy them. The
    // first one triggered is the order already in force, and it is reported like the other.
    actions[1]->trigger();
    actions[2]->trigger();
    EXPECT_EQ(chosen, (std::vector { RegisterOrder::oldest, RegisterOrder::alphabetical }));
}

TEST_F(RegistersTest, StripIsARaisedRowWithTheRegisterPadding)
{
    int taps = 0;
    auto *child = new QLabel(QStringLiteral("row"));
    RegisterStrip strip(
        QColor(Qt::blue), true, [&] { ++taps; }, child);
    strip.resize(300, strip.sizeHint().height());
    strip.show();
    // QMargins takes left, top, right, bottom, so the expected values are 19, 17, 16, 17. In this
    // left-to-right strip the start bar's 3 falls on the left.
    const QMargins margins = strip.layout()->contentsMargins();
    // 16 and 12 of padding, over the row's own 5 above and below and the 3 of its start bar.
    EXPECT_EQ(margins, QMargins(16 + 3, 12 + 5, 16, 12 + 5));
    QTest::mouseClick(&strip, Qt::LeftButton);
    EXPECT_EQ(taps, 1);
}

namespace {

// Makes rows keyed "row-0", "row-1" and so on, with the cells "r0" and "b0" in the first. With a
// selected list each row appends its own index when chosen; without one onSelect stays empty. The
// list is held by pointer and must outlive the table that gets the rows.
std::vector<ReferenceTableRow> numberedRows(int count, std::vector<int> *selected = nullptr)
{
    std::vector<ReferenceTableRow> rows;
    for (int i = 0; i < count; ++i) {
        ReferenceTableRow row;
        row.key = QStringLiteral("row-%1").arg(i);
        row.cells = { textPiece(QStringLiteral("r%1").arg(i)), textPiece(QStringLiteral("b%1").arg(i)) };
        if (selected) {
            // The index is captured by value, since the loop variable changes and is gone by the
            // time a row is clicked.
            row.onSelect = [selected, i](bool on) {
                EXPECT_TRUE(on);
                selected->push_back(i);
            };
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<ReferenceTableColumn> twoColumns()
{
    return { { textPiece(QStringLiteral("Name")) }, { textPiece(QStringLiteral("Amount")) } };
}

// Reads the first label found in each shown row, so a row must have at least one label. It covers
// the current page, not the whole table.
QStringList firstCells(const ReferenceTable &table)
{
    QStringList out;
    for (RaisedResultRow *row : table.shownRows()) {
        out << row->findChildren<QLabel *>().value(0)->text();
    }
    return out;
}

} // namespace

TEST_F(RegistersTest, TablePagesBy20AndKeepsThePageForNewRows)
{
    // 45 rows at 20 a page make pages of 20, 20 and 5, hence "1 / 3".
    ReferenceTable table(twoColumns(), numberedRows(45), 640);
    table.resize(800, table.heightForWidth(800));
    table.show();
    EXPECT_EQ(table.shownRows().size(), 20);
    EXPECT_EQ(table.pages()->pagerText(), QStringLiteral("1 / 3 · 45 نتيجة"));
    table.pages()->nextButton()->click();
    EXPECT_EQ(firstCells(table).value(0), QStringLiteral("r20"));
    // With 44 rows there are still three pages, so the second stays open instead of the pager
    // jumping back to the first.
    table.setRows(numberedRows(44));
    EXPECT_EQ(table.pages()->pageIndex(), 1);
    EXPECT_EQ(table.pages()->pagerText(), QStringLiteral("2 / 3 · 44 نتيجة"));
    table.setRows({});
    EXPECT_TRUE(table.shownRows().isEmpty());
    // isVisibleTo asks whether the header itself is hidden, relative to the table. An empty table
    // keeps its header and drops the pager.
    EXPECT_TRUE(table.header()->isVisibleTo(&table));
    EXPECT_FALSE(table.pages()->pagerShown());
}

TEST_F(RegistersTest, TableIsAtLeastMinWidthAndScrollsSideways)
{
    struct Case {
        int available, drawn;
        bool scrolls;
    };
    // The drawn width is the larger of the room available and the minimum of 800. At exactly 800
    // nothing may scroll, which catches a content width that is a pixel too large.
    for (const Case c : { Case { 600, 800, true }, Case { 1000, 1000, false }, Case { 800, 800, false } }) {
        ReferenceTable table(twoColumns(), numberedRows(3), 800);
        EXPECT_EQ(table.sizeHint().width(), 800);
        table.resize(c.available, table.heightForWidth(c.available));
        table.show();
        // Lets pending layout and resize events run, so that the scroll bar's range is settled
        // before it is read.
        QApplication::processEvents();
        EXPECT_EQ(table.scroller()->widget()->width(), c.drawn) << c.available;
        EXPECT_EQ(table.scroller()->horizontalScrollBar()->maximum() > 0, c.scrolls) << c.available;
        // Header and rows scroll together: both are inside the scrolled content.
        EXPECT_TRUE(table.scroller()->widget()->isAncestorOf(table.header()));
        EXPECT_TRUE(table.scroller()->widget()->isAncestorOf(table.shownRows().value(0)));
        EXPECT_EQ(table.shownRows().value(0)->width(), c.drawn);
    }
}

TEST_F(RegistersTest, TableCellsShareTheWidthFromTheStartSide)
{
    for (const bool arabic : { false, true }) {
        std::vector<int> selected;
        QWidget page;
        page.setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
        auto rows = numberedRows(2, &selected);
        // The second row has no callback, so a click on it must select nothing.
        rows[1].onSelect = {};
        rows[1].cells.pop_back(); // fewer cells than columns: its own cells share the width
        ReferenceTable table(twoColumns(), std::move(rows), 640, &page);
        table.resize(800, table.heightForWidth(800));
        page.show();
        QApplication::processEvents();
        const auto shown = table.shownRows();
        ASSERT_EQ(shown.size(), 2);
        EXPECT_EQ(shown[0]->objectName(), QStringLiteral("row-0"));
        const QLabel *a = shown[0]->findChildren<QLabel *>().value(0);
        const QLabel *b = shown[0]->findChildren<QLabel *>().value(1);
        const QLabel *header = table.header()->findChildren<QLabel *>().value(0);
        // Gives a label's start edge in the page's coordinates, since labels in the same row may
        // have different parents: the right edge in Arabic, the left in English.
        const auto start = [&](const QLabel *label) {
            const QRect r(label->mapTo(&page, QPoint(0, 0)), label->size());
            return arabic ? r.right() : r.left();
        };
        // First cell at the start, the second half a row further towards the end.
        EXPECT_EQ(arabic ? start(a) > start(b) : start(a) < start(b), true) << arabic;
        // Two equal cells share the row's inner width: 800 less 2 on both sides, 16 of padding on
        // both sides and the 3 of the bar is 761, so the starts lie about 380.5 apart. The
        // tolerance of 4 takes up rounding.
        EXPECT_NEAR(std::abs(start(b) - start(a)), (800 - 2 * 2 - 2 * 16 - 3) / 2.0, 4) << arabic;
        EXPECT_EQ(header->font().weight(), QFont::Bold);
        QTest::mouseClick(shown[0], Qt::LeftButton);
        QTest::mouseClick(shown[1], Qt::LeftButton);
        EXPECT_EQ(selected, std::vector { 0 });
        EXPECT_FALSE(shown[1]->tappable());
    }
}

// The chip's label sits next to its glyph at the start side, whatever room the chip is given.
TEST_F(RegistersTest, ChipLabelStartsAtTheStartSideInBothDirections)
{
    for (const bool arabic : { false, true }) {
        QWidget page;
        page.setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
        RegisterOrderChip chip(registerOrderLabel(RegisterOrder::newest, arabic), &page);
        // 60 more than the chip asks for, so a label that is centred or pushed to the wrong end
        // lands visibly elsewhere.
        chip.resize(chip.sizeHint().width() + 60, chip.sizeHint().height());
        QImage image(chip.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        chip.render(&image);
        const QColor ink = Theme::of(&chip).scheme.onSurface;
        // The starting values are an empty range: if no pixel matches, last stays -1 and the
        // assertion after the loops stops the test.
        int first = image.width(), last = -1;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // The summed distance over the three channels admits slightly blended edge pixels
                // as well as the pure ink.
                if (std::abs(c.red() - ink.red()) + std::abs(c.green() - ink.green())
                        + std::abs(c.blue() - ink.blue())
                    < 60) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
            }
        }
        ASSERT_GE(last, 0) << arabic;
        // 12 of padding, 19 of glyph and 6 of gap before the label; the 60 spare at the end side.
        if (arabic) {
            EXPECT_GT(last, chip.width() - 12 - 19 - 6 - 8) << "label at the right, next to the glyph";
            EXPECT_GT(first, 40);
        } else {
            // Left to right, ink must begin before 12 + 19 + 6 + 8 = 45, where 8 is tolerance, and
            // end at least 40 short of the right edge.
            EXPECT_LT(first, 12 + 19 + 6 + 8);
            EXPECT_LT(last, chip.width() - 40);
        }
    }
}
