/*
 * Checks the theme at two levels. The first tests read values: palette fallbacks, text scaling,
 * button sizes, elevations and the rule for the rim. The others paint and compare pixels, or count
 * drawing calls: a box against its shadows laid by hand, a box drawn into a recording device, and
 * toolkit widgets grabbed from shown windows. A theme reaches a widget either through Theme::set
 * on it or an ancestor, or through Theme::setApplication, and has to be in place before the
 * widgets are polished and shown. Colours are compared as 0xAARRGGBB, and in grabbed windows with
 * the small tolerance of near.
 */
#include "kit_test_support.h"

#include "app/ui/kit/date_choice.h"
#include "app/ui/kit/office_box.h"
#include "app/ui/theme_arabic_dates.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QPaintEngine>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

using namespace rarade;

using ThemeTest = KitTest;

TEST_F(ThemeTest, APaletteLessThemeReadsAsTheRedBrand)
{
    // The plain theme carries no palette, so DesktopPalette::of has to fall back to the one that
    // is not olive.
    Theme::setApplication(Theme::plain());
    QWidget page;
    EXPECT_FALSE(DesktopPalette::of(&page).olive);
    EXPECT_EQ(Theme::of(&page).scheme.primary.rgba(), 0xFFD10C35u);
}

TEST_F(ThemeTest, ReferenceNativeThemeHasItsOwnPrimaryButTheBrandAccent)
{
    // With true as second argument the result is the red palette even though the theme passed in
    // is olive. The last line of the test shows the reverse: false gives olive to a theme that had
    // no palette.
    const Theme native = referenceNativeTheme(Theme::plain(DesktopPalette { .olive = true }), true);
    EXPECT_EQ(native.scheme.primary.rgba(), 0xFFC8102E);
    ASSERT_TRUE(native.palette);
    EXPECT_FALSE(native.palette->olive);
    QWidget page;
    Theme::set(&page, native);
    // The brand colour comes from the palette and the primary from the scheme, so the two reds
    // differ: D10C35 for the brand, C8102E for the primary.
    EXPECT_EQ(DesktopPalette::of(&page).brand().rgba(), 0xFFD10C35);
    EXPECT_TRUE(referenceNativeTheme(Theme::plain(), false).palette->olive);
}

TEST_F(ThemeTest, ReadableTextScalesOverTheSystemScale)
{
    struct Case {
        double system;
        double expected;
    };
    // Readable text multiplies the system's scale by 1.2 instead of replacing it: 14 * 1.5 * 1.2 =
    // 25.2 and 14 * 1.0 * 1.2 = 16.8.
    for (const Case c : { Case { 1.5, 25.2 }, Case { 1.0, 16.8 } }) {
        Theme theme = Theme::plain();
        theme.scaler.base = c.system;
        const Theme readable = officeReadableText(theme);
        EXPECT_NEAR(readable.scaler.scale(14), c.expected, 1e-9) << c.system;
        // Fonts take whole pixels, rounded to the nearest: 25 and 17. Truncation would give 16 for
        // the second.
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
        // Size hints depend on the style, which is applied when a widget is polished. The button
        // is never shown, so that is requested here.
        button.ensurePolished();
        EXPECT_GE(button.sizeHint().width(), 116);
        EXPECT_GE(button.sizeHint().height(), 54);
    }
    const Theme compact = compactWorkspace(raised);
    // Compacting does take effect elsewhere, as the text button's minimum of 30 shows; the
    // outlined buttons are the ones that keep their 54.
    EXPECT_EQ(compact.textButton.minimumSize->height(), 30);
    EXPECT_EQ(*compact.outlinedButton.padding, QSizeF(16, 12));
}

