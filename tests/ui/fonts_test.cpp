#include "app/ui/fonts.h"

#include <gtest/gtest.h>

#include <QFont>

namespace rarade {
namespace {

// A font scales in the unit it is set in: the theme's pixel fonts read a point size of -1, which
// scaled as points would be a size Qt refuses.
TEST(ScaledFont, ScalesTheSizeInTheUnitItCarries)
{
    const auto pixels = [](int size) {
        QFont font;
        font.setPixelSize(size);
        return font;
    };
    const auto points = [](double size) {
        QFont font;
        font.setPointSizeF(size);
        return font;
    };
    const struct {
        const char *name;
        QFont font;
        double factor;
        int pixelSize;
        double pointSize;
    } rows[] = {
        { "pixels up", pixels(14), 1.3, 18, -1 },
        { "pixels down", pixels(14), 0.85, 12, -1 },
        { "the smallest pixel font stays one pixel", pixels(1), 0.5, 1, -1 },
        { "points up", points(10), 1.2, -1, 12 },
        { "points down", points(10), 0.9, -1, 9 },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QFont scaled = scaledFont(row.font, row.factor);
        EXPECT_EQ(scaled.pixelSize(), row.pixelSize);
        EXPECT_DOUBLE_EQ(scaled.pointSizeF(), row.pointSize);
        EXPECT_EQ(scaled.family(), row.font.family());
    }
}

} // namespace
} // namespace rarade
