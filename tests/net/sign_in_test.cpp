// Sign-in, owner device approval, saved-session resumption and sign-out, against the fake office
// server over loopback TLS with a signed office identity.
#include "app/net/session/sign_in.h"

#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "tests/net/session_fixture.h"

#include <nlohmann/json.hpp>

#include <QTcpServer>

namespace rarade::test {
namespace {

using namespace std::chrono_literals;

const QByteArray loginPath = "/api/v1/auth/login";
const QByteArray resumePath = "/api/v1/auth/resume";
const QByteArray logoutPath = "/api/v1/auth/logout";
const QByteArray pushPath = "/api/v1/mobile-push/registration";

// The caller's part of the sign-in body. The installation secret and the hardware serial are left
// out on purpose, because SignIn adds them. The tests compare the text of the whole body, so the
// order of these keys matters.
Json signInRequest()
{
    return Json { { "tenant_id", "12345" }, { "email", "lawyer@office.om" }, { "password", "pw" },
        { "device_key", json::toStd(deviceKeyValue) }, { "device_name", "Office Computer" },
        { "device_type", "computer" }, { "device_code", "A" }, { "os", "windows" },
        { "app_version", clientVersion } };
}

// A port on loopback where nothing listens.
QString closedAddress()
{
    // Port 0 lets the system pick a free port. It must be read before close(), since a closed
    // QTcpServer reports port 0. A connection to it is then refused at once instead of waiting for
    // a timeout.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("https://127.0.0.1:%1").arg(port);
}

class SignInTest : public SessionTest {
protected:
    // Each test begins with a good identity. A test that needs another one calls serveIdentity()
    // again, which replaces this answer.
    void SetUp() override { serveIdentity(); }
};

TEST_F(SignInTest, TheBodyCarriesTheInstallationProofAndTheTokenIsKept)
{
    // The vault starts without a token, so the one found below can only come from the answer.
    start(savedState(std::nullopt));
    serve("POST", loginPath, 200, R"({"access_token":"tok-new","user":{"id":7}})");
    const Json answer = runToEnd(signIn().login(signInRequest()));

    EXPECT_EQ(json::text(answer, "access_token"), QStringLiteral("tok-new"));
    EXPECT_EQ(api().token(), QStringLiteral("tok-new"));
    EXPECT_EQ(vault_->entry(QStringLiteral("token")), QStringLiteral("tok-new"));
    // The identity was checked before the password left the machine.
    const auto requests = server_.requests();
    // An ASSERT, because the lines below index both requests: first the identity fetch, then the
    // sign-in.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, QByteArray(officeIdentityPath));
    const Json body = bodyOf(requests[1]);
    // The two added fields go in after the caller's keys, secret first and serial second, and the
    // comparison of the dumps holds the client to that order.
    Json expected = signInRequest();
    expected["installation_secret"] = json::toStd(secretValue);
    expected["hardware_serial"] = "SER-42";
    EXPECT_EQ(body.dump(), expected.dump()); // the caller's keys in order, "os" kept "windows"
    EXPECT_FALSE(requests[1].header("Authorization").has_value());
}

// The retry is made only when the 422 names exactly one field, that field is hardware_serial, and
// its error type is extra_forbidden. In the first case the first post carries SER-42 and gets 422,
// the second goes without it and gets tok-2: two posts and a success. When a second field is
// refused as well, dropping the serial could not help, so the first 422 is the result.
TEST_F(SignInTest, ARefusedHardwareSerialIsRetriedOnceWithoutIt)
{
    const QByteArray serialOnly
        = R"({"detail":[{"loc":["body","hardware_serial"],"type":"extra_forbidden"}]})";
    const QByteArray twoFields = R"({"detail":[{"loc":["body","x"],"type":"missing"},)"
                                 R"({"loc":["body","hardware_serial"],"type":"extra_forbidden"}]})";
    const QByteArray otherField = R"({"detail":[{"loc":["body","x"],"type":"extra_forbidden"}]})";
    struct Case {
        const char *name;
        std::optional<QString> serial;
        QByteArray refusal;
        // True makes the server refuse every post; false makes it refuse only those that carry a
        // serial.
        bool refuseWithoutSerialToo;
        int posts;
        bool succeeds;
    };
    const Case cases[] = {
        { "only the serial refused: retried without it", QStringLiteral("SER-42"), serialOnly, false, 2,
            true },
        { "the retry's 422 is final", QStringLiteral("SER-42"), serialOnly, true, 2, false },
        { "two fields refused: no retry", QStringLiteral("SER-42"), twoFields, false, 1, false },
        { "another field refused: no retry", QStringLiteral("SER-42"), otherField, false, 1, false },
        { "no serial sent: no retry", std::nullopt, serialOnly, true, 1, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Set before each start(); with nullopt the body has no hardware_serial, so there is
        // nothing to drop and no retry.
        hardwareSerial_ = c.serial;
        start(savedState(std::nullopt));
        // The server counts over the whole test, so each case measures the difference from here.
        const int before = count(loginPath);
        const QByteArray refusal = c.refusal;
        const bool always = c.refuseWithoutSerialToo;
        // The handler stays in the server after this pass of the loop, so it captures copies and
        // not references to the case.
        server_.route("POST", loginPath, [refusal, always](const FakeRequest &request) {
            FakeReply reply;
            reply.headers = { { "Content-Type", "application/json" } };
            const bool withSerial = request.body.contains("hardware_serial");
            if (withSerial || always) {
                reply.status = 422;
                reply.body = refusal;
            } else {
                reply.body = R"({"access_token":"tok-2"})";
            }
            return reply;
        });
        // Watched instead of run to its end, since a case may end in a value or a failure and both
        // are checked below.
        auto outcome = watch(signIn().login(signInRequest()));
        ASSERT_TRUE(processUntil([&] { return outcome->done; }));
        EXPECT_EQ(count(loginPath) - before, c.posts);
        EXPECT_EQ(outcome->value.has_value(), c.succeeds);
        if (!c.succeeds) {
            ASSERT_TRUE(outcome->failure);
            EXPECT_EQ(outcome->failure->status(), 422);
        }
        // After two posts the latest one is the retry, which must not carry the serial.
        if (c.posts == 2) {
            EXPECT_FALSE(last(loginPath)->body.contains("hardware_serial"));
        }
    }
}

// A 200 can also mean that the owner must approve this device first. The answer goes back to the
// caller as it is, and neither the client nor the vault takes on a token.
TEST_F(SignInTest, AnAnswerWithoutTokenChangesNothing)
{
    start(savedState(std::nullopt));
    serve("POST", loginPath, 200,
        R"({"status":"pending_approval","owner_email_verification_available":true,"device_id":"d-1"})");
    const Json answer = runToEnd(signIn().login(signInRequest()));
    EXPECT_EQ(json::text(answer, "status"), QStringLiteral("pending_approval"));
    EXPECT_FALSE(api().token());
    // filter() matches substrings, so a write whose text mentions "token" anywhere fails the test;
    // the writes are printed to show which.
    EXPECT_TRUE(vault_->writes().filter(QStringLiteral("token")).isEmpty())
        << vault_->writes().join(u',').toStdString();
}

// Whatever way the check fails, even when the identity cannot be fetched, the caller sees the one
// code office_identity_mismatch and the password is not posted.
TEST_F(SignInTest, TheOfficeMustProveItsIdentityBeforeSignIn)
{
    struct Case {
        const char *name;
        std::function<void(SignInTest &)> serveIdentity; // null: the good identity
        std::map<QString, QString> extra; // vault entries over the saved state
        bool platformOwner;
        bool cloudOwner;
        QString server; // empty: the fake server
    };
    const Case cases[] = {
        { "the demo office's serial 00000", [](SignInTest &t) { t.serveIdentity(QStringLiteral("00000")); },
            {}, false, false, {} },
        { "an identity that does not answer (a format error of the check)",
            [](SignInTest &t) { t.serve("GET", officeIdentityPath, 404, "{}"); }, {}, false, false, {} },
        { "the identity of another office number",
            [](SignInTest &t) { t.serveIdentity(QStringLiteral("54321")); }, {}, false, false, {} },
        { "an office UUID the identity does not name", nullptr,
            { { QStringLiteral("tenant"), QStringLiteral("1f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0") } }, false,
            false, {} },
        { "a cloud owner away from the platform endpoint", nullptr, {}, true, true, {} },
        { "a local platform owner over https", nullptr, {}, true, false, {} },
        { "a local platform owner without a port", nullptr, {}, true, false,
            QStringLiteral("http://127.0.0.1") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The answer set by the previous case is still on the server, so the good identity is put
        // back before the case changes it.
        serveIdentity();
        if (c.serveIdentity) {
            c.serveIdentity(*this);
        }
        auto entries = savedState(std::nullopt);
        // Replaces saved entries of the same key; here the office number 12345 gives way to a UUID
        // other than the served office id.
        for (const auto &[key, value] : c.extra) {
            entries[key] = value;
        }
        start(entries, c.server);
        // Set after start(), because each start() makes a new client; set earlier they would land
        // on the one it replaces.
        api().platformOwner = c.platformOwner;
        api().cloudOwner = c.cloudOwner;
        const int before = count(loginPath);
        const ApiFailure failure = failureOf(signIn().login(signInRequest()));
        EXPECT_EQ(failure.code(), QStringLiteral("office_identity_mismatch"));
        // No post reached the sign-in path, so the password stayed on this machine.
        EXPECT_EQ(count(loginPath), before);
        EXPECT_FALSE(api().token());
    }
}

TEST_F(SignInTest, ALocalPlatformOwnerIsAskedForNoOfficeIdentity)
{
    // The port is the fake server's own, so a fetch of the identity would be tried at this address
    // if the client wanted one.
    start(savedState(std::nullopt), QStringLiteral("http://127.0.0.1:%1").arg(server_.port()));
    // The local platform service speaks plain http; this fake server speaks TLS, so the check of the
    // address passes and the request then fails on the wire: no identity was asked for.
    api().platformOwner = true;
    const ApiFailure failure = failureOf(signIn().login(signInRequest()));
    EXPECT_NE(failure.code(), QStringLiteral("office_identity_mismatch"));
    EXPECT_EQ(count(officeIdentityPath), 0);
}

TEST_F(SignInTest, OwnerDeviceApprovalByEmailedCode)
{
    start(savedState(std::nullopt));
    const QByteArray startPath = "/api/v1/auth/owner-device/email/start";
    const QByteArray confirmPath = "/api/v1/auth/owner-device/email/confirm";
    struct StartCase {
        const char *answer;
        bool accepted;
    };
    // Accepted only with the status email_code_sent, a challenge_id and no access_token key at
    // all. The third row shows that the key is refused even when its value is null.
    const StartCase starts[] = {
        { R"({"status":"email_code_sent","challenge_id":"ch-1"})", true },
        { R"({"status":"email_code_sent","challenge_id":"ch-1","access_token":"t"})", false },
        { R"({"status":"email_code_sent","challenge_id":"ch-1","access_token":null})", false },
        { R"({"status":"email_code_sent"})", false },
        { R"({"status":"sent","challenge_id":"ch-1"})", false },
    };
    for (const StartCase &c : starts) {
        SCOPED_TRACE(c.answer);
        serve("POST", startPath, 200, c.answer);
        auto outcome = watch(signIn().startOwnerDeviceEmail(
            QStringLiteral("d-1"), QStringLiteral("12345"), QStringLiteral("pw"), QStringLiteral("owner")));
        ASSERT_TRUE(processUntil([&] { return outcome->done; }));
        EXPECT_EQ(outcome->value.has_value(), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(outcome->failure->code(), QStringLiteral("invalid_response"));
        }
    }
    // Compares the text and not the parsed value, so the order of the fields counts. The device
    // key and the installation secret do not come from the call's arguments; they are the values
    // saved in the vault.
    EXPECT_EQ(QByteArray::fromStdString(bodyOf(*last(startPath)).dump()),
        R"({"office_id":"12345","username":"owner","password":"pw","device_id":"d-1","device_key":")"
            + deviceKeyValue.toLatin1() + R"(","installation_secret":")" + secretValue.toLatin1() + R"("})");

    // A code is exactly eight ASCII digits. The rows try seven and nine digits, a trailing space,
    // a trailing newline that a loose end-of-line match would let through, a letter, and eight
    // Arabic-Indic digits, which Unicode also counts as digits.
    const QString badCodes[]
        = { QStringLiteral("1234567"), QStringLiteral("12345678 "), QStringLiteral("12345678\n"),
              QStringLiteral("1234567a"), QStringLiteral("123456789"), QString::fromUtf8("١٢٣٤٥٦٧٨") };
    for (const QString &code : badCodes) {
        const ApiFailure failure = failureOf(signIn().confirmOwnerDeviceEmail(QStringLiteral("ch-1"), code,
            QStringLiteral("d-1"), QStringLiteral("12345"), QStringLiteral("owner")));
        EXPECT_EQ(failure.code(), QStringLiteral("invalid_code")) << code.toStdString();
    }
    // All the bad codes were refused on this side, before any request.
    EXPECT_EQ(count(confirmPath), 0);

    // Approval counts only with login_again true and no token in the answer: approving the device
    // does not sign anyone in, and the user must sign in again.
    const std::pair<const char *, bool> confirms[] = {
        { R"({"status":"approved","login_again":true})", true },
        { R"({"status":"approved","login_again":false})", false },
        { R"({"status":"approved","login_again":true,"access_token":"t"})", false },
    };
    for (const auto &[answer, ok] : confirms) {
        SCOPED_TRACE(answer);
        serve("POST", confirmPath, 200, answer);
        auto outcome
            = watch(signIn().confirmOwnerDeviceEmail(QStringLiteral("ch-1"), QStringLiteral("12345678"),
                QStringLiteral("d-1"), QStringLiteral("12345"), QStringLiteral("owner")));
        ASSERT_TRUE(processUntil([&] { return outcome->done; }));
        EXPECT_EQ(outcome->value.has_value(), ok);
    }
    EXPECT_EQ(json::text(bodyOf(*last(confirmPath)), "code"), QStringLiteral("12345678"));

    // The platform owner approves nothing by e-mail: refused before anything is sent.
    api().platformOwner = true;
    // Counts requests to every path, so an identity fetch would show up too.
    const int sent = server_.requestCount();
    // The first pass starts an approval and the second confirms one. The 403 is made by the client
    // itself, as the unchanged request count below shows.
    for (int call = 0; call < 2; ++call) {
        const ApiFailure failure = call == 0
            ? failureOf(signIn().startOwnerDeviceEmail(QStringLiteral("d-1"), QStringLiteral("12345"),
                QStringLiteral("pw"), QStringLiteral("owner")))
            : failureOf(signIn().confirmOwnerDeviceEmail(QStringLiteral("ch-1"), QStringLiteral("12345678"),
                QStringLiteral("d-1"), QStringLiteral("12345"), QStringLiteral("owner")));
        EXPECT_EQ(failure.code(), QStringLiteral("forbidden"));
        EXPECT_EQ(failure.status(), 403);
    }
    EXPECT_EQ(server_.requestCount(), sent);
}

TEST_F(SignInTest, ConcurrentRequestsShareOneResumption)
{
    serveResumed();
    serve("GET", "/api/v1/first", 200, "{}");
    serve("GET", "/api/v1/second", 200, "{}");
    start(savedState());
    // Both requests are under way before either is waited for, so the second meets a resumption
    // that is still running. Waiting for the first alone would test the reuse of a finished result
    // instead.
    auto first = watch(api().get(QStringLiteral("/first")));
    auto second = watch(api().get(QStringLiteral("/second")));
    ASSERT_TRUE(processUntil([&] { return first->done && second->done; }));
    EXPECT_TRUE(first->value && second->value);
    EXPECT_EQ(count(resumePath), 1);
    // The resumption proves the installation with the device key and secret in its body, and names
    // the session with the saved token in its header.
    const FakeRequest resume = *last(resumePath);
    EXPECT_EQ(resume.body,
        R"({"device_key":")" + deviceKeyValue.toLatin1() + R"(","installation_secret":")"
            + secretValue.toLatin1() + R"("})");
    EXPECT_EQ(resume.header("Content-Type"), QByteArray("application/json"));
    EXPECT_EQ(resume.header("Authorization"), QByteArray("Bearer tok-1"));
}

