/*
 * Drives the account security page against a fake server and checks both what the page shows and
 * what it sends. A test sets the server's answers, opens the page, which loads its settings at
 * once, then fills fields and presses buttons by their object names. Saving the setup brings a
 * challenge id that the page holds until a code is verified against it, so the tests of
 * verification go through a save first. Other tests cover the failure texts the actions share, the
 * busy state, the Arabic layout and the factory.
 */
#include "app/sign_in/account_security_page.h"
#include "app/sign_in/secret_field.h"
#include "tests/sign_in/account_page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace rarade {
namespace {

using test::FakeReply;
using test::jsonReply;
using test::processUntil;

// One path serves two methods: GET loads the settings and PUT saves them, so routes and request
// lookups have to name the method as well.
constexpr char kSecurity[] = "/api/v1/auth/account/security";
constexpr char kPassword[] = "/api/v1/auth/password";
constexpr char kVerify[] = "/api/v1/auth/account/verify-email";

// An account with everything set. Port 465 is one the page lists itself, and smtp_password_saved
// changes the label of the mail password field, not its content.
constexpr char kMailManager[] = R"({"can_manage_mail": true, "recovery_email": "salma@office.om",
    "smtp_host": "smtp.office.om", "smtp_user": "codes@office.om", "sender": "noreply@office.om",
    "smtp_port": 465, "verified": true, "smtp_password_saved": true})";

class AccountSecurityTest : public test::AccountPageTest<PlatformAccountSecurityPage> {
protected:
    // Sets the answer to the GET before opening, since the page asks for it straight away. The
    // status becomes loaded after a 500 or a malformed answer too, so the failure cases can use
    // this helper as well. It hides the base class's open, hence the qualified call inside.
    PlatformAccountSecurityPage &open(FakeReply settings = jsonReply("{}"))
    {
        server_->route("GET", kSecurity, std::move(settings));
        page_ = &PageTest::open<PlatformAccountSecurityPage>();
        EXPECT_TRUE(processUntil(
            [&] { return page_->controller().state().status == PageController::Status::loaded; }));
        return *page_;
    }
    // Gives a null Json when nothing was sent, so a comparison with an expected body fails in
    // plain sight instead of reading the back of an empty list.
    Json lastBody(const char *path, const char *method) const
    {
        const auto sent = requestsTo(path, method);
        return sent.empty() ? Json() : Json::parse(sent.back().body);
    }
    // A pending challenge, as after a successful save.
    void sendCode(const char *challenge = "ch-1")
    {
        server_->route("PUT", kSecurity, jsonReply(Json { { "challenge_id", challenge } }));
        press("saveSetup");
        // Read right after the press, so this relies on press() coming back when the answer has
        // been handled. An absent challenge compares unequal to any id.
        ASSERT_EQ(page_->controller().challenge(), QString::fromLatin1(challenge));
    }
};

