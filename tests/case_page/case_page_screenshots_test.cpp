/*
 * Opens the demo office's case page at two widths in Arabic and in English and saves two pictures
 * each time, eight in all: the page as it first stands, then its sessions section.
 */
#include "app/case_page/case_page.h"
#include "app/net/demo/demo_office_session.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

namespace rarade {
namespace {

using test::processUntil;

// The demo office's first case as the owner sees it, wide and narrow, in both languages.
class CaseScreenshots : public test::ScreenshotTest {
protected:
    void SetUp() override
    {
        test::ScreenshotTest::SetUp();
        // A skip in the base set-up ends that function alone, so it is checked again here before a
        // session is made.
        if (IsSkipped()) {
            return;
        }
        session_ = std::make_unique<PublicDemoOfficeSession>([] { return done(); },
            PublicDemoOfficeSession::Options { .ownerPreview = true, .clock = &time_, .timers = &time_ });
    }
    static Task<> done() { co_return; }
};

TEST_F(CaseScreenshots, TheDemoCase)
{
    for (const char *language : { "ar", "en" }) {
        for (const int width : { 1280, 800 }) {
            language_ = language;
            CasePageOptions options;
            options.controller.applicationActive = [] { return true; };
            options.controller.topmost = [] { return true; };
            auto &page = open<CasePage>(QStringLiteral("demo-case-0"), std::move(options));
            page.window()->resize(width, 1500);
            // The pictures wait for the load to end; a failed wait ends the whole test, so the
            // remaining languages and widths are not saved either.
            ASSERT_TRUE(processUntil([&page] { return !page.controller().loading(); }));
            save(*page.window(), QStringLiteral("case-demo-%1-%2").arg(QLatin1String(language)).arg(width));
            page.controller().selectSection(QStringLiteral("sessions"));
            save(*page.window(),
                QStringLiteral("case-demo-sessions-%1-%2").arg(QLatin1String(language)).arg(width));
        }
    }
}

} // namespace
} // namespace rarade
