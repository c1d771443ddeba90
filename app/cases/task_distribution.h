#pragma once

#include "app/cases/task_distribution_controller.h"
#include "app/core/task.h"
#include "app/ui/page/page_context.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace rarade {
class WrappingRow;
}

// The distribution dialogs: a modal window over the period's work, its controls above and Close and
// Confirm below. Close, Escape and the window's close answer whether anything was distributed, and
// do nothing while a load or a save runs.
namespace rarade {

class DistributionDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int contentWidth = 850;
    static constexpr int rowHeight = 76;
    static constexpr int leastHeight = 240;
    static constexpr int mostHeight = 560;

    DistributionController &state() const { return *state_; }
    QScrollArea *scroll() const { return scroll_; }
    QPushButton *closeButton() const { return close_; }
    // Null when the user may not assign.
    QPushButton *confirmButton() const { return confirm_; }
    // The content's height for this many rows over a base, kept within the least and most.
    static int heightFor(int base, int rows);

    void reject() override;

protected:
    DistributionDialog(DistributionController *state, QString title, QWidget *parent);

    void showEvent(QShowEvent *event) override;
    // Rebuilds the content from the state.
    void rebuild();
    // The dialog's own controls after the mode choice, and its lines and cards below the chips.
    virtual void addControls(WrappingRow *row) { (void)row; }
    virtual void addBody(QVBoxLayout *column, QWidget *content) = 0;
    virtual int contentHeight() const = 0;
    virtual QString instruction() const = 0;
    virtual QString countLine() const = 0;
    // One item's card; with a tick box when the user may assign.
    QWidget *itemCard(const QString &title, const QString &subtitle, const QString &id, QWidget *parent);
    // The Oman date and the holder, joined as the card's subtitle for the user's role.
    QString subtitle(const QString &date, const QString &holder) const;

private:
    void ticksChanged();

    DistributionController *state_;
    QScrollArea *scroll_;
    QWidget *content_ = nullptr;
    QLabel *count_ = nullptr;
    QPushButton *close_;
    QPushButton *confirm_ = nullptr;
    bool opened_ = false;
};

class TaskDistribution : public DistributionDialog {
    Q_OBJECT
public:
    TaskDistribution(const PageContext &context, bool arabic, QWidget *parent = nullptr);
    TaskDistributionController &tasks() const { return *tasks_; }

protected:
    void addControls(WrappingRow *row) override;
    void addBody(QVBoxLayout *column, QWidget *content) override;
    int contentHeight() const override;
    QString instruction() const override;
    QString countLine() const override;

private:
    TaskDistributionController *tasks_;
};

namespace task_distribution {

// Shows the dialog over parent, modal; completes with whether anything was distributed.
Task<bool> openTaskDistribution(QWidget *parent, PageContext context, bool arabic);

} // namespace task_distribution

} // namespace rarade