TEST_F(AccountSecurityTest, LoadsWhatTheServerHolds)
{
    struct Case {
        const char *what;
        FakeReply answer;
        bool manageMail;
        const char *port;
        const char *status;
        const char *mailPasswordLabel;
        const char *email;
        const char *message; // none when empty
    };
    // A flag counts when it is the JSON value true: the text "true" and the number 1 leave mail
    // management and verification off, and an address of 5 leaves the field empty. Port 587 is
    // what the page falls back to when the answer names none.
    const Case cases[] = {
        { "a mail manager with everything", jsonReply(kMailManager), true, "465 — TLS",
            "Recovery email verified", "Mail password — leave blank to keep saved secret", "salma@office.om",
            "" },
        { "an empty answer", jsonReply("{}"), false, "587 — STARTTLS",
            "Recovery requires outgoing email setup and email verification", "Email app password", "", "" },
        { "flags that are not true", jsonReply(R"({"can_manage_mail": "true", "verified": 1,
              "smtp_password_saved": null, "recovery_email": 5})"),
            false, "587 — STARTTLS", "Recovery requires outgoing email setup and email verification",
            "Email app password", "", "" },
        { "no object", jsonReply("[]"), false, "587 — STARTTLS",
            "Recovery requires outgoing email setup and email verification", "Email app password", "",
            "Could not load security settings" },
        { "a server failure", jsonReply("{}", 500), false, "587 — STARTTLS",
            "Recovery requires outgoing email setup and email verification", "Email app password", "",
            "Could not load security settings" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        open(c.answer);
        // The two mail sections exclude each other: the editable one for a mail manager, the note
        // on central mail for everyone else.
        EXPECT_EQ(shown("mail"), c.manageMail);
        EXPECT_EQ(shown("centralMail"), !c.manageMail);
        EXPECT_EQ(find<QComboBox>("port")->currentText(), QString::fromUtf8(c.port));
        EXPECT_EQ(text("status"), QString::fromUtf8(c.status));
        EXPECT_EQ(text("mailPasswordLabel"), QString::fromUtf8(c.mailPasswordLabel));
        EXPECT_EQ(field("email"), QString::fromUtf8(c.email));
        EXPECT_EQ(shown("message"), *c.message != 0);
        EXPECT_EQ(text("message"), QString::fromUtf8(c.message));
        // Loading holds nothing back, and a failed one leaves the page usable.
        EXPECT_TRUE(find("changePassword")->isEnabled());
        EXPECT_TRUE(find("saveSetup")->isEnabled());
        EXPECT_FALSE(shown("verification"));
    }
    // The page still open is the one from the last case, the server failure, so its host is empty;
    // the next open fills the same field from a full answer.
    EXPECT_EQ(field("smtpHost"), QString());
    open(jsonReply(kMailManager));
    EXPECT_EQ(field("smtpHost"), QStringLiteral("smtp.office.om"));
    EXPECT_EQ(field("smtpUser"), QStringLiteral("codes@office.om"));
    EXPECT_EQ(field("sender"), QStringLiteral("noreply@office.om"));
}

TEST_F(AccountSecurityTest, ChangesThePasswordOnlyWithTwelveCharactersAndAMatchingConfirmation)
{
    // The answer depends on the body, so one route serves all the cases below. The boolean false
    // brings the warning about the local copy, while the text "false" is treated like a missing
    // value and brings the ordinary message.
    server_->route("POST", kPassword, [](const test::FakeRequest &request) {
        const Json body = Json::parse(request.body);
        // The new password picks the answer.
        if (body.at("new_password") == "stale copy 12") {
            return jsonReply(R"({"portable_cache_updated": false})");
        }
        if (body.at("new_password") == "text false 12") {
            return jsonReply(R"({"portable_cache_updated": "false"})");
        }
        return jsonReply("{}");
    });
    const QString rule = QStringLiteral("Use at least 12 characters and matching confirmation");
    const QString changed = QStringLiteral("Password changed; other sessions revoked. Save the latest "
                                           "portable account before moving devices. Its "
                                           "archive password is separate.");
    struct Case {
        QString password;
        QString confirmation;
        bool sent;
        QString message;
    };
    // The first two rows sit just outside the rule: eleven characters, and a confirmation that
    // differs by a trailing space, which shows that neither password is trimmed before they are
    // compared. "twelve chars" has exactly 12 characters and passes.
    const Case cases[] = {
        { QString(11, u'p'), QString(11, u'p'), false, rule },
        { QStringLiteral("twelve chars"), QStringLiteral("twelve chars "), false, rule },
        { QStringLiteral("twelve chars"), QStringLiteral("twelve chars"), true, changed },
        { QStringLiteral("stale copy 12"), QStringLiteral("stale copy 12"), true,
            QStringLiteral(
                "Password changed. The local saved copy could not be refreshed; use your new password "
                "and review portable saving.") },
        { QStringLiteral("text false 12"), QStringLiteral("text false 12"), true, changed },
    };
    open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.password.toStdString());
        // Requests add up over the cases, so a case is judged by the difference it makes: one more
        // when sent, none when refused.
        const size_t before = requestsTo(kPassword).size();
        type("currentPassword", QStringLiteral(" old one "));
        type("newPassword", c.password);
        type("confirmPassword", c.confirmation);
        press("changePassword");
        EXPECT_EQ(text("message"), c.message);
        ASSERT_EQ(requestsTo(kPassword).size(), before + (c.sent ? 1 : 0));
        if (c.sent) {
            // The current password goes out with its outer spaces, as typed. The extra parentheses
            // keep the commas inside the braces from splitting the macro's arguments.
            EXPECT_EQ(lastBody(kPassword, "POST"),
                (Json { { "current_password", " old one " }, { "new_password", c.password.toStdString() } }));
        }
        // Sending empties all three secrets, while a refusal leaves them in place so that the user
        // can correct them.
        for (const char *secret : { "currentPassword", "newPassword", "confirmPassword" }) {
            EXPECT_EQ(field(secret).isEmpty(), c.sent) << secret;
        }
    }
}

