/*
 * Checks the pieces of a case page: the grid of metric tiles, the file header, the status donut
 * and the cutting of long values. Layout sums are tested first as plain numbers and then on real
 * widgets, which are sized through heightForWidth() and shown before their geometry is read. The
 * ring is painted into a transparent image and judged by single pixels, so its colours and angles
 * are tested without a window. Much of the geometry is exact, so a changed gap or margin shows up
 * here.
 */
#include "kit_test_support.h"

#include "app/ui/kit/case_widgets.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/text_cut.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <functional>
#include <memory>

using namespace rarade;

using CasePiecesTest = KitTest;

TEST_F(CasePiecesTest, MetricGridSpreadsTilesEvenlyOverRows)
{
    struct Case {
        double width;
        int count, columns, rows, perRow;
        double tile;
    };
    // Gaps are 12 wide. At 900 four columns fit, five tiles need two rows, and they are spread
    // three to a row instead of four and one, so a tile is (900 - 2 * 12) / 3 = 292 wide. At 600
    // three tiles go two to a row, each (600 - 12) / 2 = 294. A single tile takes the full width,
    // even 2000.
    const Case cases[] = {
        { 900, 5, 4, 2, 3, (900 - 24) / 3.0 },
        { 600, 3, 2, 2, 2, (600 - 12) / 2.0 },
        { 300, 1, 1, 1, 1, 300 },
        { 2000, 1, 1, 1, 1, 2000 },
        { 100, 4, 1, 4, 1, 100 },
        { 1800, 4, 4, 1, 4, (1800 - 36) / 4.0 },
    };
    for (const Case &c : cases) {
        const MetricGridLayout grid = MetricGridLayout::of(c.width, c.count);
        EXPECT_EQ(grid.columns, c.columns) << c.width << " " << c.count;
        EXPECT_EQ(grid.rows, c.rows) << c.width << " " << c.count;
        EXPECT_EQ(grid.perRow, c.perRow) << c.width << " " << c.count;
        EXPECT_DOUBLE_EQ(grid.tileWidth, c.tile) << c.width << " " << c.count;
    }
}

TEST_F(CasePiecesTest, FiveTilesAt900LayOutThreeAndTwo)
{
    for (const bool arabic : { false, true }) {
        QWidget page;
        page.setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
        std::vector<CaseMetric> metrics;
        for (int i = 0; i < 5; ++i) {
            metrics.push_back({ QStringLiteral("label"), QString::number(i), filledIcon("info") });
        }
        CaseHomeMetrics grid(metrics, &page);
        grid.resize(900, grid.heightForWidth(900));
        page.show();
        const auto &tiles = grid.tiles();
        for (int i = 0; i < 5; ++i) {
            // Tiles 0 to 2 share the top of tile 0, and tiles 3 and 4 share the top of tile 3.
            EXPECT_EQ(tiles[i]->y(), tiles[i < 3 ? 0 : 3]->y()) << i;
            // (900 - 24) / 3 = 292, with a pixel allowed for rounding.
            EXPECT_NEAR(tiles[i]->width(), 292, 1) << i;
            EXPECT_GE(tiles[i]->height(), 100) << i;
        }
        // QRect::bottom() is the last row inside the rectangle, so 1 is added to reach the edge
        // before the gap of 12.
        EXPECT_EQ(tiles[3]->y(), tiles[0]->geometry().bottom() + 1 + 12);
        // The first tile of each row sits at the start side.
        EXPECT_EQ(arabic ? tiles[0]->geometry().right() : tiles[0]->x(), arabic ? 899 : 0);
        EXPECT_EQ(arabic ? tiles[3]->geometry().right() : tiles[3]->x(), arabic ? 899 : 0);
        // The grid ends 16 below its last row of tiles.
        EXPECT_EQ(grid.height(), tiles[4]->geometry().bottom() + 1 + 16);
    }
}

