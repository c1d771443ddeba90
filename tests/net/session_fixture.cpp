/*
 * Wires a vault, a libcurl transport, the API client, the resumption and the session around one
 * fake server, and keeps them in fixture members that a test can drive and inspect. start() builds
 * them anew and runs the client's initialization, so it must come before api() or signIn(). The
 * serve helpers set answers on the server, which outlives each session, and calls() and last()
 * read back what it recorded. Two manual clocks are shared with the code under test, time_ and
 * gateTime_.
 */
#include "tests/net/session_fixture.h"
// The session fixture (helpers only; the tests are in sign_in_test, app_session_test and
// work_activity_test).

#include "app/net/http/curl_transport.h"
#include "app/net/office/office_trust.h"
#include "tests/support/signed_office_identity.h"
#include "tests/support/test_signer.h"

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

namespace rarade::test {

namespace {

// The outcome is held by value, so it lives in the coroutine frame as long as the task runs. If
// the task throws, done stays false.
QCoro::Task<> observeBool(Task<bool> task, std::shared_ptr<BoolOutcome> outcome)
{
    auto value = co_await std::move(task);
    outcome->value = value;
    outcome->done = true;
}

} // namespace

std::shared_ptr<BoolOutcome> watchBool(Task<bool> task)
{
    auto outcome = std::make_shared<BoolOutcome>();
    (void)observeBool(std::move(task), outcome);
    return outcome;
}

SessionTest::SessionTest() = default;

void SessionTest::TearDown()
{
    // A test that never called start() has no session to dispose.
    if (session_) {
        session_->dispose();
        // Lets the closed gates finish what they still held.
        processUntil([] { return false; }, std::chrono::milliseconds(20));
    }
    session_.reset();
}

std::map<QString, QString> SessionTest::savedState(std::optional<QString> token) const
{
    std::map<QString, QString> entries {
        { QStringLiteral("host"), serverAddress() },
        { QStringLiteral("tenant"), QStringLiteral("12345") },
        { QStringLiteral("device"), deviceKeyValue },
        { QStringLiteral("installation_secret"), secretValue },
    };
    // Without a token the key is absent, not empty: the state of an installation nobody has signed
    // in to.
    if (token) {
        entries[QStringLiteral("token")] = *token;
    }
    return entries;
}

AppSession &SessionTest::start(std::map<QString, QString> entries, const QString &server)
{
    if (!server.isEmpty()) {
        entries[QStringLiteral("host")] = server;
    }
    vault_ = std::make_shared<RecordingVault>(std::move(entries));
    CurlTransport::Options transport;
    transport.trustedRootPem = TestCertificates::instance().caCertificatePem();
    transport.direct = true;

    OfficeIdentityOptions identity;
    identity.trust = OfficeTrustSettings { TestSigner::instance().publicKey(),
        QStringLiteral("platform.test"), QStringLiteral("offices.test") };
    identity.clock = &time_;
    identity.timers = &gateTime_;

    resumption_ = std::make_shared<SessionResumption>(
        SessionResumption::Options { .identity = identity, .clock = &time_, .timers = &time_ });
    ApiClient::Options options;
    options.client = std::make_unique<CurlTransport>(transport);
    options.clock = &time_;
    options.timers = &time_;
    options.transportTimers = &gateTime_;
    options.resumption = resumption_;
    auto api = std::make_unique<ApiClient>(vault_, std::move(options));
    // The client needs the resumption in its options and the resumption needs the client, so the
    // link back is made once both exist.
    resumption_->attach(*api);

    AppSession::Options sessionOptions;
    sessionOptions.signIn.identity = identity;
    sessionOptions.signIn.timers = &time_;
    // The serial is read from the fixture at each call, so a test can change hardwareSerial_ after
    // start() too.
    sessionOptions.signIn.hardwareSerial
        = [this]() -> Task<std::optional<QString>> { co_return std::optional<QString>(hardwareSerial_); };
    sessionOptions.driveInventory = [this]() -> Task<std::optional<Json>> {
        ++driveReads_;
        co_return std::optional<Json>(driveReport_);
    };
    sessionOptions.resumption = resumption_;
    sessionOptions.timers = &time_;
    session_ = std::make_unique<AppSession>(std::move(api), std::move(sessionOptions));
    runToEnd(session_->api().initialize());
    // Drops what start-up logged, so that a test sees the vault traffic of its own steps alone.
    vault_->log.clear();
    return *session_;
}

void SessionTest::serveIdentity(const QString &serial, const QString &officeId)
{
    serve("GET", officeIdentityPath, 200, signedOfficeIdentity(serverAddress(), serial, officeId));
}

void SessionTest::serve(const QByteArray &method, const QByteArray &path, int status, const QByteArray &body)
{
    FakeReply reply;
    reply.status = status;
    reply.headers = { { "Content-Type", "application/json" } };
    reply.body = body;
    server_.route(method, path, reply);
}

QStringList SessionTest::calls() const
{
    QStringList out;
    for (const FakeRequest &request : server_.requests()) {
        // Identity fetches are left out, so expected lists name the API calls alone.
        if (request.path != officeIdentityPath) {
            out << QString::fromLatin1(request.method + ' ' + request.path);
        }
    }
    return out;
}

Json SessionTest::bodyOf(const FakeRequest &request)
{
    return json::parse(request.body);
}

std::optional<FakeRequest> SessionTest::last(const QByteArray &path) const
{
    // The loop runs on after a match, so the latest request wins; a path never asked for gives
    // nullopt.
    std::optional<FakeRequest> found;
    for (const FakeRequest &request : server_.requests()) {
        if (request.path == path) {
            found = request;
        }
    }
    return found;
}

} // namespace rarade::test