TEST_F(AccountSecurityTest, SavesOnlyTheRecoveryAddressWithoutMailRights)
{
    open();
    type("currentPassword", QStringLiteral(" secret "));
    type("email", QStringLiteral("  salma@office.om "));
    sendCode();
    // The whole body is compared, so a mail server key slipping in would fail. The address is
    // trimmed for sending, the password is not, and the address field keeps its spaces.
    EXPECT_EQ(lastBody(kSecurity, "PUT"),
        Json::parse(R"({"current_password": " secret ", "email": "salma@office.om"})"));
    EXPECT_TRUE(field("currentPassword").isEmpty());
    EXPECT_EQ(field("email"), QStringLiteral("  salma@office.om "));
    EXPECT_TRUE(shown("verification"));
    EXPECT_EQ(text("message"), QStringLiteral("Verification code sent; enter it within 10 minutes"));

    // A second save replaces the pending challenge: the code goes with the new one.
    sendCode("ch-2");
    server_->route("POST", kVerify, jsonReply("{}"));
    type("code", QStringLiteral(" 12345678 "));
    press("verify");
    EXPECT_EQ(lastBody(kVerify, "POST"), Json::parse(R"({"challenge_id": "ch-2", "code": "12345678"})"));
}

TEST_F(AccountSecurityTest, AMailManagerSendsTheMailServerAndKeepsAServerPortUntilOneIsChosen)
{
    Json settings = Json::parse(kMailManager);
    // 2525 is not among the page's own two ports, so it appears as a third entry; otherwise saving
    // would quietly change the server's port.
    settings["smtp_port"] = 2525;
    open(jsonReply(settings));
    auto *port = find<QComboBox>("port");
    EXPECT_EQ(port->currentText(), QStringLiteral("2525"));
    EXPECT_EQ(port->count(), 3);
    type("currentPassword", QStringLiteral("secret"));
    type("smtpHost", QStringLiteral(" smtp.gmail.com "));
    // A blank mail password is sent as an empty string, not left out; the field's label promises
    // that blank keeps the saved secret.
    type("mailPassword", QString());
    sendCode();
    EXPECT_EQ(
        lastBody(kSecurity, "PUT"), Json::parse(R"({"current_password": "secret", "email": "salma@office.om",
        "smtp_host": "smtp.gmail.com", "smtp_port": 2525, "smtp_user": "codes@office.om", "smtp_password": "",
        "sender": "noreply@office.om"})"));

    port->setCurrentIndex(port->findText(QStringLiteral("465 — TLS")));
    // Setting the index from code does not emit activated, which Qt keeps for a choice by the
    // user, so the test emits it. That choice drops the extra entry: three ports become two.
    Q_EMIT port->activated(port->currentIndex());
    EXPECT_EQ(port->count(), 2);
    EXPECT_EQ(port->currentText(), QStringLiteral("465 — TLS"));
    type("mailPassword", QStringLiteral(" app pass "));
    sendCode("ch-2");
    const Json body = lastBody(kSecurity, "PUT");
    EXPECT_EQ(body.at("smtp_port"), 465);
    EXPECT_EQ(body.at("smtp_password"), " app pass ");
    // The mail password is emptied once it has been sent, like the current password.
    EXPECT_TRUE(field("mailPassword").isEmpty());
}

