#include "app/net/office/office_tls_bootstrap.h"

#include "app/core/errors.h"
#include "app/net/session/office_identity.h"
#include "tests/support/fake_office_server.h"
#include "tests/support/run_to_end.h"
#include "tests/support/test_signer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QCryptographicHash>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

namespace rarade::test {
namespace {

const QString officeHex = QStringLiteral("0f1e2d3c4b5a69788796a5b4c3d2e1f0");
const QString officeId = QStringLiteral("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0");
const QString nodeHost = QStringLiteral("rarade-") + officeHex + QStringLiteral(".local");
constexpr quint16 nodePort = 8443;
const QString nodeAddress = QStringLiteral("https://") + nodeHost + QStringLiteral(":8443");

QByteArray derOf(const QByteArray &pem)
{
    QByteArray body = pem;
    body.replace("-----BEGIN CERTIFICATE-----", "").replace("-----END CERTIFICATE-----", "");
    return QByteArray::fromBase64(body.simplified().replace(' ', ""));
}

QByteArray pemOf(const QByteArray &der)
{
    QByteArray out = "-----BEGIN CERTIFICATE-----\n";
    const QByteArray base64 = der.toBase64();
    for (qsizetype at = 0; at < base64.size(); at += 64) {
        out += base64.mid(at, 64) + '\n';
    }
    return out + "-----END CERTIFICATE-----\n";
}

// The parts of one public profile, each of which a case may spoil before it is served.
struct ProfileParts {
    nlohmann::ordered_json claims;
    QByteArray pem;
    nlohmann::ordered_json profile; // built from claims and pem when left null
};

nlohmann::ordered_json signedIdentity(const nlohmann::ordered_json &claims)
{
    const QByteArray payload = QByteArray::fromStdString(claims.dump());
    return { { "payload", payload.toBase64().toStdString() },
        { "signature", TestSigner::instance().sign(payload).toBase64().toStdString() } };
}

QByteArray serialized(ProfileParts parts)
{
    if (parts.profile.is_null()) {
        parts.profile = { { "schema", 1 }, { "identity", signedIdentity(parts.claims) },
            { "certificate_pem", parts.pem.toStdString() } };
    }
    return QByteArray::fromStdString(parts.profile.dump());
}

// Answers every connection with one fixed HTTP answer; counts the connections it accepted.
class RawProfileListener {
public:
    RawProfileListener(const QHostAddress &address, quint16 port, QByteArray body)
    {
        const QByteArray answer = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        QObject::connect(&server_, &QTcpServer::newConnection, [this, answer] {
            while (QTcpSocket *socket = server_.nextPendingConnection()) {
                ++accepted_;
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, answer] {
                    if (socket->readAll().contains("\r\n\r\n")) {
                        socket->write(answer);
                        socket->disconnectFromHost();
                    }
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        listening_ = server_.listen(address, port);
    }
    bool listening() const { return listening_; }
    int accepted() const { return accepted_; }

private:
    QTcpServer server_;
    bool listening_ = false;
    int accepted_ = 0;
};

class OfficeTlsBootstrapTest : public ::testing::Test {
public:
    OfficeTlsBootstrapTest()
    {
        certificatePem_ = TestCertificates::instance().selfSigned({ nodeHost }).certificatePem;
        addresses_ = { QHostAddress(QStringLiteral("127.0.0.1")) };
    }

    ProfileParts goodParts() const
    {
        const qint64 now = time_.nowUtc().toSecsSinceEpoch();
        const QByteArray digest
            = QCryptographicHash::hash(derOf(certificatePem_), QCryptographicHash::Sha256).toHex();
        ProfileParts parts;
        parts.claims = { { "schema", 1 }, { "serial", "12345" }, { "origin", nodeAddress.toStdString() },
            { "office_id", officeId.toStdString() }, { "expires_at", now + 86400 },
            { "not_before", now - 3600 }, { "certificate_sha256", digest.toStdString() } };
        parts.pem = certificatePem_;
        return parts;
    }

    void serveProfile(const QByteArray &bytes)
    {
        FakeReply reply;
        reply.headers = { { "Content-Type", "application/json" } };
        reply.body = bytes;
        profileServer_.route("GET", officeProfilePath, reply);
    }

    OfficeTlsBootstrap::Options options()
    {
        OfficeTlsBootstrap::Options options;
        options.trust = OfficeTrustSettings::builtIn();
        options.trust.officeTrustKey = trustKey_;
        options.clock = &time_;
        options.lookup = [this](QString host) { return answerLookup(this, std::move(host)); };
        // On loopback, the test's own addresses stand in for the office's private ones.
        options.privatePeer = [this](const QHostAddress &address) {
            return address.isLoopback() && address.protocol() == QAbstractSocket::IPv4Protocol
                && !outsidePrivateRanges_.contains(address);
        };
        const quint16 profilePort = profileServer_.port();
        options.profilePort
            = [profilePort](quint16 port) { return port == nodePort ? profilePort : quint16(0); };
        return options;
    }

    static Task<QList<QHostAddress>> answerLookup(OfficeTlsBootstrapTest *test, QString host)
    {
        test->lookedUp_.append(host);
        co_return QList<QHostAddress>(test->addresses_);
    }

    // The format error's code a discovery of address ends with, or "trust" when it succeeded.
    std::string outcome(const QString &address = nodeAddress)
    {
        OfficeTlsBootstrap bootstrap(options());
        try {
            trust_ = runToEnd(bootstrap.discover(address));
            return "trust";
        } catch (const FormatError &error) {
            return error.what();
        }
    }

    ManualTime time_;
    FakeOfficeServer profileServer_ { FakeOfficeServer::Mode::Http };
    QByteArray certificatePem_;
    QString trustKey_ = TestSigner::instance().publicKey();
    QList<QHostAddress> addresses_;
    QList<QHostAddress> outsidePrivateRanges_;
    QStringList lookedUp_;
    std::optional<OfficeTlsTrust> trust_;
};

TEST_F(OfficeTlsBootstrapTest, AnAcceptedProfileGivesItsCertificateAddressAndExpiry)
{
    serveProfile(serialized(goodParts()));
    ASSERT_EQ(outcome(), "trust");
    EXPECT_EQ(trust_->certificatePem, certificatePem_);
    EXPECT_EQ(trust_->address, QHostAddress(QStringLiteral("127.0.0.1")));
    EXPECT_EQ(trust_->expiresAt, time_.nowUtc().addSecs(86400));
    EXPECT_EQ(lookedUp_, QStringList { nodeHost });
    const auto requests = profileServer_.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].header("accept"), QByteArray("application/json"));
}

TEST_F(OfficeTlsBootstrapTest, RefusedProfilesEndInCertificateUnavailable)
{
    struct Case {
        const char *name;
        std::function<void(ProfileParts &, qint64 now)> spoil;
        const char *expected;
    };
    const auto resetProfile = [](ProfileParts &parts) {
        parts.profile = { { "schema", 1 }, { "identity", signedIdentity(parts.claims) },
            { "certificate_pem", parts.pem.toStdString() } };
    };
    const std::vector<Case> cases = {
        { "a fourth key",
            [&](ProfileParts &parts, qint64) {
                resetProfile(parts);
                parts.profile["note"] = "extra";
            },
            officeCertificateUnavailable },
        { "schema written as 1.0",
            [&](ProfileParts &parts, qint64) {
                resetProfile(parts);
                parts.profile["schema"] = 1.0;
            },
            officeCertificateUnavailable },
        { "schema 2",
            [&](ProfileParts &parts, qint64) {
                resetProfile(parts);
                parts.profile["schema"] = 2;
            },
            officeCertificateUnavailable },
        { "a certificate one byte off its signed digest",
            [](ProfileParts &parts, qint64) {
                QByteArray der = derOf(parts.pem);
                der[der.size() - 1] = char(der[der.size() - 1] ^ 0x01);
                parts.pem = pemOf(der);
            },
            officeCertificateUnavailable },
        { "expires 366 days and a second ahead",
            [](ProfileParts &parts, qint64 now) { parts.claims["expires_at"] = now + 366 * 86400 + 1; },
            officeCertificateUnavailable },
        { "expires exactly 366 days ahead",
            [](ProfileParts &parts, qint64 now) { parts.claims["expires_at"] = now + 366 * 86400; },
            "trust" },
        { "another office's office_id",
            [](ProfileParts &parts, qint64) {
                parts.claims["office_id"] = "aaaaaaaa-4b5a-6978-8796-a5b4c3d2e1f0";
            },
            officeCertificateUnavailable },
        { "office_id in upper case",
            [](ProfileParts &parts, qint64) {
                parts.claims["office_id"] = "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0";
            },
            officeCertificateUnavailable },
        { "serial 00000", [](ProfileParts &parts, qint64) { parts.claims["serial"] = "00000"; },
            officeCertificateUnavailable },
        { "an identity signed for another origin",
            [](ProfileParts &parts, qint64) {
                parts.claims["origin"] = "https://rarade-" + officeHex.toStdString() + ".local:9443";
            },
            officeCertificateUnavailable },
        { "text after the certificate block", [](ProfileParts &parts, qint64) { parts.pem += "garbage\n"; },
            officeCertificateUnavailable },
        { "white space around the certificate block",
            [](ProfileParts &parts, qint64) { parts.pem = "\n  " + parts.pem + "\r\n"; }, "trust" },
        { "a profile larger than 16384 bytes",
            [&](ProfileParts &parts, qint64) {
                resetProfile(parts);
                parts.profile["certificate_pem"] = (parts.pem + QByteArray(17000, ' ')).toStdString();
            },
            officeCertificateUnavailable },
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        ProfileParts parts = goodParts();
        row.spoil(parts, time_.nowUtc().toSecsSinceEpoch());
        serveProfile(serialized(parts));
        EXPECT_EQ(outcome(), std::string(row.expected));
    }
}

TEST_F(OfficeTlsBootstrapTest, AddressesAndKeysThatCannotBeDiscoveredFailBeforeAnyLookup)
{
    serveProfile(serialized(goodParts()));
    const QString hostUpper = QStringLiteral("RARADE-") + officeHex.toUpper() + QStringLiteral(".LOCAL");
    struct Case {
        QString address;
        const char *expected;
    };
    const std::vector<Case> cases = {
        { QStringLiteral("https://") + nodeHost, officeAddressInvalid },
        { QStringLiteral("https://") + nodeHost + QStringLiteral(":443"), officeAddressInvalid },
        { QStringLiteral("http://") + nodeHost + QStringLiteral(":8443"), officeAddressInvalid },
        { QStringLiteral("https://") + nodeHost + QStringLiteral(":1023"), officeAddressInvalid },
        { QStringLiteral("https://") + nodeHost + QStringLiteral(":65535"), officeAddressInvalid },
        { QStringLiteral("https://rarade-abc.local:8443"), officeAddressInvalid },
        { QStringLiteral("https://") + nodeHost + QStringLiteral(".example:8443"), officeAddressInvalid },
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.address.toStdString());
        EXPECT_EQ(outcome(row.address), std::string(row.expected));
    }
    EXPECT_TRUE(lookedUp_.isEmpty());
    EXPECT_EQ(profileServer_.requestCount(), 0);

