#include "app/shell/main_shell.h"
#include "app/shell/shell_frame.h"
#include "app/ui/fonts.h"
#include "app/ui/theme.h"
#include "tests/shell/shell_test.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>

#include <chrono>

namespace rarade::test {
namespace {

// Pictures of the shell for a person to look at, as the screenshot fixture takes them: into
// RARADE_SCREENSHOT_DIR, skipped without it.
class ShellScreenshots : public ShellTest {
protected:
    void SetUp() override
    {
        folder_ = qEnvironmentVariable("RARADE_SCREENSHOT_DIR");
        if (folder_.isEmpty()) {
            GTEST_SKIP() << "RARADE_SCREENSHOT_DIR is not set";
        }
        ASSERT_TRUE(QDir().mkpath(folder_));
        registerApplicationFonts();
        Theme::setApplication(withOfficeDepth(Theme::plain(DesktopPalette {})));
        ShellTest::SetUp();
    }

    void save(const QString &name)
    {
        processUntil([] { return false; }, std::chrono::milliseconds(300));
        const QString path = QDir(folder_).filePath(name + QStringLiteral(".png"));
        ASSERT_TRUE(window_->grab().save(path)) << path.toStdString();
    }

    QString folder_;
};

TEST_F(ShellScreenshots, BothFramesTheDrawerTheServicesAndANotBuiltPage)
{
    for (const char *language : { "ar", "en" }) {
        const QString suffix = u'-' + QLatin1String(language);
        window_.reset();
        openDemo(true);
        language_ = language;
        MainShell &shell = openShell(1280);
        save(u"shell-wide"_qs + suffix);
        resize(700);
        save(u"shell-phone"_qs + suffix);
        QTest::mouseClick(shown<QWidget>(u"shell-menu"_qs), Qt::LeftButton);
        save(u"shell-drawer"_qs + suffix);
        QTest::mouseClick(shown<QWidget>(u"nav-cases"_qs), Qt::LeftButton);
        save(u"shell-not-built"_qs + suffix);
        shell.choose(u"mobileServices"_qs);
        save(u"shell-services"_qs + suffix);
    }
}

} // namespace
} // namespace rarade::test
