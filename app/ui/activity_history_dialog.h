#pragma once

#include "app/core/task.h"
#include "app/ui/activity_history_controller.h"
#include "app/ui/page_context.h"
#include "app/ui/strings.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

namespace rarade {

// The "Activity history" dialog: the recorded actions of one panel, 15 to a page, with a spinner
// while a page loads and the failure text in place of the list when it fails. The first page is
// requested when the dialog is first shown.
class ActivityHistoryDialog : public QDialog {
    Q_OBJECT

public:
    ActivityHistoryDialog(const PageContext &context, QString panel, QWidget *parent = nullptr);

    ActivityHistoryController *controller() const { return controller_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString pick(const char *arabic, const char *english) const;
    void rebuild();

    Strings strings_;
    ActivityHistoryController *controller_;
    bool opened_ = false;
    QStackedWidget *content_;
    QWidget *spinnerPage_;
    QLabel *message_;
    QWidget *listPage_;
    QVBoxLayout *rows_;
    QPushButton *previous_;
    QLabel *pageLabel_;
    QPushButton *next_;
};

// Shows the activity history of a panel over parent and completes when the dialog closes; without
// "audit.read" it completes at once, showing and requesting nothing.
Task<> showPanelAudit(QWidget *parent, PageContext context, QString panel);

} // namespace rarade
