// The reply controls: the acknowledgement's candidates, what each switch saves behind the password,
// a refused or failed password check, a failed load that locks both switches, the page told of
// manual replies, and a lawyer's one-line status.
#include "tests/whatsapp/whatsapp_settings_test.h"

#include "app/whatsapp/whatsapp_reply_controls.h"

#include <QCheckBox>
#include <QLabel>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;
using test::templateRecord;

// The same path is read with GET and saved with PUT, so requests are always counted by method.
const QByteArray settingsPath = "/api/v1/channels/whatsapp/assistant/reply-settings";

// What the password check will answer and how often it was asked. The panel's check holds a
// pointer to it, so a test may change the answer at any time before the click.
struct PasswordScript {
    enum Answer { confirm, cancel, fail } answer = confirm;
    int asked = 0;
};

// The pointer is copied into the coroutine's frame but the script is not, so the script must
// outlive the task; as a fixture member it does.
Task<bool> scriptedPassword(PasswordScript *script)
{
    // Counted before the outcome is decided, so a check that throws is counted like one that
    // answers.
    ++script->asked;
    if (script->answer == PasswordScript::fail) {
        // The exception leaves through the task to whoever awaits it. The log test looks for this
        // code and this status.
        throw ApiFailure(QStringLiteral("invalid_password"), { .status = 401 });
    }
    co_return script->answer == PasswordScript::confirm;
}

// The lines the panels log under their category while it lives.
class WhatsAppLog {
public:
    WhatsAppLog()
    {
        // Set before the handler is installed, so the first message already finds its log. The
        // destructor goes the other way round: it puts the old handler back and then clears the
        // pointer.
        current_ = this;
        previous_ = qInstallMessageHandler(&WhatsAppLog::record);
    }
    ~WhatsAppLog()
    {
        qInstallMessageHandler(previous_);
        current_ = nullptr;
    }
    QStringList lines;

private:
    // Qt takes a plain function pointer, so this is static and reaches the object through
    // current_. Messages are not passed on to the previous handler: while a log lives, lines of
    // other categories are dropped.
    static void record(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        if (current_ && context.category && QLatin1String(context.category) == u"rarade.whatsapp") {
            current_->lines.append(message);
        }
    }
    // There is a single slot, so no two logs may be alive at once; the password loop makes a new
    // one on each pass, after the last has gone.
    static inline WhatsAppLog *current_ = nullptr;
    QtMessageHandler previous_;
};

class ReplyControlsTest : public test::PageTest {
protected:
    void serve(const Json &settings, int status = 200)
    {
        server_->route("GET", settingsPath, jsonReply(settings, status));
    }

    WhatsAppReplyControls &openControls(std::vector<Json> templates = {})
    {
        // Stands in for the real password dialog and ignores the parent and context it is given.
        // It captures the script's address, not a copy, so the count in password_ goes up.
        SharePasswordCheck check
            = [script = &password_](QWidget *, PageContext) { return scriptedPassword(script); };
        auto &panel = open<WhatsAppReplyControls>(
            whatsapp::templateRows(templates), [this](bool on) { told_.push_back(on); }, std::move(check));
        // Either outcome ends the wait. With loaded() alone, a test that serves a 500 would wait
        // until the timeout.
        EXPECT_TRUE(processUntil([&] { return panel.controller().loaded() || panel.controller().error(); }));
        return panel;
    }
    static QCheckBox *manualSwitch(QWidget &panel)
    {
        // Null for a user who is not an owner, which the lawyer test checks.
        return panel.findChild<QCheckBox *>(QStringLiteral("office-manual-replies-switch"));
    }
    static QCheckBox *automaticSwitch(QWidget &panel)
    {
        return panel.findChild<QCheckBox *>(QStringLiteral("office-auto-replies-switch"));
    }
    static QString error(QWidget &panel)
    {
        auto *line = panel.findChild<QLabel *>(QStringLiteral("whatsapp-reply-error"));
        // A hidden label reads as an empty string, so "no error" can be compared directly.
        return line->isVisible() ? line->text() : QString();
    }
    void settled(WhatsAppReplyControls &panel)
    {
        // Settling comes first because the save starts only after the password check; a wait for
        // "not busy" placed before it could be over before the save had begun.
        test::settleWidgets();
        EXPECT_TRUE(processUntil([&] { return !panel.controller().busy(); }));
    }

