/*
 * Feeds small generated pictures through the page picture functions and decodes what comes back.
 * Input bytes are checked for format and pixel count, then turned, cropped, scaled down and
 * written as JPEG; refusals arrive as FormatError. Other tests hold a picture in memory against
 * the same picture sent through PNG, and check the thumbnail's width. The last ones follow an
 * editable page, which gathers turns and crops as plain numbers and hands them over as a job, so
 * that its pixels are touched when the job is transformed.
 */
#include "app/core/errors.h"
#include "app/documents/pages/editable_document_page.h"
#include "app/documents/pages/page_pictures.h"
#include "tests/documents/page_fixtures.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace rarade {
namespace {

using test::jpegOf;

// The format is named, so output that is not a JPEG fails here even if Qt could read it. A failed
// load is recorded and a null image returned; the caller goes on with size 0 x 0.
QImage decoded(const QByteArray &bytes)
{
    QImage image;
    EXPECT_TRUE(image.loadFromData(bytes, "JPEG"));
    return image;
}

void expectRefused(const QByteArray &bytes, const char *what)
{
    // Only FormatError counts as a refusal. Another exception type leaves this function and fails
    // the whole test.
    try {
        (void)transformPageImage({ .bytes = bytes });
        ADD_FAILURE() << what << " was taken";
    } catch (const FormatError &error) {
        EXPECT_STREQ(error.what(), "Unsupported or excessive image") << what;
    }
}

TEST(TransformPageImage, TakesUpToTheLimitOfPixelsAndScalesTheLongerSide)
{
    // The limit is on pixels: 5000 x 5000 is 25,000,000 and still accepted. The longer side is
    // then brought down to 3200 and the other follows: 6000 x 4000 gives 4000 * 3200 / 6000 =
    // 2133.3, so 2133. Pictures already within 3200 keep their size, as 20 x 10 shows; nothing is
    // enlarged.
    struct Case {
        QSize in;
        QSize out;
    };
    const Case cases[] = {
        { { 5000, 5000 }, { 3200, 3200 } },
        { { 6000, 4000 }, { 3200, 2133 } },
        { { 3000, 4000 }, { 2400, 3200 } },
        { { 3200, 3200 }, { 3200, 3200 } },
        { { 20, 10 }, { 20, 10 } },
    };
    for (const Case &c : cases) {
        const QByteArray out = normalizeScanImage(test::monoPng(c.in));
        EXPECT_EQ(page_pictures::formatOf(out), QByteArray("jpeg")) << c.in.width();
        const QSize size = decoded(out).size();
        EXPECT_EQ(size.width(), c.out.width()) << c.in.width() << "x" << c.in.height();
        // One pixel of slack allows for either way of rounding the scaled side.
        EXPECT_NEAR(size.height(), c.out.height(), 1) << c.in.width() << "x" << c.in.height();
    }
}

// Qt's own limit of 128 MB would refuse a 16-bit picture well inside the pixel limit.
TEST(TransformPageImage, DecodesASixteenBitPictureAboveQtsOwnAllocationLimit)
{
    // At 8 bytes a pixel, 4100 x 4100 takes 134,480,000 bytes, just above 128 MB (134,217,728),
    // while its 16,810,000 pixels stay below the 25,000,000 accepted elsewhere.
    const QByteArray deep
        = test::encoded(test::filled({ 4100, 4100 }, Qt::darkGreen, QImage::Format_RGBA64), "png");
    EXPECT_EQ(decoded(normalizeScanImage(deep)).size(), QSize(3200, 3200));
}

TEST(TransformPageImage, RefusesWhatIsNoJpegOrPngOrTooLarge)
{
    // A GIF and an SVG that Qt's own plugins would read.
    const QByteArray gif(
        "GIF89a\x01\x00\x01\x00\x80\x00\x00\xFF\xFF\xFF\x00\x00\x00!\xF9\x04\x01\x00\x00\x00\x00,"
        "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
        43);
    const QByteArray svg(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10"/></svg>)");
    // Shows that Qt can read this GIF, so the refusal below comes from the format check and not
    // from damaged test data. The length 43 is passed above because the bytes contain zeros, at
    // which a plain C string would end.
    EXPECT_FALSE(QImage::fromData(gif).isNull());
    expectRefused(gif, "a GIF");
    expectRefused(svg, "an SVG");
    expectRefused(test::encoded(test::filled({ 8, 8 }, Qt::red), "bmp"), "a BMP");
    // The opening bytes are those of a real JPEG, so a matching signature is not enough: a failing
    // decode has to end in the same FormatError.
    expectRefused(QByteArray("\xFF\xD8\xFF\xE0 not a jpeg"), "a broken JPEG");
    expectRefused(QByteArray(), "nothing");
    // One column more than the largest accepted square: 5001 * 5000 = 25,005,000 pixels.
    expectRefused(test::monoPng({ 5001, 5000 }), "5001 x 5000");
}

// The size comes from the header: a small file declaring a huge picture is refused before a pixel
// of it is decoded, so the memory the limit bounds is never taken.
TEST(TransformPageImage, RefusesADeclaredHugePictureBeforeDecodingIt)
{
    const QByteArray small = test::pngDeclaring(7000, 7000);
    // Confirms that the file is tiny although it declares 49,000,000 pixels, so a limit on the
    // byte count could not be what refuses it.
    EXPECT_LT(small.size(), 400);
    // The counter runs on across calls, so the test compares it with this starting value and not
    // with zero.
    const int before = page_pictures::decodeCount();
    expectRefused(small, "7000 x 7000");
    EXPECT_EQ(page_pictures::decodeCount(), before);
    // Within the limit the same file is decoded (and fails on its missing rows or comes out).
    try {
        (void)normalizeScanImage(test::pngDeclaring(70, 70));
    } catch (const FormatError &) {
    }
    // Proves that the counter does move when a decode is tried. Without this the equality above
    // would also hold for a counter that never changes.
    EXPECT_EQ(page_pictures::decodeCount(), before + 1);
}

TEST(TransformPageImage, CropsTurnsAndFollowsTheOrientationTag)
{
    // A picture whose columns are told apart by colour: the crop's place shows in the result.
    QImage stripes(10, 10, QImage::Format_RGB32);
    // Red grows by 25 a column and green by 25 a row, so a single pixel tells where it came from:
    // (3, 3) is red 75, green 75.
    for (int x = 0; x < 10; ++x) {
        for (int y = 0; y < 10; ++y) {
            stripes.setPixelColor(x, y, QColor(x * 25, y * 25, 0));
        }
    }
    const QByteArray png = test::encoded(stripes, "png");
    const QImage cropped = decoded(transformPageImage({ .bytes = png, .crop = { 0.25, 0.25, 0.5, 0.5 } }));
    // Stops the test on a wrong size, before pixels are read from it.
    ASSERT_EQ(cropped.size(), QSize(5, 5));
    // lround(2.5) is 3: the area starts at (3, 3).
    EXPECT_NEAR(cropped.pixelColor(0, 0).red(), 75, 12);
    // Neighbouring rows differ by 25, so a tolerance of 12 absorbs the JPEG loss and still tells a
    // start at 3 (75) from a start at 2 (50).
    EXPECT_NEAR(cropped.pixelColor(0, 0).green(), 75, 12);

    // The crop is given in fractions of the page after the orientation tag and the turns. Three
    // turns make 400 x 200 into 200 x 400, whose upper half is 200 x 200; cropping first would
    // have given 100 x 400. A crop always leaves at least one pixel: 0.99 of 100 starts at column
    // 99, where one column remains of the 50 asked for.
    struct Case {
        const char *what;
        QByteArray bytes;
        int turns;
        PageCrop crop;
        QSize out;
    };
    const Case cases[] = {
        { "a crop past the right edge keeps one column", test::monoPng({ 100, 40 }), 0, { 0.99, 0, 0.5, 1 },
            { 1, 40 } },
        { "an empty crop keeps one pixel", test::monoPng({ 100, 40 }), 0, { 0.5, 0.5, 0, 0 }, { 1, 1 } },
        { "a turn swaps the sides", jpegOf({ 400, 200 }), 1, {}, { 200, 400 } },
        { "orientation 6 is a quarter turn", test::withExifOrientation(jpegOf({ 400, 200 }), 6), 0, {},
            { 200, 400 } },
        { "orientation 6 and a turn", test::withExifOrientation(jpegOf({ 400, 200 }), 6), 1, {},
            { 400, 200 } },
        { "three turns and the upper half", jpegOf({ 400, 200 }), 3, { 0, 0, 1, 0.5 }, { 200, 200 } },
    };
    for (const Case &c : cases) {
        const QImage out
            = decoded(transformPageImage({ .bytes = c.bytes, .turns = c.turns, .crop = c.crop }));
        EXPECT_EQ(out.size(), c.out) << c.what;
    }
}

TEST(TransformPageImage, LaysTransparencyOnWhite)
{
    // JPEG has no alpha channel, and Qt::transparent is black with alpha 0. Merely dropping the
    // alpha would give a black page, so the picture has to be painted over white first. The
    // threshold of 250 leaves room for JPEG loss.
    const QByteArray clear
        = test::encoded(test::filled({ 12, 12 }, Qt::transparent, QImage::Format_ARGB32), "png");
    const QColor pixel = decoded(normalizeScanImage(clear)).pixelColor(6, 6);
    EXPECT_GE(pixel.red(), 250);
    EXPECT_GE(pixel.green(), 250);
    EXPECT_GE(pixel.blue(), 250);
}

// A page drawn as a rendered PDF page is: text with soft edges on a transparent ground.
QImage drawnPage(QSize size, QImage::Format format)
{
    QImage image(size, format);
    // RGB32 cannot hold transparency, so that format starts from white; the premultiplied one
    // starts clear and gets half-transparent pixels along the antialiased edges.
    image.fill(format == QImage::Format_ARGB32_Premultiplied ? QColor(Qt::transparent) : QColor(Qt::white));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::darkBlue, 3));
    painter.drawEllipse(QRect(QPoint(10, 10), size - QSize(20, 20)));
    QFont font = painter.font();
    // The text grows with the page, so the large cases have edges in proportion to the small ones.
    font.setPixelSize(size.height() / 6);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("12"));
    return image;
}

