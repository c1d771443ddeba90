// The office number's connection from the assistant page: who sees which button, the availability
// check, the watch after an onboarding, the removal behind its question and the password, and the
// WhatsApp settings page with its rows and the workflow panel.
#include "tests/whatsapp/sending_workflow_test.h"
#include "tests/whatsapp/whatsapp_settings_test.h"

#include "app/whatsapp/sending_workflow_panel.h"
#include "app/whatsapp/whatsapp_assistant.h"
#include "app/whatsapp/whatsapp_settings.h"
#include "tests/modules/act_form_driving.h"

namespace rarade::test {
namespace {

// The removal has a path of its own; reading and saving the connection both use connectionPath.
const QByteArray removePath = "/api/v1/channels/whatsapp/signup/connection";

// Opens the assistant page in a given role against the fake server, with a scripted password
// check. Each test first serves the connection it wants, calls show(), and then drives the buttons
// or the flows directly.
class ConnectionTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        // The starting point is an office with no number and a signup that is not available. A
        // test that needs something else serves it over this before show().
        serveConnection(Json { { "ready", false } });
        serveAvailable(Json { { "available", false } });
        const char *const lists[] = { "/channels/whatsapp/assistant/manual/rules",
            "/channels/whatsapp/assistant/rules", "/channels/whatsapp/assistant/manual/tasks" };
        for (const char *path : lists) {
            server_->route("GET", QByteArray("/api/v1") + path, jsonReply(R"({"items":[]})"));
        }
        for (size_t read = 0; read < WhatsAppAssistantState::loadPaths().size(); ++read) {
            const QByteArray path = QByteArray("/api/v1") + WhatsAppAssistantState::loadPaths()[read];
            // These two were given their objects above; an empty list routed here would replace
            // them.
            if (path != connectionPath && path != availabilityPath) {
                server_->route("GET", path, jsonReply(R"({"items":[]})"));
            }
        }
        server_->route("GET", policyPath, jsonReply(Json { { "version", 1 } }));
        server_->route("GET", libraryPath, jsonReply(Json::object()));
        server_->route("DELETE", removePath, jsonReply(Json::object()));
    }
    void serveConnection(const Json &connection, int status = 200)
    {
        server_->route("GET", connectionPath, jsonReply(connection, status));
    }
    void serveAvailable(const Json &answer, int status = 200)
    {
        server_->route("GET", availabilityPath, jsonReply(answer, status));
    }
    // The role decides what is shown; the permission is the same for all roles. The returned page
    // is also kept in page_, which the helpers below read, so they may be used only after this
    // call.
    WhatsAppAssistant &show(const char *role = "OFFICE_OWNER")
    {
        signIn(officeUser(Json::array({ "messages.write" }), role));
        WhatsAppAssistantOptions options;
        // Reads passwordAnswer_ when the check runs, so a test can change it while the page is
        // open. A coroutine lambda reaches its captures through the lambda object, not through the
        // coroutine's frame, so that object has to outlive the check.
        options.confirmPassword = [this](QWidget *, PageContext) -> Task<bool> {
            ++passwordAsked_;
            co_return passwordAnswer_;
        };
        // Drops the callback it is handed, so changes of the application state never reach the
        // page this way and add no reads to those the tests count.
        options.lifecycle = [](QObject *, std::function<void(Qt::ApplicationState)>) {};
        auto &page = open<WhatsAppAssistant>(std::move(options));
        page_ = &page;
        // Not being busy could also mean that the load has not begun, so a read must have arrived
        // as well.
        EXPECT_TRUE(processUntil([&] { return !page.state().busy() && loads() > 0; }));
        settleWidgets();
        return page;
    }
    // The flows belong to the page's state and are looked up again on each call, so no test keeps
    // a reference beyond closePage().
    WhatsAppConnectionFlows &flows() { return *page_->state().findChild<WhatsAppConnectionFlows *>(); }
    size_t loads() const
    {
        // Counts loads by the reads of the first path in the list, one for each load.
        return requestsTo(QByteArray("/api/v1") + WhatsAppAssistantState::loadPaths()[0]).size();
    }
    size_t connectionReads() const { return requestsTo(connectionPath, "GET").size(); }
    QPushButton *button(const char *name) { return page_->findChild<QPushButton *>(QLatin1String(name)); }
    // isVisibleTo() asks whether the button would show if the page did, so the page itself need
    // not be on screen. A button that does not exist counts as not showing.
    bool showing(const char *name)
    {
        QPushButton *found = button(name);
        return found && found->isVisibleTo(page_);
    }
    QString pill() { return page_->findChild<QLabel *>(u"wa-status"_qs)->text(); }
    // Answers the removal question with the button of this name, or dismisses it without one.
    void answerRemoval(const char *name)
    {
        QDialog *asked = nullptr;
        processUntil([&] {
            // The question is a window of its own and can come from the assistant page or the
            // settings page, so it is sought among all top-level windows. Asking for a visible one
            // passes over a closed question from an earlier case that may not be deleted yet.
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (window->objectName() == u"wa-remove-connection" && window->isVisible()) {
                    asked = qobject_cast<QDialog *>(window);
                }
            }
            return asked != nullptr;
        });
        // Ends this helper only; the calling test goes on, and its own checks then fail too.
        ASSERT_TRUE(asked);
        if (name) {
            asked->findChild<QPushButton *>(QLatin1String(name))->click();
        } else {
            asked->reject();
        }
    }
    // Opens the settings page as the shell holds it, shown.
    WhatsAppSettingsPage &openSettings()
    {
        // Makes the navigator keep the pushed page, so that the test can reach it. The kept pages
        // stay in pushedPages: a test that opens the settings more than once must clear the list,
        // or the wait below would end at once with the old page.
        navigator_.holdPushes = true;
        button("wa-settings")->click();
        processUntil([&] { return !navigator_.pushedPages.empty(); });
        auto *settings = dynamic_cast<WhatsAppSettingsPage *>(navigator_.pushedPages.back().get());
        // Being held, the page was never shown, and tests look at what is visible on it.
        settings->show();
        settleWidgets();
        return *settings;
    }

    WhatsAppAssistant *page_ = nullptr;
    bool passwordAnswer_ = true;
    // Never reset within a test, so tests with several cases compare it with an earlier value.
    int passwordAsked_ = 0;
};

