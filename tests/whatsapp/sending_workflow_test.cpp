// The sending workflow's first tab: its four reads, the routes it shows and saves, the owner's
// switches, Meta's capacity, the one action at a time, and another user signing in.
#include "tests/whatsapp/sending_workflow_test.h"

#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/whatsapp/sending_workflow.h"

#include <QCheckBox>
#include <QComboBox>

namespace rarade::test {
namespace {

// The parsed object keeps the keys in the order they were sent, which the route order check in
// RoutesAsShownAndAsSaved relies on.
Json policyBody(const FakeRequest &request)
{
    return json::parse(request.body);
}

// The kind and the case key make the object name: "route" and "general" give
// "workflow-route-general". The result is null when no such combo exists, and callers use it at
// once, so call this after the routing choices have been built.
QComboBox *combo(QWidget &panel, const char *kind, const char *caseKey)
{
    return panel.findChild<QComboBox *>(
        QLatin1String("workflow-") + QLatin1String(kind) + QLatin1Char('-') + QLatin1String(caseKey));
}

using SendingChoicesTest = WorkflowTest;

TEST_F(SendingChoicesTest, WhileTheFirstReadIsHeldOnlyTheHeaderChipsAndBarShow)
{
    // Holding one reply of the four keeps the load unfinished, so the half-loaded state can be
    // looked at for as long as the test needs.
    FakeReply held = jsonReply(Json { { "version", 1 } });
    held.holdUntilReleased = true;
    server_->route("GET", policyPath, held);
    // No settling here: openPanel would wait for loading to end, which cannot happen before
    // releaseAll.
    auto &panel = openPanel(false);
    // The count rises when the policy request reaches the server, whether or not it has been
    // answered.
    ASSERT_TRUE(processUntil([&] { return loads() == 1; }));
    settleWidgets();
    EXPECT_TRUE(showing(panel, "workflow-title"));
    EXPECT_TRUE(showing(panel, "workflow-tab-routing"));
    EXPECT_TRUE(showing(panel, "workflow-tab-linking"));
    EXPECT_TRUE(showing(panel, "workflow-progress"));
    EXPECT_FALSE(showing(panel, "workflow-routing"));
    EXPECT_FALSE(showing(panel, "workflow-error"));
    // All four were asked at once, the policy still unanswered.
    EXPECT_EQ(requestsTo(libraryPath).size(), 1u);
    EXPECT_EQ(requestsTo(connectionPath).size(), 1u);
    EXPECT_EQ(requestsTo(availabilityPath).size(), 1u);
    // The policy was the one answer outstanding, so releasing it is enough for the routes to take
    // the place of the progress bar.
    server_->releaseAll();
    ASSERT_TRUE(processUntil([&] { return showing(panel, "workflow-routing"); }));
    EXPECT_FALSE(showing(panel, "workflow-progress"));
}

// Two panels are opened in turn. The first never gets a complete load; the second gets one and
// then fails a refresh. The same message shows in both, but the data behind it and the save button
// differ.
TEST_F(SendingChoicesTest, AFailedReadKeepsTheEarlierDataAndAFailedFirstReadLeavesDefaults)
{
    const char *failure = "Could not load sending settings. Refresh or check the server update.";
    // This replaces the library answer alone. The other three reads still succeed with SetUp's
    // answers, so one failure among the four is enough to show the error.
    server_->route("GET", libraryPath, jsonReply(R"({"detail":"down"})", 503));
    auto &first = openPanel();
    EXPECT_EQ(label(first, "workflow-error"), QString::fromUtf8(failure));
    // Without one complete load there is no policy to build on, and saving now would send the
    // defaults below over the stored routes.
    EXPECT_FALSE(button(first, "workflow-save")->isEnabled());
    for (const WorkflowChoice &workCase : workflowCases) {
        EXPECT_EQ(combo(first, "route", workCase.key)->currentText(), u"Manual"_qs) << workCase.key;
        EXPECT_TRUE(combo(first, "template", workCase.key)->currentData().toString().isEmpty());
    }
    closePage();

    // serve() sets all four reads again, which also takes away the 503 left on the library path.
    serve(Json { { "version", 2 }, { "routes", { { "general", { { "delivery", "off" } } } } } });
    auto &panel = openPanel();
    EXPECT_FALSE(showing(panel, "workflow-error"));
    // After a good load, a different read fails. The policy is still answered, and the panel has
    // to keep "off" and its save button from the earlier load.
    server_->route("GET", connectionPath, jsonReply(R"({"detail":"down"})", 500));
    button(panel, "workflow-refresh")->click();
    ASSERT_TRUE(processUntil([&] { return showing(panel, "workflow-error"); }));
    EXPECT_EQ(label(panel, "workflow-error"), QString::fromUtf8(failure));
    EXPECT_EQ(combo(panel, "route", "general")->currentText(), u"Pause this case"_qs);
    EXPECT_TRUE(button(panel, "workflow-save")->isEnabled());
}

TEST_F(SendingChoicesTest, OfTwoLoadsReleasedInReverseOrderOnlyTheNewerApplies)
{
    auto &panel = openPanel();
    FakeReply older = jsonReply(Json { { "routes", { { "general", { { "delivery", "automatic" } } } } } });
    older.holdUntilReleased = true;
    server_->route("GET", policyPath, older);
    // Opening the panel has already asked for the policy, so the wait below counts from here.
    const size_t before = loads();
    panel.controller().load();
    // The first request must have reached the server before the route changes. Otherwise it could
    // pick up the newer, unheld answer, and the two loads would not overlap.
    ASSERT_TRUE(processUntil([&] { return loads() == before + 1; }));
    server_->route(
        "GET", policyPath, jsonReply(Json { { "routes", { { "general", { { "delivery", "off" } } } } } }));
    panel.controller().load();
    // The newer load applies while the older one is still held, so its "off" is on screen before
    // the late "automatic" is let go.
    ASSERT_TRUE(
        processUntil([&] { return combo(panel, "route", "general")->currentText() == u"Pause this case"; }));
    server_->releaseAll();
    // An ignored answer leaves nothing to wait for, so a fixed 200 ms gives it time to arrive. If
    // it were applied, the combo would change from "Pause this case" to "Automatic only".
    settleWidgets(std::chrono::milliseconds(200));
    EXPECT_EQ(combo(panel, "route", "general")->currentText(), u"Pause this case"_qs);
}

TEST_F(SendingChoicesTest, RoutesAsShownAndAsSaved)
{
    // The categories decide where a template is offered: "utility" goes to the hearing, payment
    // and general cases below, "marketing" to the marketing case, and the "authentication" one to
    // none of the five. The key "notice" comes three times to check that it is merged.
    const Json templates = Json::array({ officeTemplate("notice", "Notice v1", "utility"),
        officeTemplate("promo", "Offer", "marketing"), officeTemplate("notice", "Notice FR", "utility", "fr"),
        officeTemplate("notice", "Notice last", "utility", "en"),
        officeTemplate("otp", "Code", "authentication") });
    // Each route holds a different irregularity: an unknown delivery "fast", a missing delivery
    // with a key the library lacks, and a marketing template on a payment case. "general" is left
    // out entirely. The marketing route is the regular one.
    const Json policy {
        { "version", 7 }, { "can_manage_budget", true },
        { "routes",
            { { "hearing_3d", { { "delivery", "fast" }, { "template_key", "notice" } } },
                { "hearing_24h", { { "template_key", "gone_key" } } },
                { "payment_2d", { { "delivery", "automatic" }, { "template_key", "promo" } } },
                { "marketing", { { "delivery", "automatic_then_manual" }, { "template_key", "promo" } } } } }
    };
    serve(policy, Json { { "office", templates } });
    auto &panel = openPanel();
    // What is shown and what is saved can differ. For hearing_24h the combo has no choice, because
    // "gone_key" is not in the library, yet "gone_key" is sent back, so saving does not wipe a
    // stored key the panel cannot show. An unknown or missing delivery is both shown and saved as
    // manual.
    const struct {
        const char *caseKey;
        const char *delivery;
        const char *shownTemplate; // the combo's current value; null for no choice
        std::vector<std::string> offered;
        Json saved;
    } cases[] = {
        { "hearing_3d", "Manual", "notice", { "", "notice" },
            { { "delivery", "manual" }, { "template_key", "notice" } } },
        { "hearing_24h", "Manual", nullptr, { "", "notice" },
            { { "delivery", "manual" }, { "template_key", "gone_key" } } },
        { "payment_2d", "Automatic only", nullptr, { "", "notice" },
            { { "delivery", "automatic" }, { "template_key", "promo" } } },
        { "marketing", "Automatic, then manual at Meta capacity", "promo", { "", "promo" },
            { { "delivery", "automatic_then_manual" }, { "template_key", "promo" } } },
        { "general", "Manual", nullptr, { "", "notice" },
            { { "delivery", "manual" }, { "template_key", "" } } },
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.caseKey);
        EXPECT_EQ(combo(panel, "route", row.caseKey)->currentText(), QString::fromUtf8(row.delivery));
        QComboBox *choice = combo(panel, "template", row.caseKey);
        if (row.shownTemplate) {
            EXPECT_EQ(choice->currentData().toString(), QLatin1String(row.shownTemplate));
        } else {
            // Index -1 means that no entry is selected, which is not the same as selecting the
            // blank entry at index 0.
            EXPECT_EQ(choice->currentIndex(), -1);
        }
        std::vector<std::string> offered;
        // The item data holds the template keys and the item text their labels. The blank entry
        // comes first, with an empty key.
        for (int at = 0; at < choice->count(); ++at) {
            offered.push_back(choice->itemData(at).toString().toStdString());
        }
        EXPECT_EQ(offered, row.offered);
    }
    // A key met in three languages is offered once, with its last label.
    QComboBox *notice = combo(panel, "template", "general");
    EXPECT_EQ(notice->itemText(notice->findData(u"notice"_qs)), u"Notice last"_qs);

