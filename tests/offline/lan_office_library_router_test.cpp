/*
 * Drives a LanOfficeLibraryRouter against a fake node on a manual clock and checks both what the
 * caller gets back and what reached the node. A lookup proves the node and keeps its result for a
 * while; reads, new writes and intercom calls build on that result, while a pinned write goes to
 * its node without it. An empty optional means the caller should ask the server, whereas a thrown
 * LocalWriteUnavailable or LocalWriteUncertain rules out that silent fallback. Tests arrange
 * routes first, then run or hold a task, then advance the clock past a limit. The last part
 * repeats the main paths through a whole ApiClient.
 */
#include "app/net/office/lan_office_library_router.h"

#include "app/core/errors.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/net/session/session_resumption.h"
#include "app/net/session/token_vault.h"
#include "app/offline/core_write_journal.h"
#include "app/offline/encrypted_pending_upload_store.h"
#include "app/offline/office_client.h"
#include "tests/support/fake_office_node.h"
#include "tests/support/run_to_end.h"
#include "tests/support/started_client.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QTcpServer>

#include <functional>
#include <map>

namespace rarade::test {
namespace {

using Router = LanOfficeLibraryRouter;
using Node = FakeOfficeNode;
using namespace std::chrono_literals;

const QString lowerHex = QStringLiteral("3f2504e0-4f89-11d3-9a0c-0305e82c3301");

// The token is a parameter because it is part of the lookup context: two calls with different
// tokens do not share a kept result.
HttpHeaders signedIn(const QByteArray &token = "Bearer tok-1")
{
    return HttpHeaders { { "Accept", "application/json" }, { "Authorization", token } };
}

// Adds what a JSON write needs on top of signedIn. An upload built from these headers must have
// its Content-Type replaced by the form's own.
HttpHeaders keyed(const QByteArray &key, const QByteArray &token = "Bearer tok-1")
{
    HttpHeaders headers = signedIn(token);
    headers.set("Content-Type", "application/json");
    headers.set("Idempotency-Key", key);
    return headers;
}

// Pads to four digits, so 7 gives "key-0007". Distinct numbers give distinct keys, which the tests
// that count pins rely on.
QByteArray keyNumber(int i)
{
    return "key-" + QByteArray::number(i).rightJustified(4, '0');
}

// The node is there but does not prove itself.
void breakGrant(Node &node)
{
    // The role is changed after the document has been built from the node's own payload, so the
    // grant differs from a good one in that single field.
    Json document = Node::grantDocument(node.grantPayload());
    document["role"] = "cloud";
    node.serveGrant(document);
}

// Name E at the call and let T be deduced. A task that succeeds gives "no failure", which matches
// none of the expected messages, and an exception of another type escapes and fails the test.
template<class E, class T> std::string failureOf(Task<T> task)
{
    try {
        (void)runToEnd(std::move(task));
        return "no failure";
    } catch (const E &error) {
        return error.what();
    }
}

class OfficeRouterTest : public ::testing::Test {
protected:
    // Gives the tests one core read that works without further setup; tests that need another
    // answer route the path again.
    OfficeRouterTest() { node_.node.route("GET", "/api/v1/clients", jsonReply(R"({"items":[]})")); }
    // Runs before the members are destroyed, so the client is closed while the node and the router
    // still exist.
    ~OfficeRouterTest() override { http_.close(); }

    // Clock and timers are the same manual time, so one advance() ages kept lookups and runs down
    // time limits together. The port is the fake node's own, since the router would otherwise look
    // elsewhere.
    Router::Options options()
    {
        Router::Options options;
        options.trust = Node::trust();
        options.clock = &time_;
        options.timers = &time_;
        options.nodePort = node_.port();
        return options;
    }

    Task<std::optional<QUrl>> locate(const QByteArray &token = "Bearer tok-1")
    {
        return router_.locate(Node::server(), Node::serial, signedIn(token));
    }
    Task<std::optional<NodeResponse>> get(const QString &path, HttpHeaders headers = signedIn())
    {
        return router_.get(Node::server(), Node::serial, path, std::move(headers), {});
    }
    Task<std::optional<NodeResponse>> mutate(const QString &method, const QString &path, HttpHeaders headers)
    {
        return router_.mutate(Node::server(), Node::serial, method, path, std::move(headers), "{}");
    }
    Task<std::optional<NodeResponse>> upload(HttpHeaders headers, QString path = QStringLiteral("/documents"))
    {
        return router_.uploadDocument(Node::server(), Node::serial, std::move(path), std::move(headers),
            QStringLiteral("deed.pdf"), "%PDF-1", { { QStringLiteral("title"), QStringLiteral("Deed") } });
    }
    // Records a pin without sending anything, so a test can build up standing pins with no
    // requests at the node.
    void pin(const QString &method, const QString &path, const QByteArray &key)
    {
        router_.pinWrite(Node::server(), Node::serial, method, path, keyed(key), QUrl(node_.origin()));
    }

    // Counts requests for the continuity identity, which a probe asks for once, so this number
    // stands for the probes made so far.
    int probes() const { return node_.node.requestCount("/api/v1/continuity/identity"); }
    // The test:: qualifier is needed because this member hides the free function of the same name.
    void breakGrant() { test::breakGrant(node_); }

