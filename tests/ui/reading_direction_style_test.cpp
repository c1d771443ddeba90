#include "app/ui/reading_direction_style.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPushButton>

#include <optional>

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

// The columns that hold pixels matching a test, as [first, last]; none when no column does.
template<class Test> std::optional<std::pair<int, int>> columns(const QImage &image, Test test)
{
    std::optional<std::pair<int, int>> out;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (test(image.pixelColor(x, y))) {
                out = out ? std::pair(out->first, x) : std::pair(x, x);
                break;
            }
        }
    }
    return out;
}

TEST(ReadingDirectionStyle, PushButtonLabelsStandBesideTheirIcons)
{
    installReadingDirectionStyle();
    // A pure green icon; the label is drawn in the button text colour, far from green.
    QPixmap green(16, 16);
    green.fill(QColor(0, 255, 0));
    const QString styled = QStringLiteral("QPushButton { padding: 8px 16px; border: 1px solid #888; }");
    struct Case {
        const char *name;
        Qt::LayoutDirection direction;
        const char *label;
        QString sheet;
    };
    for (const Case &c : { Case { "arabic", Qt::RightToLeft, "فتح ملف القضية", QString() },
             Case { "arabic, styled", Qt::RightToLeft, "فتح ملف القضية", styled },
             Case { "mixed", Qt::RightToLeft, "حفظ صورة PNG", QString() },
             Case { "english", Qt::LeftToRight, "Open case file", QString() },
             Case { "english, styled", Qt::LeftToRight, "Open case file", styled } }) {
        QPushButton button(QIcon(green), QString::fromUtf8(c.label));
        button.setIconSize(QSize(16, 16));
        button.setLayoutDirection(c.direction);
        button.setStyleSheet(c.sheet);
        const QImage image = drawn(&button).convertToFormat(QImage::Format_RGB32);
        const auto icon = columns(image, [](const QColor &p) { return p.green() > 200 && p.red() < 60; });
        const QColor text = button.palette().color(QPalette::ButtonText);
        const auto label = columns(image, [&text](const QColor &p) {
            return std::abs(p.red() - text.red()) + std::abs(p.green() - text.green())
                + std::abs(p.blue() - text.blue())
                < 120;
        });
        ASSERT_TRUE(icon && label) << c.name;
        if (c.direction == Qt::RightToLeft) {
            // The icon at the reading start, the right, and the label just before it.
            EXPECT_GT(icon->first, label->second) << c.name;
            EXPECT_LE(icon->first - label->second, 8) << c.name;
        } else {
            EXPECT_LT(icon->second, label->first) << c.name;
            EXPECT_LE(label->first - icon->second, 8) << c.name;
        }
    }
}

} // namespace
} // namespace rarade
