#pragma once

#include "app/dashboard/design/approved_dashboard_panels.h"

#include <QDialog>
#include <QWidget>

// The approved dashboard's reference layout: the data status bar with its switch into sample data,
// the header, the legislation ticker, the quick actions, three rows of panels sized by the window's
// height and laid out left to right in either language, and the footer.
namespace rarade {

namespace approved_dashboard {

QWidget *referenceDashboard(const PanelBuilder &panels, QWidget *parent);

// The urgent deadlines at full length over the dashboard: paged, closing before a case opens.
QDialog *expandedDeadlines(
    const PageContext &context, std::function<void(const Json &record)> openCase, QWidget *over);

} // namespace approved_dashboard

} // namespace rarade
