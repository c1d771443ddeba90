// The picture fixture draws what the program draws: the root's start theme and the bundled fonts,
// so that a dialog's labels are Cairo and the Latin letters of a Noto Sans Arabic text come from Cairo.
#include "app/net/session/token_vault.h"
#include "app/ui/user_typography.h"
#include "tests/support/run_to_end.h"
#include "tests/support/screenshot_test.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QFontInfo>
#include <QGlyphRun>
#include <QLabel>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTextLayout>

namespace rarade {
namespace {

// Without a folder named, the fixture's pictures go to one of the test's own.
class ScreenshotFixtureTest : public test::ScreenshotTest {
protected:
    void SetUp() override
    {
        ownFolder_ = qEnvironmentVariableIsEmpty("RARADE_SCREENSHOT_DIR");
        if (ownFolder_) {
            ASSERT_TRUE(pictures_.isValid());
            qputenv("RARADE_SCREENSHOT_DIR", pictures_.path().toLocal8Bit());
        }
        ScreenshotTest::SetUp();
    }
    void TearDown() override
    {
        ScreenshotTest::TearDown();
        if (ownFolder_) {
            qunsetenv("RARADE_SCREENSHOT_DIR");
        }
    }
    QTemporaryDir pictures_;
    bool ownFolder_ = false;
};

// The families that draw text in font, in the order of its runs.
QStringList drawnFamilies(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        families << run.rawFont().familyName();
    }
    return families;
}

TEST_F(ScreenshotFixtureTest, DialogsDrawInCairoUnderTheRootsStartTheme)
{
    EXPECT_TRUE(Theme::application().paletteOrDefault().olive);
    EXPECT_TRUE(Theme::application().scaler.office);
    MemoryVault vault;
    UserTypography typography(vault);
    QWidget place;
    TypographyScope::set(&place, &typography);
    place.show();
    Task<> shown = showTypographySettings(&place, false);
    auto *dialog = place.findChild<QDialog *>();
    ASSERT_TRUE(dialog);
    test::processUntil([&] { return dialog->isVisible(); });

    // The title takes the theme's font; a plain label the application's.
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        if (label->objectName() == QStringLiteral("title")
            || label->text() == QStringLiteral("Heading font")) {
            EXPECT_EQ(QFontInfo(label->font()).family(), QStringLiteral("Cairo"))
                << label->text().toStdString();
        }
    }
    // The previews are in the default "NotoSansArabic", which has no Latin letters of its own.
    int previews = 0;
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        if (label->text().endsWith(QStringLiteral("preview"))) {
            ++previews;
            EXPECT_EQ(drawnFamilies(label->text(), label->font()), QStringList { QStringLiteral("Cairo") })
                << label->text().toStdString();
        }
    }
    EXPECT_EQ(previews, 2);
    save(*dialog, QStringLiteral("fonts-dialog-en"));
    dialog->reject();
    test::runToEnd(std::move(shown));
}

} // namespace
} // namespace rarade
