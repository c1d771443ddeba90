/*
 * Checks the shared pieces of the kit: amounts, icons and their artwork, status pills, rows of
 * metrics, sections, paged lists, filter artwork, text alignment and scrolling columns. Plain
 * rules are tested through tables of inputs and results. Widgets are given a size and shown first,
 * because their geometry and pixels mean nothing before layout has run. Where a piece takes its
 * look from the theme, the theme is set on a parent page before the piece is built. Drawing is
 * judged by rendering into an image and reading its pixels.
 */
#include "kit_test_support.h"

#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/result_lists.h"
#include "app/ui/kit/shortcut_filter.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace rarade;

using PiecesTest = KitTest;

TEST_F(PiecesTest, DisplayAmountDropsTrailingZerosOfPlainDecimalsOnly)
{
    struct Case {
        QVariant value;
        const char *expected;
    };
    // Only digits, a point and digits, with an optional minus, are shortened. "12.500" loses its
    // zeros, and "12.000" loses the point as well. "1,250.000" has a comma, "12." has nothing
    // after the point and ".5" nothing before it, so they come back unchanged. Null gives the
    // dash.
    const Case cases[] = {
        { QStringLiteral("12.500"), "12.5" },
        { QStringLiteral("12.000"), "12" },
        { QStringLiteral("-0.050"), "-0.05" },
        { QStringLiteral("0.000"), "0" },
        { QStringLiteral("-12.340"), "-12.34" },
        { QStringLiteral("3.0"), "3" },
        { QStringLiteral("1,250.000"), "1,250.000" },
        { QStringLiteral("12."), "12." },
        { QStringLiteral(".5"), ".5" },
        { QVariant(7), "7" },
        { QVariant(), "—" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(displayAmount(c.value), QString::fromUtf8(c.expected)) << c.value.toString().toStdString();
    }
}

namespace {

// The largest alpha painted by an icon drawn into a transparent image.
int maxAlpha(OfficeIcon &icon)
{
    // The icon is in no layout and never shown, so it has to be given its size before it can be
    // rendered.
    icon.resize(icon.sizeHint());
    QImage image(icon.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // With DrawChildren alone the window background isn't painted. The default flags include it,
    // and its opaque pixels would hide the icon's own alpha.
    icon.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    int alpha = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            alpha = std::max(alpha, qAlpha(image.pixel(x, y)));
        }
    }
    return alpha;
}

} // namespace

TEST_F(PiecesTest, OfficeIconsDrawArtworkOnlyForTheirTable)
{
    // The style counts as well as the name: an outlined "search" stays a glyph, while the filled
    // one has artwork.
    EXPECT_FALSE(OfficeIcon({ .glyph = outlinedIcon("search") }).resolvedArtwork());
    EXPECT_EQ(OfficeIcon({ .glyph = filledIcon("search") }).resolvedArtwork(),
        QStringLiteral("magnifying_glass_tilted_left"));
    EXPECT_EQ(OfficeIcon({ .glyph = filledIcon("balance"), .color = Qt::red }).resolvedArtwork(),
        QStringLiteral("balance_scale"));
    // Artwork that is named outright wins over what the glyph would give.
    EXPECT_EQ(OfficeIcon({ .glyph = filledIcon("star"), .artwork = QStringLiteral("key") }).resolvedArtwork(),
        QStringLiteral("key"));
    // A journey key is looked up first. An unknown key falls back to the glyph's artwork, as
    // "settings" shows below, and if the glyph has none either, nothing is resolved.
    EXPECT_EQ(JourneyIcon(QStringLiteral("dailyBag"), filledIcon("work"), Qt::red, 24).resolvedArtwork(),
        QStringLiteral("briefcase"));
    EXPECT_EQ(JourneyIcon(QStringLiteral("nope"), outlinedIcon("settings"), Qt::red, 24).resolvedArtwork(),
        QStringLiteral("gear"));
    EXPECT_FALSE(JourneyIcon(QStringLiteral("nope"), filledIcon("info"), Qt::red, 24).resolvedArtwork());
}