TEST_F(CasePiecesTest, TilesTakeTurnsThroughThreeColourings)
{
    // The colourings repeat every three tiles: index 3 is back at the first (3 mod 3 = 0) and
    // index 5 is at the third (5 mod 3 = 2). The second argument picks the light highlight or the
    // ordinary look.
    const auto light = CaseHomeMetrics::lookFor(3, true);
    EXPECT_EQ(light.gradient[0].rgba(), 0xFFFFFDF6u);
    EXPECT_EQ(light.bar.first.rgba(), 0xFFFF8F3Au);
    EXPECT_EQ(light.bar.second.rgba(), 0xFFBC4D15u);
    const auto redLight = CaseHomeMetrics::lookFor(0, false);
    EXPECT_EQ(redLight.gradient[2].rgba(), 0xFFD4D4D8u);
    EXPECT_EQ(redLight.bar.first, withAlpha(DesktopPalette {}.ink(), 95));
    const auto dark = CaseHomeMetrics::lookFor(1, false);
    EXPECT_EQ(dark.gradient[0].rgba(), 0xFF55555Eu);
    EXPECT_EQ(dark.gradient[2], DesktopPalette {}.deep());
    EXPECT_EQ(dark.text, QColor(Qt::white));
    EXPECT_EQ(dark.bar.second, withAlpha(QColor(Qt::white), 40));
    const auto oliveHighlight = CaseHomeMetrics::lookFor(5, true);
    EXPECT_EQ(oliveHighlight.gradient, DesktopPalette { .olive = true }.highlight());
    EXPECT_EQ(oliveHighlight.text, DesktopPalette { .olive = true }.ink());
    EXPECT_EQ(CaseHomeMetrics::lookFor(2, false).text, QColor(Qt::white));
}

TEST_F(CasePiecesTest, HeaderShowsADashForBlankValues)
{
    struct Case {
        QVariant value;
        const char *shown;
    };
    // Null and text of spaces alone are blank. The number 0 is a value and is shown, and text that
    // isn't blank keeps its outer spaces, so trimming only decides and never changes what is
    // shown.
    const Case cases[] = {
        { QVariant(), "—" },
        { QStringLiteral("   "), "—" },
        { QStringLiteral(""), "—" },
        { QVariant(0), "0" },
        { QStringLiteral(" Muscat "), " Muscat " },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(metricValueText(c.value), QString::fromUtf8(c.shown)) << c.value.toString().toStdString();
    }
    const Strings strings(QStringLiteral("en"));
    // The case value is a single space and the lawyer is null, so the first and third tiles must
    // show the dash.
    CaseFileHeader header(QStringLiteral("Case"), QStringLiteral(" "), QStringLiteral("Client"),
        QStringLiteral("Salma"),
        { { QStringLiteral("Court"), QStringLiteral("Muscat") }, { QStringLiteral("Lawyer"), QVariant() } },
        new StatusPill(strings, QStringLiteral("open"), true), new QPushButton(QStringLiteral("Edit")));
    header.resize(900, header.heightForWidth(900));
    header.show();
    const auto &tiles = header.metrics()->tiles();
    ASSERT_EQ(tiles.size(), 3u);
    QStringList firstTile;
    for (QLabel *label : tiles[0]->findChildren<QLabel *>()) {
        firstTile << label->text();
    }
    // The value label is created before the caption, so it comes first among the tile's children.
    // The next check relies on that order.
    EXPECT_EQ(firstTile, (QStringList { QStringLiteral("—"), QStringLiteral("Case") }));
    EXPECT_EQ(tiles[2]->findChildren<QLabel *>().value(0)->text(), QStringLiteral("—"));
    EXPECT_NE(header.findChild<QPushButton *>(), nullptr);
}

// The pill measures itself before its account-font text takes the theme's font where it stands;
// the section must follow the grown size hint instead of clipping it.
TEST_F(CasePiecesTest, StatusPillAsTrailingPieceIsNotClipped)
{
    const Strings strings(QStringLiteral("en"));
    for (const int width : { 1000, 500 }) {
        QWidget page;
        // The theme is set on the page before the pill is made, so the pill meets it only when it
        // is placed there. Going through officeReadableText twice takes the page's text further
        // from the application's own.
        Theme::set(&page, officeReadableText(officeReadableText(Theme::application())));
        auto *pill = new StatusPill(strings, QStringLiteral("open"), true);
        CaseFileHeader header(QStringLiteral("Case"), QStringLiteral("12/2024"), QStringLiteral("Client"),
            QStringLiteral("Salma"), {}, pill, nullptr, &page);
        header.resize(width, header.heightForWidth(width));
        page.show();
        QApplication::processEvents();
        // Events handled in the first pass can post new layout requests, and the second pass lets
        // those settle before the pill is measured.
        QApplication::processEvents();
        EXPECT_GE(pill->width(), pill->sizeHint().width()) << width;
        EXPECT_GE(pill->height(), pill->sizeHint().height()) << width;
        // Aligned to the start, not stretched.
        EXPECT_LT(pill->width(), width / 3) << width;
    }
}

