// The sign-in page: its modes and controls, the submission against the fake directory and offices,
// the owner's e-mailed code, and the remembered sign-in.
#include "app/net/api/api_failure.h"
#include "app/ui/failure_texts.h"
#include "tests/sign_in/sign_in_test_support.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

#include <atomic>

namespace rarade::test {
namespace {

const QByteArray loginPath = "/api/v1/auth/login";
const QByteArray startPath = "/api/v1/auth/owner-device/email/start";
const QByteArray confirmPath = "/api/v1/auth/owner-device/email/confirm";

// What it takes to go on to the owner's code: the pending status, the offer and a device id that
// is not empty. A case in TheOutcomesOfASignIn empties the id and gets the ordinary registration
// message instead.
const Json pendingWithOffer { { "status", "pending_approval" },
    { "owner_email_verification_available", true }, { "device_id", "dev-9" } };

QString statusOf(const LoginController &login)
{
    return login.statusText();
}

TEST_F(LoginPageTest, TheDemoOfficeNumberOpensTheDemoWithoutValidatingOrSending)
{
    open();
    // The spaces show that the number is trimmed before it is recognised as the demo's.
    login().setOfficeNumber(QStringLiteral(" 00000 "));
    runToEnd(login().submitting());
    EXPECT_EQ(demosOpened_, 1);
    EXPECT_TRUE(login().missingFields().isEmpty());
    // Neither the directory nor the office hears of it, and the empty e-mail and password are not
    // reported as missing.
    EXPECT_EQ(offices_.platform.requestCount() + offices_.office.requestCount(), 0);

    // The demo button too; the page asks for every visible field before anything else.
    QTest::mouseClick(find<QPushButton>("public-demo-office"), Qt::LeftButton);
    EXPECT_TRUE(processUntil([&] { return demosOpened_ == 2; }));
    // Three empty fields are all reported together, not just the first, and the form stops before
    // asking the directory.
    signInWith(QString(), QString(), QString());
    EXPECT_EQ(login().missingFields(),
        (QSet<QString> { QStringLiteral("tenantId"), QStringLiteral("email"), QStringLiteral("password") }));
    EXPECT_TRUE(find<QLabel>("passwordError")->isVisible());
    EXPECT_EQ(offices_.platform.requestCount(), 0);
}

TEST_F(LoginPageTest, TheBodyCarriesTheDeviceInOrderTrimmedButThePasswordAsTyped)
{
    offices_.serveSignIn(Json { { "access_token", "tok-new" } });
    open();
    login().setDeviceName(QStringLiteral("  Reception PC "));
    // Spaces around the number and the e-mail are dropped, and those around the password stay,
    // because they may belong to it.
    signInWith(QStringLiteral(" 12345 "), QStringLiteral(" salma@office.om "), QStringLiteral(" pass word "));

    ASSERT_TRUE(session_->principal());
    // After the sign-in the session points at the host found for the office, with the trimmed
    // number as its office.
    EXPECT_EQ(session_->api().server(), SignInOffices::publicHost());
    EXPECT_EQ(session_->api().office(), u"12345"_qs);
    const auto bodies = offices_.bodiesTo(loginPath);
    ASSERT_EQ(bodies.size(), 1u);
    Json expected { { "tenant_id", "12345" }, { "email", "salma@office.om" }, { "password", " pass word " },
        { "device_key", json::toStd(deviceKeyValue) }, { "device_name", "Reception PC" },
        { "device_type", "computer" }, { "device_code", "A" }, { "os", "windows" },
        { "app_version", "R4.3.21-review.21.20261208.3" },
        { "installation_secret", json::toStd(secretValue) } };
    // Compared as text, so the order in which dump() writes the keys counts too, and an extra or
    // missing key fails as well.
    EXPECT_EQ(bodies.front().dump(), expected.dump());
}

TEST_F(LoginPageTest, TheDeviceClassCodeFollowsTheDeviceType)
{
    open();
    // A computer sends its class, A or B, as the code. A tablet sends C and a phone D whatever
    // class is still set: the last row keeps class A and yet sends D.
    const struct {
        const char *type;
        const char *computerClass;
        const char *code;
    } rows[] = {
        { "computer", "A", "A" },
        { "computer", "B", "B" },
        { "tablet", "B", "C" },
        { "phone", "A", "D" },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.type);
        login().setComputerClass(QString::fromLatin1(row.computerClass));
        login().setDeviceType(QString::fromLatin1(row.type));
        const Json body = login().signInBody();
        EXPECT_EQ(json::text(body, "device_type"), QString::fromLatin1(row.type));
        EXPECT_EQ(json::text(body, "device_code"), QString::fromLatin1(row.code));
    }
    // The page starts as this machine presents itself.
    EXPECT_EQ(
        json::text(LoginController(login().context(), {}).signInBody(), "device_name"), u"RARADE windows"_qs);
}

TEST_F(LoginPageTest, StartDiscoveryFillsTheHostOnlyForExactlyOneServerAndOnlyWithoutABoundServer)
{
    const QString a = QStringLiteral("https://rarade-a.local:8443");
    const QString b = QStringLiteral("https://rarade-b.local:8443");
    // With one server found there is nothing to choose, so it fills the host. With two, the page
    // must not pick for the user. A stored host rules out the search altogether.
    const struct {
        const char *name;
        bool bound;
        QStringList found;
        QString host;
        int discoveries;
    } rows[] = {
        { "one server fills the field", false, { a }, a, 1 },
        { "two servers leave it empty", false, { a, b }, {}, 1 },
        { "none leaves it empty", false, {}, {}, 1 },
        { "a bound server: no discovery", true, { a }, u"https://office.example"_qs, 0 },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // A new copy for each row, so the bound row's host and tenant do not reach the others.
        auto entries = offices_.installation();
        if (row.bound) {
            entries[u"host"_qs] = u"https://office.example"_qs;
            entries[u"tenant"_qs] = u"12345"_qs;
        }
        start(entries);
        // The finds have to be in place before open, because the page starts the search by itself.
        discovered_ = row.found;
        discoveryModes_.clear();
        open();
        EXPECT_TRUE(processUntil([&] { return discoveryModes_.size() == row.discoveries; }));
        EXPECT_EQ(login().host(), row.host);
        if (row.discoveries) {
            EXPECT_EQ(discoveryModes_.front(), u"auto"_qs);
        }
        EXPECT_EQ(login().officeNumber(), row.bound ? u"12345"_qs : QString());
    }
}

TEST_F(LoginPageTest, WhileBusyOnlyTheLanguageButtonResponds)
{
    offices_.serveSignIn(Json { { "access_token", "tok-new" } });
    // Takes the place of the login answer set up just before, while the rest of what serveSignIn
    // provides stays, so the sign-in gets as far as the login request and waits there.
    FakeReply held = jsonReply(Json { { "access_token", "tok-new" } });
    held.holdUntilReleased = true;
    offices_.office.route("POST", loginPath, held);
    int switches = 0;
    LoginOptions given = options();
    given.switchLanguage = [&switches] { ++switches; };
    open("en", given);
    login().setOfficeNumber(u"12345"_qs);
    login().setUserName(u"salma@office.om"_qs);
    login().setPassword(u"pw"_qs);
    // Starts the submission without waiting for its end; the wait below ends when the login
    // request has reached the office, the point at which the page is surely busy.
    login().submit();
    ASSERT_TRUE(processUntil([&] { return offices_.office.requestCount(loginPath) == 1; }));
    EXPECT_TRUE(login().busy());
    for (const char *name : { "public-demo-office", "tenantId", "email", "password", "rememberMe",
             "login-submit", "registration-entry", "forgot-password" }) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(find<QWidget>(name)->isEnabled());
    }
    EXPECT_TRUE(find<QProgressBar>("submitProgress")->isVisible());
    QPushButton *language = find<QPushButton>("language");
    EXPECT_TRUE(language->isEnabled());
    QTest::mouseClick(language, Qt::LeftButton);
    EXPECT_EQ(switches, 1);
    // A second submission meanwhile sends nothing.
    login().submit();
    // Lets the first submission finish. The count is taken after that, so a second request that
    // was merely queued would be seen.
    offices_.office.releaseAll();
    ASSERT_TRUE(processUntil([&] { return session_->principal().has_value(); }));
    EXPECT_EQ(offices_.office.requestCount(loginPath), 1);
}

