/*
 * Drives the password recovery page from a signed-out session that is bound to one fake server,
 * while the office it has to reach is a second one. A submit goes from the page's fields through
 * the controller's checks to the verification played by the test, then binds the client to the
 * address that came back and posts to it. Because the two servers differ, a test can tell whether
 * the client was bound and which server received a request. In password mode the first answer
 * brings a challenge that the second step sends back with the code and new password; user name
 * mode ends after one request. Tests set the gate, refusal or routes before they submit.
 */
#include "app/net/api/api_client.h"
#include "app/net/office/office_host_resolution.h"
#include "app/sign_in/password_recovery_page.h"
#include "app/sign_in/secret_field.h"
#include "tests/sign_in/account_page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <map>
#include <memory>

namespace rarade {
namespace {

using test::FakeOfficeServer;
using test::FakeReply;
using test::jsonReply;
using test::processUntil;
using Field = PasswordRecoveryController::Field;

// The verification the sign-in page hands over, played by the test: it notes what it was asked,
// can be held open, and answers with the office's address or refuses it.
struct Verification {
    struct Asked {
        QString officeNumber;
        QString host;
    };
    // One entry per call, so its size shows whether, and how often, the page asked for a
    // verification.
    std::vector<Asked> asked;
    QString origin;
    // When set before the submit, it holds each verification until the test completes it; when
    // empty, the answer comes without waiting.
    std::optional<Completion<>> gate;
    // Thrown instead of answering.
    std::exception_ptr refusal;

    // Static, with the strings taken by value, so the coroutine frame holds what it needs while
    // suspended. Only self is a pointer, so the Verification has to outlive a held run.
    static Task<QString> run(Verification *self, QString officeNumber, QString host)
    {
        self->asked.push_back({ officeNumber, host });
        if (self->gate) {
            // The frame awaits its own copy of the gate. Copies share one completion, so
            // completing the member from the test resumes this coroutine.
            Completion<> gate = *self->gate;
            co_await gate;
        }
        // Checked after the gate, so a verification that was held open can still end in a refusal.
        if (self->refusal) {
            std::rethrow_exception(self->refusal);
        }
        co_return QString(self->origin);
    }
    // The lambda is not a coroutine itself; it only starts run, so nothing depends on its capture
    // after the call returns. It keeps this, so the page must not call it once the Verification is
    // gone.
    OfficeHostVerification operation()
    {
        return [this](QString officeNumber, QString host) { return run(this, officeNumber, host); };
    }
};

class PasswordRecoveryTest : public test::AccountPageTest<PasswordRecoveryPage> {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        // Signed out, as on the sign-in page, bound to the server the last sign-in used.
        auto vault = test::startedVault(*server_);
        // Deleted before restore() reads the vault, so the session comes up without a signed-in
        // user but still bound to server_.
        test::runToEnd(vault->delete_(QStringLiteral("token")));
        AppSession::Options options;
        options.driveInventory = []() -> Task<std::optional<Json>> { co_return std::nullopt; };
        // The session's timers follow manual time, so real time passing in a test does not fire
        // them.
        options.timers = &signedOutTime_;
        session_ = std::make_unique<AppSession>(std::make_unique<ApiClient>(vault), std::move(options));
        test::runToEnd(session_->restore());
        // The verification answers with office_, not server_, so a client that was never bound
        // again is noticed.
        verification_.origin = QString::fromLatin1(office_.baseUrl());
        office_.route("POST", "/api/v1/auth/account/forgot", jsonReply(R"({"challenge_id": "ch-1"})"));
        office_.route("POST", "/api/v1/auth/account/forgot-username", jsonReply("{}"));
        office_.route("POST", "/api/v1/auth/account/reset-password", jsonReply("{}"));
    }

