/*
 * Checks what the reader sees: all but the last test show a widget on a page, grab its pixels and
 * measure where ink stands, how much there is or how strongly it contrasts. labelWithText finds
 * the label to measure, inkSpan gives the columns its letters cover, and contrast compares two
 * colours. The widget must be sized and its page shown before a grab, since positions come from
 * the finished layout. The last test needs no picture and compares font sizes.
 */
#include "kit_test_support.h"

#include "app/ui/kit/case_widgets.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/registers.h"
#include "app/ui/strings.h"

#include <QImage>
#include <QLabel>

#include <cmath>

using namespace rarade;

namespace {

using ReadingLayoutTest = KitTest;

// The columns of a widget's picture that hold ink: pixels that differ from its top-left corner.
struct InkSpan {
    // Both stay -1 when no column holds ink, so callers assert first >= 0 before they use the
    // span.
    int first = -1, last = -1;
};

// Columns count from the widget's own left edge. The top-left pixel stands for the background, so
// no letter may cover that corner.
InkSpan inkSpan(QWidget *widget)
{
    // Drawn inside its window, so that the text stands on the background it is shown on.
    const QImage image = widget->window()
                             ->grab(QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()))
                             .toImage();
    const QRgb background = image.pixel(0, 0);
    InkSpan span;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            // The threshold leaves out faint smoothing at the edges of letters. On a white
            // background, grey 255, a pixel counts only below 195. One such pixel is enough for
            // the column, hence the break.
            if (std::abs(qGray(image.pixel(x, y)) - qGray(background)) > 60) {
                span.first = span.first < 0 ? x : span.first;
                span.last = x;
                break;
            }
        }
    }
    return span;
}

// Matches the whole text exactly and returns the first hit, or null when no label below root has
// it. Callers need a text that occurs once in the widget.
QLabel *labelWithText(QWidget *root, const QString &text)
{
    for (QLabel *label : root->findChildren<QLabel *>()) {
        if (label->text() == text) {
            return label;
        }
    }
    return nullptr;
}

// Relative luminance as WCAG defines it: each sRGB channel is made linear and then weighted. The
// weights add up to 1, so black gives 0 and white gives 1.
double luminance(const QColor &c)
{
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The lighter colour always goes on top, so the order of arguments does not matter. Equal colours
// give 1; black and white give 1.05 / 0.05 = 21.
double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

// Latin letters and digits under an Arabic label still start where the label starts.
TEST_F(ReadingLayoutTest, TileValuesSitAtTheReadingStartUnderTheirLabels)
{
    const QString value = QStringLiteral("+968 9123 4567");
    for (const bool arabic : { true, false }) {
        for (const bool caseFacts : { false, true }) {
            QWidget page;
            page.setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
            QWidget *piece = nullptr;
            if (caseFacts) {
                piece = new CaseFileHeader(QStringLiteral("القضية"), QStringLiteral("2024/118"),
                    QStringLiteral("الموكل"), QStringLiteral("سالم"), { { QStringLiteral("الهاتف"), value } },
                    nullptr, nullptr, &page);
            } else {
                piece = new ReferenceMetrics(
                    { { QStringLiteral("الهاتف"), value, filledIcon("info") } }, &page);
            }
            // The height is asked for at the same width the widget then gets, so wrapped text is
            // not cut off in the picture.
            piece->resize(900, piece->heightForWidth(900));
            page.resize(900, piece->height());
            page.show();
            QLabel *label = labelWithText(piece, value);
            ASSERT_NE(label, nullptr);
            const InkSpan ink = inkSpan(label);
            ASSERT_GE(ink.first, 0);
            SCOPED_TRACE(
                testing::Message() << (arabic ? "Arabic" : "English") << (caseFacts ? " facts" : " metrics"));
            if (arabic) {
                // Both directions allow five empty columns at the start edge. In a label 100 wide
                // the last ink must be at column 94 or beyond, leaving 95 to 99 free; in English
                // the first ink may be at column 5, leaving 0 to 4.
                EXPECT_GE(ink.last, label->width() - 6);
            } else {
                EXPECT_LE(ink.first, 5);
            }
        }
    }
}

TEST_F(ReadingLayoutTest, BrandMarkIsOneCentredRowOfLogoGapAndName)
{
    for (const bool arabic : { true, false }) {
        QWidget page;
        page.setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
        auto *mark = new BrandMark(&page);
        mark->resize(1000, mark->sizeHint().height());
        page.resize(1000, mark->height());
        page.show();
        auto *logo = mark->findChild<QLabel *>(QStringLiteral("rarade-brand-logo"));
        QLabel *name = labelWithText(mark, QStringLiteral("ZIRORE VAVOZ"));
        ASSERT_TRUE(logo && name);
        // Where the name's letters are drawn, not where its label reaches.
        const InkSpan ink = inkSpan(name);
        ASSERT_GE(ink.first, 0);
        const QRect letters(name->x() + ink.first, name->y(), ink.last - ink.first + 1, name->height());
        // Sorted by position on screen, left piece first, so the gap and margin sums below serve
        // both directions.
        const QRect first = arabic ? letters : logo->geometry();
        const QRect second = arabic ? logo->geometry() : letters;
        // QRect::right() is the last column inside the rectangle, so one more is taken off. A
        // first piece ending at column 31 and a second starting at 43 leave 43 - 31 - 1 = 11 empty
        // columns; 8 to 14 pass.
        EXPECT_NEAR(second.left() - first.right() - 1, 11, 3) << arabic;
        // Logo at the start side, and the pair in the middle of the row.
        EXPECT_EQ(arabic, logo->x() > letters.x());
        const int before = first.left(), after = mark->width() - second.right() - 1;
        EXPECT_LE(std::abs(before - after), 4) << before << " " << after;
    }
}

TEST_F(ReadingLayoutTest, TextOnASelectedCardReadsAtLeastFourAndAHalfToOne)
{
    for (const bool olive : { true, false }) {
        QWidget page;
        Theme::set(&page, withOfficeDepth(Theme::plain(DesktopPalette { .olive = olive })));
        QPalette p = page.palette();
        // Gives the page the theme's ordinary text colour, which a child label inherits unless
        // something nearer sets another. The card therefore has to provide readable text itself.
        p.setColor(QPalette::WindowText, Theme::of(&page).scheme.onSurface);
        page.setPalette(p);
        auto *text = new QLabel(QStringLiteral("البطاقة المختارة"));
        auto *card = new ReferenceCard(text, true, false, {}, QMargins(16, 16, 16, 16), &page);
        card->resize(300, 90);
        page.resize(300, 90);
        page.show();
        // The colour the letters are drawn in: the pixel farthest from the brand fill under the text.
        const QColor brand = DesktopPalette { .olive = olive }.brand();
        const QImage image = page.grab(QRect(text->mapTo(&page, QPoint(0, 0)), text->size())).toImage();
        // Starting from the fill itself means a contrast of 1, so if no letters are drawn the
        // check for 4.5 fails rather than passing on nothing. Smoothed edge pixels lie between the
        // two colours and lose to the full letter colour.
        QColor ink = brand;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (contrast(c, brand) > contrast(ink, brand)) {
                    ink = c;
                }
            }
        }
        EXPECT_GE(contrast(ink, brand), 4.5) << olive << " " << ink.name().toStdString();
    }
}

