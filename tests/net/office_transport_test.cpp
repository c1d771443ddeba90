/*
 * Runs OfficeTransport against two local fake servers: profile_ hands out the signed identity
 * document over plain HTTP, and node_ plays the HTTPS node whose certificate that document pins. A
 * request to the managed host first causes a lookup and a profile fetch, and then goes out over a
 * client pinned to the certificate found. The fixture feeds its own lookup, port, clock and client
 * factory into the transport, so the tests can count discoveries and see which pinned clients were
 * closed. Expiry follows the manual clock, and servedAt_ has to be moved along with it when a
 * fresh profile is wanted.
 */
#include "app/net/office/office_transport.h"

#include "app/core/errors.h"
#include "app/net/api/api_failure.h"
#include "tests/support/fake_office_server.h"
#include "tests/support/run_to_end.h"
#include "tests/support/test_signer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QCryptographicHash>

#include <atomic>
#include <vector>

namespace rarade::test {
namespace {

// The same 32 digits, written with dashes, form the office_id that profileBytes() signs, so the
// two must be changed together.
const QString officeHex = QStringLiteral("0f1e2d3c4b5a69788796a5b4c3d2e1f0");
const QString nodeHost = QStringLiteral("rarade-") + officeHex + QStringLiteral(".local");

// Yields the DER bytes, because the certificate digest in the profile is taken over those and not
// over the PEM text. It expects a PEM with a single certificate.
QByteArray derOf(const QByteArray &pem)
{
    QByteArray body = pem;
    body.replace("-----BEGIN CERTIFICATE-----", "").replace("-----END CERTIFICATE-----", "");
    // simplified() turns each line break into one space and the replace then removes the spaces,
    // which leaves one unbroken base64 string.
    return QByteArray::fromBase64(body.simplified().replace(' ', ""));
}

// Records whether the pinned client it wraps was closed.
class ClosingRecorder final : public HttpTransport {
public:
    // The test holds its own reference to the flag, so it can still read it after the transport
    // has destroyed this wrapper.
    ClosingRecorder(std::unique_ptr<HttpTransport> inner, std::shared_ptr<bool> closed)
        : inner_(std::move(inner))
        , closed_(std::move(closed))
    {
    }
    Task<HttpResponse> send(HttpRequest request) override { return inner_->send(std::move(request)); }
    void close() override
    {
        *closed_ = true;
        inner_->close();
    }

private:
    std::unique_ptr<HttpTransport> inner_;
    std::shared_ptr<bool> closed_;
};

class OfficeTransportTest : public ::testing::Test {
public:
    OfficeTransportTest()
    {
        FakeReply hello;
        hello.body = "hello";
        // The node's reply is fixed here, while the profile handler below builds its reply per
        // request, so a test can change pem_, servedAt_ or holdProfile_ after construction.
        node_.route("GET", "/hello", hello);
        // The profile's identity expires an hour after the clock at the moment it is served.
        profile_.route("GET", officeProfilePath, [this](const FakeRequest &) {
            FakeReply reply;
            reply.headers = { { "Content-Type", "application/json" } };
            reply.body = profileBytes(servedAt_.load());
            reply.holdUntilReleased = holdProfile_.load();
            return reply;
        });
        servedAt_ = time_.nowUtc().toSecsSinceEpoch();
    }

    // Builds a profile valid from 60 seconds before now until 3600 seconds after it. The digest
    // and certificate_pem both come from pem_, so the profile agrees with itself even when a test
    // gives pem_ a certificate that node_ does not present.
    QByteArray profileBytes(qint64 now) const
    {
        const QByteArray digest = QCryptographicHash::hash(derOf(pem_), QCryptographicHash::Sha256).toHex();
        const nlohmann::ordered_json claims
            = { { "schema", 1 }, { "serial", "12345" }, { "origin", origin().toStdString() },
                  { "office_id", "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0" }, { "expires_at", now + 3600 },
                  { "not_before", now - 60 }, { "certificate_sha256", digest.toStdString() } };
        // The claims are serialized once: the signature and the embedded payload must cover
        // identical bytes.
        const QByteArray payload = QByteArray::fromStdString(claims.dump());
        const nlohmann::ordered_json profile = { { "schema", 1 },
            { "identity",
                { { "payload", payload.toBase64().toStdString() },
                    { "signature", TestSigner::instance().sign(payload).toBase64().toStdString() } } },
            { "certificate_pem", pem_.toStdString() } };
        return QByteArray::fromStdString(profile.dump());
    }

    // The node's port is part of the origin, and the signed claims carry this same string that
    // request URLs start with.
    QString origin() const
    {
        return QStringLiteral("https://") + nodeHost + QLatin1Char(':') + QString::number(node_.port());
    }
    QByteArray url(const char *path) const { return (origin() + QLatin1String(path)).toLatin1(); }