TEST_F(ThemeTest, OfficeDepthElevationIsOneIdleAndZeroPressedOrDisabled)
{
    const ButtonStyle style = withOfficeDepth(Theme::plain()).filledButton;
    // Hovering must not raise the button above its idle depth; pressing or disabling lays it flat.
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
    // Either side under 6 is enough to drop the rim, however long the other is, and 6 by 6 itself
    // still gets one.
    for (const Case c : { Case { { 5, 100 }, false }, Case { { 100, 5 }, false }, Case { { 6, 6 }, true } }) {
        QImage image(120, 120, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // paintOfficeRim reports whether it painted, so no pixels need to be read.
        EXPECT_EQ(paintOfficeRim(painter, QRectF(QPointF(4, 4), c.size), { 3, 3, 3, 3 }), c.rim)
            << c.size.width();
    }
    // A rim needs rounded corners and a shape that is not a circle: the circle has none in spite
    // of its corners of 8, nor has the box without corners.
    OfficeBox circle { .color = Qt::red, .corners = Corners::all(8), .circle = true };
    EXPECT_FALSE(circle.paintsRim());
    EXPECT_FALSE((OfficeBox { .color = Qt::red }).paintsRim());
    EXPECT_TRUE((OfficeBox { .color = Qt::red, .corners = Corners::all(8) }).paintsRim());
}

// A shadowed box paints what its shadows laid one by one and then the box give, to within the
// rounding of eight-bit blends: each box drawn whole beside its shadows drawn first, then the box
// without them. The shadows are strong, so a layer missed anywhere shows.
TEST(OfficeBoxShadows, ABoxPaintsAsItsShadowsLaidOneByOneThenItself)
{
    // A dark, widely blurred shadow below and a thin white one above. Their different colours and
    // offsets make a missing or misplaced layer change the pixels.
    const std::vector<BoxShadow> shadows { { QColor(20, 30, 40, 160), QPointF(0, 7), 18 },
        { QColor(255, 255, 255, 120), QPointF(0, -1), 1 } };
    // The cases vary what the painting of shadows may depend on: opaque, translucent and gradient
    // fills, whole and fractional positions, a moved painter, unequal corners, no blur, and boxes
    // too small or too low for their corners and blur to fit side by side.
    const struct Case {
        const char *name;
        OfficeBox box;
        QRectF rect;
        QPointF translation;
    } cases[] = {
        { "opaque, whole pixels",
            { .color = QColor(250, 248, 240),
                .border = Side { QColor(0, 0, 0, 18), 1 },
                .corners = Corners::all(24),
                .shadows = shadows },
            QRectF(6, 2, 300, 180), {} },
        { "translucent, fractional and moved",
            { .color = QColor(255, 255, 255, 0x8A),
                .corners = Corners::fixed(30, 18, 18, 30),
                .shadows = shadows },
            QRectF(10.5, 3.25, 201.3, 150.6), QPointF(3.5, 7.25) },
        { "gradient",
            { .gradient = BoxGradient { .colors = { Qt::red, Qt::blue } },
                .corners = Corners::all(12),
                .shadows = shadows },
            QRectF(20, 20, 120, 90), {} },
        { "a sharp shadow",
            { .color = QColor(255, 255, 255, 0x40),
                .corners = Corners::all(8),
                .shadows = { { QColor(200, 0, 0, 200), QPointF(4, 4), 0 } } },
            QRectF(30, 30, 200, 150), {} },
        { "smaller than its corners and blur",
            { .color = QColor(250, 248, 240), .corners = Corners::all(24), .shadows = shadows },
            QRectF(40, 40, 60, 60), {} },
        { "a long low row, lower than its corners leave room for",
            { .color = QColor(255, 255, 255, 0x8A),
                .corners = Corners::all(18),
                .shadows = { { QColor(20, 30, 40, 160), QPointF(0, 1.5), 3 } } },
            QRectF(6, 80, 340, 50), {} },
        { "a long low row, fractional and moved",
            { .color = QColor(255, 255, 255, 0x8A),
                .corners = Corners::fixed(18, 6, 6, 18),
                .shadows = shadows },
            QRectF(4.5, 60.25, 330.5, 46.5), QPointF(2.25, 9.5) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Draws the same case in one of two ways on the same ground. With whole the box paints
        // everything itself; otherwise the shadows are laid first, in list order, and a copy of
        // the box without shadows goes on top.
        const auto drawn = [&c](bool whole) {
            QImage image(360, 260, QImage::Format_ARGB32_Premultiplied);
            // An opaque ground: translucent shadows and fills blend into it, so differences in
            // strength show up in the colour channels.
            image.fill(QColor(240, 236, 226));
            QPainter painter(&image);
            // The rectangle stays as it is and the painter moves, so a shadow placed without
            // regard to the painter's transform would end up beside its box.
            painter.translate(c.translation);
            if (whole) {
                c.box.paint(painter, c.rect, Qt::RightToLeft);
            } else {
                OfficeBox bare = c.box;
                bare.shadows.clear();
                // The shadow's outline needs the corners resolved for the same direction as the
                // box is painted in; otherwise the unequal corners would be mirrored in one
                // drawing and not in the other.
                QPainterPath path = roundedPath(c.rect, resolveCorners(c.box.corners, Qt::RightToLeft));
                for (const BoxShadow &shadow : c.box.shadows) {
                    paintBoxShadow(painter, path, shadow);
                }
                bare.paint(painter, c.rect, Qt::RightToLeft);
            }
            return image;
        };
        const QImage whole = drawn(true);
        const QImage laid = drawn(false);
        // The largest difference in any one channel at any pixel. An average would hide a fault
        // confined to a few edge pixels.
        int widest = 0;
        for (int y = 0; y < whole.height(); ++y) {
            for (int x = 0; x < whole.width(); ++x) {
                const QRgb a = whole.pixel(x, y);
                const QRgb b = laid.pixel(x, y);
                widest = std::max({ widest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                    std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b)) });
            }
        }
        EXPECT_LE(widest, 4);
    }
}

