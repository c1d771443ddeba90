// What linked branches share by grant: the list of a link's grants, the form that shapes a grant
// for an own branch, the chosen cases, the binding and the proof before the grant, and revoking.
#include "app/branches/branch_grants.h"
#include "app/net/api/api_client.h"
#include "app/ui/kit/scoped_permission_legend.h"
#include "tests/branches/branch_linking_test_support.h"
#include "tests/office/shown_form.h"
#include "tests/support/edit_dialog_fields.h"

#include <QLabel>
#include <QToolButton>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// Serves both the list (GET) and the creation (POST), so counts on this path name the method.
constexpr const char *grantsPath = "/api/v1/branches/links/l1/grants";
// Asked before the grant is sent. Its reply gives the purpose, request id and scope hash with
// which the user is then asked for a proof.
constexpr const char *bindingPath = "/api/v1/branches/links/l1/grants/mfa-binding";

class BranchGrantsTest : public test::BranchLinkingTest {
protected:
    void SetUp() override
    {
        BranchLinkingTest::SetUp();
        // The routes stand before show(), so whatever the page reads on opening finds them. Tests
        // that need other replies replace a route later.
        server_->route("GET", grantsPath, jsonReply(R"({"items":[]})"));
        server_->route(
            "POST", bindingPath, jsonReply(R"({"purpose":"grant","request_id":"g-req","scope_hash":"gh"})"));
        server_->route("POST", grantsPath, jsonReply("{}"));
        show();
        // A branch counts as own when its tenant_id equals this value, so it is taken from the
        // signed-in session and not written as a constant.
        office_ = session_->api().office().toStdString();
    }
    // The branch ids and serials are fixed; a test varies the two tenants alone, and these decide
    // which side of the link belongs to the office.
    Json link(const std::string &source, const std::string &target) const
    {
        return Json { { "id", "l1" }, { "status", "ACTIVE" },
            { "source_branch", Json { { "id", "bs" }, { "serial", "00001" }, { "tenant_id", source } } },
            { "target_branch", Json { { "id", "bt" }, { "serial", "00017" }, { "tenant_id", target } } } };
    }
    // Opens the grant form for a link whose source is own.
    EditDialog *form()
    {
        // The flow is started and not run to its end, as it stays open for as long as the form
        // does.
        startFlow(controller().createGrant(link(office_, "elsewhere")));
        return test::shownForm();
    }
    // Finds the field by its key, so a change in the order of the fields does not break callers.
    // Values are passed as text, a switch's "false" included.
    static void choose(EditDialog &form, const char *key, const char *value)
    {
        form.controller().choose(test::fieldIndex(form, key), QString::fromLatin1(value));
    }
    // Saves the form and waits for the grant to be sent.
    void sendGrant(EditDialog &form)
    {
        // Counted before the save, so the wait also works for a second or third grant in one test.
        // If no grant goes out the wait just ends, and the caller's own checks fail.
        const size_t sent = requestsTo(grantsPath, "POST").size();
        choose(form, "grantee_branch_id", "bt");
        test::saveForm(form);
        processUntil([&] { return requestsTo(grantsPath, "POST").size() > sent; });
    }

    std::string office_;
};