    server_->route("PUT", policyPath, jsonReply(R"({})"));
    button(panel, "workflow-save")->click();
    press("workflow-save-confirm", "confirm");
    ASSERT_TRUE(processUntil([&] { return requestsTo(policyPath, "PUT").size() == 1; }));
    const Json body = policyBody(requestsTo(policyPath, "PUT").front());
    std::vector<std::string> order;
    // The keys are gathered in the order they stand in the body, so this checks the order as well
    // as the presence of the routes.
    for (const auto &[key, route] : body.at("routes").items()) {
        order.push_back(key);
    }
    // A save sends a route for each known case, in the order of workflowCases, including cases the
    // loaded policy did not mention.
    std::vector<std::string> expected;
    for (const WorkflowChoice &workCase : workflowCases) {
        expected.push_back(workCase.key);
    }
    EXPECT_EQ(order, expected);
    for (const auto &row : cases) {
        EXPECT_EQ(body.at("routes").at(row.caseKey), row.saved) << row.caseKey;
    }
    // The version that was loaded goes back with the save, so the server can tell which state the
    // edit was based on.
    EXPECT_EQ(body.at("expected_version"), 7);
    EXPECT_EQ(body.at("confirmed"), true);
}

TEST_F(SendingChoicesTest, SavingAsksFirstAndCarriesTheSwitchesOnlyForTheOwner)
{
    // Ownership takes the JSON value true. The text "true" does not count, and neither does an
    // absent key, which the null in the last row stands for.
    const struct {
        const char *name;
        Json budget; // "can_manage_budget"; null: absent
        bool owner;
    } cases[] = {
        { "exactly true", true, true },
        { "a text", "true", false },
        { "absent", nullptr, false },
    };
    server_->route("PUT", policyPath, jsonReply(R"({})"));
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        // No version is served, so the save has to send 0 as the expected one.
        Json policy { { "routes", Json::object() } };
        if (!row.budget.is_null()) {
            policy["can_manage_budget"] = row.budget;
        }
        serve(policy, Json::object(), Json { { "ready", true } });
        auto &panel = openPanel();
        EXPECT_EQ(showing(panel, "workflow-auto-master"), row.owner);
        EXPECT_EQ(showing(panel, "workflow-fallback-master"), row.owner);
        EXPECT_EQ(showing(panel, "workflow-refresh-capacity"), row.owner);
        EXPECT_EQ(showing(panel, "workflow-owner-note"), !row.owner);
        // The server keeps the requests of earlier rows, so each row counts from its own start: 0,
        // 1, then 2.
        const size_t puts = requestsTo(policyPath, "PUT").size();
        button(panel, "workflow-save")->click();
        // Cancelling the question must send nothing; the second press of save below asks again.
        press("workflow-save-confirm", "cancel");
        settleWidgets();
        EXPECT_EQ(requestsTo(policyPath, "PUT").size(), puts);
        if (row.owner) {
            // The policy carries no switches, so both start off. One click turns automation on,
            // and the untouched fallback is sent as false.
            find<QCheckBox>(panel, u"workflow-auto-master"_qs)->click();
        }
        button(panel, "workflow-save")->click();
        press("workflow-save-confirm", "confirm");
        ASSERT_TRUE(processUntil([&] { return requestsTo(policyPath, "PUT").size() == puts + 1; }));
        const Json body = policyBody(requestsTo(policyPath, "PUT").back());
        EXPECT_EQ(body.at("expected_version"), 0);
        // For anyone else the two keys are left out rather than sent as false, which would read as
        // a request to turn the switches off.
        EXPECT_EQ(body.contains("automation_enabled"), row.owner);
        EXPECT_EQ(body.contains("fallback_to_manual"), row.owner);
        if (row.owner) {
            EXPECT_EQ(body.at("automation_enabled"), true);
            EXPECT_EQ(body.at("fallback_to_manual"), false);
        }
        // Saved, the panel and then the host page read again.
        ASSERT_TRUE(processUntil([&] { return !panel.controller().busy(); }));
        // The page is closed so that the next row opens a new panel and loads that row's policy
        // from the start.
        closePage();
    }
    // One confirmed save in each of the three rows reloads the host once; the cancelled attempts
    // add nothing.
    EXPECT_EQ(hostReloads_, 3);
}

