/*
 * Builds labels through plainLabel, tintedLabel and errorLine from one table of cases and compares
 * each finished QLabel with the values its row expects. Every row gets a new parent that already
 * has its layout direction and the olive theme, so whatever the factory takes from its parent is
 * there when the label is made. One loop then reads back format, wrapping, alignment, name, font,
 * colours, type and hidden state. A new option needs only a new row, as long as the loop checks
 * the property it changes.
 */
#include "kit_test_support.h"

#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/plain_label.h"

#include <QLabel>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

using namespace rarade;

using PlainLabelTest = KitTest;

// The label's options where the pages' own labels differed, each read off the label made: wrapping,
// the reading-start edge in either direction, the name, the role's font, the theme's tints, and
// the account-font text. The parent carries the olive theme while the application keeps the red
// one, so a colour or font taken from the wrong theme shows.
TEST_F(PlainLabelTest, LabelsKeepTheOptionsTheyAreMadeWith)
{
    // A row leaves role or tint empty to skip the font or colour checks. All other fields are
    // compared in every row, so their defaults are expectations too: a row that says nothing about
    // hidden demands a label that is not hidden.
    struct Case {
        const char *what;
        Qt::LayoutDirection direction;
        // A function rather than a ready label, because the parent it needs exists only inside the
        // loop.
        std::function<QLabel *(QWidget *)> make;
        bool wrap;
        // The horizontal alignment: the absolute reading-start edge, or a plain label's own.
        Qt::Alignment horizontal;
        const char *name;
        std::optional<TextRole> role;
        std::optional<Tint> tint;
        QColor colour = {};
        bool userText = false;
        bool hidden = false;
    };
    // Expected fonts and colours are computed from this theme, not written as literals, so a
    // change of palette moves both sides of the comparison.
    const Theme olive = Theme::plain(DesktopPalette { .olive = true });
    const DesktopPalette palette = olive.paletteOrDefault();
    // AlignAbsolute stops Qt from mirroring the edge. Plain AlignLeft in a right-to-left widget is
    // drawn on the right, which is why the rows without a reading start can expect Qt::AlignLeft
    // under either direction.
    const Qt::Alignment right = Qt::AlignAbsolute | Qt::AlignRight;
    const Qt::Alignment left = Qt::AlignAbsolute | Qt::AlignLeft;
    // The first two rows set the text against the direction: digits in a right-to-left parent,
    // Arabic in a left-to-right one. An edge chosen from the text instead of the layout direction
    // would fail them.
    const Case cases[] = {
        { "defaults wrap at the Arabic reading start", Qt::RightToLeft,
            [](QWidget *p) { return plainLabel(QStringLiteral("2024/118"), p); }, true, right, "", {}, {} },
        { "defaults wrap at the English reading start", Qt::LeftToRight,
            [](QWidget *p) { return plainLabel(QStringLiteral("قضية"), p); }, true, left, "", {}, {} },
        { "a name alone", Qt::RightToLeft, [](QWidget *p) { return plainLabel(QString(), p, "fileLine"); },
            true, right, "fileLine", {}, {} },
        { "no wrap, still at the reading start", Qt::RightToLeft,
            [](QWidget *p) { return plainLabel(QString(), p, { .name = "orderTitle", .wrap = false }); },
            false, right, "orderTitle", {}, {} },
        { "no reading start keeps the label's own alignment", Qt::RightToLeft,
            [](QWidget *p) { return plainLabel(QString(), p, { .readingStart = false }); }, true,
            Qt::AlignLeft, "", {}, {} },
        { "the role's font", Qt::LeftToRight,
            [](QWidget *p) {
                return plainLabel(QString(), p, { .name = "title", .role = TextRole::titleLarge });
            },
            true, left, "title", TextRole::titleLarge, {} },
        { "the account's fonts", Qt::RightToLeft,
            [](QWidget *p) { return plainLabel(QString(), TextStyle { .size = 14 }, p, { .name = "note" }); },
            true, right, "note", {}, {}, {}, true },
        { "the account's fonts without a style", Qt::RightToLeft,
            [](QWidget *p) { return plainLabel(QString(), std::nullopt, p, { .readingStart = false }); },
            true, Qt::AlignLeft, "", {}, {}, {}, true },
        { "error", Qt::RightToLeft, [](QWidget *p) { return tintedLabel(QString(), Tint::error, p); }, true,
            right, "", {}, Tint::error, olive.scheme.error },
        { "success", Qt::RightToLeft, [](QWidget *p) { return tintedLabel(QString(), Tint::success, p); },
            true, right, "", {}, Tint::success, olive.scheme.secondary },
        { "muted", Qt::RightToLeft, [](QWidget *p) { return tintedLabel(QString(), Tint::muted, p); }, true,
            right, "", {}, Tint::muted, palette.muted() },
        { "brand", Qt::RightToLeft, [](QWidget *p) { return tintedLabel(QString(), Tint::brand, p); }, true,
            right, "", {}, Tint::brand, palette.brand() },
        { "ink", Qt::RightToLeft, [](QWidget *p) { return tintedLabel(QString(), Tint::ink, p); }, true,
            right, "", {}, Tint::ink, palette.ink() },
        { "on brand", Qt::RightToLeft, [](QWidget *p) { return tintedLabel(QString(), Tint::onBrand, p); },
            true, right, "", {}, Tint::onBrand, palette.onBrand() },
        { "an error line waits hidden", Qt::LeftToRight,
            [](QWidget *p) {
                return errorLine(p, { .name = "error", .wrap = false, .readingStart = false });
            },
            false, Qt::AlignLeft, "error", {}, Tint::error, olive.scheme.error, false, true },
    };
    // Guards the colour rows: if both themes had the same brand, a tint read from the
    // application's theme would pass unnoticed.
    ASSERT_NE(palette.brand(), Theme::application().paletteOrDefault().brand());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto parent = std::make_unique<QWidget>();
        parent->setLayoutDirection(c.direction);
        Theme::set(parent.get(), olive);
        QLabel *label = c.make(parent.get());
        EXPECT_EQ(label->parentWidget(), parent.get());
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        EXPECT_EQ(label->wordWrap(), c.wrap);
        // The mask drops the vertical bits, which the table does not state.
        EXPECT_EQ(label->alignment() & (Qt::AlignHorizontal_Mask | Qt::AlignAbsolute), c.horizontal);
        EXPECT_EQ(label->objectName(), QLatin1String(c.name));
        if (c.role) {
            EXPECT_EQ(label->font(), olive.font(*c.role));
        }
        if (c.tint) {
            EXPECT_EQ(label->palette().color(QPalette::WindowText), c.colour);
            EXPECT_EQ(label->palette().color(QPalette::Text), c.colour);
            EXPECT_EQ(tintColour(label, *c.tint), c.colour);
        }
        EXPECT_EQ(qobject_cast<UserText *>(label) != nullptr, c.userText);
        // The parent is not shown, so isVisible() would be false for every row. isHidden() is true
        // only for a label that was itself hidden.
        EXPECT_EQ(label->isHidden(), c.hidden);
    }
}