TEST_F(LoginPageTest, ThePlatformOwnerSignsInWithThePasswordOnly)
{
    FakeOfficeServer local;
    // The owner's sign-in goes to the host stored on this machine, here a server of its own, and
    // not to one of the shared fake offices.
    local.route("POST", loginPath, jsonReply(pendingWithOffer));
    auto entries = offices_.installation();
    entries[u"host"_qs] = QString::fromLatin1(local.baseUrl());
    entries[u"tenant"_qs] = SignInOffices::officeId;
    start(entries);
    session_->api().platformOwner = true;
    session_->api().signInEmail = u"owner@platform.om"_qs;
    // The Arabic page is opened last and stays open, which is why the status further down is
    // expected in Arabic.
    for (const char *language : { "en", "ar" }) {
        open(language);
        EXPECT_EQ(find<QLabel>("loginTitle")->text(),
            QString::fromUtf8(*language == 'e' ? "ZIRORE VAVOZ Administration" : "إدارة ZIRORE VAVOZ"));
    }
    for (const char *hidden :
        { "tenantId", "email", "rememberMe", "public-demo-office", "registration-entry" }) {
        SCOPED_TRACE(hidden);
        EXPECT_FALSE(find<QWidget>(hidden)->isVisible());
    }
    EXPECT_EQ(find<QLabel>("ownerEmail")->text(), u"owner@platform.om"_qs);
    EXPECT_TRUE(find<QLabel>("ownerEmail")->isVisible());
    EXPECT_TRUE(find<QWidget>("password")->isVisible());

    login().setPassword(u"secret"_qs);
    runToEnd(login().submitting());
    ASSERT_EQ(local.requestCount(loginPath), 1);
    const Json body = json::parse(local.requests().back().body);
    // With both fields hidden, the office comes from the stored tenant entry and the e-mail from
    // the session's preset.
    EXPECT_EQ(json::text(body, "tenant_id"), SignInOffices::officeId);
    EXPECT_EQ(json::text(body, "email"), u"owner@platform.om"_qs);
    // The client refuses the owner's code request itself.
    EXPECT_EQ(statusOf(login()),
        forms::failureText(Strings(u"ar"_qs), ApiFailure(u"forbidden"_qs, { .status = 403 })));
    EXPECT_FALSE(login().codeStage());
    // The login answer carries the offer of a code, yet neither server receives a request to start
    // one.
    EXPECT_EQ(offices_.office.requestCount(startPath) + local.requestCount(startPath), 0);
}