    // The hooks capture the fixture and the address of time_, so the transport must not outlive
    // the test. Each test therefore holds it in a local variable.
    std::unique_ptr<OfficeTransport> makeTransport()
    {
        OfficeTransport::Options options;
        options.bootstrap.trust = OfficeTrustSettings::builtIn();
        // Only the key is exchanged, so that profiles signed by TestSigner verify while the
        // remaining built-in settings stay in force.
        options.bootstrap.trust.officeTrustKey = TestSigner::instance().publicKey();
        options.bootstrap.clock = &time_;
        options.bootstrap.lookup = [this](QString host) { return answerLookup(this, std::move(host)); };
        // Loopback stands in for the office's private range here.
        options.bootstrap.privatePeer = [](const QHostAddress &address) {
            return address == QHostAddress(QStringLiteral("127.0.0.1"));
        };
        const quint16 profilePort = profile_.port();
        // The port asked for is ignored, which sends discovery to whatever port profile_ is
        // listening on.
        options.bootstrap.profilePort = [profilePort](quint16) { return profilePort; };
        options.clock = &time_;
        // Runs once for each pinned client, so the size of pinnedClosed_ counts the clients made
        // and its index gives their order. The wrapped client is the real one, so certificate
        // checks are not simulated.
        options.pinnedClient = [this](const OfficeTlsTrust &trust) {
            pinnedClosed_.push_back(std::make_shared<bool>(false));
            return std::make_unique<ClosingRecorder>(
                OfficeTransport::pinnedClient(trust), pinnedClosed_.back());
        };
        return std::make_unique<OfficeTransport>(std::move(options));
    }

    // A static coroutine with its inputs as parameters: those are copied into the coroutine frame,
    // whereas the captures of a coroutine lambda live only as long as the lambda object.
    static Task<QList<QHostAddress>> answerLookup(OfficeTransportTest *test, QString host)
    {
        test->lookedUp_.append(host);
        co_return QList<QHostAddress> { QHostAddress(QStringLiteral("127.0.0.1")) };
    }

    static HttpRequest get(QByteArray url)
    {
        HttpRequest request;
        request.url = std::move(url);
        return request;
    }

    // Joins status and body into one value such as "200 hello", so one comparison covers both. The
    // transport is passed as a bare pointer and has to outlive the task.
    static Task<QByteArray> fetch(HttpTransport *transport, QByteArray url)
    {
        auto response = co_await transport->send(get(std::move(url)));
        auto body = co_await readAll(*response.body, 1 << 20);
        co_return QByteArray(QByteArray::number(response.status) + ' ' + body);
    }

    // The error text of a fetch that must fail with E.
    template<class E> std::string failureOf(HttpTransport &transport, const char *path)
    {
        // Only E is caught; an exception of another type escapes and fails the test by itself.
        try {
            (void)runToEnd(fetch(&transport, url(path)));
            return "no failure";
        } catch (const E &error) {
            return error.what();
        }
    }