    // The default values carry outer spaces to show that they are trimmed before use, and the host
    // differs from the verified origin, so a client bound to the typed text instead of the answer
    // would fail the checks.
    PasswordRecoveryPage &open(PasswordRecoveryRequest request = { .officeNumber = QStringLiteral(" 54321 "),
                                   .userName = QStringLiteral(" salma "),
                                   .host = QStringLiteral("https://typed.example") })
    {
        page_ = &PageTest::open<PasswordRecoveryPage>(std::move(request), verification_.operation());
        return *page_;
    }
    // Submits and waits for the answer.
    void submit() { press("submit"); }
    // Needs a "forgot" route that answers with a challenge, as SetUp installs; without one the
    // page stays on the first step and the assertion fails.
    void toSecondStep()
    {
        open();
        submit();
        ASSERT_TRUE(page_->controller().secondStep());
    }
    // Matches by path alone and returns copies in order of arrival. The prefix is added here, so
    // "/auth/account/forgot" selects "/api/v1/auth/account/forgot" but not
    // "/api/v1/auth/account/forgot-username".
    std::vector<test::FakeRequest> posts(const char *path) const
    {
        std::vector<test::FakeRequest> out;
        for (auto &request : office_.requests()) {
            if (request.path == QByteArray("/api/v1") + path) {
                out.push_back(request);
            }
        }
        return out;
    }
    // Parsed, so that comparisons ignore spacing and the order of the keys.
    static Json body(const test::FakeRequest &request) { return Json::parse(request.body); }