// A success is kept for 900 s. A 404 or 405 is kept for 3600 s, and every other failure tried here
// for 10 s.
TEST_F(SignInTest, AResumptionResultIsReusedForItsWindow)
{
    struct Case {
        const char *name;
        int status;
        QByteArray body;
        bool resumed;
        std::chrono::seconds reuse;
    };
    // The 404 row carries a body that says "resumed" to show that the status decides first; the
    // later 200 rows show that a good status without that word is not enough.
    const Case cases[] = {
        { "resumed", 200, R"({"status":"resumed"})", true, 900s },
        { "not found", 404, R"({"status":"resumed"})", false, 3600s },
        { "method not allowed", 405, "{}", false, 3600s },
        { "a server error", 500, "{}", false, 10s },
        { "200 without resumed", 200, R"({"status":"other"})", false, 10s },
        { "200 that is not JSON", 200, "<html>", false, 10s },
        { "a redirect", 302, "{}", false, 10s },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        serve("POST", resumePath, c.status, c.body);
        // A new start() also makes a new resumption, so no result is carried over from the case
        // before.
        start(savedState());
        const int before = count(resumePath);
        EXPECT_EQ(runToEnd(resumption_->resumeSavedSession()), c.resumed);
        // One second inside the window the kept result must still answer, and the next second ends
        // it. For "resumed" that is 899 s with one post in all, then 900 s with a second post.
        time_.advance(c.reuse - 1s);
        EXPECT_EQ(runToEnd(resumption_->resumeSavedSession()), c.resumed);
        EXPECT_EQ(count(resumePath) - before, 1);
        time_.advance(1s);
        (void)runToEnd(resumption_->resumeSavedSession());
        EXPECT_EQ(count(resumePath) - before, 2);
    }
}