// A number counts as linked when the connection is ready or configured, or has a phone id that is
// not empty: the number 12 does, an empty string does not. Owners always see Switch and Remove,
// enabled only for a linked number, and see Connect only without one.
TEST_F(ConnectionTest, OwnersSeeTheConnectionButtonsByTheLinkAndEveryoneSeesSettings)
{
    const struct {
        const char *role;
        Json connection;
        bool buttons;
        bool connect;
        bool linked;
    } cases[] = {
        { "OFFICE_OWNER", Json { { "ready", false } }, true, true, false },
        { "OFFICE_OWNER", Json { { "phone_id", 12 } }, true, false, true },
        { "PLATFORM_OWNER", Json { { "configured", true } }, true, false, true },
        { "OFFICE_OWNER", Json { { "phone_id", "" } }, true, true, false },
        { "LAWYER", Json { { "ready", true } }, false, false, true },
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.role + (" " + json::compact(row.connection).toStdString()));
        serveConnection(row.connection);
        show(row.role);
        EXPECT_TRUE(showing("wa-settings"));
        EXPECT_EQ(showing("wa-switch"), row.buttons);
        EXPECT_EQ(showing("wa-remove"), row.buttons);
        EXPECT_EQ(showing("wa-connect"), row.connect);
        // For a lawyer the "linked" column is not checked, as there are no buttons whose state
        // could be read.
        if (row.buttons) {
            EXPECT_EQ(button("wa-switch")->isEnabled(), row.linked);
            EXPECT_EQ(button("wa-remove")->isEnabled(), row.linked);
        }
        closePage();
    }
}

// Only a JSON true opens the signup: the string "true" gets the same refusal as false. A failed
// read has a notice of its own, with the status in it.
TEST_F(ConnectionTest, AnUnavailableOrUnreadableSignupStartsNothing)
{
    const struct {
        Json answer;
        int status;
        const char *notice;
    } cases[] = {
        { Json { { "available", false } }, 200,
            "The platform WhatsApp Business setup must be completed before linking an office number." },
        { Json { { "available", "true" } }, 200,
            "The platform WhatsApp Business setup must be completed before linking an office number." },
        { Json { { "detail", "down" } }, 503, "Could not check Meta availability (503)" },
    };
    show();
    for (const auto &row : cases) {
        SCOPED_TRACE(row.notice);
        serveAvailable(row.answer, row.status);
        const size_t before = requestsTo(availabilityPath).size();
        // The first two cases give the same words, so a new notice is recognised by the count and
        // not by its text.
        const qsizetype told = notices_.size();
        button("wa-connect")->click();
        ASSERT_TRUE(processUntil([&] { return notices_.size() > told; }));
        // Availability is read again on every click; the answer from the page's load is not
        // reused.
        EXPECT_EQ(requestsTo(availabilityPath).size(), before + 1);
        EXPECT_EQ(notices_.back(), QString::fromUtf8(row.notice));
        EXPECT_FALSE(page_->state().busy()) << "no onboarding started";
        EXPECT_TRUE(requestsTo(signupPath).empty());
    }
}

