#pragma once

#include "app/case_page/required_actions_board_controller.h"
#include "app/ui/kit/layout_widget.h"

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
