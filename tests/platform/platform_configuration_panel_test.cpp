// The platform owner's configuration registry: who sees it, its load of three reads at once, the
// categories, staging typed changes by the registry's rules, and the one road to the server:
// preview, review, authenticator proof and apply.
#include "app/platform/configuration_preview_dialog.h"
#include "app/platform/platform_configuration_panel.h"
#include "tests/office/shown_form.h"
#include "tests/platform/configuration_test_support.h"
#include "tests/platform/platform_test_support.h"
#include "tests/support/check_box_click.h"
#include "tests/support/edit_dialog_fields.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <atomic>
#include <memory>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// The paths serve both to route the fake server's answers and to look up what the panel sent. The
// shared prefix matters too, because configurationReads() counts by it.
constexpr char registryPath[] = "/api/v1/platform/configuration/registry";
constexpr char effectivePath[] = "/api/v1/platform/configuration/effective";
constexpr char historyPath[] = "/api/v1/platform/configuration/history";
constexpr char previewPath[] = "/api/v1/platform/configuration/preview";
constexpr char applyPath[] = "/api/v1/platform/configuration/apply";
constexpr char officeUuid[] = "3f2b1c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d";

using test::registry;

// Every answer ends its connection, so that each request of the panel goes on a fresh one: the
// transport resends a request by itself only when a reused connection dies under it, and the
// count of applies then is the panel's own.
test::FakeReply closing(test::FakeReply reply)
{
    reply.headers.push_back({ "Connection", "close" });
    return reply;
}

// Fixture of the registry tests. SetUp routes good answers to the three reads before a panel
// exists. A test that needs another answer routes the same method and path again, which replaces
// the earlier answer for the requests that follow.
class PlatformConfigurationTest : public test::PlatformTest {
protected:
    void SetUp() override
    {
        test::PlatformTest::SetUp();
        serve();
    }

    // Routes the three reads of one load: the registry, the effective values (storage.max_bytes is
    // 2000) and a history with the single revision 11. With hold set, the answers wait on the
    // server until a test releases them, so a load can be watched while it is still under way.
    void serve(bool hold = false)
    {
        for (const auto &[path, body] :
            { std::pair { registryPath, registry() },
                std::pair { effectivePath, Json::parse(R"({"values": {"storage.max_bytes": 2000}})") },
                std::pair { historyPath,
                    Json::parse(
                        R"([{"revision": 11, "applied_at": "2026-01-01T05:00:00Z", "preview_hash": "aa"}])") } }) {
            test::FakeReply reply = closing(jsonReply(body));
            reply.holdUntilReleased = hold;
            server_->route("GET", path, std::move(reply));
        }
    }

    // Opens the panel and waits until its first load is over, so routes and proofAnswer_ that this
    // load depends on must be set before the call. Tests that hold the answers open the panel
    // themselves, since here the wait could not end by the load finishing.
    PlatformConfigurationPanel &show()
    {
        PlatformConfigurationOptions options;
        // Stands in for the authenticator prompt. It records what the proof was asked for, then
        // returns proofAnswer_ as it is at that moment, so a test may change the answer between
        // two rounds.
        options.proof = [this](QWidget *, PageContext, QString purpose, QString requestId,
                            QString scopeHash) -> Task<std::optional<QString>> {
            proofs_.push_back({ purpose, requestId, scopeHash });
            co_return proofAnswer_;
        };
        auto &panel = open<PlatformConfigurationPanel>(std::move(options));
        processUntil([&panel] { return !panel.controller().busy(); });
        return panel;
    }

    // Finds the widgets by object name after pending widget work has settled. isVisibleTo(&root)
    // asks whether a widget would show if root were shown, so root itself need not be on screen,
    // while a widget hidden within the panel is left out.
    static std::vector<QWidget *> named(QWidget &root, const char *name)
    {
        test::settleWidgets();
        std::vector<QWidget *> out;
        for (QWidget *widget : root.findChildren<QWidget *>(QLatin1String(name))) {
            if (widget->isVisibleTo(&root)) {
                out.push_back(widget);
            }
        }
        return out;
    }
    // Null means either that no visible widget bears the name or that the front one is not a W. A
    // check that first() is false therefore proves that the reader sees no such control, not that
    // no hidden one exists.
    template<class W> static W *first(QWidget &root, const char *name)
    {
        const std::vector<QWidget *> found = named(root, name);
        return found.empty() ? nullptr : qobject_cast<W *>(found.front());
    }
    void choose(PlatformConfigurationPanel &panel, const char *category)
    {
        panel.controller().select(QLatin1String(category));
        test::settleWidgets();
    }
    // Counts requests under the configuration prefix whatever their method, previews and applies
    // included, and over the whole test. It equals the number of reads only as long as nothing has
    // been posted.
    size_t configurationReads() const
    {
        size_t count = 0;
        for (const auto &request : server_->requests()) {
            count += request.path.startsWith("/api/v1/platform/configuration/") ? 1 : 0;
        }
        return count;
    }

