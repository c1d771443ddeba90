// Enrollment, maintenance and diagnostic calls against the fake office server over TLS on
// loopback, with the office's signed identity under the test trust key and hand-driven time.
#include "app/net/office/office_enrollment.h"

#include "app/core/errors.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"

#include "tests/net/session_fixture.h"
#include "tests/support/run_to_end.h"
#include "tests/support/test_signer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <QRegularExpression>

namespace rarade {
namespace {

using namespace std::chrono_literals;
using test::FakeReply;
using test::processUntil;
using test::runToEnd;
using test::TestSigner;

// Exactly 43 characters, with both an underscore and a hyphen among them. Tests cut it with
// left(42) to get a token that is one short, or to put a forbidden character in the last place.
const QString token43 = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJ0123_-9");

// "ok" (or the value) or the failure: an ApiFailure's code with its status, else the error's text.
std::string outcome(const std::function<std::string()> &run)
{
    try {
        return run();
    } catch (const ApiFailure &failure) {
        // The status is added only when the failure has one, so expected texts differ in form:
        // "rate_limited 429" for an answer from the server, plain "invalid_response" for a failure
        // without a status.
        return failure.code().toStdString()
            + (failure.status() ? " " + std::to_string(*failure.status()) : "");
    } catch (const std::exception &error) {
        return error.what();
    }
}

// Takes its arguments by value because a coroutine keeps its parameters in its own frame. The
// lambdas that call it pass copies of their captures, so the task does not depend on the lambda
// staying alive. The shared vector lets the test read the request afterwards.
Task<Json> provided(std::shared_ptr<std::vector<Json>> seen, Json result, Json request)
{
    seen->push_back(request);
    co_return Json(result);
}

Task<Json> setupTimedOut(Json)
{
    throw ApiFailure(QStringLiteral("office_setup_timeout"));
    // Never reached, but a co_return in the body is what makes this a coroutine. Without it the
    // function would throw at the call instead of delivering the failure through the task.
    co_return Json();
}

// Turns a byte count into Json so that run() can print it: a transfer of 262144 bytes compares as
// the text "262144".
Task<Json> lengthOf(Task<qint64> transfer)
{
    auto length = co_await std::move(transfer);
    co_return Json(length);
}

// Fixture that builds the enrollment under test on top of the session fixture's server and client.
// A test routes its replies, calls enrollment(), passes the returned task to run(), and compares
// the resulting text and the requests that the server recorded. Time comes from hand-driven clocks
// and a scripted stopwatch, so deadlines and measured speeds are exact.
class OfficeEnrollmentTest : public test::SessionTest {
protected:
    // Starts a session with the default saved state unless the test has already started one. A
    // second call replaces enrollment_ and destroys the previous object, so a reference from an
    // earlier call must not be used after it.
    OfficeEnrollment &enrollment(OfficeEnrollment::Options options = {})
    {
        if (!session_) {
            start(savedState());
        }
        // Office identities are checked against the test signer's public key, so identities signed
        // with that key can pass.
        options.identity.trust = OfficeTrustSettings { TestSigner::instance().publicKey(),
            QStringLiteral("platform.test"), QStringLiteral("offices.test") };
        options.identity.clock = &time_;
        // The identity part has timers of its own. Advancing time_ therefore fires the
        // enrollment's deadlines without firing the identity timers with them.
        options.identity.timers = &gateTime_;
        options.timers = &time_;
        options.hardwareSerial
            = [this]() -> Task<std::optional<QString>> { co_return std::optional<QString>(hardwareSerial_); };
        // A stopwatch supplied by the test is kept; otherwise the scripted one is installed.
        if (!options.stopwatch) {
            // The lambda holds its own shared pointer to the steps, so a test can change durations
            // through steps_ and the stopwatch sees the change.
            auto steps = steps_;
            options.stopwatch = [steps] {
                // Two successive calls share an index because calls / 2 gives 0, 0, 1, 1 and so
                // on. With 4000, 2000 and 8000 the readings from 1000000 are 1004000 and 1008000,
                // then 1010000 and 1012000, then 1020000 and 1028000, so the pairs differ by 4000,
                // 2000 and 8000. The empty check prevents a remainder by zero.
                steps->now += steps->durations.empty()
                    ? 0us
                    : steps->durations[steps->calls / 2 % steps->durations.size()];
                ++steps->calls;
                return steps->now;
            };
        }
        enrollment_ = std::make_unique<OfficeEnrollment>(api(), std::move(options));
        return *enrollment_;
    }
    // This name does not hide the json namespace used in json::compact, because a name before ::
    // is looked up among namespaces and types, not functions.
    FakeReply json(int status, const QByteArray &body)
    {
        FakeReply reply;
        reply.status = status;
        reply.headers = { { "Content-Type", "application/json" } };
        reply.body = body;
        return reply;
    }
    QString inviteLink() const
    {
        return serverAddress() + QStringLiteral("/#qv_join=") + token43
            + QStringLiteral("&email=%20Owner%40Office.OM");
    }
    std::string run(Task<Json> task)
    {
        // Success comes back as compact JSON text, so comparing it checks the order of the members
        // as well as their values. The task is moved out of the lambda, so it can run once.
        return outcome([&] { return json::compact(runToEnd(std::move(task))).toStdString(); });
    }
    std::vector<test::FakeRequest> requestsTo(const QByteArray &path) const
    {
        std::vector<test::FakeRequest> out;
        for (const auto &request : server_.requests()) {
            // The query is held apart from the path, so a request with a query still matches here.
            if (request.path == path) {
                out.push_back(request);
            }
        }
        return out;
    }