namespace {

// A document's paint device: it keeps what it was asked to draw, as paths or as pictures.
class RecordedDocument final : public QPaintDevice {
public:
    // Both counters are raised by the engine below and read by the test once painting has ended.
    int paths = 0;
    int pictures = 0;

    QPaintEngine *paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        // QPainter asks the device for its size and resolution. The answers describe a page of
        // 1000 by 1000 at 96 dots per inch with a pixel ratio of 1.
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 1000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt expects this metric as the ratio multiplied by a fixed scale, so the bare scale
            // stands for a ratio of 1.
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    // Counts calls and draws nothing. AllFeatures tells QPainter that the engine can handle
    // everything, so the painter passes shapes on as they are instead of emulating a feature
    // itself. Colours, pens and transforms arrive through updateState and are dropped, as the
    // counts don't depend on them.
    class Engine final : public QPaintEngine {
    public:
        explicit Engine(RecordedDocument &document)
            : QPaintEngine(AllFeatures)
            , document_(document)
        {
        }
        // QPainter refuses to start on a device whose engine returns false here.
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override { }
        Type type() const override { return QPaintEngine::User; }
        void drawPath(const QPainterPath &) override { ++document_.paths; }
        // Polygons count as paths: both are shapes that stay scalable in a document. Primitives
        // that are not overridden reach one of the two through QPaintEngine's defaults.
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override { ++document_.paths; }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { ++document_.pictures; }
        void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override
        {
            ++document_.pictures;
        }

    private:
        RecordedDocument &document_;
    };
    // paintEngine() is const but has to hand out a pointer that can be modified, hence mutable.
    // The engine keeps just a reference to the document while it is being constructed.
    mutable Engine engine_ { *this };
};

} // namespace