    // Opens the staging form of the visible setting at index and fills it.
    EditDialog *stageForm(PlatformConfigurationPanel &panel, int index)
    {
        panel.controller().editSetting(index);
        return test::shownForm();
    }
    // Types or chooses as the reader would, through the form's own controller.
    static void fill(EditDialog &form, const char *key, const QString &text)
    {
        const int index = test::fieldIndex(form, key);
        ASSERT_GE(index, 0) << key;
        if (form.controller().fields()[size_t(index)].options) {
            form.controller().choose(index, text);
        } else {
            form.controller().setText(index, text);
        }
    }

    // Stages one change of the storage ceiling for the general policy.
    void stageOne(PlatformConfigurationPanel &panel, const QString &value = u"300"_qs)
    {
        choose(panel, "performance");
        EditDialog *form = stageForm(panel, 0);
        ASSERT_TRUE(form);
        fill(*form, "value", value);
        QPointer<EditDialog> held = form;
        test::saveForm(*form);
        ASSERT_TRUE(processUntil([&] { return !held; }));
    }
    // Gives the reason in the open preview form and submits it; the review dialog then opens.
    ConfigurationPreviewDialog *submitReason(const QString &reason = u"Quarterly review"_qs)
    {
        EditDialog *form = test::shownForm();
        if (!form) {
            return nullptr;
        }
        fill(*form, "reason", reason);
        test::saveForm(*form);
        ConfigurationPreviewDialog *dialog = nullptr;
        processUntil([&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                // The dialog is looked for among the top-level widgets, and only a visible one
                // counts, so a review dialog that was closed in an earlier round but is not yet
                // deleted is not taken for the new one.
                if (auto *found = qobject_cast<ConfigurationPreviewDialog *>(widget);
                    found && found->isVisible()) {
                    dialog = found;
                }
            }
            return dialog != nullptr;
        });
        return dialog;
    }
    // Ticks the confirmation before pressing apply, the order a reader follows. The click only
    // starts the work: the proof and the apply request come later, so callers wait for a notice or
    // a request afterwards.
    static void approve(ConfigurationPreviewDialog &dialog)
    {
        test::clickIndicator(dialog.confirmation());
        dialog.applyButton()->click();
    }
    // Gives the same stage to ordinary, reset and rollback previews, so the review that follows is
    // alike for all three and a test can look at the request bodies alone.
    void answerPreviews(const Json &stage)
    {
        for (const char *path : { previewPath, "/api/v1/platform/configuration/reset/preview",
                 "/api/v1/platform/configuration/rollback/preview" }) {
            server_->route("POST", path, closing(jsonReply(stage)));
        }
    }
    // Waits for an exact notice text among those gathered so far. A notice left from an earlier
    // step of the same test satisfies it at once, so it proves something new only for a text that
    // has not yet been shown.
    bool settledWithNotice(const QString &notice)
    {
        return processUntil([&] { return notices_.contains(notice); });
    }

    struct Proof {
        QString purpose, requestId, scopeHash;
    };
    // The proofs asked for so far, in order, and the answer to give. An empty proofAnswer_ plays a
    // reader who cancels the prompt.
    std::vector<Proof> proofs_;
    std::optional<QString> proofAnswer_ = QStringLiteral("proof-1");
};

TEST_F(PlatformConfigurationTest, OnlyAManagingPlatformOwnerSeesTheRegistry)
{
    // Each principal has one half of what is required: the first has the permission under another
    // role, the second has the role without the permission. Neither half is enough. The request
    // count of zero shows that the panel decides before it reads anything, rather than hiding what
    // it has loaded.
    for (const Json &principal : { test::userPrincipal(8, "LAWYER", Json::array({ "platform.manage" })),
             test::userPrincipal(9, "PLATFORM_OWNER", Json::array()) }) {
        signIn(principal);
        PlatformConfigurationPanel &panel = show();
        test::settleWidgets();
        EXPECT_EQ(
            test::shownTexts(&panel), QStringList { u"You do not have permission for this action."_qs });
        EXPECT_EQ(configurationReads(), 0u);
    }
}