    // The office being recovered, as opposed to server_, to which the session is bound at the
    // start.
    FakeOfficeServer office_;
    Verification verification_;
    ManualTime signedOutTime_;
};

TEST_F(PasswordRecoveryTest, PasswordModeBindsTheVerifiedOfficeThenRequestsTheCodeAndResets)
{
    // Set before the submit, so the page is caught while it waits for the verification.
    verification_.gate = Completion<>();
    open();
    click("submit");
    ASSERT_TRUE(processUntil([&] { return !verification_.asked.empty(); }));
    // Nothing travels until the office proved itself, and nothing can be touched meanwhile.
    processUntil([] { return false; }, std::chrono::milliseconds(50));
    // The wait above has a condition that is never true, so it runs its full 50 ms and gives a
    // premature request time to show up. Both servers count: a code requested from the previously
    // bound one would be just as wrong.
    EXPECT_EQ(office_.requestCount() + server_->requestCount("/api/v1/auth/account/forgot"), 0);
    EXPECT_TRUE(shown("progress"));
    for (const char *control :
        { "modeUsername", "modePassword", "officeNumber", "userName", "submit", "return" }) {
        EXPECT_FALSE(find(control)->isEnabled()) << control;
    }
    // From here the page runs on without further input: it binds the client, requests the code and
    // enters the second step.
    verification_.gate->complete();
    ASSERT_TRUE(processUntil([&] { return page_->controller().secondStep() && idle(); }));

    ASSERT_EQ(verification_.asked.size(), 1u);
    // The page passes " 54321 " on without its spaces.
    EXPECT_EQ(verification_.asked[0].officeNumber, QStringLiteral("54321"));
    EXPECT_EQ(verification_.asked[0].host, QStringLiteral("https://typed.example"));
    EXPECT_EQ(session_->api().server(), QString::fromLatin1(office_.baseUrl()));
    EXPECT_EQ(session_->api().office(), QStringLiteral("54321"));
    const auto forgot = posts("/auth/account/forgot");
    ASSERT_EQ(forgot.size(), 1u);
    // The e-mail is sent as an empty string in password mode, not left out.
    EXPECT_EQ(body(forgot[0]), Json::parse(R"({"office_id": "54321", "username": "salma", "email": ""})"));
    EXPECT_EQ(text("message"),
        QStringLiteral("If the account has a verified email and sending is configured, a code valid for ten "
                       "minutes will arrive at your registered email."));
    EXPECT_FALSE(shown("firstStep"));
    EXPECT_TRUE(shown("secondStep"));
    EXPECT_FALSE(shown("progress"));
    EXPECT_EQ(find<QPushButton>("submit")->text(), QStringLiteral("Reset password"));

    type("code", QStringLiteral(" 12345678 "));
    // The spaces are part of the password: the 15 characters arrive as typed in both fields, while
    // the code loses its outer spaces.
    type("newPassword", QStringLiteral(" correct horse "));
    type("confirmPassword", QStringLiteral(" correct horse "));
    submit();
    const auto reset = posts("/auth/account/reset-password");
    ASSERT_EQ(reset.size(), 1u);
    EXPECT_EQ(
        body(reset[0]), Json::parse(R"({"office_id": "54321", "username": "salma", "challenge_id": "ch-1",
        "code": "12345678", "new_password": " correct horse ", "confirm_password": " correct horse "})"));
    // The client stays bound: no second preparation.
    EXPECT_EQ(verification_.asked.size(), 1u);
    EXPECT_EQ(text("message"),
        QStringLiteral("Password reset. Sign in with the new password; device approval is unchanged."));
    EXPECT_FALSE(shown("firstStep"));
    EXPECT_FALSE(shown("secondStep"));
    EXPECT_FALSE(shown("submit"));
    // Once the reset is done, returning is the only way on; both steps and the submit button are
    // gone.
    EXPECT_TRUE(shown("return"));
    EXPECT_TRUE(find("return")->isEnabled());
    // The secrets must not stay in the hidden fields after they have been used.
    for (const char *secret : { "code", "newPassword", "confirmPassword" }) {
        EXPECT_TRUE(find<QLineEdit>(secret)->text().isEmpty()) << secret;
    }
}

TEST_F(PasswordRecoveryTest, APageClosedWhileTheOfficeIsVerifiedSendsNothing)
{
    verification_.gate = Completion<>();
    open();
    click("submit");
    ASSERT_TRUE(processUntil([&] { return !verification_.asked.empty(); }));
    // Closing comes before the gate opens, so the verification succeeds for a page that no longer
    // exists. The continuation must then neither bind the client nor post.
    closePage();
    verification_.gate->complete();
    // Runs the full 100 ms, because the absence of a request can only be seen by giving it time to
    // happen.
    processUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(office_.requestCount(), 0);
    // The client is not bound to an office the user has left.
    EXPECT_EQ(session_->api().server(), QString::fromLatin1(server_->baseUrl()));
}

TEST_F(PasswordRecoveryTest, UserNameModeRefusesAnIncompleteEmailAndSendsTheTrimmedOne)
{
    open();
    click("modeUsername");
    EXPECT_EQ(find<QPushButton>("submit")->text(), QStringLiteral("Email username"));
    // Refused because no dot follows the at sign.
    type("email", QStringLiteral("a@b"));
    submit();
    EXPECT_EQ(text("emailError"), QStringLiteral("Enter a valid email"));
    // The field is checked first, so a bad e-mail does not even start a verification.
    EXPECT_TRUE(verification_.asked.empty());

    type("email", QStringLiteral("  a@b.om "));
    submit();
    // The earlier error goes away once the corrected value is accepted.
    EXPECT_FALSE(shown("emailError"));
    const auto sent = posts("/auth/account/forgot-username");
    ASSERT_EQ(sent.size(), 1u);
    // This request carries no user name key, and both values arrive trimmed.
    EXPECT_EQ(body(sent[0]), Json::parse(R"({"office_id": "54321", "email": "a@b.om"})"));
    EXPECT_EQ(text("message"),
        QStringLiteral(
            "If an account matches this verified email in the office, its username will be emailed to "
            "it. You can then sign in or recover your password."));
    // There is no code to enter in this mode, so the flow is finished after one answer.
    EXPECT_TRUE(page_->controller().done());
    EXPECT_FALSE(shown("firstStep"));
    EXPECT_FALSE(shown("submit"));
}

TEST_F(PasswordRecoveryTest, EachFieldKeepsItsRule)
{
    // The shortest password accepted; the rows with 11, 256 and 257 characters cover the other
    // sides of both limits.
    const QString twelve(12, QLatin1Char('p'));
    struct Case {
        const char *what;
        // Chooses the step the row runs on. First-step rows come first in the table, because they
        // open the page that the later rows look at.
        bool secondStep;
        PasswordRecoveryController::Mode mode;
        PasswordRecoveryInput input;
        // The complete set expected, so an extra error fails the row too. An empty map means that
        // the input is accepted and sent.
        std::map<Field, QString> errors;
    };
    using Mode = PasswordRecoveryController::Mode;
    const PasswordRecoveryInput first { .officeNumber = QStringLiteral("54321"),
        .userName = QStringLiteral("salma") };
    // Fills the first-step fields with valid values, so a row can only be refused for its code,
    // password or confirmation.
    const auto second = [&](QString code, QString password, QString confirmation) {
        return PasswordRecoveryInput { .officeNumber = QStringLiteral("54321"),
            .userName = QStringLiteral("salma"),
            .code = code,
            .newPassword = password,
            .confirmation = confirmation };
    };
    const QString required = QStringLiteral("This field is required");
    const QString length = QStringLiteral("Use 12 to 256 characters");
    const QString code = QStringLiteral("12345678");
    // Each refused row breaks one rule. In the trailing space row the password has 12 characters
    // and the confirmation 13, so they match only if something trims them, which must not happen.
    const Case cases[] = {
        { "blank user name", false, Mode::password,
            { .officeNumber = QStringLiteral("54321"), .userName = QStringLiteral("   ") },
            { { Field::userName, required } } },
        { "blank office number", false, Mode::password,
            { .officeNumber = QStringLiteral(" "), .userName = QStringLiteral("salma") },
            { { Field::officeNumber, required } } },
        { "e-mail without a dot after the at", false, Mode::userName,
            { .officeNumber = QStringLiteral("54321"), .email = QStringLiteral("a@b") },
            { { Field::email, QStringLiteral("Enter a valid email") } } },
        { "e-mail with a space", false, Mode::userName,
            { .officeNumber = QStringLiteral("54321"), .email = QStringLiteral("a b@c.om") },
            { { Field::email, QStringLiteral("Enter a valid email") } } },
        { "seven digits", true, Mode::password, second(QStringLiteral("1234567"), twelve, twelve),
            { { Field::code, QStringLiteral("Enter the 8-digit code") } } },
        { "a letter in the code", true, Mode::password, second(QStringLiteral("1234567a"), twelve, twelve),
            { { Field::code, QStringLiteral("Enter the 8-digit code") } } },
        { "11 characters", true, Mode::password, second(code, QString(11, u'p'), QString(11, u'p')),
            { { Field::newPassword, length } } },
        { "257 characters", true, Mode::password, second(code, QString(257, u'p'), QString(257, u'p')),
            { { Field::newPassword, length } } },
        { "a trailing space in the confirmation", true, Mode::password,
            second(code, twelve, twelve + QLatin1Char(' ')),
            { { Field::confirmation, QStringLiteral("Passwords do not match") } } },
        { "12 characters", true, Mode::password, second(code, twelve, twelve), {} },
        { "256 characters", true, Mode::password, second(code, QString(256, u'p'), QString(256, u'p')), {} },
    };
    // An accepted reset is refused by the server: the page stays on the second step for the next row.
    office_.route(
        "POST", "/api/v1/auth/account/reset-password", jsonReply(R"({"error": {"code": "bad_code"}})", 400));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The second step is entered once and then kept for the rows after it, since refused input
        // and failed resets both leave the page there. First-step rows each open a new page.
        if (c.secondStep && !page_->controller().secondStep()) {
            toSecondStep();
        } else if (!c.secondStep) {
            open();
        }
        PasswordRecoveryController &controller = page_->controller();
        controller.chooseMode(c.mode);
        const size_t sent = office_.requests().size();
        // Goes straight to the controller, so the input does not depend on what the page's fields
        // hold.
        controller.submit(c.input);
        ASSERT_TRUE(processUntil([&] { return idle(); }));
        std::map<Field, QString> errors;
        // Copied into a std::map so that one comparison covers all fields and their texts.
        for (auto it = controller.errors().begin(); it != controller.errors().end(); ++it) {
            errors[it.key()] = it.value();
        }
        EXPECT_EQ(errors, c.errors);
        // A request goes out exactly when there are no errors. The verification adds nothing to
        // this count, because the test answers it without the server.
        EXPECT_EQ(office_.requests().size() > sent, c.errors.empty());
        if (c.secondStep && c.errors.empty()) {
            // A failed reset keeps the step and the challenge, so the user can correct and retry.
            EXPECT_TRUE(controller.secondStep());
            EXPECT_EQ(controller.challenge(), QStringLiteral("ch-1"));
            EXPECT_FALSE(controller.done());
            EXPECT_EQ(text("message"),
                QStringLiteral(
                    "Could not complete; check details, code and expiry or wait after repeated attempts"));
        }
    }
    // Shown on the page under the field it refuses.
    toSecondStep();
    // The controller checks above bypass the fields, so this goes through the page to show that
    // the text lands beside the right one.
    type("code", QStringLiteral("1234567"));
    submit();
    EXPECT_EQ(text("codeError"), QStringLiteral("Enter the 8-digit code"));
}

