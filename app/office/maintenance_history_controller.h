#pragma once

#include "app/core/task.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/page/page_result.h"
#include "app/ui/page/record_list_model.h"

#include <QString>

#include <optional>

// The audit trail of one maintenance request: its authorized technical events, 50 a page, and the
// technical sessions that ran under it. No legal record, credential or token reaches it.
namespace rarade {

class Pager;

class MaintenanceHistoryController : public PageController {
    Q_OBJECT

public:
    static constexpr int pageSize = 50;

    MaintenanceHistoryController(PageContext context, QString requestId, QObject *parent = nullptr);

    // The events of known kinds; row values "label" and "time".
    RecordListModel &events() { return events_; }
    // Row values "staff", "started", "expires", "revoked" and "lastActivity".
    RecordListModel &sessions() { return sessions_; }
    bool loading() const { return loading_; }
    // The last page came back full, whatever kinds it held.
    bool hasMore() const { return hasMore_; }
    const std::optional<QString> &error() const { return error_; }
    int offset() const { return offset_; }

    Task<> load();
    Task<> previous();
    Task<> next();

private:
    Task<Json> read();

    QString requestId_;
    RecordListModel events_;
    RecordListModel sessions_;
    bool loading_ = true;
    bool hasMore_ = false;
    std::optional<QString> error_;
    int offset_ = 0;
    quint64 loadGeneration_ = 0;
};

} // namespace rarade
