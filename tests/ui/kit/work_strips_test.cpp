/*
 * Checks the status strip, the workday cards and the filter chips by building each widget
 * directly, showing it where layout or clicks matter, and reading back its children, geometry and
 * colours. Clicks are simulated, and callbacks write into local variables that show what was
 * reported. A common rule runs through the tests: a widget built without a callback does not
 * react. For a chip, the callback only reports a press, and the page that owns the chip decides
 * its state.
 */
#include "kit_test_support.h"

#include "app/ui/kit/notice_card.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/shortcut_filter.h"
#include "app/ui/kit/work_strips.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace rarade;
using namespace rarade::shortcut_filter;

using WorkStripsTest = KitTest;

TEST_F(WorkStripsTest, StripShowsItsLinesAndAChevronUnlessATrailingButton)
{
    struct Case {
        const char *name;
        const char *subtitle;
        bool trailing;
        bool tappable;
        QStringList lines;
        bool chevron;
    };
    // An empty subtitle gets no label at all. The second case also shows that the chevron depends
    // on the trailing button and not on whether the strip can be tapped.
    const Case cases[] = {
        { "three lines", "Muscat court", false, true,
            { QStringLiteral("title"), QStringLiteral("subtitle"), QStringLiteral("status") }, true },
        { "no subtitle", "", false, false, { QStringLiteral("title"), QStringLiteral("status") }, true },
        { "trailing button", "", true, true, { QStringLiteral("title"), QStringLiteral("status") }, false },
    };
    for (const Case &c : cases) {
        int taps = 0;
        // A null callback becomes an empty std::function, which is what makes the strip not
        // tappable.
        WorkStatusStrip strip(QStringLiteral("Hearing"), QString::fromLatin1(c.subtitle),
            QStringLiteral("Late"), QColor(0xB3, 0x13, 0x25), filledIcon("gavel"),
            c.tappable ? std::function<void()>([&] { ++taps; }) : nullptr,
            c.trailing ? new QPushButton(QStringLiteral("Open")) : nullptr);
        strip.resize(500, strip.sizeHint().height());
        strip.show();
        QStringList lines;
        // The labels are compared as an ordered list, so their order as children counts as well as
        // their presence.
        for (QLabel *label : strip.findChildren<QLabel *>()) {
            lines << label->objectName();
        }
        EXPECT_EQ(lines, c.lines) << c.name;
        EXPECT_EQ(strip.findChild<EndChevron *>() != nullptr, c.chevron) << c.name;
        EXPECT_EQ(strip.tappable(), c.tappable) << c.name;
        // Clicks close to the left edge, away from a trailing button at the other end, so that the
        // press lands on the strip itself.
        QTest::mouseClick(&strip, Qt::LeftButton, {}, QPoint(10, strip.height() / 2));
        EXPECT_EQ(taps, c.tappable ? 1 : 0) << c.name;
    }
    // The gradient runs from a lighter mix with white, through the colour itself, to a darker mix
    // with black.
    const auto g = WorkStatusStrip::tileGradient(QColor(100, 0, 200));
    EXPECT_EQ(g[0], mixed(QColor(100, 0, 200), Qt::white, 0.18));
    EXPECT_EQ(g[1], QColor(100, 0, 200));
    EXPECT_EQ(g[2], mixed(QColor(100, 0, 200), Qt::black, 0.22));
}

namespace {

// Gives seven days in a row, 8 to 14 March 2026. The tests rely on the first being Sunday the 8th
// when they check the text on its card.
std::vector<QDate> week()
{
    std::vector<QDate> days;
    for (int i = 0; i < 7; ++i) {
        days.push_back(QDate(2026, 3, 8).addDays(i)); // a Sunday first
    }
    return days;
}

} // namespace

