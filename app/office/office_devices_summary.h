#pragma once

#include "app/office/office_network_view.h"

#include <QWidget>

class QPushButton;

// The panel of an office LAN inventory: which devices answered or are known to the network, each
// under a cleaned name, and the adapters and reverse names behind them in a collapsed section. The
// list proves nothing: a device's presence or name grants nothing, and one that does not answer may
// still be connected.
namespace rarade {

class OfficeDevicesSummary : public QWidget {
    Q_OBJECT

public:
    // Draws the view as it is now; it keeps nothing of it.
    OfficeDevicesSummary(const OfficeDevicesView &view, bool arabic, QWidget *parent = nullptr);

    // The connection details' toggle and section.
    QPushButton *detailsToggle() const { return detailsToggle_; }
    QWidget *details() const { return details_; }

private:
    QPushButton *detailsToggle_;
    QWidget *details_;
};

} // namespace rarade
