/*
 * Turns running tasks into results a test can inspect and builds the client that runs them. watch
 * starts an observer coroutine and returns the Outcome it fills in; failureOf does the same and
 * then turns the event loop until the end is reached. startAt fills the vault, builds the client
 * and initializes it, in that order, because initialization takes its session from the vault.
 */
#include "tests/net/api_client_fixture.h"
// The fixture of the ApiClient tests (helpers only; the tests are in the other api_client_*_test files).

#include "app/core/json.h"

namespace rarade::test {

namespace {

// The coroutine holds its own share of the outcome, so the record survives a test that drops its
// pointer early. An exception other than ApiFailure skips the last line and leaves done false.
QCoro::Task<> observe(Task<Json> task, std::shared_ptr<Outcome> outcome)
{
    try {
        auto value = co_await std::move(task);
        outcome->value = std::move(value);
    } catch (const ApiFailure &failure) {
        outcome->failure = failure;
    }
    outcome->done = true;
}

QCoro::Task<> observeVoid(Task<> task, std::shared_ptr<Outcome> outcome)
{
    try {
        co_await std::move(task);
        // A task without a result still sets value, so that success can be told from failure.
        outcome->value = Json::object();
    } catch (const ApiFailure &failure) {
        outcome->failure = failure;
    }
    outcome->done = true;
}

ApiFailure finished(const std::shared_ptr<Outcome> &outcome)
{
    EXPECT_TRUE(processUntil([&] { return outcome->done; }));
    if (outcome->failure) {
        return *outcome->failure;
    }
    ADD_FAILURE() << "expected an ApiFailure";
    return ApiFailure(QStringLiteral("<no failure>"));
}

} // namespace

std::shared_ptr<Outcome> watch(Task<Json> task)
{
    auto outcome = std::make_shared<Outcome>();
    (void)observe(std::move(task), outcome);
    return outcome;
}

std::shared_ptr<Outcome> watch(Task<> task)
{
    auto outcome = std::make_shared<Outcome>();
    (void)observeVoid(std::move(task), outcome);
    return outcome;
}

ApiFailure failureOf(Task<Json> task)
{
    return finished(watch(std::move(task)));
}

ApiFailure failureOf(Task<> task)
{
    return finished(watch(std::move(task)));
}

Json parsed(const QByteArray &text)
{
    return json::parse(text);
}

ApiClient &ApiClientTest::client(ApiClient::Options options)
{
    if (!options.clock) {
        options.clock = &time_;
    }
    if (!options.timers) {
        options.timers = &time_;
    }
    if (!options.transportTimers) {
        options.transportTimers = &gateTime_;
    }
    // A second call destroys the former client, and references returned for it dangle.
    client_ = std::make_unique<ApiClient>(vault_, std::move(options));
    return *client_;
}

ApiClient &ApiClientTest::signedIn(const QString &token, ApiClient::Options options)
{
    return startAt(serverAddress(), token, std::move(options));
}

ApiClient &ApiClientTest::startAt(const QString &server, const QString &token, ApiClient::Options options)
{
    vault_->inner = MemoryVault({
        { QStringLiteral("host"), server },
        { QStringLiteral("tenant"), QStringLiteral("12345") },
        { QStringLiteral("device"), deviceKeyValue },
        { QStringLiteral("installation_secret"), secretValue },
        { QStringLiteral("token"), token },
    });
    auto &api = client(std::move(options));
    runToEnd(api.initialize());
    // Drops the start-up entries, so a test sees just the vault operations it causes itself.
    vault_->log.clear();
    return api;
}

void ApiClientTest::TearDown()
{
    // Held replies go first, then the client; the condition never holds, so the loop then runs for
    // the full 20 ms and handles what both left queued.
    server_.releaseAll();
    client_.reset();
    processUntil([] { return false; }, std::chrono::milliseconds(20));
}

} // namespace rarade::test
