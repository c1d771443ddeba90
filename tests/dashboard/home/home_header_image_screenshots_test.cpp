// Pictures of the home's banner with the office's header (filling), the platform's (whole) and the
// built-in artwork, and of the editor for each header, in Arabic and in English. Without
// RARADE_SCREENSHOT_DIR the test does nothing.
#include "app/dashboard/home/home_header_image.h"
#include "app/dashboard/home/home_header_image_edit.h"
#include "app/dashboard/home/office_home_seams.h"
#include "app/modules/module_page.h"
#include "tests/modules/module_test_support.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// A picture of the given proportions: a gradient with a few shapes, so that a crop shows.
QByteArray picture(int width, int height, QColor from, QColor to)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(image.rect(), gradient);
    // Line width and circles scale with the height, so the drawing looks alike at any size: the
    // pen is 8 wide at a height of 320 and 15 at 600.
    painter.setPen(QPen(Qt::white, height / 40.0));
    painter.setBrush(Qt::NoBrush);
    for (int i = 1; i <= 4; ++i) {
        // The centres are at fifths of the width. At 1600 by 320 the circles stand apart with a
        // radius of 80; at 600 by 600 they overlap with a radius of 150.
        painter.drawEllipse(QPointF(width * i / 5.0, height / 2.0), height / 4.0, height / 4.0);
    }
    // A frame 4 pixels inside the edge: a side that is cropped away loses its line.
    painter.drawRect(QRectF(image.rect()).adjusted(4, 4, -4, -4));
    // Painting has to end before the image is saved.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

Json header(const QByteArray &bytes, const char *fit)
{
    // The picture travels as base64 text inside the JSON, as the header routes answer it.
    return Json { { "image_base64", bytes.toBase64().toStdString() }, { "version", 3 }, { "fit", fit } };
}

class HeaderImageScreenshots : public test::ScreenshotTest { };

TEST_F(HeaderImageScreenshots, TheBannersThreePicturesAndBothEditors)
{
    // One picture is five times as wide as it is high and the other is square, so the banner is
    // seen with both shapes.
    const QByteArray wide = picture(1600, 320, QColor(0x1B, 0x4D, 0x3E), QColor(0xC8, 0x9B, 0x3C));
    const QByteArray square = picture(600, 600, QColor(0x7A, 0x1F, 0x2B), QColor(0x2C, 0x3D, 0x54));
    // Both headers are sent with the same fit, so the first two rows differ in who supplies the
    // picture and in its shape. The platform's picture is used when the office's answer is empty,
    // and the artwork when both routes answer 404.
    const struct {
        const char *name;
        test::FakeReply office;
        test::FakeReply platform;
    } banners[] = {
        { "office_cover", jsonReply(header(wide, "contain")), jsonReply("{}", 404) },
        { "platform_contain", jsonReply("{}"), jsonReply(header(square, "contain")) },
        { "artwork", jsonReply("{}", 404), jsonReply("{}", 404) },
    };
    signIn(officeUser(Json::array({ "sessions.read" })));
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        for (const auto &banner : banners) {
            // The routes are set before the page opens, so its first requests already get this
            // row's answers.
            server_->route("GET", "/api/v1/office/home-header", banner.office);
            server_->route("GET", "/api/v1/platform/home-header", banner.platform);
            server_->route("GET", "/api/v1/dashboard", jsonReply(Json::object()));
            for (const char *path : { "/api/v1/cases", "/api/v1/documents", "/api/v1/tasks" }) {
                server_->route("GET", path, jsonReply(test::listAnswer(Json::array(), 0)));
            }
            ModulePageOptions options;
            // Fixed answers, so the page counts as active and in front whatever the desktop is
            // doing during the run.
            options.applicationActive = [] { return true; };
            options.topmost = [] { return true; };
            // Has to come before the options are moved into open() below.
            addOfficeHome(options, {});
            auto &page
                = open<ModulePage>(QStringLiteral("dashboard"), std::move(options), NamedPageFactory());
            // A fixed size keeps the pictures comparable between runs and languages.
            page.window()->resize(900, 700);
            QWidget *card = nullptr;
            ASSERT_TRUE(processUntil([&] {
                // Looked up again on each turn, as the card may not be there yet when the wait
                // starts.
                card = page.findChild<QWidget *>(QStringLiteral("office-main-header"));
                return card && !page.state().loading();
            }));
            auto *shown = card->findChild<SharedHomeHeaderImage *>();
            // The header's picture can arrive after the page has finished loading, so it gets a
            // wait of its own. The artwork row has no picture to wait for and passes at once.
            ASSERT_TRUE(processUntil([&] {
                return QLatin1String(banner.name) == QLatin1String("artwork")
                    || !shown->state().image().isNull();
            }));
            save(*card,
                QStringLiteral("home_banner_%1_%2").arg(QLatin1String(banner.name), QLatin1String(language)));
            // Closed so that the next row opens a new page against its own routes.
            closePage();
        }
        // The editor is shown without the page, directly with the picture bytes: the wide one for
        // the office, the square one for the platform. The language is part of the file name, so
        // the second round does not overwrite the first.
        for (const bool office : { true, false }) {
            HomeHeaderImageDialog dialog(context(), office ? wide : square, office);
            dialog.show();
            save(dialog,
                QStringLiteral("home_header_dialog_%1_%2")
                    .arg(office ? QStringLiteral("office") : QStringLiteral("platform"),
                        QLatin1String(language)));
        }
    }
}

} // namespace
} // namespace rarade
