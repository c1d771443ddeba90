#pragma once

#include "app/core/json.h"
#include "app/ui/page/record_list_model.h"

#include <QWidget>

#include <memory>
#include <optional>

class QPushButton;

// The panel of an office LAN inventory: which devices answered or are known to the network, each
// under a cleaned name, and the adapters and reverse names behind them in a collapsed section. The
// list proves nothing: a device's presence or name grants nothing, and one that does not answer may
// still be connected.
namespace rarade {

// The inventory as the panel draws it, converted once.
struct OfficeDevicesView {
    // "available" is true.
    bool available = false;
    // One row a device: "rowId", "title", "subtitle", "responding", "address", "detailTitle".
    std::unique_ptr<RecordListModel> devices;
    // One row an adapter: "title", "subtitle".
    std::unique_ptr<RecordListModel> adapters;
};

// A person's name for a device is cut to this many UTF-16 code units.
inline constexpr qsizetype officeDeviceNameLimit = 80;

// The view of an inventory (none: unavailable); every name in it is cleaned of control and
// bidirectional characters.
OfficeDevicesView officeDevicesView(const std::optional<Json> &inventory, bool arabic);

class OfficeDevicesSummary : public QWidget {
    Q_OBJECT

public:
    OfficeDevicesSummary(OfficeDevicesView view, bool arabic, QWidget *parent = nullptr);

    // The connection details' toggle and section.
    QPushButton *detailsToggle() const { return detailsToggle_; }
    QWidget *details() const { return details_; }

private:
    OfficeDevicesView view_;
    QPushButton *detailsToggle_;
    QWidget *details_;
};

} // namespace rarade
