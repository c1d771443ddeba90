/*
 * Drives the rules page through its own widgets against a test server, checking both what the
 * cards show and what is posted. SetUp signs in and routes the answers first, because openPage
 * loads the list at once and waits for it. The helpers then read the visible cards or click
 * through to an EditDialog, whose controller fills and saves the form. A saved form makes the page
 * read the list again, so the tests count GET requests before saving and wait for one more. The
 * page pointer is shared, so openPage has to run before the helpers that use it.
 */
#include "app/cases/zeziv_deadlines_page.h"
#include "app/ui/forms/edit_dialog.h"
#include "tests/cases/distribution_test_support.h"
#include "tests/modules/act_form_driving.h"
#include "tests/support/edit_dialog_fields.h"

#include <gtest/gtest.h>

#include <QPushButton>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

const QByteArray kRules = "/api/v1/office/zeziv-deadlines";

// The status is Json rather than text so that a rule can carry null. Version 4 comes back as
// expected_version when a rule is approved or suspended.
Json rule(const char *id, Json status, int version = 4)
{
    return Json { { "id", id }, { "version", version }, { "status", std::move(status) },
        { "name", std::string("Rule ") + id }, { "period_days", 30 }, { "field", "civil" },
        { "stage", "appeal" }, { "source_title", "Civil Procedure Law" }, { "source_article", "207" },
        { "exceptions", "None" } };
}

// The permissions stay the same for both roles used here, so a difference on the page comes from
// the role.
Json principal(const char *role)
{
    Json out = Json::object();
    out["user"] = Json { { "id", 7 }, { "role", role }, { "name", "Salma" } };
    out["permissions"] = Json::array({ "cases.read" });
    return out;
}

class LegalPeriodsTest : public test::PageTest {
protected:
    void SetUp() override
    {
        signIn(principal("OFFICE_OWNER"));
        // One active rule, one draft and one with a null status; the null one has to read like the
        // draft.
        serveRules(Json {
            { "items", Json::array({ rule("r1", "ACTIVE"), rule("r2", "DRAFT"), rule("r3", nullptr) }) } });
        // With no recent sign-in on record, saving an approval has to post the password to reauth
        // first.
        server_->route("GET", "/api/v1/auth/reauth-status", jsonReply(R"({"recent": false})"));
        server_->route("POST", "/api/v1/auth/reauth", jsonReply(R"({"ok": true})"));
        server_->route("POST", kRules, jsonReply("{}"));
    }
    // A later call replaces the earlier answer, which lets a test change what the next reload
    // receives.
    void serveRules(const Json &answer) { server_->route("GET", kRules, jsonReply(answer)); }
    ZezivDeadlinesPage &openPage()
    {
        // The pointer is set before settle, whose wait reads the controller through it.
        page_ = &open<ZezivDeadlinesPage>();
        settle();
        return *page_;
    }
    void settle()
    {
        EXPECT_TRUE(processUntil([this] { return !page_->controller().loading(); }));
        // The condition is never true, so this runs the event loop for the full 5 ms and lets the
        // widgets catch up with the loaded data. The timeout is expected and its result ignored.
        processUntil([] { return false; }, std::chrono::milliseconds(5));
    }
    std::vector<QWidget *> cards() const
    {
        std::vector<QWidget *> out;
        for (QWidget *card : page_->rulesBox()->findChildren<QWidget *>(QStringLiteral("rule"))) {
            // Hidden cards are skipped. The check is relative to the page, so it does not depend
            // on the page itself being on screen.
            if (card->isVisibleTo(page_)) {
                out.push_back(card);
            }
        }
        return out;
    }
    QStringList states() const
    {
        QStringList out;
        for (QWidget *card : cards()) {
            out << card->findChild<QLabel *>(QStringLiteral("ruleState"))->text();
        }
        return out;
    }
    // Opens the draft choice and picks the option at index (0: manual entry).
    EditDialog *draft(int index)
    {
        // The add button exists for the owner alone, so this helper needs an owner's page. A null
        // result means a window did not appear.
        page_->addButton()->click();
        QDialog *choice = test::shownWindow<QDialog>("draftChoice");
        if (!choice) {
            return nullptr;
        }
        const auto options = choice->findChildren<QPushButton *>(QStringLiteral("draft"));
        EXPECT_EQ(options.size(), 15);
        options.at(index)->click();
        return test::shownWindow<EditDialog>();
    }
    QString field(EditDialog &form, const char *key) const
    {
        return form.controller().text(test::fieldIndex(form, key));
    }