TEST_F(PlatformConfigurationTest, TheThreeReadsGoTogetherAndOnlyTheNewestLoadShows)
{
    serve(true);
    PlatformConfigurationOptions options;
    auto &panel = open<PlatformConfigurationPanel>(std::move(options));
    // All three requests arrive while every answer is still held. Reads sent one after another
    // would stop at one here, so the count of 3 proves that they go together.
    ASSERT_TRUE(processUntil([this] { return configurationReads() == 3; }));
    EXPECT_TRUE(panel.controller().busy());
    // A second load overtakes the first: the first's answers change nothing, not even busy.
    panel.controller().load();
    // Three more requests show that load() does not wait for the one in progress. The first load's
    // three answers are still held as well, so after the release six answers reach a panel that
    // may use only the later three.
    ASSERT_TRUE(processUntil([this] { return configurationReads() == 6; }));
    server_->release(registryPath);
    server_->release(effectivePath);
    server_->release(historyPath);
    ASSERT_TRUE(processUntil([&panel] { return !panel.controller().busy(); }));
    EXPECT_EQ(panel.controller().revision(), 12);
    EXPECT_EQ(panel.controller().loads(), 2);
    EXPECT_EQ(first<QLabel>(panel, "configuration-revision")->text(), u"Version: 12"_qs);
    // "general" holds the three new-office definitions; an unknown scope's row still shows.
    EXPECT_EQ(named(panel, "configuration-setting").size(), 3u);
}

TEST_F(PlatformConfigurationTest, AnOddRegistryFailsTheLoadWithRetry)
{
    Json odd = registry();
    // The revision becomes the text "12" instead of the number 12, and nothing else changes. The
    // registry must be refused as a whole: a converted or ignored revision would otherwise end up
    // as the expected_revision of later previews.
    odd["revision"] = "12";
    server_->route("GET", registryPath, jsonReply(odd));
    PlatformConfigurationPanel &panel = show();
    EXPECT_EQ(first<QLabel>(panel, "configuration-error")->text(),
        u"The office server returned an invalid response. Refresh or contact support."_qs);
    EXPECT_TRUE(first<QPushButton>(panel, "configuration-retry"));
    EXPECT_TRUE(named(panel, "configuration-setting").empty());
    EXPECT_FALSE(first<QPushButton>(panel, "configuration-reset"));
    // The good answer has to be in place before retry is clicked, because the click starts the new
    // load.
    server_->route("GET", registryPath, jsonReply(registry()));
    first<QPushButton>(panel, "configuration-retry")->click();
    ASSERT_TRUE(processUntil([&panel] { return !panel.controller().busy(); }));
    EXPECT_FALSE(panel.controller().error());
    choose(panel, "performance");
    ASSERT_EQ(named(panel, "configuration-setting").size(), 2u);
    EXPECT_TRUE(first<QToolButton>(panel, "configuration-edit")->isEnabled());
    EXPECT_TRUE(first<QPushButton>(panel, "configuration-reset")->isEnabled());
    EXPECT_EQ(test::shownTexts(named(panel, "configuration-setting")[0]),
        QStringList({ u"Storage ceiling (bytes)"_qs, u"Current value: 2000"_qs }));
}

TEST_F(PlatformConfigurationTest, HistoryAndGovernanceShowNoSettings)
{
    PlatformConfigurationPanel &panel = show();
    choose(panel, "governance");
    EXPECT_TRUE(named(panel, "configuration-setting").empty());
    EXPECT_FALSE(first<QPushButton>(panel, "configuration-reset"));
    std::vector<QWidget *> invariants = named(panel, "configuration-invariant");
    ASSERT_EQ(invariants.size(), 2u);
    EXPECT_EQ(test::shownTexts(invariants[0]), QStringList { u"Office tenant isolation"_qs });
    EXPECT_EQ(test::shownTexts(invariants[1]), QStringList { u"Mandatory noneditable protection"_qs });
    choose(panel, "history");
    EXPECT_TRUE(named(panel, "configuration-setting").empty());
    EXPECT_FALSE(first<QPushButton>(panel, "configuration-reset"));
    std::vector<QWidget *> history = named(panel, "configuration-history-row");
    ASSERT_EQ(history.size(), 1u);
    // The history gives 05:00 in UTC and the row shows 09:00, so times are shown at four hours
    // ahead of UTC, the same +04:00 that the staging form writes into its dates.
    EXPECT_EQ(test::shownTexts(history[0]), QStringList({ u"Version: 11"_qs, u"2026-01-01 09:00"_qs }));
    EXPECT_EQ(
        first<QPushButton>(panel, "configuration-rollback")->text(), u"Preview rollback to this revision"_qs);
    choose(panel, "exceptions");
    EXPECT_TRUE(named(panel, "configuration-setting").empty());
    EXPECT_FALSE(first<QPushButton>(panel, "configuration-reset"));
}

