#pragma once

#include "app/core/clock.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"

#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <vector>

// The required actions board's state: the chosen category, the action shown alone, and the count of
// open cases in each category, read again on the panel's refresh period.
namespace rarade {

struct RequiredActionsBoardOptions {
    std::function<void(const QString &caseId)> onOpenCase;
    // The action to show alone at first (a filing deadline just set for a judgment).
    std::optional<QString> actionId;
};

namespace required_actions_board {

// The categories in the order the cards stand.
const std::vector<QString> &categories();
// The width from which the three cards stand side by side.
inline constexpr int sideBySideWidth = 720;

} // namespace required_actions_board

class RequiredActionsBoardController : public PageController {
    Q_OBJECT

public:
    using Options = RequiredActionsBoardOptions;
    // Open cases by category; none until an answer came, and after a failure.
    using Counts = std::optional<std::map<QString, int>>;

    RequiredActionsBoardController(PageContext context, Options options, QObject *parent = nullptr);

    // The first count and the periodic recount.
    void start();
    void refreshCounts();

    // Another category, or every action of the category: the focus on one action ends.
    void select(const QString &category);
    void showAll();

    const Options &options() const { return options_; }
    const QString &selectedCategory() const { return selected_; }
    const std::optional<QString> &focusedActionId() const { return focused_; }
    const Counts &counts() const { return counts_; }

private:
    Task<> countNow(int generation);
    void tick();

    Options options_;
    QString selected_ = QStringLiteral("zeziv");
    std::optional<QString> focused_;
    Counts counts_;
    int countGeneration_ = 0;
    TimerHandle timer_;
};

} // namespace rarade
