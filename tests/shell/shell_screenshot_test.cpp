/*
 * Drives the shell and its root through chosen states and saves a picture of each, without
 * comparing it to a stored one. Most tests sign in the demo office, build the shell at a given
 * width with openShell, then click or call their way from one picture to the next, so each picture
 * depends on the steps before it. The fade test builds its own root instead and moves it with the
 * fixture's hand-driven time. Where a test runs in two languages, the language ends the picture's
 * name, so the second round does not overwrite the first.
 */
#include "app/shell/main_shell.h"
#include "app/shell/rarade_app.h"
#include "app/shell/shell_frame.h"
#include "app/shell/shell_home.h"
#include "app/shell/theme_fade.h"
#include "app/ui/fonts.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/theme.h"
#include "tests/shell/program_look.h"
#include "tests/shell/shell_test.h"
#include "tests/support/screenshot_test.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QTest>

#include <chrono>

namespace rarade::test {
namespace {

// Pictures of the shell for a person to look at, into RARADE_SCREENSHOT_DIR; skipped without it.
class ShellScreenshots : public ShellFixture<ScreenshotTest> {
protected:
    // Hides the base's save by name, so a test that pictures a widget other than window_ has to
    // call ScreenshotTest::save itself, as the fade test does.
    void save(const QString &name) { ScreenshotTest::save(*window_, name); }
};

TEST_F(ShellScreenshots, BothFramesTheDrawerTheServicesAndANotBuiltPage)
{
    for (const char *language : { "ar", "en" }) {
        const QString suffix = u'-' + QLatin1String(language);
        // The last round's shell was built on the session that openDemo is about to replace, so
        // its window goes first. In the first round there is none and this does nothing.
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

// The desktop chrome on a blank fake web view: its cover while the page loads, the native page in
// the rectangle a page reserved, and the cover of a chrome that could not start.
TEST_F(ShellScreenshots, TheDesktopChromesCoverNativePageAndStartFailure)
{
    // Otherwise openShell would post the loaded page's messages itself, and the cover would be
    // gone before its picture.
    autoShowChrome_ = false;
    openDemo(true);
    language_ = "ar";
    MainShell &shell = openShell(1280);
    save(u"chrome-cover-ar"_qs);
    // The cast holds because this test sets neither noChromeViews_ nor chromeViews_, so the view
    // comes from chromes_.
    auto *view = static_cast<FakeChromeView *>(shell.desktop()->view());
    // The reserved rectangle ends at 60 + 680 = 740 across and 120 + 560 = 680 down, inside the
    // stated viewport of 1000 by 720, so chrome stays in view on every side of it.
    for (const char *message :
        { R"({"action":"surface","native":true})",
            R"({"action":"bounds","left":60,"top":120,"width":680,"height":560,"viewportWidth":1000,"viewportHeight":720})",
            R"({"action":"paintReady","font":true})" }) {
        view->post(QString::fromUtf8(message));
    }
    settle();
    save(u"chrome-native-ar"_qs);
    window_.reset();
    // Set before openShell, which makes the new chrome and its view. The session is kept; only the
    // window is rebuilt.
    chromes_.failLoads = true;
    openShell(1280);
    save(u"chrome-failed-ar"_qs);
}

TEST_F(ShellScreenshots, ThePaletteSwitchHalfwayThroughItsFade)
{
    openDemo(true);
    RaradeAppOptions options;
    options.home = mainShellHome(nullptr);
    // With clock and timers both on time_, the fade moves only when the test advances it, not with
    // the speed of the machine.
    options.clock = &time_;
    options.timers = &time_;
    RaradeApp root(*session_, true, std::move(options));
    root.resize(1280, 720);
    root.show();
    settle();
    ScreenshotTest::save(root, u"root-fade-before"_qs);
    root.togglePalette();
    settle();
    time_.advance(ThemeFade::duration / 2);
    ScreenshotTest::save(root, u"root-fade-halfway"_qs);
    time_.advance(ThemeFade::duration / 2);
    ScreenshotTest::save(root, u"root-fade-after"_qs);
}

TEST_F(ShellScreenshots, APushedPageUnderItsOwnTitleAndAPushedNameNotBuilt)
{
    // Registered once, before the loop: pages_ belongs to the fixture and serves the shells of
    // both rounds.
    pages_.addPage(u"Titled"_qs, [](const PageContext &context, const PageArgs &, QWidget *parent) {
        auto *page
            = new QLabel(inlineText(context.isArabic(), u"محتوى الصفحة", u"The page's content"), parent);
        page->setAlignment(Qt::AlignCenter);
        page->setWindowTitle(inlineText(context.isArabic(), u"خطوط حسابي", u"My account fonts"));
        return page;
    });
    for (const char *language : { "ar", "en" }) {
        const QString suffix = u'-' + QLatin1String(language);
        window_.reset();
        openDemo(true);
        language_ = language;
        MainShell &shell = openShell(1280);
        // Launched rather than awaited, so the test can go on to the picture while the page is
        // still pushed.
        launch(&shell, untilPopped(shell.pushNamed(u"Titled"_qs, Json::object())), [](const ApiFailure &) {});
        settle();
        save(u"shell-pushed-untitled"_qs + suffix);
        launch(
            &shell, untilPopped(shell.pushNamed(u"Nowhere"_qs, Json::object())), [](const ApiFailure &) {});
        settle();
        save(u"shell-pushed-not-built"_qs + suffix);
    }
}

// The phone frame at 400 wide under the program's olive look: the bottom bar, the drawer with
// its marked row, and the services page.
TEST_F(ShellScreenshots, TheOlivePhoneFrameAt400AndItsDrawer)
{
    // Made before the first shell and held to the end of the test, so both rounds are built under
    // it.
    const ProgramLook look(true);
    for (const char *language : { "ar", "en" }) {
        const QString suffix = u'-' + QLatin1String(language);
        window_.reset();
        openDemo(true);
        language_ = language;
        MainShell &shell = openShell(400);
        save(u"shell-olive-phone-400"_qs + suffix);
        QTest::mouseClick(shown<QWidget>(u"shell-menu"_qs), Qt::LeftButton);
        save(u"shell-olive-drawer-400"_qs + suffix);
        shell.choose(u"mobileServices"_qs);
        save(u"shell-olive-services-400"_qs + suffix);
    }
}

} // namespace
} // namespace rarade::test
