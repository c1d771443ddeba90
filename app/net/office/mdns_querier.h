#pragma once

#include "app/core/clock.h"
#include "app/core/task.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHostAddress>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// A multicast DNS querier of the application's own (RFC 6762 over RFC 1035 messages): it asks the
// office network for PTR, SRV and A records and hands the matching answers to the caller for a
// given time. Messages from the network are outside input: the parser checks every length and
// offset and refuses the whole message on the first fault.
namespace rarade {

namespace mdns {
inline constexpr quint16 typeA = 1;
inline constexpr quint16 typePtr = 12;
inline constexpr quint16 typeSrv = 33;
inline constexpr quint16 classIn = 1;
inline constexpr quint16 port = 5353;
// 224.0.0.251
QHostAddress group();
} // namespace mdns

// A DNS name as its labels, without the empty root label. A label may hold any byte, dots too.
using MdnsName = QList<QByteArray>;

// Splits dotted text into labels (one trailing dot allowed); nullopt for an empty label, a label
// over 63 bytes or a name over 255 bytes in wire form.
std::optional<MdnsName> mdnsNameFromText(QStringView text);
// The labels (read as UTF-8) joined with dots, no trailing dot.
QString mdnsNameText(const MdnsName &name);
// DNS name equality: ASCII letters compare without case, every other byte exactly.
bool mdnsSameName(const MdnsName &a, const MdnsName &b);

struct MdnsQuestion {
    MdnsName name;
    quint16 type = 0;
    quint16 recordClass = 0; // without the unicast-response bit
    bool unicastResponse = false;
};

struct MdnsRecord {
    MdnsName name;
    quint16 type = 0;
    quint16 recordClass = 0; // without the cache-flush bit
    bool cacheFlush = false;
    quint32 ttl = 0;
    // Decoded data by type: PTR and SRV a target name; SRV also priority, weight and port; A an address.
    MdnsName target;
    quint16 priority = 0;
    quint16 weight = 0;
    quint16 port = 0;
    QHostAddress address;
    // The data as received (names in it may be compressed).
    QByteArray rdata;
};

struct MdnsMessage {
    quint16 id = 0;
    quint16 flags = 0;
    QList<MdnsQuestion> questions;
    QList<MdnsRecord> answers;
    QList<MdnsRecord> authorities;
    QList<MdnsRecord> additionals;

    bool isResponse() const { return flags & 0x8000; }
    int opcode() const { return (flags >> 11) & 0xf; }
    int rcode() const { return flags & 0xf; }
};

// A query of one question, id 0, unicast-response bit clear; nullopt for a name that cannot be
// written (no labels, or over the limits above).
std::optional<QByteArray> buildMdnsQuery(const MdnsName &name, quint16 type);

// Reads a whole message: header, questions and the three record sections. Names may use
// compression pointers, each of which must point before the previous one (so no loop can form);
// names stay within 255 bytes; A data must be 4 bytes; the names in PTR and SRV data must end
// exactly at the end of the data; nothing may follow the last record. nullopt on any fault. A pure
// function over bytes, the entry point for fuzzing.
std::optional<MdnsMessage> parseMdnsMessage(QByteArrayView bytes);

// How the querier asks for a socket: bound to host and port, sending through the interface of
// interfaceAddress.
struct MdnsBind {
    QHostAddress host;
    quint16 port = 0;
    QHostAddress interfaceAddress;
    bool reuseAddress = true;
    int multicastTtl = 1;
};

// One bound datagram socket of the querier.
class MdnsSocket {
public:
    using Receiver
        = std::function<void(const QByteArray &datagram, const QHostAddress &from, quint16 fromPort)>;

    virtual ~MdnsSocket() = default;
    // Joins the mDNS group on the interface of interfaceAddress. Throws SocketError.
    virtual void joinGroup(const QHostAddress &interfaceAddress) = 0;
    // Sends datagram to the mDNS group and port. Throws SocketError.
    virtual void sendToGroup(const QByteArray &datagram) = 0;
    // Every datagram received from now on goes to receiver (on the event thread).
    virtual void setReceiver(Receiver receiver) = 0;
};

using MdnsSocketFactory = std::function<Task<std::unique_ptr<MdnsSocket>>(MdnsBind bind)>;

// An IPv4 UDP socket of the system, read through the Qt event loop.
class PosixMdnsSocket final : public MdnsSocket {
public:
    // A non-blocking socket bound as asked: SO_REUSEADDR as asked, never SO_REUSEPORT, the
    // multicast time-to-live, IP_MULTICAST_IF set to the four bytes of the interface address, and
    // IP_MULTICAST_ALL off (only groups joined on this socket arrive). Returns the descriptor;
    // throws SocketError and closes it on any failure. Blocking-free and thread-agnostic: a socket
    // made on a thread in another network namespace stays there.
    static int openBound(const MdnsBind &bind);

    // Takes ownership of a descriptor from openBound.
    explicit PosixMdnsSocket(int fd);
    ~PosixMdnsSocket() override;
    PosixMdnsSocket(const PosixMdnsSocket &) = delete;
    PosixMdnsSocket &operator=(const PosixMdnsSocket &) = delete;

    void joinGroup(const QHostAddress &interfaceAddress) override;
    void sendToGroup(const QByteArray &datagram) override;
    void setReceiver(Receiver receiver) override;

    struct State;

private:
    std::shared_ptr<State> state_;
};

// The system's socket for the querier, as PosixMdnsSocket::openBound makes it.
Task<std::unique_ptr<MdnsSocket>> bindMdnsSocket(MdnsBind bind);

// The answers to one question, in arrival order, each distinct record once. next() gives nullopt
// once the question's time is over (after the answers already received), or at once after
// cancel() or the querier's stop(). One next() at a time.
class MdnsAnswerStream {
public:
    struct State;

    MdnsAnswerStream() = default;
    explicit MdnsAnswerStream(std::shared_ptr<State> state)
        : state_(std::move(state))
    {
    }
    MdnsAnswerStream(MdnsAnswerStream &&) noexcept = default;
    MdnsAnswerStream &operator=(MdnsAnswerStream &&other) noexcept;
    ~MdnsAnswerStream() { cancel(); }

    Task<std::optional<MdnsRecord>> next();
    void cancel();
    // True once the question's time is over (or the stream was cancelled or stopped).
    bool expired() const;

private:
    std::shared_ptr<State> state_;
};

// Asks on the interfaces it was given, one socket each, bound to 0.0.0.0:5353 with address reuse
// and time-to-live 1. Only responses from port 5353 with opcode and rcode 0 are read; records of
// the question's name, type and class IN from the answer and additional sections are delivered;
// records with TTL 0 (goodbyes) are not.
class MdnsQuerier {
public:
    MdnsQuerier(MdnsSocketFactory bind, QList<QHostAddress> interfaces, TimerSource &timers);
    ~MdnsQuerier();
    MdnsQuerier(const MdnsQuerier &) = delete;
    MdnsQuerier &operator=(const MdnsQuerier &) = delete;

    // Makes and joins the sockets; fails with the first socket's failure.
    Task<> start();
    // Sends the question (multicast, unicast-response bit clear) on every socket and takes answers
    // for duration. Throws FormatError for a name that cannot be written, SocketError for a failed
    // send, StateError when not started or stopped.
    MdnsAnswerStream query(const MdnsName &name, quint16 type, Milliseconds duration);
    // Ends every stream and closes the sockets. Idempotent.
    void stop();

    struct Core;

private:
    std::shared_ptr<Core> core_;
};

} // namespace rarade
