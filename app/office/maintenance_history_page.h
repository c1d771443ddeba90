#pragma once

#include "app/core/task.h"
#include "app/office/maintenance_history_controller.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/page/page_result.h"
#include "app/ui/page/record_list_model.h"

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QProgressBar;
class QVBoxLayout;

// The audit trail of one maintenance request: its authorized technical events, 50 a page, and the
// technical sessions that ran under it. No legal record, credential or token reaches it.
namespace rarade {

class Pager;

class MaintenanceHistoryPage : public QWidget, public PageResult {
    Q_OBJECT

public:
    MaintenanceHistoryPage(const PageContext &context, QString requestId, QWidget *parent = nullptr);

    MaintenanceHistoryController &controller() const { return *controller_; }
    Pager *pager() const { return pager_; }

private:
    void refresh();
    void rebuild();

    PageContext context_;
    MaintenanceHistoryController *controller_;
    QProgressBar *busy_;
    QLabel *error_;
    QLabel *empty_;
    QVBoxLayout *eventsPlace_;
    QVBoxLayout *sessionsPlace_;
    QWidget *events_ = nullptr;
    QWidget *sessions_ = nullptr;
    Pager *pager_;
};

} // namespace rarade
