// Pictures of the branch linking page for a person to look at: its sections filled, the separation
// plan, the agreement choice and a separation request, in Arabic and in English.
#include "app/branches/branch_grants.h"
#include "app/net/api/api_client.h"
#include "tests/branches/branch_linking_test_support.h"
#include "tests/office/shown_form.h"
#include "tests/support/screenshot_test.h"

#include <QToolButton>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// Saves pictures of the branch linking page and its dialogs, in Arabic and in English, for a
// person to judge. SetUp() routes the answers the pictures share, and each take function adds its
// own, opens the page, waits for its load, then starts one controller flow after another. Each
// flow stops at a dialog, which is found, saved and closed before the next flow begins. The
// assertions only make sure that a dialog is there to be saved; the look of a picture is not
// checked.
class BranchLinkingScreenshots : public test::ScreenshotTest {
protected:
    void SetUp() override
    {
        test::ScreenshotTest::SetUp();
        // A skip in the base SetUp() only returns from that function, so this one has to look for
        // itself before it goes on to the routes.
        if (IsSkipped()) {
            return;
        }
        // Captures the fixture and takes the body by value, so each call below can pass a
        // temporary record.
        const auto route
            = [this](const char *path, Json body) { server_->route("GET", path, jsonReply(body)); };
        route("/api/v1/auth/reauth-status", Json { { "recent", true }, { "valid_for_seconds", 60 } });
        // One branch has a name and the other only a legacy_label, so the picture shows both kinds
        // of record, with Arabic and Latin text side by side.
        route("/api/v1/branches/access",
            Json { { "can_manage", true },
                { "own_branches",
                    Json::array(
                        { Json { { "id", "b1" }, { "name", "الفرع الرئيسي - مسقط" }, { "serial", "00001" } },
                            Json { { "id", "b2" }, { "legacy_label", "Salalah branch" },
                                { "serial", "00002" } } }) } });
        // The first request has a title and may be activated. The second has neither, so its card
        // shows the fallback title and a disabled button.
        route("/api/v1/branches/link-requests",
            Json { { "items",
                Json::array({ Json { { "id", 7 }, { "display_name", "مكتب صحار للمحاماة" },
                                  { "lifecycle_state", "APPROVED" }, { "can_activate", true } },
                    Json { { "id", 8 }, { "lifecycle_state", "PENDING_APPROVAL" } } }) } });
        route("/api/v1/branches/links",
            Json { { "items",
                Json::array(
                    { Json { { "id", "l1" }, { "status", "ACTIVE" }, { "display_name", "Muscat and Nizwa" },
                        { "source_branch", Json { { "name", "Muscat" }, { "serial", "00001" } } },
                        { "target_branch", Json { { "name", "Nizwa" }, { "serial", "00017" } } } } }) } });
        route("/api/v1/governance/consents",
            Json { { "items",
                Json::array({ Json { { "id", "c1" }, { "purpose", "branch_finance_share" },
                    { "status", "PENDING_APPROVAL" } } }) } });
        route("/api/v1/branches/unlink-requests",
            Json {
                { "items", Json::array({ Json { { "id", "u9" }, { "lifecycle_state", "PREPARING" } } }) } });
        // The figures of the separation plan. The two sides differ in every count, so swapped
        // columns would be noticed in the picture.
        route("/api/v1/branches/links/l1/separation-preview",
            Json { { "manifest",
                       Json { { "branches",
                                  Json::array(
                                      { Json { { "serial", "00001" }, { "cases", 42 }, { "documents", 318 },
                                            { "tasks", 27 }, { "finance_claims", 0 } },
                                          Json { { "serial", "00017" }, { "cases", 9 }, { "documents", 61 },
                                              { "tasks", 4 }, { "finance_claims", 1 } } }) },
                           { "unresolved_disputes", 1 } } },
                { "create_proof", test::proofOf("branch_unlink") } });
        // The agreement offered in the agreement dialog here and in the agreement step of
        // takeRequests(), which routes no agreements of its own.
        route("/api/v1/governance/agreements",
            Json { { "items",
                Json::array({ Json { { "id", "v1" }, { "title", "اتفاقية فصل الفروع" }, { "version", 2 },
                    { "status", "REVIEWED" },
                    { "zeziv_review", Json { { "qualified_oman_review_attested", true } } },
                    { "text_hash", "9f2c41d0aa7e5b3c" },
                    { "text", "يحتفظ كل فرع بسجلاته الأصلية وملكيته." } } }) } });
        // Has a failure code, an expiry time and all three permissions at once, so one picture
        // covers the optional parts of this dialog.
        route("/api/v1/branches/unlink-requests/u9",
            Json { { "id", "u9" }, { "lifecycle_state", "PREPARING" }, { "last_failure_code", "timeout" },
                { "preparation_expires_at", "2026-03-05T05:07:59Z" }, { "can_resume", true },
                { "can_cancel", true }, { "can_rollback", true } });
        // The signed-in user holds the permission to manage branches, matching the access answer
        // routed above.
        signIn(officeUser(Json::array({ "branches.manage" })));
    }

