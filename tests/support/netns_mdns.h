#pragma once

#include "app/core/task.h"
#include "app/net/office/mdns_querier.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QList>

#include <exception>
#include <memory>
#include <optional>

// What the mDNS tests share: a writer of DNS messages (uncompressed, as a responder might send
// them), an in-memory network of injected sockets with a scripted responder, and a way to hold a
// task open while a test moves hand-driven time. Header-only: only tests that link the net layer
// include it.
namespace rarade::test {

namespace wire {

inline QByteArray u16(quint16 v)
{
    const char bytes[2] = { char(v >> 8), char(v & 0xff) };
    return QByteArray(bytes, 2);
}
inline QByteArray u32(quint32 v)
{
    return u16(quint16(v >> 16)) + u16(quint16(v & 0xffff));
}

// Labels of dotted text; a trailing dot is the root.
inline QList<QByteArray> labels(const char *dotted)
{
    QByteArray text(dotted);
    if (text.endsWith('.')) {
        text.chop(1);
    }
    return text.split('.');
}

inline QByteArray name(const QList<QByteArray> &labels)
{
    QByteArray out;
    for (const auto &label : labels) {
        out += char(label.size()) + label;
    }
    return out + '\0';
}

struct Rr {
    QList<QByteArray> name;
    quint16 type = 0;
    QByteArray rdata;
    quint32 ttl = 120;
    quint16 rrclass = 0x8001; // IN with the cache-flush bit, as responders send unique records
};

inline QByteArray srvData(quint16 port, const QList<QByteArray> &target)
{
    return u16(0) + u16(0) + u16(port) + name(target);
}

inline QByteArray aData(const char *address)
{
    return u32(QHostAddress(QString::fromLatin1(address)).toIPv4Address());
}

inline QByteArray rr(const Rr &r)
{
    return name(r.name) + u16(r.type) + u16(r.rrclass) + u32(r.ttl) + u16(quint16(r.rdata.size())) + r.rdata;
}

inline Rr ptr(const char *owner, const QList<QByteArray> &target)
{
    return { labels(owner), mdns::typePtr, name(target) };
}
inline Rr srv(const QList<QByteArray> &owner, quint16 port, const char *target)
{
    return { owner, mdns::typeSrv, srvData(port, labels(target)) };
}
inline Rr a(const char *owner, const char *address)
{
    return { labels(owner), mdns::typeA, aData(address) };
}

inline QByteArray message(quint16 flags, const QList<Rr> &answers, const QList<Rr> &additionals = {})
{
    QByteArray out = u16(0) + u16(flags) + u16(0) + u16(quint16(answers.size())) + u16(0)
        + u16(quint16(additionals.size()));
    for (const auto &r : answers) {
        out += rr(r);
    }
    for (const auto &r : additionals) {
        out += rr(r);
    }
    return out;
}

// An authoritative response.
inline QByteArray response(const QList<Rr> &answers, const QList<Rr> &additionals = {})
{
    return message(0x8400, answers, additionals);
}

} // namespace wire

// Sockets that live in memory. Every query sent is handed to the responder, whose datagrams reach
// every socket joined on that interface (from port 5353 unless given otherwise).
class FakeMdnsNetwork {
public:
    struct Sent {
        QHostAddress interfaceAddress;
        QByteArray datagram;
    };
    // Datagrams the network answers a query with, per interface.
    std::function<QList<QByteArray>(const QHostAddress &interfaceAddress, const MdnsMessage &query)>
        responder;
    QList<MdnsBind> binds;
    QList<QHostAddress> joins;
    QList<Sent> sent;
    // Interfaces whose bind fails.
    QList<QHostAddress> failingBinds;

    MdnsSocketFactory factory()
    {
        return [this](MdnsBind bind) {
            binds.append(bind);
            if (failingBinds.contains(bind.interfaceAddress)) {
                return failed(SocketError("bind: Address already in use", 98));
            }
            return ready(std::make_unique<Socket>(this, bind.interfaceAddress));
        };
    }

    void deliver(
        const QHostAddress &interfaceAddress, const QByteArray &datagram, quint16 fromPort = mdns::port)
    {
        const auto sockets = sockets_;
        for (auto *socket : sockets) {
            if (socket->interfaceAddress == interfaceAddress && socket->joined && socket->receiver) {
                socket->receiver(datagram, QHostAddress(QStringLiteral("10.0.0.9")), fromPort);
            }
        }
    }

    int openSockets() const { return int(sockets_.size()); }

private:
    struct Socket final : MdnsSocket {
        Socket(FakeMdnsNetwork *network, QHostAddress address)
            : network(network)
            , interfaceAddress(address)
        {
            network->sockets_.push_back(this);
        }
        ~Socket() override { std::erase(network->sockets_, this); }
        void joinGroup(const QHostAddress &address) override
        {
            network->joins.append(address);
            joined = true;
        }
        void sendToGroup(const QByteArray &datagram) override
        {
            network->sent.append({ interfaceAddress, datagram });
            const auto query = parseMdnsMessage(datagram);
            if (network->responder && query) {
                const auto answers = network->responder(interfaceAddress, *query);
                for (const auto &answer : answers) {
                    network->deliver(interfaceAddress, answer);
                }
            }
        }
        void setReceiver(Receiver r) override { receiver = std::move(r); }

        FakeMdnsNetwork *network;
        QHostAddress interfaceAddress;
        bool joined = false;
        Receiver receiver;
    };

    static Task<std::unique_ptr<MdnsSocket>> ready(std::unique_ptr<MdnsSocket> socket) { co_return socket; }
    static Task<std::unique_ptr<MdnsSocket>> failed(SocketError error)
    {
        throw error;
        co_return std::unique_ptr<MdnsSocket>();
    }

    std::vector<Socket *> sockets_;
};

// Lets queued wake-ups run.
inline void settle()
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::processEvents();
    }
}

// A task started now and held open while the test moves time; take() gives its value or rethrows.
template<class T> class Pending {
public:
    explicit Pending(Task<T> task)
        : state_(std::make_shared<State>())
    {
        (void)capture(std::move(task), state_);
        settle();
    }
    bool done() const { return state_->done; }
    T take()
    {
        if (state_->error) {
            std::rethrow_exception(state_->error);
        }
        return std::move(*state_->value);
    }

private:
    struct State {
        std::optional<T> value;
        std::exception_ptr error;
        bool done = false;
    };
    static QCoro::Task<> capture(Task<T> task, std::shared_ptr<State> state)
    {
        try {
            auto value = co_await std::move(task);
            state->value.emplace(std::move(value));
        } catch (...) {
            state->error = std::current_exception();
        }
        state->done = true;
    }
    std::shared_ptr<State> state_;
};

} // namespace rarade::test