    // The stopwatch: every call moves on; the two calls of one sample are durations[sample] apart.
    struct Steps {
        // One sample of 7000 microseconds is what the host checks report as rtt_ms 7.
        std::vector<std::chrono::microseconds> durations { 7000us };
        std::chrono::microseconds now { 1000000us };
        size_t calls = 0;
    };
    std::shared_ptr<Steps> steps_ = std::make_shared<Steps>();
    std::unique_ptr<OfficeEnrollment> enrollment_;
};

TEST(OfficeEnrollmentInviteLink, OnlyAnExactInvitationLinkParses)
{
    const QString token = token43;
    struct Case {
        QString text;
        // Empty when the text must not parse; the email is then not looked at.
        std::optional<QString> origin;
        QString email;
    };
    // Surrounding white space is dropped and the two keys may come in either order, but an unknown
    // key, a query, a path, or a missing slash before the fragment refuses the link. When a key is
    // repeated the last one counts, so a short token followed by a good one is accepted. The
    // escape %FF decodes to a byte that is not valid UTF-8 and is refused, while %D8%B3 is one
    // Arabic letter and passes. Malformed escapes such as %zz stay as text.
    const std::vector<Case> cases {
        { QStringLiteral(" https://office.example/#qv_join=") + token + QStringLiteral("&email=A%40B.om \n"),
            QStringLiteral("https://office.example"), QStringLiteral("a@b.om") },
        { QStringLiteral("http://192.168.1.5:8080/#email=x@y.co&qv_join=") + token,
            QStringLiteral("http://192.168.1.5:8080"), QStringLiteral("x@y.co") },
        { QStringLiteral("https://office.example/?a=1#qv_join=") + token + QStringLiteral("&email=a@b.om"),
            {}, {} },
        { QStringLiteral("https://office.example/join#qv_join=") + token + QStringLiteral("&email=a@b.om"),
            {}, {} },
        { QStringLiteral("https://office.example#qv_join=") + token + QStringLiteral("&email=a@b.om"), {},
            {} },
        { QStringLiteral("https://u:p@office.example/#qv_join=") + token + QStringLiteral("&email=a@b.om"),
            {}, {} },
        { QStringLiteral("ftp://office.example/#qv_join=") + token + QStringLiteral("&email=a@b.om"), {},
            {} },
        { QStringLiteral("https://office.example/#qv_join=") + token + QStringLiteral("&email=a@b.om&x=1"),
            {}, {} },
        { QStringLiteral("https://office.example/#qv_join=") + token + QStringLiteral("&qv_join=") + token,
            {}, {} },
        { QStringLiteral("https://office.example/#qv_join=") + token.left(42)
                + QStringLiteral("&email=a@b.om"),
            {}, {} },
        { QStringLiteral("https://office.example/#qv_join=") + token.left(42)
                + QStringLiteral("!&email=a@b.om"),
            {}, {} },
        { QStringLiteral("https://office.example/#qv_join=") + token + QStringLiteral("&email=a@b"), {}, {} },
        { QStringLiteral("https://office.example/#qv_join=") + token + QStringLiteral("&email=a+b@c.om"), {},
            {} },
        { QStringLiteral("https://office.example/"), {}, {} },
        { QStringLiteral("not a link"), {}, {} },
        // The fragment read as a query string: skipped pieces, the last of a repeated key, literal "%".
        { QStringLiteral("https://office.example/#qv_join=") + token + QStringLiteral("&email=a@b.om&"),
            QStringLiteral("https://office.example"), QStringLiteral("a@b.om") },
        { QStringLiteral("https://office.example/#=x&qv_join=") + token + QStringLiteral("&&email=a@b.om"),
            QStringLiteral("https://office.example"), QStringLiteral("a@b.om") },
        { QStringLiteral("https://office.example/#qv_join=short&email=a@b.om&qv_join=") + token,
            QStringLiteral("https://office.example"), QStringLiteral("a@b.om") },
        { QStringLiteral("https://office.example/#qv_join=") + token + QStringLiteral("&email=a%zz%4@b.om"),
            QStringLiteral("https://office.example"), QStringLiteral("a%zz%4@b.om") },
        { QStringLiteral("https://office.example/#qv_join=") + token + QStringLiteral("&email=a%FF@b.om"), {},
            {} },
        { QStringLiteral("https://office.example/#qv_join=") + token + QStringLiteral("&email=%D8%B3@b.om"),
            QStringLiteral("https://office.example"), QStringLiteral("س@b.om") },
        { QStringLiteral("https://office.example/#qv_join=") + token, {}, {} },
        { QStringLiteral("https://office.example/?#qv_join=") + token + QStringLiteral("&email=a@b.om"), {},
            {} },
        { QStringLiteral("https://office.example/#qv_join=") + token + QStringLiteral("A&email=a@b.om"), {},
            {} },
        { QStringLiteral("https://office.example/#qv_join=") + token.left(42)
                + QStringLiteral("+&email=a@b.om"),
            {}, {} },
        { QStringLiteral("https://office.example/#qv_join=") + token.left(42)
                + QStringLiteral("/&email=a@b.om"),
            {}, {} },
        { QStringLiteral("https://office.example/#qv_join=") + token.left(42)
                + QStringLiteral("=&email=a@b.om"),
            {}, {} },
        // Only a port other than the scheme's default stays in the origin.
        { QStringLiteral("https://Office.Example:443/#qv_join=") + token + QStringLiteral("&email=a@b.om"),
            QStringLiteral("https://office.example"), QStringLiteral("a@b.om") },
        { QStringLiteral("http://127.0.0.1:80/#qv_join=") + token + QStringLiteral("&email=a@b.om"),
            QStringLiteral("http://127.0.0.1"), QStringLiteral("a@b.om") },
        { QStringLiteral("http://127.0.0.1:8443/#qv_join=") + token + QStringLiteral("&email=a@b.om"),
            QStringLiteral("http://127.0.0.1:8443"), QStringLiteral("a@b.om") },
        { QStringLiteral("https://[::1]:8443/#qv_join=") + token + QStringLiteral("&email=a@b.om"),
            QStringLiteral("https://[::1]:8443"), QStringLiteral("a@b.om") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const auto invite = parseOfficeInviteLink(c.text);
        // Stops the test when the two disagree, so the origin below is not read from an empty
        // optional.
        ASSERT_EQ(invite.has_value(), c.origin.has_value());
        if (invite) {
            EXPECT_EQ(invite->origin, *c.origin);
            EXPECT_EQ(invite->email, c.email);
            EXPECT_EQ(invite->token, token);
        }
    }
}

TEST(OfficeEnrollmentInviteLink, CreatedLinksAreWrittenAsTheFormatSaysAndParseBack)
{
    // The path /x is dropped, the host and address become lower case, the spaces around the
    // address go, and port 8443 stays because it is not the https default.
    const QString link = createOfficeInviteLink(
        QStringLiteral("https://Office.Example:8443/x"), QStringLiteral(" A.B@Example.COM "), token43);
    EXPECT_EQ(link,
        QStringLiteral("https://office.example:8443/#qv_join=") + token43
            + QStringLiteral("&email=a.b%40example.com"));
    const auto read = parseOfficeInviteLink(link);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->origin, QStringLiteral("https://office.example:8443"));
    EXPECT_EQ(read->email, QStringLiteral("a.b@example.com"));
    EXPECT_EQ(read->token, token43);

    struct Case {
        const char *name;
        QString origin;
        QString email;
        QString token;
        // Either the finished link or the text of the expected error, which the loop tells apart
        // by the leading word Invalid.
        QString result;
    };
    const QString badOrigin = QStringLiteral("Invalid office invitation origin");
    const QString badEmail = QStringLiteral("Invalid office invitation email");
    const QString https = QStringLiteral("https://office.example");
    // Creating is stricter than parsing: an http loopback origin is refused here although a link
    // with one can be read. A plus sign must be written as %2B, while a tilde stays as it is. A
    // short token or one with a slash gives the origin error, not one of its own. The address
    // "null" fails for lack of an at sign.
    const std::vector<Case> cases {
        { "port 443 is left out", QStringLiteral("https://office.example:443"), QStringLiteral("a@b.om"),
            token43,
            QStringLiteral("https://office.example/#qv_join=") + token43
                + QStringLiteral("&email=a%40b.om") },
        { "plus and tilde", https, QStringLiteral("x+y~z@b.om"), token43,
            QStringLiteral("https://office.example/#qv_join=") + token43
                + QStringLiteral("&email=x%2By~z%40b.om") },
        { "an Arabic address as UTF-8 bytes", https, QStringLiteral("س@b.om"), token43,
            QStringLiteral("https://office.example/#qv_join=") + token43
                + QStringLiteral("&email=%D8%B3%40b.om") },
        { "an http origin", QStringLiteral("http://office.example"), QStringLiteral("a@b.om"), token43,
            badOrigin },
        { "an http loopback origin", QStringLiteral("http://127.0.0.1:8000"), QStringLiteral("a@b.om"),
            token43, badOrigin },
        { "a short token", https, QStringLiteral("a@b.om"), token43.left(42), badOrigin },
        { "a token with a slash", https, QStringLiteral("a@b.om"), token43.left(42) + QLatin1Char('/'),
            badOrigin },
        { "a query", https + QStringLiteral("/?a=1"), QStringLiteral("a@b.om"), token43, badOrigin },
        { "a fragment", https + QStringLiteral("/#x"), QStringLiteral("a@b.om"), token43, badOrigin },
        { "user information", QStringLiteral("https://u@office.example"), QStringLiteral("a@b.om"), token43,
            badOrigin },
        { "no host", QStringLiteral("https:///x"), QStringLiteral("a@b.om"), token43, badOrigin },
        { "a missing answer key", https, QStringLiteral("null"), token43, badEmail },
        { "no full stop after the at sign", https, QStringLiteral("a@b"), token43, badEmail },
        { "a space inside", https, QStringLiteral("a b@c.om"), token43, badEmail },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string written
            = outcome([&] { return createOfficeInviteLink(c.origin, c.email, c.token).toStdString(); });
        EXPECT_EQ(written, c.result.toStdString());
        if (!c.result.startsWith(QLatin1String("Invalid"))) {
            // Reading the link back must restore the address exactly. The accepted cases use
            // addresses that are already trimmed and in lower case, so they can be compared as
            // given.
            const auto back = parseOfficeInviteLink(c.result);
            ASSERT_TRUE(back);
            EXPECT_EQ(back->email, c.email);
            EXPECT_EQ(back->token, c.token);
        }
    }
}

TEST_F(OfficeEnrollmentTest, AnInvitationIsAskedOfItsOfficeWithItsOwnHeaders)
{
    auto &calls = enrollment();
    // The extra member must be missing from the result, while the mixed-case office id must come
    // through unchanged. The host and the email in the result come from the link, not from this
    // answer.
    server_.route("POST", "/api/v1/office-pairing/resolve",
        json(200,
            R"({"office_id":"0F1E2D3C-4b5a-6978-8796-a5b4c3d2e1f0","extra":1,"office_name":"مكتب المحاماة",)"
            R"("device_approved":false,"user_authenticated":false})"));
    EXPECT_EQ(run(calls.inspectOfficeInvite(inviteLink())),
        R"({"office_id":"0F1E2D3C-4b5a-6978-8796-a5b4c3d2e1f0","office_name":"مكتب المحاماة",)"
        R"("device_approved":false,"user_authenticated":false,"host":")"
            + serverAddress().toStdString() + R"(","email":"owner@office.om"})");
    const auto sent = requestsTo("/api/v1/office-pairing/resolve");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    // The body carries the normalised address, not the spelling in the link, and puts email before
    // token.
    EXPECT_EQ(
        sent[0].body, QByteArray(R"({"email":"owner@office.om","token":")") + token43.toLatin1() + "\"}");
    EXPECT_EQ(sent[0].header("Content-Type"), QByteArray("application/json"));
    EXPECT_EQ(sent[0].header("Accept"), QByteArray("application/json"));
    // A session is running, yet its bearer token and the client version header must not go out
    // with an invitation request.
    EXPECT_FALSE(sent[0].header("Authorization"));
    EXPECT_FALSE(sent[0].header("X-Rarade-Client-Version"));

