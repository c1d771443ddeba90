#pragma once

#include "app/calculators/debt_workspace.h"
#include "app/native/public_link.h"
#include "app/ui/page/page_controller.h"

#include <QString>

#include <chrono>

// The debt calculator's actions behind its panel: the portfolio itself is the hub's workspace,
// which survives moving between calculators; this runs the rule refresh and the law link for as
// long as the panel is there.
namespace rarade {

class DebtCalculatorController : public PageController {
    Q_OBJECT

public:
    static constexpr std::chrono::seconds linkFailureShownFor { 4 };

    // workspace belongs to the hub and outlives the controller; linkOpener is the desktop's when
    // empty.
    DebtCalculatorController(
        PageContext context, DebtWorkspace &workspace, LinkOpener linkOpener, QObject *parent = nullptr);

    DebtWorkspace &workspace() { return workspace_; }

    void refreshRules();
    // Opens the cited law; linkFailed() when it cannot be opened.
    void openLaw();

Q_SIGNALS:
    void linkFailed();

private:
    DebtWorkspace &workspace_;
    LinkOpener linkOpener_;
};

} // namespace rarade
