#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/core/url.h"
#include "app/office/device_list_read.h"
#include "app/office/device_transfer_controller.h"
#include "app/office/governance_steps.h"
#include "app/ui/page/page_controller.h"

#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QResizeEvent;
class QVBoxLayout;

namespace rarade {
class RecordListModel;
}

// The office owner's formal device transfers: the list the server keeps, a new request proved by a
// fresh authenticator code bound to its operation id, the consent review and the cancel of one that
// waits for approvals. No secret of the installation ever moves through it.
namespace rarade {

class DeviceTransferPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int wideWidth = 560;

    DeviceTransferPanel(const PageContext &context, GovernanceSteps steps, QWidget *parent = nullptr);

    DeviceTransferController &controller() const { return *controller_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void redraw();

    PageContext context_;
    DeviceTransferController *controller_;
    QVBoxLayout *rows_;
    // From this width a row's buttons stand at its end, else under its lines.
    bool wide_ = true;
};

} // namespace rarade