// A picture in memory becomes, without its PNG, the page picture its PNG became.
TEST(NormalizedPicture, IsThePicturePassedThroughAPng)
{
    // The cases cover the ways the two paths could part: alpha, no alpha, a single grey channel,
    // and 4000 x 3000, which also has to be scaled down to 3200 x 2400.
    const struct {
        const char *what;
        QImage image;
    } cases[] = {
        { "a rendered page", drawnPage({ 909, 1286 }, QImage::Format_ARGB32_Premultiplied) },
        { "an opaque page", drawnPage({ 300, 200 }, QImage::Format_RGB32) },
        { "a grey page",
            drawnPage({ 200, 300 }, QImage::Format_RGB32).convertToFormat(QImage::Format_Grayscale8) },
        { "a page above the longest side", drawnPage({ 4000, 3000 }, QImage::Format_ARGB32_Premultiplied) },
    };
    for (const auto &c : cases) {
        const QImage direct = decoded(normalizedPicture(c.image));
        const QImage throughPng = decoded(normalizeScanImage(test::encoded(c.image, "png")));
        // The loop below reads both images at the same coordinates, so differing sizes must end
        // the test here.
        ASSERT_EQ(direct.size(), throughPng.size()) << c.what;
        EXPECT_EQ(direct.isGrayscale(), throughPng.isGrayscale()) << c.what;
        // Keeps the largest difference of any channel over the whole picture, so a mismatch is
        // reported once for a case and not once for each pixel.
        int worst = 0;
        for (int y = 0; y < direct.height(); ++y) {
            for (int x = 0; x < direct.width(); ++x) {
                const QRgb a = direct.pixel(x, y);
                const QRgb b = throughPng.pixel(x, y);
                worst = std::max({ worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                    std::abs(qBlue(a) - qBlue(b)) });
            }
        }
        // PNG stores colours without premultiplied alpha, so soft edges can be rounded differently
        // on the way through it. Three levels allow for that and for the JPEG step.
        EXPECT_LE(worst, 3) << c.what;
    }
}