    // A bad link is refused before anything is sent. One has a token that is too short and the
    // other a space in the host; both give status 422 without a server answer, and the request
    // count stays the same.
    const int before = server_.requestCount();
    EXPECT_EQ(
        run(calls.inspectOfficeInvite(serverAddress() + QStringLiteral("/#qv_join=short&email=a@b.om"))),
        "invalid_response 422");
    EXPECT_EQ(run(calls.inspectOfficeInvite(
                  QStringLiteral("https://exa mple/#qv_join=") + token43 + QStringLiteral("&email=a@b.om"))),
        "invalid_response 422");
    EXPECT_EQ(server_.requestCount(), before);
}

TEST_F(OfficeEnrollmentTest, AnUnexpectedInvitationAnswerIsInvalid)
{
    auto &calls = enrollment();
    // The approval is pasted in as raw JSON, so "0" gives a number and "true" a real flag, while
    // the name and the id are put in quotes.
    auto answer = [](const std::string &name, const char *approved = "false",
                      const char *id = "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0") {
        return QByteArray::fromStdString(R"({"office_id":")" + std::string(id) + R"(","office_name":")" + name
            + R"(","device_approved":)" + approved + R"(,"user_authenticated":false})");
    };
    FakeReply padded = json(200, answer(std::string(200, 'n')));
    // Spaces after the closing brace are still valid JSON, so this reaches 4096 bytes exactly
    // without changing the content. One more space makes the 4097 bytes of the next two replies.
    padded.body += QByteArray(4096 - padded.body.size(), ' ');
    FakeReply overlong = json(200, padded.body + ' ');
    // A chunked reply does not state its length in advance, so the limit has to be applied while
    // the body is being read.
    overlong.chunked = true;
    FakeReply announced = json(200, padded.body + ' ');
    FakeReply notFound = json(404, answer("Office"));
    FakeReply dropped = json(200, answer("Office"));
    dropped.dropBeforeHeaders = true;
    struct Case {
        const char *name;
        FakeReply reply;
        bool accepted;
    };
    const std::vector<Case> cases {
        { "a name of 200 characters in 4096 bytes", padded, true },
        { "a name of 201 characters", json(200, answer(std::string(201, 'n'))), false },
        { "a blank name", json(200, answer("  ")), false },
        { "an approved device", json(200, answer("Office", "true")), false },
        { "a device approval that is not a flag", json(200, answer("Office", "0")), false },
        { "a short office id", json(200, answer("Office", "false", "0f1e2d3c")), false },
        { "4097 bytes without a length", overlong, false },
        { "4097 bytes announced", announced, false },
        { "status 404", notFound, false },
        { "a list", json(200, "[]"), false },
        { "malformed JSON", json(200, "{\"office_id\":"), false },
        { "a dropped connection", dropped, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server_.route("POST", "/api/v1/office-pairing/resolve", c.reply);
        const std::string result = run(calls.inspectOfficeInvite(inviteLink()));
        if (c.accepted) {
            EXPECT_NE(result.find("\"device_approved\":false"), std::string::npos) << result;
        } else {
            // The failure carries no status here, not even for the 404, so all refused answers
            // look the same to the caller.
            EXPECT_EQ(result, "invalid_response");
        }
    }
}