TEST_F(ConnectionTest, TheWatchReadsEveryFiveSecondsUntilReadyOrSupport)
{
    const struct {
        const char *answer;
        const char *pill;
    } cases[] = {
        { R"({"ready":true})", "● Office WhatsApp connected" },
        { R"({"ready":false,"support_required":true})", "● Awaiting connection" },
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.answer);
        show();
        const size_t before = connectionReads();
        // Replaced after the page has loaded, so only a tick of the watch can read this answer.
        server_->route("GET", connectionPath, jsonReply(row.answer));
        flows().watchConnection();
        time_.advance(Milliseconds(4999));
        // The condition is never true, so this just runs the event loop for 50 ms of real time; a
        // request sent too early would arrive in it. The watch itself runs on the test's own
        // clock, time_.
        processUntil([] { return false; }, std::chrono::milliseconds(50));
        EXPECT_EQ(connectionReads(), before) << "no read at once";
        // 4999 ms and 1 ms make the full 5000, so the first read falls here and not before.
        time_.advance(Milliseconds(1));
        ASSERT_TRUE(processUntil([&] { return !flows().watching(); }));
        EXPECT_EQ(connectionReads(), before + 1);
        settleWidgets();
        // On the second pass the page has loaded with the first case's "ready" answer, which is
        // still served, so the pill has to go back from connected to awaiting.
        EXPECT_EQ(pill(), QString::fromUtf8(row.pill)) << "the pill follows the tick";
        // Room for twelve more ticks, had the watch gone on.
        time_.advance(Milliseconds(60000));
        processUntil([] { return false; }, std::chrono::milliseconds(50));
        EXPECT_EQ(connectionReads(), before + 1) << "it stopped";
        closePage();
    }
}

TEST_F(ConnectionTest, TheWatchEndsAtItsDeadlineARestartAndTheClosedPage)
{
    // The served connection stays at "ready": false, so no answer ends the watch and the deadline
    // can be reached.
    show();
    const size_t start = connectionReads();
    // Reads every 5 s; the answers are awaited as they come.
    const auto runFor = [&](int seconds) {
        // Goes forward one tick at a time so that each read is seen before the next is due. The
        // division drops a remainder, so the seconds should be a multiple of five.
        for (int at = 0; at < seconds / 5; ++at) {
            const size_t before = connectionReads();
            time_.advance(Milliseconds(5000));
            processUntil([&] { return connectionReads() > before; }, std::chrono::milliseconds(2000));
        }
    };
    flows().watchConnection();
    runFor(300);
    // 300 s at one read every 5 s are 60 reads.
    EXPECT_EQ(connectionReads(), start + 60);
    flows().watchConnection();
    runFor(600);
    // The restart comes 300 s into the first watch. Under the old deadline 60 more reads would
    // follow, 120 in all; a deadline of its own gives 120 more, so 180.
    EXPECT_EQ(connectionReads(), start + 180) << "the new watch has its own 600 s";
    EXPECT_TRUE(flows().watching());
    time_.advance(Milliseconds(5000));
    EXPECT_FALSE(flows().watching()) << "the tick past the deadline ends the watch";
    time_.advance(Milliseconds(60000));
    processUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(connectionReads(), start + 180) << "nothing after the deadline";

    flows().watchConnection();
    runFor(5);
    EXPECT_TRUE(flows().watching());
    closePage();
    time_.advance(Milliseconds(60000));
    processUntil([] { return false; }, std::chrono::milliseconds(50));
    // One read came before the page closed and none after, hence 180 and 1. flows() is not asked
    // here, since it needs the open page.
    EXPECT_EQ(connectionReads(), start + 181);
}

