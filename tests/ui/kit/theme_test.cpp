#include "kit_test_support.h"

#include "app/ui/kit/office_box.h"
#include "app/ui/theme_arabic_dates.h"

#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>

using namespace rarade;

using ThemeTest = KitTest;

TEST_F(ThemeTest, APaletteLessThemeReadsAsTheRedBrand)
{
    Theme::setApplication(Theme::plain());
    QWidget page;
    EXPECT_FALSE(DesktopPalette::of(&page).olive);
    EXPECT_EQ(Theme::of(&page).scheme.primary.rgba(), 0xFFD10C35u);
}

TEST_F(ThemeTest, ReferenceNativeThemeHasItsOwnPrimaryButTheBrandAccent)
{
    const Theme native = referenceNativeTheme(Theme::plain(DesktopPalette { .olive = true }), true);
    EXPECT_EQ(native.scheme.primary.rgba(), 0xFFC8102E);
    ASSERT_TRUE(native.palette);
    EXPECT_FALSE(native.palette->olive);
    QWidget page;
    Theme::set(&page, native);
    EXPECT_EQ(DesktopPalette::of(&page).brand().rgba(), 0xFFD10C35);
    EXPECT_TRUE(referenceNativeTheme(Theme::plain(), false).palette->olive);
}

TEST_F(ThemeTest, ReadableTextScalesOverTheSystemScale)
{
    struct Case {
        double system;
        double expected;
    };
    for (const Case c : { Case { 1.5, 25.2 }, Case { 1.0, 16.8 } }) {
        Theme theme = Theme::plain();
        theme.scaler.base = c.system;
        const Theme readable = officeReadableText(theme);
        EXPECT_NEAR(readable.scaler.scale(14), c.expected, 1e-9) << c.system;
        EXPECT_EQ(readable.font(TextStyle { .size = 14 }).pixelSize(), int(std::lround(c.expected)));
    }
}

TEST_F(ThemeTest, RaisedOutlinedButtonsAreAtLeast116By54AlsoInACompactWorkspace)
{
    const Theme raised = withOfficeDepth(Theme::plain());
    for (const Theme &theme : { raised, compactWorkspace(raised) }) {
        QWidget page;
        Theme::set(&page, theme);
        QPushButton button(QStringLiteral("OK"), &page);
        setButtonVariant(&button, "outlined");
        button.ensurePolished();
        EXPECT_GE(button.sizeHint().width(), 116);
        EXPECT_GE(button.sizeHint().height(), 54);
    }
    const Theme compact = compactWorkspace(raised);
    EXPECT_EQ(compact.textButton.minimumSize->height(), 30);
    EXPECT_EQ(*compact.outlinedButton.padding, QSizeF(16, 12));
}

TEST_F(ThemeTest, OfficeDepthElevationIsOneIdleAndZeroPressedOrDisabled)
{
    const ButtonStyle style = withOfficeDepth(Theme::plain()).filledButton;
    EXPECT_EQ(style.elevation(WidgetState::idle), 1);
    EXPECT_EQ(style.elevation(WidgetState::hovered), 1);
    EXPECT_EQ(style.elevation(WidgetState::pressed), 0);
    EXPECT_EQ(style.elevation(WidgetState::disabled), 0);
}

TEST_F(ThemeTest, NoRimBelowSixPixels)
{
    struct Case {
        QSizeF size;
        bool rim;
    };
    for (const Case c : { Case { { 5, 100 }, false }, Case { { 100, 5 }, false }, Case { { 6, 6 }, true } }) {
        QImage image(120, 120, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        EXPECT_EQ(paintOfficeRim(painter, QRectF(QPointF(4, 4), c.size), { 3, 3, 3, 3 }), c.rim)
            << c.size.width();
    }
    OfficeBox circle { .color = Qt::red, .corners = Corners::all(8), .circle = true };
    EXPECT_FALSE(circle.paintsRim());
    EXPECT_FALSE((OfficeBox { .color = Qt::red }).paintsRim());
    EXPECT_TRUE((OfficeBox { .color = Qt::red, .corners = Corners::all(8) }).paintsRim());
}

TEST_F(ThemeTest, ArabicDatesHaveWesternDigitsAndArabicMonthNames)
{
    const QString text = WesternDigitArabicMaterial::formatDate(
        QDate(2026, 3, 14), WesternDigitArabicMaterial::DateFormat::longDate);
    EXPECT_TRUE(text.contains(QStringLiteral("14"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("2026"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("مارس"))) << text.toStdString();
    EXPECT_FALSE(
        text.contains(QRegularExpression(QStringLiteral("[\\x{0660}-\\x{0669}\\x{06F0}-\\x{06F9}]"))));
    EXPECT_EQ(WesternDigitArabicMaterial::formatNumber(1250.5, 2), QStringLiteral("1,250.50"));
    EXPECT_EQ(WesternDigitArabicMaterial::westernDigits(QStringLiteral("١٢٫٥")), QStringLiteral("12.5"));
    EXPECT_TRUE(WesternDigitArabicMaterial::supports(QLocale(QLocale::Arabic, QLocale::Oman)));
    EXPECT_TRUE(WesternDigitArabicMaterial::supports(QLocale(QLocale::Arabic)));
    EXPECT_FALSE(WesternDigitArabicMaterial::supports(QLocale(QLocale::English)));
}
