#pragma once

#include "app/core/json.h"

// The items hold their records by value.
#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// Today's work on the office home: the tasks and hearings of the dashboard's lists, each once, in
// the lane of the work board.
namespace rarade {

namespace today_work_board {

// 3 done, 0 urgent or overdue, 2 under way, else 1.
int workLane(const Json &record, const QDateTime &now);

} // namespace today_work_board

struct TodayWorkItem {
    std::optional<QDateTime> date;
    int lane = 1;
    // The module the record opens in, and the record.
    QString module;
    Json record;
    QString title;
};

// From the dashboard answer's "today_tasks", "today_sessions" and "upcoming", and the recent tasks
// panel's tasks due today; only of modules the user may read.
std::vector<TodayWorkItem> todayWorkItems(const Json &dashboard, const Json &panels,
    const std::function<bool(const QString &)> &can, const QDateTime &now);

} // namespace rarade
