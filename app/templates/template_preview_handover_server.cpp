/*
 * Answers HTTP/1.1 requests by hand, giving out one fixed record and reporting each posted
 * decision. accept() notes who owns each new socket and passes it to read(), which gathers bytes
 * over as many calls as needed, checks the complete request and ends in answer(). That writes one
 * reply and closes the connection, so a connection carries a single request while the server goes
 * on listening until close(). The map owns the connections, and an entry goes when its socket
 * disconnects or the server closes, so a reference to one must not be used after either.
 */
#include "app/templates/template_preview_handover_server.h"

#include "app/core/errors.h"

#include <nlohmann/json.hpp>

#include <QFile>
#include <QHostAddress>
#include <QStringDecoder>
#include <QTcpServer>
#include <QTcpSocket>

#include <arpa/inet.h>
#include <map>
#include <memory>
#include <unistd.h>
#include <utility>

namespace rarade::templates {

namespace {

// An IPv4 socket address as the kernel's table writes it: the address word in host order, then
// the port, both in upper-case hexadecimal.
QByteArray tableAddress(quint16 port)
{
    // On a little-endian machine htonl turns 0x7F000001 into 0x0100007F, which is written without
    // its leading zero; the padding restores it. Port 8080 gives "0100007F:1F90".
    return QByteArray::number(htonl(INADDR_LOOPBACK), 16).rightJustified(8, '0').toUpper() + ':'
        + QByteArray::number(port, 16).rightJustified(4, '0').toUpper();
}

QByteArray reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 405:
        return "Method Not Allowed";
    case 413:
        return "Content Too Large";
    case 431:
        return "Request Header Fields Too Large";
    default:
        return "Error";
    }
}

// Equal texts in a time that does not tell how much of the token a guess got right.
bool sameToken(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size()) {
        return false;
    }
    // Collects the differing bits of all positions, so the loop runs to the end even when the
    // first character is wrong.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return difference == 0;
}

} // namespace

std::optional<uid_t> loopbackPeerOwner(quint16 peerPort, quint16 serverPort, const QString &tcpTable)
{
    QFile file(tcpTable);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    // Seen from the client: its own port is the local address and the server's the remote one. The
    // accepted socket has an entry with the two swapped, which would give this process's own user
    // instead.
    const QByteArray local = tableAddress(peerPort);
    const QByteArray remote = tableAddress(serverPort);
    const QList<QByteArray> lines = file.readAll().split('\n');
    // The first line names the columns: sl, local, remote, st, tx:rx, tr:when, retrnsmt, uid.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // The columns are padded with runs of blanks; simplified() leaves one between fields, so
        // the uid is at index 7. The empty piece after the last line break is too short and is
        // skipped.
        const QList<QByteArray> fields = lines[i].simplified().split(' ');
        if (fields.size() < 8 || fields[1].toUpper() != local || fields[2].toUpper() != remote) {
            continue;
        }
        bool number = false;
        const qulonglong uid = fields[7].toULongLong(&number);
        if (number) {
            return static_cast<uid_t>(uid);
        }
    }
    return std::nullopt;
}

struct TemplatePreviewServer::Connection {
    QTcpSocket *socket = nullptr;
    // Everything received so far, head and body together, until the answer clears it.
    QByteArray buffer;
    // Whether the client's socket is this user's, looked up when it connected (while listed).
    bool ownUser = false;
    bool answered = false;
};

// The record becomes text once, so each GET sends the same bytes. The default owner is wrapped in
// a lambda because a std::function cannot carry the default table path.
TemplatePreviewServer::TemplatePreviewServer(Json record, QString token,
    std::function<void(bool approve)> onDecision, PeerOwner owner, QObject *parent)
    : QObject(parent)
    , record_(json::compact(record))
    , token_(std::move(token))
    , onDecision_(std::move(onDecision))
    , owner_(owner ? std::move(owner)
                   : PeerOwner([](quint16 peer, quint16 server) { return loopbackPeerOwner(peer, server); }))
    , server_(new QTcpServer(this))
{
    server_->setMaxPendingConnections(30);
    connect(server_, &QTcpServer::newConnection, this, &TemplatePreviewServer::accept);
}

TemplatePreviewServer::~TemplatePreviewServer()
{
    close();
}

void TemplatePreviewServer::listen()
{
    if (!server_->listen(QHostAddress::LocalHost, 0)) {
        const std::string why = server_->errorString().toStdString();
        close();
        throw SocketError("Preview server could not listen: " + why, 0);
    }
}