TEST_F(PlatformConfigurationTest, TheFormStagesOnlyWhatTheRulesAllow)
{
    struct Case {
        const char *name;
        const char *category;
        int setting;
        // Only the fields that the case changes; the others keep what the form opens with. The
        // "rollout 0" case shows one such default: its staged value is 2000, the current effective
        // value.
        std::vector<std::pair<const char *, QString>> typed;
        const char *staged; // JSON of the staged change; null: the form stays with error
        const char *error = "Review the required fields, dates and amount precision, then try again.";
    };
    // The cases sit on both sides of each limit: 5000 is staged and 5001 refused, rollout 0 is
    // staged and 101 refused. A general scope turns the typed id "abc" into "global", while an
    // upper-case office id is refused, not lowered. A start and an end on the same day,
    // 2026-03-05, become 00:00:00 and 23:59:59 at +04:00, so the period covers that whole day.
    // RESET carries no value key at all.
    const std::vector<Case> cases = {
        { "general ignores the typed id", "performance", 0,
            { { "scope_type", u"general"_qs }, { "scope_id", u"abc"_qs }, { "value", u"300"_qs } },
            R"({"scope_type": "general", "scope_id": "global", "action": "SET", "key": "storage.max_bytes",
                "rollout_percent": 100, "value": 300})" },
        { "upper-case office id", "performance", 0,
            { { "scope_type", u"office"_qs }, { "scope_id", QString::fromLatin1(officeUuid).toUpper() } },
            nullptr },
        { "rollout 0", "performance", 0, { { "rollout_percent", u"0"_qs } },
            R"({"scope_type": "general", "scope_id": "global", "action": "SET", "key": "storage.max_bytes",
                "rollout_percent": 0, "value": 2000})" },
        { "rollout 101", "performance", 0, { { "rollout_percent", u"101"_qs } }, nullptr },
        { "max", "performance", 0, { { "value", u"5000"_qs } },
            R"({"scope_type": "general", "scope_id": "global", "action": "SET", "key": "storage.max_bytes",
                "rollout_percent": 100, "value": 5000})" },
        { "max + 1", "performance", 0, { { "value", u"5001"_qs } }, nullptr },
        { "no min", "performance", 1, { { "value", u"5"_qs } }, nullptr,
            "The request could not be completed." },
        { "reset drops the value", "support", 0,
            { { "scope_type", u"office"_qs }, { "scope_id", QString::fromLatin1(officeUuid) },
                { "action", u"RESET"_qs } },
            R"({"scope_type": "office", "scope_id": "3f2b1c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d", "action": "RESET",
                "key": "maintenance.enabled", "rollout_percent": 100})" },
        { "boolean", "support", 0, { { "value", u"false"_qs } },
            R"({"scope_type": "general", "scope_id": "global", "action": "SET", "key": "maintenance.enabled",
                "rollout_percent": 100, "value": false})" },
        { "selector and days", "notifications", 0,
            { { "value", u"in_app"_qs }, { "effective_from", u"2026-03-05"_qs },
                { "expires_at", u"2026-03-05"_qs } },
            R"({"scope_type": "general", "scope_id": "global", "action": "SET",
                "effective_from": "2026-03-05T00:00:00+04:00", "expires_at": "2026-03-05T23:59:59+04:00",
                "key": "notifications.channel", "rollout_percent": 100, "value": "in_app"})" },
    };
    for (const Case &c : cases) {
        // A new panel for each case begins with nothing staged, which is why the row counts below
        // are 0 or 1 and do not add up over the cases.
        PlatformConfigurationPanel &panel = show();
        choose(panel, c.category);
        EditDialog *form = stageForm(panel, c.setting);
        ASSERT_TRUE(form) << c.name;
        EXPECT_EQ(test::fieldKeys(*form),
            QStringList({ u"scope_type"_qs, u"scope_id"_qs, u"action"_qs, u"value"_qs, u"effective_from"_qs,
                u"expires_at"_qs, u"rollout_percent"_qs }));
        for (const auto &[key, text] : c.typed) {
            fill(*form, key, text);
        }
        QPointer<EditDialog> held = form;
        test::saveForm(*form);
        if (!c.staged) {
            // A refusal is checked directly after the save, with no wait: the form must still be
            // there with its error text. It is then rejected so that the next case does not find
            // it as the open form.
            ASSERT_TRUE(held) << c.name;
            EXPECT_EQ(held->findChild<QLabel *>(u"error"_qs)->text(), QString::fromUtf8(c.error)) << c.name;
            EXPECT_EQ(panel.controller().staged().rowCount(), 0) << c.name;
            held->reject();
            continue;
        }
        ASSERT_TRUE(processUntil([&] { return !held; })) << c.name;
        ASSERT_EQ(panel.controller().staged().rowCount(), 1) << c.name;
        // The whole object is compared, so a superfluous key fails as much as a wrong value, for
        // instance an empty effective_from where no date was typed.
        EXPECT_EQ(panel.controller().staged().record(0), Json::parse(c.staged)) << c.name;
    }
}

