#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/core/url.h"
#include "app/office/device_list_read.h"
#include "app/office/governance_steps.h"
#include "app/ui/page/page_controller.h"

#include <QString>

#include <optional>
#include <vector>

namespace rarade {
class RecordListModel;
}

// The office owner's formal device transfers: the list the server keeps, a new request proved by a
// fresh authenticator code bound to its operation id, the consent review and the cancel of one that
// waits for approvals. No secret of the installation ever moves through it.
namespace rarade {

class DeviceTransferController : public PageController {
    Q_OBJECT

public:
    DeviceTransferController(PageContext context, GovernanceSteps steps, QObject *parent = nullptr);

    // The rows as the panel draws them: the id, the state line, and the values "name", "review"
    // (a consent to review) and "cancel" (still waiting for approvals).
    RecordListModel &transfers() const { return *transfers_; }
    // Set by a failed read; a later good read leaves it shown beside the new list.
    const std::optional<QString> &errorText() const { return errorText_; }

    Task<> load();
    Task<> create();
    // Of the row at this index of transfers().
    Task<> cancel(int row);
    Task<> review(int row);

private:
    Task<> keep(url::QueryItems values);
    Task<> postCancel(QString id, url::QueryItems values, QString key);

    GovernanceSteps steps_;
    RecordListModel *transfers_;
    std::optional<QString> errorText_;
    // The create form's values with their operation id, kept by its submit step.
    std::optional<url::QueryItems> kept_;
    DeviceListRead reads_;
};

} // namespace rarade
