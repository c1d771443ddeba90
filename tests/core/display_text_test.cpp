/*
 * Checks how text is made fit for display. withoutHiddenMarks() drops control characters and
 * bidirectional formatting marks, and cleanDisplayName() does that too, then trims and cuts to a
 * limit. The order matters, since a removed mark can expose a space and must not use up the limit.
 */
#include "app/core/display_text.h"

#include <gtest/gtest.h>

#include <vector>

namespace rarade {
namespace {

QString repeated(QChar c, int count)
{
    return QString(count, c);
}

TEST(DisplayText, RemovesControlsAndBidirectionalMarksAndNothingElse)
{
    struct Row {
        const char *name;
        QString text;
        QString expected;
    };
    // Tab and line break go with the other C0 controls, joining the text around them. The
    // neighbours row holds the characters just outside the removed ranges, so a range widened by
    // one would fail there.
    const std::vector<Row> rows = {
        { "plain text", u"Salma Al-Hinai"_qs, u"Salma Al-Hinai"_qs },
        { "Arabic", u"سلمى الهنائي"_qs, u"سلمى الهنائي"_qs },
        { "NUL and the C0 range", QString(QChar(u'\0')) + u"a\u0001b\u001Fc\nd\te"_qs, u"abcde"_qs },
        { "DEL and U+0020 stay", u"a\u007F b"_qs, u"a\u007F b"_qs },
        { "embeddings and overrides", u"\u202Aa\u202Bb\u202Cc\u202Dd\u202Ee"_qs, u"abcde"_qs },
        { "isolates", u"\u2066a\u2067b\u2068c\u2069d"_qs, u"abcd"_qs },
        { "neighbours of the ranges stay", u"\u2029\u202F\u2065\u206A\u200F"_qs,
            u"\u2029\u202F\u2065\u206A\u200F"_qs },
        { "a right-to-left override reversing a name", u"exe.\u202Egnp"_qs, u"exe.gnp"_qs },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(withoutHiddenMarks(row.text), row.expected);
    }
}

TEST(DisplayText, ANameIsCleanedTrimmedAndCutToItsLimit)
{
    struct Row {
        const char *name;
        QString text;
        // Counted in UTF-16 units, with 0 meaning no limit.
        qsizetype limit;
        QString expected;
    };
    const QString hundred = repeated(u'x', 100);
    const QString emoji = u"😀"_qs;
    // An emoji takes two units. After 79 letters it would end at unit 81, and a cut at 80 would
    // leave half a pair, so 79 units remain. After 78 letters it ends exactly at 80 and stays,
    // while the z behind it goes.
    const std::vector<Row> rows = {
        { "no limit keeps every unit", hundred, 0, hundred },
        { "100 units cut to 80", hundred, 80, repeated(u'x', 80) },
        { "exactly the limit stays", repeated(u'x', 80), 80, repeated(u'x', 80) },
        { "only controls leaves nothing", u"\u0001\u0002\n\u202E"_qs, 80, QString() },
        { "spaces around are trimmed", u"  Salma \t"_qs, 80, u"Salma"_qs },
        { "spaces left by a removed mark are trimmed", u"\u202E Salma"_qs, 80, u"Salma"_qs },
        { "removed marks do not count against the limit", u"\u0001"_qs.repeated(10) + repeated(u'y', 80), 80,
            repeated(u'y', 80) },
        { "a surrogate pair across the limit is dropped whole", repeated(u'x', 79) + emoji, 80,
            repeated(u'x', 79) },
        { "a surrogate pair inside the limit stays", repeated(u'x', 78) + emoji + u"z"_qs, 80,
            repeated(u'x', 78) + emoji },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(cleanDisplayName(row.text, row.limit), row.expected);
    }
}

} // namespace
} // namespace rarade
