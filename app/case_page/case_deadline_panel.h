#pragma once

#include "app/case_page/case_deadline_panel_controller.h"

#include <QDialog>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

// The deadlines and required actions the server keeps for cases: legal filing deadlines, urgent
// court orders and lawyer tasks, each with its countdown and decision. One panel serves the case
// page, the urgent strip over the cases, the home dashboard and the required-actions board; what it
// lists and offers is fixed by its options when it is made.
namespace rarade {

struct CasePageSeams;

namespace case_deadline_panel {

// Puts the case's deadlines under the case page's header, with the manual filing deadline for the
// office owner and for the case's own lawyer.
void addCasePanel(CasePageSeams &seams);

} // namespace case_deadline_panel

// The Completed / Ignore / Back question of one action.
class CaseDeadlineDecisionDialog : public QDialog {
    Q_OBJECT

public:
    CaseDeadlineDecisionDialog(
        const PageContext &context, const DeadlineFacts &facts, QWidget *parent = nullptr);

    // The codes the dialog finishes with.
    static constexpr int backChoice = 0;
    static constexpr int completedChoice = 1;
    static constexpr int ignoredChoice = 2;

    // "completed" or "ignored" once one was chosen.
    const std::optional<QString> &choice() const { return choice_; }
    QPushButton *button(const char *choice) const;

private:
    std::optional<QString> choice_;
};

class CaseDeadlinePanel : public QWidget {
    Q_OBJECT

public:
    using Options = CaseDeadlinePanelOptions;

    CaseDeadlinePanel(const PageContext &context, Options options, QWidget *parent = nullptr);

    CaseDeadlinePanelController &controller() const { return *controller_; }
    // The rows made, in order: all of them, but for the list of every page, which makes rowsAtOnce
    // and then more as the reader scrolls down to them.
    const std::vector<QWidget *> &rows() const { return rows_; }
    static constexpr std::size_t rowsAtOnce = 30;
    // Nothing to show: the panel takes no room.
    bool empty() const { return empty_; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void rebuild();
    // Makes the rows of the items up to upTo that are not made yet.
    void makeRows(std::size_t upTo);
    QWidget *row(int index, QWidget *parent);
    QWidget *recordLines(int index, QWidget *parent);

    PageContext context_;
    CaseDeadlinePanelController *controller_;
    QVBoxLayout *layout_;
    QWidget *body_ = nullptr;
    QVBoxLayout *rowsColumn_ = nullptr;
    std::vector<QWidget *> rows_;
    bool empty_ = true;
};

} // namespace rarade