    ZezivDeadlinesPage *page_ = nullptr;
};

TEST_F(LegalPeriodsTest, OnlyTheOwnerChangesRules)
{
    openPage();
    EXPECT_EQ(states(), test::list({ "Active", "Not active", "Not active" }));
    QStringList changes;
    for (QWidget *card : cards()) {
        changes << card->findChild<QPushButton *>(QStringLiteral("change"))->text();
    }
    EXPECT_EQ(changes, test::list({ "Suspend", "Approve", "Approve" }));
    EXPECT_NE(page_->addButton(), nullptr);

    // The page is closed and opened again so that it is built for the second role.
    closePage();
    signIn(principal("LAWYER"));
    openPage();
    EXPECT_EQ(states(), test::list({ "Active", "Not active", "Not active" }));
    // For a lawyer the buttons are absent, not just disabled, while the rules stay readable.
    EXPECT_EQ(page_->addButton(), nullptr);
    EXPECT_EQ(page_->findChild<QPushButton *>(QStringLiteral("change")), nullptr);
    const auto lines = cards()[0]->findChildren<QLabel *>(QStringLiteral("ruleLine"));
    EXPECT_EQ(lines[0]->text(), QStringLiteral("30 Days · civil · appeal"));
    EXPECT_EQ(lines[1]->text(), QStringLiteral("Civil Procedure Law · 207"));
}

TEST_F(LegalPeriodsTest, DraftsPresetTheRuleForm)
{
    struct Case {
        int option;
        const char *code;
        const char *type;
        const char *stage;
        const char *days;
        const char *trigger;
    };
    // Manual entry leaves the fields empty except the trigger, which still starts at
    // judgment_issued. Option 13 differs in the trigger too: its 7 days go with the inclusive
    // kind.
    const Case cases[] = {
        { 0, "", "", "", "", "judgment_issued" },
        { 9, "civil_appeal", "civil", "appeal", "30", "judgment_issued" },
        { 13, "execution_dispute_appeal", "execution_dispute", "appeal", "7", "judgment_issued_inclusive" },
    };
    openPage();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.option);
        EditDialog *form = draft(c.option);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(test::fieldKeys(*form),
            test::list({ "code", "name", "field", "stage", "period_days", "trigger_kind", "source_title",
                "source_article", "source_url", "exceptions" }));
        EXPECT_EQ(field(*form, "code"), QLatin1String(c.code));
        EXPECT_EQ(field(*form, "name"), QString());
        EXPECT_EQ(field(*form, "field"), QLatin1String(c.type));
        EXPECT_EQ(field(*form, "stage"), QLatin1String(c.stage));
        EXPECT_EQ(field(*form, "period_days"), QLatin1String(c.days));
        EXPECT_EQ(field(*form, "trigger_kind"), QLatin1String(c.trigger));
        // The pointer turns null once the dialog is destroyed. Waiting for that keeps the next
        // pass from finding the old form instead of its own.
        const QPointer<EditDialog> closing(form);
        form->reject();
        ASSERT_TRUE(processUntil([&] { return closing.isNull(); }));
        settle();
    }
    page_->addButton()->click();
    QDialog *choice = test::shownWindow<QDialog>("draftChoice");
    ASSERT_NE(choice, nullptr);
    // The Arabic name stands between U+2068 and U+2069, a first-strong isolate and its end, so its
    // direction does not reorder the days that follow.
    EXPECT_EQ(choice->findChildren<QPushButton *>(QStringLiteral("draft")).at(1)->text(),
        QChar(0x2068) + QString::fromUtf8("الاستثمار · استئناف") + QChar(0x2069)
            + QStringLiteral(" · 15 days"));
    choice->reject();
}

