/*
 * Sends one-question multicast DNS queries and turns the datagrams that come back into
 * per-question streams of distinct records. Bytes flow from a socket's notifier through readAll to
 * Core::receive, which parses the whole message, and then to deliver, which queues each matching
 * record on the open streams; next() takes them from there. The querier must be started before
 * query(), and each query registers its stream before sending. Core holds streams and sockets hold
 * Core by weak reference, so dropping a stream or the querier ends the delivery. The code has no
 * locks: sockets, timers and callers are expected on one event thread.
 */
#include "app/net/office/mdns_querier.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QSocketNotifier>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace rarade {

Q_LOGGING_CATEGORY(lcMdns, "rarade.net.mdns", QtWarningMsg)

namespace mdns {
QHostAddress group()
{
    return QHostAddress(quint32(0xe00000fb));
}
} // namespace mdns

namespace {

constexpr int maxLabel = 63;
constexpr int maxWireName = 255;
constexpr int headerSize = 12;
// RFC 6762 section 17: a message is at most 9000 bytes; anything longer is dropped.
constexpr int maxDatagram = 9000;
// Distinct records kept for one question: a flooding network cannot grow a stream beyond this.
constexpr int maxRecordsPerQuestion = 256;

// Counts one length byte per label plus the closing root byte. For example, _http, _tcp and local
// take 6 + 5 + 6 + 1 = 18 bytes.
int wireLength(const MdnsName &name)
{
    int length = 1;
    for (const auto &label : name) {
        length += 1 + int(label.size());
    }
    return length;
}

// The condition for writing a name: a label over 63 bytes would set the top bits of its length
// byte, which mark a compression pointer, and an empty label would read as the end of the name.
bool writable(const MdnsName &name)
{
    if (name.isEmpty()) {
        return false;
    }
    for (const auto &label : name) {
        if (label.isEmpty() || label.size() > maxLabel) {
            return false;
        }
    }
    return wireLength(name) <= maxWireName;
}

// Works on ASCII alone and without the locale, so the bytes of a UTF-8 label outside A to Z stay
// exactly as they are.
char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// The length byte before each label keeps label borders in the key: the single label "a.b" gives
// 3,a,.,b while the labels "a" and "b" give 1,a,1,b, so the two names stay different.
QByteArray lowerKey(const MdnsName &name)
{
    QByteArray key;
    for (const auto &label : name) {
        key.append(char(label.size()));
        for (const char c : label) {
            key.append(asciiLower(c));
        }
    }
    return key;
}

// Bounds-checked reads over one whole message. The caller owns the offset, which moves forward as
// fields are read. After a false return the offset may already have moved (u32 can fail on its
// second half), so a caller has to give up the message and not retry from there.
class Reader {
public:
    explicit Reader(QByteArrayView bytes)
        : bytes_(bytes)
    {
    }

    qsizetype size() const { return bytes_.size(); }
    quint8 byteAt(qsizetype at) const { return quint8(bytes_[at]); }

    bool u16(qsizetype &at, quint16 &out) const
    {
        // Subtracting from the size, instead of adding to the offset, keeps the comparison free of
        // overflow.
        if (at < 0 || bytes_.size() - at < 2) {
            return false;
        }
        out = quint16(byteAt(at) << 8 | byteAt(at + 1));
        at += 2;
        return true;
    }

    bool u32(qsizetype &at, quint32 &out) const
    {
        quint16 high = 0;
        quint16 low = 0;
        if (!u16(at, high) || !u16(at, low)) {
            return false;
        }
        out = quint32(high) << 16 | low;
        return true;
    }

