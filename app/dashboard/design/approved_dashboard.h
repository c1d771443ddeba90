#pragma once

#include "app/dashboard/design/approved_dashboard_panels.h"
#include "app/dashboard/design/approved_dashboard_rules.h"

#include <QWidget>

#include <optional>
#include <vector>

// The office home on wide windows: the design being edited, an office owner's or lawyer's quick
// actions and personal panels, the platform's published design, or the reference layout with its
// switch into sample data. It shows what the host loaded and sends every tap back to the host.
namespace rarade {

class DesignReader;
class ModulePageState;

class ApprovedDashboard : public QWidget {
    Q_OBJECT
public:
    ApprovedDashboard(const PageContext &context, ApprovedDashboardInputs inputs, QWidget *parent = nullptr);

    approved_dashboard::Layout chosen() const { return layout_; }
    // The layout's widget now shown; null until the dashboard is first shown.
    QWidget *shown() const { return shown_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Builds again when the layout the design calls for, or the design itself, changed.
    void follow();
    void build();

    PageContext context_;
    ApprovedDashboardInputs inputs_;
    DesignReader *reader_;
    approved_dashboard::Layout layout_ = approved_dashboard::Layout::reference;
    const QObject *builtDesign_ = nullptr;
    bool built_ = false;
    QWidget *shown_ = nullptr;
};

namespace approved_dashboard {

// The quick actions the office home offers, in their order, from the page's state: an action the
// user's permissions refuse has none, and so has the daily bag while previewing.
std::vector<ApprovedQuickAction> hostQuickActions(ModulePageState &state);
// What the host hands the dashboard from the page's state.
ApprovedDashboardInputs hostInputs(ModulePageState &state, PanelMaker panels);
// The office home section's body: the approved dashboard in windows at least 1,250 wide, else the
// plain board.
QWidget *dashboardBody(ModulePageState &state, const PanelMaker &panels, QWidget *parent);
// A role preview editing a design, in a window at least 1,250 wide: the route shows its dashboard
// alone.
bool dashboardAlone(const ModulePageState &state, const QWidget *page);

} // namespace approved_dashboard

} // namespace rarade