    // The suffix keeps the two languages apart: "branch-linking-ar" and "branch-linking-en" are
    // separate pictures. The function returns void because the ASSERT macros need that in order to
    // leave it early.
    void takeAll(const char *language)
    {
        language_ = language;
        const QString suffix = QLatin1String("-") + QLatin1String(language);
        auto &page = open<BranchLinkingPage>(test::ScriptedGovernance::steps(test::branchGovernance()));
        // Tall enough for the filled sections to be seen together, since the picture takes in the
        // window and not what lies beyond a scroll area.
        page.window()->resize(1100, 1650);
        // A picture taken sooner would show the page still loading, with its sections empty.
        ASSERT_TRUE(processUntil([&] { return !page.controller().loading(); }));
        save(*page.window(), QStringLiteral("branch-linking") + suffix);

        BranchLinkingController &controller = page.controller();
        // An id and a status are enough here, because the plan's figures come from the preview
        // route for l1.
        const Json link { { "id", "l1" }, { "status", "ACTIVE" } };
        // The flow is left running: it waits for an answer from the dialog, which can only be
        // saved while it is open.
        controller.run(controller.unlink(link), [](const ApiFailure &) {});
        QDialog *plan = test::shownDialog("separationPlan");
        ASSERT_NE(plan, nullptr);
        save(*plan, QStringLiteral("branch-separation-plan") + suffix);
        // Rejecting answers the waiting flow with a refusal, so no separation is created and the
        // next dialog opens alone.
        plan->reject();

        // The controller is a parameter and not a capture. A coroutine keeps its parameters in its
        // own frame, while captures live in the lambda, a temporary that is gone by the time the
        // dialog is answered.
        controller.run(
            [](BranchLinkingController &c) -> Task<> {
                const auto chosen = co_await c.reviewedAgreement(
                    QStringLiteral("branch_unlink"), QStringLiteral("Nizwa · 00017"));
                (void)chosen;
            }(controller),
            [](const ApiFailure &) {});
        QDialog *agreement = test::shownDialog("branchAgreement");
        ASSERT_NE(agreement, nullptr);
        // The entry is opened first so that the picture includes what it hides when folded.
        agreement->findChild<QToolButton *>(QStringLiteral("expand"))->click();
        save(*agreement, QStringLiteral("branch-agreement") + suffix);
        agreement->reject();

        controller.run(controller.separationRequest(QStringLiteral("u9")), [](const ApiFailure &) {});
        QDialog *request = test::shownDialog("separationRequest");
        ASSERT_NE(request, nullptr);
        save(*request, QStringLiteral("branch-separation-request") + suffix);
        request->reject();
        closePage();
    }