TEST_F(OfficeEnrollmentTest, ACandidateHostIsReachableOnlyAsTheOfficeService)
{
    auto &calls = enrollment();
    // The JSON alone would be accepted. The 4096 spaces after it push the body past the limit, and
    // chunking keeps the length from being known beforehand.
    FakeReply tooLong = json(200, R"({"status":"alive","service":"ZIRORE VAVOZ"})" + QByteArray(4096, ' '));
    tooLong.chunked = true;
    struct Case {
        const char *name;
        FakeReply reply;
        std::string expected;
    };
    // A 200 answer with readable JSON reports its round trip even when the service is the wrong
    // one. A 503, an overlong body or malformed JSON leaves rtt_ms out. None of these ends in an
    // error, and the identity stays unverified even for the right service.
    const std::vector<Case> cases {
        { "the office service", json(200, R"({"status":"alive","service":"ZIRORE VAVOZ"})"),
            R"({"reachable":true,"office_identity_verified":false,"rtt_ms":7})" },
        { "alive without service", json(200, R"({"status":"alive"})"),
            R"({"reachable":false,"office_identity_verified":false,"rtt_ms":7})" },
        { "another service", json(200, R"({"status":"alive","service":"other"})"),
            R"({"reachable":false,"office_identity_verified":false,"rtt_ms":7})" },
        { "status 503", json(503, R"({"status":"alive","service":"ZIRORE VAVOZ"})"),
            R"({"reachable":false,"office_identity_verified":false})" },
        { "more than 4096 bytes", tooLong, R"({"reachable":false,"office_identity_verified":false})" },
        { "malformed JSON", json(200, "{"), R"({"reachable":false,"office_identity_verified":false})" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server_.route("GET", "/health/live", c.reply);
        // The setup path in the address is not kept: the check goes to /health/live at the root of
        // the server.
        EXPECT_EQ(run(calls.inspectCandidateOfficeHost(serverAddress() + QStringLiteral("/office/setup/"))),
            c.expected);
    }
    const auto sent = requestsTo("/health/live");
    ASSERT_EQ(sent.size(), cases.size());
    EXPECT_EQ(sent[0].query, "");
    EXPECT_EQ(sent[0].header("Accept"), QByteArray("application/json"));

    // These addresses fail before a request is made. A query makes the address invalid, while
    // plain http to a LAN address has an error code of its own.
    const int before = server_.requestCount();
    EXPECT_EQ(run(calls.inspectCandidateOfficeHost(QStringLiteral("not an address"))), "invalidServer");
    EXPECT_EQ(
        run(calls.inspectCandidateOfficeHost(serverAddress() + QStringLiteral("/?x=1"))), "invalidServer");
    EXPECT_EQ(
        run(calls.inspectCandidateOfficeHost(QStringLiteral("http://192.168.1.9:8443"))), "insecure_server");
    EXPECT_EQ(server_.requestCount(), before);
}

TEST_F(OfficeEnrollmentTest, TheUploadIsMeasuredThreeTimesAndSorted)
{
    // An upload of 262144 bytes is 2097152 bits, and bits per microsecond equal megabits per
    // second. So 4000 gives 524.288, 2000 gives 1048.576 and 8000 gives 262.144. The samples
    // arrive out of order: without sorting, the middle one would be 1048.576 instead of the median
    // 524.288.
    steps_->durations = { 4000us, 2000us, 8000us };
    auto &calls = enrollment();
    serve("POST", "/api/v1/diagnostics/upload", 200, R"({"received":262144})");
    EXPECT_EQ(run(calls.measureOfficeUpload()),
        R"({"samples_mbps":[262.144,524.288,1048.576],"median_upload_mbps":524.288,)"
        R"("target":"CURRENT_AUTHENTICATED_OFFICE_HOST","internet_tested":false,)"
        R"("diagnostic_traffic":"synthetic_only","exact_wifi_radio_speed":false,"small_sample_only":true})");
    const auto sent = requestsTo("/api/v1/diagnostics/upload");
    ASSERT_EQ(sent.size(), 3u);
    for (const auto &request : sent) {
        EXPECT_EQ(request.method, "POST");
        // The payload is nothing but zero bytes, so no office data is sent with the measurement.
        EXPECT_EQ(request.body, QByteArray(262144, '\0'));
        EXPECT_EQ(request.header("X-Diagnostics-Consent"), QByteArray("true"));
        EXPECT_EQ(request.header("Content-Type"), QByteArray("application/octet-stream"));
        EXPECT_EQ(request.header("Authorization"), QByteArray("Bearer tok-1"));
    }
}

// A full measurement sends three uploads, so a count of 0 or 1 shows where it stopped. A missing
// token fails before sending, a 429 ends it after the first upload, and a sample of zero time is
// refused because no speed can be worked out from it.
TEST_F(OfficeEnrollmentTest, AnUploadMeasurementStopsAtTheFirstFailure)
{
    struct Case {
        const char *name;
        std::optional<QString> token;
        int status;
        std::chrono::microseconds sample;
        std::string expected;
        int sent;
    };
    const std::vector<Case> cases {
        { "no token", std::nullopt, 200, 7000us, "unauthorized 401", 0 },
        { "a refusal", QStringLiteral("tok-1"), 429, 7000us, "rate_limited 429", 1 },
        { "no measurable time", QStringLiteral("tok-1"), 200, 0us, "invalid_response", 1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The saved token is read when a session starts, so each case needs a new session, and
        // after it a new enrollment bound to that session's client.
        session_.reset();
        server_.releaseAll();
        steps_->durations = { c.sample };
        start(savedState(c.token));
        auto &calls = enrollment();
        // The server keeps its requests from one case to the next, so the count is taken as a
        // difference.
        const int before = count("/api/v1/diagnostics/upload");
        serve("POST", "/api/v1/diagnostics/upload", c.status, R"({"error":{"code":"rate_limited"}})");
        EXPECT_EQ(run(calls.measureOfficeUpload()), c.expected);
        EXPECT_EQ(count("/api/v1/diagnostics/upload") - before, c.sent);
    }
}

TEST_F(OfficeEnrollmentTest, DiagnosticTransfersAreBounded)
{
    auto &calls = enrollment();
    serve("POST", "/api/v1/diagnostics/upload", 200, R"({"ok":true})");
    serve("GET", "/api/v1/diagnostics/download", 200, QByteArray(262144, 'x'));
    serve("GET", "/api/v1/diagnostics/big", 200, QByteArray(262145, 'x'));
    serve("GET", "/api/v1/diagnostics/missing", 404, R"({"error":{"code":"not_found"}})");
    struct Case {
        const char *path;
        std::optional<QByteArray> payload;
        std::string expected;
        int sent;
    };
    // The limit is 262144 bytes in both directions. One byte more is refused before sending on an
    // upload, hence 0 requests, but a download has to be asked for first, hence 1. The upload
    // result "11" is the length of the answer {"ok":true}, not of the payload.
    const std::vector<Case> cases {
        { "/diagnostics/upload", QByteArray(262144, '\0'), "11", 1 },
        { "/diagnostics/upload", QByteArray(262145, '\0'), "fileTooLarge", 0 },
        { "/diagnostics/download", std::nullopt, "262144", 1 },
        { "/diagnostics/big", std::nullopt, "invalid_response", 1 },
        { "/diagnostics/missing", std::nullopt, "not_found 404", 1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        const int before = server_.requestCount();
        // A payload makes the transfer a POST; without one it is a GET.
        EXPECT_EQ(
            run(lengthOf(calls.diagnosticTransfer(QString::fromLatin1(c.path), c.payload))), c.expected);
        EXPECT_EQ(server_.requestCount() - before, c.sent);
    }
    const auto uploads = requestsTo("/api/v1/diagnostics/upload");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].body.size(), 262144);
    EXPECT_EQ(uploads[0].header("Content-Type"), QByteArray("application/octet-stream"));
    const auto downloads = requestsTo("/api/v1/diagnostics/download");
    ASSERT_EQ(downloads.size(), 1u);
    EXPECT_EQ(downloads[0].method, "GET");
    EXPECT_EQ(downloads[0].header("X-Diagnostics-Consent"), QByteArray("true"));
    EXPECT_TRUE(downloads[0].body.isEmpty());
}

TEST_F(OfficeEnrollmentTest, DiagnosticsEndOfflineAfterTenSecondsOrUnauthorizedWhenTheContextChanged)
{
    auto &calls = enrollment();
    FakeReply held = json(200, "{}");
    held.holdUntilReleased = true;
    server_.route("GET", "/api/v1/diagnostics/probe", held);
    serve("GET", "/api/v1/diagnostics/probe/refused", 403, R"({"error":{"code":"forbidden"}})");

    auto slow = test::watch(calls.diagnosticProbe());
    // Time moves only once the request has reached the server, so the deadline is tested on a
    // probe that is already waiting for its answer.
    ASSERT_TRUE(arrived("/api/v1/diagnostics/probe", 1));
    // 9900 ms is just short of the limit and must change nothing. The next 100 ms bring the total
    // to 10000 ms and end the probe.
    time_.advance(9900ms);
    EXPECT_FALSE(slow->done);
    time_.advance(100ms);
    ASSERT_TRUE(processUntil([&] { return slow->done; }));
    ASSERT_TRUE(slow->failure);
    EXPECT_EQ(slow->failure->code(), QStringLiteral("offline"));
    EXPECT_EQ(slow->failure->messageKey(), QStringLiteral("officeConnectionTimedOut"));
    // Lets the server finish the reply that the timed-out probe left behind, before the next probe
    // is started.
    server_.releaseAll();

    auto changed = test::watch(calls.diagnosticProbe());
    ASSERT_TRUE(arrived("/api/v1/diagnostics/probe", 2));
    // The generation changes while the probe is still waiting. The answer released afterwards has
    // status 200, so the 403 checked below comes from the changed context and not from the server.
    api().bumpGeneration();
    server_.releaseAll();
    ASSERT_TRUE(processUntil([&] { return changed->done; }));
    ASSERT_TRUE(changed->failure);
    EXPECT_EQ(changed->failure->code(), QStringLiteral("unauthorized"));
    EXPECT_EQ(changed->failure->status(), 403);

    // A probe started after the change must work, which shows that the changed generation affects
    // only calls that began before it.
    server_.route("GET", "/api/v1/diagnostics/probe", json(200, "{}"));
    EXPECT_EQ(outcome([&] {
        runToEnd(calls.diagnosticProbe());
        return std::string("ok");
    }),
        "ok");
    const auto probes = requestsTo("/api/v1/diagnostics/probe");
    ASSERT_EQ(probes.size(), 3u);
    EXPECT_EQ(probes.back().header("X-Diagnostics-Consent"), QByteArray("true"));
}

TEST_F(OfficeEnrollmentTest, MaintenanceGoesOnlyToTheSixSections)
{
    auto &calls = enrollment();
    const QByteArray logs = "/api/v1/maintenance/sessions/ab-12/logs";
    serve("GET", logs, 200, R"({"lines":[]})");
    serve("POST", "/api/v1/maintenance/sessions/ab-12/sync", 200, R"({"started":true})");
    // In order: a trailing slash, an unknown section, capitals in the session id, an empty id, a
    // query, a parent directory step, and a missing leading slash. They are refused with 403 on
    // the client side.
    for (const char *path : { "/maintenance/sessions/ab/logs/", "/maintenance/sessions/ab/restart",
             "/maintenance/sessions/AB/logs", "/maintenance/sessions//logs",
             "/maintenance/sessions/ab/logs?x=1", "/maintenance/sessions/ab/../logs",
             "maintenance/sessions/ab/logs" }) {
        SCOPED_TRACE(path);
        EXPECT_EQ(run(calls.maintenanceRequest(
                      QString::fromLatin1(path), false, QStringLiteral("mt"), QStringLiteral("mfa"))),
            "forbidden 403");
    }
    // Counts from the start of the test, so neither building the enrollment nor the refused paths
    // have contacted the server.
    EXPECT_EQ(server_.requestCount(), 0);

    EXPECT_EQ(run(calls.maintenanceRequest(QStringLiteral("/maintenance/sessions/ab-12/logs"), false,
                  QStringLiteral("mt-1"), QStringLiteral("proof-1"))),
        R"({"lines":[]})");
    // The flag set to true makes this a POST with an empty JSON object as its body. The read above
    // passes false and must go out as a GET without a body or an idempotency key.
    EXPECT_EQ(run(calls.maintenanceRequest(QStringLiteral("/maintenance/sessions/ab-12/sync"), true,
                  QStringLiteral("mt-1"), QStringLiteral("proof-1"))),
        R"({"started":true})");
    const auto read = last(logs);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->method, "GET");
    EXPECT_TRUE(read->body.isEmpty());
    EXPECT_FALSE(read->header("Idempotency-Key"));
    EXPECT_EQ(read->header("X-Maintenance-Token"), QByteArray("mt-1"));
    EXPECT_EQ(read->header("X-Maintenance-MFA-Proof"), QByteArray("proof-1"));
    const auto write = last("/api/v1/maintenance/sessions/ab-12/sync");
    ASSERT_TRUE(write);
    EXPECT_EQ(write->body, "{}");
    // The key must be 48 lower-case hex digits. A missing header turns into an empty text, which
    // the pattern rejects, so the check also proves that the header was sent.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{48}$"))
                    .match(QString::fromLatin1(write->header("Idempotency-Key").value_or(QByteArray())))
                    .hasMatch());
    EXPECT_EQ(write->header("X-Maintenance-MFA-Proof"), QByteArray("proof-1"));
}

