// The fake office server checked with plain Qt sockets in blocking mode: the server runs on its own
// thread, so a test may wait on a socket without running its event loop.
#include "tests/support/fake_office_server.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpSocket>
#include <QThread>

#include <memory>

namespace rarade::test {
namespace {

using namespace std::chrono_literals;

bool eventually(const std::function<bool()> &pred, std::chrono::milliseconds limit = 5s)
{
    QElapsedTimer timer;
    timer.start();
    while (!pred()) {
        if (timer.elapsed() > limit.count()) {
            return false;
        }
        QThread::msleep(5);
    }
    return true;
}

struct Reply {
    int status = 0;
    QByteArray reason;
    HeaderList headers;
    QByteArray body; // decoded
    QByteArray rawBody; // as it came, chunk framing included

    std::optional<QByteArray> header(QByteArrayView name) const
    {
        for (const auto &[key, value] : headers) {
            if (key.compare(name, Qt::CaseInsensitive) == 0) {
                return value;
            }
        }
        return std::nullopt;
    }
};

// Takes one complete reply off the front of buffer, if it holds one.
std::optional<Reply> takeReply(QByteArray &buffer, bool headOnly)
{
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        return std::nullopt;
    }
    Reply reply;
    const QByteArrayList lines = buffer.left(headEnd).split('\n');
    const QByteArray statusLine = lines.first().trimmed();
    reply.status = statusLine.mid(9, 3).toInt();
    reply.reason = statusLine.mid(13);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        reply.headers.emplace_back(line.left(colon), line.mid(colon + 1).trimmed());
    }
    qsizetype at = headEnd + 4;
    if (!headOnly && reply.header("transfer-encoding") == "chunked") {
        for (;;) {
            const qsizetype lineEnd = buffer.indexOf("\r\n", at);
            if (lineEnd < 0) {
                return std::nullopt;
            }
            const qint64 size = buffer.mid(at, lineEnd - at).toLongLong(nullptr, 16);
            const qsizetype next = lineEnd + 2 + size + 2;
            if (buffer.size() < next) {
                return std::nullopt;
            }
            reply.body += buffer.mid(lineEnd + 2, size);
            reply.rawBody += buffer.mid(at, next - at);
            at = next;
            if (size == 0) {
                break;
            }
        }
    } else if (!headOnly && reply.status != 204 && reply.status != 304) {
        const qint64 length = reply.header("content-length").value_or("0").toLongLong();
        if (buffer.size() < at + length) {
            return std::nullopt;
        }
        reply.body = reply.rawBody = buffer.mid(at, length);
        at += length;
    }
    buffer.remove(0, at);
    return reply;
}

// A blocking HTTP client over one connection.
class Client {
public:
    explicit Client(quint16 port)
        : socket_(std::make_unique<QTcpSocket>())
    {
        socket_->connectToHost(QHostAddress::LocalHost, port);
        EXPECT_TRUE(socket_->waitForConnected(5000));
    }
    explicit Client(std::unique_ptr<QTcpSocket> socket)
        : socket_(std::move(socket))
    {
    }

    void send(const QByteArray &bytes)
    {
        socket_->write(bytes);
        while (socket_->bytesToWrite() > 0 && socket_->waitForBytesWritten(5000)) { }
    }

    std::optional<Reply> reply(bool headOnly = false, std::chrono::milliseconds limit = 5s)
    {
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            if (auto reply = takeReply(buffer_, headOnly)) {
                return reply;
            }
            const qint64 left = limit.count() - timer.elapsed();
            if (left <= 0 || !readMore(left)) {
                return std::nullopt;
            }
        }
    }

    // Everything that arrives until the server closes or is silent for quiet.
    QByteArray drain(std::chrono::milliseconds quiet = 300ms)
    {
        while (readMore(quiet.count())) { }
        return std::exchange(buffer_, {});
    }

    bool closedByServer()
    {
        readMore(0);
        return socket_->state() == QAbstractSocket::UnconnectedState;
    }

    QTcpSocket &socket() { return *socket_; }

private:
    bool readMore(qint64 limitMs)
    {
        if (socket_->bytesAvailable() == 0 && socket_->state() == QAbstractSocket::ConnectedState) {
            socket_->waitForReadyRead(int(limitMs));
        }
        const QByteArray bytes = socket_->readAll();
        buffer_ += bytes;
        return !bytes.isEmpty();
    }

    std::unique_ptr<QTcpSocket> socket_;
    QByteArray buffer_;
};