TEST_F(LoginPageTest, TheLoopbackReviewWindowTakesOnlyItsReviewAccounts)
{
    // The second argument puts the session into the review window, where office 12345 is turned
    // away before the directory is asked.
    start(offices_.installation(), true);
    open();
    signInWith(u"12345"_qs, u"salma@office.om"_qs, u"pw"_qs);
    EXPECT_EQ(statusOf(login()), u"Use an office 00002 review account in this window."_qs);
    EXPECT_FALSE(login().statusIsSuccess());
    EXPECT_EQ(offices_.platform.requestCount() + offices_.office.requestCount(), 0);
}

TEST_F(LoginPageTest, AnOfficeThatCannotBeVerifiedNeverSeesThePassword)
{
    // The directory fails while discovery still finds the office on the local network. Being found
    // is no proof of identity, so the sign-in stops there.
    offices_.serveDirectory(Json::object(), 503);
    offices_.serveSignIn(Json { { "access_token", "tok-new" } });
    discovered_ = { offices_.lanAddress(), offices_.lanName() };
    open();
    signInWith(u"12345"_qs, u"salma@office.om"_qs, u"pw"_qs);
    EXPECT_EQ(statusOf(login()),
        u"Cannot verify office server. Check the 5-digit serial, network, TLS and office identity."_qs);
    EXPECT_EQ(offices_.office.requestCount(loginPath), 0);
    EXPECT_FALSE(login().busy());
    // The typed password stays for another try, because no office has received it. Once the login
    // request has been answered, the field is emptied instead.
    EXPECT_EQ(login().password(), u"pw"_qs);
}

TEST_F(LoginPageTest, AnOfficeThatStopsProvingItselfBeforeThePasswordGoesIsNotSignedInTo)
{
    // The office proves itself to the resolution and then no more.
    auto answered = std::make_shared<std::atomic<int>>(0);
    offices_.office.route("GET", officeIdentityPath, [answered](const FakeRequest &request) {
        // fetch_add gives the value before adding: 0 for the first request, which is answered with
        // a signed identity, and 1 for the second, which gets the 404. So the check made just
        // before the password is sent has to fail.
        if (answered->fetch_add(1) > 0) {
            return jsonReply("{}", 404);
        }
        // The identity is signed for the address the client used, so the origin is built from the
        // request's Host header.
        const QString origin = u"https://"_qs + QString::fromLatin1(request.header("Host").value_or(""));
        return jsonReply(signedOfficeIdentity(origin, u"12345"_qs, SignInOffices::officeId));
    });
    offices_.serveSignIn(Json { { "access_token", "tok-new" } });
    open();
    signInWith(u"12345"_qs, u"salma@office.om"_qs, u"pw"_qs);
    EXPECT_EQ(statusOf(login()),
        u"Cannot verify office server. Check the 5-digit serial, network, TLS and office identity."_qs);
    EXPECT_EQ(offices_.office.requestCount(loginPath), 0);
    EXPECT_EQ(login().password(), u"pw"_qs);
    EXPECT_FALSE(login().busy());
}