TEST_F(SignInTest, AFailedIdentityOrASilentServerCountsAsFailureForTenSeconds)
{
    // An identity for another office: nothing is sent to "/auth/resume".
    serveIdentity(QStringLiteral("54321"));
    serveResumed();
    start(savedState());
    EXPECT_FALSE(runToEnd(resumption_->resumeSavedSession()));
    EXPECT_EQ(count(resumePath), 0);
    time_.advance(9s);
    EXPECT_FALSE(runToEnd(resumption_->resumeSavedSession()));
    // Still one fetch after 9 s: the failed identity check is itself kept, not repeated for each
    // caller.
    EXPECT_EQ(count(officeIdentityPath), 1);

    // A server that holds its answer: the attempt ends after 8 s.
    serveIdentity();
    FakeReply held;
    held.body = R"({"status":"resumed"})";
    held.holdUntilReleased = true;
    server_.route("POST", resumePath, held);
    // Completes the 10 s since the first failure, so the next call makes a new attempt, now with a
    // good identity and a server that stays silent.
    time_.advance(1s);
    // Watched, because the attempt must stay open while the test moves the time.
    auto outcome = watchBool(resumption_->resumeSavedSession());
    // Time may move only once the post is at the server; otherwise the steps below would not
    // measure a silent answer.
    ASSERT_TRUE(arrived(resumePath, 1));
    time_.advance(7s);
    // The condition is never true, so this just runs the event loop for 50 ms and gives a limit
    // that fired too early the chance to show.
    processUntil([] { return false; }, 50ms);
    EXPECT_FALSE(outcome->done);
    time_.advance(1s);
    ASSERT_TRUE(processUntil([&] { return outcome->done; }));
    EXPECT_FALSE(outcome->value);
    server_.releaseAll();
    // The window counts from the end of the attempt, not its start. The attempt ran 8 s, so now 17
    // s have passed since it began but only 9 s since it failed, and no second post is made.
    time_.advance(9s);
    EXPECT_FALSE(runToEnd(resumption_->resumeSavedSession()));
    EXPECT_EQ(count(resumePath), 1);
}