QByteArray get(const QByteArray &target)
{
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

TEST(FakeOfficeServer, AnswersRoutesAndRecordsWhatArrived)
{
    FakeOfficeServer server;
    server.route("GET", "/cases", FakeReply { .status = 500 });
    server.route("GET", "/cases",
        FakeReply {
            .status = 201, .reason = "Made Here", .headers = { { "X-Trace", "t1" } }, .body = "listed" });
    server.route("HEAD", "/cases", FakeReply { .body = "listed" }); // the length, never the body
    server.route("*", "/echo", [](const FakeRequest &request) {
        return FakeReply { .body = request.method + ':' + request.body + '?' };
    });
    server.route(
        "GET", "/given-length", FakeReply { .headers = { { "content-length", "2" } }, .body = "ok" });

    // Pipelined in one write: the server answers them one after another on the same connection.
    Client client(server.port());
    client.send("GET /cases?limit=5&q=a%20b HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Case-Id: 7\r\n"
                "accept-LANGUAGE:  ar \r\nX-Case-Id: 8\r\n\r\n"
                "HEAD /cases HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"
                "PUT /echo HTTP/1.1\r\nContent-Length: 5\r\n\r\nfirst"
                "DELETE /nowhere HTTP/1.1\r\n\r\n"
                "GET /given-length HTTP/1.1\r\n\r\n");

    const auto listed = client.reply();
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->status, 201);
    EXPECT_EQ(listed->reason, "Made Here");
    EXPECT_EQ(listed->headers, (HeaderList { { "X-Trace", "t1" }, { "Content-Length", "6" } }));
    EXPECT_EQ(listed->body, "listed");
    const auto head = client.reply(true);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->header("Content-Length"), "6");
    const auto echoed = client.reply();
    ASSERT_TRUE(echoed);
    EXPECT_EQ(echoed->status, 200);
    EXPECT_EQ(echoed->reason, "OK");
    EXPECT_EQ(echoed->body, "PUT:first?");
    const auto missing = client.reply();
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    EXPECT_EQ(missing->reason, "Not Found");
    const auto given = client.reply();
    ASSERT_TRUE(given);
    EXPECT_EQ(given->headers, (HeaderList { { "content-length", "2" } }));
    EXPECT_EQ(given->body, "ok");

    Client second(server.port());
    second.send("POST /echo?x=1 HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc");
    ASSERT_TRUE(second.reply());

    const std::vector<FakeRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 6u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, "/cases");
    EXPECT_EQ(requests[0].query, "limit=5&q=a%20b");
    EXPECT_EQ(requests[0].headers,
        (HeaderList { { "Host", "127.0.0.1" }, { "X-Case-Id", "7" }, { "accept-LANGUAGE", "ar" },
            { "X-Case-Id", "8" } }));
    EXPECT_EQ(requests[0].header("x-case-id"), "7");
    EXPECT_EQ(requests[0].header("Accept-Language"), "ar");
    EXPECT_EQ(requests[0].header("Cookie"), std::nullopt);
    EXPECT_EQ(requests[1].method, "HEAD");
    EXPECT_EQ(requests[2].body, "first");
    EXPECT_EQ(requests[2].query, "");
    EXPECT_EQ(requests[3].path, "/nowhere");
    EXPECT_EQ(requests[5].body, "abc");
    EXPECT_EQ(requests[5].query, "x=1");
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(requests[i].connection, 1) << i;
    }
    EXPECT_EQ(requests[5].connection, 2);
    EXPECT_EQ(server.requestCount(), 6);
    EXPECT_EQ(server.requestCount("/echo"), 2);
    EXPECT_EQ(server.connectionsAccepted(), 2);
    EXPECT_EQ(server.openConnections(), 2);
    EXPECT_TRUE(server.baseUrl().startsWith("http://127.0.0.1:"));
    EXPECT_TRUE(server.baseUrl().endsWith(':' + QByteArray::number(server.port())));
}