TEST_F(LoginPageTest, TheOutcomesOfASignIn)
{
    const QString deviceRegistered = u"Device registered. Ask the owner to approve it, then sign in."_qs;
    // An ownerCode left out means that no code may be asked for, and the loop then checks that the
    // count of start requests has not moved. The status text is left empty for a 401, where the
    // test asks for some failure text without naming it.
    struct Case {
        const char *name;
        FakeReply login;
        std::optional<FakeReply> ownerCode;
        bool remembered;
        QString status;
        bool success;
        bool codeStage;
    };
    const std::vector<Case> cases {
        { "a 401 forgets the remembered sign-in and unticks the box", jsonReply(R"({"detail":"bad"})", 401),
            std::nullopt, true, {}, false, false },
        { "a 401 unticks a box that was not ticked", jsonReply(R"({"detail":"bad"})", 401), std::nullopt,
            false, {}, false, false },
        { "pending without the owner offer",
            jsonReply(Json { { "status", "pending_approval" }, { "device_id", "dev-9" } }), std::nullopt,
            false, deviceRegistered, true, false },
        { "pending with the offer but an empty device id",
            jsonReply(Json { { "status", "pending_approval" }, { "owner_email_verification_available", true },
                { "device_id", "" } }),
            std::nullopt, false, deviceRegistered, true, false },
        { "pending with the offer: the owner's code is sent", jsonReply(pendingWithOffer),
            jsonReply(Json { { "status", "email_code_sent" }, { "challenge_id", "ch-1" } }), false,
            u"An 8-digit code was sent to the verified owner email. Enter it below to approve this device and sign in."_qs,
            true, true },
        { "e-mail delivery unavailable", jsonReply(pendingWithOffer), jsonReply(R"({"detail":"down"})", 503),
            false,
            u"Email verification is unavailable. Check the verified owner email and email delivery configuration."_qs,
            false, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh session for each case, so a remembered sign-in or a code stage from the case
        // before cannot carry over.
        start(offices_.installation());
        offices_.office.route("POST", loginPath, c.login);
        if (c.ownerCode) {
            offices_.office.route("POST", startPath, *c.ownerCode);
        }
        // The fake office counts over all the cases, so the number before the sign-in is kept to
        // compare with.
        const int starts = offices_.office.requestCount(startPath);
        open();
        login().setRememberMe(c.remembered);
        // Cleared after the box has been set, so the log holds what the sign-in itself writes and
        // deletes.
        offices_.vault->log.clear();
        signInWith(u"12345"_qs, u"salma@office.om"_qs, u" typed pw"_qs);

        EXPECT_EQ(login().password(), QString());
        EXPECT_EQ(login().codeStage(), c.codeStage);
        if (c.login.status == 401) {
            EXPECT_FALSE(statusOf(login()).isEmpty());
            EXPECT_FALSE(login().statusIsSuccess());
            EXPECT_FALSE(login().rememberMe());
            // The flag goes first. Should the rest not be deleted, the values left behind are not
            // offered, since they count only beside a flag of exactly "yes". The same four
            // deletions run when the box was not ticked.
            EXPECT_EQ(offices_.vault->writes().filter(u"r42_"_qs),
                (QStringList { u"delete r42_remember_login"_qs, u"delete r42_remember_office"_qs,
                    u"delete r42_remember_username"_qs, u"delete r42_remember_password"_qs }));
        } else {
            EXPECT_EQ(statusOf(login()), c.status);
            EXPECT_EQ(login().statusIsSuccess(), c.success);
        }
        if (c.ownerCode) {
            ASSERT_EQ(offices_.office.requestCount(startPath), starts + 1);
            // The password of the held attempt, not of the field emptied meanwhile.
            const Json sent = offices_.bodiesTo(startPath).back();
            EXPECT_EQ(json::text(sent, "password"), u" typed pw"_qs);
            EXPECT_EQ(json::text(sent, "device_id"), u"dev-9"_qs);
            EXPECT_EQ(json::text(sent, "office_id"), u"12345"_qs);
            EXPECT_EQ(json::text(sent, "username"), u"salma@office.om"_qs);
        } else {
            EXPECT_EQ(offices_.office.requestCount(startPath), starts);
        }
    }
}

class OwnerEmailCode : public LoginPageTest {
protected:
    // Signs in to the code stage; the challenge lives lifetime seconds.
    void toCodeStage(int lifetime = 600)
    {
        // The login answer stays pending until a test replaces it, which decides how the automatic
        // sign-in after the approval turns out.
        offices_.office.route("POST", loginPath, jsonReply(pendingWithOffer));
        offices_.office.route("POST", startPath,
            jsonReply(Json { { "status", "email_code_sent" }, { "challenge_id", "ch-1" },
                { "expires_in_seconds", lifetime } }));
        open();
        signInWith(u"12345"_qs, u"salma@office.om"_qs, u"pw"_qs);
        ASSERT_TRUE(login().codeStage());
    }

    // Types a code, runs the verification to its end and gives back the status text, which is
    // empty after a success.
    std::string verify(const QString &code)
    {
        login().setCode(code);
        runToEnd(login().verifyingOwnerEmailCode());
        return statusOf(login()).toStdString();
    }
};

TEST_F(OwnerEmailCode, ACodeOfEightDigitsApprovesTheDeviceAndSignsIn)
{
    toCodeStage();
    EXPECT_TRUE(find<QWidget>("owner-email-code-confirm")->isVisible());
    EXPECT_FALSE(find<QWidget>("password")->isVisible());
    EXPECT_FALSE(find<QWidget>("public-demo-office")->isVisible());
    // The office number stays in view during the code stage, while the password gives way to the
    // code.
    EXPECT_TRUE(find<QWidget>("tenantId")->isVisible());

    // Seven digits, then eight characters with a letter among them: both are refused on the page,
    // and the count below shows that no attempt at the server was spent on them.
    EXPECT_EQ(verify(u"1234567"_qs), "Enter the 8-digit email verification code.");
    EXPECT_EQ(verify(u"1234567a"_qs), "Enter the 8-digit email verification code.");
    EXPECT_EQ(offices_.office.requestCount(confirmPath), 0);

    // A refusal by the server keeps the code stage, so the user can type another code for the same
    // challenge.
    offices_.office.route("POST", confirmPath, jsonReply(R"({"detail":"bad code"})", 400));
    EXPECT_EQ(verify(u"87654321"_qs), "Invalid or expired verification code.");
    EXPECT_TRUE(login().codeStage());

    offices_.office.route(
        "POST", confirmPath, jsonReply(Json { { "status", "approved" }, { "login_again", true } }));
    // Replaces the pending answer, so the sign-in that follows the approval by itself gets a token
    // this time.
    offices_.serveSignIn(Json { { "access_token", "tok-new" } });
    EXPECT_EQ(verify(u" 12345678 "_qs), "");
    ASSERT_TRUE(session_->principal());
    const Json confirmed = offices_.bodiesTo(confirmPath).back();
    EXPECT_EQ(json::text(confirmed, "code"), u"12345678"_qs);
    EXPECT_EQ(json::text(confirmed, "challenge_id"), u"ch-1"_qs);
    EXPECT_EQ(json::text(confirmed, "device_id"), u"dev-9"_qs);
    // The second sign-in sends the held attempt, password and all.
    const auto logins = offices_.bodiesTo(loginPath);
    ASSERT_EQ(logins.size(), 2u);
    EXPECT_EQ(logins[1].dump(), logins[0].dump());
    EXPECT_FALSE(login().codeStage());
}

TEST_F(OwnerEmailCode, AnExpiredCodeIsRefusedWithoutARequest)
{
    toCodeStage(30);
    // The clock moves by exactly the lifetime of 30 seconds, so the moment of expiry already
    // counts as expired.
    pageTime_.advance(std::chrono::seconds(30));
    EXPECT_EQ(verify(u"12345678"_qs), "The code expired. Sign in again to request a new code.");
    EXPECT_FALSE(login().codeStage());
    // The useless code is emptied and the code stage left, since a new code takes a new sign-in.
    EXPECT_EQ(login().code(), QString());
    EXPECT_EQ(offices_.office.requestCount(confirmPath), 0);
}

TEST_F(OwnerEmailCode, ApprovedButNotSignedInAsksForANewSignIn)
{
    toCodeStage();
    offices_.office.route(
        "POST", confirmPath, jsonReply(Json { { "status", "approved" }, { "login_again", true } }));
    // The login answer is still the pending one from toCodeStage, so the approval succeeds and the
    // sign-in after it does not. The password is gone as well, so the user has to type it again.
    EXPECT_EQ(verify(u"12345678"_qs), "Device approved. Automatic sign-in failed; please sign in again.");
    EXPECT_FALSE(login().codeStage());
    EXPECT_EQ(login().password(), QString());
    EXPECT_TRUE(find<QWidget>("password")->isVisible());
    EXPECT_FALSE(session_->principal());
}

TEST_F(OwnerEmailCode, ReturnToSignInDropsTheHeldAttempt)
{
    toCodeStage();
    // Leaving the code stage takes its message along, so nothing about a sent code remains beside
    // the sign-in button.
    QTest::mouseClick(find<QPushButton>("returnToSignIn"), Qt::LeftButton);
    EXPECT_FALSE(login().codeStage());
    EXPECT_EQ(statusOf(login()), QString());
    EXPECT_TRUE(find<QWidget>("login-submit")->isVisible());
}

class RememberedSignIn : public LoginPageTest {
protected:
    // The installation's own entries together with a complete remembered sign-in. The arguments
    // let a test spoil one of the two values that are checked for their form, the office number
    // and the flag.
    std::map<QString, QString> remembered(const char *office = "12345", const char *login = "yes")
    {
        auto entries = offices_.installation();
        entries[u"r42_remember_login"_qs] = QString::fromLatin1(login);
        entries[u"r42_remember_office"_qs] = QString::fromLatin1(office);
        entries[u"r42_remember_username"_qs] = u"salma@office.om"_qs;
        entries[u"r42_remember_password"_qs] = u"kept pw"_qs;
        return entries;
    }
};

TEST_F(RememberedSignIn, StoredAfterASuccessAndForgottenInOrder)
{
    offices_.serveSignIn(Json { { "access_token", "tok-new" } });
    open();
    // Ticking stores nothing yet.
    find<QCheckBox>("rememberMe")->click();
    EXPECT_TRUE(login().rememberMe());
    EXPECT_TRUE(offices_.vault->writes().filter(u"r42_"_qs).isEmpty());
    signInWith(u"12345"_qs, u" salma@office.om "_qs, u" pw "_qs);
    // Storing runs in the opposite sense to forgetting: the flag is written last, so a store that
    // breaks off halfway leaves no "yes" beside incomplete values.
    EXPECT_EQ(offices_.vault->writes().filter(u"r42_"_qs),
        (QStringList { u"write r42_remember_office"_qs, u"write r42_remember_username"_qs,
            u"write r42_remember_password"_qs, u"write r42_remember_login"_qs }));
    // The user name is kept as it was sent, trimmed, and the password with its spaces, so that a
    // later automatic sign-in sends the same credentials.
    EXPECT_EQ(offices_.vault->entry(u"r42_remember_username"_qs), u"salma@office.om"_qs);
    EXPECT_EQ(offices_.vault->entry(u"r42_remember_password"_qs), u" pw "_qs);

    // Unticking forgets at once, flag first.
    open();
    // Makes sure that the click below unticks the box, whatever the newly opened page has filled
    // in by then.
    login().setRememberMe(true);
    offices_.vault->log.clear();
    find<QCheckBox>("rememberMe")->click();
    // The click merely starts the deletions, so the test waits for all four before it compares
    // their order.
    ASSERT_TRUE(processUntil([&] { return offices_.vault->writes().size() == 4; }));
    EXPECT_EQ(offices_.vault->writes(),
        (QStringList { u"delete r42_remember_login"_qs, u"delete r42_remember_office"_qs,
            u"delete r42_remember_username"_qs, u"delete r42_remember_password"_qs }));
}

TEST_F(RememberedSignIn, ASuccessWithTheBoxUntickedForgetsAnOlderOne)
{
    offices_.serveSignIn(Json { { "access_token", "tok-new" } });
    // Another user signs in on this machine: the remembered values are not offered to them.
    start(remembered());
    // The preset e-mail differs from the remembered user name, and that alone keeps the values out
    // of the page.
    session_->api().signInEmail = u"other@office.om"_qs;
    open();
    // The condition is never true, so this simply lets events run for 30 ms. The expected outcome
    // is that nothing is filled, which gives no signal to wait for.
    processUntil([] { return false; }, std::chrono::milliseconds(30));
    ASSERT_FALSE(login().rememberMe());
    signInWith(u"12345"_qs, u"other@office.om"_qs, u"pw"_qs);
    ASSERT_TRUE(session_->principal());
    // An unticked box is more than not storing: a success without it also removes what an earlier
    // user left.
    EXPECT_FALSE(offices_.vault->entry(u"r42_remember_login"_qs));
    EXPECT_FALSE(offices_.vault->entry(u"r42_remember_password"_qs));
}

TEST_F(RememberedSignIn, TheRememberedValuesFillOnlyMatchingEmptyFields)
{
    // The remembered values are taken together or not at all. The flag must match in case, so
    // "Yes" is refused, the office needs five digits, so "1234" is refused, and a preset user name
    // must be the remembered one.
    const struct {
        const char *name;
        std::map<QString, QString> entries;
        QString presetEmail;
        bool filled;
    } rows[] = {
        { "all fields empty", remembered(), {}, true },
        { "the flag is not exactly yes", remembered("12345", "Yes"), {}, false },
        { "an office that is not five digits", remembered("1234"), {}, false },
        { "another preset user name", remembered(), u"other@office.om"_qs, false },
        { "the same preset user name", remembered(), u"salma@office.om"_qs, true },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        start(row.entries);
        // Marks the automatic sign-in as used up, so a filled page stays as it is instead of
        // signing in with the values under test.
        session_->autoSignInUsed = true;
        session_->api().signInEmail = row.presetEmail;
        open();
        processUntil([] { return false; }, std::chrono::milliseconds(30));
        EXPECT_EQ(login().rememberMe(), row.filled);
        EXPECT_EQ(login().password(), row.filled ? u"kept pw"_qs : QString());
        EXPECT_EQ(login().officeNumber(), row.filled ? u"12345"_qs : QString());
    }
    // A typed password keeps the remembered values out.
    start(remembered());
    session_->autoSignInUsed = true;
    // A controller without a page, which loads the remembered values as it starts. The test lets
    // that first load finish, types another password and loads again: the typed one has to
    // survive.
    LoginController typed(PageContext(*session_, Strings(u"en"_qs), navigator_), options());
    ASSERT_TRUE(processUntil([&] { return typed.rememberMe(); }));
    typed.setPassword(u"mine"_qs);
    runToEnd(typed.loadRememberedCredentials());
    EXPECT_EQ(typed.password(), u"mine"_qs);
}

TEST_F(RememberedSignIn, TheAutomaticSignInRunsOnceAfterTheFirstFrameAndNeverAfterSignOut)
{
    offices_.serveSignIn(Json { { "access_token", "tok-new" } });
    start(remembered());
    open();
    // No button is pressed: opening the page with remembered values is enough to sign in.
    ASSERT_TRUE(processUntil([&] { return session_->principal().has_value(); }));
    EXPECT_TRUE(session_->autoSignInUsed);
    EXPECT_EQ(offices_.bodiesTo(loginPath).size(), 1u);
    EXPECT_EQ(json::text(offices_.bodiesTo(loginPath).front(), "password"), u"kept pw"_qs);

    // Signed out in the same run: the page fills again but signs in no more.
    offices_.office.route("POST", "/api/v1/auth/logout", jsonReply("{}"));
    runToEnd(session_->logout());
    // Writes the remembered values back after signing out, so that the flag in the session is what
    // holds the second sign-in back, not a lack of credentials.
    for (const auto &[key, value] : remembered()) {
        runToEnd(session_->api().vault().write(key, value));
    }
    open();
    processUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_FALSE(session_->principal());
    // Still the one login request from before; the 100 ms above gave a second one time to appear.
    EXPECT_EQ(offices_.bodiesTo(loginPath).size(), 1u);
}

TEST_F(LoginPageTest, ArabicLaysOutRightToLeftWithTheCredentialFieldsLeftToRight)
{
    open("ar");
    EXPECT_TRUE(laidOutRightToLeft(page_));
    // Numbers, addresses and passwords read from left to right in Arabic too, so these fields do
    // not follow the page's direction.
    for (const char *name : { "tenantId", "email", "password" }) {
        SCOPED_TRACE(name);
        EXPECT_EQ(find<QWidget>(name)->layoutDirection(), Qt::LeftToRight);
    }
    EXPECT_EQ(find<QPushButton>("login-submit")->text(), u"تسجيل الدخول"_qs);
    // The button names the language it switches to, not the current one, so it reads "English" on
    // the Arabic page.
    EXPECT_EQ(find<QPushButton>("language")->text(), u"English"_qs);
    // The other language in place: what was typed stays.
    login().setOfficeNumber(u"12345"_qs);
    // Changes the texts and the direction of the page that is already there; building a new one
    // would lose the office number just typed.
    page_->setStrings(Strings(u"en"_qs));
    EXPECT_EQ(find<QPushButton>("login-submit")->text(), u"Sign in"_qs);
    EXPECT_EQ(find<QPushButton>("language")->text(), u"العربية"_qs);
    EXPECT_EQ(find<QLineEdit>("tenantId")->text(), u"12345"_qs);
    EXPECT_EQ(page_->layoutDirection(), Qt::LeftToRight);
}

} // namespace
} // namespace rarade::test