TEST_F(PiecesTest, ArtworkIgnoresTheIconColourAndFollowsTheIconTheme)
{
    QWidget page;
    Theme theme = Theme::application();
    // Set on the page before the icon is made. The icon is given no size of its own, so it must
    // take both the 20 and the 0.5 from here.
    theme.icons = { .size = 20, .opacity = 0.5 };
    Theme::set(&page, theme);
    OfficeIcon art({ .glyph = filledIcon("balance"), .color = Qt::red }, &page);
    EXPECT_EQ(art.sizeHint(), QSize(20, 20));
    EXPECT_EQ(art.drawnOpacity(), 0.5);
    const int alpha = maxAlpha(art);
    // Half opacity turns a solid pixel's 255 into about 128; the bounds of 100 and 140 leave room
    // for the smoothing of the picture.
    EXPECT_GT(alpha, 100);
    EXPECT_LT(alpha, 140);
    // The artwork keeps its own colours: no pixel is the icon's plain red.
    QImage image(art.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    art.render(&image);
    int colours = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            colours += qAlpha(image.pixel(x, y)) > 0 && qGreen(image.pixel(x, y)) > 40 ? 1 : 0;
        }
    }
    EXPECT_GT(colours, 10);
    // This icon has no parent page, so the half opacity set there doesn't reach it and its strokes
    // come out nearly solid.
    OfficeIcon glyph({ .glyph = outlinedIcon("search"), .size = 24, .color = Qt::black });
    EXPECT_GT(maxAlpha(glyph), 200);
}

TEST_F(PiecesTest, EveryArtworkAndEveryIconFontIsThere)
{
    for (const char *name :
        { "balance_scale", "busts_in_silhouette", "clipboard", "spiral_calendar", "books", "file_folder",
            "cloud", "incoming_envelope", "magnifying_glass_tilted_left", "shield", "briefcase",
            "telephone_receiver", "bell", "bar_chart", "page_facing_up", "gear", "floppy_disk", "pencil",
            "wastebasket", "camera", "printer", "alarm_clock", "key", "chart_increasing", "calendar", "house",
            "memo", "globe_with_meridians", "desktop_computer", "toolbox", "card_index_dividers",
            "hammer_and_wrench", "locked_with_key", "hourglass_done", "check_mark_button" }) {
        const QImage image = artworkImage(QString::fromLatin1(name));
        EXPECT_FALSE(image.isNull()) << name;
        // Artwork at least 88 wide can be drawn at the small icon sizes used here without being
        // enlarged.
        EXPECT_GE(image.width(), 88) << name;
    }
    for (const IconStyle style : { IconStyle::filled, IconStyle::outlined, IconStyle::rounded }) {
        const QFontMetrics metrics(iconFont(style, 24));
        // A font that failed to load is silently replaced by another, which would lack these code
        // points, so asking for the glyphs also proves that the right font is there.
        EXPECT_TRUE(metrics.inFontUcs4(iconCodepoint(QStringLiteral("search")))) << int(style);
        EXPECT_TRUE(metrics.inFontUcs4(iconCodepoint(QStringLiteral("priority_high")))) << int(style);
    }
}

TEST_F(PiecesTest, StatusPillColours)
{
    struct Case {
        const char *status;
        bool caseMode;
        QRgb colour;
        bool filled;
    };
    // In case mode the pill is filled, each known status has its own colour and an unknown one
    // falls back to a neutral grey. Otherwise it isn't filled, and "open" and "approved" share one
    // colour while "closed" takes the other. So "open" and "closed" look different in the two
    // modes.
    const Case cases[] = {
        { "open", true, 0xFFB91E30, true },
        { "on_hold", true, 0xFF8F5000, true },
        { "closed", true, 0xFF206A44, true },
        { "other", true, 0xFF505661, true },
        { "open", false, 0xFF187849, false },
        { "approved", false, 0xFF187849, false },
        { "closed", false, 0xFFBA202B, false },
        { "", false, 0xFFBA202B, false },
    };
    const Strings strings(QStringLiteral("ar"));
    for (const Case &c : cases) {
        StatusPill pill(strings, QString::fromLatin1(c.status), c.caseMode);
        EXPECT_EQ(pill.look().color.rgba(), c.colour) << c.status << c.caseMode;
        EXPECT_EQ(pill.look().filled, c.filled) << c.status;
        EXPECT_EQ(pill.text(), strings(QString::fromLatin1(c.status)));
    }
}