    // Reads the name that starts at `at`; on success `at` is just past its bytes in place.
    bool name(qsizetype &at, MdnsName &out) const
    {
        // Two positions are tracked: pos follows the labels wherever pointers lead, while end
        // remembers where the name stops in its original place. For a name at 40 made of a 3-byte
        // label and a pointer to 12, the pointer sits at 44, so pos jumps to 12 and the caller's
        // offset becomes 46.
        out.clear();
        qsizetype pos = at;
        qsizetype end = -1;
        // Every pointer must point before this; it moves back with each pointer followed.
        qsizetype limit = at;
        // Counts the expanded name, starting with the root byte. Without it, a short message could
        // use pointers to assemble a name longer than 255 bytes.
        int wire = 1;
        for (;;) {
            if (pos < 0 || pos >= bytes_.size()) {
                return false;
            }
            const quint8 length = byteAt(pos);
            if (length == 0) {
                at = end < 0 ? pos + 1 : end;
                return true;
            }
            if ((length & 0xc0) == 0xc0) {
                if (pos + 1 >= bytes_.size()) {
                    return false;
                }
                // The pointer's low 14 bits are an offset from the start of the message: bytes c0
                // 0c give 12, the first byte after the header.
                const qsizetype target = qsizetype(length & 0x3f) << 8 | byteAt(pos + 1);
                if (target >= limit) {
                    return false;
                }
                // Set at the first pointer only, because later pointers are met elsewhere in the
                // message and say nothing about where this name ends in place.
                if (end < 0) {
                    end = pos + 2;
                }
                // The limit strictly falls with each jump, so the walk must end even when the
                // labels after a target run forward again.
                limit = target;
                pos = target;
                continue;
            }
            if ((length & 0xc0) != 0) {
                return false; // the extended label types are not in use
            }
            if (bytes_.size() - (pos + 1) < length) {
                return false;
            }
            wire += 1 + length;
            if (wire > maxWireName) {
                return false;
            }
            out.append(bytes_.sliced(pos + 1, length).toByteArray());
            pos += 1 + length;
        }
    }

    bool question(qsizetype &at, MdnsQuestion &out) const
    {
        quint16 rawClass = 0;
        if (!name(at, out.name) || !u16(at, out.type) || !u16(at, rawClass)) {
            return false;
        }
        // The top bit of the class field is a flag in mDNS, not part of the class: 0x8001 reads as
        // class 1 with a unicast response wanted.
        out.unicastResponse = rawClass & 0x8000;
        out.recordClass = rawClass & 0x7fff;
        return true;
    }

    bool record(qsizetype &at, MdnsRecord &out) const
    {
        quint16 rawClass = 0;
        quint16 length = 0;
        if (!name(at, out.name) || !u16(at, out.type) || !u16(at, rawClass) || !u32(at, out.ttl)
            || !u16(at, length)) {
            return false;
        }
        out.cacheFlush = rawClass & 0x8000;
        out.recordClass = rawClass & 0x7fff;
        if (bytes_.size() - at < length) {
            return false;
        }
        const qsizetype start = at;
        const qsizetype end = at + length;
        out.rdata = bytes_.sliced(start, length).toByteArray();
        // The caller's offset goes to the end of the data before any decoding, so the next record
        // starts there whatever the type. Decoding uses its own pos, and reads through the whole
        // message because a compressed name in the data may point back before it.
        at = end;
        qsizetype pos = start;
        switch (out.type) {
        case mdns::typeA:
            if (length != 4) {
                return false;
            }
            // Each high byte is widened to quint32 before shifting, since a byte of 128 or more
            // shifted by 24 would not fit a signed int. Bytes c0 a8 01 14 become 0xc0a80114, which
            // is 192.168.1.20.
            out.address = QHostAddress(quint32(byteAt(start)) << 24 | quint32(byteAt(start + 1)) << 16
                | quint32(byteAt(start + 2)) << 8 | byteAt(start + 3));
            return true;
        case mdns::typePtr:
            return name(pos, out.target) && pos == end;
        case mdns::typeSrv:
            // Three 16-bit fields take 6 bytes and the shortest name, the root, takes 1. With that
            // length proven, the three u16 reads below cannot fail and their results are ignored.
            if (length < 7) {
                return false;
            }
            (void)u16(pos, out.priority);
            (void)u16(pos, out.weight);
            (void)u16(pos, out.port);
            return name(pos, out.target) && pos == end;
        // Other types are accepted with their raw data only, so an unfamiliar record does not cost
        // the message its remaining records.
        default:
            return true;
        }
    }

private:
    QByteArrayView bytes_;
};

// High byte first, the network order that Reader::u16 expects: 33 is written as 00 21.
void appendU16(QByteArray &out, quint16 value)
{
    out.append(char(value >> 8));
    out.append(char(value & 0xff));
}

} // namespace

std::optional<MdnsName> mdnsNameFromText(QStringView text)
{
    if (text.endsWith(u'.')) {
        text.chop(1);
    }
    if (text.isEmpty()) {
        return std::nullopt;
    }
    MdnsName name;
    // Sizes are checked after the conversion to UTF-8, so the limits count bytes and not
    // characters. A doubled dot, as in "a..b", yields an empty label, which writable refuses.
    for (const auto part : text.split(u'.')) {
        name.append(part.toUtf8());
    }
    if (!writable(name)) {
        return std::nullopt;
    }
    return name;
}