namespace rarade::test {
namespace {

// Wraps a ready value in a task, for options that expect one. The value is a parameter and not a
// capture, so it lives in the coroutine itself and outlasts the lambda that made the call.
Task<std::optional<Json>> resultOf(std::optional<Json> result)
{
    co_return std::optional<Json>(result);
}

// Gives null when the page has been deleted meanwhile as well as when it has no such child,
// because QPointer clears itself with its widget.
template<class W> W *inside(const QPointer<QWidget> &page, const char *name)
{
    return page ? page->findChild<W *>(QString::fromLatin1(name)) : nullptr;
}

TEST_F(LoginPageTest, TheRegistrationPageFillsTheFieldsFromACreatedOffice)
{
    std::vector<bool> asked;
    LoginOptions given = options();
    // Both registration buttons come through here and get the same answer, so the difference in
    // what the page does with it lies in allowCreate.
    given.openOfficeRegistration = [&asked](const PageContext &, bool allowCreate) {
        asked.push_back(allowCreate);
        return resultOf(Json { { "host", "https://office.lan:8443" }, { "serial", "24680" },
            { "email", "owner@office.om" }, { "qa_only", true } });
    };
    open("ar", given);
    QTest::mouseClick(find<QPushButton>("registration-entry"), Qt::LeftButton);
    ASSERT_EQ(fullPages_.size(), 1u);
    // Held by QPointer, so the test can see further down that the page is gone.
    QPointer<QWidget> registration = fullPages_.back();
    for (const char *name :
        { "registration-demo-office", "register-office-owner", "register-new-user", "connection-settings" }) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(inside<QPushButton>(registration, name));
    }
    EXPECT_TRUE(laidOutRightToLeft(registration));

