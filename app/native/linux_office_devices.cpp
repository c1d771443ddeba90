#include "app/native/linux_office_devices.h"

#include "app/core/errors.h"

#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QSocketNotifier>

#include <arpa/inet.h>
#include <cerrno>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>

namespace rarade::native {

namespace {

constexpr unsigned routeGateway = 0x2; // RTF_GATEWAY
constexpr unsigned arpComplete = 0x2; // ATF_COM

QList<QByteArray> fields(const QByteArray &line)
{
    return line.simplified().split(' ');
}

quint32 hexIpv4(const QByteArray &field, bool *ok)
{
    // The kernel writes the address in network order as one hexadecimal word.
    return ntohl(quint32(field.toUInt(ok, 16)));
}

// IPv4 text from /proc; 0 when it does not parse.
quint32 textIpv4(const QByteArray &text)
{
    in_addr address {};
    return ::inet_pton(AF_INET, text.constData(), &address) == 1 ? ntohl(address.s_addr) : 0;
}

bool listedAddress(const QHostAddress &address)
{
    return !address.isLoopback() && !address.isLinkLocal();
}

// One's-complement sum of the echo request, as RFC 792 asks.
quint16 icmpChecksum(const unsigned char *data, std::size_t size)
{
    quint32 sum = 0;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        sum += quint32(data[i] << 8 | data[i + 1]);
    }
    if (size % 2) {
        sum += quint32(data[size - 1] << 8);
    }
    while (sum >> 16) {
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    return quint16(~sum);
}

class LinuxEchoProbe final : public OfficeEchoProbe {
public:
    explicit LinuxEchoProbe(std::function<int()> openSocket)
        : openSocket_(std::move(openSocket))
    {
    }

    Task<bool> echo(quint32 target, AbortSignal abort) override
    {
        const int fd = openSocket_();
        if (fd < 0) {
            co_return false;
        }
        const bool answered = co_await replyOn(fd, target, abort);
        ::close(fd);
        co_return answered;
    }

private:
    static Task<bool> replyOn(int fd, quint32 target, AbortSignal abort)
    {
        // Type 8 (echo request); the kernel puts the socket's own identifier in.
        std::array<unsigned char, 16> request {};
        request[0] = 8;
        request[7] = 1;
        const quint16 sum = icmpChecksum(request.data(), request.size());
        request[2] = quint8(sum >> 8);
        request[3] = quint8(sum & 0xFF);
        sockaddr_in to {};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(target);
        if (::sendto(
                fd, request.data(), request.size(), 0, reinterpret_cast<const sockaddr *>(&to), sizeof(to))
            < 0) {
            co_return false;
        }
        Completion<bool> done;
        // Deleted later: the last reply may resume this coroutine inside the notifier's own signal.
        auto *notifier = new QSocketNotifier(fd, QSocketNotifier::Read);
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [fd, done, notifier] {
            std::array<unsigned char, 192> reply {};
            const ssize_t n = ::recv(fd, reply.data(), reply.size(), MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
                return;
            }
            // An error (the host is unreachable) is no reply; type 0 is the echo reply.
            notifier->setEnabled(false);
            done.complete(n >= 8 && reply[0] == 0);
        });
        const AbortSignal::Subscription stop = abort.onAbort([done] { done.complete(false); });
        const bool answered = co_await done;
        notifier->setEnabled(false);
        notifier->deleteLater();
        co_return answered;
    }

    std::function<int()> openSocket_;
};

class LinuxOfficeDevices final : public OfficeDeviceBackend {
public:
    explicit LinuxOfficeDevices(LinuxOfficeDevicesOptions options)
        : options_(std::move(options))
    {
        if (!options_.onNetworkThread) {
            options_.onNetworkThread = [](const std::function<void()> &step) { step(); };
        }
        if (!options_.reverseName) {
            options_.reverseName = systemReverseName;
        }
    }

    QList<ListedInterface> interfaces() override
    {
        QList<ListedInterface> listed;
        onThread([&] {
            for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
                if (interface.flags().testFlag(QNetworkInterface::IsLoopBack)) {
                    continue;
                }
                for (const QNetworkAddressEntry &entry : interface.addressEntries()) {
                    if (listedAddress(entry.ip())) {
                        listed.append({ interface.name(), true });
                        break;
                    }
                }
            }
        });
        return listed;
    }