    // Parsing lower-cases a typed host name, which is then managed.
    EXPECT_EQ(outcome(QStringLiteral("https://") + hostUpper + QStringLiteral(":8443/clients")), "trust");

    for (const QString &key : { QStringLiteral("c2hvcnQ="), QStringLiteral("not base64!") }) {
        trustKey_ = key;
        EXPECT_EQ(outcome(), std::string(officeTrustNotConfigured));
    }
}

TEST_F(OfficeTlsBootstrapTest, CandidatesAreAtMostSixDistinctPrivateAddressesTriedInOrder)
{
    serveProfile(serialized(goodParts()));
    const auto loopback = [](int last) { return QHostAddress(QStringLiteral("127.0.0.%1").arg(last)); };
    QList<QHostAddress> silent; // nothing listens there: each is refused at once
    for (int last = 2; last <= 7; ++last) {
        silent.append(loopback(last));
    }
    struct Case {
        const char *name;
        QList<QHostAddress> addresses;
        QList<QHostAddress> outside;
        const char *expected;
        int profileRequests;
    };
    const std::vector<Case> cases = {
        { "the serving address as the sixth candidate", silent.mid(0, 5) + QList { loopback(1) }, {}, "trust",
            1 },
        { "the serving address as the seventh is never tried", silent + QList { loopback(1) }, {},
            officeCertificateUnavailable, 0 },
        { "repeats count once",
            QList { loopback(2), loopback(2), loopback(2), loopback(2), loopback(2), loopback(2), loopback(2),
                loopback(1) },
            {}, "trust", 1 },
        { "an address outside the private ranges is never contacted", QList { loopback(1) },
            QList { loopback(1) }, officeCertificateUnavailable, 0 },
        { "no candidates", {}, {}, officeCertificateUnavailable, 0 },
    };
    int before = 0;
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        addresses_ = row.addresses;
        outsidePrivateRanges_ = row.outside;
        EXPECT_EQ(outcome(), std::string(row.expected));
        EXPECT_EQ(profileServer_.requestCount() - before, row.profileRequests);
        before = profileServer_.requestCount();
    }
    EXPECT_EQ(profileServer_.connectionsAccepted(), 2);
}

TEST_F(OfficeTlsBootstrapTest, ARejectedProfileMovesOnToTheNextAddress)
{
    serveProfile(serialized(goodParts()));
    ProfileParts otherOffice = goodParts();
    otherOffice.claims["office_id"] = "aaaaaaaa-4b5a-6978-8796-a5b4c3d2e1f0";
    RawProfileListener rejected(
        QHostAddress(QStringLiteral("127.0.0.2")), profileServer_.port(), serialized(otherOffice));
    ASSERT_TRUE(rejected.listening());
    addresses_ = { QHostAddress(QStringLiteral("127.0.0.2")), QHostAddress(QStringLiteral("127.0.0.1")) };

    ASSERT_EQ(outcome(), "trust");
    EXPECT_EQ(rejected.accepted(), 1);
    EXPECT_EQ(profileServer_.requestCount(), 1);
    EXPECT_EQ(trust_->address, QHostAddress(QStringLiteral("127.0.0.1")));
}

TEST_F(OfficeTlsBootstrapTest, ProfileFetchRefusesWhatItMustNotReadAndClosesItsClient)
{
    // The limits run on hand-driven time: on a loaded machine a fetch that should succeed may take
    // longer than a real 500 ms.
    OfficeTlsBootstrap::Options manual = options();
    manual.timers = &time_;
    OfficeTlsBootstrap bootstrap(std::move(manual));
    const QHostAddress local(QStringLiteral("127.0.0.1"));
    const auto failure = [&](const QHostAddress &address, quint16 port, bool late = false) -> std::string {
        try {
            const int before = profileServer_.requestCount();
            auto fetch = bootstrap.fetchPublicProfile(address, port, std::chrono::milliseconds(500));
            if (late) {
                EXPECT_TRUE(processUntil([&] { return profileServer_.requestCount() > before; }));
                time_.advance(std::chrono::milliseconds(499));
                EXPECT_TRUE(processUntil([&] { return profileServer_.openConnections() == 1; }));
                time_.advance(std::chrono::milliseconds(1));
            }
            (void)runToEnd(std::move(fetch));
            return "fetched";
        } catch (const FormatError &error) {
            return error.what();
        } catch (const SocketError &error) {
            return error.what();
        }
    };
    struct Case {
        const char *name;
        FakeReply reply;
        std::string expected;
    };
    FakeReply notFound;
    notFound.status = 404;
    FakeReply announcedTooLong;
    announcedTooLong.headers = { { "Content-Length", "16385" } };
    announcedTooLong.body = QByteArray(16385, 'x');
    FakeReply chunkedTooLong;
    chunkedTooLong.chunked = true;
    chunkedTooLong.body = QByteArray(16385, 'x');
    FakeReply late;
    late.holdUntilReleased = true;
    FakeReply exact;
    exact.body = QByteArray(16384, 'x');
    const std::vector<Case> cases = {
        { "status 404", notFound, officeProfileUnavailable },
        { "16385 bytes announced", announcedTooLong, officeProfileUnavailable },
        { "16385 bytes read", chunkedTooLong, officeProfileTooLarge },
        { "headers later than the response limit", late, officeProfileTimedOut },
        { "16384 bytes", exact, "fetched" },
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        profileServer_.route("GET", officeProfilePath, row.reply);
        EXPECT_EQ(failure(local, profileServer_.port(), row.reply.holdUntilReleased), row.expected);
        EXPECT_TRUE(processUntil([&] { return profileServer_.openConnections() == 0; }));
        profileServer_.releaseAll();
    }
    EXPECT_EQ(failure(local, 1024), officeAddressInvalid);
    outsidePrivateRanges_ = { local };
    EXPECT_EQ(failure(local, profileServer_.port()), officeAddressInvalid);
    EXPECT_EQ(profileServer_.requestCount(), int(cases.size()));
}

Task<QList<QHostAddress>> answerAfter(Completion<QList<QHostAddress>> answer)
{
    co_return co_await answer;
}

TEST_F(OfficeTlsBootstrapTest, TheDefaultLookupKeepsTheSystemsPrivatePeersAndCountsAnOverrunAsEmpty)
{
    LanDiscovery::Options lan;
    lan.interfaces = []() -> QList<OfficeInterface> { throw StateError("no interfaces in this test"); };
    Completion<QList<QHostAddress>> systemAnswer;
    OfficeTlsBootstrap::Options options;
    options.timers = &time_;
    options.discovery = std::make_shared<LanDiscovery>(lan);
    options.systemLookup = [&](QString host) {
        lookedUp_.append(host);
        return answerAfter(systemAnswer);
    };
    OfficeTlsBootstrap bootstrap(options);

    auto answered = bootstrap.lookup(nodeHost);
    systemAnswer.complete({ QHostAddress(QStringLiteral("8.8.8.8")), QHostAddress(QStringLiteral("10.1.2.3")),
        QHostAddress(QStringLiteral("127.0.0.1")), QHostAddress(QStringLiteral("100.64.0.1")),
        QHostAddress(QStringLiteral("192.168.1.9")), QHostAddress(QStringLiteral("::ffff:10.0.0.1")) });
    EXPECT_EQ(runToEnd(std::move(answered)),
        (QList { QHostAddress(QStringLiteral("10.1.2.3")), QHostAddress(QStringLiteral("192.168.1.9")) }));
    EXPECT_EQ(lookedUp_, QStringList { nodeHost });

    systemAnswer = {};
    auto silent = bootstrap.lookup(nodeHost);
    time_.advance(OfficeTlsBootstrap::systemLookupLimit);
    EXPECT_TRUE(runToEnd(std::move(silent)).isEmpty());
    systemAnswer.complete({}); // ends the abandoned lookup
}

TEST_F(OfficeTlsBootstrapTest, ALookupOverrunningThreeSecondsFailsTheDiscoveryWithATimeOut)
{
    Completion<QList<QHostAddress>> lateAnswer;
    OfficeTlsBootstrap::Options hanging = options();
    hanging.timers = &time_;
    hanging.lookup = [lateAnswer](QString) { return answerAfter(lateAnswer); };
    OfficeTlsBootstrap bootstrap(hanging);
    auto discovery = bootstrap.discover(nodeAddress);
    time_.advance(OfficeTlsBootstrap::lookupLimit - std::chrono::milliseconds(1));
    EXPECT_EQ(time_.pendingTimers(), 1);
    time_.advance(std::chrono::milliseconds(1));
    EXPECT_THROW((void)runToEnd(std::move(discovery)), TimeoutError);
    EXPECT_EQ(profileServer_.requestCount(), 0);
    lateAnswer.complete({}); // ends the abandoned lookup
}

} // namespace
} // namespace rarade::test
