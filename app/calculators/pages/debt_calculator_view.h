#pragma once

#include "app/calculators/debt_workspace.h"
#include "app/calculators/pages/calculator_report_actions.h"
#include "app/calculators/pages/debt_calculator_controller.h"
#include "app/calculators/pages/debt_controls.h"
#include "app/calculators/pages/debt_values.h"
#include "app/core/clock.h"
#include "app/core/task.h"
#include "app/native/public_link.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <set>
#include <vector>

class QFrame;
class QLabel;
class QLineEdit;
class QScrollArea;

// The panel of the debt and instalment calculator inside the calculators hub: the header with the
// rule status and the examples picker, then the four tabs walked in order (debts, schedules,
// payments, result). It draws the workspace's state and forwards every input to it or to its
// controller; after each change it is built again, keeping the input being typed in.
namespace rarade {

struct CalculatorViewArgs;

// The host of the official law portal whose text of the Civil Transactions Law the result cites.
inline constexpr const char *lawPortalHost = "qanoon.om";
inline constexpr const char *civilTransactionsLawPath = "/p/2013/rd2013029/";

struct DebtCalculatorViewOptions {
    // What opens the law's address once openPublicLink has checked it; the desktop's when empty.
    LinkOpener linkOpener;
    // The report row over a result, given the builder of the result's report. Empty: no row.
    std::function<QWidget *(CalculatorReportBuilder reportBuilder)> reportActions;
};

class DebtCalculatorView : public QWidget {
    Q_OBJECT

public:
    // workspace belongs to the hub and outlives the view; the view's own controller runs the rule
    // refresh and the law link while the view is there.
    DebtCalculatorView(const PageContext &context, DebtWorkspace &workspace,
        DebtCalculatorViewOptions options, QWidget *parent = nullptr);

    DebtCalculatorController &controller() { return *controller_; }

    // The address the law button opens.
    static QString lawAddress();

    // The view at the hub's position "debt", over the hub's workspace, office identity and report
    // options.
    static QWidget *make(const CalculatorViewArgs &args);

private:
    void rebuild();
    QWidget *header(class DebtForm &form);
    QWidget *stepIndicator();
    QWidget *tabButtons(class DebtForm &form);
    QWidget *result(class DebtForm &form);
    QWidget *fullResult(class DebtForm &form, const DebtOutcome &outcome);
    QWidget *expandable(const QString &key, const QString &title, const QString &subtitle);
    void showLinkFailure(const QString &text);

    DebtWorkspace &workspace_;
    DebtCalculatorViewOptions options_;
    DebtCalculatorController *controller_;
    QScrollArea *scroll_;
    QWidget *content_ = nullptr;
    QFrame *card_ = nullptr;
    // The parts of the last build that the next build of the same tab may keep.
    DebtKeptParts kept_;
    // The expandable result rows opened during this visit of the result tab.
    std::set<QString> openRows_;
    int shownStep_ = -1;
    // What a typed edit refreshes of the last build.
    std::vector<std::function<void()>> refreshers_;
    // The outcome of the result tab's last build, which the report is made from.
    DebtOutcome shownOutcome_;
};

} // namespace rarade