TEST_F(PlatformConfigurationTest, StagingReplacesTheSameScopeAndRemovingTheLastHidesTheBlock)
{
    PlatformConfigurationPanel &panel = show();
    choose(panel, "performance");
    const auto stageValue = [&](const QString &scopeType, const QString &scopeId, const QString &value) {
        EditDialog *form = stageForm(panel, 0);
        ASSERT_TRUE(form);
        fill(*form, "scope_type", scopeType);
        fill(*form, "scope_id", scopeId);
        fill(*form, "value", value);
        QPointer<EditDialog> held = form;
        test::saveForm(*form);
        ASSERT_TRUE(processUntil([&] { return !held; }));
    };
    stageValue(u"general"_qs, u"global"_qs, u"100"_qs);
    stageValue(u"office"_qs, QString::fromLatin1(officeUuid), u"200"_qs);
    // Same setting and scope as the first change, so it takes that one's place instead of adding a
    // third row. The replacement goes to the end: after 100, 200 and 300 the list holds 200 for
    // the office, then 300 for the general policy.
    stageValue(u"general"_qs, u"global"_qs, u"300"_qs);
    const RecordListModel &staged = panel.controller().staged();
    ASSERT_EQ(staged.rowCount(), 2);
    EXPECT_EQ(*json::find(staged.record(0), "value"), Json(200));
    EXPECT_EQ(*json::find(staged.record(1), "value"), Json(300));
    EXPECT_EQ(
        first<QLabel>(panel, "configuration-staged-count")->text(), u"Staged changes, not applied: 2"_qs);
    std::vector<QWidget *> rows = named(panel, "configuration-staged");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(test::shownTexts(rows[1]),
        QStringList({ u"Storage ceiling (bytes)"_qs, u"Platform general policy: global · 300"_qs }));
    EXPECT_TRUE(first<QPushButton>(panel, "preview-platform-configuration"));
    // The button is looked up afresh for each click, since removing a row changes which remove
    // button comes first. Two clicks empty the list of two.
    first<QToolButton>(panel, "configuration-remove-staged")->click();
    first<QToolButton>(panel, "configuration-remove-staged")->click();
    EXPECT_EQ(panel.controller().staged().rowCount(), 0);
    EXPECT_FALSE(first<QPushButton>(panel, "preview-platform-configuration"));
    EXPECT_FALSE(first<QLabel>(panel, "configuration-staged-count"));
}

TEST_F(PlatformConfigurationTest, SettingsTheClientCannotEditOpenNoForm)
{
    PlatformConfigurationPanel &panel = show();
    // "general": the unknown key, the unknown type, then the one with only unknown scopes.
    panel.controller().editSetting(0);
    panel.controller().editSetting(1);
    test::settleWidgets();
    EXPECT_EQ(notices_,
        QStringList({ u"This setting requires a reviewed client update."_qs,
            u"This setting requires a reviewed client update."_qs }));
    panel.controller().editSetting(2);
    test::settleWidgets();
    // The count stays at 2: the third setting is passed over without a notice, unlike the first
    // two, and the loop below makes sure that it opened no form either.
    EXPECT_EQ(notices_.size(), 2);
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(qobject_cast<EditDialog *>(widget) && widget->isVisible());
    }
}