    // A new user's registration gives nothing back.
    QTest::mouseClick(inside<QPushButton>(registration, "register-new-user"), Qt::LeftButton);
    EXPECT_EQ(login().officeNumber(), QString());
    QTest::mouseClick(inside<QPushButton>(registration, "register-office-owner"), Qt::LeftButton);
    // False for the new user and true for the owner, in the order of the clicks. The empty office
    // number checked after the first click shows that its answer was ignored.
    EXPECT_EQ(asked, (std::vector<bool> { false, true }));
    EXPECT_EQ(login().host(), u"https://office.lan:8443"_qs);
    EXPECT_EQ(login().officeNumber(), u"24680"_qs);
    EXPECT_EQ(login().userName(), u"owner@office.om"_qs);
    EXPECT_EQ(statusOf(login()),
        u"تم إنشاء مكتب الاختبار رقم 24680. أدخل كلمة المرور لتسجيل الدخول. الأجهزة الأخرى تحتاج موافقة المالك."_qs);
    EXPECT_TRUE(login().statusIsSuccess());
    // The registration page closed itself, back to the sign-in page.
    EXPECT_TRUE(processUntil([&] {
        // deleteLater takes effect through a posted event that is not sure to be handled while the
        // test runs its own short loops, so the test has it delivered here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return registration.isNull();
    }));
    // The message is put into words again when the language changes, so a status set in Arabic
    // reads in English without another action.
    login().setStrings(Strings(u"en"_qs));
    EXPECT_EQ(statusOf(login()), u"QA office created. Enter your password to sign in."_qs);
}

TEST_F(LoginPageTest, TheConnectionPageSetsHostAndDeviceAndTakesTheOwnersInvitation)
{
    LoginOptions given = options();
    given.openJoinLink = [](const PageContext &) {
        return resultOf(Json { { "host", "https://office.lan:8443" }, { "office_id", "13579" } });
    };
    open("en", given);
    page_->openConnectionSettings();
    ASSERT_EQ(fullPages_.size(), 1u);
    QPointer<QWidget> setup = fullPages_.back();
    auto *host = inside<QLineEdit>(setup, "host");
    ASSERT_TRUE(host);
    EXPECT_EQ(
        host->placeholderText(), u"The office server address, for example https://office.local:8000"_qs);
    host->setFocus();
    // The keys go to the field and the host is read from the controller, so this shows that typing
    // takes effect at once, with no save button.
    QTest::keyClicks(host, u"https://typed.lan"_qs);
    EXPECT_EQ(login().host(), u"https://typed.lan"_qs);

    auto *type = inside<QComboBox>(setup, "deviceType");
    auto *computerClass = inside<QComboBox>(setup, "computerClass");
    EXPECT_TRUE(computerClass->isVisible());
    type->setCurrentIndex(type->findData(u"tablet"_qs));
    // Emitted by hand, as setting the index from code does not count as a choice by the user.
    // Choosing the tablet then hides the class, which has a meaning for computers only.
    Q_EMIT type->activated(type->currentIndex());
    EXPECT_EQ(login().deviceType(), u"tablet"_qs);
    EXPECT_FALSE(computerClass->isVisible());

    auto *name = inside<QLineEdit>(setup, "deviceName");
    EXPECT_EQ(name->text(), u"RARADE windows"_qs);

    // Nothing of the office network check is built: its page says so and changes nothing.
    QTest::mouseClick(inside<QPushButton>(setup, "checkOfficeNetwork"), Qt::LeftButton);
    ASSERT_EQ(fullPages_.size(), 2u);
    EXPECT_TRUE(inside<QWidget>(fullPages_.back(), "notInThisBuildPage"));
    EXPECT_EQ(login().host(), u"https://typed.lan"_qs);

    EXPECT_TRUE(runToEnd(login().usingOwnerInvitation()));
    // The field on the open settings page follows the controller, so the invitation's host
    // replaces the typed one before the user's eyes.
    EXPECT_EQ(host->text(), u"https://office.lan:8443"_qs);
    EXPECT_EQ(login().officeNumber(), u"13579"_qs);
    // The invitation names an office but no user, so the user name stays empty.
    EXPECT_EQ(login().userName(), QString());
    EXPECT_EQ(statusOf(login()), u"Office identified. Enter your password to continue."_qs);
    // Unlike the registration page, the settings page is still there after it has brought a
    // result.
    EXPECT_TRUE(setup);
}

TEST_F(LoginPageTest, RecoveryOpensWithWhatTheSignInPageHolds)
{
    std::optional<RecoveryStart> opened;
    LoginOptions given = options();
    // Keeps what the sign-in page hands over and finishes at once, so the test can look at the
    // values without a recovery page.
    given.openRecovery = [&opened](const PageContext &, RecoveryStart start) {
        opened = start;
        return done();
    };
    session_ = offices_.session(offices_.installation());
    session_->api().signInEmail = u"preset@office.om"_qs;
    open("en", given);
    login().setOfficeNumber(u"12345"_qs);
    login().setHost(u"https://office.lan"_qs);
    QTest::mouseClick(find<QPushButton>("forgot-password"), Qt::LeftButton);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->officeNumber, u"12345"_qs);
    // No user name was typed, so the one handed over is the session's preset, the same value that
    // presetEmail carries.
    EXPECT_EQ(opened->userName, u"preset@office.om"_qs);
    EXPECT_EQ(opened->host, u"https://office.lan"_qs);
    EXPECT_FALSE(opened->platformOwner);
    EXPECT_EQ(opened->presetEmail, u"preset@office.om"_qs);
    // The means of checking an office go along too, so recovery can verify the host against the
    // same platform as the sign-in.
    EXPECT_EQ(opened->verification.identity.trust.platformApiHost, u"platform.test"_qs);

    // Without a recovery page in the build: the not-in-this-build page.
    open("en");
    QTest::mouseClick(find<QPushButton>("forgot-password"), Qt::LeftButton);
    ASSERT_FALSE(fullPages_.empty());
    EXPECT_TRUE(inside<QWidget>(fullPages_.back(), "notInThisBuildPage"));
}

} // namespace
} // namespace rarade::test