// Into a document a row's shadows go as their paths, not as the copied picture of their pixels.
TEST(OfficeBoxShadows, ARowDrawnIntoADocumentKeepsItsShadowsAsPaths)
{
    const OfficeBox box { .color = QColor(250, 248, 240),
        .corners = Corners::all(18),
        .shadows = { { QColor(20, 30, 40, 160), QPointF(0, 1.5), 3 } } };
    RecordedDocument document;
    {
        // The inner scope ends the painter before the counters are read and before the document is
        // destroyed.
        QPainter painter(&document);
        box.paint(painter, QRectF(2, 5, 600, 70), Qt::RightToLeft);
    }
    // The soft shadow has to arrive as several paths beside the box's own, and no pixel copy may
    // take its place.
    EXPECT_GT(document.paths, 4);
    EXPECT_EQ(document.pictures, 0);
}

namespace {

// Allows a difference of 2 in each colour channel and ignores alpha: FB against FD counts as the
// same, FB against FE does not.
bool near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2
        && std::abs(qBlue(a) - qBlue(b)) <= 2;
}

} // namespace

// The widgets the program takes from the toolkit, each drawn in a dialog once under the root's olive
// theme and once in the plain style: the sampled pixel is the theme's colour, and not the plain one.
TEST_F(ThemeTest, StandardWidgetsDrawInTheThemesColoursNotThePlainStyles)
{
    const Theme theme = applicationRootTheme(true);
    const QRgb surface = 0xFFFBF8F2;
    const QRgb brand = 0xFF3A4629;
    // One button of an OK and Cancel box, sampled inside its start edge.
    auto boxButton = [](QDialogButtonBox::StandardButton which) {
        // Returns a maker that holds its own copy of which, because it is called long after
        // boxButton has returned. The button box goes into the column first, so the size hint is
        // taken with the button already inside the dialog and under its theme.
        return [which](QBoxLayout *column) {
            auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
            column->addWidget(box);
            QPushButton *button = box->button(which);
            return std::pair<QWidget *, QPoint> { button, { 6, button->sizeHint().height() / 2 } };
        };
    };
    struct Case {
        const char *name;
        // Adds the widget to the dialog's column; returns the widget and where to sample, in its coordinates.
        std::function<std::pair<QWidget *, QPoint>(QBoxLayout *)> make;
        QRgb expected;
    };
    const std::vector<Case> cases {
        { "a button that names no variant: outlined, on the surface",
            [](QBoxLayout *column) {
                auto *button = new QPushButton(QStringLiteral("Go to date"));
                column->addWidget(button);
                return std::pair<QWidget *, QPoint> { button, { 6, button->sizeHint().height() / 2 } };
            },
            surface },
        { "the accepting button of a button box: filled", boxButton(QDialogButtonBox::Ok), brand },
        { "the other buttons of a button box: text buttons on the dialog",
            boxButton(QDialogButtonBox::Cancel), surface },
        { "the content of a scroll area in a dialog",
            [](QBoxLayout *column) {
                auto *scroll = new QScrollArea;
                column->addWidget(scroll);
                // Lets the content fill the viewport, so that the sampled point at (40, 60) lies
                // on the content and not beside it. The minimum height of 80 keeps that point in
                // view.
                scroll->setWidgetResizable(true);
                auto *content = new QWidget(scroll);
                (new QVBoxLayout(content))->addWidget(new QLabel(QStringLiteral("x"), content));
                scroll->setWidget(content);
                scroll->setMinimumHeight(80);
                return std::pair<QWidget *, QPoint> { content, { 40, 60 } };
            },
            surface },
        { "the selected tab's line",
            [](QBoxLayout *column) {
                auto *tabs = new QTabBar;
                column->addWidget(tabs);
                tabs->addTab(QStringLiteral("Cases"));
                tabs->addTab(QStringLiteral("Clients"));
                // No point can be named yet, as the tab's place is known once the dialog is laid
                // out; the loop below fills it in.
                return std::pair<QWidget *, QPoint> { tabs, {} };
            },
            brand },
        { "a drop-down's field",
            [](QBoxLayout *column) {
                auto *box = new QComboBox;
                column->addWidget(box);
                box->addItem(QStringLiteral("x"));
                // Near the upper edge of the field and clear of the text, so that its ground is
                // sampled and not a letter.
                return std::pair<QWidget *, QPoint> { box, { 40, 3 } };
            },
            0xFFF8F9FB },
        { "a scroll bar's trough: the dialog behind a thin bar",
            [](QBoxLayout *column) {
                auto *bar = new QScrollBar(Qt::Vertical);
                column->addWidget(bar);
                // At value 0 with a page of 10 in a range of 100 the handle is short and sits at
                // the top, which leaves the point at 190 of 200 on the trough.
                bar->setRange(0, 100);
                bar->setPageStep(10);
                bar->setFixedHeight(200);
                return std::pair<QWidget *, QPoint> { bar, { 4, 190 } };
            },
            surface },
    };
    for (const Case &c : cases) {
        // Indexed by themed: element 0 holds the plain drawing, element 1 the one under the theme.
        QRgb drawn[2] = {};
        for (const bool themed : { false, true }) {
            QDialog dialog;
            if (themed) {
                Theme::set(&dialog, theme);
            }
            // The layout is created on the dialog, so whatever the maker adds becomes the dialog's
            // child and inherits its theme, which was set just before.
            auto [widget, at] = c.make(new QVBoxLayout(&dialog));
            dialog.resize(320, 300);
            dialog.show();
            QCoreApplication::processEvents();
            if (auto *tabs = qobject_cast<QTabBar *>(widget)) {
                // The selected tab's line runs along its lower edge, so the sample is taken one
                // pixel above the last row, in the middle of the first tab.
                at = QPoint(tabs->tabRect(0).center().x(), tabs->tabRect(0).bottom() - 1);
            }
            // The whole dialog is grabbed instead of the widget alone, so that the ground behind a
            // widget that paints none of its own is in the picture too.
            drawn[themed] = dialog.grab().toImage().pixel(widget->mapTo(&dialog, at));
        }
        EXPECT_TRUE(near(drawn[true], c.expected))
            << c.name << ": " << std::hex << drawn[true] << " for " << c.expected;
        // Guards the check above: where the plain style gave the same colour, the sample would
        // prove nothing about the theme.
        EXPECT_FALSE(near(drawn[false], c.expected)) << c.name << ": the plain style draws it alike";
    }
    QScrollBar bar(Qt::Vertical);
    Theme::set(&bar, theme);
    bar.ensurePolished();
    EXPECT_LE(bar.sizeHint().width(), 10);
}

