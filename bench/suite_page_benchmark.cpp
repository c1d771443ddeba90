// The alimony calculator at its limits (12 beneficiaries of 120 months, 60 allocated payments, 120
// month overrides): the time from one edit to the page drawn again, for a choice (the step's
// controls kept and brought up to date) and for a keystroke (the inputs kept, the shared choice lists
// rebuilt once), median of 5. Runs offscreen unless QT_QPA_PLATFORM says otherwise. Run by hand:
// suite_page_benchmark. The page's headers hold JSON values.
#include <nlohmann/json.hpp>

#include "app/calculators/pages/suite_page.h"
#include "app/calculators/zeziv_suite_engine.h"
#include "app/ui/fonts.h"
#include "app/ui/theme.h"
#include "tests/support/recording_navigator.h"
#include "tests/support/signed_in_session.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace rarade {
namespace {

constexpr int kRuns = 5;

Json fullScenario(const Clock &clock)
{
    Json s = newSuiteScenario("alimony", clock);
    s["firstDue"] = "2020-01-01";
    s["months"] = "120";
    s["asOf"] = "2030-12-31";
    s["beneficiaries"] = Json::array();
    for (int b = 0; b < 12; ++b) {
        s["beneficiaries"].push_back(Json::object({ { "id", "b" + std::to_string(b) },
            { "name", "مستفيد " + std::to_string(b + 1) }, { "amount", "100" } }));
    }
    s["payments"] = Json::array();
    for (int p = 0; p < 60; ++p) {
        s["payments"].push_back(Json::object({ { "id", "p" + std::to_string(p) }, { "date", "2021-01-15" },
            { "amount", "10" }, { "target", "b" + std::to_string(p % 12) + ":" + std::to_string(p) } }));
    }
    s["overrides"] = Json::array();
    for (int o = 0; o < 120; ++o) {
        s["overrides"].push_back(
            Json::object({ { "target", "b" + std::to_string(o % 12) + ":" + std::to_string(o) },
                { "amount", "120" }, { "reference", "حكم" } }));
    }
    return s;
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void settle()
{
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
    }
}

// Milliseconds of each of kRuns edits until the page has been laid out and painted.
std::vector<double> timed(ZezivSuitePage &page, const std::function<void(int)> &edit)
{
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        edit(run);
        page.repaint();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        settle();
    }
    return times;
}

int run()
{
    registerApplicationFonts();
    const Theme theme = withOfficeDepth(Theme::plain(DesktopPalette {}));
    Theme::setApplication(theme);
    const Strings strings(QStringLiteral("ar"));
    test::FakeOfficeServer server;
    ManualTime time;
    test::RecordingNavigator navigator;
    auto session = test::signedInSession(server, test::startedVault(server), test::userPrincipal(7), time);
    const PageContext context(*session, strings, navigator, { .clock = &time, .timers = &time });
    SuiteRuleStore store({}, { .clock = &time });
    CalculatorOfficeIdentity identity;
    ZezivSuitePage page(context, QStringLiteral("alimony"), store, identity);
    Theme::set(&page, theme);
    page.resize(1200, 900);
    page.show();
    page.wizard().scenario() = fullScenario(time);
    page.wizard().setStep(1);
    page.redraw();
    settle();

    // A choice: an override moved to another month; its card is made again, the rest kept.
    const std::vector<double> chosen = timed(page, [&page](int run) {
        const std::string owner = "overrides" + std::to_string(run);
        auto *select = page.findChild<QComboBox *>(QStringLiteral("suite-select-alimony-%1-%2-target")
                                                       .arg(page.wizard().revision())
                                                       .arg(json::fromStd(owner)));
        const int at = select->findData(QStringLiteral("b0:%1").arg(119 - run));
        select->setCurrentIndex(at);
        emit select->activated(at);
    });
    // A keystroke in a beneficiary's name: every choice list is rebuilt, the inputs stay.
    const std::vector<double> typed = timed(page, [&page](int run) {
        auto *name = page.findChild<QLineEdit *>(
            QStringLiteral("suite-alimony-%1-b0-name").arg(page.wizard().revision()));
        name->setText(name->text() + QString::number(run));
        emit name->textEdited(name->text());
    });
    std::printf("alimony page at its limits (12 x 120 months, 60 payments, 120 overrides, 1,441 choices):\n");
    std::printf("  a choice, controls kept: median %.1f ms (min %.1f, max %.1f, %d runs)\n", median(chosen),
        *std::min_element(chosen.begin(), chosen.end()), *std::max_element(chosen.begin(), chosen.end()),
        kRuns);
    std::printf("  a keystroke, inputs kept: median %.1f ms (min %.1f, max %.1f, %d runs)\n", median(typed),
        *std::min_element(typed.begin(), typed.end()), *std::max_element(typed.begin(), typed.end()), kRuns);
    return 0;
}

} // namespace
} // namespace rarade

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    return rarade::run();
}