TEST_F(WorkStripsTest, WorkdayCardsFillRowsAndKeepTheLastRowsPlacesEqual)
{
    // The count stays between one and the number of days: 5000 wide gives 7 and no more, and 100
    // wide still gives 1. The last call rounds 3.75 down to 3; its 506 is the width plus one gap
    // of 6, because n cards have only n - 1 gaps between them.
    EXPECT_EQ(WorkdayCards::perRow(500, 1.0, 7), 4);
    EXPECT_EQ(WorkdayCards::perRow(100, 1.0, 7), 1);
    EXPECT_EQ(WorkdayCards::perRow(5000, 1.0, 7), 7);
    EXPECT_EQ(WorkdayCards::perRow(500, 1.5, 7), 3); // 506 / (24 * 3.2 + 58) = 3.75
    struct Case {
        int width;
        int perRow;
    };
    for (const bool arabic : { false, true }) {
        for (const Case c : { Case { 500, 4 }, Case { 100, 1 } }) {
            QWidget page;
            // Set on the page because the cards take their layout direction from their parent.
            page.setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
            WorkdayCards cards(week(), { 0, 1, 2, 3, 4, 5, 6 }, arabic, std::nullopt, {}, &page);
            // The page has no layout to size its child, so the height is asked for and set by
            // hand.
            cards.resize(c.width, cards.heightForWidth(c.width));
            page.show();
            const auto &all = cards.cards();
            // The width left after the gaps is shared equally: 500 with 4 per row gives (500 - 18)
            // / 4 = 120.5. Cards have whole pixel widths, hence the tolerance of 1 below. The last
            // row holds only three cards, and they must keep this width rather than stretch.
            const double w = (c.width - (c.perRow - 1) * 6.0) / c.perRow;
            for (int i = 0; i < 7; ++i) {
                EXPECT_NEAR(all[i]->width(), w, 1) << i;
                // Integer division finds the first card of the row: with 4 per row, card 6 is
                // compared with card (6 / 4) * 4 = 4.
                EXPECT_EQ(all[i]->y(), all[(i / c.perRow) * c.perRow]->y()) << i;
                EXPECT_EQ(all[i]->objectName(), QStringLiteral("workday-%1").arg(i));
                EXPECT_GE(all[i]->height(), 64);
            }
            // The first card of every row at the start side.
            EXPECT_EQ(
                arabic ? all[c.perRow]->geometry().right() : all[c.perRow]->x(), arabic ? c.width - 1 : 0);
            // With one card per row, card 1 is already on the second row and the first check would
            // not hold. QRect's bottom() is the last row of pixels inside the card, so 1 is added
            // before the gap of 6.
            if (c.perRow > 1) {
                EXPECT_EQ(all[1]->y(), all[0]->y());
                EXPECT_EQ(all[c.perRow]->y(), all[0]->geometry().bottom() + 1 + 6);
            }
        }
    }
}

