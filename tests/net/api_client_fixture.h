#pragma once

#include "app/core/clock.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/net/session/token_vault.h"
#include "tests/support/fake_office_server.h"
#include "tests/support/recording_vault.h"
#include "tests/support/run_to_end.h"
#include "tests/support/started_client.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

// Shared pieces of the ApiClient tests: a vault that records (and may delay) its operations, a way
// to watch a request that is still running, and a fixture with a client over the fake server.
namespace rarade::test {

// The end of a request that the test watches while it runs.
struct Outcome {
    bool done = false;
    std::optional<Json> value;
    std::optional<ApiFailure> failure;
};
std::shared_ptr<Outcome> watch(Task<Json> task);
std::shared_ptr<Outcome> watch(Task<> task);

// The failure of a task that must fail with ApiFailure (the test fails otherwise).
ApiFailure failureOf(Task<Json> task);
ApiFailure failureOf(Task<> task);

Json parsed(const QByteArray &text);

class ApiClientTest : public ::testing::Test {
protected:
    // A client over the fake server's loopback address (not yet started).
    ApiClient &client(ApiClient::Options options = {});
    // A client started over a vault that points at the fake server, office "12345", with a token.
    ApiClient &signedIn(const QString &token = QStringLiteral("tok-1"), ApiClient::Options options = {});
    // The same at another server address.
    ApiClient &startAt(const QString &server, const QString &token, ApiClient::Options options = {});
    // Runs the event loop until the server has received n requests in all.
    bool arrived(int n)
    {
        return processUntil([this, n] { return server_.requestCount() >= n; });
    }
    QString serverAddress() const { return QString::fromLatin1(server_.baseUrl()); }

    void TearDown() override;

    ManualTime time_;
    // The gates' limits run on time the tests never advance, so the road's own limits show alone.
    ManualTime gateTime_;
    FakeOfficeServer server_;
    std::shared_ptr<RecordingVault> vault_ = std::make_shared<RecordingVault>();
    std::unique_ptr<ApiClient> client_;
};

} // namespace rarade::test