TEST_F(PiecesTest, ReferenceMetricsRowsFollowWidthAndTextScale)
{
    // The arguments are the width, the text scale and the number of tiles. Five tiles would stand
    // in one row if only their count mattered; the width at this scale allows three, and there is
    // always room for at least one.
    EXPECT_EQ(ReferenceMetrics::tilesPerRow(1000, 1.2, 5), 3);
    EXPECT_EQ(ReferenceMetrics::tilesPerRow(200, 1.2, 5), 1);
    QWidget page;
    Theme::set(&page, officeReadableText(Theme::application()));
    std::vector<ReferenceMetric> metrics;
    for (int i = 0; i < 5; ++i) {
        metrics.push_back({ QStringLiteral("label"), QString::number(i), filledIcon("info") });
    }
    ReferenceMetrics row(metrics, &page);
    row.resize(1000, row.heightForWidth(1000));
    page.show();
    const auto &tiles = row.tiles();
    // Three tiles and two gaps of 12 fill 1000, so each is (1000 - 24) / 3, about 325 wide. The
    // fourth tile starts the next row.
    EXPECT_NEAR(tiles[0]->width(), (1000 - 24) / 3.0, 1);
    EXPECT_EQ(tiles[0]->y(), tiles[2]->y());
    EXPECT_GT(tiles[3]->y(), tiles[2]->y());
    EXPECT_GE(tiles[0]->height(), 108);
}

TEST_F(PiecesTest, SectionTrailingPieceSitsBesideTheHeadingFrom680)
{
    for (const int heading : { 680, 679 }) {
        auto *trailing = new QPushButton(QStringLiteral("x"));
        ReferenceSection section(
            QStringLiteral("Title"), filledIcon("info"), nullptr, QStringLiteral("sub"), trailing);
        // The limit applies to the space inside the section, so its fixed side parts are added
        // back to give the heading exactly 680 or 679.
        const int width = heading + ReferenceSection::horizontalChrome;
        section.resize(width, section.heightForWidth(width));
        section.show();
        EXPECT_EQ(section.trailingBeside(), heading >= 680) << heading;
        if (heading >= 680) {
            // The two pieces differ in height, so their centres are compared, with a little room
            // for rounding.
            EXPECT_LT(
                std::abs(trailing->geometry().center().y() - section.heading()->geometry().center().y()), 4);
        } else {
            EXPECT_GT(trailing->y(), section.heading()->geometry().bottom());
            // Below the heading the trailing piece is stretched over the full inner width.
            EXPECT_EQ(trailing->width(), heading);
        }
    }
}

TEST_F(PiecesTest, LocalResultsPagePagesBy20)
{
    // Records each range the page asks to have built, as first row and count. back() is then the
    // range now on show.
    std::vector<std::pair<int, int>> built;
    LocalResultsPage page(false, [&](int first, int count, QWidget *parent) {
        built.emplace_back(first, count);
        return new QWidget(parent);
    });
    // Twenty items fill one page exactly, so there is no pager; the 21st brings a second page.
    page.setItems(20, 1);
    EXPECT_FALSE(page.pagerShown());
    // The second argument identifies the list. A new value sends the page back to its start, and
    // the same value keeps the place, as the steps below show.
    page.setItems(21, 2);
    EXPECT_EQ(page.pagerText(), QStringLiteral("1 / 2 · 21 نتيجة"));
    EXPECT_FALSE(page.previousButton()->isEnabled());
    EXPECT_TRUE(page.nextButton()->isEnabled());
    page.nextButton()->click();
    // The second page starts at row 20 and holds the one item left.
    EXPECT_EQ(built.back(), std::pair(20, 1));
    page.setItems(45, 2); // the same list grown in place keeps the page
    // 45 items make three pages, so index 2 is the last. When the same list shrinks to 25 only two
    // pages remain, and the index is drawn back to 1, which holds rows 20 to 24.
    page.setPageIndex(2);
    page.setItems(25, 2);
    EXPECT_EQ(page.pageIndex(), 1);
    EXPECT_EQ(built.back(), std::pair(20, 5));
    page.setItems(25, 3); // a new list returns to the first page
    EXPECT_EQ(page.pageIndex(), 0);
    page.setItems(0, 4);
    // An empty list still calls the builder, with a count of 0, so a builder has to cope with
    // having no rows.
    EXPECT_EQ(built.back(), std::pair(0, 0));
    EXPECT_FALSE(page.pagerShown());
}