TEST_F(SendingChoicesTest, AnAutomaticThenManualRouteWithoutFallbackWarns)
{
    const char *warning
        = "Manual handoff awaits the owner switch above. Replies also follow the owner controls in the "
          "replies section.";
    // The warning needs both conditions: a route that hands over to manual, and the fallback
    // switch off. Changing either one hides it, as the second and third rows show.
    const struct {
        const char *name;
        bool fallback;
        const char *delivery;
        bool warns;
    } cases[] = {
        { "fallback off", false, "automatic_then_manual", true },
        { "fallback on", true, "automatic_then_manual", false },
        { "no such route", false, "automatic", false },
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        // One route of this kind is enough, as the other cases are absent and default to manual.
        // The user here is not the owner, so the warning is not tied to the right to change the
        // switch.
        serve(Json { { "fallback_to_manual", row.fallback }, { "can_manage_budget", false },
            { "routes", { { "documents", { { "delivery", row.delivery } } } } } });
        auto &panel = openPanel();
        EXPECT_EQ(showing(panel, "workflow-handoff-warning"), row.warns);
        if (row.warns) {
            EXPECT_EQ(label(panel, "workflow-handoff-warning"), QString::fromUtf8(warning));
        }
        closePage();
    }
}

TEST_F(SendingChoicesTest, CapacityLine)
{
    // A known tier becomes a number, so TIER_2K reads "2,000", while an unknown one is shown as it
    // came. When the limit is not verified its tier is ignored, even TIER_100K. The check time may
    // be text or a number and is printed unchanged; null hides its line.
    const struct {
        const char *name;
        Json limit;
        const char *line;
        const char *checked; // null: no line
    } cases[] = {
        { "verified 2K",
            { { "verified", true }, { "tier", "TIER_2K" }, { "checked_at", "2026-05-01T08:00:00Z" } },
            "2,000 unique recipients per rolling 24 hours, shared across the business portfolio",
            "Last checked: 2026-05-01T08:00:00Z" },
        { "unverified", { { "verified", false }, { "tier", "TIER_100K" }, { "checked_at", nullptr } },
            "Not verified until the account is connected", nullptr },
        { "an unknown tier", { { "verified", true }, { "tier", "TIER_X" }, { "checked_at", 1714550400 } },
            "TIER_X unique recipients per rolling 24 hours, shared across the business portfolio",
            "Last checked: 1714550400" },
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        serve(Json { { "provider_limit", row.limit } });
        auto &panel = openPanel();
        EXPECT_EQ(label(panel, "workflow-meta-capacity"), QString::fromUtf8(row.line));
        EXPECT_EQ(showing(panel, "workflow-checked-at"), row.checked != nullptr);
        if (row.checked) {
            EXPECT_EQ(label(panel, "workflow-checked-at"), QString::fromUtf8(row.checked));
        }
        closePage();
    }
    // Called directly with Arabic asked for: the digits stay the same in both languages, and the
    // unlimited tier becomes a word.
    EXPECT_EQ(tierText(u"TIER_10K"_qs, true), u"10,000"_qs);
    EXPECT_EQ(tierText(u"TIER_UNLIMITED"_qs, true), u"غير محدود"_qs);
}