TEST_F(PlatformConfigurationTest, APreviewIsReviewedProvedAndAppliedUnderTheStagesKey)
{
    PlatformConfigurationPanel &panel = show();
    stageOne(panel);
    // The first submit is refused; the second goes under the same key.
    auto previews = std::make_shared<std::atomic<int>>(0);
    // Refuses the first preview with 503 and answers the later ones with a stage. The handler
    // holds its own share of the counter, so the counter lives as long as the route does.
    server_->route("POST", previewPath, [previews](const test::FakeRequest &) {
        return ++*previews == 1 ? jsonReply(R"({"error": "busy"})", 503) : jsonReply(test::validStage());
    });
    server_->route("POST", applyPath, jsonReply(R"({"revision": 13})"));
    first<QPushButton>(panel, "preview-platform-configuration")->click();
    EditDialog *form = test::shownForm();
    ASSERT_TRUE(form);
    // The preview form asks for no password. Proof of identity comes only after the review,
    // through options.proof.
    EXPECT_FALSE(form->passwordField() && form->passwordField()->isVisible());
    fill(*form, "reason", u"Quarterly review"_qs);
    test::saveForm(*form);
    ConfigurationPreviewDialog *dialog = submitReason();
    ASSERT_TRUE(dialog);
    const auto sent = requestsTo(previewPath, "POST");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].header("Idempotency-Key"), sent[1].header("Idempotency-Key"));
    // Two missing headers would also compare equal, so the key's presence is checked on its own.
    EXPECT_TRUE(sent[0].header("Idempotency-Key"));
    EXPECT_EQ(
        Json::parse(sent[1].body), Json::parse(R"({"expected_revision": 12, "reason": "Quarterly review",
        "changes": [{"scope_type": "general", "scope_id": "global", "action": "SET", "key": "storage.max_bytes",
                     "rollout_percent": 100, "value": 300}]})"));
    approve(*dialog);
    ASSERT_TRUE(settledWithNotice(u"The reviewed policy revision was applied."_qs));
    ASSERT_EQ(proofs_.size(), 1u);
    // The proof is bound to the reviewed stage: it is asked for with the stage's id as request id
    // and the stage's hash as scope.
    EXPECT_EQ(proofs_[0].purpose, u"configuration.apply"_qs);
    EXPECT_EQ(proofs_[0].requestId, u"stage-7"_qs);
    EXPECT_EQ(proofs_[0].scopeHash, QString::fromStdString(test::hash));
    const auto applied = requestsTo(applyPath, "POST");
    ASSERT_EQ(applied.size(), 1u);
    // The apply key is made from the stage id, "configuration-" followed by "stage-7", so sending
    // the same stage again carries the same key.
    EXPECT_EQ(applied[0].header("Idempotency-Key"), QByteArray("configuration-stage-7"));
    EXPECT_EQ(Json::parse(applied[0].body), Json::parse(R"({"stage_id": "stage-7", "expected_revision": 12,
        "preview_hash": ")" + test::hash + R"(", "mfa_proof_id": "proof-1", "confirm": true})"));
    EXPECT_EQ(panel.controller().staged().rowCount(), 0);
    // One registry read came from opening the panel and one from the reload after the apply, which
    // brings in the new revision.
    EXPECT_EQ(requestsTo(registryPath, "GET").size(), 2u);
}

TEST_F(PlatformConfigurationTest, ALostApplyIsSentOnceMoreAndTheHistoryTellsItWasApplied)
{
    PlatformConfigurationPanel &panel = show();
    stageOne(panel);
    answerPreviews(test::validStage());
    // The connection drops before any header, so the client cannot tell whether the server applied
    // the stage. That is what separates this case from a refusal, where an answer arrives.
    server_->route("POST", applyPath, test::FakeReply { .dropBeforeHeaders = true });
    // The reload after the failures finds the stage's hash in the history.
    server_->route("GET", historyPath,
        closing(jsonReply(Json::array({ Json { { "revision", 13 }, { "preview_hash", test::hash } } }))));
    first<QPushButton>(panel, "preview-platform-configuration")->click();
    ConfigurationPreviewDialog *dialog = submitReason();
    ASSERT_TRUE(dialog);
    approve(*dialog);
    ASSERT_TRUE(settledWithNotice(u"The reviewed policy revision was applied."_qs));
    const auto applied = requestsTo(applyPath, "POST");
    // Exactly two applies with equal bodies and the stage's key: one resend and no more. Success
    // is then told from the history, not from an answer to either request, and the staged changes
    // are cleared as after a normal apply.
    ASSERT_EQ(applied.size(), 2u);
    EXPECT_EQ(applied[0].body, applied[1].body);
    EXPECT_EQ(applied[1].header("Idempotency-Key"), QByteArray("configuration-stage-7"));
    EXPECT_EQ(panel.controller().staged().rowCount(), 0);
}

TEST_F(PlatformConfigurationTest, ARefusedApplyReloadsAndKeepsTheStagedChanges)
{
    PlatformConfigurationPanel &panel = show();
    stageOne(panel);
    answerPreviews(test::validStage());
    // A 409 is a definite answer, so the apply is not sent again. The panel reloads to learn the
    // current revision and keeps the staged change, which can then be previewed anew without being
    // typed again.
    server_->route("POST", applyPath, jsonReply(R"({"error": "stale_revision"})", 409));
    first<QPushButton>(panel, "preview-platform-configuration")->click();
    ConfigurationPreviewDialog *dialog = submitReason();
    ASSERT_TRUE(dialog);
    approve(*dialog);
    // The second registry request alone would be too early a sign, since it is counted when it
    // arrives at the server. The load is over only once the controller is no longer busy.
    ASSERT_TRUE(processUntil(
        [&] { return requestsTo(registryPath, "GET").size() == 2 && !panel.controller().busy(); }));
    test::settleWidgets();
    EXPECT_EQ(requestsTo(applyPath, "POST").size(), 1u);
    ASSERT_EQ(notices_.size(), 1);
    EXPECT_NE(notices_[0], u"The reviewed policy revision was applied."_qs);
    EXPECT_EQ(panel.controller().staged().rowCount(), 1);
}