// Dialogs and pages shown as windows of their own take the application's palette, not their
// parent's: the application's theme colours their ground, a check box and the calendar's header.
TEST_F(ThemeTest, WindowsOfTheirOwnDrawInTheApplicationsTheme)
{
    for (const bool olive : { true, false }) {
        const Theme theme = applicationRootTheme(olive);
        // Set before any widget of this round exists. Neither the page nor the dialog gets a theme
        // of its own, so the colours below can come from the application alone.
        Theme::setApplication(theme);
        const QRgb canvas = theme.canvas.rgba();
        const QRgb surface = theme.scheme.surface.rgba();
        const QRgb primary = theme.scheme.primary.rgba();

        QWidget page;
        auto *column = new QVBoxLayout(&page);
        auto *box = new QCheckBox(QStringLiteral("Remind me"));
        column->addWidget(box);
        // The stretch keeps the check box at the top and leaves the lower right corner, sampled at
        // (290, 190), as bare ground.
        column->addStretch();
        page.resize(300, 200);
        page.show();
        QCoreApplication::processEvents();
        const QImage shot = page.grab().toImage();
        EXPECT_TRUE(near(shot.pixel(290, 190), canvas))
            << olive << ": the page's ground " << std::hex << shot.pixel(290, 190);
        QStyleOptionButton option;
        option.initFrom(box);
        // Asks the style where it draws the indicator instead of assuming a place. The box is
        // unchecked, so the centre shows the field's colour and no mark.
        const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        const QRgb inside = shot.pixel(box->mapTo(&page, indicator.center()));
        EXPECT_TRUE(near(inside, surface)) << olive << ": the check box's field " << std::hex << inside;

        // Although the page is its parent, a QDialog is a window of its own. Declared later than
        // the page, it is also destroyed earlier, which takes it off the page's list of children.
        QDialog picker(&page);
        auto *calendar = new forms::DayCalendar(false, &picker);
        (new QVBoxLayout(&picker))->addWidget(calendar);
        picker.show();
        QCoreApplication::processEvents();
        // The navigation bar and its arrows are found by the object names QCalendarWidget gives
        // its inner widgets.
        auto *header = calendar->findChild<QWidget *>(QStringLiteral("qt_calendar_navigationbar"));
        ASSERT_NE(header, nullptr);
        // Three pixels in from the corner, to stay off the arrows and the month's name.
        const QRgb headerGround = picker.grab().toImage().pixel(header->mapTo(&picker, QPoint(3, 3)));
        EXPECT_TRUE(near(headerGround, primary))
            << olive << ": the calendar's header " << std::hex << headerGround;
        for (const char *name : { "qt_calendar_prevmonth", "qt_calendar_nextmonth" }) {
            auto *arrow = calendar->findChild<QToolButton *>(QLatin1String(name));
            ASSERT_NE(arrow, nullptr) << name;
            // ARGB32 is not premultiplied, so a partly transparent pixel still reads as the
            // arrow's true colour.
            const QImage drawn
                = arrow->icon().pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
            int marks = 0;
            for (int y = 0; y < drawn.height(); ++y) {
                for (int x = 0; x < drawn.width(); ++x) {
                    const QRgb pixel = drawn.pixel(x, y);
                    // Fainter pixels are the smoothed edges, whose colour is too coarse to
                    // compare.
                    if (qAlpha(pixel) > 200) {
                        ++marks;
                        EXPECT_TRUE(near(pixel | 0xFF000000u, theme.scheme.onPrimary.rgba()))
                            << name << " " << std::hex << pixel;
                    }
                }
            }
            // An empty icon would pass the loops without a single comparison; this makes it fail.
            EXPECT_GT(marks, 0) << name;
        }
    }
}