TEST_F(OfficeEnrollmentTest, ARegistrationCarriesTheInstallationsProofAndIsNeverASignIn)
{
    auto &calls = enrollment();
    // Registration checks the office's signed identity, so this has to be served before the first
    // call.
    serveIdentity();
    const Json request { { "tenant_id", "12345" }, { "email", "a@b.om" }, { "password", "p" } };
    struct Case {
        const char *name;
        QByteArray answer;
        std::string expected;
    };
    // Only an answer with access_granted present and false is accepted. A token beside that
    // refusal makes the answer invalid, so a registration cannot hand the caller a sign-in.
    const std::vector<Case> cases {
        { "a pending request", R"({"status":"pending","access_granted":false})",
            R"({"status":"pending","access_granted":false})" },
        { "a token beside a refusal", R"({"status":"pending","access_granted":false,"access_token":"t"})",
            "invalid_response" },
        { "access granted", R"({"status":"approved","access_granted":true})", "invalid_response" },
        { "no access flag", R"({"status":"pending"})", "invalid_response" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        serve("POST", "/api/v1/registration/requests", 200, c.answer);
        EXPECT_EQ(run(calls.registerOfficeUser(request)), c.expected);
    }
    const auto sent = last("/api/v1/registration/requests");
    ASSERT_TRUE(sent);
    // The caller's members keep their order, and the installation secret and hardware serial are
    // added after them.
    EXPECT_EQ(sent->body,
        QByteArray(R"({"tenant_id":"12345","email":"a@b.om","password":"p","installation_secret":")")
            + api().installationSecret().toLatin1() + R"(","hardware_serial":"SER-42"})");

    const int before = count("/api/v1/registration/requests");
    Json other = request;
    // The served identity does not belong to tenant 54321. The mismatch must be found before the
    // POST, because the body would carry the password and the installation secret.
    other["tenant_id"] = "54321";
    EXPECT_EQ(run(calls.registerOfficeUser(other)), "OFFICE_IDENTITY_MISMATCH");
    EXPECT_EQ(count("/api/v1/registration/requests"), before);
}