    // The order of these four members matters. The node takes the time, the client takes its
    // transport from the node, and options() reads both time_ and node_ while router_ is being
    // built, so router_ must stay last.
    ManualTime time_;
    Node node_ { time_ };
    ManagedHttpClient http_ { node_.transport(time_) };
    Router router_ { http_, options() };
};

// --- node location and the lookup cache ---

using NodeLookup = OfficeRouterTest;

TEST_F(NodeLookup, AProvenNodeIsKeptFor5SecondsAndProbedAgainAfter)
{
    EXPECT_EQ(runToEnd(locate()), QUrl(node_.origin()));
    EXPECT_EQ(probes(), 1);
    EXPECT_EQ(node_.node.requestCount("/api/v1/registration/identity"), 1);
    time_.advance(4900ms);
    EXPECT_EQ(runToEnd(locate()), QUrl(node_.origin()));
    EXPECT_EQ(probes(), 1) << "a lookup within 5 s does not probe again";
    // Now 6.0 s after the probe but 1.1 s after the last lookup. The new probe shows that a hit at
    // 4.9 s does not extend the life of the kept result.
    time_.advance(1100ms);
    EXPECT_EQ(runToEnd(locate()), QUrl(node_.origin()));
    EXPECT_EQ(probes(), 2);
}

// This context has not found a node before, so the first failure costs one probe, not two. The
// limit is exclusive: at 9 s the kept result still holds, at exactly 10 s the router probes again.
TEST_F(NodeLookup, ANegativeResultIsKeptFor10Seconds)
{
    breakGrant();
    EXPECT_EQ(runToEnd(locate()), std::nullopt);
    time_.advance(9s);
    EXPECT_EQ(runToEnd(locate()), std::nullopt);
    EXPECT_EQ(probes(), 1) << "9 s after a negative result the cached nothing is returned";
    time_.advance(1s);
    EXPECT_EQ(runToEnd(locate()), std::nullopt);
    EXPECT_EQ(probes(), 2);
}

TEST_F(NodeLookup, WithoutAnAuthorizationHeaderNothingContactsTheNode)
{
    const HttpHeaders anonymous { { "Accept", "application/json" } };
    EXPECT_EQ(runToEnd(router_.locate(Node::server(), Node::serial, anonymous)), std::nullopt);
    EXPECT_EQ(runToEnd(get(QStringLiteral("/clients"), anonymous)), std::nullopt);
    // The write carries a key, so the missing Authorization header is what stops it. The result is
    // an empty optional, not an exception, and the count without a path covers the probe requests
    // as well.
    HttpHeaders write = anonymous;
    write.set("Idempotency-Key", "key-1");
    EXPECT_EQ(runToEnd(mutate(QStringLiteral("POST"), QStringLiteral("/clients"), write)), std::nullopt);
    EXPECT_EQ(node_.node.requestCount(), 0);
}

// Cases that leave ready out expect no node. Since ready comes last, a case that expects one must
// also spell out server and office, even when they equal the defaults.
struct ProbeCase {
    const char *name;
    std::function<void(Node &)> arrange;
    QString server = Node::server();
    QString office = Node::serial;
    std::optional<QByteArray> ready; // the node's library status when found; nullopt: no node
};

class NodeProbe : public OfficeRouterTest { };

TEST_F(NodeProbe, OnlyANodeThatProvesItselfAndAnswersForTheUserIsFound)
{
    // Builds an /auth/me reply whose user belongs to the given tenant, the value the router
    // compares with the office it is looking for.
    const auto meOf = [](const char *tenant) {
        return jsonReply(QByteArray(R"({"user":{"tenant_id":")") + tenant + R"("}})");
    };
    const ProbeCase cases[] = {
        { "a proven node", [](Node &) {}, Node::server(), Node::serial, QByteArray(R"({"ready":true})") },
        { "payload signed with its keys out of canonical order",
            [](Node &node) {
                // The payload is the node's valid one; what differs is the text handed over with
                // it. Equal content is therefore not enough, the order of the keys counts too.
                const Json payload = node.grantPayload();
                node.serveGrant(Node::grantDocument(payload, QByteArray::fromStdString(payload.dump())));
            } },
        { "role other than local", [](Node &node) { test::breakGrant(node); } },
        { "continuity identity not 200",
            [](Node &node) {
                // The document is a good one and just the status is 201, so a success status other
                // than 200 does not prove the node.
                node.node.route("GET", "/api/v1/continuity/identity",
                    jsonReply(
                        QByteArray::fromStdString(Node::grantDocument(node.grantPayload()).dump()), 201));
            } },
        { "office identity of another serial", [](Node &) {}, Node::server(), QStringLiteral("54321") },
        { "serial 00000", [](Node &) {}, Node::server(), QStringLiteral("00000") },
        { "serial of four digits", [](Node &) {}, Node::server(), QStringLiteral("1234") },
        { "a LAN server address", [](Node &) {}, QStringLiteral("https://127.0.0.1:9443"), Node::serial },
        { "library ready as text",
            [](Node &node) {
                // The text "true" is not the boolean true, and a status that cannot be read as
                // ready counts as no node.
                node.node.route(
                    "GET", "/api/v1/zeziv/office-library/status", jsonReply(R"({"ready":"true"})"));
            } },
        { "library status 500",
            [](Node &node) {
                node.node.route("GET", "/api/v1/zeziv/office-library/status", jsonReply("{}", 500));
            } },
        { "library 503, ready and the user of this office",
            [meOf](Node &node) {
                // A library answering 503 does not rule the node out. If /ready answers and
                // /auth/me names a user of this office, the node is found and its status is
                // reported as ready false, so core reads can use it while library reads cannot.
                node.node.route("GET", "/api/v1/zeziv/office-library/status", jsonReply("{}", 503));
                node.node.route("GET", "/ready", jsonReply("{}"));
                node.node.route("GET", "/api/v1/auth/me", meOf("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"));
            },
            Node::server(), Node::serial, QByteArray(R"({"ready":false})") },
        { "library 403, the user of another office",
            [meOf](Node &node) {
                // The tenant id differs from the accepted case in its first digit, 1 instead of 0,
                // while /ready still answers.
                node.node.route("GET", "/api/v1/zeziv/office-library/status", jsonReply("{}", 403));
                node.node.route("GET", "/ready", jsonReply("{}"));
                node.node.route("GET", "/api/v1/auth/me", meOf("1f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"));
            } },
        { "library 503, not ready",
            [meOf](Node &node) {
                node.node.route("GET", "/api/v1/zeziv/office-library/status", jsonReply("{}", 503));
                // The user is the right one here, which shows that /ready must succeed as well and
                // that a matching user alone is not enough.
                node.node.route("GET", "/ready", jsonReply("{}", 503));
                node.node.route("GET", "/api/v1/auth/me", meOf("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"));
            } },
    };
    for (const auto &c : cases) {
        // A fresh node, client and router for each case keep routes and kept lookups from leaking
        // into the next one.
        Node node(time_);
        c.arrange(node);
        ManagedHttpClient http(node.transport(time_));
        Router::Options options = this->options();
        // options() fills in the port of the fixture's node. Without this line the router would
        // probe that healthy node and the arranged case would not be tested.
        options.nodePort = node.port();
        Router router(http, options);
        const auto found = runToEnd(router.locate(c.server, c.office, signedIn()));
        const auto status = runToEnd(router.status(c.server, c.office, signedIn()));
        if (c.ready) {
            EXPECT_EQ(found, QUrl(node.origin())) << c.name;
            // A missing status becomes an empty string, so the case fails with its name instead of
            // reading an empty optional.
            EXPECT_EQ(status ? json::compact(*status) : QByteArray(), *c.ready) << c.name;
        } else {
            EXPECT_EQ(found, std::nullopt) << c.name;
            EXPECT_EQ(status, std::nullopt) << c.name;
        }
        // Closed at the end of the turn, while the node and the router of this case are still
        // alive.
        http.close();
    }
}

TEST_F(NodeLookup, ANodePresentingAnotherCertificateIsNoNode)
{
    // The certificate carries the right host name, so a name check alone would let this node
    // through. It is the trust given in the options that has to turn it away.
    Node impostor(time_, TestCertificates::instance().leaf({ Node::host }));
    ManagedHttpClient http(impostor.transport(time_));
    Router::Options options = this->options();
    options.nodePort = impostor.port();
    Router router(http, options);
    EXPECT_EQ(runToEnd(router.locate(Node::server(), Node::serial, signedIn())), std::nullopt);
    EXPECT_EQ(runToEnd(router.get(Node::server(), Node::serial, QStringLiteral("/clients"), signedIn(), {})),
        std::nullopt);
    EXPECT_EQ(impostor.node.requestCount(), 0) << "nothing is sent over a handshake that failed";
    http.close();
}

TEST_F(NodeLookup, AContextWhoseNodeWasFoundProbesTwiceBeforeCachingNothing)
{
    ASSERT_TRUE(runToEnd(locate()));
    // Lets the found result run out, so the next lookup has to probe again.
    time_.advance(6s);
    breakGrant();
    EXPECT_EQ(runToEnd(locate()), std::nullopt);
    // One probe from the first lookup plus two from this one. A context that had its node gets a
    // second attempt before nothing is kept.
    EXPECT_EQ(probes(), 3);
    // Past the 10 s for which a negative result is kept.
    time_.advance(11s);
    EXPECT_EQ(runToEnd(locate()), std::nullopt);
    EXPECT_EQ(probes(), 4) << "the previous lookup found nothing: one probe";
}

TEST_F(NodeLookup, ConcurrentLookupsShareOneProbeAndRetryReadDiscoveryWaitsForIt)
{
    // Holding the identity reply keeps the first probe in flight, so the second lookup and the
    // retry below meet it while it is running.
    FakeReply held = jsonReply(QByteArray::fromStdString(Node::grantDocument(node_.grantPayload()).dump()));
    held.holdUntilReleased = true;
    node_.node.route("GET", "/api/v1/continuity/identity", held);
    auto first = locate();
    auto second = locate();
    ASSERT_TRUE(processUntil([this] { return probes() == 1; }));
    // Called during the running probe, this neither starts another nor throws away the result to
    // come: both lookups succeed and the count stays at 1.
    router_.retryReadDiscovery(Node::server(), Node::serial, signedIn());
    node_.node.releaseAll();
    EXPECT_EQ(runToEnd(std::move(first)), QUrl(node_.origin()));
    EXPECT_EQ(runToEnd(std::move(second)), QUrl(node_.origin()));
    // Puts back a grant that is answered at once; the held route would otherwise stall the later
    // probe.
    node_.serveGrant(Node::grantDocument(node_.grantPayload()));
    EXPECT_TRUE(runToEnd(locate()));
    EXPECT_EQ(probes(), 1);

    router_.retryReadDiscovery(Node::server(), Node::serial, signedIn("Bearer other"));
    EXPECT_TRUE(runToEnd(locate()));
    EXPECT_EQ(probes(), 1) << "another context's retry changes nothing";
    // For the current context the retry drops the kept result, so the next lookup probes although
    // no time has passed.
    router_.retryReadDiscovery(Node::server(), Node::serial, signedIn());
    EXPECT_TRUE(runToEnd(locate()));
    EXPECT_EQ(probes(), 2);
}

TEST_F(NodeLookup, ALookupOvertakenByAnotherContextFindsNothing)
{
    FakeReply held = jsonReply(QByteArray::fromStdString(Node::grantDocument(node_.grantPayload()).dump()));
    held.holdUntilReleased = true;
    node_.node.route("GET", "/api/v1/continuity/identity", held);
    auto overtaken = locate("Bearer tok-1");
    ASSERT_TRUE(processUntil([this] { return probes() == 1; }));
    // A different token is a different context, so this lookup does not join the running probe but
    // starts its own, the second.
    auto current = locate("Bearer tok-2");
    ASSERT_TRUE(processUntil([this] { return probes() == 2; }));
    node_.node.releaseAll();
    // The held reply was a valid grant, yet the first lookup returns nothing, because its context
    // was no longer the current one when the reply came.
    EXPECT_EQ(runToEnd(std::move(overtaken)), std::nullopt);
    EXPECT_EQ(runToEnd(std::move(current)), QUrl(node_.origin()));
}

// --- reads ---

using NodeReads = OfficeRouterTest;

TEST_F(NodeReads, CoreReadsGoToTheNodeWithTheirQueryAndOthersAreLeftToTheServer)
{
    const NodeGetOptions paged { .query = url::QueryItems { { QStringLiteral("page"), QStringLiteral("2") } },
        .extraHeaders = HttpHeaders { { "Range", "bytes=0-9" } } };
    const auto answer
        = runToEnd(router_.get(Node::server(), Node::serial, QStringLiteral("/clients"), signedIn(), paged));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->body, R"({"items":[]})");
    // Kept in a local because sent refers into this list.
    const auto requests = node_.node.requests();
    const auto &sent = requests.back();
    EXPECT_EQ(sent.path, "/api/v1/clients");
    EXPECT_EQ(sent.query, "page=2");
    EXPECT_EQ(sent.header("Authorization"), "Bearer tok-1");
    EXPECT_EQ(sent.header("Range"), "bytes=0-9");

    // Taken after the first read, whose probe requests are already counted. The paths below are
    // turned down by their shape: not a core read, an extra segment, ".." or "." in place of an
    // id, and an id of 129 characters. An unchanged count shows that the node saw none of them.
    const int before = node_.node.requestCount();
    EXPECT_EQ(runToEnd(get(QStringLiteral("/settings"))), std::nullopt);
    EXPECT_EQ(runToEnd(get(QStringLiteral("/zeziv/collected-library/a/b/unit"))), std::nullopt);
    EXPECT_EQ(runToEnd(get(QStringLiteral("/zeziv/collected-library/../unit"))), std::nullopt);
    EXPECT_EQ(runToEnd(get(QStringLiteral("/zeziv/collected-library/./file"))), std::nullopt);
    EXPECT_EQ(runToEnd(get(QStringLiteral("/zeziv/collected-library/") + QString(129, u'a')
                  + QStringLiteral("/file"))),
        std::nullopt);
    EXPECT_EQ(node_.node.requestCount(), before);

    // A core read answers whatever its status.
    node_.node.route("GET", "/api/v1/cases", jsonReply("{}", 500));
    const auto failed = runToEnd(get(QStringLiteral("/cases")));
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->status, 500);
}

TEST_F(NodeReads, AuthMeFallsBackToTheServerUnlessTheNodeAnswers200206401Or403)
{
    // The flag says whether the node's answer is used. 401 and 403 count as real answers about the
    // user and are passed on, while 404 and 500 give an empty optional and the caller asks the
    // server.
    const std::pair<int, bool> cases[]
        = { { 200, true }, { 401, true }, { 403, true }, { 404, false }, { 500, false } };
    for (const auto &[status, answered] : cases) {
        node_.node.route("GET", "/api/v1/auth/me", jsonReply("{}", status));
        const auto answer = runToEnd(get(QStringLiteral("/auth/me")));
        EXPECT_EQ(answer.has_value(), answered) << status;
    }
}

TEST_F(NodeReads, LibraryReadsGoToTheOfficeLibraryWhileItIsReady)
{
    // The router rewrites the path: /zeziv/collected-library is asked of the node as
    // /api/v1/zeziv/office-library, and whatever follows, such as law-1.p3/unit, is kept.
    node_.node.route("GET", "/api/v1/zeziv/office-library", jsonReply(R"({"items":[1]})"));
    node_.node.route("GET", "/api/v1/zeziv/office-library/law-1.p3/unit", jsonReply("unit"));
    const auto list = runToEnd(get(QStringLiteral("/zeziv/collected-library")));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->body, R"({"items":[1]})");
    const auto unit = runToEnd(get(QStringLiteral("/zeziv/collected-library/law-1.p3/unit")));
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->body, "unit");
    // A library file the node does not have is asked of the server.
    EXPECT_EQ(runToEnd(get(QStringLiteral("/zeziv/collected-library/law-1/file"))), std::nullopt);
}