TEST_F(ThemeTest, ArabicDatesHaveWesternDigitsAndArabicMonthNames)
{
    const QString text = WesternDigitArabicMaterial::formatDate(
        QDate(2026, 3, 14), WesternDigitArabicMaterial::DateFormat::longDate);
    EXPECT_TRUE(text.contains(QStringLiteral("14"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("2026"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("مارس"))) << text.toStdString();
    // The two ranges are the Arabic-Indic digits and their extended forms used for Persian and
    // Urdu. Neither may be left anywhere in the date.
    EXPECT_FALSE(
        text.contains(QRegularExpression(QStringLiteral("[\\x{0660}-\\x{0669}\\x{06F0}-\\x{06F9}]"))));
    // The number of decimals is fixed, so 1250.5 is padded to 1,250.50, with a comma between the
    // thousands.
    EXPECT_EQ(WesternDigitArabicMaterial::formatNumber(1250.5, 2), QStringLiteral("1,250.50"));
    // The Arabic decimal separator is replaced along with the digits; left as it is, the result
    // would mix both scripts.
    EXPECT_EQ(WesternDigitArabicMaterial::westernDigits(QStringLiteral("١٢٫٥")), QStringLiteral("12.5"));
    // Support goes by language: Arabic is accepted with or without a named country, English is
    // not.
    EXPECT_TRUE(WesternDigitArabicMaterial::supports(QLocale(QLocale::Arabic, QLocale::Oman)));
    EXPECT_TRUE(WesternDigitArabicMaterial::supports(QLocale(QLocale::Arabic)));
    EXPECT_FALSE(WesternDigitArabicMaterial::supports(QLocale(QLocale::English)));
}