TEST_F(PiecesTest, LocalResultsPageCountsTheLargestListsWithoutOverflow)
{
    std::pair<int, int> built;
    LocalResultsPage page(false, [&](int first, int count, QWidget *parent) {
        built = { first, count };
        return new QWidget(parent);
    });
    // Rounding up with (count + 19) / 20 would overflow here, so the page count has to be reached
    // another way.
    const int most = std::numeric_limits<int>::max();
    struct Case {
        int count;
        int pages;
    };
    // The largest int, 2147483647, leaves 7 over after full pages of 20, so it needs one page more
    // than the division gives. Seven less divides evenly and needs none. A negative count has no
    // pages.
    for (const Case c :
        { Case { most, most / 20 + 1 }, Case { most - 7, (most - 7) / 20 }, Case { -5, 0 } }) {
        // The count doubles as the list's identity, so each case is taken as a new list.
        page.setItems(c.count, quintptr(c.count));
        EXPECT_EQ(page.pageCount(), c.pages) << c.count;
    }
    page.setItems(most, 1);
    // An index far past the end is held to the last page, 107374182. That page starts at row
    // 2147483640 and holds the last 7, and first plus count just reaches the largest int.
    page.setPageIndex(most);
    EXPECT_EQ(page.pageIndex(), most / 20);
    EXPECT_EQ(built, std::pair((most / 20) * 20, most % 20));
    EXPECT_FALSE(page.nextButton()->isEnabled());
    EXPECT_TRUE(page.previousButton()->isEnabled());
}

TEST_F(PiecesTest, WorkFilterArtworkComparesKeysExactly)
{
    // Keys are matched with their case, so "Pending" misses "pending" and takes the fallback
    // artwork. Several keys share one picture.
    const std::pair<const char *, const char *> cases[] = {
        { "pending", "hourglass_done" },
        { "on_hold", "hourglass_done" },
        { "done", "check_mark_button" },
        { "closed", "check_mark_button" },
        { "late", "alarm_clock" },
        { "decision", "balance_scale" },
        { "cases", "balance_scale" },
        { "cancelled", "wastebasket" },
        { "today", "spiral_calendar" },
        { "undated", "spiral_calendar" },
        { "open", "file_folder" },
        { "Pending", "card_index_dividers" },
        { "", "card_index_dividers" },
    };
    for (const auto &[key, artwork] : cases) {
        EXPECT_EQ(shortcut_filter::workFilterArtwork(QString::fromLatin1(key)), QString::fromLatin1(artwork))
            << key;
        // Also proves that the name returned belongs to a picture that exists, the fallback
        // included.
        EXPECT_FALSE(artworkImage(QString::fromLatin1(artwork)).isNull()) << artwork;
    }
}