TEST(FakeOfficeServer, DecodesChunkedRequestBodies)
{
    struct Case {
        const char *name;
        QByteArray encoded;
        QByteArray decoded;
        bool byteByByte = false;
    };
    const Case cases[] = {
        { "one chunk", "5\r\nhello\r\n0\r\n\r\n", "hello" },
        { "no data", "0\r\n\r\n", "" },
        { "extensions, mixed-case hex and a trailer",
            "3;name=value\r\nabc\r\nA\r\n0123456789\r\ne\r\n\r\n\r\n0123456789\r\n0\r\nX-Sum: 1\r\n\r\n",
            "abc0123456789\r\n\r\n0123456789" },
        { "sent a byte at a time", "4\r\nwxyz\r\n2\r\n!!\r\n0\r\n\r\n", "wxyz!!", true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeOfficeServer server;
        server.route(
            "POST", "/upload", [](const FakeRequest &request) { return FakeReply { .body = request.body }; });
        Client client(server.port());
        const QByteArray bytes = "POST /upload HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n" + c.encoded
            + "POST /upload HTTP/1.1\r\nContent-Length: 4\r\n\r\nnext";
        if (c.byteByByte) {
            for (char byte : bytes) {
                client.send(QByteArray(1, byte));
            }
        } else {
            client.send(bytes);
        }
        const auto first = client.reply();
        const auto second = client.reply();
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first->body, c.decoded);
        EXPECT_EQ(second->body, "next");
        const std::vector<FakeRequest> requests = server.requests();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[0].body, c.decoded);
        EXPECT_EQ(requests[0].header("transfer-encoding"), "chunked");
    }

    FakeOfficeServer server;
    Client client(server.port());
    client.send("POST /upload HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n");
    const auto refused = client.reply();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400);
    EXPECT_TRUE(eventually([&] { return client.closedByServer(); }));
    EXPECT_EQ(server.requestCount(), 0);
}

TEST(FakeOfficeServer, SendsRepliesInTimedPieces)
{
    FakeOfficeServer server;
    server.route("GET", "/chunked", FakeReply { .body = "abcdefghij", .chunked = true, .chunkSize = 4 });
    server.route("GET", "/chunked-whole", FakeReply { .body = "abc", .chunked = true });
    server.route("GET", "/chunked-empty", FakeReply { .chunked = true });
    server.route("GET", "/slow",
        FakeReply {
            .body = "0123456789ab", .delayBeforeHeaders = 150ms, .chunkSize = 4, .chunkDelay = 60ms });

    Client client(server.port());
    client.send(get("/chunked"));
    const auto chunked = client.reply();
    ASSERT_TRUE(chunked);
    EXPECT_EQ(chunked->header("Transfer-Encoding"), "chunked");
    EXPECT_EQ(chunked->header("Content-Length"), std::nullopt);
    EXPECT_EQ(chunked->rawBody, "4\r\nabcd\r\n4\r\nefgh\r\n2\r\nij\r\n0\r\n\r\n");
    client.send(get("/chunked-whole") + get("/chunked-empty"));
    const auto whole = client.reply();
    const auto empty = client.reply();
    ASSERT_TRUE(whole && empty);
    EXPECT_EQ(whole->rawBody, "3\r\nabc\r\n0\r\n\r\n");
    EXPECT_EQ(empty->rawBody, "0\r\n\r\n");

    QElapsedTimer clock;
    clock.start();
    client.send(get("/slow"));
    QByteArray seen;
    qint64 firstByte = -1;
    while (!seen.endsWith("89ab") && clock.elapsed() < 5000) {
        client.socket().waitForReadyRead(100);
        const QByteArray bytes = client.socket().readAll();
        if (!bytes.isEmpty() && firstByte < 0) {
            firstByte = clock.elapsed();
        }
        seen += bytes;
    }
    EXPECT_TRUE(seen.endsWith("\r\n\r\n0123456789ab")) << seen.constData();
    // A reader can only see bytes late, never early: a lower bound from before the send holds.
    EXPECT_GE(firstByte, 150);
    // The pauses themselves as the server kept them; on the reading side a late first read
    // shortens them.
    const std::vector<FakeAnswerTimes> times = server.answerTimes();
    ASSERT_EQ(times.size(), 4u);
    const FakeAnswerTimes &slow = times[3];
    ASSERT_TRUE(slow.head);
    ASSERT_EQ(slow.pieces.size(), 3u);
    EXPECT_GE(*slow.head - slow.received, 150ms);
    EXPECT_GE(slow.pieces[0], *slow.head);
    for (std::size_t i = 1; i < slow.pieces.size(); ++i) {
        EXPECT_GE(slow.pieces[i] - slow.pieces[i - 1], 60ms) << "before piece " << i;
    }
}

