#pragma once

#include "app/core/abort.h"
#include "app/core/clock.h"
#include "app/core/task.h"
#include "app/net/http/curl_transport.h"
#include "app/net/office/mdns_querier.h"

#include <QHostAddress>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// Finding office servers on the office network without a DNS server of the office's own: mDNS
// browsing for the office service yields candidate HTTPS origins, and names ending in ".local"
// are resolved by the system and then by mDNS, accepting private IPv4 addresses only.
namespace rarade {

// LAN discovery of office servers in a connection mode ("auto", "ethernet", "wifi").
using OfficeServerDiscovery = std::function<Task<QStringList>(QString mode)>;

// An IPv4 interface of the system: its name and the first address, the one sent from.
struct OfficeInterface {
    QString name;
    QHostAddress address;
};

// The items whose lower-cased name matches the mode's pattern ("wifi", "ethernet") first, each
// group in its given order; "auto" and every other mode keep the given order.
template<class Item, class NameOf>
QList<Item> orderOfficeInterfaces(const QList<Item> &items, NameOf nameOf, const QString &mode)
{
    static const QRegularExpression wifi(QStringLiteral("(wifi|wi-fi|wlan|wireless|^wl)"));
    static const QRegularExpression ethernet(QStringLiteral("(ethernet|^eth[0-9]|^eno|^enp)"));
    const QRegularExpression *pattern = nullptr;
    if (mode == QLatin1String("wifi")) {
        pattern = &wifi;
    } else if (mode == QLatin1String("ethernet")) {
        pattern = &ethernet;
    }
    if (!pattern) {
        return items;
    }
    QList<Item> preferred;
    QList<Item> others;
    for (const auto &item : items) {
        const QString name = QString(nameOf(item)).toLower();
        (pattern->match(name).hasMatch() ? preferred : others).append(item);
    }
    return preferred + others;
}

// The system's interfaces that are up, not loopback, with an IPv4 address that is neither loopback
// nor link-local (the first such address is kept), in the system's order.
QList<OfficeInterface> systemOfficeInterfaces();

// The system's IPv4 name lookup; an empty list when the name does not resolve.
Task<QList<QHostAddress>> systemIpv4Lookup(QString host);

class LanDiscovery {
public:
    struct Options {
        // Lists the interfaces; throws when the system cannot. Default: systemOfficeInterfaces.
        std::function<QList<OfficeInterface>()> interfaces;
        // Makes the querier's sockets. Default: bindMdnsSocket.
        MdnsSocketFactory bindSocket;
        // The system's name lookup for ".local" names. Default: systemIpv4Lookup.
        std::function<Task<QList<QHostAddress>>(QString host)> systemLookup;
        // Runs every time limit. Default: the system's timers.
        TimerSource *timers = nullptr;
    };

    static constexpr int maxInterfaces = 6;
    static constexpr int maxOrigins = 12;
    static constexpr int maxServiceAnswers = 12;
    static constexpr int maxAddresses = 6;
    static constexpr Milliseconds serviceWindow { 3000 };
    static constexpr Milliseconds instanceWindow { 700 };
    static constexpr Milliseconds addressWindow { 1200 };
    static constexpr Milliseconds systemLookupLimit { 1000 };

    LanDiscovery();
    explicit LanDiscovery(Options options);

    // At most 12 distinct origins "https://<lower-case .local host>:<port>" announced for
    // "_zirorevavoz._tcp.local" on the first 6 interfaces in the mode's order, searched in
    // parallel; never fails.
    Task<QStringList> discoverOfficeServers(QString mode = QStringLiteral("auto")) const;

    // At most 6 distinct private IPv4 addresses that answer an mDNS A question for host on the
    // first 6 interfaces; an empty list at once for a name outside "^[a-z0-9][a-z0-9.-]{0,247}\.local$"
    // or with "..". Fails only when the interfaces cannot be listed.
    Task<QList<QHostAddress>> lookupOfficeMdnsAddress(QString host) const;

    // The address to connect to for a ".local" host: the first private address of the system
    // lookup (1 s), else of the mDNS lookup. Fails with SocketError "Office local name could not
    // be resolved" when there is none, "Office connection cancelled" once abort fires.
    Task<QHostAddress> resolveLocalName(QString host, AbortSignal abort = {}) const;

    struct Shared;

private:
    std::shared_ptr<const Shared> shared_;
};

// Installs the office's local name resolution as the transport's resolve hook: hosts ending in
// ".local" are answered by discovery.resolveLocalName (TLS still names the host, with the
// transport's own trust); every other host is left to the system.
void configureOfficeLocalResolution(
    CurlTransport::Options &options, std::shared_ptr<const LanDiscovery> discovery);

} // namespace rarade
