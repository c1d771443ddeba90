/*
 * Takes pictures of demo office module pages in Arabic and in English. A test names a module and
 * an image; the shared helper opens the page, waits until it has loaded, lets an optional step
 * change it, waits again and saves the window. The session and the test that picks a day read the
 * same fixture clock.
 */
#include "app/modules/module_page.h"
#include "app/net/demo/demo_office_session.h"
#include "tests/support/screenshot_test.h"

#include <gtest/gtest.h>

namespace rarade {
namespace {

// The module pages of the demo office for a person to look at.
class ModuleScreenshots : public test::ScreenshotTest {
protected:
    void SetUp() override
    {
        test::ScreenshotTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so without this check a
        // session would still be built for a skipped test.
        if (IsSkipped()) {
            return;
        }
        session_ = std::make_unique<PublicDemoOfficeSession>(
            [] { return done(); }, PublicDemoOfficeSession::Options { .clock = &time_, .timers = &time_ });
    }
    static Task<> done() { co_return; }

    void shoot(const char *module, const char *name, const std::function<void(ModulePage &)> &then = {})
    {
        for (const char *language : { "ar", "en" }) {
            language_ = language;
            ModulePageOptions options;
            options.applicationActive = [] { return true; };
            options.topmost = [] { return true; };
            auto &page
                = open<ModulePage>(QString::fromLatin1(module), std::move(options), NamedPageFactory {});
            page.window()->resize(1180, 900);
            ASSERT_TRUE(test::processUntil([&] { return !page.state().loading(); }));
            if (then) {
                // The step may start another load, which has to end before the picture is taken.
                then(page);
                ASSERT_TRUE(test::processUntil([&] { return !page.state().loading(); }));
            }
            save(*page.window(),
                QStringLiteral("module-%1-%2").arg(QString::fromLatin1(name), QString::fromLatin1(language)));
        }
    }
};

TEST_F(ModuleScreenshots, Cases)
{
    shoot("cases", "cases");
}

TEST_F(ModuleScreenshots, Clients)
{
    shoot("clients", "clients");
}

TEST_F(ModuleScreenshots, HearingsWeek)
{
    shoot("sessions", "hearings-week");
}

TEST_F(ModuleScreenshots, HearingsDay)
{
    // The day is read four hours ahead of UTC: at 21:00 UTC it is already tomorrow's date.
    shoot("sessions", "hearings-day",
        [this](ModulePage &page) { page.state().chooseSessionDay(time_.nowUtc().addSecs(4 * 3600).date()); });
}

TEST_F(ModuleScreenshots, Tasks)
{
    shoot("tasks", "tasks");
}

TEST_F(ModuleScreenshots, Documents)
{
    shoot("documents", "documents");
}

} // namespace
} // namespace rarade