TEST(PageThumbnail, IsDecodedAtMostNinetyWide)
{
    // Width sets the scale: 909 comes down to 90, while a picture 40 wide is left as it is. Bytes
    // that are no page picture give a null image here, where transformPageImage throws.
    EXPECT_EQ(pageThumbnail(jpegOf({ 909, 1286 })).width(), 90);
    EXPECT_EQ(pageThumbnail(jpegOf({ 40, 60 })).size(), QSize(40, 60));
    EXPECT_TRUE(pageThumbnail(QByteArray("GIF89a")).isNull());
}

// Turning and nesting compute the fractions with sums and products of doubles, so they are
// compared with a tolerance.
void expectCrop(const PageCrop &crop, PageCrop expected, const char *what)
{
    EXPECT_NEAR(crop.x, expected.x, 1e-9) << what;
    EXPECT_NEAR(crop.y, expected.y, 1e-9) << what;
    EXPECT_NEAR(crop.width, expected.width, 1e-9) << what;
    EXPECT_NEAR(crop.height, expected.height, 1e-9) << what;
}

TEST(EditableDocumentPage, TurnsAndCropsKeepTheSamePartOfThePage)
{
    // The source need not be a picture: the test checks the numbers and that these bytes are
    // passed on unchanged.
    EditableDocumentPage page = EditableDocumentPage::fromPicture(2, QByteArray("x"));
    page.crop = { 0.1, 0.2, 0.5, 0.3 };
    page.rotate();
    EXPECT_EQ(page.turns, 1);
    // A clockwise turn maps x, y, width, height to 1 - y - height, x, height, width. Here x
    // becomes 1 - 0.2 - 0.3 = 0.5, y becomes 0.1, and the sides swap to 0.3 and 0.5.
    expectCrop(page.crop, { 0.5, 0.1, 0.3, 0.5 }, "one turn");
    page.rotate();
    page.rotate();
    page.rotate();
    // The count wraps after a full circle, so four turns are stored as none and the crop is back
    // where it began.
    EXPECT_EQ(page.turns, 0);
    expectCrop(page.crop, { 0.1, 0.2, 0.5, 0.3 }, "four turns");

    page.crop = { 0.1, 0.1, 0.8, 0.8 };
    // The new area is in fractions of the part already kept, not of the page: x is 0.1 + 0.5 * 0.8
    // = 0.5 and the width 0.5 * 0.8 = 0.4.
    page.applyCrop(QRectF(QPointF(0.5, 0.5), QPointF(1, 1)));
    expectCrop(page.crop, { 0.5, 0.5, 0.4, 0.4 }, "a crop inside a crop");
    EXPECT_EQ(page.index, 2);
    EXPECT_EQ(page.source, QByteArray("x"));

    const Json operation = page.operation();
    EXPECT_EQ(operation.at("index").get<int>(), 2);
    EXPECT_EQ(operation.at("turns").get<int>(), 0);
    // The crop travels as an array in the order x, y, width, height, so position 3 is the height.
    ASSERT_EQ(operation.at("crop").size(), 4u);
    EXPECT_DOUBLE_EQ(operation.at("crop").at(3).get<double>(), page.crop.height);
    const ImageJob job = page.imageJob();
    EXPECT_EQ(job.bytes, page.source);
    EXPECT_EQ(job.crop, page.crop);
}

// The picture made from a turned and cropped page shows what the page's crop names: the crop is
// of the page after its turns.
TEST(EditableDocumentPage, ItsJobRendersTheKeptPart)
{
    // Left half black, right half white.
    QImage halves(200, 100, QImage::Format_RGB32);
    halves.fill(Qt::white);
    for (int x = 0; x < 100; ++x) {
        for (int y = 0; y < 100; ++y) {
            halves.setPixelColor(x, y, Qt::black);
        }
    }
    EditableDocumentPage page = EditableDocumentPage::fromPicture(0, test::encoded(halves, "png"));
    page.crop = { 0, 0, 0.5, 1 }; // the black half
    // The crop turns with the page: { 0, 0, 0.5, 1 } becomes { 0, 0, 1, 0.5 }, which on the turned
    // 100 x 200 page is 100 x 100 pixels.
    page.rotate(); // now the upper half of the turned page
    const QImage out = decoded(transformPageImage(page.imageJob()));
    ASSERT_EQ(out.size(), QSize(100, 100));
    // A job that turned the other way would have the same size but show the white half, so the
    // colour is checked as well.
    EXPECT_LT(out.pixelColor(50, 50).lightness(), 30);
}

} // namespace
} // namespace rarade