TEST(FakeOfficeServer, HoldsAnswersUntilReleased)
{
    FakeOfficeServer server;
    server.route("GET", "/held", FakeReply { .body = "late", .holdUntilReleased = true });
    server.route("GET", "/other", FakeReply { .body = "other", .holdUntilReleased = true });

    Client client(server.port());
    client.send(get("/held"));
    ASSERT_TRUE(server.waitForRequests(1, 2s));
    EXPECT_EQ(server.requests()[0].path, "/held"); // recorded while its answer waits
    EXPECT_FALSE(client.reply(false, 200ms));
    server.release("/other");
    EXPECT_FALSE(client.reply(false, 200ms));
    // An answer that leaked early but reached the reader late still shows in the server's times.
    const auto heldReleased = std::chrono::steady_clock::now();
    server.release("/held");
    const auto late = client.reply();
    ASSERT_TRUE(late);
    EXPECT_EQ(late->body, "late");

    // A release covers requests that arrived before it, not later ones.
    client.send(get("/held"));
    ASSERT_TRUE(server.waitForRequests(2, 2s));
    EXPECT_FALSE(client.reply(false, 200ms));

    Client second(server.port());
    second.send(get("/other"));
    ASSERT_TRUE(server.waitForRequests(3, 2s));
    const auto allReleased = std::chrono::steady_clock::now();
    server.releaseAll();
    const auto held = client.reply();
    const auto other = second.reply();
    ASSERT_TRUE(held && other);
    EXPECT_EQ(held->body, "late");
    EXPECT_EQ(other->body, "other");
    EXPECT_FALSE(server.waitForRequests(4, 50ms));
    const std::vector<FakeAnswerTimes> times = server.answerTimes();
    ASSERT_EQ(times.size(), 3u);
    for (const auto &[index, release] :
        { std::pair { 0, heldReleased }, { 1, allReleased }, { 2, allReleased } }) {
        ASSERT_TRUE(times[index].head) << index;
        EXPECT_GT(*times[index].head, release) << "answer " << index << " went before its release";
    }
}