TEST_F(PlatformConfigurationTest, NoProofOrNoBoundScopeSendsNothing)
{
    struct Case {
        const char *name;
        bool cancelProof;
        bool otherScopeHash;
    };
    for (const Case &c :
        { Case { "cancelled proof", true, false }, Case { "scope of another hash", false, true } }) {
        // The records are cleared for each round so that the proof count below is that round's
        // own. The apply requests are not cleared, so their emptiness holds for both rounds
        // together.
        proofs_.clear();
        proofAnswer_ = c.cancelProof ? std::nullopt : std::optional<QString>(u"proof-1"_qs);
        Json stage = test::validStage();
        if (c.otherScopeHash) {
            // Only the scope hash for the proof changes, and the stage's preview hash stays. The
            // two then disagree, and a proof given for that scope would not cover the reviewed
            // change.
            stage["mfa"]["scope_hash"] = std::string(64, 'b');
        }
        answerPreviews(stage);
        PlatformConfigurationPanel &panel = show();
        stageOne(panel);
        first<QPushButton>(panel, "preview-platform-configuration")->click();
        ConfigurationPreviewDialog *dialog = submitReason();
        ASSERT_TRUE(dialog) << c.name;
        if (c.otherScopeHash) {
            // The review itself refuses such a stage: no approval, so no proof is asked.
            EXPECT_FALSE(dialog->confirmation()->isEnabled()) << c.name;
            dialog->reject();
        } else {
            approve(*dialog);
        }
        test::settleWidgets();
        // A cancelled prompt was still asked for once, whereas a mismatched scope never gets as
        // far as the prompt. In both cases the staged change stays.
        EXPECT_EQ(proofs_.size(), c.cancelProof ? 1u : 0u) << c.name;
        EXPECT_TRUE(requestsTo(applyPath, "POST").empty()) << c.name;
        EXPECT_EQ(panel.controller().staged().rowCount(), 1) << c.name;
    }
}

TEST_F(PlatformConfigurationTest, ResetAndRollbackPreviewTheirOwnBodies)
{
    answerPreviews(test::validStage());
    proofAnswer_.reset();
    PlatformConfigurationPanel &panel = show();
    // "general" shares no scope among its definitions: nothing opens.
    panel.controller().resetPreview();
    test::settleWidgets();
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(qobject_cast<EditDialog *>(widget) && widget->isVisible());
    }
    struct Case {
        const char *scope;
        const char *typed;
        const char *sent;
    };
    // For the general policy the typed id is replaced by "global". An office id goes out exactly
    // as typed, capitals included: the reset form does not refuse it as the staging form does with
    // an upper-case id.
    for (const Case &c :
        { Case { "general", "anything", "global" }, Case { "office", "Typed-Id", "Typed-Id" } }) {
        choose(panel, "performance");
        first<QPushButton>(panel, "configuration-reset")->click();
        EditDialog *form = test::shownForm();
        ASSERT_TRUE(form);
        EXPECT_EQ(test::fieldKeys(*form), QStringList({ u"scope_type"_qs, u"scope_id"_qs, u"reason"_qs }));
        const auto &scopes = *form->controller().fields()[0].options;
        // The reset offers only the scopes that the category's settings have in common, here
        // general and office. This is also why "general" above, with no common scope, opens no
        // form.
        ASSERT_EQ(scopes.size(), 2u);
        EXPECT_EQ(scopes[0].first, u"general"_qs);
        EXPECT_EQ(scopes[1].first, u"office"_qs);
        fill(*form, "scope_type", QLatin1String(c.scope));
        fill(*form, "scope_id", QLatin1String(c.typed));
        ConfigurationPreviewDialog *dialog = submitReason(u"Clean up"_qs);
        ASSERT_TRUE(dialog);
        dialog->reject();
        const auto sent = requestsTo("/api/v1/platform/configuration/reset/preview", "POST");
        ASSERT_FALSE(sent.empty());
        // Requests from the earlier round are still recorded, so the last one is compared. The
        // keys are those of both settings in the category, in registry order, although the reader
        // picked none of them.
        EXPECT_EQ(Json::parse(sent.back().body),
            Json::parse(std::string(R"({"scope_type": ")") + c.scope + R"(", "scope_id": ")" + c.sent
                + R"(", "reason": "Clean up", "expected_revision": 12,
                         "keys": ["storage.max_bytes", "upload.max_bytes"]})"));
    }
    choose(panel, "history");
    first<QPushButton>(panel, "configuration-rollback")->click();
    ConfigurationPreviewDialog *dialog = submitReason(u"Undo"_qs);
    ASSERT_TRUE(dialog);
    dialog->reject();
    const auto rollback = requestsTo("/api/v1/platform/configuration/rollback/preview", "POST");
    ASSERT_EQ(rollback.size(), 1u);
    // The target is revision 11 from the chosen history row, while expected_revision is 12, the
    // one the panel has loaded. Mixing them up would ask for a rollback to the current state.
    EXPECT_EQ(Json::parse(rollback[0].body),
        Json::parse(R"({"expected_revision": 12, "target_revision": 11, "reason": "Undo"})"));
}