TEST_F(BranchGrantsTest, TheListShowsEachGrantAndRevokesOnlyOnesInForce)
{
    // Stands in as a user id. The title must show these characters as they are; a label that took
    // them as rich text would hide the tags and could try to load the image.
    const char *markup = "<b>x</b><img src=\"https://example.invalid/a.png\">";
    // The four grants cover a user, a role, neither of the two, and markup as the user. g3 also
    // has an unknown mode and is already revoked, and g2 holds an unknown action.
    server_->route("GET", grantsPath,
        jsonReply(Json { { "items",
            Json::array({ Json { { "id", "g1" }, { "user_id", "u-9" }, { "mode", "specific_cases" } },
                Json { { "id", "g2" }, { "role", "HR" }, { "mode", "branch_only" },
                    { "actions", Json::array({ "read", "zz" }) } },
                Json { { "id", "g3" }, { "mode", "odd" }, { "revoked_at", "2026-01-01T00:00:00Z" } },
                Json { { "id", "g4" }, { "user_id", markup }, { "mode", "all_linked" } } }) } }));
    startFlow(controller().manageGrants(link(office_, "elsewhere")));
    QDialog *dialog = test::shownDialog("linkedCasePermissions");
    ASSERT_NE(dialog, nullptr);
    const auto cards = dialog->findChildren<QWidget *>(QStringLiteral("grant"));
    ASSERT_EQ(cards.size(), 4);
    struct Case {
        QString title;
        const char *actions;
        bool revocable;
    };
    // The fallbacks show in two rows: with neither user nor role the title says "Role", the mode
    // "odd" reads "Case access scope", and the action "zz" reads "Approval scope" instead of its
    // raw code.
    const Case cases[] = {
        { QStringLiteral("u-9 · Specific cases"), "", true },
        { QStringLiteral("HR · Own branch only (cross-branch access off)"), "View · Approval scope", true },
        { QStringLiteral("Role · Case access scope"), "", false },
        { QString::fromUtf8(markup) + QStringLiteral(" · All approved linked cases"), "", true },
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        QLabel *title = cards[i]->findChild<QLabel *>(QStringLiteral("grantTitle"));
        EXPECT_EQ(title->text(), cases[i].title);
        EXPECT_EQ(title->textFormat(), Qt::PlainText);
        EXPECT_EQ(cards[i]->findChild<QLabel *>(QStringLiteral("grantActions"))->text(),
            QString::fromUtf8(cases[i].actions));
        QToolButton *revoke = cards[i]->findChild<QToolButton *>(QStringLiteral("revokeGrant"));
        // A revoked grant has no revoke button at all, as opposed to a disabled one.
        EXPECT_EQ(revoke != nullptr, cases[i].revocable);
        if (revoke) {
            EXPECT_EQ(revoke->toolTip(), QStringLiteral("Revoke access"));
        }
    }
    EXPECT_EQ(dialog->findChildren<PermissionChip *>().size(), 4);
    test::dismiss(dialog);

    server_->route("GET", grantsPath, jsonReply(R"({"detail":"down"})", 503));
    notices_.clear();
    // Here the flow ends by itself, so it is run to its end: the failed read gives one notice and
    // no dialog opens.
    runFlow(controller().manageGrants(link(office_, "elsewhere")));
    EXPECT_EQ(notices_.size(), 1);
    EXPECT_EQ(test::findDialog("linkedCasePermissions"), nullptr);
}

TEST_F(BranchGrantsTest, OnlyAnOwnBranchsRecordsCanBeGranted)
{
    // With neither branch belonging to the office the flow stops at a notice, before a form opens
    // or a binding is requested.
    runFlow(controller().createGrant(link("other-1", "other-2")));
    EXPECT_EQ(notices_, QStringList { QStringLiteral("You do not have permission for this action.") });
    EXPECT_TRUE(requestsTo(bindingPath).empty());
    struct Case {
        const char *name;
        bool sourceOwn;
        bool targetOwn;
        // Pairs of branch id and serial: the id is the value sent, the serial is what the user
        // reads.
        url::QueryItems offered;
    };
    const Case cases[] = {
        { "both own", true, true,
            { { QStringLiteral("bs"), QStringLiteral("00001") },
                { QStringLiteral("bt"), QStringLiteral("00017") } } },
        { "only the target", false, true, { { QStringLiteral("bt"), QStringLiteral("00017") } } },
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        startFlow(
            controller().createGrant(link(row.sourceOwn ? office_ : "x", row.targetOwn ? office_ : "y")));
        // The pointer turns null when the dialog is deleted, so the wait after the reject can test
        // it in either case.
        QPointer<EditDialog> dialog = test::shownForm();
        ASSERT_TRUE(dialog);
        // Field 0 is target_branch_id, the branch whose records are shared. It offers own branches
        // only and starts on the first of them.
        EXPECT_EQ(dialog->controller().fields()[0].options, row.offered);
        EXPECT_EQ(dialog->controller().text(0), row.offered.front().first);
        dialog->reject();
        // The old form must be gone before the next row looks for a shown one, or it could be
        // handed the form of this row.
        processUntil([&] { return !dialog || !dialog->isVisible(); });
    }
}

