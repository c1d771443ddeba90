#pragma once

#include "app/core/json.h"
#include "app/ui/page/record_list_model.h"

#include <memory>
#include <optional>

// What the office pages draw of a network check, converted by their controllers when the check
// ends: the hints of the interfaces and the LAN inventory's rows.
namespace rarade {

// The inventory as the devices panel draws it, converted once.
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

// The facts' hints about this computer's link, each true only where the facts say true.
struct OfficeNetworkHints {
    bool localAddress = false;
    bool ethernetPossible = false;
    bool wifiPossible = false;

    static OfficeNetworkHints of(const Json &facts);
};

// The facts' "device_inventory" when it is an object.
std::optional<Json> officeInventory(const Json &facts);

} // namespace rarade