TEST_F(SignInTest, ANewTokenResumesAtOnceAfterANotFound)
{
    serve("POST", resumePath, 404, "{}");
    serve("POST", loginPath, 200, R"({"access_token":"tok-2"})");
    start(savedState());
    EXPECT_FALSE(runToEnd(resumption_->resumeSavedSession()));
    // One second short of the 3600 s for which a 404 is kept, so only the new token can explain
    // the second post below.
    time_.advance(3599s);
    EXPECT_FALSE(runToEnd(resumption_->resumeSavedSession()));
    EXPECT_EQ(count(resumePath), 1);
    (void)runToEnd(signIn().login(signInRequest()));
    // The server still answers 404, so the result is the same; what changes is that the server was
    // asked again, with the new token.
    EXPECT_FALSE(runToEnd(resumption_->resumeSavedSession()));
    EXPECT_EQ(count(resumePath), 2);
    EXPECT_EQ(last(resumePath)->header("Authorization"), QByteArray("Bearer tok-2"));
}

TEST_F(SignInTest, SignOutEndsThePushRegistrationFirst)
{
    serveResumed();
    serve("DELETE", pushPath, 200, "{}");
    serve("POST", logoutPath, 200, "{}");
    struct Case {
        std::optional<QString> registered;
        QStringList calls;
    };
    // Only the saved value "1" means that a registration exists to be ended. The delete needs the
    // session, so it must go out before the logout that ends it. Each case begins with a
    // resumption because start() made a new one.
    const Case cases[] = {
        { QStringLiteral("1"),
            { QStringLiteral("POST /api/v1/auth/resume"),
                QStringLiteral("DELETE /api/v1/mobile-push/registration"),
                QStringLiteral("POST /api/v1/auth/logout") } },
        { QStringLiteral("0"),
            { QStringLiteral("POST /api/v1/auth/resume"), QStringLiteral("POST /api/v1/auth/logout") } },
        { std::nullopt,
            { QStringLiteral("POST /api/v1/auth/resume"), QStringLiteral("POST /api/v1/auth/logout") } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.registered.value_or(QStringLiteral("none")).toStdString());
        auto entries = savedState();
        if (c.registered) {
            entries[QStringLiteral("mobile_push_registered")] = *c.registered;
        }
        start(entries);
        // The server's list grows over all the cases; mid() below cuts off what came before this
        // sign-out.
        const QStringList before = calls();
        const qint64 generation = api().generation();
        runToEnd(signIn().logout());
        EXPECT_EQ(calls().mid(before.size()), c.calls);
        EXPECT_EQ(bodyOf(*last(logoutPath)), Json::object());
        // One sign-out raises the generation by exactly one.
        EXPECT_EQ(api().generation(), generation + 1);
        EXPECT_FALSE(api().token());
        EXPECT_FALSE(vault_->entry(QStringLiteral("token")));
        // The entry is left only where it was saved with a value other than "1": it goes after the
        // delete for "1", stays for "0", and was never there for none.
        EXPECT_EQ(vault_->entry(QStringLiteral("mobile_push_registered")).has_value(),
            c.registered && *c.registered != u"1");
    }
}

