/*
 * Checks how long texts are shortened for display and where the whole text stays. The cut
 * functions are tried at their limit and one past it, and the label helpers must store the full
 * text as tooltip and "fullText" property when, and only when, something was cut off.
 */
#include "app/ui/kit/text_cut.h"

#include <gtest/gtest.h>

#include <QLabel>

namespace rarade {
namespace {

TEST(TextCut, CutsOnlyPastTheShownLengthAndNeverSplitsAPair)
{
    // One character, but two UTF-16 units in a QString, so a cut by length can fall between them.
    const QString pair = QString::fromUtf8("\xF0\x9F\x93\x9C"); // a character outside the BMP
    struct Case {
        const char *name;
        QString text;
        QString shown;
    };
    // In the last case the pair occupies the last unit inside the limit and the first one beyond.
    // Keeping half of it would leave a lone surrogate, so the cut moves back by one and the
    // ellipsis (0x2026) follows shownLength - 1 letters.
    const Case cases[] = {
        { "empty", QString(), QString() },
        { "exactly the length", QString(text_cut::shownLength, QLatin1Char('a')),
            QString(text_cut::shownLength, QLatin1Char('a')) },
        { "one more", QString(text_cut::shownLength + 1, QLatin1Char('a')),
            QString(text_cut::shownLength, QLatin1Char('a')) + QChar(0x2026) },
        { "a pair across the cut",
            QString(text_cut::shownLength - 1, QLatin1Char('a')) + pair + QStringLiteral("tail"),
            QString(text_cut::shownLength - 1, QLatin1Char('a')) + QChar(0x2026) },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(text_cut::shown(c.text), c.shown) << c.name;
        // cut must agree with shown: true exactly when the shown text differs from the given one.
        EXPECT_EQ(text_cut::cut(c.text), c.shown != c.text) << c.name;
    }
}

TEST(TextCut, AWidgetKeepsOnlyACutTextWhole)
{
    QLabel shortOne, longOne;
    text_cut::keepFull(&shortOne, QStringLiteral("name"));
    EXPECT_TRUE(shortOne.toolTip().isEmpty());
    EXPECT_FALSE(shortOne.property("fullText").isValid());
    const QString whole(1 << 20, QLatin1Char('x'));
    text_cut::keepFull(&longOne, whole);
    EXPECT_EQ(longOne.toolTip(), whole);
    EXPECT_EQ(longOne.property("fullText").toString(), whole);
}

// A value shown on a line of its own takes the shorter cut; its whole text stays on the label.
TEST(TextCut, ALineValueIsCutToTheLineLengthAndKeptWhole)
{
    struct Case {
        const char *name;
        QString text;
        QString shown;
    };
    const QString megabyte(1 << 20, QLatin1Char('x'));
    const Case cases[] = {
        { "ordinary", QStringLiteral("Salma Al-Harthy"), QStringLiteral("Salma Al-Harthy") },
        { "exactly the line", QString(text_cut::lineLength, QLatin1Char('a')),
            QString(text_cut::lineLength, QLatin1Char('a')) },
        { "one more", QString(text_cut::lineLength + 1, QLatin1Char('a')),
            QString(text_cut::lineLength, QLatin1Char('a')) + QChar(0x2026) },
        { "a megabyte", megabyte, QString(text_cut::lineLength, QLatin1Char('x')) + QChar(0x2026) },
    };
    for (const Case &c : cases) {
        // The label starts with another text, so a showLine that left it alone would fail even for
        // the uncut cases.
        QLabel label(QStringLiteral("before"));
        text_cut::showLine(&label, c.text);
        EXPECT_EQ(label.text(), c.shown) << c.name;
        const bool cut = c.shown != c.text;
        EXPECT_EQ(label.toolTip(), cut ? c.text : QString()) << c.name;
        EXPECT_EQ(label.property("fullText").toString(), cut ? c.text : QString()) << c.name;
    }
}

} // namespace
} // namespace rarade