namespace {

QImage paintRing(const CaseStatusPainter &painter, QSize box)
{
    QImage image(box, QImage::Format_ARGB32);
    // Starting transparent means a pixel the painter never touched has alpha 0, which the check of
    // the tiny box depends on.
    image.fill(Qt::transparent);
    QPainter p(&image);
    painter.paint(p, QSizeF(box));
    return image;
}

} // namespace

TEST_F(CasePiecesTest, DonutCountsNegativesAsZeroAndDrawsAFullRing)
{
    const QMap<QString, qint64> counts { { QStringLiteral("open"), 3 }, { QStringLiteral("on_hold"), -2 } };
    RaradeCaseStatusDonut donut(
        counts, { { QStringLiteral("open"), QStringLiteral("Open") } }, QStringLiteral("Cases"));
    // The order is open, on_hold, closed. The -2 becomes 0 and the absent closed is 0 too, so the
    // total is 3 and not 1.
    EXPECT_EQ(donut.counts(), (std::array<qint64, 3> { 3, 0, 0 }));
    EXPECT_EQ(donut.total(), 3);
    EXPECT_EQ(donut.chart()->accessibleName(), QStringLiteral("Cases: 3"));
    EXPECT_EQ(donut.findChild<QLabel *>(QStringLiteral("count-open"))->text(), QStringLiteral("3"));
    EXPECT_EQ(donut.findChild<QLabel *>(QStringLiteral("count-on_hold"))->text(), QStringLiteral("0"));
    EXPECT_EQ(donut.findChild<QLabel *>(QStringLiteral("legend-open"))->text(), QStringLiteral("Open"));
    // A key without a label shows the key itself.
    EXPECT_EQ(donut.findChild<QLabel *>(QStringLiteral("legend-closed"))->text(), QStringLiteral("closed"));
    EXPECT_NE(donut.findChild<QWidget *>(QStringLiteral("dashboard-case-status-donut")), nullptr);

    const CaseStatusPainter ring { donut.counts() };
    // Zero counts make no arc, so open alone takes 3 / 3 of the circle, 360 degrees. A full turn
    // is a special case worth checking, because its start and end fall on the same point.
    ASSERT_EQ(ring.arcs().size(), 1u);
    EXPECT_DOUBLE_EQ(ring.arcs()[0].span, 360);
    const QImage image = paintRing(ring, QSize(120, 120));
    // Top, right, bottom and left of the ring are all the open segment's red.
    for (const QPoint at : { QPoint(60, 10), QPoint(110, 60), QPoint(60, 110), QPoint(10, 60) }) {
        EXPECT_EQ(image.pixel(at), 0xFFE12536u) << at.x() << "," << at.y();
    }
}

TEST_F(CasePiecesTest, RingSegmentsGoClockwiseFromTheTopAndSkipZeros)
{
    // The total is 4, so open spans 1 / 4 * 360 = 90 degrees from the top and closed spans 270
    // from there. The zero between them leaves neither an arc nor a gap.
    const CaseStatusPainter ring { { 1, 0, 3 } };
    const auto arcs = ring.arcs();
    ASSERT_EQ(arcs.size(), 2u);
    EXPECT_EQ(arcs[0].colour, 0xFFE12536u);
    EXPECT_DOUBLE_EQ(arcs[0].span, 90);
    EXPECT_EQ(arcs[1].colour, 0xFF34A46Eu);
    EXPECT_DOUBLE_EQ(arcs[1].start, 90);
    EXPECT_DOUBLE_EQ(arcs[1].span, 270);
    const QImage image = paintRing(ring, QSize(120, 120));
    EXPECT_EQ(image.pixel(95, 25), 0xFFE12536u); // first quarter: top right
    // Lower left, about 225 degrees clockwise from the top, inside the second arc's 90 to 360.
    EXPECT_EQ(image.pixel(25, 95), 0xFF34A46Eu);

    // Nothing counted: the grey track alone.
    const QImage empty = paintRing(CaseStatusPainter {}, QSize(120, 120));
    EXPECT_EQ(empty.pixel(60, 10), CaseStatusPainter::track);
    EXPECT_TRUE(CaseStatusPainter {}.arcs().empty());

    // The result agrees with half the shorter side less 10: 60 / 2 - 10 = 20. By the same sum a
    // box of 20 leaves a radius of 0, so nothing at all may be painted below, not even the track.
    EXPECT_EQ(CaseStatusPainter::radius(100, 60), 20);
    const QImage tiny = paintRing(ring, QSize(20, 20));
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            ASSERT_EQ(qAlpha(tiny.pixel(x, y)), 0);
        }
    }
}

