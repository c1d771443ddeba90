#pragma once

#include "app/core/json.h"
#include "app/modules/today_work.h"
#include "app/ui/page/navigator.h"

#include <functional>
#include <vector>

class QWidget;

// The office home on the dashboard route: the header with the welcome line, the review sample
// button of the decision review run, the metrics, quick access, court decisions, upcoming
// hearings, the row of case status, alerts and the office calendar, then the intercom and recent
// cases. It reads only what the module page loaded; taps go to the page's state or open pages by
// name.
namespace rarade {

class ModulePageState;

// Makes another part's panel by name, or null when this build has none of that name.
using PanelMaker = std::function<QWidget *(const QString &name, const PageArgs &args, QWidget *parent)>;

QWidget *officeHome(ModulePageState &state, const Json &dashboard, std::vector<TodayWorkItem> work,
    const PanelMaker &panels, QWidget *parent);

// The label of the review run's sample button, the same in both languages.
QString reviewSampleLabel();

} // namespace rarade
