// The libcurl transport over real sockets, against the fake office server on loopback only.
#include "app/net/http/curl_transport.h"

#include "app/net/http/curl_engine.h"

#include "tests/support/fake_office_server.h"
#include "tests/support/multipart_reader.h"
#include "tests/support/run_to_end.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QThread>
#include <QTimer>

#include <arpa/inet.h>
#include <cerrno>
#include <map>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace rarade {
namespace {

using namespace std::chrono_literals;
using test::FakeOfficeServer;
using test::FakeReply;
using test::FakeRequest;
using test::parseMultipart;
using test::processUntil;
using test::runToEnd;
using test::settlesWithoutWaiting;
using test::TestCertificates;

// 1 GiB, far above any body read through readAll here, so the limit never decides a result.
constexpr qint64 noLimit = qint64(1) << 30;

HttpRequest get(const QByteArray &url)
{
    HttpRequest request;
    request.url = url;
    return request;
}

CurlTransport::Options trustingTestCa()
{
    CurlTransport::Options options;
    options.trustedRootPem = TestCertificates::instance().caCertificatePem();
    return options;
}

// Plain values copied out of a response, so a test can check them after the response and its
// reader are gone.
struct Fetched {
    int status = 0;
    QByteArray reason;
    HttpHeaders headers;
    std::optional<qint64> contentLength;
    bool persistent = false;
    bool isRedirect = false;
    QByteArray body;
};

// Sends, copies the head, then reads the whole body. The response stays in this coroutine's frame
// because readAll works on the reader it owns. A failure in the send or in the read leaves through
// the same task, so a caller that must tell the two apart calls send itself.
Task<Fetched> fetch(HttpTransport *transport, HttpRequest request)
{
    auto response = co_await transport->send(std::move(request));
    Fetched out { response.status, response.reason, response.headers, response.contentLength,
        response.persistent, response.isRedirect, {} };
    auto body = co_await readAll(*response.body, noLimit);
    out.body = std::move(body);
    co_return out;
}

// A task started now and watched from the test's event loop.
template<class T> struct Watched {
    // At most one of value and error is set, and both are empty while the task still runs.
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
};

// Catches whatever the task throws, since nobody awaits this coroutine. Setting done comes last on
// both paths, so a test that sees it may read value or error at once. The shared pointer by value
// keeps the result alive even if the test has dropped its own copy.
template<class T> QCoro::Task<> watchInto(Task<T> task, std::shared_ptr<Watched<T>> out)
{
    try {
        auto value = co_await std::move(task);
        out->value.emplace(std::move(value));
    } catch (...) {
        out->error = std::current_exception();
    }
    out->done = true;
}

// QCoro coroutines start at once, so the task is already being awaited when this returns. The
// coroutine goes on after its own task object is discarded; the result is reached only through the
// returned pointer.
template<class T> std::shared_ptr<Watched<T>> watch(Task<T> task)
{
    auto out = std::make_shared<Watched<T>>();
    (void)watchInto<T>(std::move(task), out);
    return out;
}

// Checks the type by rethrowing, so a class derived from E passes too. The null check must come
// first, because rethrowing a null exception_ptr is undefined. Without a message only the type
// counts.
template<class E> void expectError(const std::exception_ptr &error, const char *message = nullptr)
{
    ASSERT_TRUE(error) << "no error";
    try {
        std::rethrow_exception(error);
    } catch (const E &e) {
        if (message) {
            EXPECT_STREQ(e.what(), message);
        }
    } catch (const std::exception &e) {
        ADD_FAILURE() << "unexpected error " << typeid(e).name() << ": " << e.what();
    }
}

// E is named by the caller and T is deduced from the task. A task that succeeds leaves the pointer
// null, which expectError then reports as "no error".
template<class E, class T> void expectFailure(Task<T> task, const char *message = nullptr)
{
    std::exception_ptr error;
    try {
        (void)runToEnd(std::move(task));
    } catch (...) {
        error = std::current_exception();
    }
    expectError<E>(error, message);
}

// Gives -1 for an error of another type, which keeps it apart from a SocketError that carries no
// OS code and gives 0. The pointer must not be null.
int osErrorOf(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const SocketError &e) {
        return e.osError();
    } catch (...) {
        return -1;
    }
}

// Port 0 lets the system choose a free port. Once the listener is closed nothing answers there, so
// a connect to it is refused at once instead of hanging.
quint16 closedPort()
{
    QTcpServer server;
    EXPECT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

// Each byte follows from its index, so a lost, repeated or shifted chunk changes the content and
// not just the length. Bytes 0 to 4 are 0, 76, 152, 228 and 51. PatternSource::read uses the same
// formula, and the upload tests compare the two, so change both together.
QByteArray pattern(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i) {
        bytes[i] = char((i * 7919) % 253);
    }
    return bytes;
}