    // The verify form, the request form of each ownership and a request's detail.
    void takeRequests(const char *language)
    {
        language_ = language;
        const QString suffix = QLatin1String("-") + QLatin1String(language);
        // The target is null, the state is only partly approved and nearly every action is
        // allowed, so the detail shows a missing side next to a full set of buttons.
        server_->route("GET", "/api/v1/branches/link-requests/7",
            jsonReply(Json { { "id", 7 }, { "display_name", "مكتب صحار للمحاماة" },
                { "lifecycle_state", "PARTIALLY_APPROVED" },
                { "source_branch", Json { { "name", "Muscat" }, { "serial", "00001" } } },
                { "target_branch", nullptr },
                { "requested_scopes", Json::array({ "administrative", "cases", "finance" }) },
                { "attempt_count", 2 }, { "last_failure_code", "timeout" },
                { "preparation_expires_at", "2026-03-05T05:07:59Z" },
                { "consent_requests",
                    Json::array({ Json { { "id", "c1" }, { "purpose", "branch_finance_share" },
                                      { "status", "PENDING_APPROVAL" } },
                        Json { { "id", "c2" }, { "purpose", "branch_link" }, { "status", "APPROVED" } } }) },
                { "can_submit", true }, { "can_activate", true }, { "can_resume", true },
                { "can_cancel", true }, { "can_rollback", true },
                { "rejection_proof", test::proofOf("reject") } }));
        auto &page = open<BranchLinkingPage>(test::ScriptedGovernance::steps(test::branchGovernance()));
        ASSERT_TRUE(processUntil([&] { return !page.controller().loading(); }));
        BranchLinkingController &controller = page.controller();
        // The ownership in the target's answer decides which request form follows, so the route is
        // replaced before each pass starts its flow.
        for (const char *ownership : { "other_owner", "same_owner" }) {
            server_->route("GET", "/api/v1/branches/link-target",
                jsonReply(
                    Json { { "name", "فرع صحار" }, { "serial", "00003" }, { "ownership", ownership } }));
            // The flow passes three dialogs in order: the form that verifies the serial, the
            // choice of agreement, and the request form that is the aim of this loop.
            controller.run(controller.createLink(), [](const ApiFailure &) {});
            EditDialog *verify = test::shownForm();
            ASSERT_NE(verify, nullptr);
            verify->controller().setText(0, QStringLiteral("00003"));
            // At this point the server has not yet been asked for the target, so the verify form
            // is the same for both ownerships and one picture is enough.
            if (QLatin1String(ownership) == QLatin1String("other_owner")) {
                save(*verify, QStringLiteral("branch-verify") + suffix);
            }
            test::saveForm(*verify);
            ASSERT_TRUE(test::chooseFirstAgreement());
            EditDialog *form = nullptr;
            // The verify form may still be the one shown, and it has a single field. Waiting for
            // more than one field makes sure that the request form is meant.
            ASSERT_TRUE(processUntil([&] {
                form = test::shownForm();
                return form && form->controller().fields().size() > 1;
            }));
            form->resize(640, 900);
            save(*form, QStringLiteral("branch-request-") + QLatin1String(ownership) + suffix);
            form->reject();
            // Waits until the form is gone, so that the next pass does not find this one when it
            // looks for its verify form.
            processUntil([&] { return !form->isVisible(); });
        }
        controller.run(controller.requestDetail(Json { { "id", 7 } }), [](const ApiFailure &) {});
        QDialog *detail = test::shownDialog("linkRequestDetail");
        ASSERT_NE(detail, nullptr);
        detail->resize(700, 820);
        save(*detail, QStringLiteral("branch-request-detail") + suffix);
        test::dismiss(detail);
        closePage();
    }

    // The disputes of a link and the form that records one.
    void takeDisputes(const char *language)
    {
        language_ = language;
        const QString suffix = QLatin1String("-") + QLatin1String(language);
        // The first dispute is open with its reason and a consent, the second is closed with its
        // details withheld, so both kinds of row appear.
        server_->route("GET", "/api/v1/branches/links/l1/disputes",
            jsonReply(Json { { "items",
                Json::array({ Json { { "id", "d1" }, { "status", "OPEN" },
                                  { "reason", "القضية مسجلة لدى فرع مسقط" },
                                  { "resolved_consent_id", "k1" } },
                    Json { { "id", "d2" }, { "status", "CLOSED" }, { "details_withheld", true } } }) } }));
        auto &page = open<BranchLinkingPage>(test::ScriptedGovernance::steps(test::branchGovernance()));
        ASSERT_TRUE(processUntil([&] { return !page.controller().loading(); }));
        BranchLinkingController &controller = page.controller();
        controller.run(controller.disputes(Json { { "id", "l1" } }), [](const ApiFailure &) {});
        QDialog *list = test::shownDialog("ownershipDisputes");
        ASSERT_NE(list, nullptr);
        save(*list, QStringLiteral("branch-disputes") + suffix);
        // Recording starts from a button in the list, so the list stays open beneath the form.
        list->findChild<QPushButton *>(QStringLiteral("recordDispute"))->click();
        EditDialog *form = test::shownForm();
        ASSERT_NE(form, nullptr);
        save(*form, QStringLiteral("branch-dispute-form") + suffix);
        form->reject();
        // Lets a load that may still be running end before the page is closed. The outcome is not
        // checked, as the pictures are already saved.
        processUntil([&] { return !page.controller().loading(); });
        closePage();
    }

