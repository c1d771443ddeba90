#pragma once

#include "app/core/clock.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/net/session/session_resumption.h"
#include "tests/net/api_client_fixture.h"
#include "tests/support/fake_office_server.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>

// A session over the fake office server on loopback TLS, with a signed office identity under a
// trust key the tests make, the saved-session resumption in the road, and hand-driven time.
namespace rarade::test {

// The end of a Task<bool> the test watches while it runs.
struct BoolOutcome {
    bool done = false;
    bool value = false;
};
std::shared_ptr<BoolOutcome> watchBool(Task<bool> task);

class SessionTest : public ::testing::Test {
public:
    SessionTest();
    void TearDown() override;

    // The vault of a started installation at the fake server, office "12345", with the token.
    std::map<QString, QString> savedState(std::optional<QString> token = QStringLiteral("tok-1")) const;
    // Builds the session over a vault holding entries and runs the client's start-up (not restore).
    AppSession &start(std::map<QString, QString> entries, const QString &server = {});
    ApiClient &api() { return session_->api(); }
    SignIn &signIn() { return session_->signIn(); }

    QString serverAddress() const { return QString::fromLatin1(server_.baseUrl()); }
    // The signed identity of the fake server with this serial (and office id).
    void serveIdentity(
        const QString &serial = QStringLiteral("12345"), const QString &officeId = defaultOfficeId);
    void serve(const QByteArray &method, const QByteArray &path, int status, const QByteArray &body);
    // Answers "/auth/resume" with "resumed".
    void serveResumed() { serve("POST", "/api/v1/auth/resume", 200, R"({"status":"resumed"})"); }
    // "METHOD /path" of every request after the identity fetches, in order of arrival.
    QStringList calls() const;
    int count(const QByteArray &path) const { return server_.requestCount(path); }
    bool arrived(const QByteArray &path, int n)
    {
        return processUntil([&] { return server_.requestCount(path) >= n; });
    }
    // A request body as JSON.
    static Json bodyOf(const FakeRequest &request);
    std::optional<FakeRequest> last(const QByteArray &path) const;

    static inline const QString defaultOfficeId = QStringLiteral("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0");

    ManualTime time_;
    // The gates' and the identity fetch's own limits run on time the tests never advance.
    ManualTime gateTime_;
    FakeOfficeServer server_ { FakeOfficeServer::Mode::Https };
    std::shared_ptr<RecordingVault> vault_;
    std::shared_ptr<SessionResumption> resumption_;
    std::optional<QString> hardwareSerial_ = QStringLiteral("SER-42");
    std::optional<Json> driveReport_;
    int driveReads_ = 0;
    std::unique_ptr<AppSession> session_;
};

} // namespace rarade::test