TEST_F(AccountSecurityTest, VerifyingDropsTheChallengeAndARefusedCodeKeepsIt)
{
    open();
    sendCode();
    server_->route("POST", kVerify, jsonReply(R"({"error": {"code": "invalid_code"}})", 400));
    type("code", QStringLiteral("11111111"));
    press("verify");
    EXPECT_TRUE(shown("verification"));
    EXPECT_EQ(page_->controller().challenge(), QStringLiteral("ch-1"));
    // The refused code stays in its field, which is why the second press below needs no typing.
    EXPECT_EQ(field("code"), QStringLiteral("11111111"));
    EXPECT_EQ(
        text("status"), QStringLiteral("Recovery requires outgoing email setup and email verification"));

    // Replaces the refusal, so the same code against the same challenge is now accepted.
    server_->route("POST", kVerify, jsonReply("{}"));
    press("verify");
    EXPECT_FALSE(shown("verification"));
    EXPECT_FALSE(page_->controller().challenge().has_value());
    EXPECT_EQ(text("status"), QStringLiteral("Recovery email verified"));
    EXPECT_EQ(text("message"), QStringLiteral("Recovery email verified"));
    EXPECT_TRUE(field("code").isEmpty());
}

TEST_F(AccountSecurityTest, EachActionTellsItsFailureTheSameWay)
{
    // A connection closed before the headers is a failure of transport, with no status to read. It
    // shares its text with an answer that arrives but is not JSON.
    const auto dropped = [] {
        FakeReply reply;
        reply.dropBeforeHeaders = true;
        return reply;
    };
    FakeReply notJson = jsonReply("<html>");
    struct Failure {
        FakeReply answer;
        const char *message;
    };
    const Failure failures[] = {
        { jsonReply(R"({"error": {"code": "invalid_credentials"}})", 401), "Current password is incorrect" },
        { jsonReply(R"({"error": {"code": "rate_limited"}})", 429), "Too many attempts; try later" },
        { jsonReply(R"({"error": {"code": "invalid"}})", 422),
            "Could not complete; check details, mail settings or code expiry" },
        { jsonReply("{}", 503), "Could not complete; check details, mail settings or code expiry" },
        { dropped(), "Connection failed; try again" },
        { notJson, "Connection failed; try again" },
    };
    struct Action {
        const char *button;
        const char *method;
        const char *path;
    };
    const Action actions[] = { { "changePassword", "POST", kPassword }, { "saveSetup", "PUT", kSecurity },
        { "verify", "POST", kVerify } };
    // Three actions times six failures make 18 runs, and the expected text depends on the failure
    // alone, not on the action.
    for (const Action &action : actions) {
        for (const Failure &failure : failures) {
            SCOPED_TRACE(std::string(action.button) + " " + failure.message);
            // A fresh sign-in each time: a 401 to the code check ends the session, as any other would.
            closePage();
            signIn(officeUser());
            open();
            // There is nothing to verify without a pending challenge, so this action needs a
            // successful save first.
            if (std::string_view(action.button) == "verify") {
                sendCode();
            }
            // These satisfy the rule of twelve characters, so that changing the password reaches
            // the server and its failure; the other two actions do not need them.
            type("newPassword", QStringLiteral("twelve chars"));
            type("confirmPassword", QStringLiteral("twelve chars"));
            server_->route(action.method, action.path, failure.answer);
            press(action.button);
            EXPECT_EQ(text("message"), QString::fromUtf8(failure.message));
            EXPECT_TRUE(find("changePassword")->isEnabled());
            EXPECT_FALSE(shown("progress"));
        }
    }
    // An answer to the save without a challenge is of the wrong shape, and the two secrets are spent.
    closePage();
    signIn(officeUser());
    open();
    type("currentPassword", QStringLiteral("secret"));
    server_->route("PUT", kSecurity, jsonReply(R"({"challenge_id": 5})"));
    press("saveSetup");
    EXPECT_EQ(text("message"), QStringLiteral("Connection failed; try again"));
    EXPECT_TRUE(field("currentPassword").isEmpty());
    EXPECT_FALSE(shown("verification"));
}

