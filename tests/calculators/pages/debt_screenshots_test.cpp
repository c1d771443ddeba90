/*
 * Saves pictures of the debt calculator for viewing, first on its own page and then inside the
 * hub, at a wide and a narrower width each. No figures are checked. The tests move the workspace
 * to a step directly instead of clicking through, and save the window after each move.
 */
#include "app/calculators/pages/zeziv_calculators_page.h"
#include "tests/calculators/pages/debt_page_fixture.h"
#include "tests/support/screenshot_test.h"

#include <gtest/gtest.h>

namespace rarade::test {
namespace {

class DebtScreenshots : public ScreenshotTest {
protected:
    void SetUp() override
    {
        // Set before the base set-up runs, so that the language is already chosen for whatever
        // that prepares.
        language_ = "ar";
        ScreenshotTest::SetUp();
    }
};

TEST_F(DebtScreenshots, EveryTabWideAndNarrow)
{
    CalculatorReportBuilder report;
    DebtPage &page = open<DebtPage>(DebtPageSetup { .reportBuilder = &report });
    Theme::set(page.window(), Theme::application());
    for (const int width : { 1280, 560 }) {
        page.window()->resize(width, 1100);
        for (int step = 0; step < 4; ++step) {
            // The schedules tab of a custom schedule lists its instalments.
            page.workspace.chooseExample(step == 1 ? QStringLiteral("unequal") : QStringLiteral("split"));
            page.workspace.openStep(step);
            // Step and width are both part of the name, as in debt-step1-560, so the eight
            // pictures do not overwrite each other.
            save(*page.window(), QStringLiteral("debt-step%1-%2").arg(step).arg(width));
        }
    }
    // The loop ends on the result step of the "split" example. The window is made taller because
    // every row is opened next.
    page.window()->resize(1280, 1600);
    for (DebtExpandable *row : page.findChildren<DebtExpandable *>()) {
        row->setOpen(true);
    }
    save(*page.window(), QStringLiteral("debt-result-open"));
}

TEST_F(DebtScreenshots, InsideTheHub)
{
    ZezivCalculatorsPage &hub = open<ZezivCalculatorsPage>(ZezivCalculatorsPageOptions {});
    Theme::set(hub.window(), Theme::application());
    // Pictures are taken only after loading has ended, otherwise they could show the hub's loading
    // state.
    ASSERT_TRUE(settlesWithoutWaiting([&hub] { return !hub.controller().loading(); }));
    for (const int width : { 1280, 900 }) {
        hub.window()->resize(width, 1000);
        hub.controller().debtWorkspace().openStep(0);
        save(*hub.window(), QStringLiteral("debt-hub-step0-%1").arg(width));
        hub.controller().debtWorkspace().openStep(3);
        save(*hub.window(), QStringLiteral("debt-hub-result-%1").arg(width));
    }
}

} // namespace
} // namespace rarade::test