TEST_F(NodeReads, WhileTheLibraryIsNotReadyLibraryReadsFallBackAndCoreReadsStillGo)
{
    node_.node.route("GET", "/api/v1/zeziv/office-library/status", jsonReply(R"({"ready":false})"));
    EXPECT_EQ(runToEnd(get(QStringLiteral("/zeziv/collected-library"))), std::nullopt);
    const auto unit = runToEnd(get(QStringLiteral("/zeziv/collected-library/law-1.j2-4/unit")));
    ASSERT_TRUE(unit);
    // This unit read gets an answer, not an empty optional, so the caller does not turn to the
    // server for it. The list read above does fall back.
    EXPECT_EQ(unit->status, 503);
    EXPECT_TRUE(runToEnd(get(QStringLiteral("/clients"))));
    EXPECT_EQ(node_.node.requestCount("/api/v1/zeziv/office-library"), 0);
}

TEST_F(NodeReads, WithoutANodeAUnitReadIsUnavailableAndOtherReadsGoToTheServer)
{
    breakGrant();
    // With no node to ask, the router makes up this reply itself, including its JSON error code,
    // so the caller can tell an unavailable library from a missing unit.
    const auto unit = runToEnd(get(QStringLiteral("/zeziv/collected-library/law_1.j1-20/unit")));
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->status, 503);
    EXPECT_EQ(unit->headers.value("content-type"), "application/json");
    EXPECT_EQ(unit->body, R"({"error":{"code":"local_library_unavailable"}})");
    EXPECT_EQ(runToEnd(get(QStringLiteral("/zeziv/collected-library"))), std::nullopt);
    EXPECT_EQ(runToEnd(get(QStringLiteral("/clients"))), std::nullopt);
}

