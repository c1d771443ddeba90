// The client portal and the fee claim editor as the program registers them: the portal pushed by
// name for a client, and the finance module's "New fee claim" reaching the registered editor, whose
// claim goes to the server unchanged after the preview and password.
#include "app/clients/pages/client_portal_page.h"
#include "app/clients/pages/fee_claim_editor.h"
#include "app/modules/module_page.h"
#include "app/registry/application_pages.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/page/not_in_this_build_page.h"
#include "tests/modules/act_form_driving.h"
#include "tests/shell/shell_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

class RegisteredClientPortal : public test::ShellTest {
protected:
    void SetUp() override
    {
        test::ShellTest::SetUp();
        registerApplicationPages(pages_);
        // One empty list page serves the three finance lists, so the module can finish loading
        // with no rows.
        const Json empty { { "items", Json::array() }, { "total", 0 } };
        for (const char *path :
            { "/api/v1/finance/ledger", "/api/v1/finance/claims", "/api/v1/finance/court-fees" }) {
            server_->route("GET", path, jsonReply(empty));
        }
        server_->route(
            "GET", "/api/v1/finance/summary", jsonReply(R"({"total_amount": "0", "received": "0"})"));
        // Reports a recent password check.
        server_->route(
            "GET", "/api/v1/auth/reauth-status", jsonReply(R"({"recent": true, "valid_for_seconds": 60})"));
        server_->route("POST", "/api/v1/finance/claims", jsonReply(R"({"id": "c9"})"));
    }
    // Signs in, opens a new shell and returns its finance page once loaded. Each call replaces the
    // shell, so a page from an earlier call must not be kept.
    ModulePage *finance()
    {
        signIn(officeUser(test::permissions("finance.read finance.write")));
        MainShell &shell = openShell();
        shell.choose(QStringLiteral("finance"));
        ModulePage *page = nullptr;
        // EXPECT is used because ASSERT returns without a value and can't stand in a function that
        // returns a pointer; callers check for null themselves.
        EXPECT_TRUE(processUntil([&] {
            page = shown<ModulePage>(QStringLiteral("ModulePage"));
            return page && !page->state().loading();
        }));
        return page;
    }
};

TEST_F(RegisteredClientPortal, ThePortalOpensByNameForItsClient)
{
    // The slash in "k/7" must reach the server as "%2F"; sent bare, it would split the id into two
    // path segments and miss this route.
    server_->route("GET", "/api/v1/clients/k%2F7/portal", jsonReply(R"({"enabled": true})"));
    server_->route("GET", "/api/v1/documents", jsonReply(R"({"items": [], "total": 0})"));
    MainShell &shell = openShell();
    launch(&shell,
        untilPopped(shell.pushNamed(QStringLiteral("ClientPortalPage"), Json { { "client_id", "k/7" } })),
        [](const ApiFailure &) {});
    ClientPortalPage *page = nullptr;
    ASSERT_TRUE(processUntil([&] {
        page = shell.findChild<ClientPortalPage *>();
        return page && !page->controller().loading();
    }));
    EXPECT_EQ(requestsTo("/api/v1/clients/k%2F7/portal", "GET").size(), 1u);
    EXPECT_FALSE(page->controller().errorText());
}

