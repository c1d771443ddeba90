#include "app/ui/reading_direction_style.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPushButton>

namespace rarade {
namespace {

// A right-to-left control's label must read as the same label embedded right to left inside a
// left-to-right control: both orders of the mixed text then match pixel for pixel.
QImage drawn(QWidget *control)
{
    control->resize(240, 40);
    control->ensurePolished();
    return control->grab().toImage();
}

template<class Control> bool readsRightToLeft(const QString &text, const QString &sheet)
{
    Control rightToLeft(text);
    rightToLeft.setLayoutDirection(Qt::RightToLeft);
    rightToLeft.setStyleSheet(sheet);
    // U+202B … U+202C: the text as a right-to-left paragraph, whatever the control's direction.
    Control embedded(QChar(0x202B) + text + QChar(0x202C));
    embedded.setLayoutDirection(Qt::LeftToRight);
    embedded.setStyleSheet(sheet);
    // Only the label is compared: the check box's indicator sits at the other side.
    if constexpr (std::is_same_v<Control, QCheckBox>) {
        embedded.setLayoutDirection(Qt::RightToLeft);
    }
    return drawn(&rightToLeft) == drawn(&embedded);
}

TEST(ReadingDirectionStyle, MixedLabelsOfRightToLeftControlsReadInTheirOrder)
{
    installReadingDirectionStyle();
    ASSERT_TRUE(dynamic_cast<ReadingDirectionStyle *>(QApplication::style()));
    const QString mixed = QString::fromUtf8("حفظ صورة PNG");
    const QString styled = QStringLiteral("QPushButton { padding: 8px 16px; border: 1px solid #888; }");
    EXPECT_TRUE(readsRightToLeft<QPushButton>(mixed, QString()));
    EXPECT_TRUE(readsRightToLeft<QPushButton>(mixed, styled));
    EXPECT_TRUE(readsRightToLeft<QPushButton>(QString::fromUtf8("فحص شبكة المكتب وWi-Fi"), styled));
    EXPECT_TRUE(readsRightToLeft<QCheckBox>(mixed, QString()));
    // A left-to-right label is left as it was.
    QPushButton english(QStringLiteral("Save PNG (2)"));
    QPushButton embeddedEnglish(QChar(0x202A) + QStringLiteral("Save PNG (2)") + QChar(0x202C));
    EXPECT_EQ(drawn(&english), drawn(&embeddedEnglish));
}

} // namespace
} // namespace rarade