// For display: dots inside a label are not escaped, so the text of such a name does not split back
// into the same labels.
QString mdnsNameText(const MdnsName &name)
{
    QString text;
    for (const auto &label : name) {
        if (!text.isEmpty()) {
            text.append(u'.');
        }
        text.append(QString::fromUtf8(label));
    }
    return text;
}

bool mdnsSameName(const MdnsName &a, const MdnsName &b)
{
    return lowerKey(a) == lowerKey(b);
}

std::optional<QByteArray> buildMdnsQuery(const MdnsName &name, quint16 type)
{
    if (!writable(name)) {
        return std::nullopt;
    }
    QByteArray out;
    appendU16(out, 0); // id: 0 for multicast queries
    appendU16(out, 0); // flags: a standard query
    appendU16(out, 1); // one question
    appendU16(out, 0);
    appendU16(out, 0);
    appendU16(out, 0);
    // The name is written without compression, so the query is 12 header bytes, the wire length of
    // the name and 4 bytes of type and class: 34 bytes for a name of 18.
    for (const auto &label : name) {
        out.append(char(label.size()));
        out.append(label);
    }
    out.append('\0');
    appendU16(out, type);
    appendU16(out, mdns::classIn); // unicast-response bit clear
    return out;
}

std::optional<MdnsMessage> parseMdnsMessage(QByteArrayView bytes)
{
    const Reader reader(bytes);
    MdnsMessage message;
    qsizetype at = 0;
    quint16 counts[4] = {};
    if (!reader.u16(at, message.id) || !reader.u16(at, message.flags)) {
        return std::nullopt;
    }
    for (auto &count : counts) {
        if (!reader.u16(at, count)) {
            return std::nullopt;
        }
    }
    // Lists grow with what is really there, never by the counts the message claims.
    for (int i = 0; i < counts[0]; ++i) {
        MdnsQuestion question;
        if (!reader.question(at, question)) {
            return std::nullopt;
        }
        message.questions.append(std::move(question));
    }
    // The order is that of the counts in the header, which is why section s takes counts[s + 1];
    // counts[0] belongs to the questions.
    QList<MdnsRecord> *sections[3] = { &message.answers, &message.authorities, &message.additionals };
    for (int s = 0; s < 3; ++s) {
        for (int i = 0; i < counts[s + 1]; ++i) {
            MdnsRecord record;
            if (!reader.record(at, record)) {
                return std::nullopt;
            }
            sections[s]->append(std::move(record));
        }
    }
    if (at != bytes.size()) {
        return std::nullopt;
    }
    return message;
}

// ---- the system socket

struct PosixMdnsSocket::State {
    // -1 means closed, and readAll stops on it.
    int fd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    Receiver receiver;
};

namespace {

[[noreturn]] void throwErrno(const char *what, int error)
{
    throw SocketError(std::string(what) + ": " + std::strerror(error), error);
}

in_addr ipv4(const QHostAddress &address)
{
    in_addr out {};
    out.s_addr = htonl(address.toIPv4Address());
    return out;
}

// Drains the socket on one notification, until a receive would block. The state is locked afresh
// each round because the receiver called in the round before may have destroyed the socket.
void readAll(const std::weak_ptr<PosixMdnsSocket::State> &weak)
{
    for (;;) {
        auto state = weak.lock();
        if (!state || state->fd < 0) {
            return;
        }
        char buffer[maxDatagram];
        sockaddr_in from {};
        socklen_t fromLength = sizeof(from);
        // With MSG_TRUNC the call returns the datagram's real length, not the part that fitted.
        // One of 9500 bytes thus returns 9500 and is recognised below, where otherwise its first
        // 9000 bytes would pass as a whole message.
        const ssize_t n = ::recvfrom(
            state->fd, buffer, sizeof(buffer), MSG_TRUNC, reinterpret_cast<sockaddr *>(&from), &fromLength);
        if (n < 0) {
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                qCInfo(lcMdns) << "mDNS receive failed:" << std::strerror(errno);
            }
            return;
        }
        if (n > ssize_t(sizeof(buffer)) || from.sin_family != AF_INET) {
            continue; // over the mDNS size limit: dropped whole
        }
        if (state->receiver) {
            // The receiver may end this socket; the next round sees that through weak.
            auto receiver = state->receiver;
            // Gives up the strong reference before the call, so that a receiver that ends the
            // socket really frees the state. The receiver was copied first and stays callable
            // after that.
            state.reset();
            receiver(QByteArray(buffer, qsizetype(n)), QHostAddress(ntohl(from.sin_addr.s_addr)),
                ntohs(from.sin_port));
        }
    }
}

} // namespace