TEST_F(OfficeEnrollmentTest, AnOfficeIsCreatedByTheProvisionerAndMustProveItself)
{
    // Without a provisioner there is nothing that could create the office, so the call fails
    // without sending a request.
    EXPECT_EQ(run(enrollment().createOffice(Json::object())), "office_registry_unavailable");
    EXPECT_EQ(server_.requestCount(), 0);

    // The identity must carry the same serial as the provisioner's result below, or the new office
    // would be refused.
    serveIdentity(QStringLiteral("23456"));
    auto seen = std::make_shared<std::vector<Json>>();
    const Json result { { "host", serverAddress().toStdString() }, { "serial", "23456" },
        { "office_id", json::toStd(defaultOfficeId) } };
    OfficeEnrollment::Options options;
    options.provisionInstalledOffice
        = [seen, result](Json request) { return provided(seen, result, std::move(request)); };
    auto &calls = enrollment(std::move(options));
    const Json request { { "office_name", "مكتب" }, { "email", "owner@b.om" } };
    // The provisioner's result is handed back unchanged once the office has proved its identity.
    EXPECT_EQ(run(calls.createOffice(request)), json::compact(result).toStdString());
    ASSERT_EQ(seen->size(), 1u);
    // The provisioner receives the caller's members followed by the device key and the
    // installation secret of this client.
    EXPECT_EQ(json::compact(seen->front()),
        QByteArray(R"({"office_name":"مكتب","email":"owner@b.om","device_key":")")
            + api().deviceKey().toLatin1() + R"(","installation_secret":")"
            + api().installationSecret().toLatin1() + "\"}");
    // Success also moves the client to the new office: both its server and its office serial now
    // come from the result.
    EXPECT_EQ(api().server(), serverAddress());
    EXPECT_EQ(api().office(), QStringLiteral("23456"));

    Json otherOffice = result;
    // The server still proves itself as 23456, so a result that claims 34567 must be refused.
    otherOffice["serial"] = "34567";
    OfficeEnrollment::Options mismatch;
    mismatch.provisionInstalledOffice
        = [seen, otherOffice](Json request) { return provided(seen, otherOffice, std::move(request)); };
    EXPECT_EQ(run(enrollment(std::move(mismatch)).createOffice(request)), "OFFICE_IDENTITY_MISMATCH");
    // The refused result must leave the client at the office it had before.
    EXPECT_EQ(api().office(), QStringLiteral("23456"));

    OfficeEnrollment::Options failing;
    failing.provisionInstalledOffice = setupTimedOut;
    // A failure inside the provisioner reaches the caller with its own code instead of being
    // replaced by a general one.
    EXPECT_EQ(run(enrollment(std::move(failing)).createOffice(request)), "office_setup_timeout");
}

} // namespace
} // namespace rarade