    // A link's grants, the grant form and the chosen cases.
    void takeGrants(const char *language)
    {
        language_ = language;
        const QString suffix = QLatin1String("-") + QLatin1String(language);
        // One grant goes to a role for specific cases, the other to a single user for the whole
        // branch and is already revoked, so both forms of each column can be seen.
        server_->route("GET", "/api/v1/branches/links/l1/grants",
            jsonReply(Json { { "items",
                Json::array({ Json { { "id", "g1" }, { "role", "LAWYER" }, { "mode", "specific_cases" },
                                  { "actions", Json::array({ "read", "print" }) } },
                    Json { { "id", "g2" }, { "user_id", "u-9" }, { "mode", "branch_only" },
                        { "actions", Json::array({ "read" }) },
                        { "revoked_at", "2026-01-01T00:00:00Z" } } }) } }));
        auto &page = open<BranchLinkingPage>(test::ScriptedGovernance::steps(test::branchGovernance()));
        ASSERT_TRUE(processUntil([&] { return !page.controller().loading(); }));
        BranchLinkingController &controller = page.controller();
        // The source side carries the signed-in office's own id and the target another office's,
        // so the link has one side that is ours and one that is the partner's.
        const Json link { { "id", "l1" },
            { "source_branch",
                Json { { "id", "bs" }, { "serial", "00001" },
                    { "tenant_id", session_->api().office().toStdString() } } },
            { "target_branch", Json { { "id", "bt" }, { "serial", "00017" }, { "tenant_id", "nizwa" } } } };
        controller.run(controller.manageGrants(link), [](const ApiFailure &) {});
        QDialog *list = test::shownDialog("linkedCasePermissions");
        ASSERT_NE(list, nullptr);
        save(*list, QStringLiteral("branch-grants") + suffix);
        list->findChild<QPushButton *>(QStringLiteral("grantLinkedPermission"))->click();
        EditDialog *form = test::shownForm();
        ASSERT_NE(form, nullptr);
        // Enlarged before saving so that more of the long form fits in the picture.
        form->resize(640, 900);
        save(*form, QStringLiteral("branch-grant-form") + suffix);
        form->reject();
        // The dialog is built directly and filled with add(), without going through the grant form
        // and a search. show() returns at once, so it can be saved and hidden in the lines below.
        OwnCasesDialog cases(page.controller().context());
        cases.add(Json { { "id", "c1" }, { "name", "قضية إيجار 2026/14" },
            { "client", Json { { "name", "ليلى الحارثي" } } } });
        // This case has no client, next to one that has, so the row is also seen without that
        // part.
        cases.add(Json { { "id", "c2" }, { "name", "Commercial claim 118" } });
        cases.show();
        save(cases, QStringLiteral("branch-chosen-cases") + suffix);
        cases.hide();
        closePage();
    }
};

// Each language is a test of its own: SetUp() runs again before it, and a failed assertion in one
// language does not cost the pictures of the other.
TEST_F(BranchLinkingScreenshots, InArabic)
{
    takeAll("ar");
}

TEST_F(BranchLinkingScreenshots, InEnglish)
{
    takeAll("en");
}

// Separate from the main pictures, so the request routes and the replaced link target are set only
// in the tests that need them.
TEST_F(BranchLinkingScreenshots, LinkRequestsInArabic)
{
    takeRequests("ar");
}

TEST_F(BranchLinkingScreenshots, LinkRequestsInEnglish)
{
    takeRequests("en");
}

// Covers the three grant pictures: the list, the form and the chosen cases.
TEST_F(BranchLinkingScreenshots, GrantsInArabic)
{
    takeGrants("ar");
}

TEST_F(BranchLinkingScreenshots, GrantsInEnglish)
{
    takeGrants("en");
}

// Ends with the dispute form rejected, so no dispute is posted and the fake server needs no route
// for one.
TEST_F(BranchLinkingScreenshots, DisputesInArabic)
{
    takeDisputes("ar");
}

TEST_F(BranchLinkingScreenshots, DisputesInEnglish)
{
    takeDisputes("en");
}

} // namespace
} // namespace rarade