TEST_F(SignInTest, SignOutWhileOfflineStillForgetsTheToken)
{
    auto entries = savedState();
    entries[QStringLiteral("r42_remember_login")] = QStringLiteral("yes");
    entries[QStringLiteral("r42_remember_office")] = QStringLiteral("12345");
    entries[QStringLiteral("r42_remember_username")] = QStringLiteral("lawyer");
    entries[QStringLiteral("r42_remember_password")] = QStringLiteral("pw");
    // Nothing listens at this address, so no request can succeed and the sign-out has to do its
    // local part alone.
    AppSession &session = start(entries, closedAddress());
    // Goes through the session and not signIn(), as the remembered login must be forgotten too.
    // The failure still reaches the caller, although the local state is cleared.
    const ApiFailure failure = failureOf(session.logout());
    EXPECT_EQ(failure.code(), QStringLiteral("offline"));
    EXPECT_FALSE(api().token());
    EXPECT_TRUE(session.autoSignInUsed);
    for (const QString &key : { QStringLiteral("token"), QStringLiteral("r42_remember_login"),
             QStringLiteral("r42_remember_office"), QStringLiteral("r42_remember_username"),
             QStringLiteral("r42_remember_password") }) {
        EXPECT_FALSE(vault_->entry(key)) << key.toStdString();
    }
    // The device key belongs to the installation and not to the user, so it outlives a sign-out.
    EXPECT_TRUE(vault_->entry(QStringLiteral("device")));
}

} // namespace
} // namespace rarade::test