TEST_F(ConnectionTest, RemovalAsksThenChecksThePasswordThenDeletes)
{
    // The deleting case must stay last: the cases before it check that no removal was ever sent,
    // and the last one expects exactly one in the whole test.
    const struct {
        const char *answer; // null: dismissed
        bool password;
        bool deletes;
    } cases[] = {
        { "cancel", true, false },
        { nullptr, true, false },
        { "confirm", false, false },
        { "confirm", true, true },
    };
    serveConnection(Json { { "configured", true } });
    show();
    for (const auto &row : cases) {
        SCOPED_TRACE(row.answer ? row.answer : "dismissed");
        passwordAnswer_ = row.password;
        const int asked = passwordAsked_;
        const size_t before = loads();
        button("wa-remove")->click();
        answerRemoval(row.answer);
        // Where no password is expected this wait simply runs out, so it is kept short.
        processUntil([&] { return passwordAsked_ > asked; }, std::chrono::milliseconds(300));
        // The null test comes first, because a std::string must not be built from a null pointer.
        EXPECT_EQ(passwordAsked_ > asked, row.answer && std::string(row.answer) == "confirm");
        if (row.deletes) {
            ASSERT_TRUE(processUntil([&] { return loads() > before && !page_->state().busy(); }));
            ASSERT_EQ(requestsTo(removePath, "DELETE").size(), 1u);
            EXPECT_EQ(bodyOf(requestsTo(removePath, "DELETE")[0]), Json::object());
        } else {
            EXPECT_TRUE(requestsTo(removePath).empty());
        }
    }
}

// The texts do not all follow one rule: a phone id alone makes the number removable, yet the
// button still says "Connect number"; "Switch number" comes with a configured connection. The
// support note shows when signup is not available and no number is linked: the second case lacks
// it by being configured, the third has a signup available.
TEST_F(ConnectionTest, TheSettingsPageFollowsTheConnectionAndHostsTheWorkflow)
{
    const struct {
        Json connection;
        bool available;
        const char *connect;
        bool removable;
        bool note;
    } cases[] = {
        { Json { { "ready", false } }, false, "Connect number", false, true },
        { Json { { "configured", true } }, false, "Switch number", true, false },
        { Json { { "phone_id", "p" } }, true, "Connect number", true, false },
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(json::compact(row.connection).toStdString());
        serveConnection(row.connection);
        serveAvailable(Json { { "available", row.available } });
        show();
        WhatsAppSettingsPage &settings = openSettings();
        ASSERT_EQ(navigator_.requests.back().target, u"WhatsApp settings"_qs);
        auto *connect = settings.findChild<QPushButton *>(u"wa-settings-connect"_qs);
        EXPECT_EQ(connect->text(), QString::fromUtf8(row.connect));
        EXPECT_EQ(settings.findChild<QPushButton *>(u"wa-settings-remove"_qs)->isEnabled(), row.removable);
        EXPECT_EQ(
            settings.findChild<QLabel *>(u"wa-settings-support-note"_qs)->isVisibleTo(&settings), row.note);
        ASSERT_TRUE(settings.workflow());
        // Lets the workflow's own reads end before the page is closed.
        EXPECT_TRUE(processUntil([&] { return !settings.workflow()->controller().loading(); }));
        closePage();
        // openSettings() takes a list that is not empty as the sign that its page has come, so the
        // old page must go first.
        navigator_.pushedPages.clear();
    }
}

TEST_F(ConnectionTest, TheSettingsPageClosesAfterARemovalAndThePageReloads)
{
    serveConnection(Json { { "configured", true } });
    show();
    // A QPointer turns null when its object is deleted, which is how the test learns that the page
    // has gone.
    QPointer<WhatsAppSettingsPage> settings = &openSettings();
    EXPECT_EQ(settings->findChild<QPushButton *>(u"wa-settings-connect"_qs)->text(), u"Switch number"_qs);
    // Changed only now, so the open page still shows a linked number and the reloads after the
    // removal find none.
    serveConnection(Json { { "ready", false } });
    const size_t before = loads();
    settings->findChild<QPushButton *>(u"wa-settings-remove"_qs)->click();
    answerRemoval("confirm");
    ASSERT_TRUE(processUntil([&] { return settings.isNull(); })) << "the page ends itself";
    EXPECT_EQ(requestsTo(removePath, "DELETE").size(), 1u);
    ASSERT_TRUE(processUntil([&] { return loads() >= before + 2 && !page_->state().busy(); }))
        << "the removal's reload, then the one after the settings page";
}