// Sets an environment variable for one test and puts it back.
class ScopedEnv {
public:
    ScopedEnv(const char *name, const QByteArray &value)
        : name_(name)
    {
        qputenv(name, value);
    }
    ~ScopedEnv() { qunsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive this object; a string literal does.
    const char *name_;
};

// The response head as libcurl hands it over, line by line.
TEST(CurlExchange, TakesTheFinalResponseHeadOnly)
{
    struct Case {
        const char *what;
        std::vector<QByteArray> lines;
        int status;
        QByteArray reason;
        std::vector<HttpHeaders::Entry> headers;
        // No value means the length is unknown, which is not the same as a length of 0.
        std::optional<qint64> length;
        bool persistent;
    };
    // The blank line after 100 and 103 ends only an interim head, so their headers vanish and 201
    // is the answer; a line after the final blank line is ignored. The folded "  y" joins "x" with
    // one space as "x y". With chunked coding the Content-Length of 9 stays among the headers but
    // gives no length. "keep-alive, Close" is not persistent, so each item of the list counts,
    // whatever its case.
    const std::vector<Case> cases = {
        { "interim responses are skipped",
            { "HTTP/1.1 100 Continue\r\n", "X-Interim: 1\r\n", "\r\n", "HTTP/1.1 103 Early Hints\r\n",
                "Link: </a>\r\n", "\r\n", "HTTP/1.1 201 Created\r\n", "Content-Length: 4\r\n", "\r\n",
                "Trailer-Like: late\r\n" },
            201, "Created", { { "Content-Length", "4" } }, 4, true },
        { "order, repeats and folded lines kept",
            { "HTTP/1.1 200 OK\r\n", "B: 1\r\n", "a: x\r\n", "  y\r\n", "b: 2\r\n", "\r\n" }, 200, "OK",
            { { "B", "1" }, { "a", "x y" }, { "b", "2" } }, std::nullopt, true },
        { "chunked length is unknown",
            { "HTTP/1.1 200 OK\r\n", "Transfer-Encoding: chunked\r\n", "Content-Length: 9\r\n", "\r\n" }, 200,
            "OK", { { "Transfer-Encoding", "chunked" }, { "Content-Length", "9" } }, std::nullopt, true },
        { "connection close", { "HTTP/1.1 200 OK\r\n", "Connection: keep-alive, Close\r\n", "\r\n" }, 200,
            "OK", { { "Connection", "keep-alive, Close" } }, std::nullopt, false },
        { "HTTP/1.0 is not persistent", { "HTTP/1.0 404 Not Found\r\n", "\r\n" }, 404, "Not Found", {},
            std::nullopt, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // No transfer runs here: the lines go straight into the exchange, which tests the parsing
        // without a socket.
        auto exchange = std::make_shared<curl_detail::Exchange>();
        exchange->request = std::make_shared<const HttpRequest>();
        for (const QByteArray &line : c.lines) {
            exchange->headerLine(line);
        }
        ASSERT_TRUE(exchange->headersDone);
        const HttpResponse response = exchange->response();
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.reason, c.reason);
        // Compares the entries as a list, so order, repeats and the spelling of names all count.
        EXPECT_EQ(response.headers.entries(), c.headers);
        EXPECT_EQ(response.contentLength, c.length);
        EXPECT_EQ(response.persistent, c.persistent);
    }
}

TEST(CurlErrors, MapsCurlCodesToErrorKinds)
{
    enum class Kind { Socket, Timeout, Tls, Client };
    struct Case {
        int code;
        Kind kind;
        // The code expected back from osErrorOf. It is also the code passed in, except for curl
        // code 6, where 99 goes in and 0 must come out.
        int osError;
    };
    const std::vector<Case> cases = {
        { 6, Kind::Socket, 0 },
        { 7, Kind::Socket, 111 },
        { 18, Kind::Socket, 0 },
        { 28, Kind::Timeout, 0 },
        { 35, Kind::Tls, 0 },
        { 58, Kind::Tls, 0 },
        { 60, Kind::Tls, 0 },
        { 77, Kind::Tls, 0 },
        { 83, Kind::Tls, 0 },
        { 90, Kind::Tls, 0 },
        { 91, Kind::Tls, 0 },
        { 52, Kind::Socket, 0 },
        { 55, Kind::Socket, 32 },
        { 56, Kind::Socket, 104 },
        { 1, Kind::Client, 0 },
        { 3, Kind::Client, 0 },
        { 5, Kind::Client, 0 },
        { 23, Kind::Client, 0 },
        { 47, Kind::Client, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        // The OS code passed in is kept for socket errors, except for a failed name lookup.
        const auto error = curlError(c.code, c.code == 6 ? 99 : c.osError, "text");
        switch (c.kind) {
        case Kind::Socket:
            expectError<SocketError>(error, "text");
            EXPECT_EQ(osErrorOf(error), c.osError);
            break;
        case Kind::Timeout:
            expectError<TimeoutError>(error, "text");
            break;
        case Kind::Tls:
            expectError<TlsHandshakeError>(error, "text");
            break;
        case Kind::Client:
            expectError<ClientError>(error, "text");
            break;
        }
    }
    // 1007 is in no row above: an unknown code must still become an error, and the general
    // ClientError is the one expected.
    expectError<ClientError>(curlError(7 + 1000, 0, ""));
}

TEST(CurlTransport, ReadsResponsesOfEveryShape)
{
    FakeOfficeServer server;
    struct Case {
        const char *what;
        QByteArray method;
        FakeReply reply;
        std::optional<qint64> length;
        bool persistent;
        QByteArray body;
    };
    const QByteArray big = pattern(300000);
    // In the HEAD row the length is 8, the size of "not sent", although no body arrives: it comes
    // from the header and not from counted bytes. The 204 row expects no length at all instead of
    // 0.
    const std::vector<Case> cases = {
        { "plain", "GET",
            { .status = 200, .headers = { { "X-One", "1" }, { "X-Two", "2" } }, .body = "hello" }, 5, true,
            "hello" },
        { "chunked", "GET", { .status = 200, .body = big, .chunked = true, .chunkSize = 10000 }, std::nullopt,
            true, big },
        { "connection close", "GET",
            { .status = 200, .headers = { { "Connection", "close" } }, .body = "bye" }, 3, false, "bye" },
        { "no content", "DELETE", { .status = 204 }, std::nullopt, true, "" },
        { "HEAD", "HEAD", { .status = 200, .body = "not sent" }, 8, true, "" },
        { "own reason phrase", "GET", { .status = 418, .reason = "Short And Stout", .body = "t" }, 1, true,
            "t" },
    };
    // One transport serves all rows, so a request also has to work after a chunked, a closing or a
    // bodiless response.
    CurlTransport transport;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The row's name gives each case its own route; spaces become hyphens because a raw space
        // cannot stand in a URL.
        const QByteArray path = "/shape/" + QByteArray(c.what).replace(' ', '-');
        server.route(c.method, path, c.reply);
        HttpRequest request = get(server.baseUrl() + path);
        request.method = c.method;
        const Fetched fetched = runToEnd(fetch(&transport, std::move(request)));
        EXPECT_EQ(fetched.status, c.reply.status);
        EXPECT_EQ(fetched.contentLength, c.length);
        EXPECT_EQ(fetched.persistent, c.persistent);
        EXPECT_EQ(fetched.body.size(), c.body.size());
        // Compared inside EXPECT_TRUE so that a mismatch does not print 300000 bytes; the size
        // check above gives the first hint.
        EXPECT_TRUE(fetched.body == c.body);
        EXPECT_FALSE(fetched.isRedirect);
        for (const auto &[name, value] : c.reply.headers) {
            EXPECT_EQ(fetched.headers.value(name), value);
        }
        // Only a row that sets its own phrase checks it.
        if (!c.reply.reason.isEmpty()) {
            EXPECT_EQ(fetched.reason, c.reply.reason);
        }
        EXPECT_EQ(server.requests().back().method, c.method);
    }
    // Headers come in the order the server sent them.
    server.route("GET", "/ordered", FakeReply { .headers = { { "B", "1" }, { "A", "2" }, { "b", "3" } } });
    const Fetched ordered = runToEnd(fetch(&transport, get(server.baseUrl() + "/ordered")));
    std::vector<QByteArray> names;
    for (const auto &[name, value] : ordered.headers.entries()) {
        // Skips whatever other headers the server adds to its reply.
        if (name == "B" || name == "A" || name == "b") {
            names.push_back(name + '=' + value);
        }
    }
    EXPECT_EQ(names, (std::vector<QByteArray> { "B=1", "A=2", "b=3" }));
}

TEST(CurlTransport, RedirectReachesTheCallerUnfollowed)
{
    FakeOfficeServer server;
    server.route(
        "GET", "/from", FakeReply { .status = 302, .headers = { { "Location", "/to" } }, .body = "moved" });
    // The target exists and would answer 200, so a followed redirect would show up in the status,
    // in the body and in the request count.
    server.route("GET", "/to", FakeReply { .body = "arrived" });
    CurlTransport transport;
    const Fetched fetched = runToEnd(fetch(&transport, get(server.baseUrl() + "/from")));
    EXPECT_EQ(fetched.status, 302);
    EXPECT_TRUE(fetched.isRedirect);
    // The server sent "Location"; the lookup ignores case.
    EXPECT_EQ(fetched.headers.value("location"), QByteArray("/to"));
    EXPECT_EQ(fetched.body, "moved");
    EXPECT_EQ(server.requestCount("/to"), 0);
}

TEST(CurlTransport, SendsExactlyTheFinalizedHeadersAndAnIntactMultipartBody)
{
    FakeOfficeServer server;
    server.route("POST", "/upload", FakeReply { .status = 201 });
    // Over 1 MiB: libcurl would add Expect: 100-continue to such a body unless told not to.
    const QByteArray file = pattern(1536 * 1024);
    auto multipart = std::make_shared<MultipartBody>();
    multipart->addField("title", "Lease of the shop");
    multipart->addFile("file", QStringLiteral("عقد.pdf"), "application/pdf", file);
    HttpRequest request = get(server.baseUrl() + "/upload");
    request.method = "POST";
    request.headers = { { "X-Office", "7" }, { "User-Agent", "rarade-test" } };
    request.body = std::shared_ptr<const MultipartBody>(multipart);
    // Taken from the request before it is sent, as the exact list the server must see.
    const HttpHeaders finalized = request.finalizedHeaders();

    CurlTransport transport;
    const Fetched fetched = runToEnd(fetch(&transport, request));
    EXPECT_EQ(fetched.status, 201);

    ASSERT_EQ(server.requests().size(), 1u);
    const FakeRequest seen = server.requests().front();
    // libcurl writes Host itself from the URL, so it is left out of the comparison. Everything
    // else must match in order and number, which would also reveal a header that libcurl added on
    // its own.
    std::vector<HttpHeaders::Entry> sent;
    for (const auto &entry : seen.headers) {
        if (entry.first.compare("Host", Qt::CaseInsensitive) != 0) {
            sent.push_back(entry);
        }
    }
    EXPECT_EQ(sent, finalized.entries());
    EXPECT_FALSE(seen.header("Expect").has_value());
    EXPECT_FALSE(seen.header("Accept").has_value());
    EXPECT_EQ(seen.header("Content-Type"), multipart->contentType());
    EXPECT_EQ(seen.body.size(), multipart->size());
    // The body is split with the boundary the sender chose, so both parts must have come through
    // with their framing whole.
    const auto fields = parseMultipart(seen.body, multipart->boundary());
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields.at("title"), "Lease of the shop");
    EXPECT_TRUE(fields.at("file") == file);
}

