/*
 * Finds office servers, and the addresses of their .local names, by multicast DNS on several
 * network interfaces. A discovery asks each chosen interface for service instances (PTR), then
 * asks the instances for host and port (SRV), and turns these into https origins. Resolving a name
 * asks the system first and the interfaces (A records) after it, and takes only an address that
 * privateOfficePeer accepts. The public methods pass on the shared options, not the object, so a
 * running coroutine does not depend on the LanDiscovery object. Discovery logs its failures and
 * returns less; resolveLocalName throws when nothing is found.
 */
#include "app/net/office/lan_discovery.h"

#include "app/net/office/office_hosts.h"

#include <QCoreApplication>
#include <QHostInfo>
#include <QLoggingCategory>
#include <QNetworkInterface>

namespace rarade {

Q_LOGGING_CATEGORY(lcDiscovery, "rarade.net.discovery", QtWarningMsg)

struct LanDiscovery::Shared {
    Options options;
};

namespace {

using SharedState = std::shared_ptr<const LanDiscovery::Shared>;

const MdnsName &serviceName()
{
    static const MdnsName name = *mdnsNameFromText(u"_zirorevavoz._tcp.local");
    return name;
}

bool linkLocal(const QHostAddress &address)
{
    return address.isInSubnet(QHostAddress(quint32(0xa9fe0000)), 16);
}

// "https://" + the SRV target in lower case without its one trailing dot + ":" + port; nullopt for a
// target that is not a plain ".local" host name or a port of 0.
std::optional<QString> officeOrigin(const MdnsRecord &srv)
{
    // A target "Office-1.Local." ends as the host "office-1.local". This single spelling lets the
    // callers find duplicates by comparing strings.
    QString target = mdnsNameText(srv.target).toLower();
    if (target.endsWith(u'.')) {
        target.chop(1);
    }
    if (srv.port == 0 || target.isEmpty() || target.size() > 253 || !target.endsWith(u".local")
        || target.contains(u"..")) {
        return std::nullopt;
    }
    // The target comes from the network and goes into a URL: characters such as '/', '@' or ':'
    // could change which host the URL names.
    for (const QChar c : target) {
        const char16_t u = c.unicode();
        if (!((u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'.' || u == u'-')) {
            return std::nullopt;
        }
    }
    return QStringLiteral("https://%1:%2").arg(target).arg(srv.port);
}

TimerSource &timersOf(const SharedState &shared)
{
    return *shared->options.timers;
}

QList<OfficeInterface> firstInterfaces(const SharedState &shared, const QString &mode)
{
    // Ordered before the cut, so that the interfaces dropped are the ones the ordering puts last
    // for this mode.
    auto interfaces = orderOfficeInterfaces(
        shared->options.interfaces(), [](const OfficeInterface &i) { return i.name; }, mode);
    if (interfaces.size() > LanDiscovery::maxInterfaces) {
        interfaces.resize(LanDiscovery::maxInterfaces);
    }
    return interfaces;
}

// Runs the two-step search on one interface with a querier of its own, so a failed query here
// costs only this interface's further origins. The parameters are copies because the coroutine can
// outlive the caller's variables.
Task<QStringList> discoverOnInterface(SharedState shared, OfficeInterface interface)
{
    QStringList origins;
    MdnsQuerier querier(shared->options.bindSocket, { interface.address }, timersOf(shared));
    try {
        co_await querier.start();
        auto services = querier.query(serviceName(), mdns::typePtr, LanDiscovery::serviceWindow);
        int handled = 0;
        // handled counts service answers whether or not they give an origin, so a flood of useless
        // answers comes to an end too.
        while (origins.size() < LanDiscovery::maxOrigins && handled < LanDiscovery::maxServiceAnswers) {
            auto service = co_await services.next();
            if (!service) {
                break;
            }
            ++handled;
            auto instances = querier.query(service->target, mdns::typeSrv, LanDiscovery::instanceWindow);
            while (origins.size() < LanDiscovery::maxOrigins) {
                auto instance = co_await instances.next();
                if (!instance) {
                    break;
                }
                const auto origin = officeOrigin(*instance);
                if (origin && !origins.contains(*origin)) {
                    origins.append(*origin);
                }
            }
            // Service answers are taken for their window only: answers that arrived in it but wait
            // behind instance questions are not asked about once it is over, which keeps a
            // discovery to the window plus one instance question.
            if (services.expired()) {
                break;
            }
        }
    } catch (const std::exception &error) {
        // Discovery yields what it found: a broken socket or interface means fewer candidates.
        qCInfo(lcDiscovery) << "Discovery on" << interface.name << "ended:" << error.what();
    }
    // Outside the try, so the querier is stopped after a failure too, and origins found before it
    // are still returned.
    querier.stop();
    co_return origins;
}

Task<QStringList> discover(SharedState shared, QString mode)
{
    QStringList origins;
    try {
        std::vector<Task<QStringList>> searches;
        for (const auto &interface : firstInterfaces(shared, mode)) {
            searches.push_back(discoverOnInterface(shared, interface));
        }
        // Merged in interface order, not in order of arrival, so an origin seen on two interfaces
        // keeps the place the earlier one gave it.
        for (auto &search : searches) {
            auto found = co_await std::move(search);
            for (const auto &origin : found) {
                if (origins.size() < LanDiscovery::maxOrigins && !origins.contains(origin)) {
                    origins.append(origin);
                }
            }
        }
    } catch (const std::exception &error) {
        qCInfo(lcDiscovery) << "Discovery failed:" << error.what();
        origins.clear();
    }
    co_return origins;
}

bool mdnsLookupName(const QString &host)
{
    // Lower case only, starting with a letter or digit: "srv-1.local" passes, "-srv.local" does
    // not, and "a..b.local" falls to the second test.
    static const QRegularExpression pattern(QStringLiteral("^[a-z0-9][a-z0-9.-]{0,247}\\.local$"));
    return pattern.match(host).hasMatch() && !host.contains(u"..");
}

Task<QList<QHostAddress>> addressesOnInterface(SharedState shared, OfficeInterface interface, MdnsName name)
{
    QList<QHostAddress> addresses;
    MdnsQuerier querier(shared->options.bindSocket, { interface.address }, timersOf(shared));
    try {
        co_await querier.start();
        auto answers = querier.query(name, mdns::typeA, LanDiscovery::addressWindow);
        while (addresses.size() < LanDiscovery::maxAddresses) {
            auto answer = co_await answers.next();
            if (!answer) {
                break;
            }
            // Any machine on the link can answer an mDNS question, so an address that
            // privateOfficePeer refuses is dropped here and takes up none of the maxAddresses
            // places.
            if (privateOfficePeer(answer->address) && !addresses.contains(answer->address)) {
                addresses.append(answer->address);
            }
        }
    } catch (const std::exception &error) {
        qCInfo(lcDiscovery) << "Address lookup on" << interface.name << "ended:" << error.what();
    }
    querier.stop();
    co_return addresses;
}

Task<QList<QHostAddress>> lookupMdns(SharedState shared, QString host)
{
    QList<QHostAddress> addresses;
    // A name unfit for mDNS gives an empty list, the same as a name nobody answers for.
    if (!mdnsLookupName(host)) {
        co_return addresses;
    }
    const auto name = mdnsNameFromText(host);
    if (!name) {
        co_return addresses;
    }
    // Listing the interfaces is the one failure that reaches the caller.
    auto interfaces = shared->options.interfaces();
    if (interfaces.size() > LanDiscovery::maxInterfaces) {
        interfaces.resize(LanDiscovery::maxInterfaces);
    }
    std::vector<Task<QList<QHostAddress>>> searches;
    for (const auto &interface : interfaces) {
        searches.push_back(addressesOnInterface(shared, interface, *name));
    }
    for (auto &search : searches) {
        auto found = co_await std::move(search);
        for (const auto &address : found) {
            if (addresses.size() < LanDiscovery::maxAddresses && !addresses.contains(address)) {
                addresses.append(address);
            }
        }
    }
    co_return addresses;
}

Task<QList<QHostAddress>> systemAnswers(SharedState shared, QString host)
{
    QList<QHostAddress> addresses;
    try {
        auto lookup = withTimeout(shared->options.systemLookup(host), LanDiscovery::systemLookupLimit,
            "Office local name lookup timed out", timersOf(shared));
        auto found = co_await std::move(lookup);
        addresses = std::move(found);
    } catch (const std::exception &error) {
        // A failed or slow system lookup counts as no answer; mDNS is asked next.
        qCInfo(lcDiscovery) << "System lookup of a local name gave nothing:" << error.what();
    }
    co_return addresses;
}

void throwIfCancelled(const AbortSignal &abort)
{
    // Looked at before and after each wait in resolveLocal: an abort seen there discards the
    // result of the lookup that has just ended.
    if (abort.aborted()) {
        throw SocketError("Office connection cancelled", 0);
    }
}

Task<QHostAddress> resolveLocal(SharedState shared, QString host, AbortSignal abort)
{
    throwIfCancelled(abort);
    auto systemLookup = systemAnswers(shared, host);
    auto system = co_await std::move(systemLookup);
    throwIfCancelled(abort);
    // The first accepted answer wins and saves the mDNS question. A list whose addresses are all
    // refused counts like an empty one and leads on to mDNS.
    for (const auto &address : system) {
        if (privateOfficePeer(address)) {
            co_return address;
        }
    }
    auto mdnsLookup = lookupMdns(shared, host);
    auto local = co_await std::move(mdnsLookup);
    throwIfCancelled(abort);
    for (const auto &address : local) {
        if (privateOfficePeer(address)) {
            co_return address;
        }
    }
    throw SocketError("Office local name could not be resolved", 0);
}

Task<std::optional<QHostAddress>> resolveForTransport(
    std::shared_ptr<const LanDiscovery> discovery, QString host, AbortSignal abort)
{
    // nullopt means that the host is not a .local name, whatever its case. For a name that is one,
    // the result is an address or an exception, never nullopt.
    if (!host.endsWith(u".local", Qt::CaseInsensitive)) {
        co_return std::nullopt;
    }
    auto resolving = discovery->resolveLocalName(host, abort);
    auto address = co_await std::move(resolving);
    co_return address;
}

} // namespace

QList<OfficeInterface> systemOfficeInterfaces()
{
    QList<OfficeInterface> interfaces;
    const auto all = QNetworkInterface::allInterfaces();
    for (const auto &interface : all) {
        const auto flags = interface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || flags.testFlag(QNetworkInterface::IsLoopBack)) {
            continue;
        }
        for (const auto &entry : interface.addressEntries()) {
            const QHostAddress address = entry.ip();
            // One entry per interface: the first usable IPv4 address is taken, and an interface
            // without one, for example with IPv6 only, is left out.
            if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback()
                && !linkLocal(address)) {
                interfaces.append({ interface.name(), address });
                break;
            }
        }
    }
    return interfaces;
}

