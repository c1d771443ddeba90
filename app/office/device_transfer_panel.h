#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/core/url.h"
#include "app/office/governance_steps.h"
#include "app/ui/page/page_controller.h"

#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QVBoxLayout;

// The office owner's formal device transfers: the list the server keeps, a new request proved by a
// fresh authenticator code bound to its operation id, the consent review and the cancel of one that
// waits for approvals. No secret of the installation ever moves through it.
namespace rarade {

class DeviceTransferController : public PageController {
    Q_OBJECT

public:
    DeviceTransferController(PageContext context, GovernanceSteps steps, QObject *parent = nullptr);

    const std::vector<Json> &transfers() const { return transfers_; }
    // Set by a failed read; a later good read leaves it shown beside the new list.
    const std::optional<QString> &errorText() const { return errorText_; }

    Task<> load();
    Task<> create();
    Task<> cancel(Json transfer);
    Task<> review(Json transfer);

private:
    Task<> keep(url::QueryItems values);
    Task<> postCancel(QString id, url::QueryItems values, QString key);

    GovernanceSteps steps_;
    std::vector<Json> transfers_;
    std::optional<QString> errorText_;
    // The create form's values with their operation id, kept by its submit step.
    std::optional<url::QueryItems> kept_;
    quint64 loads_ = 0;
};

class DeviceTransferPanel : public QWidget {
    Q_OBJECT

public:
    DeviceTransferPanel(const PageContext &context, GovernanceSteps steps, QWidget *parent = nullptr);

    DeviceTransferController &controller() const { return *controller_; }

private:
    void redraw();

    PageContext context_;
    DeviceTransferController *controller_;
    QVBoxLayout *rows_;
};

} // namespace rarade