    PasswordScript password_;
    // Each value the panel reported to the page, in order, so a test can check how often it was
    // told as well as what.
    std::vector<bool> told_;
};

// A candidate must be approved, of the utility category, and use no variable besides "client_name"
// and "office_name". "ack_none" has no variables and passes; "ack_date" fails for its "date"
// alone, the draft for its status and the promotion for its category.
TEST_F(ReplyControlsTest, TheAcknowledgementOffersOnlyApprovedUtilityTemplatesOfClientAndOffice)
{
    // The record has no "automatic_template_key", and that is why switching on has to ask for a
    // template.
    serve(Json { { "version", 2 }, { "manual_enabled", true }, { "automatic_enabled", false } });
    server_->route(
        "PUT", settingsPath, jsonReply(R"({"version":3,"manual_enabled":true,"automatic_enabled":true})"));
    auto &panel = openControls({
        templateRecord(
            "ack_both", "Both names", "approved", "utility", Json::array({ "client_name", "office_name" })),
        templateRecord("ack_none", "No names", "approved", "utility", Json::array()),
        templateRecord(
            "ack_date", "With a date", "approved", "utility", Json::array({ "client_name", "date" })),
        templateRecord("ack_draft", "Draft", "draft", "utility", Json::array({ "client_name" })),
        templateRecord("ack_promo", "Promo", "approved", "marketing", Json::array({ "office_name" })),
    });
    automaticSwitch(panel)->click();
    QDialog *dialog = test::openedList(panel, "whatsapp-reply-template-dialog");
    ASSERT_NE(dialog, nullptr);
    const test::Offered expected { { "ack_both", "Both names" }, { "ack_none", "No names" } };
    EXPECT_EQ(test::offered(dialog), expected);
    test::answer(dialog, QStringLiteral("ack_none"));
    settled(panel);
    const auto puts = requestsTo(settingsPath, "PUT");
    ASSERT_EQ(puts.size(), 1u);
    // The body is the whole record and not just the change: the version read, 2, goes back as
    // "expected_version", and the manual value is repeated as it was.
    EXPECT_EQ(test::bodyOf(puts[0]),
        (Json { { "expected_version", 2 }, { "manual_enabled", true }, { "automatic_enabled", true },
            { "automatic_template_key", "ack_none" } }));
    EXPECT_EQ(password_.asked, 1);
}

// The template comes before the password: with a marketing template alone the switch stops at the
// error, and the password is never asked for.
TEST_F(ReplyControlsTest, WithoutACandidateNothingIsAskedOrSaved)
{
    serve(Json { { "version", 1 }, { "manual_enabled", true }, { "automatic_enabled", false } });
    auto &panel = openControls({ templateRecord("promo", "Promo", "approved", "marketing") });
    automaticSwitch(panel)->click();
    test::settleWidgets();
    EXPECT_EQ(error(panel), QStringLiteral("Add an approved automatic acknowledgement template first"));
    EXPECT_EQ(panel.findChild<QDialog *>(QStringLiteral("whatsapp-reply-template-dialog")), nullptr);
    EXPECT_EQ(password_.asked, 0);
    EXPECT_TRUE(requestsTo(settingsPath, "PUT").empty());
}

