#pragma once

#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/native/office_device_backend.h"

#include <QString>

#include <chrono>
#include <memory>

// The inventory of the office LAN as this computer sees it: for each private IPv4 address of its
// adapters, the complete neighbour-cache entries of that block and, for a block of /24 to /30,
// every host address, less this computer and its gateways; those that answer an echo request, or
// that the neighbour cache knows, become devices, with reverse DNS names as hints. A device's
// presence or name never grants anything, and one that does not answer may still be connected.
namespace rarade::native {

struct OfficeInventoryBounds {
    static constexpr int maxTargets = 256;
    static constexpr int echoesAtOnce = 16;
    static constexpr Milliseconds echoLimit { 500 };
    static constexpr int maxDevices = 64;
    static constexpr Milliseconds nameWait { 100 };
    static constexpr Milliseconds inventoryLimit = std::chrono::seconds(30);
};

// {"devices", "adapters", "detected_count", "limited", "complete": false, "local_name",
// "available": true}, or the failed inventory when the backend fails or 30 s pass. Never fails.
Task<Json> inspectOfficeDevices(std::shared_ptr<OfficeDeviceBackend> backend, TimerSource &timers);

// {"devices": [], "available": false, "complete": false}.
Json failedOfficeInventory();

// 10.0.0.0/8, 172.16.0.0/12 or 192.168.0.0/16.
bool privateIpv4(quint32 address);
// Dotted decimal.
QString dottedIpv4(quint32 address);

} // namespace rarade::native
