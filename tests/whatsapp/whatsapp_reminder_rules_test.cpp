// The owner's reminder rules: what a switch or an edit sends, which templates each set offers, the
// rule keys as titles and as path segments, a refused change, and a lawyer's read-only rows.
#include "tests/whatsapp/whatsapp_settings_test.h"

#include "app/ui/page/record_list_model.h"
#include "app/whatsapp/whatsapp_reminder_rules.h"

#include <QCheckBox>
#include <QLabel>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;
using test::templateRecord;

// A GET on either path lists that set, and a change goes to the same path with "/" and the rule
// key added, so reads and saves never share a URL.
const QByteArray manualPath = "/api/v1/channels/whatsapp/assistant/manual/rules";
const QByteArray automaticPath = "/api/v1/channels/whatsapp/assistant/rules";

// One item as the list answer carries it. An empty template key is a rule that has no template
// yet, and the version given here must come back as "expected_version" when the rule is changed.
Json rule(const char *key, bool enabled, const char *templateKey, int version)
{
    return Json { { "rule_key", key }, { "enabled", enabled }, { "template_key", templateKey },
        { "version", version } };
}

class ReminderRulesTest : public test::PageTest {
protected:
    // Serve a set before opening its panel. A later call for the same set replaces the answer for
    // the reads that follow, which is how a test shows the panel a changed rule.
    void serve(bool manual, Json rules)
    {
        server_->route(
            "GET", manual ? manualPath : automaticPath, jsonReply(Json { { "items", std::move(rules) } }));
    }
    WhatsAppReminderRules &openRules(bool manual, std::vector<Json> templates = {})
    {
        // The raw records pass through templateRows first, so the tests also cover what that step
        // does with duplicate keys and missing titles.
        auto &panel = open<WhatsAppReminderRules>(manual, whatsapp::templateRows(templates));
        // Waits for a first row, so the served set must hold at least one rule; an empty one would
        // run into the timeout and fail here.
        EXPECT_TRUE(processUntil([&] { return panel.controller().rules().rowCount() > 0; }));
        return panel;
    }
    static QWidget *row(QWidget &panel, const QString &key)
    {
        // The object name ends in the key as the server sent it, unescaped: the rule "a/b" is
        // found as "whatsapp-rule-a/b".
        return panel.findChild<QWidget *>(QStringLiteral("whatsapp-rule-") + key);
    }
    static QCheckBox *toggle(QWidget &panel, const QString &key)
    {
        // Switches share one object name across the rows, so the row is found first and the switch
        // inside it. A row that does not exist gives null.
        QWidget *line = row(panel, key);
        return line ? line->findChild<QCheckBox *>(QStringLiteral("whatsapp-rule-switch")) : nullptr;
    }
    static QPushButton *edit(QWidget &panel, const QString &key)
    {
        QWidget *line = row(panel, key);
        // Null stands for a missing row as well as for a row drawn without the button; the role
        // test compares against it.
        return line ? line->findChild<QPushButton *>(QStringLiteral("whatsapp-rule-edit")) : nullptr;
    }
    static QString error(QWidget &panel)
    {
        auto *line = panel.findChild<QLabel *>(QStringLiteral("whatsapp-rules-error"));
        // A hidden label counts as no error, whatever text it still holds. isVisible() also needs
        // the whole panel to be shown.
        return line->isVisible() ? line->text() : QString();
    }
    // The change has ended: not busy, and its reload (when one follows) answered.
    void settled(WhatsAppReminderRules &panel)
    {
        // When nothing was sent the controller is idle already, so this serves the cases that
        // expect no request too.
        EXPECT_TRUE(processUntil([&] { return !panel.controller().busy(); }));
        test::settleWidgets();
    }
};

