#pragma once

#include "app/core/json.h"
#include "app/office/device_details_controller.h"
#include "app/ui/page/page_controller.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

// The tile of one device row in the device directory: its kind, approval state and last activity at
// a glance; opened, the facts the server recorded for it, the way into the approval dialog and, in
// the directory's history mode, the sign-ins the server recorded for it, a page of 20 at a time.
namespace rarade {

class Pager;
class PagedListController;
class RecordListModel;

// One recorded fact of a device row as the opened tile lists it.
class DeviceDetails : public QWidget {
    Q_OBJECT

public:
    using RecordAction = std::function<void(const Json &record)>;

    // onManageDevice is given the device row, onOpenSession a recorded sign-in row.
    DeviceDetails(const PageContext &context, Json device, bool historyMode, RecordAction onManageDevice,
        RecordAction onOpenSession, DeviceDetailsOptions options = {}, QWidget *parent = nullptr);

    DeviceDetailsController &controller() const { return *controller_; }
    // The line that opens and closes the tile.
    QWidget *head() const { return head_; }
    QLabel *title() const { return title_; }
    QLabel *summary() const { return summary_; }
    // Null while closed or where it is not offered.
    QPushButton *manageButton() const;
    // The fact lines shown, in order; empty while closed.
    QList<QLabel *> factLines() const;
    // The sign-in rows shown, in order.
    QList<QWidget *> sessionRows() const;
    // Null while none is shown.
    Pager *pager() const;
    QPushButton *retryButton() const;

    void toggle();

private:
    void drawBody();
    void drawSessions();

    PageContext context_;
    RecordAction onManageDevice_;
    RecordAction onOpenSession_;
    std::function<void(bool)> onOpenedChanged_;
    DeviceDetailsController *controller_;
    QVBoxLayout *column_;
    QWidget *head_;
    QLabel *title_;
    QLabel *summary_;
    QWidget *chevron_ = nullptr;
    QWidget *body_ = nullptr;
    QVBoxLayout *sessionsColumn_ = nullptr;
    QWidget *sessionsPart_ = nullptr;
};

} // namespace rarade