// The change is made in the page's state without any request, and the checks follow with no event
// loop in between: the settings page must redraw within the call.
TEST_F(ConnectionTest, TheSettingsPageRedrawsWithThePageState)
{
    serveConnection(Json { { "ready", false } });
    show();
    WhatsAppSettingsPage &settings = openSettings();
    auto *remove = settings.findChild<QPushButton *>(u"wa-settings-remove"_qs);
    EXPECT_FALSE(remove->isEnabled());
    page_->state().setConnection(Json { { "configured", true } });
    EXPECT_TRUE(remove->isEnabled());
    EXPECT_EQ(settings.findChild<QPushButton *>(u"wa-settings-connect"_qs)->text(), u"Switch number"_qs);
}

// For a configured connection the secrets may stay blank, and blank ones are left out of the body.
// Without one they are required and sent. The other fields go out as text, so a phone id of 55
// becomes "55", and a missing version is sent as 0.
TEST_F(ConnectionTest, TheOfficeSetupKeepsBlankSecretsOfAConfiguredConnection)
{
    const struct {
        Json connection;
        bool secretsRequired;
        Json body;
    } cases[] = {
        { Json { { "configured", true }, { "version", 4 }, { "phone_id", 55 }, { "waba_id", "w" },
              { "api_version", "v21.0" } },
            false,
            Json { { "expected_version", 4 }, { "phone_id", "55" }, { "waba_id", "w" },
                { "api_version", "v21.0" } } },
        { Json { { "phone_id", "p" }, { "waba_id", "w" }, { "api_version", "v1" } }, true,
            Json { { "expected_version", 0 }, { "phone_id", "p" }, { "waba_id", "w" },
                { "api_version", "v1" }, { "access_token", "t" }, { "app_secret", "s" },
                { "verify_token", "v" } } },
    };
    const QByteArray setupPath = connectionPath;
    server_->route("PUT", setupPath, jsonReply(Json::object()));
    for (const auto &row : cases) {
        SCOPED_TRACE(json::compact(row.connection).toStdString());
        serveConnection(row.connection);
        show("PLATFORM_OWNER");
        // Started through the state and not run to its end, because the flow waits for the form
        // that the test fills in next.
        page_->state().run(flows().setup());
        auto *form = shownWindow<EditDialog>();
        ASSERT_TRUE(form);
        EXPECT_EQ(form->windowTitle(), u"Connect this office’s WhatsApp"_qs);
        for (const FieldSpec &field : form->controller().fields()) {
            // The obscured fields are the secrets; the rule for the others is not checked here.
            if (field.obscured) {
                EXPECT_EQ(field.required, row.secretsRequired) << qPrintable(field.key);
            }
        }
        std::vector<std::pair<QString, QString>> typed;
        if (row.secretsRequired) {
            typed = { { u"access_token"_qs, u"t"_qs }, { u"app_secret"_qs, u"s"_qs },
                { u"verify_token"_qs, u"v"_qs } };
        }
        const size_t before = requestsTo(setupPath, "PUT").size();
        ASSERT_TRUE(saveForm(form, typed));
        ASSERT_EQ(requestsTo(setupPath, "PUT").size(), before + 1);
        EXPECT_EQ(json::compact(bodyOf(requestsTo(setupPath, "PUT").back())), json::compact(row.body));
        closePage();
    }
}

TEST_F(ConnectionTest, AnUnconfirmedPasswordClosesTheSetupWithoutSaving)
{
    // Being configured, the connection lets the form pass with blank secrets and so get as far as
    // the password. The three plain fields are typed because this record does not hold them.
    serveConnection(Json { { "configured", true } });
    show("PLATFORM_OWNER");
    passwordAnswer_ = false;
    page_->state().run(flows().setup());
    auto *form = shownWindow<EditDialog>();
    ASSERT_TRUE(form);
    EXPECT_TRUE(saveForm(
        form, { { u"phone_id"_qs, u"1"_qs }, { u"waba_id"_qs, u"2"_qs }, { u"api_version"_qs, u"v"_qs } }));
    EXPECT_EQ(passwordAsked_, 1);
    EXPECT_TRUE(requestsTo(connectionPath, "PUT").empty());
}