// A file-like source that never hands out more than one read's worth.
class PatternSource final : public BodySource {
public:
    // With failAt set, read() throws once that many bytes have been handed out; without it the
    // source runs to its end.
    PatternSource(qint64 size, bool sizeKnown, std::optional<qint64> failAt = std::nullopt)
        : size_(size)
        , known_(sizeKnown)
        , failAt_(failAt)
    {
    }
    // Without a size the transport cannot announce a Content-Length and has to send the body
    // chunked.
    std::optional<qint64> size() const override
    {
        if (!known_) {
            return std::nullopt;
        }
        return size_;
    }
    qint64 read(char *data, qint64 max) override
    {
        // Records what the transport asks for, not what it gets, so the test sees the size of its
        // read buffer.
        largestRead = std::max(largestRead, max);
        // The offset is checked only at the start of a read, so bytes past the mark may already
        // have gone out. With failAt at 200000 and reads of 65536 bytes, the read at 196608 still
        // succeeds and the one at 262144 throws.
        if (failAt_ && offset_ >= *failAt_) {
            throw FileSystemError("Cannot read the file", QStringLiteral("/data/deed.pdf"), EIO);
        }
        // At the end this is 0, which tells the transport that the body is complete.
        const qint64 n = std::min(max, size_ - offset_);
        for (qint64 i = 0; i < n; ++i) {
            data[i] = char(((offset_ + i) * 7919) % 253);
        }
        offset_ += n;
        return n;
    }
    // Starts again at the first byte, which lets the transport send the same body a second time
    // when a connection turns out to be dead.
    bool rewind() override
    {
        offset_ = 0;
        return true;
    }
    qint64 largestRead = 0;

private:
    qint64 size_;
    bool known_;
    std::optional<qint64> failAt_;
    qint64 offset_ = 0;
};

