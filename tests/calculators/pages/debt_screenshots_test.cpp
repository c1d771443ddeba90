#include "tests/calculators/pages/debt_page_fixture.h"
#include "tests/support/screenshot_test.h"

#include <gtest/gtest.h>

namespace rarade::test {
namespace {

class DebtScreenshots : public ScreenshotTest {
protected:
    void SetUp() override
    {
        language_ = "ar";
        ScreenshotTest::SetUp();
    }
};

TEST_F(DebtScreenshots, EveryTabWideAndNarrow)
{
    CalculatorReportBuilder report;
    DebtPage &page = open<DebtPage>(DebtPageSetup { .reportBuilder = &report });
    Theme::set(page.window(), Theme::application());
    page.workspace.chooseExample(QStringLiteral("split"));
    for (const int width : { 1280, 560 }) {
        page.window()->resize(width, 1100);
        for (int step = 0; step < 4; ++step) {
            page.workspace.openStep(step);
            save(*page.window(), QStringLiteral("debt-step%1-%2").arg(step).arg(width));
        }
    }
    page.window()->resize(1280, 1600);
    for (DebtExpandable *row : page.findChildren<DebtExpandable *>()) {
        row->setOpen(true);
    }
    save(*page.window(), QStringLiteral("debt-result-open"));
}

} // namespace
} // namespace rarade::test