TEST_F(PlatformConfigurationTest, AHistoryEntryIsReadAsOneSegment)
{
    // The revisions are a number, a text with a slash and a text that climbs out of the path. The
    // slash must be sent as %2F, so that "a/b" stays one segment, and "../x" must not be requested
    // at all.
    server_->route(
        "GET", historyPath, jsonReply(R"([{"revision": 4}, {"revision": "a/b"}, {"revision": "../x"}])"));
    const char *detail = R"({"previous_revision": 3, "revision": 4, "applied_at": "2026-01-01T05:00:00Z",
        "preview_hash": "abc", "changes": [{"key": "upload.max_bytes", "scope_type": "office",
        "scope_id": "3f2b1c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d", "value": 10}, {"scope_type": "general",
        "scope_id": "global", "value": true}]})";
    server_->route("GET", "/api/v1/platform/configuration/history/4", jsonReply(detail));
    server_->route("GET", "/api/v1/platform/configuration/history/a%2Fb", jsonReply(detail));
    PlatformConfigurationPanel &panel = show();
    panel.controller().historyDetail(0);
    QDialog *dialog = nullptr;
    ASSERT_TRUE(processUntil([&] {
        dialog = panel.findChild<QDialog *>(u"configuration-history-detail"_qs);
        return dialog && dialog->isVisible();
    }));
    EXPECT_EQ(dialog->windowTitle(), u"Change history"_qs);
    EXPECT_EQ(test::labelNamed(dialog, "configuration-history-version")->text(), u"Version: 3 → 4"_qs);
    EXPECT_EQ(test::labelNamed(dialog, "configuration-history-hash")->text(), u"abc"_qs);
    QStringList changes;
    for (QLabel *label : dialog->findChildren<QLabel *>(u"configuration-history-change"_qs)) {
        changes << label->text();
    }
    // The second change has no key, so it is shown under the general name "Approved policy
    // setting", and its value true reads "Yes" rather than as JSON.
    EXPECT_EQ(changes,
        QStringList({ u"Upload ceiling (bytes)\nOffice: 3f2b1c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d\n10"_qs,
            u"Approved policy setting\nPlatform general policy: global\nYes"_qs }));
    QTest::keyClick(dialog, Qt::Key_Escape);
    // The closed dialog is gone only when the panel no longer has it as a child, so the test waits
    // for that before it opens the next entry.
    ASSERT_TRUE(
        processUntil([&] { return !panel.findChild<QDialog *>(u"configuration-history-detail"_qs); }));
    panel.controller().historyDetail(1);
    ASSERT_TRUE(processUntil(
        [&] { return !requestsTo("/api/v1/platform/configuration/history/a%2Fb", "GET").empty(); }));
    const size_t before = server_->requests().size();
    panel.controller().historyDetail(2);
    ASSERT_TRUE(
        settledWithNotice(u"The office server returned an invalid response. Refresh or contact support."_qs));
    // The count was taken after the request for "a/b" had arrived, so an equal count now shows
    // that "../x" was refused in the client and never sent.
    EXPECT_EQ(server_->requests().size(), before);
}

TEST_F(PlatformConfigurationTest, InArabicThePanelReadsRightToLeft)
{
    // The language has to be set before show(), because the panel takes its texts and direction
    // from it when it opens. A staged change is added so that the staged block is on the panel
    // when its layout is checked.
    language_ = "ar";
    PlatformConfigurationPanel &panel = show();
    stageOne(panel);
    test::settleWidgets();
    EXPECT_TRUE(test::laidOutRightToLeft(&panel));
    // The number stands between U+2066 and U+2069, the Unicode marks that isolate a left-to-right
    // run, so that it keeps its own direction inside the Arabic line.
    EXPECT_EQ(first<QLabel>(panel, "configuration-revision")->text(),
        QString::fromUtf8("الإصدار: ") + QChar(0x2066) + u"12"_qs + QChar(0x2069));
}

TEST_F(PlatformConfigurationTest, ALoadThatEndsAfterThePanelWentChangesNothing)
{
    serve(true);
    auto &panel = open<PlatformConfigurationPanel>(PlatformConfigurationOptions {});
    (void)panel;
    ASSERT_TRUE(processUntil([this] { return configurationReads() == 3; }));
    // The page closes while the three answers are still held, and only then are they released, so
    // they arrive with no panel to receive them. The reference to the panel must not be used from
    // here on. The unchanged count of 3 shows that the late answers start no further read.
    closePage();
    server_->releaseAll();
    test::settleWidgets();
    EXPECT_EQ(configurationReads(), 3u);
}

} // namespace
} // namespace rarade