Task<QList<QHostAddress>> systemIpv4Lookup(QString host)
{
    Completion<QList<QHostAddress>> done;
    // With the application object as context, Qt delivers the result in that object's thread,
    // through its event loop. A failed lookup brings no addresses and so completes with an empty
    // list, not with an error.
    QHostInfo::lookupHost(host, QCoreApplication::instance(), [done](const QHostInfo &info) {
        QList<QHostAddress> addresses;
        for (const auto &address : info.addresses()) {
            if (address.protocol() == QAbstractSocket::IPv4Protocol) {
                addresses.append(address);
            }
        }
        done.complete(std::move(addresses));
    });
    co_return co_await done;
}

LanDiscovery::LanDiscovery()
    : LanDiscovery(Options {})
{
}

LanDiscovery::LanDiscovery(Options options)
{
    // Each missing option is replaced on its own, so a caller may supply only a socket binder and
    // keep the system's interfaces, lookup and timers.
    if (!options.interfaces) {
        options.interfaces = systemOfficeInterfaces;
    }
    if (!options.bindSocket) {
        options.bindSocket = bindMdnsSocket;
    }
    if (!options.systemLookup) {
        options.systemLookup = systemIpv4Lookup;
    }
    if (!options.timers) {
        options.timers = &TimerSource::system();
    }
    shared_ = std::make_shared<const Shared>(Shared { std::move(options) });
}

Task<QStringList> LanDiscovery::discoverOfficeServers(QString mode) const
{
    return discover(shared_, std::move(mode));
}

Task<QList<QHostAddress>> LanDiscovery::lookupOfficeMdnsAddress(QString host) const
{
    return lookupMdns(shared_, std::move(host));
}

Task<QHostAddress> LanDiscovery::resolveLocalName(QString host, AbortSignal abort) const
{
    return resolveLocal(shared_, std::move(host), std::move(abort));
}

void configureOfficeLocalResolution(
    CurlTransport::Options &options, std::shared_ptr<const LanDiscovery> discovery)
{
    // The captured shared_ptr keeps discovery alive as long as this function exists. The port
    // plays no part in finding the address.
    options.resolve = [discovery](QString host, quint16, AbortSignal abort) {
        return resolveForTransport(discovery, std::move(host), std::move(abort));
    };
}

} // namespace rarade