TEST_F(RegisteredClientPortal, NewFeeClaimOpensTheRegisteredEditorAndPostsItsClaim)
{
    // bar picks which of the two buttons is pressed, and review whether the claim is carried
    // through or the editor is cancelled.
    struct Row {
        const char *name;
        bool bar;
        bool review;
    };
    const Row rows[] = {
        { "the bar's row, reviewed", true, true },
        { "the body's button, reviewed", false, true },
        { "the body's button, cancelled", false, false },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ModulePage *page = finance();
        ASSERT_NE(page, nullptr);
        // Posts add up over the rows, so each row compares with its own starting count: the first
        // goes from 0 to 1, the second from 1 to 2, and the cancelled one must stay at 2.
        const size_t posts = requestsTo("/api/v1/finance/claims", "POST").size();
        QPushButton *open = nullptr;
        for (auto *button :
            page->findChildren<QPushButton *>(QLatin1String(row.bar ? "action-newClaim" : "newClaim"))) {
            // More than one button can carry the name, and a hidden one can't be clicked, so the
            // last one visible within the page is taken.
            if (button->isVisibleTo(page)) {
                open = button;
            }
        }
        ASSERT_NE(open, nullptr);
        QTest::mouseClick(open, Qt::LeftButton);
        auto *editor = test::shownWindow<FeeClaimEditor>();
        ASSERT_NE(editor, nullptr);
        EXPECT_FALSE(page->window()->findChild<NotInThisBuildPage *>());
        if (!row.review) {
            editor->reject();
            // Pending work runs first, so a post wrongly sent on cancelling would be recorded
            // before the count is compared.
            settle();
            EXPECT_EQ(requestsTo("/api/v1/finance/claims", "POST").size(), posts);
            window_.reset();
            continue;
        }
        FeeClaimController &claim = editor->controller();
        // The fields are filled through the controller instead of by typing; only the review
        // button is really clicked.
        claim.setCase(Json { { "id", "c1" }, { "title", "Lease" } });
        claim.setDate(QDate(2026, 3, 5));
        claim.setText(FeeClaimController::description, QStringLiteral("Lease"));
        claim.setText(FeeClaimController::total, QStringLiteral("250"));
        claim.setText(FeeClaimController::notes, QStringLiteral("Agreed fee"));
        QTest::mouseClick(editor->findChild<QPushButton *>(QStringLiteral("review")), Qt::LeftButton);
        EditDialog *confirm = test::shownWindow<EditDialog>();
        ASSERT_NE(confirm, nullptr);
        EXPECT_TRUE(confirm->controller().options().sensitive);
        // No field values are passed: the confirmation is saved as it opened.
        ASSERT_TRUE(test::saveForm(confirm, {}));
        ASSERT_TRUE(
            processUntil([&] { return requestsTo("/api/v1/finance/claims", "POST").size() == posts + 1; }));
        // Compared byte for byte, so key order and number format count too. The total "250" is
        // sent as "250.000", the upfront amount that was never set as "0.000", and the notes
        // travel under "reason".
        EXPECT_EQ(requestsTo("/api/v1/finance/claims", "POST").back().body,
            QByteArray(R"({"case_id":"c1","title":"Lease","total_amount":"250.000","upfront_amount":"0.000",)"
                       R"("due_date":"2026-03-05","reason":"Agreed fee"})"));
        // The window goes before the next row, whose call to finance() opens a new one.
        window_.reset();
    }
}

TEST_F(RegisteredClientPortal, ASavedHearingDecisionOffersItsPicture)
{
    signIn(officeUser(test::permissions("sessions.write")));
    // An empty object is enough of an answer for the decision to count as saved.
    server_->route("POST", "/api/v1/sessions/h1/decision", jsonReply("{}"));
    server_->route("POST", "/api/v1/auth/reauth", jsonReply(R"({"ok": true})"));
    MainShell &shell = openShell();
    const Json hearing { { "id", "h1" }, { "status", "scheduled" },
        { "scheduled_at", "2026-01-05T06:00:00Z" } };
    launch(&shell,
        untilPopped(
            shell.pushNamed(QStringLiteral("pages.sessionDecision"), Json { { "session", hearing } })),
        [](const ApiFailure &) {});
    EditDialog *form = test::shownWindow<EditDialog>();
    ASSERT_NE(form, nullptr);
    // Saves a dismissed hearing with no next session; the question about sharing is expected only
    // after this save succeeds.
    ASSERT_TRUE(test::saveForm(form,
        { { QStringLiteral("decision"), QStringLiteral("Dismissed") },
            { QStringLiteral("outcome"), QStringLiteral("dismissed") },
            { QStringLiteral("next_session_choice"), QStringLiteral("none") } }));
    // Found by object name, since the type alone, a plain QDialog, would also fit other dialogs.
    auto *question = test::shownWindow<QDialog>("decisionShareQuestion");
    ASSERT_NE(question, nullptr);
    // Declining closes the question, and settling lets the work that waited on the answer run
    // before the fixture is torn down.
    question->reject();
    settle();
}

} // namespace
} // namespace rarade
