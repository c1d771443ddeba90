/*
 * Implements test doubles for offline storage and networking: a vault that can fail a chosen
 * write, an in-memory record store with small limits, and a relay that forwards TCP bytes between
 * a client and a local port. The vault counts into a FaultCounter, the same type that drives the
 * file hooks, so one running number can cover both kinds of step. The relay works through Qt
 * signals and needs a running event loop to move data.
 */
#include "tests/offline/offline_test_support.h"

#include "app/core/errors.h"

#include <QPointer>

#include <QTcpSocket>
#include <cerrno>
#include <utility>

namespace rarade::test {

Task<> CountingVault::write(QString key, QString value)
{
    // The count goes on after the fault has fired, so a single write fails. A failing write leaves
    // both the writes counter and the inner vault untouched.
    if (faults_ && ++faults_->seen == faults_->failAt) {
        faults_->fired = true;
        throw FileSystemError("Vault write failed", key, EIO);
    }
    ++writes;
    co_await inner_->write(std::move(key), std::move(value));
}

Task<> MemoryPendingStore::put(QString scope, QString id, offline::PendingRecord record)
{
    // std::exchange clears the field while reading it, so the error hits one put and the next
    // proceeds normally.
    if (const int error = std::exchange(failNextPut, 0)) {
        throw FileSystemError("Writing failed", scope, error);
    }
    auto &records = scopes_[scope];
    const bool receipt
        = json::text(record.metadata, "kind") == QString::fromLatin1(offline::pendingReceiptKind);
    // Replacing an existing id is allowed even in a full scope. The size counts records of both
    // kinds, and the new record's kind picks the limit: with limits 2 and 3, a scope holding 2
    // still takes a receipt but no other new record.
    if (!records.count(id) && int(records.size()) >= (receipt ? receipts_ : records_)) {
        throw offline::PendingQueueFull(scope);
    }
    records[id] = std::move(record);
    co_return;
}

Task<std::optional<offline::PendingRecord>> MemoryPendingStore::get(QString scope, QString id)
{
    const auto &records = scopes_[scope];
    const auto found = records.find(id);
    if (found == records.end()) {
        co_return std::nullopt;
    }
    co_return found->second;
}

Task<> MemoryPendingStore::remove(QString scope, QString id)
{
    scopes_[scope].erase(id);
    co_return;
}

Task<std::vector<QString>> MemoryPendingStore::ids(QString scope)
{
    std::vector<QString> result;
    // The map yields the ids in sorted order, not in the order they were put.
    for (const auto &entry : scopes_[scope]) {
        result.push_back(entry.first);
    }
    co_return result;
}

TcpRelay::TcpRelay(quint16 target)
    : target_(target)
{
    connect(&server_, &QTcpServer::newConnection, this, &TcpRelay::accept);
    start();
}

TcpRelay::~TcpRelay()
{
    stop();
}

QByteArray TcpRelay::baseUrl() const
{
    return "http://127.0.0.1:" + QByteArray::number(port_);
}

void TcpRelay::start()
{
    if (!server_.isListening()) {
        // port_ is 0 the first time, so the system picks a free port. Later starts ask for that
        // same port, which keeps baseUrl() valid across a stop.
        server_.listen(QHostAddress::LocalHost, port_);
        port_ = server_.serverPort();
    }
}

void TcpRelay::stop()
{
    server_.close();
    for (QTcpSocket *socket : findChildren<QTcpSocket *>()) {
        socket->abort();
        socket->deleteLater();
    }
}

void TcpRelay::accept()
{
    while (QTcpSocket *in = server_.nextPendingConnection()) {
        // The socket arrives as a child of server_, which is a member and not a QObject child of
        // the relay. Without the new parent, findChildren in stop() would miss it.
        in->setParent(this);
        auto *out = new QTcpSocket(this);
        // Bytes that arrive before the far side is connected stay in its write buffer.
        out->connectToHost(QHostAddress::LocalHost, target_);
        // Each handler uses both sockets, and either may already be deleted when it runs; a
        // QPointer is null by then.
        const QPointer<QTcpSocket> a = in;
        const QPointer<QTcpSocket> b = out;
        auto pipe = [](QPointer<QTcpSocket> from, QPointer<QTcpSocket> to) {
            if (from && to) {
                to->write(from->readAll());
            }
        };
        connect(in, &QTcpSocket::readyRead, this, [a, b, pipe] { pipe(a, b); });
        connect(out, &QTcpSocket::readyRead, this, [a, b, pipe] { pipe(b, a); });
        auto close = [a, b] {
            for (const QPointer<QTcpSocket> &socket : { a, b }) {
                if (socket) {
                    socket->disconnectFromHost();
                }
            }
        };
        connect(in, &QTcpSocket::disconnected, this, close);
        connect(out, &QTcpSocket::disconnected, this, close);
        // A refused connection to the target emits an error but no disconnected signal, so without
        // this the client's side would stay open.
        connect(out, &QTcpSocket::errorOccurred, this, close);
    }
}

} // namespace rarade::test