TEST_F(WorkStripsTest, WorkdayCardsShowTheirDayAndReactOnlyWithOnSelect)
{
    std::vector<int> pressed;
    // Selects card 0 and leaves the others plain. The callback receives the card's index, not its
    // date.
    WorkdayCards cards(week(), { 3, 0, 0, 0, 0, 0, 1 }, true, 0, [&](int i) { pressed.push_back(i); });
    cards.resize(900, cards.heightForWidth(900));
    cards.show();
    const auto &all = cards.cards();
    EXPECT_TRUE(all[0]->selected());
    EXPECT_FALSE(all[1]->selected());
    // The first card must show its weekday, its day of the month and its count of 3, in that
    // order.
    QStringList first;
    for (QLabel *label : all[0]->findChildren<QLabel *>()) {
        first << label->text();
    }
    EXPECT_EQ(
        first, (QStringList { QStringLiteral("الأحد"), QStringLiteral("8"), QStringLiteral("الجلسات · 3") }));
    // The selected card has to switch its text to white.
    EXPECT_EQ(
        all[0]->findChildren<QLabel *>().value(0)->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(WorkdayCards::weekdayName(6, false), QStringLiteral("Sat"));
    QTest::mouseClick(all[6], Qt::LeftButton);
    EXPECT_EQ(pressed, std::vector { 6 });

    // Without a selected index no card is marked, and without a callback no card can be tapped.
    WorkdayCards still(week(), std::vector<int>(7, 0), false, std::nullopt, {});
    still.resize(900, still.heightForWidth(900));
    still.show();
    for (ReferenceCard *card : still.cards()) {
        EXPECT_FALSE(card->selected());
        EXPECT_FALSE(card->tappable());
    }
}

TEST_F(WorkStripsTest, FilterChipColoursFollowItsState)
{
    // Expected colours are taken from the application theme, so the cases hold for whichever theme
    // is set.
    const Theme theme = Theme::application();
    const QColor disabled = withAlpha(theme.scheme.onSurface, 97);
    struct Case {
        const char *name;
        bool selected;
        bool hasAction;
        std::optional<QColor> selectedColor;
        QColor label, fill, outline;
    };
    // A colour of its own replaces only the fill of a selected chip; the outline stays the same. A
    // disabled chip that is selected keeps the selected fill, but takes the faded label and the
    // plain outline.
    const Case cases[] = {
        { "selected", true, true, std::nullopt, Qt::white, QColor::fromRgba(0xFFAA1528),
            QColor::fromRgba(0xFFB81B30) },
        { "selected in its own colour", true, true, QColor(Qt::blue), Qt::white, Qt::blue,
            QColor::fromRgba(0xFFB81B30) },
        { "unselected", false, true, std::nullopt, theme.scheme.onSurface, theme.scheme.surfaceLow,
            theme.scheme.outlineVariant },
        { "disabled selected", true, false, std::nullopt, disabled, QColor::fromRgba(0xFFAA1528),
            theme.scheme.outlineVariant },
        { "disabled", false, false, std::nullopt, disabled, theme.scheme.surfaceLow,
            theme.scheme.outlineVariant },
    };
    for (const Case &c : cases) {
        // Left empty, the callback disables the chip. For the other cases its presence is enough,
        // so it does nothing.
        std::function<void(bool)> action;
        if (c.hasAction) {
            action = [](bool) {};
        }
        ShortcutFilterChip *chip = shortcutFilter(QStringLiteral("Late"), action, c.selected,
            { .artwork = workFilterArtwork(QStringLiteral("late")),
                .key = QStringLiteral("filter-late"),
                .selectedColor = c.selectedColor });
        EXPECT_EQ(chip->labelColor(), c.label) << c.name;
        EXPECT_EQ(chip->fillColor(), c.fill) << c.name;
        EXPECT_EQ(chip->outlineColor(), c.outline) << c.name;
        EXPECT_EQ(chip->isEnabled(), c.hasAction) << c.name;
        EXPECT_EQ(chip->objectName(), QStringLiteral("filter-late"));
        EXPECT_EQ(chip->artwork(), QStringLiteral("alarm_clock"));
        // The chip was created without a parent, so the test has to delete it.
        delete chip;
    }
}

TEST_F(WorkStripsTest, PressingTheChipReportsTheNewStateAndLeavesItToThePage)
{
    std::vector<bool> reported;
    ShortcutFilterChip chip(
        QStringLiteral("Open"), [&](bool on) { reported.push_back(on); }, false, { .multiple = true });
    chip.resize(chip.sizeHint());
    chip.show();
    EXPECT_TRUE(chip.multiple());
    // No artwork is passed in the options, so this name is the chip's own choice.
    EXPECT_EQ(chip.artwork(), QStringLiteral("card_index_dividers"));
    QTest::mouseClick(&chip, Qt::LeftButton);
    // The callback gets the state the press asks for, while the chip itself stays unchecked. The
    // page has to set the new state, or the chip will go on showing the old one.
    EXPECT_EQ(reported, std::vector { true });
    EXPECT_FALSE(chip.isChecked());
    EXPECT_EQ(chip.elevation(), 3);

    ShortcutFilterChip inert(QStringLiteral("Open"), {}, true);
    inert.resize(inert.sizeHint());
    inert.show();
    QTest::mouseClick(&inert, Qt::LeftButton);
    // Without a callback the click must not clear the checked state the chip was built with.
    EXPECT_TRUE(inert.isChecked());
}
