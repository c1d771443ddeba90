/*
 * Checks that validPushEvent takes exactly 64 lower-case hexadecimal digits with nothing around
 * them.
 */
#include "app/shell/push_events.h"

#include <gtest/gtest.h>

namespace rarade {
namespace {

TEST(PushEvents, OnlyTheWholeTextOfSixtyFourLowerCaseHexDigitsIsAnId)
{
    // Sixty letters and the four characters 0f9e make 64; left(63) plus g has the right length and
    // fails on its last character alone.
    const QString id = QString(60, u'a') + QStringLiteral("0f9e");
    const struct {
        QString text;
        bool valid;
    } rows[] = {
        { id, true },
        { id.toUpper(), false },
        { id.left(63), false },
        { id + u'0', false },
        { id + u'\n', false }, // "$" alone matches before a final line break
        { u' ' + id, false },
        { id.left(63) + u'g', false },
        { QString(), false },
    };
    for (const auto &row : rows) {
        EXPECT_EQ(validPushEvent(row.text), row.valid) << row.text.toStdString();
    }
}

} // namespace
} // namespace rarade