TEST_F(SendingChoicesTest, RefreshFromMetaOnlyWhileReadyThenReloadsAndTheHostOnce)
{
    const QByteArray refresh = workflowApi + "/provider-limit/refresh";
    // The user is the owner but the connection is not ready, so the button is there and cannot be
    // pressed.
    serve(Json { { "can_manage_budget", true } }, Json::object(), Json { { "ready", false } });
    auto &waiting = openPanel();
    EXPECT_FALSE(button(waiting, "workflow-refresh-capacity")->isEnabled());
    closePage();

    server_->route("POST", refresh, jsonReply(R"({})"));
    serve(Json { { "can_manage_budget", true } }, Json::object(), Json { { "ready", true } });
    auto &panel = openPanel();
    ASSERT_TRUE(button(panel, "workflow-refresh-capacity")->isEnabled());
    const size_t before = loads();
    button(panel, "workflow-refresh-capacity")->click();
    // The host reloads last, after the panel's own load, so once this count rises both the POST
    // and the new load can be checked without further waiting.
    ASSERT_TRUE(processUntil([&] { return hostReloads_ == 1; }));
    ASSERT_EQ(requestsTo(refresh, "POST").size(), 1u);
    EXPECT_EQ(requestsTo(refresh, "POST").front().body, QByteArray("{}"));
    EXPECT_EQ(loads(), before + 1);
    // Extra time for a second host reload to turn up, since a count of one straight after the wait
    // would not rule it out.
    settleWidgets();
    EXPECT_EQ(hostReloads_, 1);
}