TEST_F(AccountSecurityTest, BusyHoldsEveryActionAndEye)
{
    open(jsonReply(kMailManager));
    FakeReply held = jsonReply(R"({"challenge_id": "ch-1"})");
    held.holdUntilReleased = true;
    server_->route("PUT", kSecurity, held);
    // A plain click, because the test has to go on while the answer is still held back.
    QTest::mouseClick(find<QPushButton>("saveSetup"), Qt::LeftButton);
    ASSERT_TRUE(page_->controller().busy());
    EXPECT_TRUE(shown("progress"));
    for (const char *control : { "changePassword", "saveSetup", "port" }) {
        EXPECT_FALSE(find(control)->isEnabled()) << control;
    }
    for (const char *secret : { "currentPassword", "newPassword", "confirmPassword", "mailPassword" }) {
        EXPECT_FALSE(find<SecretField>(secret)->revealAction()->isEnabled()) << secret;
    }
    // A second press while busy sends nothing more.
    page_->controller().changePassword(QStringLiteral("a"), QString(12, u'b'), QString(12, u'b'));
    // Releases when the request has arrived, so there is a held answer to let go. The count of
    // password requests is taken after that, when a postponed one would have shown too.
    ASSERT_TRUE(processUntil([&] { return !requestsTo(kSecurity, "PUT").empty(); }));
    server_->releaseAll();
    ASSERT_TRUE(processUntil([&] { return !page_->controller().busy(); }));
    EXPECT_EQ(requestsTo(kPassword).size(), 0u);
    EXPECT_TRUE(find<SecretField>("mailPassword")->revealAction()->isEnabled());
}

TEST_F(AccountSecurityTest, ArabicReadsRightToLeftWithSecretsLeftToRight)
{
    // Has to be set before open, which builds the page in this language.
    language_ = "ar";
    open(jsonReply(kMailManager));
    EXPECT_TRUE(test::laidOutRightToLeft(page_));
    EXPECT_EQ(text("title"), QStringLiteral("أمان حسابي وكلمة المرور"));
    for (const char *secret : { "currentPassword", "newPassword", "confirmPassword", "mailPassword" }) {
        auto *field = find<SecretField>(secret);
        EXPECT_EQ(field->layoutDirection(), Qt::LeftToRight) << secret;
        EXPECT_TRUE(field->alignment() & Qt::AlignLeft) << secret;
        EXPECT_EQ(field->echoMode(), QLineEdit::Password) << secret;
    }
    auto *current = find<SecretField>("currentPassword");
    // One action switches both ways, and its tooltip names what the next press will do: with the
    // password in clear it offers to hide it.
    current->revealAction()->trigger();
    EXPECT_EQ(current->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(current->revealAction()->toolTip(), QStringLiteral("إخفاء كلمة المرور"));
    current->revealAction()->trigger();
    EXPECT_EQ(current->echoMode(), QLineEdit::Password);
}

TEST_F(AccountSecurityTest, TheRegistryFactoryBuildsThePage)
{
    // The parent comes first and owns the page, so the page goes when the test's scope ends.
    QWidget parent;
    QWidget *page = makePlatformAccountSecurityPage(context(), Json::object(), &parent);
    EXPECT_NE(qobject_cast<PlatformAccountSecurityPage *>(page), nullptr);
    EXPECT_EQ(page->parentWidget(), &parent);
}

} // namespace
} // namespace rarade
