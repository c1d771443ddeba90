#pragma once

#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/kit/layout_widget.h"
#include "app/ui/page/page_controller.h"

#include <QAbstractButton>
#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QPushButton;
class QVBoxLayout;

// The office's required actions by category: legal filing deadlines, urgent court orders and
// lawyer tasks, each card counting the open cases that need action, and under them the actions of
// the chosen category with their assignment and decisions.
namespace rarade {

class CaseDeadlinePanel;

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

// One category's card: announced as a button, selected while it is the chosen one.
class RequiredActionCard : public QAbstractButton {
    Q_OBJECT

public:
    RequiredActionCard(const QString &category, const QString &title, const QString &count,
        const QString &countHint, bool selected, QWidget *parent = nullptr);

    const QString &category() const { return category_; }
    bool selected() const { return selected_; }
    QString countText() const;
    QWidget *badge() const { return badge_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString category_;
    bool selected_;
    QWidget *badge_;
};

// The three cards side by side from sideBySideWidth, else one under another.
class RequiredActionCards : public LayoutWidget {
    Q_OBJECT

public:
    explicit RequiredActionCards(QWidget *parent = nullptr);
    void setCards(std::vector<RequiredActionCard *> cards);
    const std::vector<RequiredActionCard *> &cards() const { return cards_; }

protected:
    int arrange(int width, bool apply) const override;
    int preferredWidth() const override { return 960; }

private:
    std::vector<RequiredActionCard *> cards_;
};

class RequiredActionsBoard : public QWidget {
    Q_OBJECT

public:
    using Options = RequiredActionsBoardOptions;

    RequiredActionsBoard(const PageContext &context, Options options, QWidget *parent = nullptr);

    RequiredActionsBoardController &controller() const { return *controller_; }
    RequiredActionCards *cards() const { return cards_; }
    CaseDeadlinePanel *panel() const { return panel_; }
    // "Show all legal deadlines", while one action is in focus.
    QPushButton *showAllButton() const { return showAll_; }

private:
    void rebuild();
    void replacePanel();

    PageContext context_;
    RequiredActionsBoardController *controller_;
    QVBoxLayout *column_;
    RequiredActionCards *cards_;
    QPushButton *showAll_;
    CaseDeadlinePanel *panel_ = nullptr;
    // What the panel shows: a change of either makes a fresh one.
    std::optional<std::pair<QString, std::optional<QString>>> panelFor_;
};

} // namespace rarade
