#pragma once

#include "app/core/json.h"
#include "app/core/task.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <sys/types.h>

class QTcpServer;
class QTcpSocket;

// The first process's side of the preview hand-over: a one-time HTTP server on 127.0.0.1 that gives
// the preview record to the preview process and takes its decision. The token in the path is on
// the preview process's command line, which every local account can read, so the server also
// refuses every connection that another account's socket opened.
namespace rarade::templates {

// The owner's user id of the loopback client socket 127.0.0.1:peerPort connected to
// 127.0.0.1:serverPort, as the kernel lists it in tcpTable; nullopt when no such entry is listed.
std::optional<uid_t> loopbackPeerOwner(
    quint16 peerPort, quint16 serverPort, const QString &tcpTable = QStringLiteral("/proc/net/tcp"));

class TemplatePreviewServer : public QObject {
    Q_OBJECT

public:
    // The owner of a connection's client socket (see loopbackPeerOwner); nullopt: not found.
    using PeerOwner = std::function<std::optional<uid_t>(quint16 peerPort, quint16 serverPort)>;

    // The most bytes of a request head and of a request body; anything longer is refused.
    static constexpr qsizetype headLimit = 8 * 1024;
    static constexpr qsizetype bodyLimit = 64;

    // onDecision runs for each POST on the right path, with whether its body approves; the caller
    // keeps the first. owner: null for the kernel's table.
    TemplatePreviewServer(Json record, QString token, std::function<void(bool approve)> onDecision,
        PeerOwner owner = {}, QObject *parent = nullptr);
    ~TemplatePreviewServer() override;

    // Binds 127.0.0.1 on a port the system chooses; throws SocketError when it cannot.
    void listen();
    // Stops listening and aborts every open connection; idempotent.
    void close();

    bool isListening() const;
    quint16 port() const;
    const QString &token() const { return token_; }
    // "http://127.0.0.1:" + port + "/" + token.
    QByteArray address() const;

    struct Connection;

private:
    void accept();
    void read(Connection &connection);
    void answer(Connection &connection, int status, const QByteArray &body = {});

    QByteArray record_;
    QString token_;
    std::function<void(bool)> onDecision_;
    PeerOwner owner_;
    QTcpServer *server_;
    std::map<QTcpSocket *, std::unique_ptr<Connection>> connections_;
};

} // namespace rarade::templates
