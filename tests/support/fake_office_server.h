#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// A scripted HTTP/1.1 server on 127.0.0.1 for network tests: plain or TLS (certificates made at test
// time), answering per route, and recording every request it received. It runs on a thread of its
// own, so the test's event loop and the client under test stay free.
namespace rarade::test {

using HeaderList = std::vector<std::pair<QByteArray, QByteArray>>;

// Certificates made once per process: a test CA and leaves it signs (P-256 keys).
class TestCertificates {
public:
    struct Leaf {
        QByteArray certificatePem;
        QByteArray privateKeyPem;
    };

    static const TestCertificates &instance();

    const QByteArray &caCertificatePem() const { return caCertificatePem_; }
    // A leaf for these DNS names (and the IP address 127.0.0.1), signed by the CA; made once per list.
    Leaf leaf(const QStringList &dnsNames) const;
    // A self-signed leaf for these names that no CA vouches for.
    Leaf selfSigned(const QStringList &dnsNames) const;

private:
    TestCertificates();
    struct Private;
    std::shared_ptr<Private> d_;
    QByteArray caCertificatePem_;
};

// What the server received, as it arrived.
struct FakeRequest {
    QByteArray method;
    QByteArray path; // as sent, still percent-encoded, without the query
    QByteArray query; // as sent, without '?'
    HeaderList headers;
    QByteArray body; // after removing chunked transfer coding
    int connection = 0; // sequence number of the connection it came on (1 for the first)

    std::optional<QByteArray> header(QByteArrayView name) const; // first, case-insensitive
};

// When the server wrote its answer to one request, taken on the server's own thread. An interval a
// test measures between these is the sending side's, which a loaded machine cannot shorten the way
// it delays the reading side.
struct FakeAnswerTimes {
    using Time = std::chrono::steady_clock::time_point;
    Time received; // the request was complete
    std::optional<Time> head; // the status line and headers were written
    std::vector<Time> pieces; // each body piece's first byte was written
};

// One scripted answer.
struct FakeReply {
    int status = 200;
    QByteArray reason; // default: the standard phrase
    HeaderList headers; // Content-Length is added unless chunked or already given
    QByteArray body;
    // Send the body with Transfer-Encoding: chunked.
    bool chunked = false;
    // Wait at least this long after the request before sending anything.
    std::chrono::milliseconds delayBeforeHeaders { 0 };
    // Send the body in pieces of this size (0: all at once), waiting chunkDelay between pieces.
    qint64 chunkSize = 0;
    std::chrono::milliseconds chunkDelay { 0 };
    // After this many body bytes, send nothing more and keep the connection open.
    std::optional<qint64> stallAfter;
    // After this many body bytes, close the connection.
    std::optional<qint64> dropAfter;
    // Close the connection without answering.
    bool dropBeforeHeaders = false;
    // Hold the answer until release() names this request's path (or releaseAll()).
    bool holdUntilReleased = false;
};

class FakeOfficeServer {
public:
    enum class Mode { Http, Https };

    // Https serves a leaf of the test CA for tlsNames (and 127.0.0.1).
    explicit FakeOfficeServer(Mode mode = Mode::Http, QStringList tlsNames = { QStringLiteral("localhost") });
    // Https serving this certificate and key, for instance a selfSigned() leaf.
    explicit FakeOfficeServer(TestCertificates::Leaf certificate);
    ~FakeOfficeServer();
    FakeOfficeServer(const FakeOfficeServer &) = delete;
    FakeOfficeServer &operator=(const FakeOfficeServer &) = delete;

    quint16 port() const;
    // "http://127.0.0.1:<port>" or "https://127.0.0.1:<port>".
    QByteArray baseUrl() const;
    // The connect-to entry (CurlTransport::Options::connectTo) that sends "https://<host>/..."
    // without a port, as object storage's addresses are, to this server: "<host>:443:127.0.0.1:<port>".
    // Serve host through tlsNames.
    QByteArray connectToFrom(const QString &host) const;

    // Answers requests whose method (or "*" for any) and path (exact, without query) match. A later
    // route for the same pair replaces the earlier one. Unrouted requests get 404.
    void route(const QByteArray &method, const QByteArray &path, FakeReply reply);
    // As route, with the answer computed per request on the server's thread.
    void route(const QByteArray &method, const QByteArray &path,
        std::function<FakeReply(const FakeRequest &)> answer);

    // Lets held answers for this path (or all) go.
    void release(const QByteArray &path);
    void releaseAll();

    std::vector<FakeRequest> requests() const;
    // Per request, in the order of requests().
    std::vector<FakeAnswerTimes> answerTimes() const;
    int requestCount(const QByteArray &path = {}) const;
    // Waits (real time, without running the caller's event loop) until n requests arrived.
    bool waitForRequests(int n, std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
    // Connections accepted so far, and open at this moment.
    int connectionsAccepted() const;
    int openConnections() const;
    // Whether the connection of this sequence number (FakeRequest::connection) has been closed, by
    // either side.
    bool connectionClosed(int connection) const;
    // The most bytes any connection had queued in its socket at once: the server writes a piece
    // only while the client keeps reading, so this stays small however large a body is.
    qint64 mostBytesQueued() const;
    // Closes every open connection at once, as a server does with idle keep-alive connections.
    void closeConnections();

private:
    struct Private;
    std::unique_ptr<Private> d_;
};

} // namespace rarade::test