    QList<AdapterAddress> adapters() override
    {
        QList<AdapterAddress> adapters;
        onThread([&] {
            const auto gateways = parseDefaultGateways(readTable(QStringLiteral("route")));
            for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
                const auto flags = interface.flags();
                if (!flags.testFlag(QNetworkInterface::IsUp)
                    || flags.testFlag(QNetworkInterface::IsLoopBack)) {
                    continue;
                }
                QList<quint32> own;
                for (const auto &[name, gateway] : gateways) {
                    if (name == interface.name()) {
                        own.append(gateway);
                    }
                }
                const bool hardware = QFileInfo::exists(
                    options_.sysClassNet + u'/' + interface.name() + QStringLiteral("/device"));
                if (!hardware && own.isEmpty()) {
                    continue;
                }
                for (const QNetworkAddressEntry &entry : interface.addressEntries()) {
                    if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol) {
                        adapters.append(
                            { interface.name(), entry.ip().toIPv4Address(), entry.prefixLength(), own });
                    }
                }
            }
        });
        return adapters;
    }

    QList<NeighbourEntry> neighbours() override
    {
        QList<NeighbourEntry> entries;
        onThread([&] { entries = parseArpTable(readTable(QStringLiteral("arp"))); });
        return entries;
    }

    std::unique_ptr<OfficeEchoProbe> openEchoProbe() override
    {
        auto open = [run = options_.onNetworkThread] {
            int fd = -1;
            run([&fd] { fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP); });
            return fd;
        };
        // The system allows such sockets to the groups of "net.ipv4.ping_group_range" only.
        const int trial = open();
        if (trial < 0) {
            return nullptr;
        }
        ::close(trial);
        return std::make_unique<LinuxEchoProbe>(std::move(open));
    }

    Task<QString> reverseName(quint32 address) override { return options_.reverseName(address); }

    QString localName() override { return QHostInfo::localHostName(); }

private:
    void onThread(const std::function<void()> &step) { options_.onNetworkThread(step); }

    QByteArray readTable(const QString &name) const
    {
        QFile file(options_.procNet + u'/' + name);
        if (!file.open(QIODevice::ReadOnly)) {
            throw FileSystemError("Network table unreadable", file.fileName(), errno);
        }
        return file.readAll();
    }

    static Task<QString> systemReverseName(quint32 address)
    {
        auto lookup = [address] {
            sockaddr_in from {};
            from.sin_family = AF_INET;
            from.sin_addr.s_addr = htonl(address);
            std::array<char, NI_MAXHOST> host {};
            const int failed = ::getnameinfo(reinterpret_cast<const sockaddr *>(&from), sizeof(from),
                host.data(), host.size(), nullptr, 0, NI_NAMEREQD);
            return failed ? QString() : QString::fromUtf8(host.data());
        };
        co_return co_await runOnWorker(std::move(lookup));
    }

    LinuxOfficeDevicesOptions options_;
};

} // namespace

QList<std::pair<QString, quint32>> parseDefaultGateways(const QByteArray &routeTable)
{
    QList<std::pair<QString, quint32>> gateways;
    const QList<QByteArray> lines = routeTable.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> row = fields(lines[i]);
        if (row.size() < 8) {
            continue;
        }
        bool ok[4] = {};
        const quint32 destination = hexIpv4(row[1], &ok[0]);
        const quint32 gateway = hexIpv4(row[2], &ok[1]);
        const unsigned flags = row[3].toUInt(&ok[2], 16);
        const quint32 mask = hexIpv4(row[7], &ok[3]);
        if (ok[0] && ok[1] && ok[2] && ok[3] && destination == 0 && mask == 0 && (flags & routeGateway)
            && gateway != 0) {
            gateways.append({ QString::fromUtf8(row[0]), gateway });
        }
    }
    return gateways;
}

QList<NeighbourEntry> parseArpTable(const QByteArray &arpTable)
{
    QList<NeighbourEntry> entries;
    const QList<QByteArray> lines = arpTable.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> row = fields(lines[i]);
        if (row.size() < 6) {
            continue;
        }
        bool ok = false;
        const unsigned flags = row[2].toUInt(&ok, 16);
        const quint32 address = textIpv4(row[0]);
        if (ok && address != 0) {
            entries.append({ QString::fromUtf8(row[5]), address, (flags & arpComplete) != 0 });
        }
    }
    return entries;
}

std::shared_ptr<OfficeDeviceBackend> linuxOfficeDevices(LinuxOfficeDevicesOptions options)
{
    return std::make_shared<LinuxOfficeDevices>(std::move(options));
}

} // namespace rarade::native
