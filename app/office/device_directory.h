#pragma once

#include "app/core/json.h"
#include "app/office/device_directory_controller.h"
#include "app/ui/page/page_context.h"

#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QBoxLayout;
class QVBoxLayout;

// The devices module's body: the users with their devices, and for the chosen user one entry per
// physical device with its approval state, its tiles and, for a user who manages devices, the
// pending enrollment requests decided in place. History mode adds revoked devices and sign-ins.
namespace rarade {

class DeviceDirectory : public QWidget {
    Q_OBJECT

public:
    using RecordAction = std::function<void(const Json &record)>;
    // From this width the users stand beside the details, else above them.
    static constexpr int sideBySideWidth = 560;

    // rows: the module page's list of devices.
    DeviceDirectory(const PageContext &context, const RecordListModel &rows, RecordAction onManageDevice,
        RecordAction onOpenSession, QWidget *parent = nullptr);

    DeviceDirectoryController &controller() const { return *controller_; }
    // New rows from the module page: chosen user, page, mode and opened tiles stay.
    void setRows(const RecordListModel &rows);
    bool sideBySide() const { return sideBySide_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void redraw();
    QWidget *usersPanel(QWidget *parent);
    QWidget *details(QWidget *parent);
    // The pieces of the controller's details at this index. An entry comes with its body, which
    // the pieces inside it fill.
    std::pair<QWidget *, QWidget *> entryItem(int piece, QWidget *parent);
    QWidget *tile(int piece, QWidget *parent);
    QWidget *requestRow(int piece, QWidget *parent);
    void arrange();

    PageContext context_;
    RecordAction onManageDevice_;
    RecordAction onOpenSession_;
    DeviceDirectoryController *controller_;
    QVBoxLayout *column_;
    QWidget *content_ = nullptr;
    QBoxLayout *split_ = nullptr;
    bool sideBySide_ = true;
    // What the details were built for; the opened tiles and entries hold while it stays.
    std::optional<std::pair<std::optional<QString>, bool>> detailsFor_;
    QSet<QString> opened_;
};

} // namespace rarade