TEST_F(CasePiecesTest, DonutStacksTheLegendBelow295AndRepaintsOnlyForNewCounts)
{
    RaradeCaseStatusDonut donut({}, {}, QStringLiteral("Cases"));
    EXPECT_EQ(donut.total(), 0);
    // 295 is the narrowest width that keeps the legend beside the ring. There it starts at 134,
    // the ring's 120 plus a gap of 14; one pixel less puts it under the ring, at 120 + 10.
    for (const int width : { 295, 294 }) {
        donut.resize(width, donut.heightForWidth(width));
        donut.show();
        QApplication::processEvents();
        if (width == 295) {
            EXPECT_TRUE(donut.besideLegend());
            EXPECT_EQ(donut.legend()->x(), 120 + 14);
        } else {
            EXPECT_FALSE(donut.besideLegend());
            EXPECT_EQ(donut.legend()->y(), 120 + 10);
        }
    }
    donut.setCounts({ { QStringLiteral("closed"), 2 } });
    // The -1 counts as 0, so the normalised counts are still 0, 0, 2 and the ring isn't changed a
    // second time. Comparing the raw maps would repaint for nothing.
    donut.setCounts({ { QStringLiteral("closed"), 2 }, { QStringLiteral("open"), -1 } });
    EXPECT_EQ(donut.ringChanges(), 1);
    EXPECT_EQ(donut.total(), 2);
}

// The tiles' figures and the sections' headings are values on a line of their own: a long one is
// laid out cut to text_cut's line, its whole text in the label's tooltip; an ordinary one as it is.
TEST_F(CasePiecesTest, ALongOneLineValueIsCutWithItsWholeTextKept)
{
    // About a million characters, far more than a label should ever be asked to lay out.
    const QString whole = QString(1 << 20, QChar(0x0645));
    const QString ordinary = QStringLiteral("محكمة مسقط الابتدائية");
    struct Case {
        const char *piece;
        std::function<QWidget *(const QString &)> make;
    };
    const Case cases[] = {
        { "case tile",
            [](const QString &text) {
                return new CaseHomeMetrics({ { QStringLiteral("Court"), text, filledIcon("info") } });
            } },
        { "section heading",
            [](const QString &text) {
                return new ReferenceSection(text, filledIcon("folder_open"), new QWidget);
            } },
        { "section subtitle",
            [](const QString &text) {
                return new ReferenceSection(
                    QStringLiteral("Client"), filledIcon("folder_open"), new QWidget, text);
            } },
        { "metric tile",
            [](const QString &text) {
                return new ReferenceMetrics({ { QStringLiteral("Cases"), text, filledIcon("info") } });
            } },
    };
    for (const Case &c : cases) {
        // The pieces are made without a parent, so the test owns them and frees them after each
        // case.
        const std::unique_ptr<QWidget> piece(c.make(whole));
        QLabel *shown = nullptr;
        for (QLabel *label : piece->findChildren<QLabel *>()) {
            // The label is found by its tooltip, so a piece that cut the text but lost the whole
            // of it fails here.
            if (label->toolTip() == whole) {
                shown = label;
            }
        }
        ASSERT_NE(shown, nullptr) << c.piece;
        // The shown text is lineLength characters and then an ellipsis, so it is one character
        // longer than the limit.
        EXPECT_EQ(shown->text(), whole.left(text_cut::lineLength) + QChar(0x2026)) << c.piece;
        EXPECT_EQ(shown->property("fullText").toString(), whole) << c.piece;

        const std::unique_ptr<QWidget> plain(c.make(ordinary));
        QStringList texts;
        for (QLabel *label : plain->findChildren<QLabel *>()) {
            texts << label->text();
            // No label of the piece may carry a tooltip when nothing was cut, captions included.
            EXPECT_TRUE(label->toolTip().isEmpty()) << c.piece;
        }
        EXPECT_TRUE(texts.contains(ordinary)) << c.piece;
    }
}
