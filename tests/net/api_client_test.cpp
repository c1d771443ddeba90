/*
 * Drives an ApiClient through start-up, configuration, guarded use and requests, and checks what
 * each step leaves behind. Tests get a client from the fixture, run its operations to completion
 * or take their failure, then compare up to three records: the client's own state, the entries and
 * write log of vault_, and the requests that server_ received. Vault contents, routes and the
 * yield flag have to be set before the operation that depends on them. Many tests are tables whose
 * rows run in a loop under SCOPED_TRACE, so a failed expectation names its row.
 */
#include "tests/net/api_client_fixture.h"

#include <QRegularExpression>

// The client's state and start-up over the vault, configure, the server address check and the
// standard headers, against the fake server over loopback.
namespace rarade::test {
namespace {

using namespace std::chrono_literals;

// Searches for the pattern anywhere in the text, so a caller that means the whole string has to
// anchor it. Without ^ and $, a key of 50 hex digits would pass a check for 48.
bool matches(const QString &text, const char *pattern)
{
    return QRegularExpression(QString::fromLatin1(pattern)).match(text).hasMatch();
}

// Keeps a header that was not sent (nullopt) distinct from one sent with an empty value. An
// expectation against a plain string therefore fails when the header is absent.
std::optional<QString> headerOf(const FakeRequest &request, const char *name)
{
    const auto value = request.header(name);
    return value ? std::optional<QString>(QString::fromUtf8(*value)) : std::nullopt;
}

class ApiClientStartup : public ApiClientTest { };

// The order matters because the two entries are written one after the other. Stopping between them
// leaves a secret without a device key, a state that the next start refuses with
// startupStorageError, as the test of the inconsistent vault shows.
TEST_F(ApiClientStartup, EmptyVaultGetsADeviceKeyAndASecretWrittenSecretFirstAndEndsSignedOut)
{
    auto &api = client();
    runToEnd(api.initialize());
    // 48 hex digits stand for 24 bytes and the 64 of the secret for 32. Upper-case digits are not
    // accepted in either.
    EXPECT_TRUE(matches(api.deviceKey(), "^[0-9a-f]{48}$"));
    EXPECT_TRUE(matches(api.installationSecret(), "^[0-9a-f]{64}$"));
    EXPECT_EQ(vault_->entry(QStringLiteral("device")), api.deviceKey());
    EXPECT_EQ(vault_->entry(QStringLiteral("installation_secret")), api.installationSecret());
    // Comparing the whole list pins the order and also rules out further writes, such as an empty
    // host or token.
    EXPECT_EQ(vault_->writes(),
        QStringList({ QStringLiteral("write installation_secret"), QStringLiteral("write device") }));
    EXPECT_FALSE(api.token());
    EXPECT_TRUE(api.server().isEmpty());
    EXPECT_TRUE(api.office().isEmpty());
}

TEST_F(ApiClientStartup, StoredIdentityIsKeptAndTheTokenIsLoaded)
{
    auto &api = signedIn(QStringLiteral("tok-9"));
    EXPECT_EQ(api.deviceKey(), deviceKeyValue);
    EXPECT_EQ(api.installationSecret(), secretValue);
    EXPECT_EQ(api.token(), QStringLiteral("tok-9"));
    EXPECT_EQ(api.server(), serverAddress());
    EXPECT_EQ(api.office(), QStringLiteral("12345"));
}

// The device key and the installation secret are valid only as a pair, and a token needs both. The
// last two rows have the pair complete but the secret malformed. Start-up has to report these
// states instead of repairing them, since generating new values would overwrite the stored
// identity.
TEST_F(ApiClientStartup, InconsistentVaultFailsWithStartupStorageErrorAndWritesNothing)
{
    const QString upperSecret = secretValue.toUpper();
    const struct {
        const char *name;
        std::map<QString, QString> entries;
    } cases[] = {
        { "secret without device key", { { QStringLiteral("installation_secret"), secretValue } } },
        { "device key without secret", { { QStringLiteral("device"), deviceKeyValue } } },
        { "token without device key",
            { { QStringLiteral("token"), QStringLiteral("t") },
                { QStringLiteral("installation_secret"), secretValue } } },
        { "token alone", { { QStringLiteral("token"), QStringLiteral("t") } } },
        { "secret in upper case",
            { { QStringLiteral("device"), deviceKeyValue },
                { QStringLiteral("installation_secret"), upperSecret } } },
        { "secret too short",
            { { QStringLiteral("device"), deviceKeyValue },
                { QStringLiteral("installation_secret"), QStringLiteral("abc") } } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Replaced before client() is called, so that the row runs over its own entries and begins
        // with an empty write log.
        vault_ = std::make_shared<RecordingVault>(c.entries);
        auto &api = client();
        const ApiFailure failure = failureOf(api.initialize());
        EXPECT_EQ(failure.code(), QStringLiteral("startupStorageError"));
        // The failure arises from the vault and not from a server's answer, so it has neither a
        // status nor a message key.
        EXPECT_FALSE(failure.status());
        EXPECT_FALSE(failure.messageKey());
        // Both checks are needed: writing an entry again with the value it already had would leave
        // the contents equal and show up only in the log.
        EXPECT_TRUE(vault_->writes().isEmpty()) << vault_->writes().join(u',').toStdString();
        EXPECT_EQ(vault_->inner.entries(), c.entries);
    }
}

// Plain http to a host that is not loopback does not make start-up fail. The address stays
// readable through server(), the token goes from memory and from the vault, and the refusal comes
// with the first request.
TEST_F(ApiClientStartup, StoredInsecureHostDeletesTheTokenAndStartsSignedOut)
{
    vault_->inner = MemoryVault({
        { QStringLiteral("host"), QStringLiteral("http://10.0.0.5") },
        { QStringLiteral("tenant"), QStringLiteral("12345") },
        { QStringLiteral("device"), deviceKeyValue },
        { QStringLiteral("installation_secret"), secretValue },
        { QStringLiteral("token"), QStringLiteral("tok") },
    });
    auto &api = client();
    runToEnd(api.initialize());
    EXPECT_FALSE(api.token());
    EXPECT_FALSE(vault_->entry(QStringLiteral("token")));
    EXPECT_EQ(api.server(), QStringLiteral("http://10.0.0.5"));
    EXPECT_EQ(failureOf(api.get(QStringLiteral("/cases"))).code(), QStringLiteral("insecure_server"));
}

TEST_F(ApiClientStartup, ConcurrentCallsShareOneRunAndALaterCallRunsAgain)
{
    vault_->yield = true;
    auto &api = client();
    // Both calls are started before either is waited for, so the second arrives while the first
    // run can still be pending.
    auto first = watch(api.initialize());
    auto second = watch(api.initialize());
    ASSERT_TRUE(processUntil([&] { return first->done && second->done; }));
    EXPECT_FALSE(first->failure);
    EXPECT_FALSE(second->failure);
    // A run reads the host once. Two separate runs would already give 2 here; the count may reach
    // 2 only after the later call below.
    EXPECT_EQ(vault_->log.count(QStringLiteral("read host")), 1);
    runToEnd(api.initialize());
    EXPECT_EQ(vault_->log.count(QStringLiteral("read host")), 2);
}

class ApiClientConfigure : public ApiClientTest { };

TEST_F(ApiClientConfigure, StoresTheAddressTrimmedWithoutTrailingSlashesAndTheOfficeTrimmed)
{
    auto &api = client();
    runToEnd(api.initialize());
    runToEnd(api.configure(QStringLiteral("  https://x.example/// "), QStringLiteral(" 12345 ")));
    EXPECT_EQ(api.server(), QStringLiteral("https://x.example"));
    EXPECT_EQ(api.office(), QStringLiteral("12345"));
    EXPECT_EQ(vault_->entry(QStringLiteral("host")), QStringLiteral("https://x.example"));
    EXPECT_EQ(vault_->entry(QStringLiteral("tenant")), QStringLiteral("12345"));
    EXPECT_EQ(api.generation(), 1);
}

// The comparison uses the cleaned values: a leading blank and a trailing slash still count as the
// same pair and keep the token. The generation rises by one in every row, even when nothing really
// changed.
TEST_F(ApiClientConfigure, ChangingServerOrOfficeDiscardsTheTokenTheSamePairKeepsIt)
{
    const struct {
        const char *name;
        QString server;
        QString office;
        bool keepsToken;
    } cases[] = {
        { "same server and office", serverAddress(), QStringLiteral("12345"), true },
        { "same pair with blanks", QStringLiteral(" ") + serverAddress() + QStringLiteral("/"),
            QStringLiteral(" 12345"), true },
        { "another office", serverAddress(), QStringLiteral("54321"), false },
        { "another server", QStringLiteral("http://localhost:1"), QStringLiteral("12345"), false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto &api = signedIn();
        // Compared relative to this value, so the test does not depend on how far signing in has
        // already moved the counter.
        const qint64 before = api.generation();
        runToEnd(api.configure(c.server, c.office));
        EXPECT_EQ(api.generation(), before + 1);
        EXPECT_EQ(api.token().has_value(), c.keepsToken);
        EXPECT_EQ(vault_->entry(QStringLiteral("token")).has_value(), c.keepsToken);
    }
}

TEST_F(ApiClientConfigure, TwoCallsInQuickSuccessionFailTheFirstWithUnauthorized)
{
    auto &api = signedIn();
    // Switched on after signedIn() has returned, so it affects only the two overlapping configure
    // calls.
    vault_->yield = true;
    auto first = watch(api.configure(QStringLiteral("http://localhost:1"), QStringLiteral("11111")));
    auto second = watch(api.configure(QStringLiteral("http://localhost:2"), QStringLiteral("22222")));
    ASSERT_TRUE(processUntil([&] { return first->done && second->done; }));
    // The later call wins. The earlier one ends with the same code and status that a broken
    // RequestGuard gives, and must not leave its own host or office in the vault, nor a mix of
    // both pairs.
    ASSERT_TRUE(first->failure);
    EXPECT_EQ(first->failure->code(), QStringLiteral("unauthorized"));
    EXPECT_EQ(first->failure->status(), 403);
    EXPECT_FALSE(second->failure);
    EXPECT_EQ(api.server(), QStringLiteral("http://localhost:2"));
    EXPECT_EQ(vault_->entry(QStringLiteral("host")), QStringLiteral("http://localhost:2"));
    EXPECT_EQ(vault_->entry(QStringLiteral("tenant")), QStringLiteral("22222"));
}

// https is accepted for any host, plain http only for loopback: localhost, [::1] and four-part
// addresses in 127.x.x.x. Look-alikes count as insecure: 256 is no valid octet, 127.1 is a short
// form, 0127 has a leading zero and 127.0.0.1.example is a host name. Addresses with user data, a
// query, a fragment, another scheme or no host are invalidServer.
TEST_F(ApiClientConfigure, ServerAddressCheck)
{
    const struct {
        const char *server;
        const char *failure; // nullptr: accepted
    } cases[] = {
        { "https://office.example", nullptr },
        { "https://office.example:8443/base", nullptr },
        { "http://127.0.0.1:9", nullptr },
        { "http://127.0.0.1", nullptr },
        { "http://127.255.0.1", nullptr },
        { "http://localhost", nullptr },
        { "http://localhost:8080", nullptr },
        { "http://[::1]", nullptr },
        { "http://[::1]:9", nullptr },
        { "http://192.168.1.10", "insecure_server" },
        { "http://127.0.0.256", "insecure_server" },
        { "http://127.1", "insecure_server" },
        { "http://127.0.0.1.example", "insecure_server" },
        { "http://0127.0.0.1", "insecure_server" },
        { "http://office.example", "insecure_server" },
        { "https://u@h", "invalidServer" },
        { "https://u:p@h", "invalidServer" },
        { "https://h?q=1", "invalidServer" },
        { "https://h#f", "invalidServer" },
        { "ftp://h", "invalidServer" },
        { "https://", "invalidServer" },
        { "office.example", "invalidServer" },
        { "", "invalidServer" },
        { "   ", "invalidServer" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.server);
        const QString server = QString::fromLatin1(c.server);
        if (!c.failure) {
            EXPECT_NO_THROW((void)ApiClient::validatedServer(server));
            continue;
        }
        try {
            (void)ApiClient::validatedServer(server);
            // Reached only if nothing was thrown. ADD_FAILURE records the failure without leaving
            // the test, so the remaining rows still run.
            ADD_FAILURE() << "accepted";
        } catch (const ApiFailure &failure) {
            EXPECT_EQ(failure.code(), QString::fromLatin1(c.failure));
            EXPECT_FALSE(failure.status());
        }
        // The same refusal has to come through configure, with the same code, and the refused
        // address must not become the client's server.
        auto &api = client();
        EXPECT_EQ(
            failureOf(api.configure(server, QStringLiteral("12345"))).code(), QString::fromLatin1(c.failure));
        EXPECT_TRUE(api.server().isEmpty());
    }
}

TEST_F(ApiClientConfigure, WithoutAServerEveryRequestFailsBeforeAnythingIsSent)
{
    auto &api = client();
    runToEnd(api.initialize());
    EXPECT_EQ(failureOf(api.get(QStringLiteral("/cases"))).code(), QStringLiteral("invalidServer"));
    EXPECT_EQ(failureOf(api.post(QStringLiteral("/clients"), Json::object())).code(),
        QStringLiteral("invalidServer"));
    // A null address is treated like a blank one, so configure cannot be used to clear the server.
    EXPECT_EQ(
        failureOf(api.configure(QString(), QStringLiteral("12345"))).code(), QStringLiteral("invalidServer"));
    EXPECT_EQ(server_.requestCount(), 0);
}

class ApiClientGuard : public ApiClientTest { };

// A guard remembers the client's context at the moment it is taken and compares it on every check.
// Configuring the same server and office again breaks it although both values are equal, because
// configure raises the generation.
TEST_F(ApiClientGuard, AGuardHoldsUntilAnyOfServerOfficeTokenOrGenerationChanges)
{
    const struct {
        const char *name;
        // The server address is passed in because the lambdas capture nothing and so cannot reach
        // the fixture.
        std::function<void(ApiClient &, const QString &server)> change;
        bool holds;
    } cases[] = {
        { "nothing changed", [](ApiClient &, const QString &) {}, true },
        { "a request answered",
            [](ApiClient &api, const QString &) { (void)failureOf(api.get(QStringLiteral("/x"))); }, true },
        { "generation bumped", [](ApiClient &api, const QString &) { api.bumpGeneration(); }, false },
        { "another token", [](ApiClient &api, const QString &) { api.setToken(QStringLiteral("tok-2")); },
            false },
        { "signed out", [](ApiClient &api, const QString &) { runToEnd(api.discardToken()); }, false },
        { "the same server and office again",
            [](ApiClient &api, const QString &server) {
                runToEnd(api.configure(server, QStringLiteral("12345")));
            },
            false },
        { "another office",
            [](ApiClient &api, const QString &server) {
                runToEnd(api.configure(server, QStringLiteral("67890")));
            },
            false },
        { "another server",
            [](ApiClient &api, const QString &) {
                runToEnd(api.configure(QStringLiteral("https://office.example"), QStringLiteral("12345")));
            },
            false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto &api = signedIn();
        // Taken before the change runs; a guard taken afterwards would hold in every row.
        const RequestGuard guard = api.requestGuard();
        c.change(api, serverAddress());
        // holds() reports and check() throws, and the two have to agree for each row.
        EXPECT_EQ(guard.holds(), c.holds);
        if (c.holds) {
            EXPECT_NO_THROW(guard.check());
            continue;
        }
        try {
            guard.check();
            ADD_FAILURE() << "expected the guard to refuse";
        } catch (const ApiFailure &failure) {
            EXPECT_EQ(failure.code(), QStringLiteral("unauthorized"));
            // This 403 does not come from a server: check() is a plain local call that raises the
            // failure itself.
            EXPECT_EQ(failure.status(), 403);
            EXPECT_TRUE(failure.contextChanged());
        }
    }
}

class ApiClientHeaders : public ApiClientTest { };

TEST_F(ApiClientHeaders, EveryRequestCarriesTheStandardHeadersAndTheTokenWhileOneIsHeld)
{
    // The client puts /api/v1 in front of the path it is given, so a request for /cases/1 arrives
    // under this route.
    server_.route("*", "/api/v1/cases/1", FakeReply { .body = "{}" });
    auto &api = signedIn(QStringLiteral("tok-7"));
    runToEnd(api.get(QStringLiteral("/cases/1")));
    runToEnd(api.discardToken());
    runToEnd(api.get(QStringLiteral("/cases/1")));
    const auto requests = server_.requests();
    // Has to be an ASSERT, since the lines below index the first and second request.
    ASSERT_EQ(requests.size(), 2u);
    for (const auto &request : requests) {
        EXPECT_EQ(headerOf(request, "Accept"), QStringLiteral("application/json"));
        // The expected version is a literal, so a change to the version the client sends has to be
        // made here too.
        EXPECT_EQ(
            headerOf(request, "X-Rarade-Client-Version"), QStringLiteral("R4.3.21-review.21.20261208.3"));
        // A request without a body names no content type, and a read gets no idempotency key.
        EXPECT_FALSE(request.header("Content-Type"));
        EXPECT_FALSE(request.header("Idempotency-Key"));
        EXPECT_TRUE(request.body.isEmpty());
    }
    EXPECT_EQ(headerOf(requests[0], "Authorization"), QStringLiteral("Bearer tok-7"));
    EXPECT_FALSE(requests[1].header("Authorization"));
}

// Whether a key is generated depends on method and path together: POST to /clients gets one, PUT
// to the same path does not. A key given by the caller is sent as it is, on core writes and others
// alike. The sign-in row runs while tok-7 is held, so the missing Authorization comes from the
// path and not from a missing token.
TEST_F(ApiClientHeaders, BodiesKeysAndAuthorizationOfWrites)
{
    const QString givenKey = QStringLiteral("key-of-the-action");
    const struct {
        const char *name;
        const char *method;
        const char *path;
        std::optional<QString> key;
        bool authorization;
        const char *idempotency; // "fresh": 48 hex digits; "given"; nullptr: none
    } cases[] = {
        { "sign-in carries no Authorization", "POST", "/auth/login", std::nullopt, false, nullptr },
        { "core write without key gets a fresh key", "POST", "/clients", std::nullopt, true, "fresh" },
        { "core patch without key", "PATCH", "/tasks/0123456789abcdef0123456789abcdef0123", std::nullopt,
            true, "fresh" },
        { "non-core write without key gets none", "POST", "/notes", std::nullopt, true, nullptr },
        { "non-core put without key", "PUT", "/clients", std::nullopt, true, nullptr },
        { "a given key is sent unchanged", "POST", "/notes", givenKey, true, "given" },
        { "a given key on a core write", "DELETE", "/clients/0123456789abcdef0123456789abcdef0123", givenKey,
            true, "given" },
    };
    // One client and one server serve all rows, hence the request count relative to the row's
    // start.
    auto &api = signedIn(QStringLiteral("tok-7"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server_.route("*", QByteArray("/api/v1") + c.path, FakeReply { .body = "{}" });
        const int before = server_.requestCount();
        Json body = Json::object();
        body.emplace("name", "سالم");
        body.emplace("n", 3);
        runToEnd(
            api.write(QString::fromLatin1(c.method), QString::fromLatin1(c.path), body, { .key = c.key }));
        // Makes sure that exactly one request was sent and that back() is the one belonging to
        // this row.
        ASSERT_EQ(server_.requestCount(), before + 1);
        const FakeRequest request = server_.requests().back();
        EXPECT_EQ(request.method, QByteArray(c.method));
        EXPECT_EQ(headerOf(request, "Content-Type"), QStringLiteral("application/json"));
        EXPECT_EQ(request.body, QByteArray("{\"name\":\"سالم\",\"n\":3}"));
        EXPECT_EQ(headerOf(request, "Authorization").has_value(), c.authorization);
        const auto key = headerOf(request, "Idempotency-Key");
        if (!c.idempotency) {
            EXPECT_FALSE(key);
        } else if (QByteArray(c.idempotency) == "fresh") {
            ASSERT_TRUE(key);
            EXPECT_TRUE(matches(*key, "^[0-9a-f]{48}$")) << key->toStdString();
        } else {
            EXPECT_EQ(key, givenKey);
        }
    }
}

TEST_F(ApiClientHeaders, TechnicalHeadersJoinAndReplaceStandardOnes)
{
    server_.route("*", "/api/v1/maintenance/run", FakeReply { .body = "{}" });
    auto &api = signedIn();
    HttpHeaders technical;
    technical.add("X-Maintenance-Step", "2");
    // Written in lower case on purpose of the check: it must replace the standard Accept header
    // although the spelling differs.
    technical.add("accept", "text/plain");
    runToEnd(api.request(QStringLiteral("POST"), QStringLiteral("/maintenance/run"),
        { .body = Json::object(), .technicalHeaders = technical }));
    const FakeRequest request = server_.requests().back();
    EXPECT_EQ(headerOf(request, "X-Maintenance-Step"), QStringLiteral("2"));
    EXPECT_EQ(headerOf(request, "Accept"), QStringLiteral("text/plain"));
    // Looking up a header by name yields one value and would not reveal a duplicate, so the
    // entries are counted. Each name equal to "accept" in any case adds 1.
    int accepts = 0;
    for (const auto &[name, value] : request.headers) {
        accepts += name.compare("accept", Qt::CaseInsensitive) == 0;
    }
    EXPECT_EQ(accepts, 1);
}

} // namespace
} // namespace rarade::test