TEST_F(SendingChoicesTest, OneActionAtATimeAndARefusedOneKeepsTheEdits)
{
    const QByteArray refresh = workflowApi + "/provider-limit/refresh";
    serve(Json { { "can_manage_budget", true } }, Json::object(), Json { { "ready", true } });
    // The save is held open to keep the panel busy, and when released it fails with a conflict.
    // One reply thus serves both halves of the test.
    FakeReply held = jsonReply(R"({"detail":"stale"})", 409);
    held.holdUntilReleased = true;
    server_->route("PUT", policyPath, held);
    server_->route("POST", refresh, jsonReply(R"({})"));
    auto &panel = openPanel();
    QComboBox *general = combo(panel, "route", "general");
    general->setCurrentIndex(general->findData(u"off"_qs));
    // Qt emits activated for a user's choice but not for setCurrentIndex, so the test emits it by
    // hand to have the edit reach the controller.
    Q_EMIT general->activated(general->currentIndex());
    button(panel, "workflow-save")->click();
    press("workflow-save-confirm", "confirm");
    ASSERT_TRUE(processUntil([&] { return requestsTo(policyPath, "PUT").size() == 1; }));
    ASSERT_TRUE(processUntil([&] { return panel.controller().busy(); }));
    EXPECT_FALSE(button(panel, "workflow-save")->isEnabled());
    EXPECT_FALSE(combo(panel, "route", "general")->isEnabled());
    // Pressed anyway, the second action does nothing.
    panel.controller().refreshCapacity();
    // The buttons are disabled by now, so the controller is called directly to show that it
    // refuses a second action by itself.
    panel.controller().save();
    settleWidgets();
    EXPECT_TRUE(requestsTo(refresh).empty());
    server_->releaseAll();
    ASSERT_TRUE(processUntil([&] { return !panel.controller().busy(); }));
    settleWidgets();
    EXPECT_EQ(label(panel, "workflow-error"),
        u"Operation incomplete. Check connection, permissions and input, then refresh."_qs);
    // The served policy has no routes, so a reload after the failure would have put "Manual" back.
    // The chosen "off" is still there, and the user can try again.
    EXPECT_EQ(combo(panel, "route", "general")->currentText(), u"Pause this case"_qs);
    // A refused action changed nothing on the server, so the host page is not told to reload.
    EXPECT_EQ(hostReloads_, 0);
}

