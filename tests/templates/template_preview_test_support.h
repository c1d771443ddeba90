#pragma once

#include "tests/support/run_to_end.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTcpSocket>

#include <optional>

#include <unistd.h>

// What the template preview's tests share: one raw HTTP exchange with the first process's server,
// the loopback ports this process listens on, its child processes, and the test child's mode.
namespace rarade::test {

struct RawAnswer {
    int status = 0;
    QByteArray head;
    QByteArray body;
    bool noStore() const { return head.contains("\r\nCache-Control: no-store\r\n"); }
};

// Sends request as it is and reads the answer until the server closes the connection.
inline RawAnswer rawExchange(quint16 port, const QByteArray &request)
{
    QTcpSocket socket;
    QByteArray received;
    bool closed = false;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { received += socket.readAll(); });
    QObject::connect(&socket, &QTcpSocket::disconnected, [&] { closed = true; });
    QObject::connect(&socket, &QTcpSocket::errorOccurred, [&] { closed = true; });
    QObject::connect(&socket, &QTcpSocket::connected, [&] { socket.write(request); });
    socket.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_TRUE(processUntil([&] { return closed; }));
    received += socket.readAll();
    RawAnswer answer;
    const qsizetype end = received.indexOf("\r\n\r\n");
    answer.head = received.left(end + 2);
    answer.body = end < 0 ? QByteArray() : received.mid(end + 4);
    answer.status = received.mid(9, 3).toInt();
    return answer;
}

// The inodes of this process's sockets.
inline QSet<QByteArray> ownSocketInodes()
{
    QSet<QByteArray> inodes;
    const QString folder = QStringLiteral("/proc/self/fd/");
    for (const QString &fd : QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        // The link reads "socket:[<inode>]", which is no path: read it as the kernel writes it.
        char target[64] = {};
        const ssize_t length
            = ::readlink(QFile::encodeName(folder + fd).constData(), target, sizeof target - 1);
        const QByteArray text(target, length > 0 ? length : 0);
        if (text.startsWith("socket:[")) {
            inodes.insert(text.mid(8, text.size() - 9));
        }
    }
    return inodes;
}

// The ports on which this process listens on IPv4.
inline QSet<quint16> ownListeningPorts()
{
    const QSet<QByteArray> inodes = ownSocketInodes();
    QFile table(QStringLiteral("/proc/net/tcp"));
    QSet<quint16> ports;
    if (!table.open(QIODevice::ReadOnly)) {
        return ports;
    }
    const QList<QByteArray> lines = table.readAll().split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].simplified().split(' ');
        // Column 3 is the state (0A listening), column 9 the inode.
        if (fields.size() > 9 && fields[3] == "0A" && inodes.contains(fields[9])) {
            ports.insert(quint16(fields[1].mid(fields[1].indexOf(':') + 1).toUInt(nullptr, 16)));
        }
    }
    return ports;
}

// The process ids of this process's children, as the kernel lists them.
inline QList<QByteArray> childProcesses()
{
    QList<QByteArray> children;
    for (const QString &task :
        QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(QStringLiteral("/proc/self/task/%1/children").arg(task));
        if (file.open(QIODevice::ReadOnly)) {
            children += file.readAll().simplified().split(' ');
        }
    }
    children.removeAll(QByteArray());
    return children;
}

// Sets an environment variable for the children started while it lives.
class ScopedVariable {
public:
    ScopedVariable(const char *name, const QByteArray &value)
        : name_(name)
    {
        qputenv(name, value);
    }
    ~ScopedVariable() { qunsetenv(name_); }
    ScopedVariable(const ScopedVariable &) = delete;
    ScopedVariable &operator=(const ScopedVariable &) = delete;

private:
    const char *name_;
};

} // namespace rarade::test