TEST_F(BranchGrantsTest, TheFormShapesTheGrantBodyByRecipientKindActionsAndMode)
{
    EditDialog *first = form();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->controller().options().sensitive);
    // Just the first seven keys are compared; the fields after them, such as action_read, are
    // reached by key elsewhere in this test.
    EXPECT_EQ(test::fieldKeys(*first).mid(0, 7),
        (QStringList { QStringLiteral("target_branch_id"), QStringLiteral("grantee_branch_id"),
            QStringLiteral("recipient_kind"), QStringLiteral("user_id"), QStringLiteral("role"),
            QStringLiteral("mode"), QStringLiteral("resource") }));
    // The field holds the key of its label, not the text; the next line resolves that key to what
    // the user reads.
    EXPECT_EQ(first->controller().fields()[2].label, QStringLiteral("grantRecipientKind"));
    EXPECT_EQ(context().strings()(QStringLiteral("grantRecipientKind")), QStringLiteral("Recipient type"));
    // A user picked, but the kind left at "role": the role goes, the user does not.
    first->controller().pick(
        test::fieldIndex(*first, "user_id"), QStringLiteral("u-1"), QStringLiteral("Laila"));
    sendGrant(*first);
    Json body = bodyOf(grantsPath);
    // Neither the role nor the actions were touched, so LAWYER and "read" are the form's starting
    // values.
    EXPECT_EQ(body.value("role", ""), "LAWYER");
    EXPECT_FALSE(body.contains("user_id"));
    EXPECT_FALSE(body.contains("recipient_kind"));
    EXPECT_EQ(json::compact(body.at("actions")), QByteArray(R"(["read"])"));
    EXPECT_EQ(json::compact(body.at("case_ids")), QByteArray("[]"));
    // The binding carries the same body as the grant, less the proof's id. If the two differed,
    // the user would confirm one scope and the server would receive another.
    EXPECT_EQ(json::compact(bodyOf(bindingPath)), json::compact([&] {
        Json withoutProof = body;
        withoutProof.erase("mfa_proof_id");
        return withoutProof;
    }()));

    // "user" without a pick stays in the form; with one it sends the user and no role.
    EditDialog *second = form();
    ASSERT_NE(second, nullptr);
    choose(*second, "recipient_kind", "user");
    choose(*second, "grantee_branch_id", "bt");
    // Switching off the one action that is on at the start gives an empty list, which is sent as
    // [] and not left out.
    for (const char *action : { "action_read" }) {
        choose(*second, action, "false");
    }
    // With this mode no case selection follows, and case_ids still goes out as an empty list.
    choose(*second, "mode", "all_linked");
    test::saveForm(*second);
    EXPECT_EQ(second->controller().error().value_or(QString()),
        QStringLiteral("Review the required fields, dates and amount precision, then try again."));
    second->controller().pick(
        test::fieldIndex(*second, "user_id"), QStringLiteral("u-2"), QStringLiteral("Omar"));
    sendGrant(*second);
    // Index 1 is the second grant of this test: the save that was refused inside the form sent
    // nothing, so it takes no index.
    body = bodyOf(grantsPath, 1);
    EXPECT_EQ(body.value("user_id", ""), "u-2");
    EXPECT_FALSE(body.contains("role"));
    EXPECT_EQ(json::compact(body.at("actions")), QByteArray("[]"));
    EXPECT_EQ(json::compact(body.at("case_ids")), QByteArray("[]"));
}

