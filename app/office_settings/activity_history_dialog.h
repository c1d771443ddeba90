#pragma once

#include "app/core/task.h"
#include "app/office_settings/activity_history_controller.h"
#include "app/ui/page/page_context.h"
#include "app/ui/strings.h"

#include <QDialog>

namespace rarade {

class ListPage;
class RecordListModel;

// The "Activity history" dialog: the recorded actions of one panel, 15 to a page, with the
// placeholder while a page loads and the failure in place of the list when it fails. The first
// page is requested when the dialog is first shown.
class ActivityHistoryDialog : public QDialog {
    Q_OBJECT

public:
    ActivityHistoryDialog(const PageContext &context, QString panel, QWidget *parent = nullptr);

    ActivityHistoryController &controller() const { return *controller_; }
    ListPage *list() const { return list_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *strip(const RecordListModel &model, int row, QWidget *parent) const;

    Strings strings_;
    ActivityHistoryController *controller_;
    ListPage *list_;
    bool opened_ = false;
};

// Shows the activity history of a panel over parent and completes when the dialog closes; without
// "audit.read" it completes at once, showing and requesting nothing.
Task<> showPanelAudit(QWidget *parent, PageContext context, QString panel);

} // namespace rarade
