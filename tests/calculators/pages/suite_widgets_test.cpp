/*
 * Checks how suite texts are fitted for display: numbers with inner separators are isolated within
 * Arabic text, long texts are cut to a number of lines, and a table cell does that cut itself and
 * keeps the whole text as its tooltip. Expected strings use visible brackets, which marked turns
 * into the invisible isolate characters.
 */
#include "app/calculators/pages/suite_widgets.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QLabel>
#include <QWidget>

namespace rarade {
namespace {

// The text with "<" and ">" standing for the start and end of a left-to-right isolate.
QString marked(const char *text)
{
    return QString::fromUtf8(text)
        .replace(QLatin1Char('<'), QChar(0x2066))
        .replace(QLatin1Char('>'), QChar(0x2069));
}

TEST(SuiteWidgetsTest, DatesAndAmountsAreIsolatedAndPlainNumbersLeftAlone)
{
    // A separator between digits makes the difference: 1/2026 is isolated without the full stop
    // after it, while 30 and 5 around a spaced hyphen stay as they are.
    const std::pair<const char *, const char *> cases[] = {
        { "آخر يوم محسوب: 2026-11-01", "آخر يوم محسوب: <2026-11-01>" },
        { "المتبقي 855.000 ر.ع.", "المتبقي <855.000> ر.ع." },
        { "1 يوم", "1 يوم" },
        { "مدة 30 يومًا - 5", "مدة 30 يومًا - 5" },
        { "10:30 و 1/2026.", "<10:30> و <1/2026>." },
        { "", "" },
    };
    for (const auto &[text, shown] : cases) {
        EXPECT_EQ(isolatedNumbers(QString::fromUtf8(text)), marked(shown)) << text;
    }
}

TEST(SuiteWidgetsTest, LongTextsAreCutAfterTheirLastLineAndShortOnesKept)
{
    QFont font;
    // A pixel size keeps the measured line widths independent of the screen's resolution.
    font.setPixelSize(14);
    const QString shortText = QStringLiteral("مرحلة أولى");
    EXPECT_EQ(clampedLines(shortText, font, 200, 6), shortText);

    QString longText;
    for (int i = 0; i < 200; ++i) {
        longText += QStringLiteral("كلمة ");
    }
    const QString six = clampedLines(longText, font, 200, 6);
    // Separators stand between lines, so six lines have five of them.
    EXPECT_EQ(six.count(QChar::LineSeparator), 5);
    EXPECT_TRUE(six.endsWith(QChar(0x2026))) << six.right(5).toStdString();
    EXPECT_EQ(clampedLines(longText, font, 200, 2).count(QChar::LineSeparator), 1);
}

TEST(SuiteWidgetsTest, ACutCellCarriesItsWholeTextAsTooltipAndStaysWithinItsWidth)
{
    QWidget parent;
    QString longText;
    for (int i = 0; i < 300; ++i) {
        longText += QStringLiteral("نص ");
    }
    auto *cell = qobject_cast<QLabel *>(suiteCellPiece(longText)(&parent));
    ASSERT_NE(cell, nullptr);
    EXPECT_LE(cell->sizeHint().width(), suiteCellMaxWidth);
    parent.show();
    cell->resize(300, 400);
    EXPECT_EQ(cell->toolTip(), longText);
    // The cut text fills exactly the permitted lines, one more than its separators.
    EXPECT_EQ(cell->text().count(QChar::LineSeparator), suiteCellMaxLines - 1);

    auto *shortCell = qobject_cast<QLabel *>(suiteCellPiece(QStringLiteral("قبل حساب الضريبة"))(&parent));
    shortCell->resize(300, 60);
    EXPECT_TRUE(shortCell->toolTip().isEmpty());
}

} // namespace
} // namespace rarade
