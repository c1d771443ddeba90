/*
 * Checks that dates, times and numbers with separators are wrapped in direction isolates inside
 * Arabic text, and that other text is left as it was. Each row writes the expected isolates as
 * angle brackets, which a helper turns into the real invisible characters before the comparison.
 */
#include "app/ui/kit/bidi_text.h"

#include <gtest/gtest.h>

using namespace rarade;

namespace {

// "<" and ">" stand for the left-to-right isolate and its end.
QString marked(const char *text)
{
    return QString::fromUtf8(text)
        .replace(QLatin1Char('<'), QChar(0x2066))
        .replace(QLatin1Char('>'), QChar(0x2069));
}

} // namespace

TEST(BidiTextTest, IsolatesEachDateTimeAndNumberWithSeparatorsAsOneRun)
{
    struct Case {
        const char *name;
        const char *text;
        const char *expected;
    };
    // A date joins a following time only over a single space; two spaces, or a second date, give
    // two runs. A plain number such as 7 is neither wrapped nor drawn into the time after it.
    const Case cases[] = {
        { "a lone number reads right already", "و9 غيرها", "و9 غيرها" },
        { "a date", "تاريخ الحساب: 2026-06-30", "تاريخ الحساب: <2026-06-30>" },
        { "a date and its time are one run", "2026-12-28 05:30", "<2026-12-28 05:30>" },
        { "a slashed date and its time", "محمد · 28/12/2026 05:30", "محمد · <28/12/2026 05:30>" },
        { "a time alone", "الساعة 05:30", "الساعة <05:30>" },
        { "two dates stay two runs", "2026-01-01 2026-01-31", "<2026-01-01> <2026-01-31>" },
        { "a number before a time stays apart", "رقم 7 05:30", "رقم 7 <05:30>" },
        { "a date before a plain number", "2026-01-01 5 أيام", "<2026-01-01> 5 أيام" },
        { "a date before two spaces", "2026-01-01  05:30", "<2026-01-01>  <05:30>" },
        { "a trailing separator stays outside", "2026-01-01.", "<2026-01-01>." },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isolatedNumbers(QString::fromUtf8(c.text)), marked(c.expected));
        // With false as its second argument writtenNumbers adds no isolates, even to the dates and
        // times wrapped above.
        EXPECT_EQ(writtenNumbers(QString::fromUtf8(c.text), false), QString::fromUtf8(c.text));
    }
}