TEST_F(ReplyControlsTest, EachSwitchSavesItsValueAndKeepsTheOther)
{
    const struct {
        const char *name;
        Json record;
        // Which switch is clicked: the manual one when true, the automatic one when false.
        bool manualSwitch;
        Json sent;
    } cases[] = {
        { "automatic on with a key already set asks for no template",
            Json { { "version", 6 }, { "manual_enabled", false }, { "automatic_enabled", false },
                { "automatic_template_key", "ack" } },
            false,
            Json { { "expected_version", 6 }, { "manual_enabled", false }, { "automatic_enabled", true },
                { "automatic_template_key", "ack" } } },
        { "the manual switch sends the automatic value and key unchanged, version 0 without one",
            Json { { "manual_enabled", true }, { "automatic_enabled", true },
                { "automatic_template_key", "ack" } },
            true,
            Json { { "expected_version", 0 }, { "manual_enabled", false }, { "automatic_enabled", true },
                { "automatic_template_key", "ack" } } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        serve(c.record);
        // The server answers with what was sent, at a new version. The GET route still gives the
        // old record, so a panel that read it again would show the clicked switch in its former
        // state.
        Json saved = c.sent;
        saved["version"] = 9;
        server_->route("PUT", settingsPath, jsonReply(saved));
        // Requests and password counts run on through the cases, so both are compared with their
        // values before the click.
        const size_t before = requestsTo(settingsPath, "PUT").size();
        const int asked = password_.asked;
        // Opened without any templates: had the switch looked for a candidate, the case would have
        // ended in the error about a missing template and not in a save.
        auto &panel = openControls();
        (c.manualSwitch ? manualSwitch(panel) : automaticSwitch(panel))->click();
        settled(panel);
        EXPECT_EQ(panel.findChild<QDialog *>(QStringLiteral("whatsapp-reply-template-dialog")), nullptr);
        EXPECT_EQ(password_.asked, asked + 1);
        const auto puts = requestsTo(settingsPath, "PUT");
        ASSERT_EQ(puts.size(), before + 1);
        EXPECT_EQ(test::bodyOf(puts.back()), c.sent);
        // The switches show the saved record.
        EXPECT_EQ(manualSwitch(panel)->isChecked(), json::boolean(c.sent, "manual_enabled") == true);
        EXPECT_EQ(automaticSwitch(panel)->isChecked(), json::boolean(c.sent, "automatic_enabled") == true);
        closePage();
    }
}

TEST_F(ReplyControlsTest, ARefusedOrFailedPasswordSavesNothingAndSaysNothing)
{
    for (const auto answer : { PasswordScript::cancel, PasswordScript::fail }) {
        SCOPED_TRACE(answer == PasswordScript::cancel ? "cancelled" : "re-authentication failed");
        // Set before the click is enough, as the check reads the script when it runs.
        password_.answer = answer;
        WhatsAppLog log;
        serve(Json { { "version", 1 }, { "manual_enabled", true }, { "automatic_enabled", false } });
        auto &panel = openControls();
        const int asked = password_.asked;
        manualSwitch(panel)->click();
        test::settleWidgets();
        EXPECT_EQ(password_.asked, asked + 1);
        EXPECT_FALSE(panel.controller().busy());
        EXPECT_EQ(error(panel), QString());
        // The click asked for "off"; the switch is back on because nothing was saved, and it stays
        // enabled so the owner can try again.
        EXPECT_TRUE(manualSwitch(panel)->isChecked());
        EXPECT_TRUE(manualSwitch(panel)->isEnabled());
        // A failed re-authentication leaves its code and status in the log, never silence.
        if (answer == PasswordScript::fail) {
            // Must stop the test when it fails, since the next line reads the first entry.
            ASSERT_EQ(log.lines.size(), 1);
            EXPECT_TRUE(log.lines[0].contains(u"invalid_password") && log.lines[0].contains(u"401"))
                << log.lines[0].toStdString();
        } else {
            EXPECT_TRUE(log.lines.isEmpty());
        }
        closePage();
    }
    EXPECT_TRUE(requestsTo(settingsPath, "PUT").empty());
}

// A save sends both values, so without a loaded record there is nothing true to send for the
// switch that was not touched.
TEST_F(ReplyControlsTest, AfterAFailedLoadBothSwitchesStayLocked)
{
    serve(Json { { "code", "server_error" } }, 500);
    auto &panel = openControls({ templateRecord("ack", "Ack", "approved", "utility") });
    test::settleWidgets();
    EXPECT_EQ(error(panel), QStringLiteral("Could not verify reply settings"));
    EXPECT_FALSE(manualSwitch(panel)->isEnabled());
    EXPECT_FALSE(automaticSwitch(panel)->isEnabled());
    // Even a save asked for directly sends nothing: it would fill "manual_enabled" with true.
    panel.controller().switchAutomatic(true);
    test::settleWidgets();
    EXPECT_EQ(password_.asked, 0);
    EXPECT_TRUE(requestsTo(settingsPath, "PUT").empty());
    // The page hears nothing either: a value that could not be read is not reported as on or off.
    EXPECT_TRUE(told_.empty());
}

TEST_F(ReplyControlsTest, ThePageIsToldOfManualRepliesAfterLoadAndSave)
{
    serve(Json { { "version", 1 }, { "manual_enabled", true }, { "automatic_enabled", false } });
    server_->route("PUT", settingsPath,
        jsonReply(
            R"({"version":2,"manual_enabled":false,"automatic_enabled":false,"automatic_template_key":""})"));
    auto &panel = openControls();
    // The load alone has reported the value; no switch was touched yet.
    EXPECT_EQ(told_, std::vector<bool> { true });
    manualSwitch(panel)->click();
    settled(panel);
    EXPECT_EQ(told_, (std::vector<bool> { true, false }));
    // A refused save tells nothing and keeps the record.
    server_->route("PUT", settingsPath, jsonReply(R"({"code":"stale_version"})", 409));
    // The record now says off, so this click asks for "on", and the refusal must leave the switch
    // off.
    manualSwitch(panel)->click();
    settled(panel);
    EXPECT_EQ(told_, (std::vector<bool> { true, false }));
    EXPECT_EQ(error(panel), QStringLiteral("Reply settings did not change; refresh and retry"));
    EXPECT_FALSE(manualSwitch(panel)->isChecked());
}

TEST_F(ReplyControlsTest, OtherUsersReadWhetherLawyersMayReply)
{
    const struct {
        Json record;
        int status;
        // The third case is a failed load: when the setting cannot be read, lawyers are told that
        // replies are closed, never that they are open.
        const char *line;
    } cases[] = {
        { Json { { "manual_enabled", false } }, 200, "Lawyer replies are closed by the office owner" },
        { Json { { "manual_enabled", true } }, 200, "All office lawyers can reply using office WhatsApp" },
        { Json { { "code", "server_error" } }, 500, "Lawyer replies are closed by the office owner" },
    };
    // One sign-in serves all the cases; each opens and closes a panel of its own.
    signIn(officeUser(Json::array(), "LAWYER"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        serve(c.record, c.status);
        auto &panel = openControls();
        test::settleWidgets();
        // The switches are absent for a lawyer, not just disabled.
        EXPECT_EQ(manualSwitch(panel), nullptr);
        EXPECT_EQ(automaticSwitch(panel), nullptr);
        EXPECT_EQ(panel.findChild<QLabel *>(QStringLiteral("whatsapp-reply-status"))->text(),
            QLatin1String(c.line));
        closePage();
    }
}

TEST_F(ReplyControlsTest, ArabicControlsReadRightToLeft)
{
    language_ = "ar";
    serve(Json { { "version", 1 }, { "manual_enabled", true }, { "automatic_enabled", false } });
    auto &panel = openControls();
    EXPECT_TRUE(test::laidOutRightToLeft(&panel));
    EXPECT_EQ(manualSwitch(panel)->text(), QStringLiteral("ردود المحامين من واتساب المكتب"));
}

} // namespace
} // namespace rarade