TEST(FakeOfficeServer, CutsAnswersShortAsScripted)
{
    struct Case {
        const char *name;
        FakeReply reply;
        QByteArray expected; // everything the client receives after the status line and headers
        bool headers;
        bool closed;
    };
    const QByteArray body = "0123456789";
    const Case cases[] = {
        { "drop before headers", { .body = body, .dropBeforeHeaders = true }, "", false, true },
        { "drop after five bytes", { .body = body, .dropAfter = 5 }, "01234", true, true },
        { "drop after no byte", { .body = body, .dropAfter = 0 }, "", true, true },
        { "drop inside a chunk", { .body = body, .chunked = true, .chunkSize = 3, .dropAfter = 5 },
            "3\r\n012\r\n3\r\n34", true, true },
        { "drop after the whole chunked body", { .body = body, .chunked = true, .dropAfter = 10 },
            "a\r\n0123456789\r\n", true, true },
        { "stall after four bytes", { .body = body, .stallAfter = 4 }, "0123", true, false },
        { "stall before a drop", { .body = body, .stallAfter = 2, .dropAfter = 6 }, "01", true, false },
        { "drop before a stall", { .body = body, .stallAfter = 8, .dropAfter = 3 }, "012", true, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeOfficeServer server;
        server.route("GET", "/cut", c.reply);
        Client client(server.port());
        client.send(get("/cut"));
        QByteArray received = client.drain();
        const qsizetype headEnd = received.indexOf("\r\n\r\n");
        EXPECT_EQ(headEnd >= 0, c.headers) << received.constData();
        if (headEnd >= 0) {
            EXPECT_TRUE(received.contains("Content-Length: 10\r\n") || c.reply.chunked);
            received.remove(0, headEnd + 4);
        }
        EXPECT_EQ(received, c.expected);
        EXPECT_EQ(client.closedByServer(), c.closed);
        EXPECT_TRUE(eventually([&] { return server.openConnections() == (c.closed ? 0 : 1); }));
        EXPECT_EQ(server.requestCount("/cut"), 1);
    }
}

TEST(FakeOfficeServer, OutlivesClientsThatLeave)
{
    auto server = std::make_unique<FakeOfficeServer>();
    server->route("GET", "/trickle",
        FakeReply { .body = QByteArray(64 * 1024, 'x'), .chunkSize = 512, .chunkDelay = 5ms });
    server->route("GET", "/delayed", FakeReply { .delayBeforeHeaders = 100ms });
    server->route("GET", "/held", FakeReply { .holdUntilReleased = true });
    server->route("GET", "/fine", FakeReply { .body = "fine" });

    for (const QByteArray path : { "/trickle", "/delayed", "/held" }) {
        SCOPED_TRACE(path.constData());
        auto client = std::make_unique<Client>(server->port());
        client->send(get(path));
        ASSERT_TRUE(eventually([&] { return server->requestCount(path) == 1; }));
        client.reset();
        EXPECT_TRUE(eventually([&] { return server->openConnections() == 0; }));
    }
    server->releaseAll();
    QThread::msleep(150); // the timers of the closed connections would have fired by now

    Client idle(server->port());
    idle.send(get("/fine"));
    const auto fine = idle.reply();
    ASSERT_TRUE(fine);
    EXPECT_EQ(fine->body, "fine");
    EXPECT_EQ(server->openConnections(), 1);
    server->closeConnections();
    EXPECT_TRUE(eventually([&] { return idle.closedByServer(); }));
    EXPECT_EQ(server->openConnections(), 0);
    EXPECT_EQ(server->connectionsAccepted(), 4);

    // Going away with a held answer and an open connection closes it and returns promptly.
    Client waiting(server->port());
    waiting.send(get("/held"));
    ASSERT_TRUE(server->waitForRequests(5, 2s));
    QElapsedTimer clock;
    clock.start();
    server.reset();
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_TRUE(eventually([&] { return waiting.closedByServer(); }));
}

TEST(FakeOfficeServer, WritesLargeBodiesOnlyAsFastAsTheClientReads)
{
    const QByteArray large = [] {
        QByteArray bytes(20 * 1024 * 1024, Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            bytes[i] = char('a' + (i * 7 + i / 4099) % 26);
        }
        return bytes;
    }();
    for (const bool tls : { false, true }) {
        SCOPED_TRACE(tls ? "https" : "http");
        FakeOfficeServer server(tls ? FakeOfficeServer::Mode::Https : FakeOfficeServer::Mode::Http);
        server.route("GET", "/large", FakeReply { .body = large });
        std::unique_ptr<QTcpSocket> socket;
        if (tls) {
            auto secure = std::make_unique<QSslSocket>();
            QSslConfiguration configuration = secure->sslConfiguration();
            configuration.setCaCertificates(
                QSslCertificate::fromData(TestCertificates::instance().caCertificatePem()));
            secure->setSslConfiguration(configuration);
            secure->connectToHostEncrypted(
                QStringLiteral("127.0.0.1"), server.port(), QStringLiteral("localhost"));
            ASSERT_TRUE(secure->waitForEncrypted(5000)) << secure->errorString().toStdString();
            socket = std::move(secure);
        } else {
            socket = std::make_unique<QTcpSocket>();
            socket->connectToHost(QHostAddress::LocalHost, server.port());
            ASSERT_TRUE(socket->waitForConnected(5000));
        }
        Client client(std::move(socket));
        client.send(get("/large"));
        ASSERT_TRUE(server.waitForRequests(1, 2s));
        QThread::msleep(400); // the client reads nothing meanwhile
        EXPECT_LE(server.mostBytesQueued(), 512 * 1024);
        const auto reply = client.reply(false, 20s);
        ASSERT_TRUE(reply);
        EXPECT_TRUE(reply->body == large);
        EXPECT_LE(server.mostBytesQueued(), 512 * 1024);
    }
}

TEST(FakeOfficeServer, ServesTlsOnlyToClientsThatTrustItsCertificate)
{
    const TestCertificates &certificates = TestCertificates::instance();
    const QStringList names = { QStringLiteral("localhost") };
    const QSslCertificate testCa = QSslCertificate::fromData(certificates.caCertificatePem()).value(0);
    const QSslCertificate pinned
        = QSslCertificate::fromData(certificates.selfSigned(names).certificatePem).value(0);
    struct Case {
        const char *name;
        bool selfSignedServer;
        QList<QSslCertificate> roots;
        QString peerName;
        bool connects;
    };
    const Case cases[] = {
        { "test CA, by name", false, { testCa }, QStringLiteral("localhost"), true },
        { "test CA, by address", false, { testCa }, QStringLiteral("127.0.0.1"), true },
        { "system roots only", false, QSslConfiguration::systemCaCertificates(), QStringLiteral("localhost"),
            false },
        { "a name the certificate lacks", false, { testCa }, QStringLiteral("office.example"), false },
        { "self-signed, pinned", true, { pinned }, QStringLiteral("localhost"), true },
        { "self-signed, test CA only", true, { testCa }, QStringLiteral("localhost"), false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<FakeOfficeServer> server = c.selfSignedServer
            ? std::make_unique<FakeOfficeServer>(certificates.selfSigned(names))
            : std::make_unique<FakeOfficeServer>(FakeOfficeServer::Mode::Https);
        EXPECT_TRUE(server->baseUrl().startsWith("https://127.0.0.1:"));
        server->route("GET", "/secure", FakeReply { .body = "sealed" });
        auto socket = std::make_unique<QSslSocket>();
        QSslConfiguration configuration = socket->sslConfiguration();
        configuration.setCaCertificates(c.roots);
        configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
        socket->setSslConfiguration(configuration);
        socket->connectToHostEncrypted(QStringLiteral("127.0.0.1"), server->port(), c.peerName);
        const bool encrypted = socket->waitForEncrypted(5000);
        EXPECT_EQ(encrypted, c.connects) << socket->errorString().toStdString();
        if (!encrypted) {
            EXPECT_EQ(server->requestCount(), 0);
            continue;
        }
        Client client(std::move(socket));
        client.send(get("/secure"));
        const auto reply = client.reply();
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->body, "sealed");
        EXPECT_EQ(server->requests().at(0).connection, 1);
        EXPECT_EQ(server->connectionsAccepted(), 1);
    }
}

TEST(FakeOfficeServer, MakesCertificatesThatSayWhatTheyAreFor)
{
    const TestCertificates &certificates = TestCertificates::instance();
    const QStringList names = { QStringLiteral("office.test"), QStringLiteral("localhost") };
    const QSslCertificate ca = QSslCertificate::fromData(certificates.caCertificatePem()).value(0);
    const TestCertificates::Leaf signedPem = certificates.leaf(names);
    const QSslCertificate leaf = QSslCertificate::fromData(signedPem.certificatePem).value(0);
    const QSslCertificate alone
        = QSslCertificate::fromData(certificates.selfSigned(names).certificatePem).value(0);
    ASSERT_FALSE(ca.isNull() || leaf.isNull() || alone.isNull());

    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QSslCertificate &certificate : { ca, leaf, alone }) {
        EXPECT_LE(qAbs(certificate.effectiveDate().secsTo(now.addDays(-1))), 600);
        EXPECT_LE(qAbs(certificate.expiryDate().secsTo(now.addDays(30))), 600);
        EXPECT_EQ(certificate.publicKey().algorithm(), QSsl::Ec);
    }
    EXPECT_TRUE(ca.isSelfSigned());
    EXPECT_TRUE(ca.toText().contains(QStringLiteral("CA:TRUE")));
    EXPECT_TRUE(ca.toText().contains(QStringLiteral("Certificate Sign")));

    for (const QSslCertificate &certificate : { leaf, alone }) {
        const auto alternative = certificate.subjectAlternativeNames();
        QStringList dnsNames = alternative.values(QSsl::DnsEntry);
        dnsNames.sort();
        EXPECT_EQ(dnsNames, QStringList({ QStringLiteral("localhost"), QStringLiteral("office.test") }));
        EXPECT_EQ(alternative.values(QSsl::IpAddressEntry), QStringList({ QStringLiteral("127.0.0.1") }));
        EXPECT_TRUE(certificate.toText().contains(QStringLiteral("TLS Web Server Authentication")));
        EXPECT_TRUE(certificate.toText().contains(QStringLiteral("CA:FALSE")));
    }
    EXPECT_FALSE(leaf.isSelfSigned());
    EXPECT_EQ(leaf.issuerDisplayName(), ca.subjectDisplayName());
    EXPECT_TRUE(alone.isSelfSigned());
    EXPECT_NE(alone.issuerDisplayName(), ca.subjectDisplayName());
    EXPECT_NE(leaf.serialNumber(), alone.serialNumber());

    const TestCertificates::Leaf again = certificates.leaf(names);
    EXPECT_EQ(again.certificatePem, signedPem.certificatePem);
    EXPECT_EQ(again.privateKeyPem, signedPem.privateKeyPem);
    EXPECT_NE(certificates.leaf({ QStringLiteral("localhost") }).certificatePem, signedPem.certificatePem);
    EXPECT_TRUE(signedPem.privateKeyPem.startsWith("-----BEGIN PRIVATE KEY-----"));
}

} // namespace
} // namespace rarade::test