int PosixMdnsSocket::openBound(const MdnsBind &bind)
{
    if (bind.host.protocol() != QAbstractSocket::IPv4Protocol
        || bind.interfaceAddress.protocol() != QAbstractSocket::IPv4Protocol) {
        throw SocketError("mDNS sockets are IPv4 only", 0);
    }
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        throwErrno("socket", errno);
    }
    // Saves errno before closing, since close may overwrite it, and then throws, so the code after
    // a failed step does not run.
    auto fail = [fd](const char *what) {
        const int error = errno;
        ::close(fd);
        throwErrno(what, error);
    };
    // Must be set before bind, where it decides whether the mDNS port can be shared with another
    // program on this machine.
    const int reuse = bind.reuseAddress ? 1 : 0;
    if (::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse)) != 0) {
        fail("SO_REUSEADDR");
    }
#ifdef IP_MULTICAST_ALL
    const int all = 0;
    if (::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_ALL, &all, sizeof(all)) != 0) {
        fail("IP_MULTICAST_ALL");
    }
#endif
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(bind.port);
    address.sin_addr = ipv4(bind.host);
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0) {
        fail("bind");
    }
    const int ttl = bind.multicastTtl;
    if (::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof(ttl)) != 0) {
        fail("IP_MULTICAST_TTL");
    }
    const in_addr interfaceAddress = ipv4(bind.interfaceAddress);
    if (::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_IF, &interfaceAddress, sizeof(interfaceAddress)) != 0) {
        fail("IP_MULTICAST_IF");
    }
    return fd;
}

PosixMdnsSocket::PosixMdnsSocket(int fd)
    : state_(std::make_shared<State>())
{
    state_->fd = fd;
    state_->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    // The state owns the notifier and the notifier owns this callback, so a strong reference here
    // would form a cycle and keep the state alive.
    std::weak_ptr<State> weak = state_;
    QObject::connect(state_->notifier.get(), &QSocketNotifier::activated, state_->notifier.get(),
        [weak] { readAll(weak); });
}

PosixMdnsSocket::~PosixMdnsSocket()
{
    // The notifier goes first, so the event loop does not watch a closed descriptor whose number
    // the system may already have given to something else.
    state_->notifier.reset();
    if (state_->fd >= 0) {
        ::close(state_->fd);
        state_->fd = -1;
    }
}

void PosixMdnsSocket::joinGroup(const QHostAddress &interfaceAddress)
{
    ip_mreq request {};
    request.imr_multiaddr = ipv4(mdns::group());
    request.imr_interface = ipv4(interfaceAddress);
    if (::setsockopt(state_->fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &request, sizeof(request)) != 0) {
        throwErrno("IP_ADD_MEMBERSHIP", errno);
    }
}

void PosixMdnsSocket::sendToGroup(const QByteArray &datagram)
{
    sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_port = htons(mdns::port);
    to.sin_addr = ipv4(mdns::group());
    const ssize_t n = ::sendto(state_->fd, datagram.constData(), size_t(datagram.size()), 0,
        reinterpret_cast<const sockaddr *>(&to), sizeof(to));
    // A failed send has errno set; a short one does not, so it is reported as EMSGSIZE.
    if (n != ssize_t(datagram.size())) {
        throwErrno("sendto", n < 0 ? errno : EMSGSIZE);
    }
}

void PosixMdnsSocket::setReceiver(Receiver receiver)
{
    state_->receiver = std::move(receiver);
}

Task<std::unique_ptr<MdnsSocket>> bindMdnsSocket(MdnsBind bind)
{
    const int fd = PosixMdnsSocket::openBound(bind);
    co_return std::make_unique<PosixMdnsSocket>(fd);
}

// ---- streams and the querier

struct MdnsAnswerStream::State {
    MdnsName name;
    quint16 type = 0;
    std::deque<MdnsRecord> queue;
    // Keys of the records accepted so far. They stay after a record is taken from the queue, so a
    // late repeat is still recognised.
    QList<QByteArray> seen;
    // The two ends differ: after timeUp the queued records can still be read, while cancelled
    // discards them.
    bool timeUp = false;
    bool cancelled = false;
    std::optional<Completion<>> waiter;
    TimerHandle endTimer;