TEST(CurlTransport, StreamsABodySourceUpload)
{
    FakeOfficeServer server;
    server.route("PUT", "/file", FakeReply { .status = 200 });
    CurlTransport transport;
    for (const bool sizeKnown : { true, false }) {
        SCOPED_TRACE(sizeKnown ? "known size" : "unknown size");
        // The extra 17 bytes keep the size from being a multiple of a usual buffer size, so the
        // last read is a short one.
        const qint64 size = 3 * 1024 * 1024 + 17;
        auto source = std::make_shared<PatternSource>(size, sizeKnown);
        HttpRequest request = get(server.baseUrl() + "/file");
        request.method = "PUT";
        request.body = std::shared_ptr<BodySource>(source);
        const Fetched fetched = runToEnd(fetch(&transport, std::move(request)));
        EXPECT_EQ(fetched.status, 200);
        const FakeRequest seen = server.requests().back();
        EXPECT_TRUE(seen.body == pattern(size));
        // Exactly one of the two framings appears: Content-Length when the size is known, chunked
        // coding when it is not.
        EXPECT_EQ(seen.header("Transfer-Encoding").has_value(), !sizeKnown);
        EXPECT_EQ(seen.header("Content-Length").has_value(), sizeKnown);
        EXPECT_FALSE(seen.header("Expect").has_value());
        // No single read asks for more than 1 MiB, so the upload of over 3 MiB goes out in pieces.
        EXPECT_LE(source->largestRead, 1024 * 1024);
    }
}

TEST(CurlTransport, UploadReadFailureFailsTheSendWithItsOwnError)
{
    FakeOfficeServer server;
    server.route("PUT", "/file", FakeReply { .status = 200 });
    CurlTransport transport;
    HttpRequest request = get(server.baseUrl() + "/file");
    request.method = "PUT";
    // A 1 MiB body that breaks off after at least 200000 bytes, so the failure comes in the middle
    // of the upload.
    request.body = std::shared_ptr<BodySource>(std::make_shared<PatternSource>(1 << 20, true, 200000));
    std::exception_ptr error;
    try {
        (void)runToEnd(transport.send(std::move(request)));
    } catch (...) {
        error = std::current_exception();
    }
    // The error of the source itself must reach the caller. libcurl's own result would only say
    // that the upload was aborted, without the file.
    expectError<FileSystemError>(error, "Cannot read the file");
    // The failed transfer must also be gone from the transport, not just reported.
    EXPECT_EQ(transport.activeTransfers(), 0);
}

TEST(CurlTransport, RefusesMalformedRequestsBeforeSending)
{
    FakeOfficeServer server;
    struct Case {
        const char *what;
        QByteArray url;
        HttpHeaders headers;
    };
    // A line break in a value would put a second header on the wire, and a colon would end the
    // name early. The ftp row names the fake server's real port, so an attempt to connect there
    // would be counted.
    const std::vector<Case> cases = {
        { "a scheme other than HTTP", "ftp://127.0.0.1:" + QByteArray::number(server.port()) + "/x", {} },
        { "no host", "http:///x", {} },
        { "line break in a header value", server.baseUrl() + "/x", { { "X-A", "1\r\nX-Injected: 2" } } },
        { "colon in a header name", server.baseUrl() + "/x", { { "X:A", "1" } } },
    };
    CurlTransport transport;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        HttpRequest request = get(c.url);
        request.headers = c.headers;
        expectFailure<ClientError>(transport.send(std::move(request)));
    }
    (void)processUntil([] { return false; }, 100ms);
    EXPECT_EQ(server.requestCount(), 0);
    // No connection at all: the requests are refused before a socket is opened, after 100 ms in
    // which a late one could have shown up.
    EXPECT_EQ(server.connectionsAccepted(), 0);
}

