/*
 * Each calculator goes through the same pass: its page is opened on the shared rule store, filled
 * with its first example, saved at steps 0 to 2 and at the result step 3 for both widths, and
 * closed. The store reads an in-memory package, so its rules have to arrive before the first page
 * opens.
 */
#include "app/calculators/pages/suite_page.h"
#include "tests/calculators/suite_test_support.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

// Pictures of the five calculators' question steps and result, wide and narrow, for a person to look
// at.
namespace rarade {
namespace {

// Takes the bytes by value so that the coroutine's frame holds its own copy, however late the task
// runs.
Task<QByteArray> packageBytes(QByteArray bytes)
{
    co_return bytes;
}

class SuiteScreenshots : public test::ScreenshotTest {
protected:
    void SetUp() override
    {
        language_ = "ar";
        ScreenshotTest::SetUp();
    }
};

TEST_F(SuiteScreenshots, QuestionStepsAndResultOfEachCalculator)
{
    const QByteArray bytes = json::compact(test::suiteTestPackage());
    SuiteRuleStore store(
        {}, { .clock = &time_, .readAsset = [bytes](QString) { return packageBytes(bytes); } });
    ASSERT_TRUE(test::processUntil([&store] { return store.rules().has_value(); }));
    CalculatorOfficeIdentity identity;
    for (const char *code : { "labor", "deadlines", "courtFees", "alimony", "lawyerFees" }) {
        ZezivSuitePage &page = open<ZezivSuitePage>(QString::fromLatin1(code), store, identity);
        page.wizard().loadExample(suiteExamples(code, time_)[0].first);
        for (const int width : { 1280, 700 }) {
            page.window()->resize(width, 1000);
            for (const int step : { 0, 1, 2 }) {
                page.wizard().setStep(step);
                page.redraw();
                save(*page.window(),
                    QStringLiteral("suite-%1-step%2-%3").arg(QLatin1String(code)).arg(step).arg(width));
            }
            // Loading an example leaves the facts unconfirmed, so the tick is set before the
            // result step is opened.
            page.wizard().change("factsConfirmed", true);
            page.wizard().setStep(3);
            page.redraw();
            save(*page.window(), QStringLiteral("suite-%1-result-%2").arg(QLatin1String(code)).arg(width));
        }
        closePage();
    }
}

} // namespace
} // namespace rarade