// Creates two grants and then two that stop early, and checks that the binding, the proof and the
// grant follow one another, each waiting for the step before it.
TEST_F(BranchGrantsTest, ACreationBindsItsProofFirstUnderTwoFreshKeys)
{
    for (int round = 0; round < 2; ++round) {
        EditDialog *dialog = form();
        ASSERT_NE(dialog, nullptr);
        const size_t reads = accessReads();
        sendGrant(*dialog);
        // A created grant makes the page read its access again. Waiting for that read finishes the
        // round before the next form opens.
        ASSERT_TRUE(processUntil([&] { return accessReads() > reads; }));
    }
    ASSERT_EQ(script_->asked.size(), 2u);
    EXPECT_EQ(script_->asked[0].purpose, QStringLiteral("grant"));
    EXPECT_EQ(script_->asked[0].requestId, QStringLiteral("g-req"));
    EXPECT_EQ(script_->asked[0].scopeHash, QStringLiteral("gh"));
    EXPECT_EQ(bodyOf(grantsPath).value("mfa_proof_id", ""), "p1");
    // Two keys from each round, binding and grant in turn. Bindings and grants are separate acts,
    // and so are the two rounds, so the comparison below goes through all six pairs.
    const QList<QByteArray> keys { keyOf(bindingPath, 0), keyOf(grantsPath, 0), keyOf(bindingPath, 1),
        keyOf(grantsPath, 1) };
    for (int i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(keys[i].size(), 48);
        for (int j = i + 1; j < keys.size(); ++j) {
            EXPECT_NE(keys[i], keys[j]);
        }
    }

    // A cancelled proof leaves the binding and sends no grant; a list as the binding asks no proof.
    script_->answers = { std::nullopt };
    // sendGrant() is not used here, as it would wait for a grant that must not come.
    EditDialog *cancelled = form();
    ASSERT_NE(cancelled, nullptr);
    choose(*cancelled, "grantee_branch_id", "bt");
    test::saveForm(*cancelled);
    ASSERT_TRUE(processUntil([&] { return script_->asked.size() == 3; }));
    // No event marks the absence of a request, so a fixed 50 ms gives a wrong one the time to be
    // sent.
    processUntil([] { return false; }, std::chrono::milliseconds(50));
    // Three bindings against two grants: the third binding was made before the user cancelled its
    // proof.
    EXPECT_EQ(requestsTo(bindingPath).size(), 3u);
    EXPECT_EQ(requestsTo(grantsPath, "POST").size(), 2u);
    // Valid JSON but an array where an object is needed, so there is nothing to ask a proof with;
    // the count of proofs asked stays at three.
    server_->route("POST", bindingPath, jsonReply("[]"));
    EditDialog *listed = form();
    ASSERT_NE(listed, nullptr);
    choose(*listed, "grantee_branch_id", "bt");
    test::saveForm(*listed);
    ASSERT_TRUE(processUntil([&] { return !notices_.isEmpty(); }));
    EXPECT_EQ(notices_,
        QStringList {
            QStringLiteral("The office server returned an invalid response. Refresh or contact support.") });
    EXPECT_EQ(script_->asked.size(), 3u);
}

TEST_F(BranchGrantsTest, ChosenCasesKeepTheirOrderIgnoreRepeatsAndStopAtTheLimit)
{
    // Built directly, outside a grant flow, to check how it collects cases; the flow around it is
    // driven further down.
    OwnCasesDialog dialog(context());
    EXPECT_FALSE(dialog.selectButton()->isEnabled());
    dialog.add(Json { { "id", "c2" }, { "name", "Second" }, { "client", Json { { "name", "Laila" } } } });
    dialog.add(Json { { "id", "c1" }, { "name", "First" } });
    // A case is known by its id, so the other name makes no difference: the entry is ignored and
    // c2 keeps its first place.
    dialog.add(Json { { "id", "c2" }, { "name", "Again" } });
    EXPECT_EQ(dialog.chosenIds(), (QStringList { QStringLiteral("c2"), QStringLiteral("c1") }));
    EXPECT_TRUE(dialog.selectButton()->isEnabled());
    // Two cases are already chosen and the loop offers as many as the limit, so the last two adds
    // come when the list is full and must change nothing. The button is compared before each add,
    // which covers the step at which it turns off.
    for (int i = 0; i < OwnCasesDialog::limit; ++i) {
        EXPECT_EQ(dialog.pickButton()->isEnabled(), int(dialog.chosen().size()) < OwnCasesDialog::limit);
        dialog.add(Json { { "id", "n" + std::to_string(i) } });
    }
    EXPECT_EQ(dialog.chosen().size(), size_t(OwnCasesDialog::limit));
    EXPECT_FALSE(dialog.pickButton()->isEnabled());
    EXPECT_EQ(dialog.pickButton()->text(), QStringLiteral("Find a case"));

    // Specific cases: the chosen ids in order; cancelled, nothing is sent.
    EditDialog *specific = form();
    ASSERT_NE(specific, nullptr);
    choose(*specific, "mode", "specific_cases");
    choose(*specific, "grantee_branch_id", "bt");
    test::saveForm(*specific);
    auto *cases = test::shownDialog<OwnCasesDialog>("specificCases");
    ASSERT_NE(cases, nullptr);
    cases->reject();
    processUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_TRUE(requestsTo(bindingPath).empty());
    specific = form();
    ASSERT_NE(specific, nullptr);
    choose(*specific, "mode", "specific_cases");
    choose(*specific, "grantee_branch_id", "bt");
    test::saveForm(*specific);
    cases = test::shownDialog<OwnCasesDialog>("specificCases");
    ASSERT_NE(cases, nullptr);
    // c7 goes in before c3, so a list sorted by id would not match the expected body.
    cases->add(Json { { "id", "c7" } });
    cases->add(Json { { "id", "c3" } });
    cases->selectButton()->click();
    ASSERT_TRUE(processUntil([&] { return !requestsTo(grantsPath, "POST").empty(); }));
    // Read from the binding, so the chosen cases are part of what the proof covers and not added
    // afterwards.
    EXPECT_EQ(json::compact(bodyOf(bindingPath).at("case_ids")), QByteArray(R"(["c7","c3"])"));
}