    ManualTime time_;
    FakeOfficeServer profile_ { FakeOfficeServer::Mode::Http };
    // Both calls pass the same name list, and the tests that expect "200 hello" depend on them
    // yielding the same certificate.
    QByteArray pem_ = TestCertificates::instance().selfSigned({ nodeHost }).certificatePem;
    FakeOfficeServer node_ { TestCertificates::instance().selfSigned({ nodeHost }) };
    std::atomic<qint64> servedAt_ { 0 };
    std::atomic<bool> holdProfile_ { false };
    QStringList lookedUp_;
    std::vector<std::shared_ptr<bool>> pinnedClosed_;
};

// All ten requests are started before the first is run to its end, so nine of them meet a
// discovery that is still under way. One lookup, one profile request and one pinned client must
// then serve ten node requests.
TEST_F(OfficeTransportTest, TenConcurrentFirstRequestsShareOneDiscovery)
{
    auto transport = makeTransport();
    std::vector<Task<QByteArray>> running;
    for (int i = 0; i < 10; ++i) {
        running.push_back(fetch(transport.get(), url("/hello")));
    }
    for (auto &task : running) {
        EXPECT_EQ(runToEnd(std::move(task)), "200 hello");
    }
    EXPECT_EQ(profile_.requestCount(), 1);
    EXPECT_EQ(lookedUp_, QStringList { nodeHost });
    EXPECT_EQ(pinnedClosed_.size(), 1u);
    EXPECT_EQ(node_.requestCount("/hello"), 10);
    EXPECT_EQ(transport->openEntries(), 1);
}

TEST_F(OfficeTransportTest, AfterExpiryOneRequestFailsTheNextRediscoversAndTheOldClientEndsItsResponse)
{
    FakeReply slow;
    slow.body = "abc";
    slow.chunkSize = 1;
    slow.chunkDelay = std::chrono::milliseconds(100);
    node_.route("GET", "/slow", slow);
    auto transport = makeTransport();
    EXPECT_EQ(runToEnd(fetch(transport.get(), url("/hello"))), "200 hello");
    // Returns once the response has begun. Its three bytes come one at a time, 100 ms apart, and
    // the body is left unread until the end of the test, which keeps the first client in use.
    auto running = runToEnd(transport->send(get(url("/slow"))));

    time_.advance(std::chrono::hours(2));
    // Without this step the second profile would be stale on arrival: it would expire 3600 seconds
    // after the start, while the clock already stands at 7200.
    servedAt_ = time_.nowUtc().toSecsSinceEpoch();
    EXPECT_EQ(failureOf<ClientError>(*transport, "/hello"), officeTrustMustBeRefreshed);
    ASSERT_EQ(pinnedClosed_.size(), 1u);
    EXPECT_FALSE(*pinnedClosed_[0]) << "a retired client stays open while a response runs on it";

    EXPECT_EQ(runToEnd(fetch(transport.get(), url("/hello"))), "200 hello");
    EXPECT_EQ(profile_.requestCount(), 2);
    ASSERT_EQ(pinnedClosed_.size(), 2u);
    EXPECT_FALSE(*pinnedClosed_[0]);

    EXPECT_EQ(runToEnd(readAll(*running.body, 100)), "abc");
    // Reading the old response to its end is what lets the retired client close; the new entry's
    // client stays open.
    EXPECT_TRUE(*pinnedClosed_[0]);
    EXPECT_FALSE(*pinnedClosed_[1]);
    EXPECT_EQ(transport->openEntries(), 1);
}

TEST_F(OfficeTransportTest, ManagedHostsOverPlainHttpAreRefusedBeforeAnyDiscovery)
{
    auto transport = makeTransport();
    const QByteArray plain
        = "http://" + nodeHost.toLatin1() + ':' + QByteArray::number(node_.port()) + "/hello";
    try {
        (void)runToEnd(transport->send(get(plain)));
        ADD_FAILURE() << "plain http was sent";
    } catch (const ClientError &error) {
        EXPECT_STREQ(error.what(), officeHttpsRequired);
    }
    // The three counters show that the refusal comes before the lookup, the profile request and
    // any connection to the node.
    EXPECT_TRUE(lookedUp_.isEmpty());
    EXPECT_EQ(profile_.requestCount(), 0);
    EXPECT_EQ(node_.connectionsAccepted(), 0);
}

TEST_F(OfficeTransportTest, OtherHostsGoThroughTheOrdinaryClientWithTheSystemRoots)
{
    auto transport = makeTransport();
    FakeOfficeServer plain;
    FakeReply ok;
    ok.body = "plain";
    plain.route("GET", "/x", ok);
    EXPECT_EQ(runToEnd(fetch(transport.get(), plain.baseUrl() + "/x")), "200 plain");

    // A server the test CA vouches for is not trusted by the system's roots.
    FakeOfficeServer https(FakeOfficeServer::Mode::Https);
    EXPECT_THROW((void)runToEnd(fetch(transport.get(), https.baseUrl() + "/x")), TlsHandshakeError);
    // Neither server has a managed host name, so no profile was fetched and no pinned client made.
    EXPECT_EQ(profile_.requestCount(), 0);
    EXPECT_TRUE(pinnedClosed_.empty());
}

TEST_F(OfficeTransportTest, ANodePresentingAnotherCertificateFailsTheHandshakeAndIsRetired)
{
    // Set before the first request because the profile is built when it is served. The extra name
    // gives a different certificate, so discovery succeeds and the mismatch shows up in the
    // handshake with node_.
    pem_ = TestCertificates::instance()
               .selfSigned({ nodeHost, QStringLiteral("other.invalid") })
               .certificatePem;
    auto transport = makeTransport();
    std::exception_ptr failure;
    try {
        (void)runToEnd(fetch(transport.get(), url("/hello")));
    } catch (const TlsHandshakeError &) {
        failure = std::current_exception();
    }
    ASSERT_TRUE(failure) << "the node's own certificate was accepted";
    EXPECT_EQ(ApiFailure::transport(failure).messageKey(), QStringLiteral("connectionSecurityFailed"));
    // The handshake failed before any HTTP request could reach the node.
    EXPECT_EQ(node_.requestCount(), 0);
    ASSERT_EQ(pinnedClosed_.size(), 1u);
    EXPECT_TRUE(*pinnedClosed_[0]);

    EXPECT_THROW((void)runToEnd(fetch(transport.get(), url("/hello"))), TlsHandshakeError);
    EXPECT_EQ(profile_.requestCount(), 2) << "a retired entry is discovered again";
    EXPECT_EQ(transport->openEntries(), 0);
}

// The connection drops after 1000 of 200000 bytes, so the status has already arrived and the
// failure belongs to the body. The transport must retire the entry for that too, and the next
// request discovers again.
TEST_F(OfficeTransportTest, ABodyFailingMidwayRetiresTheEntry)
{
    FakeReply dropped;
    dropped.body = QByteArray(200000, 'x');
    dropped.dropAfter = 1000;
    node_.route("GET", "/dropped", dropped);
    auto transport = makeTransport();
    EXPECT_THROW((void)runToEnd(fetch(transport.get(), url("/dropped"))), SocketError);
    ASSERT_EQ(pinnedClosed_.size(), 1u);
    EXPECT_TRUE(*pinnedClosed_[0]);
    EXPECT_EQ(transport->openEntries(), 0);

    EXPECT_EQ(runToEnd(fetch(transport.get(), url("/hello"))), "200 hello");
    EXPECT_EQ(profile_.requestCount(), 2);
}

TEST_F(OfficeTransportTest, ADiscoveryCompletingAfterCloseCreatesNoEntry)
{
    holdProfile_ = true;
    auto transport = makeTransport();
    auto pending = fetch(transport.get(), url("/hello"));
    // Waiting for the profile request makes sure that close() falls in the middle of a discovery,
    // and releasing the reply afterwards lets it complete against a closed transport.
    ASSERT_TRUE(processUntil([&] { return profile_.requestCount() == 1; }));
    transport->close();
    profile_.releaseAll();
    try {
        (void)runToEnd(std::move(pending));
        ADD_FAILURE() << "the request went on after close";
    } catch (const ClientError &error) {
        EXPECT_STREQ(error.what(), officeTransportClosed);
    }
    EXPECT_TRUE(pinnedClosed_.empty());
    EXPECT_EQ(transport->openEntries(), 0);
    EXPECT_EQ(node_.connectionsAccepted(), 0);
    EXPECT_EQ(failureOf<ClientError>(*transport, "/hello"), officeTransportClosed);
}

TEST_F(OfficeTransportTest, CloseEndsResponsesRunningOnPinnedClients)
{
    FakeReply stalled;
    stalled.body = QByteArray(1000, 'x');
    stalled.stallAfter = 10;
    node_.route("GET", "/stalled", stalled);
    auto transport = makeTransport();
    // The body stalls after 10 of 1000 bytes, so the response is still running when the transport
    // is closed. Reading it must then end with an error instead of waiting.
    auto response = runToEnd(transport->send(get(url("/stalled"))));
    transport->close();
    ASSERT_EQ(pinnedClosed_.size(), 1u);
    EXPECT_TRUE(*pinnedClosed_[0]);
    EXPECT_ANY_THROW((void)runToEnd(readAll(*response.body, 1 << 20)));
}

TEST_F(OfficeTransportTest, AnAbortedWaitLeavesTheDiscoveryToTheOriginsNextRequest)
{
    holdProfile_ = true;
    auto transport = makeTransport();
    HttpRequest request = get(url("/hello"));
    // Taken before the request is moved away; the copy still controls the same request.
    const AbortSignal abort = request.abort;
    auto aborted = transport->send(std::move(request));
    ASSERT_TRUE(processUntil([&] { return profile_.requestCount() == 1; }));
    abort.abort();
    try {
        (void)runToEnd(std::move(aborted));
        ADD_FAILURE() << "the aborted request went on";
    } catch (const ClientError &error) {
        EXPECT_STREQ(error.what(), "Request aborted");
    }
    // Joins the discovery that the aborted request began, so the profile count stays at one. The
    // node sees a single /hello because the aborted request was not sent on.
    auto next = fetch(transport.get(), url("/hello"));
    profile_.releaseAll();
    EXPECT_EQ(runToEnd(std::move(next)), "200 hello");
    EXPECT_EQ(profile_.requestCount(), 1);
    EXPECT_EQ(node_.requestCount("/hello"), 1);
}

TEST_F(OfficeTransportTest, AFailedDiscoveryLeavesNoEntryAndTheNextRequestDiscoversAgain)
{
    // Built up front and served later by a fixed reply. It is still valid then because this test
    // does not advance the clock.
    const QByteArray good = profileBytes(servedAt_.load());
    FakeReply refused;
    refused.status = 503;
    profile_.route("GET", officeProfilePath, refused);
    auto transport = makeTransport();
    EXPECT_EQ(failureOf<FormatError>(*transport, "/hello"), officeCertificateUnavailable);
    EXPECT_TRUE(pinnedClosed_.empty());

    FakeReply served;
    served.body = good;
    profile_.route("GET", officeProfilePath, served);
    EXPECT_EQ(runToEnd(fetch(transport.get(), url("/hello"))), "200 hello");
    EXPECT_EQ(profile_.requestCount(), 2);
}

} // namespace
} // namespace rarade::test