TEST_F(ReadingLayoutTest, TableCellDrawsTheTanweenItIsGiven)
{
    // Both words go through the same one-cell table at the same width, so the text is the only
    // input that differs. The picture is returned by value and outlives the page.
    auto cellPicture = [](const QString &text) {
        QWidget page;
        page.setLayoutDirection(Qt::RightToLeft);
        ReferenceTableRow row;
        row.key = QStringLiteral("r");
        row.cells = { textPiece(text) };
        auto *table = new ReferenceTable({ { textPiece(QStringLiteral("الوظيفة")) } }, { row }, 300, &page);
        table->resize(300, table->heightForWidth(300));
        page.resize(table->size());
        page.show();
        QLabel *label = labelWithText(table, text);
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. The null image returned in that case is caught by the caller.
        EXPECT_NE(label, nullptr);
        return label ? label->grab().toImage() : QImage();
    };
    const QImage withMark = cellPicture(QStringLiteral("محامٍ"));
    const QImage without = cellPicture(QStringLiteral("محام"));
    ASSERT_FALSE(withMark.isNull());
    // The two kasras below the last letter are ink the bare word does not have, inside the cell.
    auto inkCount = [](const QImage &image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Counts only pixels darker than the corner by more than 60 grey levels.
                n += qGray(image.pixel(x, y)) + 60 < qGray(image.pixel(0, 0)) ? 1 : 0;
            }
        }
        return n;
    };
    // More than four extra pixels are required, so a small difference in how the shared letters
    // are smoothed does not count as the mark.
    EXPECT_GT(inkCount(withMark), inkCount(without) + 4);
}

TEST_F(ReadingLayoutTest, ErrorCardMessageReadsAtTheBodySize)
{
    QWidget page;
    // Declared after the page so that it is destroyed first. A child on the stack that outlived
    // its parent's destructor would be deleted twice.
    ErrorCard card(Strings(QStringLiteral("ar")), QStringLiteral("تعذر الاتصال بالخادم"), {}, &page);
    QLabel *message = labelWithText(&card, QStringLiteral("تعذر الاتصال بالخادم"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->font().pixelSize(), Theme::of(&page).font(TextRole::bodyLarge).pixelSize());
    // The comparison above follows the theme wherever it goes; this fixed floor also fails if the
    // theme's body size itself shrinks below 14 pixels.
    EXPECT_GE(message->font().pixelSize(), 14);
}
