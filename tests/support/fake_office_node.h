#pragma once

#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/net/office/office_tls_bootstrap.h"
#include "app/net/office/office_transport.h"
#include "app/net/office/office_trust.h"
#include "tests/support/fake_office_server.h"
#include "tests/support/json_reply.h"
#include "tests/support/test_signer.h"

#include <nlohmann/json.hpp>

#include <QCryptographicHash>

#include <memory>

// An office's node on the office network, played by the fake server over real TLS on loopback: its
// public profile (plain HTTP, its own server), its signed office identity and its continuity grant,
// all signed with the tests' trust key, and an office transport that finds it. Loopback stands in
// for the office's private range, and the node's fixed port for the fake server's.
namespace rarade::test {

class FakeOfficeNode {
public:
    static inline const QString officeId = QStringLiteral("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0");
    static inline const QString officeHex = QStringLiteral("0f1e2d3c4b5a69788796a5b4c3d2e1f0");
    static inline const QString host = QStringLiteral("rarade-0f1e2d3c4b5a69788796a5b4c3d2e1f0.local");
    static inline const QString serial = QStringLiteral("12345");

    // The identity's window is a day around the clock's present time at construction. The node
    // serves the certificate its profile vouches for unless given another.
    explicit FakeOfficeNode(const Clock &clock, std::optional<TestCertificates::Leaf> served = std::nullopt)
        : node(served ? *served : TestCertificates::instance().selfSigned({ host }))
        , issuedAt_(clock.nowUtc().toSecsSinceEpoch())
    {
        FakeReply profile;
        profile.headers = { { "Content-Type", "application/json" } };
        profile.body = profileBytes();
        profile_.route("GET", officeProfilePath, profile);
        FakeReply identity;
        identity.headers = { { "Content-Type", "application/json" } };
        identity.body = QByteArray::fromStdString(signedIdentity().dump());
        node.route("GET", "/api/v1/registration/identity", identity);
        serveGrant(grantDocument(grantPayload()));
        node.route("GET", "/api/v1/zeziv/office-library/status", jsonReply(R"({"ready":true})"));
    }

    static OfficeTrustSettings trust()
    {
        OfficeTrustSettings settings = OfficeTrustSettings::builtIn();
        settings.officeTrustKey = TestSigner::instance().publicKey();
        return settings;
    }

    quint16 port() const { return node.port(); }
    QString origin() const
    {
        return QStringLiteral("https://") + host + QLatin1Char(':') + QString::number(port());
    }
    static QString publicOrigin()
    {
        return QStringLiteral("https://rarade-") + officeHex + QStringLiteral(".offices.rarade.om");
    }
    // The office's canonical address on the platform's endpoint: the server a client is configured with.
    static QString server() { return QStringLiteral("https://api.rarade.om/offices/") + officeId; }

    // A payload that passes every check.
    Json grantPayload() const
    {
        return Json { { "schema", 1 }, { "office_id", json::toStd(officeId) },
            { "local_origin", json::toStd(origin()) }, { "local_node_id", "node-1" },
            { "cloud_origin", json::toStd(publicOrigin()) } };
    }

    // The continuity identity document: the payload signed over signedText (default: its canonical
    // form, which is what the office signs), role "local" and the node id the payload names.
    static Json grantDocument(const Json &payload, const std::optional<QByteArray> &signedText = std::nullopt)
    {
        QByteArray message("RARADE_OFFICE_CONTINUITY_V1");
        message.append('\0');
        message.append(signedText ? *signedText : json::canonical(payload));
        const QByteArray signature = TestSigner::instance().sign(message);
        const Json *nodeId = json::find(payload, "local_node_id");
        return Json { { "role", "local" }, { "node_id", nodeId ? *nodeId : Json() },
            { "grant", { { "payload", payload }, { "signature", signature.toBase64().toStdString() } } } };
    }

    void serveGrant(const Json &document)
    {
        node.route("GET", "/api/v1/continuity/identity", jsonReply(document));
    }

    // An office transport that finds this node: the lookup answers 127.0.0.1, which the private-peer
    // policy admits, and the profile is asked on its own server's port.
    std::unique_ptr<HttpTransport> transport(const Clock &clock) const
    {
        OfficeTransport::Options options;
        options.bootstrap.trust = trust();
        options.bootstrap.clock = &clock;
        options.bootstrap.lookup = [](QString) { return loopbackLookup(); };
        options.bootstrap.privatePeer = [](const QHostAddress &address) {
            return address == QHostAddress(QStringLiteral("127.0.0.1"));
        };
        const quint16 profilePort = profile_.port();
        options.bootstrap.profilePort = [profilePort](quint16) { return profilePort; };
        options.clock = &clock;
        return std::make_unique<OfficeTransport>(std::move(options));
    }

    FakeOfficeServer node;

private:
    static Task<QList<QHostAddress>> loopbackLookup()
    {
        co_return QList<QHostAddress> { QHostAddress(QStringLiteral("127.0.0.1")) };
    }

    static QByteArray derOf(const QByteArray &pem)
    {
        QByteArray body = pem;
        body.replace("-----BEGIN CERTIFICATE-----", "").replace("-----END CERTIFICATE-----", "");
        return QByteArray::fromBase64(body.simplified().replace(' ', ""));
    }

    Json signedIdentity() const
    {
        const QByteArray digest = QCryptographicHash::hash(derOf(pem_), QCryptographicHash::Sha256).toHex();
        const Json claims
            = { { "schema", 1 }, { "serial", json::toStd(serial) }, { "origin", json::toStd(origin()) },
                  { "office_id", json::toStd(officeId) }, { "expires_at", issuedAt_ + 86400 },
                  { "not_before", issuedAt_ - 86400 }, { "certificate_sha256", digest.toStdString() } };
        const QByteArray payload = QByteArray::fromStdString(claims.dump());
        return Json { { "payload", payload.toBase64().toStdString() },
            { "signature", TestSigner::instance().sign(payload).toBase64().toStdString() } };
    }

    QByteArray profileBytes() const
    {
        const Json profile = { { "schema", 1 }, { "identity", signedIdentity() },
            { "certificate_pem", pem_.toStdString() } };
        return QByteArray::fromStdString(profile.dump());
    }

    qint64 issuedAt_;
    FakeOfficeServer profile_ { FakeOfficeServer::Mode::Http };
    QByteArray pem_ = TestCertificates::instance().selfSigned({ host }).certificatePem;
};

} // namespace rarade::test