TEST_F(NodeReads, AReadOverItsMaximumOrItsTimeLimitFallsBack)
{
    // The node's body {"items":[]} is 12 bytes, more than the 5 allowed, so the answer is dropped
    // and the read falls back instead of returning a cut body.
    const NodeGetOptions small { .maximum = 5 };
    EXPECT_EQ(
        runToEnd(router_.get(Node::server(), Node::serial, QStringLiteral("/clients"), signedIn(), small)),
        std::nullopt);
    FakeReply held = jsonReply("{}");
    held.holdUntilReleased = true;
    node_.node.route("GET", "/api/v1/tasks", held);
    auto slow = get(QStringLiteral("/tasks"));
    // The clock may move only once the request has arrived; advancing earlier could run out a
    // different limit than that of the read itself.
    ASSERT_TRUE(processUntil([this] { return node_.node.requestCount("/api/v1/tasks") == 1; }));
    time_.advance(4s);
    EXPECT_EQ(runToEnd(std::move(slow)), std::nullopt);
    node_.node.releaseAll();
}

// The limit is inclusive: 65,536 bytes pass and 65,537 fail. Unlike get, this lower-level read
// reports the failure by throwing, and it takes a complete URL, not an API path.
TEST_F(NodeReads, ProbeReadsFailPastTheirLimit)
{
    node_.node.route("GET", "/big", jsonReply(QByteArray(65'537, 'x')));
    EXPECT_EQ(
        failureOf<FormatError>(router_._read((node_.origin() + QStringLiteral("/big")).toUtf8(), signedIn())),
        std::string(libraryResponseTooLarge));
    node_.node.route("GET", "/fits", jsonReply(QByteArray(65'536, 'x')));
    EXPECT_EQ(
        runToEnd(router_._read((node_.origin() + QStringLiteral("/fits")).toUtf8(), signedIn())).body.size(),
        65'536);
}

// --- writes and pins ---

using NodeWrites = OfficeRouterTest;

TEST_F(NodeWrites, AnAcceptedWriteReleasesItsPinAndARefusedOneKeepsItsNode)
{
    node_.node.route("PUT", "/api/v1/notifications/preferences", jsonReply("{}"));
    const auto put
        = runToEnd(mutate(QStringLiteral("PUT"), QStringLiteral("/notifications/preferences"), keyed("k-1")));
    ASSERT_TRUE(put);
    EXPECT_EQ(put->status, 200);
    EXPECT_EQ(node_.node.requests().back().header("Idempotency-Key"), "k-1");
    EXPECT_EQ(router_.writeTargetCount(), 0);
    // PUT on /clients is not a write the router takes, so it is left to the server. This is also
    // why the count for /api/v1/clients further down is 2 and not 3.
    EXPECT_EQ(
        runToEnd(mutate(QStringLiteral("PUT"), QStringLiteral("/clients"), keyed("k-1"))), std::nullopt);

    // A 409 is passed on to the caller but does not settle the write, so the pin stays and a
    // repeat with the same key goes to the same node.
    node_.node.route("POST", "/api/v1/clients", jsonReply(R"({"error":{}})", 409));
    const auto refused = runToEnd(mutate(QStringLiteral("POST"), QStringLiteral("/clients"), keyed("k-2")));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 409);
    EXPECT_EQ(router_.writeTargetCount(), 1);
    // The node no longer proves itself; the pinned write still goes to it, a new one does not.
    breakGrant();
    // Longer than both the 5 s and the 10 s for which lookups are kept, so a write that needs a
    // lookup now has to probe and fails.
    time_.advance(11s);
    node_.node.route("POST", "/api/v1/clients", jsonReply("{}", 201));
    EXPECT_TRUE(runToEnd(mutate(QStringLiteral("POST"), QStringLiteral("/clients"), keyed("k-2"))));
    EXPECT_EQ(node_.node.requestCount("/api/v1/clients"), 2);
    EXPECT_EQ(router_.writeTargetCount(), 0);
    // The key k-3 has no pin, so this write depends on the lookup, finds no node and is left to
    // the server.
    EXPECT_EQ(
        runToEnd(mutate(QStringLiteral("POST"), QStringLiteral("/clients"), keyed("k-3"))), std::nullopt);
}

// Ordinary writes and uploads share one table of pins: 63 and 1 make the 64. At that bound a new
// key is refused by an exception, so the write is not quietly sent to the server, while a key that
// already has its pin may still go.
TEST_F(NodeWrites, With64PinsStandingOnlyPinnedWritesGo)
{
    node_.node.route("POST", "/api/v1/clients", jsonReply("{}", 201));
    node_.node.route("POST", "/api/v1/documents", jsonReply("{}", 201));
    for (int i = 0; i < 63; ++i) {
        pin(QStringLiteral("POST"), QStringLiteral("/clients"), keyNumber(i));
    }
    pin(QStringLiteral("POST"), QStringLiteral("/documents"), "upload-1");
    ASSERT_EQ(router_.writeTargetCount(), 64);
    EXPECT_EQ(failureOf<LocalWriteUnavailable>(
                  mutate(QStringLiteral("POST"), QStringLiteral("/clients"), keyed("key-new"))),
        "Local write unavailable");
    EXPECT_EQ(failureOf<LocalWriteUnavailable>(upload(keyed("upload-2"))), "Local write unavailable");
    EXPECT_EQ(node_.node.requestCount("/api/v1/clients") + node_.node.requestCount("/api/v1/documents"), 0);

    EXPECT_TRUE(runToEnd(mutate(QStringLiteral("POST"), QStringLiteral("/clients"), keyed(keyNumber(7)))));
    EXPECT_TRUE(runToEnd(upload(keyed("upload-1"))));
    EXPECT_EQ(node_.node.requestCount("/api/v1/clients"), 1);
    EXPECT_EQ(node_.node.requestCount("/api/v1/documents"), 1);
    // Both accepted writes released their pins: 64 - 2 = 62.
    EXPECT_EQ(router_.writeTargetCount(), 62);

    // pinWrite, the journal's fixed route, has no bound.
    for (int i = 100; i < 110; ++i) {
        pin(QStringLiteral("POST"), QStringLiteral("/clients"), keyNumber(i));
    }
    EXPECT_EQ(router_.writeTargetCount(), 72);
    router_.clearWriteTargets();
    EXPECT_EQ(router_.writeTargetCount(), 0);
}

// Sizes sit one past their limit, such as 1,048,577 bytes for 1 MiB or an upload key of 7 where
// "upload-1" with 8 passes elsewhere. The final count of zero means that the checks come even
// before the probe.
TEST_F(NodeWrites, BrokenBoundsAreRefusedBeforeAnythingIsSent)
{
    HttpHeaders unkeyed = signedIn();
    struct Case {
        const char *name;
        // Stored as a function so that the task starts inside the loop. The call is evaluated
        // before failureOf enters its try block, so the refusal has to arrive through the task and
        // not be thrown by the call.
        std::function<Task<std::optional<NodeResponse>>()> run;
    };
    const Case cases[] = {
        { "key of 129",
            [&] {
                return mutate(
                    QStringLiteral("POST"), QStringLiteral("/clients"), keyed(QByteArray(129, 'k')));
            } },
        { "no key", [&] { return mutate(QStringLiteral("POST"), QStringLiteral("/clients"), unkeyed); } },
        { "body over 1 MiB",
            [&] {
                return router_.mutate(Node::server(), Node::serial, QStringLiteral("POST"),
                    QStringLiteral("/clients"), keyed("k-1"), QByteArray(1'048'577, ' '));
            } },
        { "upload key of 7", [&] { return upload(keyed("1234567")); } },
        { "upload key of 121", [&] { return upload(keyed(QByteArray(121, 'k'))); } },
        { "upload to another path",
            [&] { return upload(keyed("upload-1"), QStringLiteral("/documents/manual/raw")); } },
        { "empty file",
            [&] {
                return router_.uploadDocument(Node::server(), Node::serial, QStringLiteral("/documents"),
                    keyed("upload-1"), QStringLiteral("a.pdf"), QByteArray(), {});
            } },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(failureOf<LocalWriteUnavailable>(c.run()), "Local write unavailable") << c.name;
    }
    EXPECT_EQ(node_.node.requestCount(), 0);
}

TEST_F(NodeWrites, PinWriteTakesOnlyThisOfficesNodeOrigin)
{
    const QString host = Node::host;
    const QString port = QString::number(node_.port());
    struct Case {
        const char *name;
        QString server;
        QString node;
        bool keyedWrite;
        bool pinned;
    };
    // Apart from the first two, the cases each break one condition of the accepted call. The port
    // must be the configured one, so both 443 and a missing port fail. The foreign host name holds
    // the id of the other office from the probe cases, without its hyphens.
    const Case cases[] = {
        { "the node origin", Node::server(), node_.origin(), true, true },
        { "the node origin and a slash", Node::server(), node_.origin() + u'/', true, true },
        { "port 443", Node::server(), QStringLiteral("https://") + host + QStringLiteral(":443"), true,
            false },
        { "default port", Node::server(), QStringLiteral("https://") + host, true, false },
        { "a path", Node::server(), node_.origin() + QStringLiteral("/api"), true, false },
        { "plain http", Node::server(), QStringLiteral("http://") + host + u':' + port, true, false },
        { "another office's node", Node::server(),
            QStringLiteral("https://rarade-1f1e2d3c4b5a69788796a5b4c3d2e1f0.local:") + port, true, false },
        { "no key", Node::server(), node_.origin(), false, false },
        { "a server without an office", QStringLiteral("https://127.0.0.1:9443"), node_.origin(), true,
            false },
    };
    for (const auto &c : cases) {
        // Starts each case without pins, so the count below is 0 or 1 for this case alone.
        router_.clearWriteTargets();
        HttpHeaders headers = c.keyedWrite ? keyed("k-1") : signedIn();
        try {
            // pinWrite returns no task and throws directly, so a plain try is enough. Reaching the
            // next line means that the pin was accepted.
            router_.pinWrite(c.server, Node::serial, QStringLiteral("POST"), QStringLiteral("/clients"),
                headers, QUrl(c.node));
            EXPECT_TRUE(c.pinned) << c.name;
        } catch (const LocalWriteUnavailable &) {
            EXPECT_FALSE(c.pinned) << c.name;
        }
        // A refused call must also leave nothing behind in the table.
        EXPECT_EQ(router_.writeTargetCount(), c.pinned ? 1 : 0) << c.name;
    }
}

TEST_F(NodeWrites, AWriteWithoutAnAnswerIsUncertainAndKeepsItsPin)
{
    FakeReply held = jsonReply("{}");
    held.holdUntilReleased = true;
    node_.node.route("POST", "/api/v1/cases", held);
    auto write = mutate(QStringLiteral("POST"), QStringLiteral("/cases"), keyed("k-1"));
    ASSERT_TRUE(processUntil([this] { return node_.node.requestCount("/api/v1/cases") == 1; }));
    // The node already has the request and may have carried it out, so running out of time is
    // reported as uncertain and not as unavailable. The pin stays so that a repeat with the same
    // key reaches the node that may know it.
    time_.advance(25s);
    EXPECT_EQ(failureOf<LocalWriteUncertain>(std::move(write)), "Local write uncertain");
    EXPECT_EQ(router_.writeTargetCount(), 1);
    node_.node.releaseAll();

    // An answer of more than 1 MiB is treated like no answer: the write may have happened, so it
    // is uncertain too and its pin becomes the second.
    node_.node.route("POST", "/api/v1/cases", jsonReply(QByteArray(1'048'577, 'x')));
    EXPECT_EQ(failureOf<LocalWriteUncertain>(
                  mutate(QStringLiteral("POST"), QStringLiteral("/cases"), keyed("k-2"))),
        "Local write uncertain");
    EXPECT_EQ(router_.writeTargetCount(), 2);
}

TEST_F(NodeWrites, AnUploadIsOneMultipartPostWithTheFormsOwnContentType)
{
    node_.node.route("POST", "/api/v1/documents", jsonReply(R"({"id":"d"})", 201));
    const auto answer = runToEnd(upload(keyed("upload-1")));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 201);
    const auto sent = node_.node.requests().back();
    // keyed() had set application/json. The form's type must replace it, because the node needs
    // the boundary to split the body.
    EXPECT_TRUE(sent.header("Content-Type").value_or("").startsWith("multipart/form-data; boundary="));
    EXPECT_EQ(sent.header("Idempotency-Key"), "upload-1");
    EXPECT_TRUE(sent.body.contains("name=\"title\""));
    // A blank line separates a part's headers from its value, so this matches the field's value
    // and not just the word somewhere in the body.
    EXPECT_TRUE(sent.body.contains("\r\n\r\nDeed\r\n"));
    EXPECT_TRUE(sent.body.contains("name=\"file\"; filename=\"deed.pdf\""));
    EXPECT_TRUE(sent.body.contains("%PDF-1"));
    EXPECT_EQ(router_.writeTargetCount(), 0);
}

// --- intercom and resumption ---

using NodeCalls = OfficeRouterTest;

TEST_F(NodeCalls, IntercomGoesOnlyToTheNodeWithinItsBounds)
{
    node_.node.route("GET", "/api/v1/intercom/state", jsonReply(R"({"calls":[]})"));
    const url::QueryItems since { { QStringLiteral("since"), QStringLiteral("4") } };
    // The body handed to a GET is dropped, as the empty body at the node shows, while the query is
    // passed on.
    const auto state = runToEnd(router_.intercom(Node::server(), Node::serial, QStringLiteral("GET"),
        QStringLiteral("/intercom/state"), signedIn(), "ignored", since));
    EXPECT_EQ(state.body, R"({"calls":[]})");
    EXPECT_EQ(node_.node.requests().back().query, "since=4");
    EXPECT_TRUE(node_.node.requests().back().body.isEmpty());

    // One byte over 512 KiB. An oversized answer is a FormatError here, whereas the two calls that
    // follow, a body one byte over 128 KiB and a method that is not accepted, are refused as
    // unavailable.
    node_.node.route("POST", "/api/v1/intercom/calls", jsonReply(QByteArray(524'289, 'x')));
    EXPECT_EQ(failureOf<FormatError>(router_.intercom(Node::server(), Node::serial, QStringLiteral("POST"),
                  QStringLiteral("/intercom/calls"), signedIn(), "{}", std::nullopt)),
        std::string(intercomResponseTooLarge));
    EXPECT_EQ(failureOf<LocalWriteUnavailable>(
                  router_.intercom(Node::server(), Node::serial, QStringLiteral("POST"),
                      QStringLiteral("/intercom/calls"), signedIn(), QByteArray(131'073, ' '), std::nullopt)),
        "Local write unavailable");
    EXPECT_EQ(failureOf<LocalWriteUnavailable>(router_.intercom(Node::server(), Node::serial,
                  QStringLiteral("DELETE"), QStringLiteral("/intercom/calls"), signedIn(), {}, std::nullopt)),
        "Local write unavailable");

    breakGrant();
    // Lets the lookup kept from the calls above run out. Without a node, intercom throws instead
    // of returning an empty optional, since it has no server road to fall back on.
    time_.advance(6s);
    EXPECT_EQ(failureOf<LocalWriteUnavailable>(router_.intercom(Node::server(), Node::serial,
                  QStringLiteral("GET"), QStringLiteral("/intercom/state"), signedIn(), {}, std::nullopt)),
        "Local write unavailable");
}

TEST_F(NodeCalls, ResumptionChecksTheNodeAfreshAndOtherwiseLeavesItToTheServer)
{
    node_.node.route("POST", "/api/v1/auth/resume", jsonReply(R"({"status":"resumed"})"));
    // Fills the lookup cache on purpose. The second probe after the resumption then proves that
    // resumption does not rely on a kept result.
    ASSERT_TRUE(runToEnd(locate()));
    const auto resumed = runToEnd(
        router_.resumeSession(Node::server(), Node::serial, signedIn(), QStringLiteral("{\"a\":1}")));
    ASSERT_TRUE(resumed);
    EXPECT_EQ(resumed->body, R"({"status":"resumed"})");
    EXPECT_EQ(probes(), 2) << "not from the lookup cache";
    const auto sent = node_.node.requests().back();
    EXPECT_EQ(sent.body, R"({"a":1})");
    EXPECT_EQ(sent.header("Content-Type"), "application/json");
    // The single request came from the lookup above; resuming a session does not depend on the
    // library's state.
    EXPECT_EQ(node_.node.requestCount("/api/v1/zeziv/office-library/status"), 1);

    const int before = node_.node.requestCount();
    // A body of 1,025 characters and the serial 00000 are both turned away before a probe is made,
    // so the count does not move.
    EXPECT_EQ(runToEnd(router_.resumeSession(Node::server(), Node::serial, signedIn(), QString(1025, u'x'))),
        std::nullopt);
    EXPECT_EQ(runToEnd(router_.resumeSession(
                  Node::server(), QStringLiteral("00000"), signedIn(), QStringLiteral("{}"))),
        std::nullopt);
    EXPECT_EQ(node_.node.requestCount(), before);

    FakeReply held = jsonReply("{}");
    held.holdUntilReleased = true;
    node_.node.route("POST", "/api/v1/auth/resume", held);
    auto slow = router_.resumeSession(Node::server(), Node::serial, signedIn(), QStringLiteral("{}"));
    ASSERT_TRUE(processUntil([this] { return node_.node.requestCount("/api/v1/auth/resume") == 2; }));
    // A resumption that runs out of time gives an empty optional and not an uncertain failure, so
    // the caller can go on to the server.
    time_.advance(8s);
    EXPECT_EQ(runToEnd(std::move(slow)), std::nullopt);
    node_.node.releaseAll();

    breakGrant();
    EXPECT_EQ(runToEnd(router_.resumeSession(Node::server(), Node::serial, signedIn(), QStringLiteral("{}"))),
        std::nullopt);
    // Still the two requests from before: without a fresh proof the session body is not sent to
    // the node.
    EXPECT_EQ(node_.node.requestCount("/api/v1/auth/resume"), 2);
}

// --- the client's road over the router ---

// Lets requests reach only the node: anything else would leave loopback.
class NodeOnly final : public HttpTransport {
public:
    explicit NodeOnly(std::unique_ptr<HttpTransport> inner)
        : inner_(std::move(inner))
    {
    }
    // Counts and refuses requests for other hosts, so a test can show that the client did not even
    // try the server.
    Task<HttpResponse> send(HttpRequest request) override
    {
        if (request.parsedUrl().host() != Node::host) {
            ++refused;
            return refuse();
        }
        return inner_->send(std::move(request));
    }
    void close() override { inner_->close(); }
    // The unreachable co_return makes this function a coroutine. Its exception therefore travels
    // in the task like a real transport failure; without it the throw would come straight out of
    // send.
    static Task<HttpResponse> refuse()
    {
        throw ClientError("Only the node in this test");
        co_return HttpResponse {};
    }
    // Static because the transport is moved into the client, where the tests can no longer reach
    // it. officeClient sets it back to zero for each client it builds.
    inline static int refused = 0;

private:
    std::unique_ptr<HttpTransport> inner_;
};

// Puts a complete ApiClient on top of the router, so these tests cover how the router's results
// and exceptions appear to the client's callers.
class OfficeClientRoad : public ::testing::Test {
protected:
    std::unique_ptr<ApiClient> officeClient(std::shared_ptr<SessionResumption> resumption = nullptr)
    {
        NodeOnly::refused = 0;
        // The vault already holds the host, device and token, so the client starts as a signed-in
        // installation and needs no login exchange.
        auto vault = std::make_shared<MemoryVault>(std::map<QString, QString> {
            { QStringLiteral("host"), Node::server() },
            { QStringLiteral("tenant"), Node::serial },
            { QStringLiteral("device"), QStringLiteral("0123456789abcdef0123456789abcdef0123456789abcdef") },
            { QStringLiteral("installation_secret"),
                QStringLiteral("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff") },
            { QStringLiteral("token"), QStringLiteral("tok-1") },
        });
        ApiClient::Options options;
        options.client = std::make_unique<NodeOnly>(node_.transport(time_));
        options.clock = &time_;
        options.timers = &time_;
        // This source is not time_, so advance() moves the limits of the client and the router but
        // not the timers given to the transport.
        options.transportTimers = &TimerSource::system();
        Router::Options routing;
        routing.trust = Node::trust();
        routing.clock = &time_;
        routing.timers = &time_;
        routing.nodePort = node_.port();
        // The client gets a factory and not a finished router, because the router needs the
        // managed HTTP client that ApiClient sets up.
        options.makeRouter = lanOfficeLibraryRouter(routing);
        options.resumption = resumption;
        auto api = std::make_unique<ApiClient>(vault, std::move(options));
        if (resumption) {
            resumption->attach(*api);
        }
        runToEnd(api->initialize());
        return api;
    }

    // Hides the free template inside this fixture. It returns the whole ApiFailure so that tests
    // can compare code(); a task that succeeds gives a failure with the text "no failure" instead.
    static ApiFailure failureOf(Task<Json> task)
    {
        try {
            (void)runToEnd(std::move(task));
        } catch (const ApiFailure &failure) {
            return failure;
        }
        return ApiFailure(QStringLiteral("no failure"));
    }

    ManualTime time_;
    Node node_ { time_ };
};

TEST_F(OfficeClientRoad, AnOfficeClientReadsFromTheNodeAndReportsItsWriteAndIntercomFailures)
{
    node_.node.route("GET", "/api/v1/clients", jsonReply(R"({"from":"node"})"));
    auto api = officeClient();
    EXPECT_EQ(
        json::compact(runToEnd(api->get(QStringLiteral("/clients")))), QByteArray(R"({"from":"node"})"));

    FakeReply held = jsonReply("{}");
    held.holdUntilReleased = true;
    node_.node.route("POST", "/api/v1/clients", held);
    // No key is given here, yet the write reaches the node. The router refuses writes without a
    // key, so the client must have added one.
    auto write = api->post(QStringLiteral("/clients"), Json::object());
    ASSERT_TRUE(processUntil([this] { return node_.node.requestCount("/api/v1/clients") == 1; }));
    time_.advance(25s);
    // The router's LocalWriteUncertain reaches callers as an ApiFailure with this code.
    EXPECT_EQ(failureOf(std::move(write)).code(), QStringLiteral("local_write_uncertain"));
    node_.node.releaseAll();

    breakGrant(node_);
    time_.advance(6s);
    EXPECT_EQ(failureOf(api->get(QStringLiteral("/intercom/state"))).code(),
        QStringLiteral("local_intercom_unavailable"));
    // Neither the uncertain write nor the failed intercom read was tried again at the server.
    EXPECT_EQ(NodeOnly::refused, 0);
}

TEST(OfficeClient, ANormalRunsClientRoutesThroughTheNodeRouter)
{
    const auto api = makeOfficeClient(std::make_shared<MemoryVault>());
    // dynamic_cast on a pointer gives null for another type, so this checks which router was built
    // by default. The second half shows that a makeRouter set by the caller is kept.
    EXPECT_TRUE(dynamic_cast<LanOfficeLibraryRouter *>(&api->localLibrary()));
    ApiClient::Options own;
    own.makeRouter = [](ManagedHttpClient &) { return std::make_unique<NullOfficeLibraryRouter>(); };
    const auto given = makeOfficeClient(std::make_shared<MemoryVault>(), std::move(own));
    EXPECT_TRUE(dynamic_cast<NullOfficeLibraryRouter *>(&given->localLibrary()));
}

TEST(OfficeClient, ANormalRunsClientJournalsACoreWriteTheServerCannotTake)
{
    // An address where nothing listens: the write cannot reach the server.
    QTcpServer closed;
    // Listening briefly yields a port number that was free; after the close, connections to it
    // should be refused at once instead of waiting for a time limit.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString address = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    auto vault = std::make_shared<MemoryVault>(std::map<QString, QString> {
        { QStringLiteral("host"), address },
        { QStringLiteral("tenant"), QStringLiteral("12345") },
        { QStringLiteral("device"), deviceKeyValue },
        { QStringLiteral("installation_secret"), secretValue },
        { QStringLiteral("token"), QStringLiteral("tok-1") },
    });
    const auto api = makeOfficeClient(vault);
    runToEnd(api->initialize());
    // Ties journalled writes to this user. The entry is later looked up under api->_writeScope(),
    // so the binding has to come before the write.
    api->_bindCoreWrites(QStringLiteral("user-1"), lowerHex);
    Json body = Json::object();
    body.emplace("name", "A");
    ApiClient::WriteOptions options { .key = QStringLiteral("key-a") };
    // The caller is told by a failure that the write was saved for later, not that it was lost or
    // that it succeeded.
    EXPECT_EQ(
        failureOf<ApiFailure>(api->post(QStringLiteral("/clients"), body, options)), "write_saved_pending");

    // The entry is on disk where the next run's journal finds it.
    const auto journal
        = offline::CoreWriteJournal::overStore(std::make_shared<offline::EncryptedPendingUploadStore>(vault));
    const auto entries = runToEnd(journal->pending(api->_writeScope()));
    // Stops the test when the list is empty, since the next line reads the first entry.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].body, body);
}

TEST_F(OfficeClientRoad, SavedSessionResumptionIsOfferedToTheNodeFirst)
{
    node_.node.route("POST", "/api/v1/auth/resume", jsonReply(R"({"status":"resumed"})"));
    // Handed to officeClient, which attaches it to the client before initialize() runs;
    // resumeSavedSession depends on that link.
    auto resumption = std::make_shared<SessionResumption>();
    auto api = officeClient(resumption);
    EXPECT_TRUE(runToEnd(resumption->resumeSavedSession()));
    const auto sent = node_.node.requests().back();
    EXPECT_EQ(sent.path, "/api/v1/auth/resume");
    // The body is made by the resumption code and not by the test, so its device key shows that a
    // real resumption request reached the node.
    EXPECT_TRUE(sent.body.contains("\"device_key\""));
    EXPECT_EQ(NodeOnly::refused, 0) << "the server was not asked";
}

} // namespace
} // namespace rarade::test