TEST_F(BranchGrantsTest, RevokingDeletesTheGrantWithItsProofAlone)
{
    const char *grantPath = "/api/v1/branches/links/l1/grants/g1";
    server_->route("DELETE", grantPath, jsonReply("{}"));
    // The grant from the list brings its own proof request, so revoking needs no binding call
    // first.
    const Json grant { { "id", "g1" }, { "revoke_proof", test::proofOf("revoke", "g1", "hv") } };
    const size_t reads = accessReads();
    runFlow(controller().revokeGrant(link(office_, "x"), grant));
    ASSERT_EQ(requestsTo(grantPath, "DELETE").size(), 1u);
    EXPECT_EQ(json::compact(bodyOf(grantPath, 0, "DELETE")), QByteArray(R"({"mfa_proof_id":"p1"})"));
    EXPECT_EQ(keyOf(grantPath, 0, "DELETE").size(), 48);
    // Checked without a wait: the access has been read again by the time the flow ends.
    EXPECT_GT(accessReads(), reads);
    // Without a proof request nothing happens; a refusal is a notice.
    runFlow(controller().revokeGrant(link(office_, "x"), Json { { "id", "g1" } }));
    EXPECT_EQ(requestsTo(grantPath, "DELETE").size(), 1u);
    server_->route("DELETE", grantPath, jsonReply(R"({"error":{"code":"conflict"}})", 409));
    runFlow(controller().revokeGrant(link(office_, "x"), grant));
    // One notice for the two flows above: the grant without a proof request ends silently, and the
    // refused delete is the one that reports.
    EXPECT_EQ(notices_.size(), 1);
    // As path segments "." and ".." are resolved away, and ".." takes the segment before it along,
    // so the request would name another resource. Such ids must end in a notice before an address
    // is built from them.
    for (const char *id : { "", ".", ".." }) {
        SCOPED_TRACE(id);
        notices_.clear();
        // Counts requests on every path, so one sent to an unexpected address is noticed too.
        const size_t before = server_->requests().size();
        Json bad = grant;
        bad["id"] = id;
        runFlow(controller().revokeGrant(link(office_, "x"), bad));
        // The same rule for the id of the link, hence two notices for each id.
        runFlow(controller().manageGrants(Json { { "id", id } }));
        EXPECT_EQ(server_->requests().size(), before);
        EXPECT_EQ(notices_.size(), 2);
    }
}

TEST_F(BranchGrantsTest, InArabicTheListFormAndCasesReadRightToLeft)
{
    // SetUp has already shown the page in English, so it is closed and shown again for the
    // language to take effect.
    closePage();
    language_ = "ar";
    show();
    startFlow(controller().manageGrants(link(office_, "x")));
    QDialog *list = test::shownDialog("linkedCasePermissions");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(test::laidOutRightToLeft(list));
    // Opens the form from inside the list, the way a user reaches it, and not through the
    // controller as the other tests do.
    list->findChild<QPushButton *>(QStringLiteral("grantLinkedPermission"))->click();
    EditDialog *dialog = test::shownForm();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(test::laidOutRightToLeft(dialog));
    dialog->reject();
    // Takes the context of the reopened page, so it is laid out in the new language as well.
    OwnCasesDialog cases(context());
    EXPECT_TRUE(test::laidOutRightToLeft(&cases));
}

} // namespace
} // namespace rarade