TEST_F(SendingChoicesTest, AnotherUserSigningInEmptiesThePanelAndLoadsAgain)
{
    serve(Json { { "routes", { { "general", { { "delivery", "off" } } } } } });
    auto &panel = openPanel();
    ASSERT_EQ(combo(panel, "route", "general")->currentText(), u"Pause this case"_qs);
    FakeReply held = jsonReply(Json::object());
    held.holdUntilReleased = true;
    // The policy is held only after the first load has applied, so the next load stays open and
    // the emptied panel can be seen.
    server_->route("GET", policyPath, held);
    const size_t before = loads();
    anotherUserSignsIn();
    // The test does not ask for this load; the change of user alone makes the panel start it.
    ASSERT_TRUE(processUntil([&] { return loads() == before + 1; }));
    settleWidgets();
    EXPECT_TRUE(panel.controller().loading());
    EXPECT_FALSE(showing(panel, "workflow-routing"));
    // The earlier user's "off" is gone while the new answer is still outstanding, so one user's
    // choices are not shown to the next.
    EXPECT_EQ(panel.controller().delivery(u"general"_qs), u"manual"_qs);
    server_->releaseAll();
    ASSERT_TRUE(processUntil([&] { return !panel.controller().loading(); }));
    settleWidgets();
    EXPECT_EQ(combo(panel, "route", "general")->currentText(), u"Manual"_qs);
}

TEST_F(SendingChoicesTest, TheDemoOfficeAnswersEveryRead)
{
    openPublicDemoAsOwner();
    auto &panel = openPanel();
    // One failed read among the four would show the error, so its absence means that all of them
    // were answered.
    EXPECT_FALSE(showing(panel, "workflow-error"));
    EXPECT_EQ(
        combo(panel, "route", "hearing_24h")->currentText(), u"Automatic, then manual at Meta capacity"_qs);
    // The warning also tells about the demo's data: it has an automatic-then-manual route while
    // the fallback switch is off.
    EXPECT_TRUE(showing(panel, "workflow-handoff-warning"));
    choose(panel, "workflow-tab-templates");
    settleWidgets();
    EXPECT_FALSE(panel.findChildren<QWidget *>(u"workflow-template-entry"_qs).isEmpty());
    choose(panel, "workflow-tab-linking");
    settleWidgets();
    EXPECT_TRUE(showing(panel, "workflow-signup-unavailable"));
}

TEST_F(SendingChoicesTest, InArabicTheTabReadsRightToLeft)
{
    // Set before the panel opens so that it is built in Arabic. The default policy has no provider
    // limit, which gives the "not verified" line checked below.
    language_ = "ar";
    auto &panel = openPanel();
    EXPECT_EQ(label(panel, "workflow-meta-capacity"), u"لم يُتحقق منه بعد ربط الحساب"_qs);
    EXPECT_TRUE(laidOutRightToLeft(&panel));
    EXPECT_TRUE(firstColumnOnTheRight(
        find(panel, u"workflow-tab-routing"_qs), find(panel, u"workflow-tab-templates"_qs)));
}

} // namespace
} // namespace rarade::test