    void wake()
    {
        // The waiter is taken out before it is completed, so a caller that resumes and waits again
        // does not have its new waiter cleared.
        if (waiter) {
            std::exchange(waiter, std::nullopt)->complete();
        }
    }
};

struct MdnsQuerier::Core {
    MdnsSocketFactory bind;
    QList<QHostAddress> interfaces;
    TimerSource *timers = nullptr;
    std::vector<std::unique_ptr<MdnsSocket>> sockets;
    // Weak, because the caller's MdnsAnswerStream owns the state; dropped streams are skipped here
    // and removed at the next query().
    std::vector<std::weak_ptr<MdnsAnswerStream::State>> streams;
    // Wakes for arrived records are posted through this, so that no awaiting caller resumes (and
    // perhaps stops the querier) inside a socket's callback.
    std::unique_ptr<QObject> context = std::make_unique<QObject>();
    bool started = false;
    bool stopped = false;

    void receive(const QByteArray &datagram, quint16 fromPort)
    {
        if (stopped || fromPort != mdns::port) {
            return;
        }
        const auto message = parseMdnsMessage(datagram);
        if (!message || !message->isResponse() || message->opcode() != 0 || message->rcode() != 0) {
            return;
        }
        // The authority section is parsed, since the message must be valid throughout, but its
        // records are not delivered.
        for (const auto *section : { &message->answers, &message->additionals }) {
            for (const auto &record : *section) {
                if (record.ttl == 0 || record.recordClass != mdns::classIn) {
                    continue;
                }
                deliver(record);
            }
        }
    }

    void deliver(const MdnsRecord &record)
    {
        // Built at the first matching stream and reused for the others. PTR and SRV are keyed by
        // the decoded target because compression can give the same target different raw bytes.
        // TTL, priority and weight take no part, so a record repeated with another TTL is not
        // delivered twice.
        QByteArray key;
        for (const auto &weak : streams) {
            auto stream = weak.lock();
            if (!stream || stream->timeUp || stream->cancelled || stream->type != record.type
                || !mdnsSameName(stream->name, record.name)) {
                continue;
            }
            if (key.isEmpty()) {
                // A record repeated (twice in one message, or on another socket) counts once.
                key = lowerKey(record.name) + '/' + QByteArray::number(record.type) + '/'
                    + QByteArray::number(record.port) + '/' + lowerKey(record.target) + '/'
                    + record.address.toString().toLatin1() + '/'
                    + (record.type == mdns::typeSrv || record.type == mdns::typePtr ? QByteArray()
                                                                                    : record.rdata.toHex());
            }
            // The cap counts records accepted during the question's whole life, so reading from
            // the queue makes no room for more.
            if (stream->seen.contains(key) || stream->seen.size() >= maxRecordsPerQuestion) {
                continue;
            }
            stream->seen.append(key);
            stream->queue.push_back(record);
            if (stream->waiter) {
                QMetaObject::invokeMethod(
                    context.get(), [waiter = *stream->waiter] { waiter.complete(); }, Qt::QueuedConnection);
            }
        }
    }

    void stop()
    {
        if (stopped) {
            return;
        }
        // Set before any waiter is woken, so a caller that resumes and calls stop() or query()
        // again finds the querier stopped. The stream list is moved out for the same reason: the
        // loop runs over a list nobody else can change.
        stopped = true;
        for (const auto &weak : std::exchange(streams, {})) {
            if (auto stream = weak.lock()) {
                stream->cancelled = true;
                stream->queue.clear();
                stream->endTimer.cancel();
                stream->wake();
            }
        }
        sockets.clear();
    }
};

MdnsAnswerStream &MdnsAnswerStream::operator=(MdnsAnswerStream &&other) noexcept
{
    if (this != &other) {
        // A plain move would drop the old state and leave a next() waiting on it without a wake;
        // cancelling first makes that call return nullopt.
        cancel();
        state_ = std::move(other.state_);
    }
    return *this;
}

bool MdnsAnswerStream::expired() const
{
    // Can be true while records are still queued, so it does not tell a reader that next() has
    // nothing left. A default-made or moved-from stream counts as expired.
    return !state_ || state_->timeUp || state_->cancelled;
}

void MdnsAnswerStream::cancel()
{
    if (!state_) {
        return;
    }
    state_->cancelled = true;
    state_->queue.clear();
    state_->endTimer.cancel();
    state_->wake();
}

