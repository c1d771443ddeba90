/*
 * Checks the decision image by its measures and pixels: size, paper colour, PNG form, and the side
 * on which Arabic and English text sits. One test looks at Qt's text layout alone; the others draw
 * an image and measure it. The expected positions are sums of line heights and gaps written out in
 * the tests, so a change of the layout has to be carried into both tests that compute them.
 */
#include "app/clients/pages/decision_image.h"
#include "app/ui/fonts.h"
#include "tests/support/run_to_end.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QTextLayout>

#include <cmath>

namespace rarade {
namespace {

using decision_image::Row;

class DecisionImageTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite; text set in a fallback font would have other
    // widths.
    static void SetUpTestSuite() { ASSERT_TRUE(registerApplicationFonts()); }
};

// The columns of the band [top, bottom) holding pixels of this colour (within a small distance).
std::pair<int, int> inkColumns(const QImage &image, int top, int bottom, QColor ink)
{
    // The bounds start crossed, so a band without the colour returns first greater than last, such
    // as { 1104, -1 } for an image 1104 wide. The caller checks this before it uses the columns.
    int first = image.width();
    int last = -1;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The three channel differences are added up: 19 in each channel gives 57 and counts
            // as ink, 20 in each gives 60 and does not. Softened glyph edges close to the colour
            // are thus included.
            if (std::abs(c.red() - ink.red()) + std::abs(c.green() - ink.green())
                    + std::abs(c.blue() - ink.blue())
                < 60) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return { first, last };
}

TEST_F(DecisionImageTest, ALeadingAlignmentPutsARightToLeftLineAtTheLeftAndAbsoluteRightAtTheRight)
{
    QFont font(QStringLiteral("Cairo"));
    font.setPixelSize(40);
    const auto lineX = [&](Qt::Alignment alignment) {
        QTextLayout layout(QStringLiteral("قرار الجلسة"), font);
        QTextOption option;
        option.setTextDirection(Qt::RightToLeft);
        option.setAlignment(alignment);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(944);
        layout.endLayout();
        return std::pair { line.naturalTextRect().left(), line.naturalTextRect().right() };
    };
    // `AlignLeading` has the same value as `AlignLeft`, and the text layout does not mirror it for
    // right-to-left text. A line meant for the right edge has to ask for right, here together with
    // the absolute flag.
    EXPECT_NEAR(lineX(Qt::AlignLeading).first, 0, 1);
    EXPECT_NEAR(lineX(Qt::AlignRight | Qt::AlignAbsolute).second, 944, 1);
}

TEST_F(DecisionImageTest, SizeAndPaperOfTheImage)
{
    // Single lines: each text is 1.55 times its size high.
    const std::vector<Row> rows { { QStringLiteral("Case number"), QStringLiteral("55/2026") },
        { QStringLiteral("Hearing decision"), QStringLiteral("Adjourned") },
        { QStringLiteral("Next hearing"), QStringLiteral("2026-03-05") } };
    double bottom = 0;
    const QImage image = decision_image::draw(QStringLiteral("Office"), rows, false, &bottom);
    // The header comes to 256.2 and a card to 231.4, so the bottom is 64 + 256.2 + 694.2 + 40.3 +
    // 68 = 1122.7, and the height is 1123 + 12 = 1135.
    const double header = 1.55 * 52 + 1.55 * 32 + 94 + 32;
    const double card = 1.55 * 28 + 1.55 * 40 + 94 + 32;
    const double expected = 64 + header + 3 * card + 1.55 * 26 + 68;
    EXPECT_NEAR(bottom, expected, 1e-6);
    EXPECT_EQ(image.width(), 1104);
    EXPECT_EQ(image.height(), int(std::ceil(expected)) + 12);
    EXPECT_EQ(image.pixelColor(2, 2).rgb(), QColor(0xF6, 0xF1, 0xE8).rgb());

    const QByteArray png
        = test::runToEnd(decision_image::decisionImage(QStringLiteral("Office"), rows, false));
    ASSERT_TRUE(png.startsWith("\x89PNG"));
    EXPECT_EQ(QImage::fromData(png, "PNG").size(), image.size());
}

TEST_F(DecisionImageTest, ArabicLinesEndAtTheRightOfTheirBoxAndEnglishStartAtTheLeft)
{
    for (const bool arabic : { true, false }) {
        SCOPED_TRACE(arabic ? "Arabic" : "English");
        const std::vector<Row> rows { { arabic ? QStringLiteral("رقم الدعوى") : QStringLiteral("Case number"),
            arabic ? QStringLiteral("قضية عمالية") : QStringLiteral("Labour case") } };
        const QImage image = decision_image::draw(QStringLiteral("Office"), rows, arabic);
        // The value line of the first row card, in near-black.
        const double top = 64 + 1.55 * 52 + 1.55 * 32 + 94 + 32 + 52 + 1.55 * 28;
        // The band starts at 415.6 and is one value line, 62 pixels, high; the label above it is
        // left out.
        const auto [first, last]
            = inkColumns(image, int(top), int(top + 1.55 * 40), decision_image::valueInk);
        ASSERT_LE(first, last) << "no value ink";
        if (arabic) {
            // The text box runs from 80 to 1024 with its middle at 552. The near edge may be 8
            // pixels off, as glyphs rarely fill their advance, and the far edge must stay in the
            // same half.
            EXPECT_NEAR(last, 80 + 944, 8);
            EXPECT_GT(first, 80 + 472);
        } else {
            EXPECT_NEAR(first, 80, 8);
            EXPECT_LT(last, 80 + 472);
        }
    }
}

} // namespace
} // namespace rarade