TEST_F(LegalPeriodsTest, DaysMustBeAWholeNumberSentAsANumber)
{
    openPage();
    EditDialog *form = draft(9);
    ASSERT_NE(form, nullptr);
    // Draft 9 presets the other five fields. With these filled in, the number of days is the one
    // thing left to refuse.
    for (const char *key : { "name", "source_title", "source_article", "source_url", "exceptions" }) {
        form->controller().setText(test::fieldIndex(*form, key), QStringLiteral("x"));
    }
    for (const char *refused : { "30.5", "-1" }) {
        SCOPED_TRACE(refused);
        form->controller().setText(test::fieldIndex(*form, "period_days"), QLatin1String(refused));
        form->controller().save();
        // A refused save gives nothing to wait for, so the loop runs for 20 ms to give a wrongly
        // sent request time to arrive.
        processUntil([] { return false; }, std::chrono::milliseconds(20));
        EXPECT_TRUE(form->controller().fieldError(test::fieldIndex(*form, "period_days")).has_value());
        EXPECT_TRUE(requestsTo(kRules, "POST").empty());
    }
    const size_t reads = requestsTo(kRules, "GET").size();
    form->controller().setText(test::fieldIndex(*form, "period_days"), QStringLiteral("30"));
    form->controller().save();
    ASSERT_TRUE(processUntil([&] { return requestsTo(kRules, "GET").size() == reads + 1; }))
        << "the page reloads when the form closes";
    const auto posts = requestsTo(kRules, "POST");
    ASSERT_EQ(posts.size(), 1u);
    const Json body = json::parse(posts[0].body);
    // Compared as Json, so the text "30" would fail where the number 30 passes.
    EXPECT_EQ(*json::find(body, "period_days"), Json(30));
    EXPECT_EQ(json::text(body, "code"), QStringLiteral("civil_appeal"));
    EXPECT_TRUE(posts[0].header("Idempotency-Key").has_value());
}

TEST_F(LegalPeriodsTest, ApproveAndSuspendSendTheVersionAfterThePassword)
{
    struct Case {
        int card;
        QByteArray path;
        const char *title;
    };
    // The indexes follow SetUp's order: card 1 is the draft r2 and card 0 the active r1. The list
    // answer does not change after the first approval, so both cards keep their place and button.
    const Case cases[] = {
        { 1, kRules + "/r2/activate", "Approve" },
        { 0, kRules + "/r1/suspend", "Suspend" },
    };
    openPage();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        server_->route("POST", c.path, jsonReply("{}"));
        cards()[size_t(c.card)]->findChild<QPushButton *>(QStringLiteral("change"))->click();
        auto *form = test::shownWindow<EditDialog>();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), QLatin1String(c.title));
        form->controller().setText(test::fieldIndex(*form, "reason"), QStringLiteral("Checked the text"));
        form->controller().setPassword(QStringLiteral("secret"));
        const size_t reads = requestsTo(kRules, "GET").size();
        form->controller().save();
        ASSERT_TRUE(processUntil([&] { return requestsTo(kRules, "GET").size() == reads + 1; }));
        // The counted request shows that the reload began; its answer still has to reach the cards
        // before the next pass clicks one.
        settle();
        const auto posts = requestsTo(c.path, "POST");
        ASSERT_EQ(posts.size(), 1u);
        // The whole body is compared, so the password must not appear in it.
        EXPECT_EQ(
            json::parse(posts[0].body), Json::parse(R"({"expected_version":4,"reason":"Checked the text"})"));
        EXPECT_FALSE(requestsTo("/api/v1/auth/reauth", "POST").empty());
    }
}

TEST_F(LegalPeriodsTest, AnswersOfTheWrongShape)
{
    // An object without items counts as an empty list, not as an error.
    serveRules(Json::object());
    openPage();
    EXPECT_TRUE(cards().empty());
    EXPECT_FALSE(page_->controller().error());

    serveRules(Json { { "items", Json::array({ rule("r1", "ACTIVE") }) } });
    page_->controller().reload();
    settle();
    // A bare array is refused. The card from the reload before stays, so r1 is still shown beside
    // the error and r9 does not appear.
    serveRules(Json::array({ rule("r9", "ACTIVE") }));
    page_->controller().reload();
    settle();
    EXPECT_EQ(page_->controller().error(),
        QStringLiteral("The office server returned an invalid response. Refresh or contact support."));
    EXPECT_EQ(cards().size(), 1u);
    EXPECT_EQ(
        cards()[0]->findChild<QLabel *>(QStringLiteral("ruleTitle"))->text(), QStringLiteral("Rule r1"));
}

TEST_F(LegalPeriodsTest, ArabicLaysOutRightToLeft)
{
    // The language is set before the page opens, so the page is built in it.
    language_ = "ar";
    openPage();
    EXPECT_TRUE(test::laidOutRightToLeft(page_));
    EXPECT_EQ(states().front(), QString::fromUtf8("معتمد"));
}

} // namespace
} // namespace rarade
