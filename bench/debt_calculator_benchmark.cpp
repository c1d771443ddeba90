// The debt calculator on the largest portfolio its limits allow (6 debts, 36 instalments, 20
// payments, 30 allocation lines): the median of 5 drop-down choices on the payments tab, each from
// the choice to the tab painted again (the payment chosen built anew, the others kept). Runs
// offscreen unless QT_QPA_PLATFORM says otherwise. Run by hand: debt_calculator_benchmark.
// The records are whole JSON values.
#include <nlohmann/json.hpp>

#include "app/calculators/debt_workspace.h"
#include "app/calculators/pages/debt_calculator_view.h"
#include "app/calculators/zeziv_debt_engine.h"
#include "app/ui/fonts.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/theme.h"
#include "bench/widget_benchmark.h"
#include "tests/support/recording_navigator.h"
#include "tests/support/signed_in_session.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QScrollArea>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace rarade {
namespace {

// Odd, so the median is one of the measured choices, the third of five after sorting.
constexpr int kRuns = 5;

using bench::PaintCounter;

// Fills the workspace up to every limit.
void fill(DebtWorkspace &workspace)
{
    Json portfolio = newDebtPortfolio();
    addDebt(portfolio);
    workspace.loadExamples(Json::object({ { "multiple", portfolio } }));
    workspace.setScheduleMode(QStringLiteral("monthly"));
    workspace.setPrincipal(QStringLiteral("31000"));
    // These 31 instalments leave 5 of the 36 in the whole portfolio for the five debts added next.
    workspace.setCount(QStringLiteral("31"));
    for (int i = 0; i < 5; ++i) {
        workspace.addDebt();
    }
    for (int i = 0; i < 20; ++i) {
        workspace.addPayment();
    }
    const Json &payments = *json::find(workspace.portfolio(), "payments");
    for (int p = 0; p < 20; ++p) {
        // The id is copied out before the setters change the workspace, and the calls below name
        // the payment by it and not by its position.
        const QString id = json::text(payments[std::size_t(p)], "id").value();
        workspace.setPaymentAmount(id, QStringLiteral("100"));
        // Two payments with 15 lines each use up the 30 allocation lines. The other 18 payments
        // are given an amount only.
        if (p < 2) {
            workspace.setPaymentMode(id, QStringLiteral("split"));
            for (int line = 0; line < 15; ++line) {
                // The line is added before it is filled in, since the two setters address it by
                // its index.
                workspace.addSplit(id);
                workspace.setSplitDebt(id, line, QStringLiteral("d1"));
                workspace.setSplitAmount(id, line, QStringLiteral("1"));
            }
        }
    }
}

int run()
{
    registerApplicationFonts();
    const Theme theme = withOfficeDepth(Theme::plain(DesktopPalette {}));
    Theme::setApplication(theme);
    test::FakeOfficeServer server;
    // The clock, server and navigator are declared before the session, context and view that use
    // them, so they are destroyed after them.
    ManualTime time;
    test::RecordingNavigator navigator;
    auto session = test::signedInSession(server, test::startedVault(server), test::userPrincipal(7), time);
    const PageContext context(
        *session, Strings(QStringLiteral("ar")), navigator, { .clock = &time, .timers = &time });
    DebtRuleController rules(RuleFetcher {});
    DebtWorkspace workspace(rules);
    fill(workspace);
    // The step has to be open before the view is searched, as the loop below looks for the mode
    // input of a payment.
    workspace.openStep(2);
    // Prints the counts the workspace really holds, so a changed limit shows in the output beside
    // the time.
    std::printf("portfolio: %d debts, %d instalments, %d payments, %d lines\n", workspace.debtCount(),
        workspace.instalmentCount(), workspace.paymentCount(), workspace.splitCount());

    DebtCalculatorView view(context, workspace, {});
    Theme::set(&view, theme);
    view.setLayoutDirection(Qt::RightToLeft);
    view.resize(1280, 900);
    view.show();
    // Gives the first layout and paint their turns before the timing starts.
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
    }
    PaintCounter counter;
    // The last payment is one of those without split lines, so the choice changes a plain payment
    // while the two long ones are among the others.
    const QString last = json::text(json::find(workspace.portfolio(), "payments")->back(), "id").value();
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        // Looked up again in every run, because the choice builds the chosen payment anew and a
        // pointer from the run before may be to a deleted input.
        QComboBox *mode
            = view.findChild<QComboBox *>(workspace.inputName(QStringLiteral("payment-mode-") + last));
        if (!mode) {
            std::fprintf(stderr, "no mode input\n");
            return 1;
        }
        // Alternates debt and pending, so no run repeats the choice of the one before and each has
        // something to change.
        const QString next = run % 2 == 0 ? QStringLiteral("debt") : QStringLiteral("pending");
        QElapsedTimer timer;
        timer.start();
        // Sends the signal a user's choice would send, without opening the list. Directly
        // connected handlers run inside this line, so their work is part of the time.
        emit mode->activated(mode->findData(next));
        // The tab inside the scroll area, painted again.
        view.findChild<QScrollArea *>()->widget()->installEventFilter(&counter);
        // Read after the handlers have run, so only a paint that follows the choice ends the loop
        // below.
        const int before = counter.paints;
        while (counter.paints == before) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    // Sorted for the median and also for the line printed next, which takes its min and max from
    // the two ends.
    std::sort(times.begin(), times.end());
    std::printf(
        "one drop-down choice to the payments tab painted again: median %.1f ms (min %.1f, max %.1f, %d "
        "runs)\n",
        times[times.size() / 2], times.front(), times.back(), kRuns);
    return 0;
}

} // namespace
} // namespace rarade

int main(int argc, char **argv)
{
    return rarade::bench::runWidgetBenchmark(argc, argv, [] { return rarade::run(); });
}