TEST(CurlTransport, TrustsOnlyTheGivenRoot)
{
    struct Case {
        const char *what;
        bool testCaTrusted;
        bool selfSignedLeaf;
        bool succeeds;
    };
    const std::vector<Case> cases = {
        { "test CA as the only root", true, false, true },
        { "system roots do not know the test CA", false, false, false },
        { "a leaf the test CA did not sign", true, true, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The self-signed leaf carries the right host name, so only its issuer can make that row
        // fail.
        auto server = c.selfSignedLeaf ? std::make_unique<FakeOfficeServer>(
                          TestCertificates::instance().selfSigned({ QStringLiteral("localhost") }))
                                       : std::make_unique<FakeOfficeServer>(FakeOfficeServer::Mode::Https);
        server->route("GET", "/tls", FakeReply { .body = "secret" });
        // Default options leave the system roots in place, and those do not include the test CA.
        CurlTransport transport(c.testCaTrusted ? trustingTestCa() : CurlTransport::Options {});
        if (c.succeeds) {
            EXPECT_EQ(runToEnd(fetch(&transport, get(server->baseUrl() + "/tls"))).body, "secret");
        } else {
            expectFailure<TlsHandshakeError>(fetch(&transport, get(server->baseUrl() + "/tls")));
            // The handshake fails before any HTTP is sent, so the server must not have seen a
            // request.
            EXPECT_EQ(server->requestCount(), 0);
        }
    }
}

// A resolve hook's answer that is ready at once, wrapped in the task type the hook has to return.
Task<std::optional<QHostAddress>> answerWith(std::optional<QHostAddress> address)
{
    co_return address;
}

// Stays suspended until the test completes the gate, which holds a request in its resolving stage
// for as long as needed.
Task<std::optional<QHostAddress>> answerWhenOpened(Completion<std::optional<QHostAddress>> gate)
{
    co_return co_await gate;
}

TEST(CurlTransport, ResolveHookAnswersForANameTlsStillChecks)
{
    // The hash only makes a fixed label that is the same in every run. With "rarade-" it has 7 +
    // 32 = 39 characters, within the 63 that one DNS label may have.
    QByteArray hex = QCryptographicHash::hash("rarade", QCryptographicHash::Md5).toHex();
    const QString host = QStringLiteral("rarade-") + QString::fromLatin1(hex) + QStringLiteral(".local");
    FakeOfficeServer server(FakeOfficeServer::Mode::Https, { host });
    server.route("GET", "/named", FakeReply { .body = "found" });

    // Shared because the hook moves into the transport, while the test still reads the list
    // afterwards.
    auto asked = std::make_shared<std::vector<std::pair<QString, quint16>>>();
    CurlTransport::Options options = trustingTestCa();
    options.resolve = [asked](QString name, quint16 port, AbortSignal) {
        asked->emplace_back(name, port);
        return answerWith(QHostAddress(QHostAddress::LocalHost));
    };
    CurlTransport transport(std::move(options));
    const QByteArray url = "https://" + host.toLatin1() + ':' + QByteArray::number(server.port()) + "/named";
    EXPECT_EQ(runToEnd(fetch(&transport, get(url))).body, "found");
    // One request asks the hook once, with the name and port as they stand in the URL.
    ASSERT_EQ(asked->size(), 1u);
    EXPECT_EQ(asked->front().first, host);
    EXPECT_EQ(asked->front().second, server.port());
    // TLS named the host, not the address: the server's Host header says so too.
    EXPECT_EQ(
        server.requests().front().header("Host"), host.toLatin1() + ':' + QByteArray::number(server.port()));

    // A leaf for another name fails even though the hook answers with the right address.
    FakeOfficeServer other(FakeOfficeServer::Mode::Https, { QStringLiteral("someone-else.local") });
    other.route("GET", "/named", FakeReply { .body = "wrong" });
    const QByteArray otherUrl
        = "https://" + host.toLatin1() + ':' + QByteArray::number(other.port()) + "/named";
    expectFailure<TlsHandshakeError>(fetch(&transport, get(otherUrl)));
}

TEST(CurlTransport, ConnectToEntriesReachALoopbackServerForAnAddressWithoutPort)
{
    const QString host = QStringLiteral("storage.test.example");
    FakeOfficeServer server(FakeOfficeServer::Mode::Https, { host });
    server.route("GET", "/bucket/object.bin", FakeReply { .body = "object" });

    CurlTransport::Options options = trustingTestCa();
    // The URL has no port and so means 443. The entry sends the connection to the fake server's
    // own port, while the URL, the Host header and the name TLS checks stay as they were.
    options.connectTo = { server.connectToFrom(host) };
    CurlTransport transport(std::move(options));
    const QByteArray url = "https://" + host.toLatin1() + "/bucket/object.bin?sig=1";
    EXPECT_EQ(runToEnd(fetch(&transport, get(url))).body, "object");
    // The request named the host without a port, and TLS checked the leaf for that host.
    EXPECT_EQ(server.requests().front().header("Host"), host.toLatin1());
    EXPECT_EQ(server.requests().front().query, "sig=1");

    // An entry for a server whose leaf names another host: TLS still checks the host.
    FakeOfficeServer other(FakeOfficeServer::Mode::Https, { QStringLiteral("someone-else.example") });
    CurlTransport::Options wrong = trustingTestCa();
    wrong.connectTo = { other.connectToFrom(host) };
    // Connect-to entries belong to a transport's options, so the wrong entry needs a transport of
    // its own.
    CurlTransport misdirected(std::move(wrong));
    expectFailure<TlsHandshakeError>(fetch(&misdirected, get(url)));
}

TEST(CurlTransport, RefusedConnectionIsASocketErrorWithTheOsCode)
{
    CurlTransport transport;
    const QByteArray url = "http://127.0.0.1:" + QByteArray::number(closedPort()) + "/";
    std::exception_ptr error;
    try {
        (void)runToEnd(transport.send(get(url)));
    } catch (...) {
        error = std::current_exception();
    }
    expectError<SocketError>(error);
    // The OS code has to survive the way through libcurl, so that callers can tell a refused
    // connection from other socket errors.
    EXPECT_EQ(osErrorOf(error), ECONNREFUSED);
}

TEST(CurlTransport, ConnectLimitIsATimeout)
{
    // A listener whose accept queue is full drops further SYNs, so the connect hangs on loopback.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    socklen_t length = sizeof address;
    // The socket was bound to port 0, so the real port is known only now. It must be read back
    // before the fillers and the URL use it.
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length), 0);
    std::vector<int> fillers;
    // The fillers take up the accept queue, which nobody empties. They are non-blocking because
    // one that no longer fits would otherwise hang the test itself, and for the same reason their
    // results are ignored.
    for (int i = 0; i < 3; ++i) {
        const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        (void)::connect(filler, reinterpret_cast<sockaddr *>(&address), sizeof address);
        fillers.push_back(filler);
    }
    // Gives the kernel time to place the fillers in the queue before the connect under test
    // arrives.
    QThread::msleep(50);

    CurlTransport transport(CurlTransport::Options { .connectTimeout = 300ms });
    QElapsedTimer clock;
    clock.start();
    const QByteArray url = "http://127.0.0.1:" + QByteArray::number(ntohs(address.sin_port)) + "/";
    expectFailure<TimeoutError>(transport.send(get(url)));
    // The lower bound shows that the connect really waited, with 50 ms of slack for timer
    // rounding. The upper bound shows that the 300 ms limit ended it, not some longer one.
    EXPECT_GE(clock.elapsed(), 250);
    EXPECT_LT(clock.elapsed(), 3000);
    for (const int fd : fillers) {
        ::close(fd);
    }
    ::close(listener);
}