namespace {

// Holds the state by its own reference, so the stream object may be moved or destroyed during the
// wait. Wakes carry no value, hence the loop: each one checks cancellation, then the queue, then
// the time, and this order lets records received before the end come out first.
Task<std::optional<MdnsRecord>> nextOf(std::shared_ptr<MdnsAnswerStream::State> state)
{
    for (;;) {
        if (!state || state->cancelled) {
            co_return std::nullopt;
        }
        if (!state->queue.empty()) {
            MdnsRecord record = std::move(state->queue.front());
            state->queue.pop_front();
            co_return record;
        }
        if (state->timeUp) {
            co_return std::nullopt;
        }
        Completion<> waiter;
        // Stored before suspending so that deliver and wake can find it. There is one slot, and a
        // second next() at the same time would replace the first one's waiter.
        state->waiter = waiter;
        co_await waiter;
    }
}

// Takes Core by shared pointer, so it outlives the awaits below even if the querier is destroyed
// meanwhile.
Task<> startOn(std::shared_ptr<MdnsQuerier::Core> core)
{
    if (core->started || core->stopped) {
        throw StateError("mDNS querier already started");
    }
    // Set before the first await and not reset on failure, so a querier whose start failed cannot
    // be started again. A query() made while sockets are still being bound goes out on those ready
    // so far.
    core->started = true;
    for (const auto &interfaceAddress : core->interfaces) {
        // Built before the await: GCC 12 mishandles temporaries inside a co_await expression.
        MdnsBind bind { .host = QHostAddress(QHostAddress::AnyIPv4),
            .port = mdns::port,
            .interfaceAddress = interfaceAddress,
            .reuseAddress = true,
            .multicastTtl = 1 };
        auto binding = core->bind(std::move(bind));
        auto socket = co_await std::move(binding);
        // stop() may have run during the await and has already cleared the socket list. The new
        // socket is then closed by its owner going out of scope, and start ends without an error.
        if (core->stopped) {
            co_return;
        }
        socket->joinGroup(interfaceAddress);
        // Core owns the socket and the socket owns this receiver, so the reference back has to be
        // weak.
        std::weak_ptr<MdnsQuerier::Core> weak = core;
        socket->setReceiver([weak](const QByteArray &datagram, const QHostAddress &, quint16 fromPort) {
            if (auto core = weak.lock()) {
                core->receive(datagram, fromPort);
            }
        });
        core->sockets.push_back(std::move(socket));
    }
}

} // namespace

Task<std::optional<MdnsRecord>> MdnsAnswerStream::next()
{
    return nextOf(state_);
}

MdnsQuerier::MdnsQuerier(MdnsSocketFactory bind, QList<QHostAddress> interfaces, TimerSource &timers)
    : core_(std::make_shared<Core>())
{
    core_->bind = std::move(bind);
    core_->interfaces = std::move(interfaces);
    // Kept as a bare pointer: the timer source must outlive the querier's use of it.
    core_->timers = &timers;
}

MdnsQuerier::~MdnsQuerier()
{
    // An explicit stop is needed because a start() still running can keep Core alive after the
    // querier has gone.
    core_->stop();
}

Task<> MdnsQuerier::start()
{
    return startOn(core_);
}

MdnsAnswerStream MdnsQuerier::query(const MdnsName &name, quint16 type, Milliseconds duration)
{
    if (!core_->started || core_->stopped) {
        throw StateError("mDNS querier not running");
    }
    // Built before the stream and its timer exist, so a name that cannot be written leaves nothing
    // behind.
    const auto datagram = buildMdnsQuery(name, type);
    if (!datagram) {
        throw FormatError("Invalid mDNS name");
    }
    auto state = std::make_shared<MdnsAnswerStream::State>();
    state->name = name;
    state->type = type;
    std::weak_ptr<MdnsAnswerStream::State> weak = state;
    // The time runs from here, before the send. With no sockets the stream simply stays empty
    // until this timer ends it.
    state->endTimer = core_->timers->start(duration, [weak] {
        if (auto stream = weak.lock()) {
            stream->timeUp = true;
            stream->wake();
        }
    });
    // Forget streams that have gone before adding one, so the list stays as long as the live ones.
    std::erase_if(core_->streams, [](const auto &w) { return w.expired(); });
    core_->streams.push_back(state);
    // Registered before sending: an answer may come back within the send itself.
    for (const auto &socket : core_->sockets) {
        socket->sendToGroup(*datagram);
    }
    return MdnsAnswerStream(std::move(state));
}

void MdnsQuerier::stop()
{
    core_->stop();
}

} // namespace rarade
