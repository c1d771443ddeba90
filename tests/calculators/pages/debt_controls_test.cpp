/*
 * Checks two building blocks of the debt form by their geometry and pixels, without a page around
 * them. DebtFields is resized around its break width and the places of its two inputs are
 * compared; DebtNote is painted into an image and sampled at chosen points. Both are tried in
 * right-to-left and left-to-right layouts.
 */
#include "app/calculators/pages/debt_controls.h"
#include "app/ui/palette.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>

namespace rarade {
namespace {

TEST(DebtControlsTest, FieldsStandSideBySideOnlyAboveTheBreak)
{
    struct Case {
        int width;
        Qt::LayoutDirection direction;
        bool sideBySide;
    };
    // The break is exclusive: at 580 the fields are stacked, and one unit more puts them side by
    // side.
    const Case cases[] = {
        { 580, Qt::RightToLeft, false },
        { 581, Qt::RightToLeft, true },
        { 900, Qt::LeftToRight, true },
    };
    for (const Case &c : cases) {
        auto *first = new QLineEdit;
        auto *second = new QLineEdit;
        DebtFields fields({ first, second });
        fields.setLayoutDirection(c.direction);
        fields.resize(c.width, fields.heightForWidth(c.width));
        fields.show();
        SCOPED_TRACE(c.width);
        if (!c.sideBySide) {
            EXPECT_EQ(first->width(), c.width);
            // QRect's bottom() is y + height - 1, so 1 is added to reach the edge before the gap
            // is counted. right() below needs the same.
            EXPECT_EQ(second->y(), first->geometry().bottom() + 1 + DebtFields::gap);
            continue;
        }
        EXPECT_EQ(first->y(), second->y());
        EXPECT_EQ(first->width(), (c.width - DebtFields::gap) / 2);
        // Here start is the widget on the left and end the one on the right, whatever the reading
        // direction, so the gap comes out positive in both.
        const QWidget *start = c.direction == Qt::RightToLeft ? second : first;
        const QWidget *end = c.direction == Qt::RightToLeft ? first : second;
        EXPECT_EQ(end->x() - (start->geometry().right() + 1), DebtFields::gap);
        EXPECT_EQ(c.direction == Qt::RightToLeft, first->x() > second->x())
            << "the first field at the reading start";
    }
}

TEST(DebtControlsTest, ANoteIsTintedWithABarOnItsRightEdge)
{
    for (const Qt::LayoutDirection direction : { Qt::RightToLeft, Qt::LeftToRight }) {
        DebtNote note(QStringLiteral("نص"));
        note.setLayoutDirection(direction);
        note.resize(300, 60);
        QImage picture(note.size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::white);
        // DrawChildren alone leaves out the window background, so the tint lands on the white fill
        // and can be compared with a blend over white.
        note.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        const QColor red = QColor::fromRgba(0xFFBA202B);
        const QColor tint = over(withAlpha(red, 20), Qt::white);
        // One step of difference per channel is allowed for rounding in the blend.
        const auto near = [](const QColor &a, const QColor &b) {
            return std::abs(a.red() - b.red()) <= 1 && std::abs(a.green() - b.green()) <= 1
                && std::abs(a.blue() - b.blue()) <= 1;
        };
        // The note is 300 wide, so the bar covers x = 297 to 299 and the tint begins at 296, in
        // both directions.
        EXPECT_EQ(picture.pixelColor(299, 30), red);
        EXPECT_EQ(picture.pixelColor(297, 30), red);
        EXPECT_TRUE(near(picture.pixelColor(296, 30), tint)) << "3 units wide";
        EXPECT_TRUE(near(picture.pixelColor(0, 0), tint)) << "no rounded corner";
        EXPECT_TRUE(near(picture.pixelColor(150, 59), tint));
    }
}

} // namespace
} // namespace rarade