TEST(CurlTransport, DirectRequestsIgnoreTheEnvironmentProxy)
{
    FakeOfficeServer server;
    server.route("GET", "/direct", FakeReply { .body = "straight" });
    const quint16 deadProxy = closedPort();
    // Anything that obeys this variable goes to a port where nobody listens, so a request through
    // the proxy fails instead of slipping through unnoticed.
    ScopedEnv proxy("http_proxy", "http://127.0.0.1:" + QByteArray::number(deadProxy));
    struct Case {
        const char *what;
        bool requestDirect;
        bool transportDirect;
        bool reachesServer;
    };
    const std::vector<Case> cases = {
        { "request marked direct", true, false, true },
        { "transport always direct", false, true, true },
        { "neither: the proxy captures it", false, false, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CurlTransport transport(CurlTransport::Options { .direct = c.transportDirect });
        HttpRequest request = get(server.baseUrl() + "/direct");
        request.direct = c.requestDirect;
        // The server is shared by all rows, so each one compares with the count at its own start.
        const int before = server.requestCount();
        if (c.reachesServer) {
            EXPECT_EQ(runToEnd(fetch(&transport, std::move(request))).body, "straight");
            EXPECT_EQ(server.requestCount(), before + 1);
        } else {
            std::exception_ptr error;
            try {
                (void)runToEnd(fetch(&transport, std::move(request)));
            } catch (...) {
                error = std::current_exception();
            }
            expectError<SocketError>(error);
            // The refusal comes from the dead proxy port; the server itself is up and must have
            // seen nothing new.
            EXPECT_EQ(osErrorOf(error), ECONNREFUSED);
            EXPECT_EQ(server.requestCount(), before);
        }
    }
}

TEST(CurlTransport, PausedReaderKeepsAtMostOneChunkBuffered)
{
    FakeOfficeServer server;
    const QByteArray body = pattern(20 * 1024 * 1024);
    server.route("GET", "/big", FakeReply { .body = body });
    CurlTransport transport;
    // send() completes with the head, so the body of 20 MiB is still to come and is only taken
    // chunk by chunk below.
    auto response = runToEnd(transport.send(get(server.baseUrl() + "/big")));
    EXPECT_EQ(response.contentLength, body.size());

    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 total = 0;
    auto first = runToEnd(response.body->next());
    ASSERT_TRUE(first.has_value());
    hash.addData(*first);
    total += first->size();
    // From here nobody reads, while the server keeps sending for half a second. The transport has
    // to stop taking data from the socket instead of collecting it in memory.
    response.body->pause();
    (void)processUntil([] { return false; }, 500ms);
    EXPECT_LE(transport.bufferedHighWater(), CurlTransport::chunkSize);
    response.body->resume();
    // next() gives no value at the end of the body, which is the only way out of this loop besides
    // a failed check.
    for (;;) {
        auto chunk = runToEnd(response.body->next());
        if (!chunk) {
            break;
        }
        ASSERT_LE(chunk->size(), CurlTransport::chunkSize);
        hash.addData(*chunk);
        total += chunk->size();
    }
    EXPECT_EQ(total, body.size());
    // Equal hashes show that pausing and resuming neither lost, repeated nor reordered bytes.
    EXPECT_EQ(hash.result(), QCryptographicHash::hash(body, QCryptographicHash::Sha256));
    EXPECT_LE(transport.bufferedHighWater(), CurlTransport::chunkSize);
}

// Chunks are not split, so the result may be longer than count; it is shorter if the body ends
// first. The reader is a plain pointer and must outlive the task.
Task<QByteArray> readAtLeast(BodyReader *reader, qint64 count)
{
    QByteArray out;
    while (out.size() < count) {
        auto chunk = co_await reader->next();
        if (!chunk) {
            break;
        }
        out += *chunk;
    }
    co_return out;
}

TEST(CurlTransport, StalledBodyKeepsNextWaitingUntilCancelled)
{
    FakeOfficeServer server;
    server.route("GET", "/stall", FakeReply { .body = pattern(5000), .stallAfter = 1000 });
    CurlTransport transport;
    auto response = runToEnd(transport.send(get(server.baseUrl() + "/stall")));
    EXPECT_EQ(runToEnd(readAtLeast(response.body.get(), 1000)).size(), 1000);
    auto waiting = watch(response.body->next());
    // 700 ms pass without an end or an error: a stalled body does not time out by itself in that
    // span.
    EXPECT_FALSE(processUntil([&] { return waiting->done; }, 700ms));
    response.body->cancel();
    // No event loop runs between cancel() and this check, so cancel() itself must finish the
    // waiting next().
    ASSERT_TRUE(waiting->done);
    expectError<ClientError>(waiting->error, "Response body cancelled");
    // A second cancel does nothing more, and a next() after it fails instead of waiting.
    response.body->cancel();
    expectFailure<ClientError>(response.body->next());
}

TEST(CurlTransport, DroppedConnectionIsASocketError)
{
    FakeOfficeServer server;
    server.route("GET", "/before", FakeReply { .dropBeforeHeaders = true });
    server.route("GET", "/during", FakeReply { .body = pattern(100000), .dropAfter = 3000 });
    CurlTransport transport;
    expectFailure<SocketError>(transport.send(get(server.baseUrl() + "/before")));
    // Here the head arrives before the drop, so the send succeeds with 200 and only the read
    // fails. The 3000 bytes of 100000 must not pass for a complete body.
    auto response = runToEnd(transport.send(get(server.baseUrl() + "/during")));
    EXPECT_EQ(response.status, 200);
    expectFailure<SocketError>(readAll(*response.body, noLimit));
}

TEST(CurlTransport, CancelGivesTheConnectionBackAndFinishedBodiesReuseIt)
{
    FakeOfficeServer server;
    server.route("GET", "/big", FakeReply { .body = pattern(4 * 1024 * 1024) });
    server.route("GET", "/small", FakeReply { .body = "s" });
    CurlTransport transport;

    EXPECT_EQ(runToEnd(fetch(&transport, get(server.baseUrl() + "/small"))).body, "s");
    EXPECT_EQ(runToEnd(fetch(&transport, get(server.baseUrl() + "/small"))).body, "s");
    // Both bodies were read to their end, so the second request could take over the first one's
    // connection.
    EXPECT_EQ(server.connectionsAccepted(), 1);

    auto response = runToEnd(transport.send(get(server.baseUrl() + "/big")));
    ASSERT_TRUE(runToEnd(response.body->next()).has_value());
    // Most of the 4 MiB may still be on its way, and the connection could only be reused after
    // reading it all. It is closed instead: the transfer is gone at once, and the server sees the
    // close a little later.
    response.body->cancel();
    EXPECT_EQ(transport.activeTransfers(), 0);
    EXPECT_TRUE(processUntil([&] { return server.openConnections() == 0; }, 5s));

    // Destroying an unread reader does the same.
    auto unread = runToEnd(transport.send(get(server.baseUrl() + "/big")));
    EXPECT_TRUE(processUntil([&] { return server.openConnections() == 1; }, 5s));
    // Destroying the reader is enough; a caller that loses interest need not call cancel() first.
    unread.body.reset();
    EXPECT_EQ(transport.activeTransfers(), 0);
    EXPECT_TRUE(processUntil([&] { return server.openConnections() == 0; }, 5s));
    EXPECT_EQ(runToEnd(fetch(&transport, get(server.baseUrl() + "/small"))).body, "s");
}

TEST(CurlTransport, ConnectionTheServerClosedWhileIdleIsReplaced)
{
    FakeOfficeServer server;
    server.route("GET", "/small", FakeReply { .body = "s" });
    server.route("PUT", "/file", FakeReply { .status = 204 });
    CurlTransport transport;
    EXPECT_EQ(runToEnd(fetch(&transport, get(server.baseUrl() + "/small"))).body, "s");
    server.closeConnections();
    // Waits until the server has really closed, so the transport's idle connection is dead before
    // the upload starts.
    ASSERT_TRUE(processUntil([&] { return server.openConnections() == 0; }));
    const qint64 size = 300000;
    HttpRequest request = get(server.baseUrl() + "/file");
    request.method = "PUT";
    request.body = std::shared_ptr<BodySource>(std::make_shared<PatternSource>(size, true));
    EXPECT_EQ(runToEnd(fetch(&transport, std::move(request))).status, 204);
    // The body must arrive whole from its first byte, even if the dead connection was tried first.
    EXPECT_TRUE(server.requests().back().body == pattern(size));
    // One connection for the first request and one replacement, so the failed reuse stays hidden
    // from the caller.
    EXPECT_EQ(server.connectionsAccepted(), 2);
}

TEST(CurlTransport, AbortEndsTheRequestWhereverItIs)
{
    FakeOfficeServer server;
    server.route("GET", "/held", FakeReply { .body = "late", .holdUntilReleased = true });
    server.route("GET", "/stall", FakeReply { .body = pattern(5000), .stallAfter = 100 });
    enum class Stage { Resolving, Headers, Body };
    // Resolving has to stay first: it expects a request count of 0 on a server that all stages
    // share, and the later stages raise that count.
    for (const Stage stage : { Stage::Resolving, Stage::Headers, Stage::Body }) {
        SCOPED_TRACE(int(stage));
        // Completed only at the end of each round, so the hook is still waiting when the abort
        // comes.
        Completion<std::optional<QHostAddress>> neverOpened;
        auto hookAborted = std::make_shared<bool>(false);
        // Holds the hook's subscription after the hook has returned. It is declared before the
        // transport, whose hook refers to it, and so is destroyed after it.
        std::vector<AbortSignal::Subscription> hookSubscriptions;
        CurlTransport::Options options;
        if (stage == Stage::Resolving) {
            options.resolve
                = [neverOpened, hookAborted, &hookSubscriptions](QString, quint16, AbortSignal abort) {
                      hookSubscriptions.push_back(abort.onAbort([hookAborted] { *hookAborted = true; }));
                      return answerWhenOpened(neverOpened);
                  };
        }
        CurlTransport transport(std::move(options));
        HttpRequest request = get(server.baseUrl() + (stage == Stage::Body ? "/stall" : "/held"));
        // Copied before the request is moved away; the copy still aborts the request that was
        // sent.
        const AbortSignal abort = request.abort;
        std::shared_ptr<Watched<std::optional<QByteArray>>> body;
        std::shared_ptr<Watched<HttpResponse>> sent = watch(transport.send(std::move(request)));
        if (stage == Stage::Headers) {
            ASSERT_TRUE(processUntil([&] { return server.requestCount("/held") > 0; }));
        } else if (stage == Stage::Body) {
            ASSERT_TRUE(processUntil([&] { return sent->done; }));
            ASSERT_TRUE(sent->value);
            EXPECT_EQ(runToEnd(readAtLeast(sent->value->body.get(), 100)).size(), 100);
            // Set only in the Body stage, where the head is already in. The checks below therefore
            // look at body if there is one and at the send otherwise.
            body = watch(sent->value->body->next());
        }
        (void)processUntil([] { return false; }, 100ms);
        // The task must still be waiting, or the abort would have nothing to end and the checks
        // after it would prove nothing.
        ASSERT_FALSE(body ? body->done : sent->done);

        abort.abort();
        // Ends without waiting for the server, the network or a timer.
        EXPECT_TRUE(settlesWithoutWaiting([&] { return body ? body->done : sent->done; }));
        expectError<ClientError>(body ? body->error : sent->error, "Request aborted");
        if (stage == Stage::Resolving) {
            // The abort is passed on to the signal the hook received, so a lookup can stop its own
            // work too.
            EXPECT_TRUE(*hookAborted);
            EXPECT_EQ(server.requestCount(), 0);
        } else {
            EXPECT_EQ(transport.activeTransfers(), 0);
        }
        if (body) {
            // The reader remembers the abort: a later next() fails with the same message.
            expectFailure<ClientError>(sent->value->body->next(), "Request aborted");
        }
        // Lets the suspended hook coroutine run to its end now that the request no longer needs an
        // answer.
        neverOpened.complete(std::nullopt);
    }
    server.releaseAll();
}

TEST(CurlTransport, CloseFailsRunningRequestsAndLaterSends)
{
    FakeOfficeServer server;
    server.route("GET", "/held", FakeReply { .body = "late", .holdUntilReleased = true });
    server.route("GET", "/stall", FakeReply { .body = pattern(5000), .stallAfter = 100 });
    auto transport = std::make_unique<CurlTransport>();

    auto waitingHeaders = watch(transport->send(get(server.baseUrl() + "/held")));
    auto response = runToEnd(transport->send(get(server.baseUrl() + "/stall")));
    EXPECT_EQ(runToEnd(readAtLeast(response.body.get(), 100)).size(), 100);
    // The server stalls after 100 bytes and those are read, so this next() has nothing to take and
    // waits.
    auto waitingBody = watch(response.body->next());
    ASSERT_TRUE(processUntil([&] { return server.requestCount("/held") > 0; }));
    EXPECT_FALSE(waitingHeaders->done);

    transport->close();
    EXPECT_TRUE(transport->isClosed());
    // close() fails both waiting tasks before it returns; no event loop runs in between.
    ASSERT_TRUE(waitingHeaders->done);
    ASSERT_TRUE(waitingBody->done);
    expectError<ClientError>(waitingHeaders->error, "Transport closed");
    expectError<ClientError>(waitingBody->error, "Transport closed");
    expectFailure<ClientError>(transport->send(get(server.baseUrl() + "/stall")), "Transport closed");
    // A second close is allowed and changes nothing.
    transport->close();
    EXPECT_TRUE(processUntil([&] { return server.openConnections() == 0; }, 5s));

    // The reader outlives its transport: it fails, pauses and cancels without harm.
    transport.reset();
    expectFailure<ClientError>(response.body->next(), "Transport closed");
    response.body->pause();
    response.body->resume();
    response.body->cancel();
    response.body.reset();
    server.releaseAll();
}

TEST(CurlTransport, ConnectionsPerHostAreLimited)
{
    FakeOfficeServer server;
    server.route("GET", "/held", FakeReply { .body = "x", .holdUntilReleased = true });
    CurlTransport transport(CurlTransport::Options { .maxConnectionsPerHost = 1 });
    auto first = watch(fetch(&transport, get(server.baseUrl() + "/held")));
    auto second = watch(fetch(&transport, get(server.baseUrl() + "/held")));
    // Either request may be the one that got the single connection; the other has to queue inside
    // the transport.
    ASSERT_TRUE(processUntil([&] { return server.requestCount() == 1; }));
    (void)processUntil([] { return false; }, 300ms);
    EXPECT_EQ(server.requestCount(), 1);
    // Releases only the request the server already holds. The second one arrives afterwards and is
    // held again, so it needs the release below.
    server.releaseAll();
    ASSERT_TRUE(processUntil([&] { return server.requestCount() == 2; }));
    server.releaseAll();
    ASSERT_TRUE(processUntil([&] { return first->done && second->done; }));
    ASSERT_TRUE(first->value && second->value);
    EXPECT_EQ(first->value->body, "x");
    EXPECT_EQ(second->value->body, "x");
    // The queued request took over the connection of the first instead of opening another.
    EXPECT_EQ(server.connectionsAccepted(), 1);
}

} // namespace
} // namespace rarade
