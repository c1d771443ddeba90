// Office host resolution: the local rules with scripted discovery and proofs, and the platform's
// office directory and registration terms against the fake server over TLS on loopback.
#include "app/net/office/office_host_resolution.h"

#include "app/core/errors.h"
#include "app/net/http/curl_transport.h"
#include "app/net/http/managed_http_client.h"

#include "tests/support/fake_office_server.h"
#include "tests/support/run_to_end.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <QSet>

namespace rarade {
namespace {

using namespace std::chrono_literals;
using test::FakeOfficeServer;
using test::FakeReply;
using test::processUntil;
using test::runToEnd;
using test::TestCertificates;

// The two host constants below are built from this identifier. The zone form drops the dashes, so
// 0f1e2d3c-4b5a-... becomes rarade-0f1e2d3c4b5a..., while the platform form keeps them in its
// path. Changing one value means changing all of them, because a directory answer is accepted only
// when its host matches its office_id.
const QString officeId = QStringLiteral("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0");
const QString zonedHost = QStringLiteral("https://rarade-0f1e2d3c4b5a69788796a5b4c3d2e1f0.offices.test");
const QString hostedHost = QStringLiteral("https://platform.test/offices/") + officeId;

// The platform host and the office zone given here mark which addresses belong to the cloud. The
// local rules refuse platform.test, offices.test and names under offices.test even when such an
// address could prove itself.
OfficeTrustSettings testTrust()
{
    return { QString(), QStringLiteral("platform.test"), QStringLiteral("offices.test") };
}

// The addresses that prove themselves, and every address asked to.
struct Proofs {
    QSet<QString> proving;
    // Kept as a list rather than a set, so tests can check the order of the asking and notice an
    // address asked twice.
    QStringList asked;
    int discoveries = 0;
    int cloudCalls = 0;
};

// The arguments are taken by value because the coroutine may outlive the caller's temporaries. A
// local resolution treats the failure as "this candidate does not count", while a cloud resolution
// passes its text on unchanged.
Task<> prove(std::shared_ptr<Proofs> proofs, QString origin)
{
    // Recorded before the check, so refused addresses show up too and an empty list means that no
    // proof was attempted.
    proofs->asked.append(origin);
    if (!proofs->proving.contains(origin)) {
        throw FormatError("OFFICE_IDENTITY_MISMATCH");
    }
    co_return;
}

Task<QStringList> discovered(std::shared_ptr<Proofs> proofs, QStringList origins)
{
    ++proofs->discoveries;
    co_return QStringList(origins);
}

Task<QString> cloudAnswer(std::shared_ptr<Proofs> proofs)
{
    ++proofs->cloudCalls;
    co_return QStringLiteral("https://cloud.example");
}

// Nothing suspends between the count and the sleep, so a test that sees the count rise can start
// moving its clock. The timer source is held as a bare pointer and has to outlive the sleep.
Task<> slowProof(TimerSource *timers, Milliseconds delay, std::shared_ptr<int> started)
{
    ++*started;
    co_await sleepFor(delay, *timers);
}

// The address or the failure's text.
std::string outcome(const std::function<QString()> &resolve)
{
    // Success and failure both become text, which lets each table hold a single expected column:
    // either an address or an error code.
    try {
        return resolve().toStdString();
    } catch (const std::exception &error) {
        return error.what();
    }
}

// The end of a resolution the test drives with hand-made time.
struct Ending {
    bool done = false;
    std::string result;
};

// Shares ownership of the ending with the test, so a late result still has somewhere to go if a
// failed assertion has already left the test body.
QCoro::Task<> follow(Task<QString> task, std::shared_ptr<Ending> ending)
{
    try {
        auto value = co_await std::move(task);
        ending->result = value.toStdString();
    } catch (const std::exception &error) {
        ending->result = error.what();
    }
    // Set last on both paths, so a test that sees done can read the result.
    ending->done = true;
}

// Returns while the resolution is still pending, unlike outcome with runToEnd. The discarded QCoro
// task keeps running, and the test moves it along by advancing its clock and processing events.
std::shared_ptr<Ending> watch(Task<QString> task)
{
    auto ending = std::make_shared<Ending>();
    (void)follow(std::move(task), ending);
    return ending;
}

// Only the address of the clock is stored, so the clock must outlive every resolution started with
// these options.
OfficeHostResolutionOptions optionsWith(TimerSource &timers)
{
    OfficeHostResolutionOptions options;
    options.trust = testTrust();
    options.timers = &timers;
    return options;
}

TEST(OfficeHostResolutionLocal, TypedAddressOrExactlyOneProvenCandidate)
{
    const QString lan = QStringLiteral("https://office.lan:8443");
    const QString nodeA = QStringLiteral("https://rarade-a.local:8443");
    const QString nodeB = QStringLiteral("https://rarade-b.local:8443");
    struct Case {
        const char *name;
        QString typed;
        QStringList proving;
        QStringList discovered;
        std::string expected;
        // Zero means that the typed address settled the matter; one means that it was missing,
        // refused or unproven and the search moved on to discovery.
        int discoveries;
    };
    const std::vector<Case> cases {
        { "a typed address that proves itself, trimmed, without discovery",
            QStringLiteral("  ") + lan + QStringLiteral("\n"), { lan }, { nodeA }, lan.toStdString(), 0 },
        { "a typed platform address is never local", QStringLiteral("https://platform.test"),
            { QStringLiteral("https://platform.test"), nodeA }, { nodeA }, nodeA.toStdString(), 1 },
        { "a typed address in the office zone is never local", zonedHost, { zonedHost }, {},
            "OFFICE_NOT_UNAMBIGUOUS", 1 },
        { "the zone itself is never local", QStringLiteral("https://offices.test"),
            { QStringLiteral("https://offices.test") }, {}, "OFFICE_NOT_UNAMBIGUOUS", 1 },
        { "a typed plain http address does not count", QStringLiteral("http://office.lan"),
            { QStringLiteral("http://office.lan"), nodeB }, { nodeA, nodeB }, nodeB.toStdString(), 1 },
        { "an empty typed address goes to discovery", QString(), { nodeA }, { nodeA }, nodeA.toStdString(),
            1 },
        { "two proven candidates are ambiguous", lan, { nodeA, nodeB }, { nodeA, nodeB },
            "OFFICE_NOT_UNAMBIGUOUS", 1 },
        { "no proven candidate", lan, {}, { nodeA, nodeB }, "OFFICE_NOT_UNAMBIGUOUS", 1 },
        { "a candidate found twice counts once", lan, { nodeA }, { nodeA, nodeB, nodeA }, nodeA.toStdString(),
            1 },
        { "a candidate in the office zone never counts", lan, { zonedHost, nodeA }, { zonedHost, nodeA },
            nodeA.toStdString(), 1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // This clock is never advanced, so no time limit can decide a row.
        ManualTime time;
        auto proofs = std::make_shared<Proofs>();
        for (const QString &origin : c.proving) {
            proofs->proving.insert(origin);
        }
        const QStringList found = c.discovered;
        const std::string result = outcome([&] {
            return runToEnd(resolveLocalOfficeHost([proofs, found] { return discovered(proofs, found); },
                c.typed, [proofs](QString origin) { return prove(proofs, std::move(origin)); },
                optionsWith(time)));
        });
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(proofs->discoveries, c.discoveries);
        // The result alone would not show a refused address being asked and then ignored, so the
        // record of askings is checked as well.
        EXPECT_FALSE(proofs->asked.contains(QStringLiteral("https://platform.test")));
        EXPECT_FALSE(proofs->asked.contains(zonedHost));
        // One asking is expected when discovery ran and listed nodeA, however often it was listed:
        // the row with nodeA, nodeB, nodeA still gives 1. In the first row nodeA is on offer but
        // discovery does not run, which gives 0.
        EXPECT_EQ(proofs->asked.count(nodeA), c.discoveries && c.discovered.contains(nodeA) ? 1 : 0);
    }
}

TEST(OfficeHostResolutionLocal, OnlyTheFirstTwelveDistinctCandidatesAreChecked)
{
    ManualTime time;
    auto proofs = std::make_shared<Proofs>();
    QStringList found;
    // Makes node-0 to node-12, thirteen distinct addresses, one more than are checked.
    for (int i = 0; i < 13; ++i) {
        found.append(QStringLiteral("https://node-%1.local:8443").arg(i));
    }
    // Only node-12 can prove itself, and it lies just past the limit. Checking it would turn the
    // expected failure into a success.
    proofs->proving.insert(found.back());
    const std::string result = outcome([&] {
        return runToEnd(
            resolveLocalOfficeHost([proofs, found] { return discovered(proofs, found); }, QString(),
                [proofs](QString origin) { return prove(proofs, std::move(origin)); }, optionsWith(time)));
    });
    EXPECT_EQ(result, "OFFICE_NOT_UNAMBIGUOUS");
    // Fixes the order as well as the number: node-0 to node-11, as discovery returned them.
    EXPECT_EQ(proofs->asked, found.mid(0, 12));
}

TEST(OfficeHostResolutionLocal, ProofsHaveFourSecondsAndRunTogether)
{
    const QString lan = QStringLiteral("https://office.lan");
    const QStringList nodes { QStringLiteral("https://rarade-a.local:8443"),
        QStringLiteral("https://rarade-b.local:8443") };
    struct Case {
        Milliseconds proof;
        std::string expected;
    };
    // At 3.9 s the typed address proves itself within its 4 s and wins. At 5 s it is cut off, and
    // so are both candidates after it, which leaves nothing proven.
    for (const Case &c : { Case { 3900ms, lan.toStdString() }, Case { 5s, "OFFICE_NOT_UNAMBIGUOUS" } }) {
        SCOPED_TRACE(c.proof.count());
        ManualTime time;
        auto started = std::make_shared<int>(0);
        auto proofs = std::make_shared<Proofs>();
        // The proofs keep this pointer to a clock that lives for one turn of the loop, so their
        // sleeps should be over before the turn ends.
        TimerSource *timers = &time;
        const Milliseconds delay = c.proof;
        auto ending = watch(resolveLocalOfficeHost([proofs, nodes] { return discovered(proofs, nodes); }, lan,
            [timers, delay, started](QString) { return slowProof(timers, delay, started); },
            optionsWith(time)));
        // Time may move only once the typed proof is sleeping; advancing earlier would not count
        // towards its delay.
        ASSERT_TRUE(processUntil([&] { return *started == 1; }));
        time.advance(3900ms);
        // The outcome is not asserted because the slow case is expected to use up the whole 200 ms
        // of real time with neither condition met.
        processUntil([&] { return ending->done || *started == 3; }, 200ms);
        if (c.proof > 4s) {
            // The typed address overran its 4 s; both candidates are now being asked at once.
            EXPECT_FALSE(ending->done);
            // Brings the typed proof to 3900 + 100 = 4000 ms, exactly its limit.
            time.advance(100ms);
            // The count goes from 1 to 3 with the clock standing still. If the candidates were
            // asked in turn, it would stop at 2 until the first had ended.
            ASSERT_TRUE(processUntil([&] { return *started == 3; }));
            // One further 4 s span ends both candidates, since their limits run side by side. The
            // whole resolution takes 8 s here; asking in turn would take 12 s.
            time.advance(4s);
        }
        ASSERT_TRUE(processUntil([&] { return ending->done; }));
        EXPECT_EQ(ending->result, c.expected);
        time.advance(10s); // lets the abandoned proofs end
    }
}

TEST(OfficeHostResolutionLocal, DiscoveryOverTwelveSecondsTimesOut)
{
    ManualTime time;
    auto started = std::make_shared<int>(0);
    TimerSource *timers = &time;
    auto ending = watch(resolveLocalOfficeHost(
        [timers, started]() -> Task<QStringList> {
            // The inner lambda captures nothing and takes its values as parameters, which are
            // copied into the coroutine's frame. Captures would live in the lambda object, which
            // can be gone when the coroutine resumes after its sleep.
            return [](TimerSource *t, std::shared_ptr<int> s) -> Task<QStringList> {
                co_await slowProof(t, 13s, s);
                co_return QStringList();
            }(timers, started);
        },
        QString(), [](QString) -> Task<> { throw FormatError("unused"); }, optionsWith(time)));
    ASSERT_TRUE(processUntil([&] { return *started == 1; }));
    // Discovery needs 13 s. At 11.9 s the resolution must still be waiting, and the next 100 ms
    // reach the 12 s limit.
    time.advance(11900ms);
    EXPECT_FALSE(ending->done);
    time.advance(100ms);
    ASSERT_TRUE(processUntil([&] { return ending->done; }));
    // A discovery that runs out of time reports its own error, unlike one that finds no provable
    // office, which ends in OFFICE_NOT_UNAMBIGUOUS.
    EXPECT_EQ(ending->result, "Office discovery timed out");
    // Takes the clock to 14 s, past the 13 s sleep that the timeout left behind, before the clock
    // is destroyed.
    time.advance(2s);
}

TEST(OfficeHostResolutionRegistration, ModesChooseTheNetworkAndTheFallback)
{
    const QString node = QStringLiteral("https://rarade-a.local:8443");
    struct Case {
        QString mode;
        bool localProves;
        std::string expected;
        int discoveries;
        int cloudCalls;
    };
    // Only "auto" tries both ways, asking the cloud after the local search fails. "wifi" and
    // "ethernet" report the local failure without a cloud call. "cloud" skips discovery, and the
    // unknown "satellite" is handled the same way; both rows have a provable local office, so a
    // stray local search would show.
    const std::vector<Case> cases {
        { QStringLiteral("auto"), true, node.toStdString(), 1, 0 },
        { QStringLiteral("auto"), false, "https://cloud.example", 1, 1 },
        { QStringLiteral("wifi"), false, "OFFICE_NOT_UNAMBIGUOUS", 1, 0 },
        { QStringLiteral("ethernet"), false, "OFFICE_NOT_UNAMBIGUOUS", 1, 0 },
        { QStringLiteral("ethernet"), true, node.toStdString(), 1, 0 },
        { QStringLiteral("cloud"), true, "https://cloud.example", 0, 1 },
        { QStringLiteral("satellite"), true, "https://cloud.example", 0, 1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode.toStdString() + (c.localProves ? " proving" : " not proving"));
        ManualTime time;
        auto proofs = std::make_shared<Proofs>();
        if (c.localProves) {
            proofs->proving.insert(node);
        }
        const QStringList found { node };
        // The typed address is left empty, so discovery is the only local source and its count
        // tells whether the local path was taken.
        const std::string result = outcome([&] {
            return runToEnd(resolveRegistrationOfficeHost(
                [proofs, found] { return discovered(proofs, found); }, c.mode,
                [proofs] { return cloudAnswer(proofs); }, QString(),
                [proofs](QString origin) { return prove(proofs, std::move(origin)); }, optionsWith(time)));
        });
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(proofs->discoveries, c.discoveries);
        EXPECT_EQ(proofs->cloudCalls, c.cloudCalls);
    }
}

// Ignores the requested name and port and answers 127.0.0.1. Only the connection is redirected:
// the request still addresses platform.test, as the Host header check below confirms.
Task<std::optional<QHostAddress>> toLoopback(QString, quint16, AbortSignal)
{
    co_return QHostAddress(QHostAddress::LocalHost);
}

// The platform's endpoint "platform.test" served by the fake server over TLS on loopback.
class OfficeHostResolutionCloud : public ::testing::Test {
protected:
    // The server is declared before the client and so starts first and is destroyed after it.
    OfficeHostResolutionCloud()
        : server_(FakeOfficeServer::Mode::Https, { QStringLiteral("platform.test") })
        , client_(std::make_unique<CurlTransport>(loopbackPlatform()))
    {
    }
    // Static because it runs in the constructor's initialiser list, before the fixture is
    // complete.
    static CurlTransport::Options loopbackPlatform()
    {
        CurlTransport::Options options;
        // The server's certificate comes from the test authority, which a client would not
        // otherwise accept.
        options.trustedRootPem = TestCertificates::instance().caCertificatePem();
        options.direct = true;
        options.resolve = toLoopback;
        return options;
    }
    OfficeHostResolutionOptions options()
    {
        OfficeHostResolutionOptions options = optionsWith(time_);
        // The trust settings name the platform without a port, so the fake server's own port has
        // to be supplied separately.
        options.platformPort = server_.port();
        return options;
    }
    static FakeReply directory(Json answer)
    {
        FakeReply reply;
        reply.headers = { { "Content-Type", "application/json" } };
        reply.body = json::compact(answer);
        return reply;
    }
    // A complete answer that passes the checks. Failure cases change or remove one field at a
    // time, so each failure has a single cause. The serial equals the default in resolve and must
    // stay equal to it, or valid answers would be rejected too.
    static Json ready(const QString &host = zonedHost)
    {
        return Json { { "state", "ready" }, { "serial", "12345" }, { "office_id", json::toStd(officeId) },
            { "host", json::toStd(host) } };
    }
    std::string resolve(const QString &serial = QStringLiteral("12345"))
    {
        // A local copy of the shared pointer lets the proof callback own the record without
        // capturing the fixture.
        auto proofs = proofs_;
        return outcome([&] {
            return runToEnd(resolveCloudOfficeHost(
                client_, serial,
                [proofs](QString origin, QString number) {
                    // Joining the address and the number checks that both reach the proof
                    // callback.
                    return prove(proofs, origin + QLatin1Char('#') + number);
                },
                options()));
        });
    }
    std::string terms()
    {
        try {
            return json::compact(runToEnd(fetchCloudRegistrationTerms(client_, options()))).toStdString();
        } catch (const std::exception &error) {
            return error.what();
        }
    }

    // Declared first and therefore destroyed last, because the options given to resolutions point
    // to it.
    ManualTime time_;
    FakeOfficeServer server_;
    ManagedHttpClient client_;
    std::shared_ptr<Proofs> proofs_ = std::make_shared<Proofs>();
};

TEST_F(OfficeHostResolutionCloud, TheDirectorysAddressIsReturnedOnceItProvesItself)
{
    // Both address forms are valid for the same office: its own name in the zone, and a path under
    // the platform host.
    for (const QString &host : { zonedHost, hostedHost }) {
        SCOPED_TRACE(host.toStdString());
        server_.route("POST", officeDirectoryPath, directory(ready(host)));
        proofs_->proving = { host + QStringLiteral("#12345") };
        EXPECT_EQ(resolve(), host.toStdString());
    }
    // Taken before the last resolution below, so it holds two requests, one for each host form.
    const auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/api/v1/office-server/resolve");
    EXPECT_EQ(requests[0].header("Host"), "platform.test:" + QByteArray::number(server_.port()));
    EXPECT_EQ(requests[0].header("Accept"), QByteArray("application/json"));
    EXPECT_EQ(requests[0].header("Content-Type"), QByteArray("application/json; charset=utf-8"));
    EXPECT_EQ(requests[0].body, R"({"serial":"12345"})");

    // The directory still gives a valid answer, but the address can no longer prove itself. The
    // proof's own error must come through rather than a directory error.
    proofs_->proving.clear();
    EXPECT_EQ(resolve(), "OFFICE_IDENTITY_MISMATCH");
}

TEST_F(OfficeHostResolutionCloud, AnOfficeNumberOtherThanFiveDigitsIsRefusedBeforeAnyRequest)
{
    server_.route("POST", officeDirectoryPath, directory(ready()));
    // "00000" has five digits and is still refused. " 12345" shows that numbers are not trimmed,
    // unlike typed addresses, and the Arabic-Indic digits show that only ASCII digits count.
    for (const char *serial : { "00000", "1234", "123456", "12a45", " 12345", "١٢٣٤٥", "" }) {
        SCOPED_TRACE(serial);
        EXPECT_EQ(resolve(QString::fromUtf8(serial)), "OFFICE_SERIAL_INVALID");
    }
    // Together with the empty proof record, this shows that the number is checked before anything
    // leaves the process.
    EXPECT_EQ(server_.requestCount(), 0);
    EXPECT_TRUE(proofs_->asked.isEmpty());
}

TEST_F(OfficeHostResolutionCloud, AnswersThatDoNotFitFail)
{
    auto with = [](const char *key, Json value) {
        Json answer = ready();
        answer[key] = std::move(value);
        return answer;
    };
    auto without = [](const char *key) {
        Json answer = ready();
        answer.erase(key);
        return answer;
    };
    FakeReply missing = directory(ready());
    missing.status = 404;
    FakeReply announcedTooLong = directory(ready());
    // The oversize length stands in the headers, so the answer is refused as unavailable. The
    // chunked reply below has no announced length; its size shows only while the body is read,
    // which gives the invalid error instead.
    announcedTooLong.headers.push_back({ "Content-Length", "8193" });
    announcedTooLong.body = QByteArray(8193, ' ');
    FakeReply tooLong = directory(ready());
    tooLong.chunked = true;
    tooLong.body = QByteArray(8193, ' ');
    FakeReply notJson = directory(ready());
    // Cut off after the first key, so parsing fails before any field can be compared.
    notJson.body = "{\"state\":";
    struct Case {
        const char *name;
        FakeReply reply;
        std::string expected;
    };
    // The failures fall into groups. A field that does not fit gives MISMATCH, a bad status or
    // announced length gives UNAVAILABLE, an overlong body or a top-level list gives INVALID, and
    // text that is not JSON keeps the parser's invalid_response.
    const std::vector<Case> cases {
        { "state not ready", directory(with("state", "pending")), "OFFICE_DIRECTORY_MISMATCH" },
        { "another office number", directory(with("serial", "54321")), "OFFICE_DIRECTORY_MISMATCH" },
        { "an upper-case identifier", directory(with("office_id", "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0")),
            "OFFICE_DIRECTORY_MISMATCH" },
        { "the nil identifier", directory(with("office_id", "00000000-0000-0000-0000-000000000000")),
            "OFFICE_DIRECTORY_MISMATCH" },
        { "a host on another office's name",
            directory(with("host", "https://rarade-11111111222233334444555555555555.offices.test")),
            "OFFICE_DIRECTORY_MISMATCH" },
        { "a plain http host",
            directory(with("host", "http://rarade-0f1e2d3c4b5a69788796a5b4c3d2e1f0.offices.test")),
            "OFFICE_DIRECTORY_MISMATCH" },
        { "a host with a trailing slash", directory(with("host", json::toStd(hostedHost + QLatin1Char('/')))),
            "OFFICE_DIRECTORY_MISMATCH" },
        { "no host", directory(without("host")), "OFFICE_DIRECTORY_MISMATCH" },
        { "a numeric serial", directory(with("serial", 12345)), "OFFICE_DIRECTORY_MISMATCH" },
        { "status 404", missing, "OFFICE_DIRECTORY_UNAVAILABLE" },
        { "8193 bytes announced", announcedTooLong, "OFFICE_DIRECTORY_UNAVAILABLE" },
        { "8193 bytes sent unannounced", tooLong, "OFFICE_DIRECTORY_INVALID" },
        { "a list", directory(Json::array({ ready() })), "OFFICE_DIRECTORY_INVALID" },
        { "malformed JSON", notJson, "invalid_response" },
    };
    // The right address could prove itself, so a bad answer that slipped through would return a
    // host instead of failing.
    proofs_->proving = { zonedHost + QStringLiteral("#12345") };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server_.route("POST", officeDirectoryPath, c.reply);
        EXPECT_EQ(resolve(), c.expected);
    }
    // Every bad answer has to be rejected before its address is contacted.
    EXPECT_TRUE(proofs_->asked.isEmpty());
}

TEST_F(OfficeHostResolutionCloud, TheDirectorysAddressHasSixSecondsToProveItself)
{
    server_.route("POST", officeDirectoryPath, directory(ready()));
    // One proof falls inside the 6 s limit and one outside. Both use the fixture's single clock,
    // so each turn counts its time from where the previous one stopped.
    for (const Milliseconds proof : { 5s, 7s }) {
        SCOPED_TRACE(proof.count());
        auto started = std::make_shared<int>(0);
        TimerSource *timers = &time_;
        auto ending = watch(resolveCloudOfficeHost(
            client_, QStringLiteral("12345"),
            [timers, proof, started](QString, QString) { return slowProof(timers, proof, started); },
            options()));
        ASSERT_TRUE(processUntil([&] { return *started == 1; }));
        // Enough for the 5 s proof to finish. The 7 s proof is still pending and is cut off one
        // second later, at 6 s.
        time_.advance(5s);
        processUntil([&] { return ending->done; }, 200ms);
        if (proof > 6s) {
            EXPECT_FALSE(ending->done);
            time_.advance(1s);
        }
        ASSERT_TRUE(processUntil([&] { return ending->done; }));
        EXPECT_EQ(ending->result, proof > 6s ? "Office proof timed out" : zonedHost.toStdString());
        // Moves the slow case to 8 s, past the 7 s sleep that its timeout abandoned.
        time_.advance(2s);
    }
}

TEST_F(OfficeHostResolutionCloud, SilentPlatformAnswersTimeOut)
{
    // Sends nothing until released, so the client waits for headers. The stalled reply below
    // starts and then stops, so the client waits for the rest of the body.
    FakeReply held = directory(ready());
    held.holdUntilReleased = true;
    FakeReply stalled = directory(ready());
    stalled.stallAfter = 10;
    struct Case {
        const char *name;
        QByteArray method;
        QByteArray path;
        FakeReply reply;
        Milliseconds limit;
    };
    const std::vector<Case> cases {
        { "directory headers", "POST", officeDirectoryPath, held, 6s },
        { "directory body", "POST", officeDirectoryPath, stalled, 6s },
        { "terms headers", "GET", registrationTermsPath, held, 15s },
        { "terms body", "GET", registrationTermsPath, stalled, 15s },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server_.route(c.method, c.path, c.reply);
        // Each path serves two rows and its count keeps growing, so the wait below looks for an
        // increase rather than a fixed number.
        const int before = server_.requestCount(c.path);
        // Terms come back as JSON, so the second branch wraps them in a coroutine that returns
        // text, which lets watch follow both kinds. The client and options are passed as
        // parameters to stay alive in the coroutine's frame.
        auto ending = c.method == "POST"
            ? watch(resolveCloudOfficeHost(
                client_, QStringLiteral("12345"),
                [proofs = proofs_](QString origin, QString) { return prove(proofs, std::move(origin)); },
                options()))
            : watch([](HttpTransport *client, OfficeHostResolutionOptions options) -> Task<QString> {
                  auto terms = co_await fetchCloudRegistrationTerms(*client, options);
                  co_return QString::fromUtf8(json::compact(terms));
              }(&client_, options()));
        ASSERT_TRUE(processUntil([&] { return server_.requestCount(c.path) > before; }));
        // The condition is never true, so this simply handles events for 50 ms of real time. It
        // lets a stalled reply's first part arrive before the clock moves.
        processUntil([] { return false; }, 50ms);
        // Stops 100 ms short of the limit, at 5.9 s for the directory and 14.9 s for the terms,
        // where the request must still be waiting.
        time_.advance(c.limit - 100ms);
        processUntil([&] { return ending->done; }, 50ms);
        EXPECT_FALSE(ending->done);
        time_.advance(100ms);
        ASSERT_TRUE(processUntil([&] { return ending->done; }));
        EXPECT_NE(ending->result.find("timed out"), std::string::npos) << ending->result;
        // Lets go of the held replies so that the next row starts without them.
        server_.releaseAll();
    }
    EXPECT_TRUE(proofs_->asked.isEmpty());
}

TEST_F(OfficeHostResolutionCloud, TermsAreAnObjectWithinTheirBound)
{
    FakeReply ok;
    // The reply doubles as the expected text, so reading and writing it back must change nothing.
    // The keys are not in alphabetical order and 3.0 must not become 3, which catches sorting and
    // number rewriting.
    ok.body = R"({"version":"2026-01","sections":[{"title":"T"}],"ratio":3.0})";
    FakeReply unavailable = ok;
    unavailable.status = 503;
    FakeReply tooLong = ok;
    tooLong.chunked = true;
    // 262145 is 256 KiB plus one byte. As with the directory, a chunked body is found too long
    // only during reading and gives INVALID, while an announced length gives UNAVAILABLE.
    tooLong.body = QByteArray(262145, ' ');
    FakeReply announcedTooLong = ok;
    announcedTooLong.body = QByteArray(262145, ' ');
    FakeReply list = ok;
    list.body = "[1]";
    struct Case {
        const char *name;
        FakeReply reply;
        std::string expected;
    };
    const std::vector<Case> cases {
        { "an object, kept as it came", ok, ok.body.toStdString() },
        { "status 503", unavailable, "REGISTRATION_TERMS_UNAVAILABLE" },
        { "262145 bytes announced", announcedTooLong, "REGISTRATION_TERMS_UNAVAILABLE" },
        { "262145 bytes sent unannounced", tooLong, "REGISTRATION_TERMS_INVALID" },
        { "a list", list, "REGISTRATION_TERMS_INVALID" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server_.route("GET", registrationTermsPath, c.reply);
        EXPECT_EQ(terms(), c.expected);
    }
    // One request per row has been recorded by now; the first stands for them all, since the rows
    // differ only in the reply.
    const auto requests = server_.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, "/api/v1/office-server/terms");
    EXPECT_EQ(requests[0].header("Accept"), QByteArray("application/json"));
}

} // namespace
} // namespace rarade
