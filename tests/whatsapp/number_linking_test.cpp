// Connecting the office's Business number to Meta: the typed number, the onboarding dialog and
// what it sends and opens, the watch that follows, and who sees which button.
#include "tests/whatsapp/sending_workflow_test.h"

#include "app/whatsapp/number_linking.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

namespace rarade::test {
namespace {

// Drives the linking tab from the typed phone number to the watch on the connection. The fixture
// signs a user in, serves canned answers and opens the tab; a test then fills the onboarding
// dialog, presses a button and checks the requests the server got, the addresses opened and the
// labels shown. A derived fixture finishes the onboarding first and then moves a test clock, so
// that the watch's reads can be counted. Routes, role and language must be set before the step
// that uses them.
TEST(OfficePhone, TypedFormsGiveTheSameDigits)
{
    // A leading + or 00, spaces, brackets and dashes all drop out, and both Arabic-Indic and
    // Persian digits turn into ASCII ones.
    for (const QString &typed : { u"+968 (9123) 4567"_qs, u"00968 9123 4567"_qs, u"٩٦٨٩١٢٣٤٥٦٧"_qs,
             u"۹۶۸۹۱۲۳۴۵۶۷"_qs, u"  968-9123-4567 "_qs }) {
        EXPECT_EQ(normalisedOfficePhone(typed), u"96891234567"_qs) << typed.toStdString();
    }
}

class NumberLinkingTest : public WorkflowTest {
protected:
    // Signs in and sets the server's answers before the panel opens, because the panel loads from
    // them. The defaults give an office owner with signup available and a connection that is not
    // ready.
    WhatsAppWorkflowPanel &openLinking(const char *role = "OFFICE_OWNER", bool available = true,
        Json connection = Json { { "ready", false } })
    {
        signIn(officeUser(Json::array(), role));
        serve(Json { { "version", 1 } }, Json::object(), std::move(connection), available);
        auto &panel = openPanel();
        choose(panel, "workflow-tab-linking");
        settleWidgets();
        return panel;
    }
    // Starts the onboarding and fills its dialog; the dialog stays open.
    QDialog *fill(WhatsAppWorkflowPanel &panel, const QString &phone, bool tick)
    {
        button(panel, "workflow-connect-same-number")->click();
        QDialog *dialog = dialogNamed("workflow-coexistence-dialog");
        if (!dialog) {
            // Null lets the caller's ASSERT_TRUE end the test; an ASSERT cannot be used here,
            // since it needs a function returning void.
            return nullptr;
        }
        dialog->findChild<QLineEdit *>(u"workflow-office-phone"_qs)->setText(phone);
        dialog->findChild<QCheckBox *>(u"workflow-coexistence-ack"_qs)->setChecked(tick);
        return dialog;
    }
    void answerSignup(const char *url)
    {
        server_->route("POST", signupPath, jsonReply(Json { { "authorization_url", url } }));
    }
};

TEST_F(NumberLinkingTest, ContinueWaitsForAValidNumberAndTheAcknowledgement)
{
    // The rows probe the edges of a valid number: 8 digits pass, while 7 digits, 16 digits or a
    // leading 0 leave Continue disabled. The second row shows that a good number without the tick
    // is not enough either.
    const struct {
        const char *typed;
        bool tick;
        bool enabled;
    } cases[] = {
        { "+968 (9123) 4567", true, true },
        { "+968 (9123) 4567", false, false },
        { "096891234567", true, false },
        { "9689123", true, false },
        { "9689123456789012", true, false },
        { "96891234", true, true },
    };
    auto &panel = openLinking();
    for (const auto &row : cases) {
        SCOPED_TRACE(row.typed);
        QDialog *dialog = fill(panel, QString::fromUtf8(row.typed), row.tick);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(
            dialog->findChild<QPushButton *>(u"workflow-coexistence-continue"_qs)->isEnabled(), row.enabled);
        auto *phone = dialog->findChild<QLineEdit *>(u"workflow-office-phone"_qs);
        EXPECT_EQ(phone->layoutDirection(), Qt::LeftToRight);
        EXPECT_TRUE(phone->inputMethodHints() & Qt::ImhDialableCharactersOnly);
        press("workflow-coexistence-dialog", "workflow-coexistence-keep");
        // The onboarding must have ended before the next row clicks the button again, or the
        // lookup by name could meet the old dialog.
        ASSERT_TRUE(processUntil([&] { return !panel.controller().busy(); }));
    }
    // Two of the rows had Continue enabled, yet filling the dialog and then keeping the current
    // setup posts nothing.
    EXPECT_TRUE(requestsTo(signupPath).empty());
}

TEST_F(NumberLinkingTest, StoppingSendsNothingAndGoingOnPostsTheNumberAndOpensMetasWindow)
{
    answerSignup("https://meta.example/onboard?x=1");
    // The row that posts must stay last: the server's record of signup requests adds up over the
    // rows, so the expected 0, 0, 0, 1 holds only in this order.
    const struct {
        const char *name;
        const char *way; // the dialog's button, "escape", or null for Continue
        bool password;
        bool posts;
    } cases[] = {
        { "keep current setup", "workflow-coexistence-keep", true, false },
        { "dismissed", "escape", true, false },
        { "password cancelled", nullptr, false, false },
        { "confirmed", nullptr, true, true },
    };
    auto &panel = openLinking();
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        passwordAnswer_ = row.password;
        // Taken before the dialog opens, so that the wait below sees this row's own reload and not
        // an earlier one.
        const int reloads = hostReloads_;
        QDialog *dialog = fill(panel, u"+968 9123 4567"_qs, true);
        ASSERT_TRUE(dialog);
        if (row.way && std::string(row.way) == "escape") {
            QTest::keyClick(dialog, Qt::Key_Escape);
        } else {
            press("workflow-coexistence-dialog", row.way ? row.way : "workflow-coexistence-continue");
        }
        // The panel and the host page reload whatever the onboarding gave.
        ASSERT_TRUE(processUntil([&] { return hostReloads_ == reloads + 1; }));
        EXPECT_EQ(requestsTo(signupPath).size(), row.posts ? 1u : 0u);
        // The watch starts only for the confirmed row; the three ways of stopping leave it off.
        EXPECT_EQ(panel.controller().watching(), row.posts);
    }
    // The number goes out as bare digits: +968 9123 4567 is posted as 96891234567, together with
    // both flags.
    EXPECT_EQ(json::parse(requestsTo(signupPath).front().body),
        (Json {
            { "coexistence", true }, { "linked_devices_ack", true }, { "office_phone", "96891234567" } }));
    EXPECT_EQ(opened_, QStringList { u"https://meta.example/onboard?x=1"_qs });
    EXPECT_FALSE(showing(panel, "workflow-error"));
}

TEST_F(NumberLinkingTest, AnAddressThatIsNotPublicHttpsFailsTheOnboarding)
{
    // Plain http is the only thing wrong with this address; the number, the tick and the reply are
    // otherwise as in the onboarding that succeeds.
    answerSignup("http://meta.example/onboard");
    auto &panel = openLinking();
    QDialog *dialog = fill(panel, u"96891234567"_qs, true);
    ASSERT_TRUE(dialog);
    press("workflow-coexistence-dialog", "workflow-coexistence-continue");
    ASSERT_TRUE(processUntil([&] { return showing(panel, "workflow-error"); }));
    EXPECT_EQ(label(panel, "workflow-error"),
        u"Operation incomplete. Check connection, permissions and input, then refresh."_qs);
    // The signup request itself succeeded, so these two checks show that the refusal comes before
    // anything is opened or watched.
    EXPECT_TRUE(opened_.isEmpty());
    EXPECT_FALSE(panel.controller().watching());

    // Called directly, as the assistant page does, the failure is the link gate's.
    auto flow = startBusinessCoexistence(panel.controller(), context(), seams());
    QDialog *direct = dialogNamed("workflow-coexistence-dialog");
    ASSERT_TRUE(direct);
    QTest::keyClicks(direct->findChild<QLineEdit *>(u"workflow-office-phone"_qs), u"96891234567"_qs);
    direct->findChild<QCheckBox *>(u"workflow-coexistence-ack"_qs)->setChecked(true);
    direct->findChild<QPushButton *>(u"workflow-coexistence-continue"_qs)->click();
    try {
        runToEnd(std::move(flow));
        // Without this line, an onboarding that threw nothing would pass the test.
        ADD_FAILURE() << "the onboarding completed";
    } catch (const PublicLinkRefused &refused) {
        EXPECT_STREQ(refused.what(), "Public HTTPS link required");
    }
}

TEST_F(NumberLinkingTest, AnotherUserSigningInWhileTheSignupIsHeldOpensNothing)
{
    FakeReply held = jsonReply(Json { { "authorization_url", "https://meta.example/onboard" } });
    // Keeps the reply back, so that the change of user falls between the request and its answer.
    held.holdUntilReleased = true;
    server_->route("POST", signupPath, held);
    auto &panel = openLinking();
    ASSERT_TRUE(fill(panel, u"96891234567"_qs, true));
    press("workflow-coexistence-dialog", "workflow-coexistence-continue");
    // The request must have reached the server before the user changes; otherwise the test would
    // cover a change before the signup, not during it.
    ASSERT_TRUE(processUntil([&] { return requestsTo(signupPath).size() == 1; }));
    anotherUserSignsIn();
    server_->releaseAll();
    ASSERT_TRUE(processUntil([&] { return !panel.controller().busy(); }));
    settleWidgets();
    // The released reply carries a good https address, so only the change of user can be what
    // keeps it from being opened.
    EXPECT_TRUE(opened_.isEmpty());
    EXPECT_FALSE(panel.controller().watching());
}

class ConnectionWatchTest : public NumberLinkingTest {
protected:
    // Onboards, so that the watch runs; the connection then answers as given.
    WhatsAppWorkflowPanel &onboard(Json connection)
    {
        answerSignup("https://meta.example/onboard");
        auto &panel = openLinking();
        EXPECT_TRUE(fill(panel, u"96891234567"_qs, true));
        press("workflow-coexistence-dialog", "workflow-coexistence-continue");
        // Expects the reload count to start at 0, so a test that onboards twice has to reset
        // hostReloads_ in between.
        EXPECT_TRUE(processUntil([&] { return hostReloads_ == 1; }));
        // Replaced only after the onboarding has ended, so the panel's own loads saw the
        // connection as not ready and the new answer is left for the watch.
        server_->route("GET", connectionPath, jsonReply(connection));
        // The loads so far also read the connection; this baseline keeps them out of watchReads.
        reads_ = requestsTo(connectionPath).size();
        return panel;
    }
    // Moves time on by seconds and lets the reads it started come back.
    void after(int seconds, std::chrono::milliseconds settle = std::chrono::milliseconds(20))
    {
        // Only the test clock jumps; the settling that follows is real time, in which due timers
        // fire and replies arrive.
        time_.advance(std::chrono::seconds(seconds));
        settleWidgets(settle);
    }
    size_t watchReads() const { return requestsTo(connectionPath).size() - reads_; }
    size_t reads_ = 0;
};

TEST_F(ConnectionWatchTest, TheFirstReadComesAtFiveSecondsAndReadyEndsTheWatch)
{
    auto &panel = onboard(Json { { "ready", true } });
    EXPECT_EQ(label(panel, "workflow-connection-state"), u"Office number is not connected to Meta"_qs);
    // The longer settling gives a read that came too early time to show up before the count is
    // checked.
    after(4, std::chrono::milliseconds(200));
    EXPECT_EQ(watchReads(), 0u);
    // Brings the clock to 4 + 1 = 5 seconds, when the first read is due.
    after(1);
    ASSERT_TRUE(processUntil([&] { return watchReads() == 1; }));
    ASSERT_TRUE(processUntil(
        [&] { return label(panel, "workflow-connection-state") == u"Connection verified and ready"; }));
    EXPECT_FALSE(panel.controller().watching());
    // A minute would hold twelve more reads at five-second steps, so an unchanged count shows that
    // the watch has ended.
    after(60, std::chrono::milliseconds(200));
    EXPECT_EQ(watchReads(), 1u);
}

TEST_F(ConnectionWatchTest, NeverReadyStopsAtTheDeadline)
{
    auto &panel = onboard(Json { { "ready", false }, { "configured", true } });
    // Moves in steps of five seconds, 120 in all, to reach 600 seconds. One big jump would not
    // give each read the chance to come back before the next is due.
    for (int second = 0; second < 600; second += 5) {
        after(5);
    }
    settleWidgets(std::chrono::milliseconds(200));
    const size_t within = watchReads();
    // Leaves room for up to 20 of the 120 steps to bring no read, so the test does not hang on
    // exact timing.
    EXPECT_GE(within, 100u);
    EXPECT_FALSE(panel.controller().watching());
    after(300, std::chrono::milliseconds(200));
    EXPECT_EQ(watchReads(), within);
    EXPECT_EQ(label(panel, "workflow-connection-state"), u"Connection saved; verification is pending"_qs);
}

TEST_F(ConnectionWatchTest, ASessionChangeOrClosingThePanelStopsIt)
{
    for (bool closing : { false, true }) {
        SCOPED_TRACE(closing ? "closing" : "session change");
        // Each turn onboards afresh, and onboard waits for this count to reach exactly 1.
        hostReloads_ = 0;
        auto &panel = onboard(Json { { "ready", false } });
        ASSERT_TRUE(panel.controller().watching());
        if (closing) {
            closePage();
        } else {
            anotherUserSignsIn();
            EXPECT_FALSE(panel.controller().watching());
        }
        // Counted after the stop, so reads made while the watch still ran do not matter.
        const size_t before = requestsTo(connectionPath).size();
        after(30, std::chrono::milliseconds(200));
        // A new user's panel reads the connection once, in its own load, and no watch follows.
        EXPECT_LE(requestsTo(connectionPath).size(), before + (closing ? 0u : 1u));
        // The closing turn has already closed its page; the other must do so here, before the next
        // turn opens one.
        if (!closing) {
            closePage();
        }
    }
}

TEST_F(NumberLinkingTest, WhoSeesWhichButton)
{
    const char *unavailable
        = "Office Meta onboarding awaits platform administration setup. Manual Business use "
          "remains available.";
    // Lawyers and secretaries do not see the connect button at all, while an owner without signup
    // sees it disabled beside a notice. Platform setup shows for the platform owner alone.
    const struct {
        const char *role;
        bool available;
        bool connect; // shown
        bool connectEnabled;
        bool setup;
    } cases[] = {
        { "LAWYER", true, false, false, false },
        { "SECRETARY", true, false, false, false },
        { "OFFICE_OWNER", false, true, false, false },
        { "OFFICE_OWNER", true, true, true, false },
        { "PLATFORM_OWNER", true, true, true, true },
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(std::string(row.role) + (row.available ? " available" : " unavailable"));
        auto &panel = openLinking(row.role, row.available);
        EXPECT_TRUE(showing(panel, "whatsapp-personal-choice"));
        EXPECT_EQ(showing(panel, "workflow-connect-same-number"), row.connect);
        if (row.connect) {
            EXPECT_EQ(button(panel, "workflow-connect-same-number")->isEnabled(), row.connectEnabled);
        }
        EXPECT_EQ(showing(panel, "workflow-signup-unavailable"), !row.available);
        if (!row.available) {
            EXPECT_EQ(label(panel, "workflow-signup-unavailable"), QString::fromUtf8(unavailable));
        }
        EXPECT_EQ(showing(panel, "workflow-platform-setup"), row.setup);
        if (row.setup) {
            button(panel, "workflow-platform-setup")->click();
            // The count is never reset, so 1 is right only while a single row of the table shows
            // the setup button.
            EXPECT_EQ(platformSetups_, 1);
        }
        EXPECT_TRUE(showing(panel, "workflow-refresh-connection"));
        closePage();
    }
}

TEST_F(NumberLinkingTest, OpenWhatsAppReachesTheOpener)
{
    // Set up before the click, so that the whatsapp: address has a handler when the panel looks
    // for one.
    handleWhatsAppScheme();
    auto &panel = openLinking("LAWYER");
    button(panel, "workflow-open-whatsapp")->click();
    ASSERT_TRUE(processUntil([&] { return !opened_.isEmpty(); }));
    EXPECT_TRUE(opened_.front().startsWith(u"whatsapp:"_qs)) << opened_.front().toStdString();
}

TEST_F(NumberLinkingTest, InArabicTheTabAndTheDialogReadRightToLeftButTheNumber)
{
    // Must come before the panel opens, since its labels and direction are checked right after.
    language_ = "ar";
    auto &panel = openLinking();
    EXPECT_EQ(label(panel, "workflow-connection-state"), u"لم يُربط رقم المكتب بمنصة Meta"_qs);
    EXPECT_TRUE(laidOutRightToLeft(&panel));
    // Typed in Arabic-Indic digits, which count as a valid number and so enable Continue.
    QDialog *dialog = fill(panel, u"٩٦٨٩١٢٣٤٥٦٧"_qs, true);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(laidOutRightToLeft(dialog));
    EXPECT_TRUE(dialog->findChild<QPushButton *>(u"workflow-coexistence-continue"_qs)->isEnabled());
    press("workflow-coexistence-dialog", "workflow-coexistence-keep");
}

} // namespace
} // namespace rarade::test