// The version is handed back with its type: the string "r7" stays a string, and a missing one is
// sent as null, where the office setup sends 0.
TEST_F(ConnectionTest, ThePlatformSetupSendsItsVersionAsItCame)
{
    const QByteArray platformPath = "/api/v1/channels/whatsapp/signup/platform";
    server_->route("PUT", platformPath, jsonReply(Json::object()));
    const struct {
        const char *record;
        int status;
        // Whether a form opens. The answer {"app_id":5} succeeds but is no usable record: no form
        // comes, and no error either. The 500 opens no form but leaves an error.
        bool form;
        const char *expected; // the "expected_version" sent
    } cases[] = {
        { R"({"app_id":"a","config_id":"c","api_version":"v","public_origin":"https://p","configured":true,"version":"r7"})",
            200, true, "\"r7\"" },
        { R"({"app_id":"a","config_id":"c","api_version":"v","public_origin":"https://p","configured":true})",
            200, true, "null" },
        { R"({"app_id":5})", 200, false, nullptr },
        { R"({"detail":"no"})", 500, false, nullptr },
    };
    show("PLATFORM_OWNER");
    for (const auto &row : cases) {
        SCOPED_TRACE(row.record);
        server_->route("GET", platformPath, jsonReply(row.record, row.status));
        const size_t reads = requestsTo(platformPath, "GET").size();
        const size_t puts = requestsTo(platformPath, "PUT").size();
        if (!row.form) {
            // Without a form nothing waits for the user, so the flow can be run to its end here.
            runToEnd(flows().platformSetup());
            EXPECT_EQ(requestsTo(platformPath, "GET").size(), reads + 1);
            const QWidgetList windows = QApplication::topLevelWidgets();
            // Forms saved in earlier cases may still exist, so only a visible one counts.
            EXPECT_TRUE(std::none_of(windows.begin(), windows.end(),
                [](QWidget *window) { return qobject_cast<EditDialog *>(window) && window->isVisible(); }));
            EXPECT_EQ(page_->state().error().value_or(QString()),
                row.status == 500 ? u"Could not load platform setup"_qs : QString());
            continue;
        }
        page_->state().run(flows().platformSetup());
        auto *form = shownWindow<EditDialog>();
        ASSERT_TRUE(form);
        ASSERT_TRUE(saveForm(form, {}));
        ASSERT_EQ(requestsTo(platformPath, "PUT").size(), puts + 1);
        const Json body = bodyOf(requestsTo(platformPath, "PUT").back());
        EXPECT_EQ(json::compact(body["expected_version"]), QByteArray(row.expected));
        EXPECT_EQ(json::textOr(body, "app_id"), u"a"_qs);
        EXPECT_FALSE(body.contains("app_secret")) << "a blank secret keeps the stored one";
        // The flow may still be at work after the save; the next case starts once the page is
        // idle.
        processUntil([&] { return !page_->state().busy(); });
    }
}

TEST_F(ConnectionTest, OnlyThePlatformOwnerHasTheCollapsedPlatformRow)
{
    for (const char *role : { "OFFICE_OWNER", "PLATFORM_OWNER" }) {
        SCOPED_TRACE(role);
        serveConnection(Json { { "configured", true } });
        show(role);
        WhatsAppSettingsPage &settings = openSettings();
        auto *toggle = settings.findChild<QPushButton *>(u"wa-settings-platform"_qs);
        const bool platform = std::string(role) == "PLATFORM_OWNER";
        // For the office owner the row does not exist at all, and the block below needs it.
        ASSERT_EQ(toggle != nullptr, platform);
        if (platform) {
            auto *body = settings.findChild<QWidget *>(u"wa-settings-platform-body"_qs);
            EXPECT_FALSE(body->isVisibleTo(&settings)) << "collapsed";
            toggle->click();
            EXPECT_TRUE(body->isVisibleTo(&settings));
            auto *once = settings.findChild<QPushButton *>(u"wa-settings-platform-once"_qs);
            auto *office = settings.findChild<QPushButton *>(u"wa-settings-office-setup"_qs);
            EXPECT_TRUE(once->isEnabled() && office->isEnabled());
            // A held removal keeps the page busy.
            server_->route("DELETE", removePath, [](const FakeRequest &) {
                // The reply is kept back until releaseAll(), so the page stays busy for as long as
                // the checks need.
                FakeReply held = jsonReply(Json::object());
                held.holdUntilReleased = true;
                return held;
            });
            page_->state().run(flows().removeOfficeConnection());
            answerRemoval("confirm");
            ASSERT_TRUE(processUntil([&] { return page_->state().busy(); }));
            EXPECT_FALSE(once->isEnabled() || office->isEnabled());
            // The page is busy before the request has reached the server. Releasing earlier would
            // find nothing held, and the removal would then wait for good.
            ASSERT_TRUE(processUntil([&] { return !requestsTo(removePath, "DELETE").empty(); }));
            server_->releaseAll();
            EXPECT_TRUE(processUntil([&] { return !page_->state().busy(); }));
        }
        closePage();
        navigator_.pushedPages.clear();
    }
}

} // namespace
} // namespace rarade::test
