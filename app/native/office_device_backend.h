#pragma once

#include "app/core/abort.h"
#include "app/core/task.h"

#include <QList>
#include <QString>

#include <memory>

// What this computer can tell about the office LAN: its interfaces, its adapters' private IPv4
// addresses with their gateways, the neighbour cache, ICMP echo and reverse name lookups. The
// original asks Windows PowerShell for these; here they come from the kernel (sysfs, the route and
// ARP tables, an unprivileged ICMP datagram socket, getnameinfo). The inventory over them (targets,
// sweep bounds, the 64-device cut) is one function for every backend, so a test's fake backend
// meets the same bounds as the system's. IPv4 addresses are host-order integers.
namespace rarade::native {

// An interface as the system lists it: its name and whether it holds an address other than a
// loopback or link-local one.
struct ListedInterface {
    QString name;
    bool hasAddress = false;
};

// An IPv4 address of an adapter that is up and is a hardware device or has an IPv4 default route,
// with the default gateways of that adapter.
struct AdapterAddress {
    QString name;
    quint32 address = 0;
    int prefix = 0;
    QList<quint32> gateways;
};

// An IPv4 entry of the neighbour cache; complete is the kernel's "complete" flag (reachable,
// stale, delay, probe or permanent).
struct NeighbourEntry {
    QString interfaceName;
    quint32 address = 0;
    bool complete = false;
};

class OfficeEchoProbe {
public:
    virtual ~OfficeEchoProbe() = default;
    // True once target answers one echo request; false once abort fires first. Never throws.
    virtual Task<bool> echo(quint32 target, AbortSignal abort) = 0;
};

class OfficeDeviceBackend {
public:
    virtual ~OfficeDeviceBackend() = default;
    // Every interface of the system, in its order; throws when the system cannot list them.
    virtual QList<ListedInterface> interfaces() = 0;
    // Throws when the adapters cannot be listed.
    virtual QList<AdapterAddress> adapters() = 0;
    // Throws when the neighbour cache cannot be read.
    virtual QList<NeighbourEntry> neighbours() = 0;
    // Null when the system refuses unprivileged echo sockets: nothing is pinged then.
    virtual std::unique_ptr<OfficeEchoProbe> openEchoProbe() = 0;
    // The reverse DNS name of address, "" when there is none; may take long, never throws.
    virtual Task<QString> reverseName(quint32 address) = 0;
    // This computer's host name.
    virtual QString localName() = 0;
};

// The backend of a run that must stay on loopback (the demo office, the previews): no interfaces,
// and an inventory that fails before anything is sent.
std::shared_ptr<OfficeDeviceBackend> silentOfficeDevices();

} // namespace rarade::native
