#pragma once

#include "app/core/task.h"
#include "app/office/governance_steps.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// The page on which an office manages its branches: its own branch identities, link requests with
// the owner approvals they wait for, separation requests and the active links with their actions.
// It lays out; BranchLinkingController holds the state and runs the flows.
namespace rarade {

class BranchLinkingController;
class PageContext;

class BranchLinkingPage : public QWidget {
    Q_OBJECT

public:
    BranchLinkingPage(const PageContext &context, GovernanceSteps steps, QWidget *parent = nullptr);

    BranchLinkingController &controller() const { return *controller_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void start(Task<> flow);
    void refresh();
    void rebuild();
    void fillOwnBranches();
    QWidget *linkRequestCard(int row, QWidget *parent);
    QWidget *consentCard(int row, QWidget *parent);
    QWidget *separationCard(int row, QWidget *parent);
    QWidget *linkCard(int row, QWidget *parent);

    const PageContext &context() const;

    BranchLinkingController *controller_;
    QVBoxLayout *ownBranches_;
    QWidget *manageButtons_;
    QProgressBar *busy_;
    QWidget *errorRow_;
    QLabel *error_;
    QPushButton *retry_;
    QVBoxLayout *linkRequests_;
    QVBoxLayout *consents_;
    QVBoxLayout *separations_;
    QVBoxLayout *links_;
    bool started_ = false;
};

} // namespace rarade