void TemplatePreviewServer::close()
{
    server_->close();
    // The map is emptied before any socket is touched, and the sockets are disconnected from this
    // object before abort(), whose disconnected signal would otherwise erase entries. Deletion is
    // deferred because this may run inside a socket's own readyRead.
    auto open = std::exchange(connections_, {});
    for (auto &[socket, connection] : open) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

bool TemplatePreviewServer::isListening() const
{
    return server_->isListening();
}

quint16 TemplatePreviewServer::port() const
{
    return server_->serverPort();
}

QByteArray TemplatePreviewServer::address() const
{
    // Complete only while listening: the port is 0 before listen().
    return "http://127.0.0.1:" + QByteArray::number(port()) + '/' + token_.toLatin1();
}

void TemplatePreviewServer::accept()
{
    // One signal can stand for several waiting clients, so the queue is emptied.
    while (QTcpSocket *socket = server_->nextPendingConnection()) {
        socket->setParent(this);
        auto connection = std::make_unique<Connection>();
        connection->socket = socket;
        // Looked up now, while the client's socket is surely listed.
        const std::optional<uid_t> owner = owner_(socket->peerPort(), server_->serverPort());
        // An owner that was not found counts as a stranger and leads to 403.
        connection->ownUser = owner && *owner == ::geteuid();
        // The object is on the heap, so this reference survives the move into the map and later
        // changes to it.
        Connection &state = *connection;
        connections_[socket] = std::move(connection);
        connect(socket, &QTcpSocket::readyRead, this, [this, &state] { read(state); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            connections_.erase(socket);
            socket->deleteLater();
        });
        // Bytes may have arrived before readyRead was connected, and no signal would follow for
        // them.
        read(state);
    }
}

void TemplatePreviewServer::read(Connection &connection)
{
    if (connection.answered) {
        connection.socket->readAll();
        return;
    }
    connection.buffer += connection.socket->readAll();
    const QByteArray &buffer = connection.buffer;
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    // The limit includes the blank line: a head ending at offset 8188 fills 8192 bytes and passes,
    // one at 8189 is refused. A shorter buffer without an end waits for more.
    if (headEnd < 0 || headEnd + 4 > headLimit) {
        if (buffer.size() > headLimit) {
            answer(connection, connection.ownUser ? 431 : 403);
        }
        return;
    }
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    std::optional<qsizetype> length;
    bool origin = false;
    bool malformed = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) {
            // The scan goes on, so that a later Origin line still gets its 403 ahead of the 400.
            malformed = true;
            continue;
        }
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "origin") {
            origin = true;
        } else if (name == "transfer-encoding") {
            // Only bodies of a stated length are read; an unbounded one is never waited for.
            malformed = true;
        } else if (name == "content-length") {
            bool number = false;
            const qlonglong stated = value.toLongLong(&number);
            // A repeated length is accepted when it agrees: 7 and 7 pass, 7 and 4 do not.
            if (!number || stated < 0 || (length && *length != stated)) {
                malformed = true;
            } else {
                length = stated;
            }
        }
    }
    if (connection.ownUser && length && *length > bodyLimit) {
        answer(connection, 413);
        return;
    }
    const qsizetype bodyLength = length && *length <= bodyLimit ? *length : 0;
    // The next readyRead parses the whole buffer again. Only this user's requests are waited for;
    // others are refused on the head alone.
    if (connection.ownUser && buffer.size() < headEnd + 4 + bodyLength) {
        return;
    }
    const QList<QByteArray> request = lines.value(0).trimmed().split(' ');
    // In this order: another account's socket, a page's request, the path, then the method.
    if (!connection.ownUser || origin) {
        answer(connection, 403);
        return;
    }
    if (malformed || request.size() != 3 || !request[2].startsWith("HTTP/1.")) {
        answer(connection, 400);
        return;
    }
    QByteArray path = request[1];
    // A query is ignored: "/token?x=1" is compared as "/token".
    path = path.left(path.indexOf('?') < 0 ? path.size() : path.indexOf('?'));
    if (!sameToken(path, '/' + token_.toLatin1())) {
        answer(connection, 403);
        return;
    }
    const QByteArray &method = request[0];
    if (method == "GET") {
        answer(connection, 200, record_);
    } else if (method == "POST") {
        // Bytes past the stated length are left out. Only the exact text "approve" approves; an
        // empty body or "Approve" counts as back.
        const QByteArray body = buffer.mid(headEnd + 4, bodyLength);
        QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
        const QString text = utf8(body);
        if (utf8.hasError()) {
            answer(connection, 400);
            return;
        }
        answer(connection, 200);
        // Last: deciding may close this server and its connections.
        onDecision_(text == u"approve");
    } else {
        answer(connection, 405);
    }
}

void TemplatePreviewServer::answer(Connection &connection, int status, const QByteArray &body)
{
    connection.answered = true;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason(status)
        + "\r\nCache-Control: no-store\r\nConnection: close\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\n";
    if (status == 200 && !body.isEmpty()) {
        head += "Content-Type: application/json; charset=utf-8\r\n";
    }
    connection.socket->write(head + "\r\n" + body);
    connection.buffer.clear();
    // Closes only after the queued reply has been written, and comes last because the disconnect
    // can remove this connection.
    connection.socket->disconnectFromHost();
}

} // namespace rarade::templates

#include "moc_template_preview_handover_server.cpp"
