// The templates destination of the demo office's owner as the program registers and draws it:
// its first tab, "Word templates", in a wide and a phone-wide window, in both languages.
#include "app/registry/application_pages.h"
#include "app/shell/main_shell.h"
#include "app/templates/manual_word_templates_controller.h"
#include "app/templates/manual_word_templates_page.h"
#include "tests/shell/shell_test.h"
#include "tests/support/screenshot_test.h"

#include <gtest/gtest.h>

namespace rarade::test {
namespace {

class WordTemplatesTabScreenshots : public ShellFixture<ScreenshotTest> { };

TEST_F(WordTemplatesTabScreenshots, TheDemoOwnersWordTemplatesTab)
{
    for (const char *language : { "ar", "en" }) {
        for (const int width : { 1280, 420 }) {
            registerApplicationPages(pages_);
            openDemo(true);
            language_ = language;
            MainShell &shell = openShell(width);
            shell.choose(QStringLiteral("templates"));
            settle();
            templates::ManualWordTemplatesPage *page = nullptr;
            ASSERT_TRUE(processUntil([&] {
                page = window_->findChild<templates::ManualWordTemplatesPage *>();
                return page && page->controller().rowsGeneration() > 0;
            }));
            EXPECT_TRUE(page->isVisible()) << "the first tab";
            save(*window_,
                QStringLiteral("manual-templates-shell-%1-%2").arg(QLatin1String(language)).arg(width));
            window_.reset();
        }
    }
}

} // namespace
} // namespace rarade::test