TEST_F(PasswordRecoveryTest, TellsAnUnverifiedOfficeFromEveryOtherFailure)
{
    const QString office = QStringLiteral(
        "Cannot verify the office server. Check the office number and registration connection settings.");
    const QString other = QStringLiteral(
        "Could not complete; check details, code and expiry or wait after repeated attempts");
    struct Case {
        const char *what;
        QString officeNumber;
        std::exception_ptr refusal;
        FakeReply answer;
        QString message;
        // Whether the verification is reached: a number of the wrong form is refused before it.
        bool asked;
    };
    // A good answer, so in the rows that fail earlier the server cannot be the cause of the
    // failure.
    const FakeReply code = jsonReply(R"({"challenge_id": "ch-1"})");
    // The office message belongs to a malformed number and to officeNotUnambiguous. A timeout
    // during the same verification gets the general message, as do a refusal by the server and a
    // successful answer without a usable challenge, such as the number 7 in place of a text.
    const Case cases[] = {
        { "four digits", QStringLiteral("1234"), nullptr, code, office, false },
        { "a letter", QStringLiteral("1234a"), nullptr, code, office, false },
        { "no server proves itself", QStringLiteral("54321"),
            std::make_exception_ptr(FormatError(officeNotUnambiguous)), code, office, true },
        { "the verification timed out", QStringLiteral("54321"),
            std::make_exception_ptr(TimeoutError("Operation timed out")), code, other, true },
        { "the server refuses", QStringLiteral("54321"), nullptr,
            jsonReply(R"({"error": {"code": "rate_limited"}})", 429), other, true },
        { "no challenge in the answer", QStringLiteral("54321"), nullptr, jsonReply("{}"), other, true },
        { "a challenge that is no text", QStringLiteral("54321"), nullptr,
            jsonReply(R"({"challenge_id": 7})"), other, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The record, the refusal and the route outlive a row, so each is set again before the
        // page opens.
        verification_.asked.clear();
        verification_.refusal = c.refusal;
        office_.route("POST", "/api/v1/auth/account/forgot", c.answer);
        const int sent = office_.requestCount();
        open({ .officeNumber = c.officeNumber, .userName = QStringLiteral("salma") });
        submit();
        EXPECT_EQ(text("message"), c.message);
        EXPECT_EQ(!verification_.asked.empty(), c.asked);
        // After every failure the page stays on the first step with submit enabled, so the user
        // can try again.
        EXPECT_TRUE(shown("firstStep"));
        EXPECT_TRUE(find("submit")->isEnabled());
        if (!c.asked) {
            EXPECT_EQ(office_.requestCount(), sent);
        }
    }
}

TEST_F(PasswordRecoveryTest, ThePlatformOwnerNamesNoOfficeAndSendsTheClientsOfficeUnchanged)
{
    // Set before the page opens, because the page chooses its layout and the starting user name
    // from it.
    session_->api().platformOwner = true;
    open({ .officeNumber = QStringLiteral("platform"),
        .userName = QStringLiteral("someone"),
        .host = QString::fromLatin1(office_.baseUrl()),
        .presetEmail = QStringLiteral("owner@platform.test") });
    EXPECT_TRUE(shown("platformOwner"));
    EXPECT_EQ(text("platformOwner"), QStringLiteral("Platform owner recovery — no office number required."));
    EXPECT_FALSE(shown("officeNumber"));
    // The preset address wins over the typed "someone".
    EXPECT_EQ(find<QLineEdit>("userName")->text(), QStringLiteral("owner@platform.test"));
    submit();
    // The platform owner has no office to verify, so the client is bound to the given host
    // directly.
    EXPECT_TRUE(verification_.asked.empty());
    EXPECT_EQ(session_->api().server(), QString::fromLatin1(office_.baseUrl()));
    const auto forgot = posts("/auth/account/forgot");
    ASSERT_EQ(forgot.size(), 1u);
    EXPECT_EQ(body(forgot[0]),
        Json::parse(R"({"office_id": "platform", "username": "owner@platform.test", "email": ""})"));
}

TEST_F(PasswordRecoveryTest, TheUserNameStartsAsTheSignInPageKnowsIt)
{
    struct Case {
        bool platformOwner;
        const char *preset;
        const char *expected;
    };
    // The preset is used only for the platform owner and only when it is not empty: the second row
    // fails the latter condition, the third the former, and both fall back to "typed".
    for (const Case c : { Case { true, "owner@platform.test", "owner@platform.test" },
             Case { true, "", "typed" }, Case { false, "owner@platform.test", "typed" } }) {
        const PasswordRecoveryRequest request { .userName = QStringLiteral("typed"),
            .presetEmail = QString::fromLatin1(c.preset) };
        EXPECT_EQ(request.initialUserName(c.platformOwner), QString::fromLatin1(c.expected)) << c.preset;
    }
}

TEST_F(PasswordRecoveryTest, SwitchingModeClearsTheMessageAndKeepsTheTypedValues)
{
    // Fails the request, so a message is shown while the page stays on the first step, where the
    // mode can still be changed.
    office_.route("POST", "/api/v1/auth/account/forgot", jsonReply("{}", 400));
    open();
    type("userName", QStringLiteral("salma"));
    submit();
    ASSERT_TRUE(shown("message"));
    click("modeUsername");
    EXPECT_FALSE(shown("message"));
    EXPECT_TRUE(shown("email"));
    EXPECT_FALSE(shown("userName"));
    type("email", QStringLiteral("salma@office.om"));
    click("modePassword");
    // The field was hidden in the other mode, not cleared, so its text comes back.
    EXPECT_EQ(find<QLineEdit>("userName")->text(), QStringLiteral("salma"));
    click("modeUsername");
    EXPECT_EQ(find<QLineEdit>("email")->text(), QStringLiteral("salma@office.om"));
    // Trimming applies to what is sent; the field itself keeps the spaces it was opened with, even
    // after a submit.
    EXPECT_EQ(find<QLineEdit>("officeNumber")->text(), QStringLiteral(" 54321 "));
}

TEST_F(PasswordRecoveryTest, PasswordsAreHiddenUntilRevealedAndReadLeftToRightInArabic)
{
    // Set before the page is opened, so that it is built in Arabic.
    language_ = "ar";
    toSecondStep();
    EXPECT_TRUE(test::laidOutRightToLeft(page_));
    EXPECT_TRUE(test::firstColumnOnTheRight(find("modeUsername"), find("modePassword")));
    EXPECT_EQ(find<QPushButton>("submit")->text(), QStringLiteral("إعادة تعيين كلمة المرور"));
    for (const char *name : { "newPassword", "confirmPassword" }) {
        auto *field = find<SecretField>(name);
        // The password fields keep their own direction inside a page that is laid out right to
        // left.
        EXPECT_EQ(field->layoutDirection(), Qt::LeftToRight) << name;
        EXPECT_EQ(field->echoMode(), QLineEdit::Password) << name;
        EXPECT_EQ(field->revealAction()->toolTip(), QStringLiteral("إظهار كلمة المرور")) << name;
    }
    auto *field = find<SecretField>("newPassword");
    // Triggers the action itself, so the test does not depend on where the eye is drawn.
    field->revealAction()->trigger();
    EXPECT_EQ(field->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(field->revealAction()->toolTip(), QStringLiteral("إخفاء كلمة المرور"));
    // Each field has its own eye.
    EXPECT_EQ(find<SecretField>("confirmPassword")->echoMode(), QLineEdit::Password);
}

TEST_F(PasswordRecoveryTest, OpensOverTheSignInPageAndCompletesWhenClosed)
{
    // A plain widget is enough, since the recovery page only needs a parent to cover and to follow
    // in size.
    QWidget signIn;
    signIn.resize(640, 480);
    signIn.show();
    bool closed = false;
    // Captures nothing: the task and the pointer are parameters, so they live in the coroutine
    // frame until the page closes. The flag is set only after the awaited task has ended.
    auto track = [](Task<> shown, bool *closed) -> Task<> {
        co_await std::move(shown);
        *closed = true;
    };
    // Runs the task without blocking, so the test can act on the page while it is open. An error
    // that reaches the handler fails the test.
    launch(&signIn,
        track(showPlatformPasswordRecovery(
                  &signIn, context(), { .officeNumber = QStringLiteral("54321") }, verification_.operation()),
            &closed),
        [](const Error &) { ADD_FAILURE(); });
    // The page is created as a child of the sign-in widget and is there as soon as launch returns.
    auto *page = signIn.findChild<PasswordRecoveryPage *>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->geometry(), signIn.rect());
    signIn.resize(700, 500);
    // The overlay may follow the new size only after events have been handled, hence the wait
    // before the check.
    processUntil([&] { return page->size() == signIn.size(); });
    EXPECT_EQ(page->geometry(), signIn.rect());
    // Checked before the click, so that closing the page is shown to be what completes the task.
    EXPECT_FALSE(closed);
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("return")), Qt::LeftButton);
    EXPECT_TRUE(processUntil([&] {
        // The page goes as the running event loop of the program would let it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return closed;
    }));
    // The page is destroyed, not merely hidden, so the sign-in widget has no leftover child.
    EXPECT_EQ(signIn.findChild<PasswordRecoveryPage *>(), nullptr);
}

} // namespace
} // namespace rarade