TEST_F(ReminderRulesTest, ASwitchSendsTheRuleWithTheTemplateItNeeds)
{
    // Neither record will do for an automatic rule: the first is a utility template but a draft,
    // the second is approved but for marketing.
    const std::vector<Json> noApproved { templateRecord("draft_one", "Draft", "draft", "utility"),
        templateRecord("promo", "Promo", "approved", "marketing") };
    const std::vector<Json> oneApproved { templateRecord("hearing_ok", "Hearing", "approved", "utility") };
    const struct {
        const char *name;
        bool manual;
        Json rule;
        bool on;
        std::vector<Json> templates;
        // The dialog's answer when one is expected to open; none cancels.
        std::optional<std::optional<QString>> chosen;
        // Without a value, no PUT may be sent at all.
        std::optional<Json> sent;
        QString error;
    } cases[] = {
        { "an automatic rule without a key and no approved utility template", false,
            rule("hearing_3d", false, "", 2), true, noApproved, std::nullopt, std::nullopt,
            QStringLiteral(
                "Approve a utility template first. Missing client-language templates never fall back.") },
        { "a manual rule without a key goes on with the ready template", true,
            rule("hearing_3d", false, "", 3), true, noApproved, std::nullopt,
            Json { { "expected_version", 3 }, { "enabled", true }, { "template_key", "" } }, {} },
        { "a rule switched off keeps its key and asks nothing", false,
            rule("hearing_3d", true, "hearing_ok", 5), false, {}, std::nullopt,
            Json { { "expected_version", 5 }, { "enabled", false }, { "template_key", "hearing_ok" } }, {} },
        { "an automatic rule without a key takes the chosen template", false,
            rule("hearing_3d", false, "", 1), true, oneApproved,
            std::optional<QString>(QStringLiteral("hearing_ok")),
            Json { { "expected_version", 1 }, { "enabled", true }, { "template_key", "hearing_ok" } }, {} },
        { "a dismissed choice sends nothing", false, rule("hearing_3d", false, "", 1), true, oneApproved,
            std::optional<QString>(), std::nullopt, {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        serve(c.manual, Json::array({ c.rule }));
        const QByteArray putPath = (c.manual ? manualPath : automaticPath) + "/hearing_3d";
        server_->route("PUT", putPath, jsonReply("{}"));
        auto &panel = openRules(c.manual, c.templates);
        const QByteArray setPath = c.manual ? manualPath : automaticPath;
        // Requests pile up over the cases, which share their paths, so each case compares with
        // counts of its own. They are taken after the panel has loaded, which keeps the opening
        // GET out of the difference.
        const size_t putsBefore = requestsTo(putPath, "PUT").size();
        const size_t loadsBefore = requestsTo(setPath, "GET").size();
        toggle(panel, QStringLiteral("hearing_3d"))->click();
        if (c.chosen) {
            QDialog *dialog = test::openedList(panel, "whatsapp-rule-template-dialog");
            ASSERT_NE(dialog, nullptr);
            // Takes off the outer optional; the inner one is the answer itself, and an empty one
            // dismisses the dialog.
            test::answer(dialog, *c.chosen);
        } else {
            // The widgets settle before the search, so a dialog that opens a little late is still
            // noticed.
            test::settleWidgets();
            EXPECT_EQ(panel.findChild<QDialog *>(QStringLiteral("whatsapp-rule-template-dialog")), nullptr);
        }
        settled(panel);
        const auto puts = requestsTo(putPath, "PUT");
        if (c.sent) {
            ASSERT_EQ(puts.size(), putsBefore + 1);
            EXPECT_EQ(test::bodyOf(puts.back()), *c.sent);
            // The set is loaded again after a change.
            EXPECT_EQ(requestsTo(setPath, "GET").size(), loadsBefore + 1);
        } else {
            EXPECT_EQ(puts.size(), putsBefore);
        }
        EXPECT_EQ(error(panel), c.error);
        closePage();
    }
}

TEST_F(ReminderRulesTest, EachSetOffersItsOwnTemplates)
{
    // "approved_a" comes twice: it must be offered once, under the later title "Renamed". The
    // record without a title is offered under its key, and the marketing template is offered in
    // neither set.
    const std::vector<Json> templates {
        templateRecord("approved_a", "First name", "approved", "utility"),
        templateRecord("draft_b", "Draft", "draft", "utility"),
        templateRecord("promo", "Promo", "approved", "marketing"),
        templateRecord("approved_a", "Renamed", "approved", "utility"),
        templateRecord("no_name", nullptr, "approved", "utility"),
    };
    const struct {
        bool manual;
        test::Offered offered;
    } cases[] = {
        // The manual set also takes utility templates Meta has not approved.
        { true, { { "approved_a", "Renamed" }, { "draft_b", "Draft" }, { "no_name", "no_name" } } },
        { false, { { "approved_a", "Renamed" }, { "no_name", "no_name" } } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.manual ? "manual" : "automatic");
        // The rule is switched on because a row that is off has no edit button to click.
        serve(c.manual, Json::array({ rule("payment_due", true, "approved_a", 1) }));
        auto &panel = openRules(c.manual, templates);
        edit(panel, QStringLiteral("payment_due"))->click();
        QDialog *dialog = test::openedList(panel, "whatsapp-rule-template-dialog");
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(test::offered(dialog), c.offered);
        test::answer(dialog, std::nullopt);
        closePage();
    }
}

// The dialog is open when its ground goes away. The answer may then not turn into a PUT, neither
// from a closed panel nor in the name of the user who signed in meanwhile.
TEST_F(ReminderRulesTest, AChoiceOutlivedByItsPanelOrItsUserSendsNothing)
{
    for (const bool close : { true, false }) {
        SCOPED_TRACE(close ? "the panel closes" : "another user signs in");
        // Signs in anew on each pass, so both start from the same user.
        signIn(officeUser());
        serve(false, Json::array({ rule("hearing_24h", false, "", 1) }));
        server_->route("PUT", automaticPath + "/hearing_24h", jsonReply("{}"));
        auto &panel = openRules(false, { templateRecord("ok", "OK", "approved", "utility") });
        toggle(panel, QStringLiteral("hearing_24h"))->click();
        QDialog *dialog = test::openedList(panel, "whatsapp-rule-template-dialog");
        ASSERT_NE(dialog, nullptr);
        if (close) {
            closePage();
        } else {
            // The new principal is an office owner as well, so a missing PUT cannot be put down to
            // a role that may not change rules.
            server_->route("GET", "/api/v1/auth/me", jsonReply(test::userPrincipal(8, "OFFICE_OWNER")));
            test::runToEnd(session_->restore());
            test::answer(dialog, QStringLiteral("ok"));
            settled(panel);
            closePage();
        }
        // Gives a late request time to go out before its absence is checked.
        test::settleWidgets();
        EXPECT_TRUE(requestsTo(automaticPath + "/hearing_24h", "PUT").empty());
    }
}

TEST_F(ReminderRulesTest, RuleKeysShowAsTitlesAndStayOnePathSegment)
{
    serve(true,
        Json::array({ rule("hearing_24h", true, "", 1), rule("x", true, "", 1), rule("a/b", true, "", 4) }));
    // Just the escaped path has an answer. Unescaped, the slash in "a/b" would split the key into
    // two path segments and name another resource.
    server_->route("PUT", manualPath + "/a%2Fb", jsonReply("{}"));
    auto &panel = openRules(true);
    const auto title = [&](const char *key) {
        return row(panel, QLatin1String(key))
            ->findChild<QLabel *>(QStringLiteral("whatsapp-rule-title"))
            ->text();
    };
    EXPECT_EQ(title("hearing_24h"), QStringLiteral("Hearing reminder · 24 hours"));
    // A key that fits no known reminder pattern is shown as it is.
    EXPECT_EQ(title("x"), QStringLiteral("x"));
    toggle(panel, QStringLiteral("a/b"))->click();
    settled(panel);
    EXPECT_EQ(requestsTo(manualPath + "/a%2Fb", "PUT").size(), 1u);
    EXPECT_TRUE(requestsTo(manualPath + "/a/b", "PUT").empty());
}

TEST_F(ReminderRulesTest, ARefusedChangeKeepsTheRowAndASuccessClearsTheError)
{
    serve(true, Json::array({ rule("hearing_3d", true, "", 7) }));
    // 409 with "stale_version" is the server's answer when the sent version, here 7, is no longer
    // the current one.
    server_->route("PUT", manualPath + "/hearing_3d", jsonReply(R"({"code":"stale_version"})", 409));
    auto &panel = openRules(true);
    toggle(panel, QStringLiteral("hearing_3d"))->click();
    settled(panel);
    EXPECT_EQ(error(panel), QStringLiteral("Rule was not changed; refresh and retry."));
    // A click flips a check box by itself, so finding it checked shows that the row was put back
    // to the unchanged rule.
    EXPECT_TRUE(toggle(panel, QStringLiteral("hearing_3d"))->isChecked());
    // A load alone leaves the error; the next change that succeeds clears it.
    panel.controller().load();
    // The opening read and this one make two; the refused change adds no read of its own.
    EXPECT_TRUE(processUntil([&] { return requestsTo(manualPath, "GET").size() == 2; }));
    test::settleWidgets();
    EXPECT_FALSE(error(panel).isEmpty());
    server_->route("PUT", manualPath + "/hearing_3d", jsonReply("{}"));
    // Served before the click, because the reload that follows a successful change must already
    // find the rule off at version 8.
    serve(true, Json::array({ rule("hearing_3d", false, "", 8) }));
    toggle(panel, QStringLiteral("hearing_3d"))->click();
    settled(panel);
    EXPECT_EQ(error(panel), QString());
    EXPECT_FALSE(toggle(panel, QStringLiteral("hearing_3d"))->isChecked());
}

TEST_F(ReminderRulesTest, OnlyOwnersChangeRules)
{
    const struct {
        const char *role;
        bool changes;
    } cases[] = { { "OFFICE_OWNER", true }, { "PLATFORM_OWNER", true }, { "LAWYER", false },
        { "SECRETARY", false } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.role);
        signIn(officeUser(Json::array(), c.role));
        // One rule on and one off, so that the missing edit button can be told apart: for
        // "hearing_3d" it depends on the role, for "payment_2d" on the rule being off.
        serve(true, Json::array({ rule("hearing_3d", true, "", 1), rule("payment_2d", false, "", 1) }));
        auto &panel = openRules(true);
        EXPECT_EQ(toggle(panel, QStringLiteral("hearing_3d"))->isEnabled(), c.changes);
        EXPECT_EQ(toggle(panel, QStringLiteral("payment_2d"))->isEnabled(), c.changes);
        // For other roles the switch stays in the row but is disabled, while the edit button is
        // not there at all.
        EXPECT_EQ(edit(panel, QStringLiteral("hearing_3d")) != nullptr, c.changes);
        // A rule that is off has no edit button for anyone.
        EXPECT_EQ(edit(panel, QStringLiteral("payment_2d")), nullptr);
        closePage();
    }
}

TEST_F(ReminderRulesTest, ArabicRulesReadRightToLeft)
{
    // Set before the panel is opened, since its texts and direction are checked as first drawn.
    language_ = "ar";
    serve(false, Json::array({ rule("payment_2d", false, "", 1) }));
    auto &panel = openRules(false);
    EXPECT_TRUE(test::laidOutRightToLeft(&panel));
    // Arabic has a dual, so "2d" is written as the single word for two days and not as a number
    // with a unit.
    EXPECT_EQ(row(panel, QStringLiteral("payment_2d"))
                  ->findChild<QLabel *>(QStringLiteral("whatsapp-rule-title"))
                  ->text(),
        QStringLiteral("تذكير القسط قبل يومين"));
}

} // namespace
} // namespace rarade
