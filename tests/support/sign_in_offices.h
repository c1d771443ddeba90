#pragma once

#include "app/core/clock.h"
#include "app/net/api/api_client.h"
#include "app/net/http/curl_transport.h"
#include "app/net/office/office_trust.h"
#include "app/net/session/app_session.h"
#include "app/net/session/office_identity.h"
#include "tests/support/fake_office_server.h"
#include "tests/support/json_reply.h"
#include "tests/support/recording_vault.h"
#include "tests/support/run_to_end.h"
#include "tests/support/signed_office_identity.h"
#include "tests/support/started_client.h"
#include "tests/support/test_signer.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>

// The servers a sign-in meets, all on loopback TLS under the test CA: the platform's office
// directory ("platform.test"), the office of number 12345 (reached at its public host in the
// offices' zone through a connect-to entry, or at its LAN addresses https://127.0.0.1:<port> and
// https://localhost:<port>), and another office, 54321. Every office answers its signed identity for
// the address it was asked at. A session over an unbound client with a started installation
// identity signs in through them.
namespace rarade::test {

class SignInOffices {
public:
    static inline const QString officeId = QStringLiteral("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0");
    static inline const QString publicHostName
        = QStringLiteral("rarade-0f1e2d3c4b5a69788796a5b4c3d2e1f0.offices.test");

    static QString publicHost() { return QStringLiteral("https://") + publicHostName; }
    static OfficeTrustSettings trust()
    {
        return { TestSigner::instance().publicKey(), QStringLiteral("platform.test"),
            QStringLiteral("offices.test") };
    }

    SignInOffices()
    {
        serveIdentity(office, QStringLiteral("12345"));
        serveIdentity(other, QStringLiteral("54321"));
        serveDirectory(directoryAnswer());
    }

    // The office's signed identity for whichever of its addresses was asked.
    static void serveIdentity(FakeOfficeServer &server, const QString &serial)
    {
        server.route("GET", officeIdentityPath, [serial](const FakeRequest &request) {
            const QString origin
                = QStringLiteral("https://") + QString::fromLatin1(request.header("Host").value_or(""));
            return FakeReply { .headers = { { "Content-Type", "application/json" } },
                .body = signedOfficeIdentity(origin, serial, officeId) };
        });
    }

    // The directory's answer for office 12345: ready, at its public host.
    static Json directoryAnswer()
    {
        return Json { { "state", "ready" }, { "serial", "12345" }, { "office_id", json::toStd(officeId) },
            { "host", json::toStd(publicHost()) } };
    }
    void serveDirectory(const Json &answer, int status = 200)
    {
        platform.route("POST", "/api/v1/office-server/resolve", jsonReply(answer, status));
    }

    QString lanAddress() const { return QStringLiteral("https://127.0.0.1:%1").arg(office.port()); }
    QString lanName() const { return QStringLiteral("https://localhost:%1").arg(office.port()); }
    QString otherAddress() const { return QStringLiteral("https://127.0.0.1:%1").arg(other.port()); }

    OfficeIdentityOptions identity()
    {
        OfficeIdentityOptions options;
        options.trust = trust();
        options.clock = &time;
        options.timers = &limits;
        return options;
    }

    // The client's vault: a started installation, unbound unless entries say otherwise.
    std::map<QString, QString> installation() const
    {
        return { { QStringLiteral("device"), deviceKeyValue },
            { QStringLiteral("installation_secret"), secretValue } };
    }

    // A session over a client whose transport reaches the three servers, started; adjust may add to
    // the session's options (an owner provisioner, a discovery).
    std::unique_ptr<AppSession> session(std::map<QString, QString> entries, bool loopbackReview = false,
        const std::function<void(AppSession::Options &)> &adjust = nullptr)
    {
        vault = std::make_shared<RecordingVault>(std::move(entries));
        CurlTransport::Options transport;
        transport.trustedRootPem = TestCertificates::instance().caCertificatePem();
        transport.direct = true;
        transport.connectTo = { platform.connectToFrom(QStringLiteral("platform.test")),
            office.connectToFrom(publicHostName) };
        ApiClient::Options client;
        client.client = std::make_unique<CurlTransport>(transport);
        client.clock = &time;
        client.timers = &time;
        client.transportTimers = &limits;
        client.loopbackDeviceReview = loopbackReview;
        AppSession::Options options;
        options.signIn.identity = identity();
        options.signIn.timers = &time;
        options.signIn.hardwareSerial = []() -> Task<std::optional<QString>> { co_return std::nullopt; };
        options.driveInventory = []() -> Task<std::optional<Json>> { co_return std::nullopt; };
        options.timers = &time;
        if (adjust) {
            adjust(options);
        }
        auto made = std::make_unique<AppSession>(
            std::make_unique<ApiClient>(vault, std::move(client)), std::move(options));
        runToEnd(made->api().initialize());
        vault->log.clear();
        return made;
    }

    // Signs the office in: "/auth/login" answers this, "/auth/me" this principal.
    void serveSignIn(
        const Json &answer, const Json &principal = Json { { "user", { { "id", 7 }, { "name", "Salma" } } } })
    {
        office.route("POST", "/api/v1/auth/login", jsonReply(answer));
        office.route("GET", "/api/v1/auth/me", jsonReply(principal));
    }

    // The request bodies sent to this path of the office, in order.
    std::vector<Json> bodiesTo(const QByteArray &path) const
    {
        std::vector<Json> bodies;
        for (const FakeRequest &request : office.requests()) {
            if (request.path == path) {
                bodies.push_back(json::parse(request.body));
            }
        }
        return bodies;
    }

    FakeOfficeServer platform { FakeOfficeServer::Mode::Https, { QStringLiteral("platform.test") } };
    FakeOfficeServer office { FakeOfficeServer::Mode::Https,
        { QStringLiteral("localhost"), publicHostName } };
    FakeOfficeServer other { FakeOfficeServer::Mode::Https, { QStringLiteral("localhost") } };
    // The client's and the identity's clock, and the network limits (never advanced).
    ManualTime time;
    ManualTime limits;
    std::shared_ptr<RecordingVault> vault;
};

} // namespace rarade::test