// A plain text field's lines start at its reading edge, and follow a later change of direction.
TEST_F(PiecesTest, APlainTextFieldStartsItsLinesAtTheReadingEdge)
{
    QWidget page;
    page.setLayoutDirection(Qt::RightToLeft);
    auto *edit = new QPlainTextEdit(QStringLiteral("تأجيل"), &page);
    // Called while the page is already right to left. The second half of the test then changes
    // only the page, so the field has to follow without a second call.
    alignAtReadingStart(edit);
    edit->resize(300, 80);
    page.resize(300, 80);
    page.show();
    const auto inkSpan = [edit] {
        // A change of direction takes effect through events, so these must run before the picture
        // is taken.
        QApplication::processEvents();
        const QImage picture = edit->viewport()->grab().toImage();
        // The span starts inside out. If no dark pixel is found `right` stays at -1, and the
        // assertion on it stops the test before an empty picture can pass as text on the left.
        int left = picture.width(), right = -1;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (qGray(picture.pixel(x, y)) < 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        return std::pair { left, right };
    };
    const auto [arabicLeft, arabicRight] = inkSpan();
    ASSERT_GE(arabicRight, 0);
    // 150 is half the field's width. The word is short enough to lie wholly in one half, so the
    // near edge of the ink is enough to tell the sides apart.
    EXPECT_GT(arabicLeft, 150) << "right to left: the text stands at the right";
    page.setLayoutDirection(Qt::LeftToRight);
    const auto [englishLeft, englishRight] = inkSpan();
    ASSERT_GE(englishRight, 0);
    EXPECT_LT(englishRight, 150) << "left to right: the text stands at the left";
}

TEST_F(PiecesTest, AScrollingPartIsSetAsItsOptionsSay)
{
    // A column left to the style's margins and spacing has those of a plain column beside it.
    QWidget plain;
    // The style decides these values and they can differ by platform, so they are read from a real
    // column and not written as numbers.
    auto *plainColumn = new QVBoxLayout(new QWidget(&plain));
    struct Case {
        const char *name;
        ScrollingOptions options;
        const char *objectName;
        Qt::ScrollBarPolicy across;
        bool filled;
        QMargins margins;
        int spacing;
    };
    // Margins and spacing have three states: left alone they are the kit's own, given they are
    // used as they are, even a spacing of 0, and std::nullopt hands them to the style.
    const Case cases[] = {
        { "the kit's column", {}, "", Qt::ScrollBarAsNeeded, true, QMargins(24, 20, 24, 20), 12 },
        { "named, held to the width", { .name = "rows", .sideways = false }, "rows", Qt::ScrollBarAlwaysOff,
            true, QMargins(24, 20, 24, 20), 12 },
        { "see-through", { .seeThrough = true }, "", Qt::ScrollBarAsNeeded, false, QMargins(24, 20, 24, 20),
            12 },
        { "own margins and spacing", { .margins = QMargins(16, 12, 16, 8), .spacing = 0 }, "",
            Qt::ScrollBarAsNeeded, true, QMargins(16, 12, 16, 8), 0 },
        { "the style's margins and spacing", { .margins = std::nullopt, .spacing = std::nullopt }, "",
            Qt::ScrollBarAsNeeded, true, plainColumn->contentsMargins(), plainColumn->spacing() },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget page;
        QVBoxLayout *column = scrollingColumn(&page, c.options);
        // The column returned is the inner one. Its parent widget is the content that scrolls, not
        // the page.
        QWidget *content = column->parentWidget();
        auto *scroll = page.findChild<QScrollArea *>();
        ASSERT_NE(scroll, nullptr);
        // The page's own layout adds no margins, so the column's margins are the only space around
        // the rows.
        EXPECT_EQ(page.layout()->contentsMargins(), QMargins(0, 0, 0, 0));
        EXPECT_EQ(page.layout()->indexOf(scroll), 0);
        EXPECT_EQ(scroll->widget(), content);
        EXPECT_EQ(scroll->objectName(), QLatin1String(c.objectName));
        EXPECT_TRUE(scroll->widgetResizable());
        EXPECT_EQ(scroll->frameShape(), QFrame::NoFrame);
        EXPECT_EQ(scroll->horizontalScrollBarPolicy(), c.across);
        // The viewport and the content each paint a background, so both have to be off for the
        // page behind to show through.
        EXPECT_EQ(scroll->viewport()->autoFillBackground(), c.filled);
        EXPECT_EQ(content->autoFillBackground(), c.filled);
        EXPECT_EQ(column->contentsMargins(), c.margins);
        EXPECT_EQ(column->spacing(), c.spacing);
    }
}
