#pragma once

#include "app/ui/fonts.h"
#include "app/ui/reading_direction_style.h"
#include "app/ui/theme.h"
#include "tests/support/page_test.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <chrono>

// The fixture of pictures for a person to look at: pages built as in PageTest, under the
// application's theme, fonts and style as the program sets them, saved as PNG files into the folder named by
// RARADE_SCREENSHOT_DIR. Without that variable its tests are skipped.
namespace rarade::test {

class ScreenshotTest : public PageTest {
protected:
    void SetUp() override
    {
        folder_ = qEnvironmentVariable("RARADE_SCREENSHOT_DIR");
        if (folder_.isEmpty()) {
            GTEST_SKIP() << "RARADE_SCREENSHOT_DIR is not set";
        }
        ASSERT_TRUE(QDir().mkpath(folder_));
        installApplicationFont();
        installReadingDirectionStyle();
        useTheme(startOlive);
        PageTest::SetUp();
    }

    void TearDown() override
    {
        PageTest::TearDown();
        qApp->setStyleSheet(QString());
    }

    // The root starts olive; a picture of the red brand asks for it before it opens its page.
    static constexpr bool startOlive = true;
    void useTheme(bool olive)
    {
        const Theme theme = applicationRootTheme(olive);
        Theme::setApplication(theme);
        // The root's sheet covers every page and dialog under it.
        qApp->setStyleSheet(theme.styleSheet());
    }

    void save(QWidget &widget, const QString &name)
    {
        // Let layouts settle and the window system draw once before grabbing.
        processUntil([] { return false; }, std::chrono::milliseconds(300));
        const QString path = QDir(folder_).filePath(name + QStringLiteral(".png"));
        ASSERT_TRUE(widget.grab().save(path)) << path.toStdString();
    }

    QString folder_;
};

} // namespace rarade::test
