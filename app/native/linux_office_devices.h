#pragma once

#include "app/core/task.h"
#include "app/native/office_device_backend.h"

#include <QString>

#include <functional>
#include <memory>

// The office device backend of this system. Adapters are the interfaces that are up with a device
// under "/sys/class/net/<name>/device" or an IPv4 default route; routes and neighbours are read
// from "/proc/thread-self/net/" (the reading thread's own network namespace); echo requests go out
// over unprivileged ICMP datagram sockets, which the system may refuse ("net.ipv4.ping_group_range"),
// and then nothing is pinged; reverse names come from getnameinfo on a worker.
namespace rarade::native {

struct LinuxOfficeDevicesOptions {
    // Runs each step that reads the system's tables or makes a socket. Null: at once, on the calling
    // thread. A test runs them on a thread inside a network namespace of its own.
    std::function<void(const std::function<void()> &step)> onNetworkThread;
    // The reverse name of an address; null: getnameinfo on a worker.
    std::function<Task<QString>(quint32 address)> reverseName;
    QString procNet = QStringLiteral("/proc/thread-self/net");
    QString sysClassNet = QStringLiteral("/sys/class/net");
};

std::shared_ptr<OfficeDeviceBackend> linuxOfficeDevices(LinuxOfficeDevicesOptions options = {});

// The default routes of a "/proc/net/route" text: (interface, gateway) for each line whose
// destination and mask are 0 and that has a gateway.
QList<std::pair<QString, quint32>> parseDefaultGateways(const QByteArray &routeTable);
// The IPv4 entries of a "/proc/net/arp" text.
QList<NeighbourEntry> parseArpTable(const QByteArray &arpTable);

} // namespace rarade::native
