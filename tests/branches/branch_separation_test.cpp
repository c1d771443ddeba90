// Parting two linked branches: stopping the sharing under the form's key, the separation plan with
// its disputed block, the reviewed agreement, the proof and the new request under a fresh key, and
// a separation request's dialog with the actions its flags allow.
#include "tests/branches/branch_linking_test_support.h"
#include "tests/office/shown_form.h"

#include <QLabel>
#include <QToolButton>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// The ids in these paths tie the scripted routes to the data: "l1" is the id of link_, and "u9" is
// the id that the create route answers with. Changing one side alone leaves a flow without its
// route.
constexpr const char *previewPath = "/api/v1/branches/links/l1/separation-preview";
constexpr const char *createPath = "/api/v1/branches/links/l1/unlink-requests";
constexpr const char *agreementsPath = "/api/v1/governance/agreements";
constexpr const char *requestPath = "/api/v1/branches/unlink-requests/u9";

// The defaults make a version that can be chosen. A null review leaves "zeziv_review" out of the
// record instead of sending it as null, which is how the "no review" case is built.
Json version(const char *id, const char *status = "REVIEWED",
    Json review = Json { { "qualified_oman_review_attested", true } })
{
    Json record { { "id", id }, { "title", std::string("Agreement ") + id }, { "version", 3 },
        { "status", status }, { "text_hash", "ab12cd" }, { "text", "Terms" } };
    if (!review.is_null()) {
        record["zeziv_review"] = std::move(review);
    }
    return record;
}

// Extends the branch linking fixture with one active link and a server that answers the whole path
// from plan to created request, so a test replaces just the answer it is about.
class BranchSeparationTest : public test::BranchLinkingTest {
protected:
    void SetUp() override
    {
        // The base fixture signs the owner in and gives the four lists empty answers, so it has to
        // run before the link's list is put in place below.
        BranchLinkingTest::SetUp();
        // Index 1 is the list of links. Its one entry gives the page the card "link-l1" that a
        // test presses.
        list(listPaths[1], Json::array({ link_ }));
        // The scope hash "hu" comes back in the proof that the governance script is asked for,
        // which shows that the flow hands on the server's create proof.
        preview(Json { { "manifest", Json { { "branches", Json::array({ row("00001", 3, 4, 1, 0) }) } } },
            { "create_proof", test::proofOf("branch_unlink", "l1", "hu") } });
        agreements(Json::array({ version("v1") }));
        server_->route("POST", createPath, jsonReply(R"({"id":"u9"})"));
        // The create reply carries just the id, so the dialog that follows a creation is filled
        // from this read.
        server_->route("GET", requestPath, jsonReply(R"({"id":"u9","lifecycle_state":"PENDING_APPROVAL"})"));
        server_->route("POST", "/api/v1/branches/links/l1/stop-sharing", jsonReply("{}"));
        // Comes last because opening the page starts its first load, which must find the routes
        // above.
        show();
    }
    // The counts are Json and not integers so that a test can send a string, a fraction or null in
    // their place.
    static Json row(const char *serial, Json cases, Json documents, Json tasks, Json claims)
    {
        return Json { { "serial", serial }, { "cases", cases }, { "documents", documents },
            { "tasks", tasks }, { "finance_claims", claims } };
    }
    void preview(Json answer) { server_->route("GET", previewPath, jsonReply(answer)); }
    void agreements(Json items)
    {
        server_->route("GET", agreementsPath, jsonReply(Json { { "items", std::move(items) } }));
    }
    // Starts the separation of the link and waits for its plan.
    QDialog *plan()
    {
        // The flow waits on its dialog, so it is started and not run to its end: runFlow would
        // wait for a dialog that nobody closes.
        startFlow(controller().unlink(link_));
        return test::shownDialog("separationPlan");
    }
    // Through the plan to the agreement dialog.
    QDialog *agreementDialog()
    {
        // A null plan is passed on, so the caller's ASSERT_NE reports it and the button lookup
        // below does not work on a null dialog.
        QDialog *dialog = plan();
        if (!dialog) {
            return nullptr;
        }
        dialog->findChild<QPushButton *>(QStringLiteral("continue"))->click();
        return test::shownDialog("branchAgreement");
    }
    // Opens the dialog of request u9 as the server answers it.
    QDialog *openRequest(const Json &request)
    {
        // The route is replaced before the flow starts, because the flow reads the request on its
        // way to the dialog.
        server_->route("GET", requestPath, jsonReply(request));
        startFlow(controller().separationRequest(QStringLiteral("u9")));
        return test::shownDialog("separationRequest");
    }
    // Opens the first version and selects it.
    static void select(QDialog *dialog)
    {
        // findChild gives one match, the first card. A test that wants a later version has to go
        // through findChildren and click that card itself.
        QWidget *card = dialog->findChild<QWidget *>(QStringLiteral("agreementVersion"));
        card->findChild<QToolButton *>(QStringLiteral("expand"))->click();
        card->findChild<QPushButton *>(QStringLiteral("select"))->click();
    }

    // GoogleTest builds a new fixture object for each test, so this value starts out the same in
    // each of them.
    Json link_ = Json { { "id", "l1" }, { "status", "ACTIVE" }, { "display_name", "Pair" } };
};

// The key belongs to the form and not to the single save: a save repeated after a failure carries
// the first key again, so both posts stand for one operation, while a later form stands for
// another.
TEST_F(BranchSeparationTest, StoppingTheSharingRepeatsTheFormsKeyAndANewFormHasANewOne)
{
    const char *stop = "/api/v1/branches/links/l1/stop-sharing";
    // The 409 makes the first save fail with the form still open, which is what lets the same form
    // be saved a second time.
    server_->route("POST", stop, jsonReply(R"({"error":{"code":"conflict"}})", 409));
    // A tap on the card starts it too.
    test::press(page_->findChild<QWidget *>(QStringLiteral("link-l1")), "unlinkBranches");
    // An ASSERT inside press returns from press alone, so a missing card or button lets the test
    // run on to here, where the null form ends it.
    EditDialog *form = test::shownForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("End branch sharing"));
    EXPECT_TRUE(form->controller().options().sensitive);
    EXPECT_EQ(form->controller().options().previewText,
        QStringLiteral("Mutual access stops immediately. Each branch keeps its original records."));
    test::saveForm(*form);
    ASSERT_TRUE(form->controller().error().has_value());
    server_->route("POST", stop, jsonReply("{}"));
    // Counted before the second save, so the wait below can end only on a reload that follows it,
    // not on the page's first load.
    const size_t reads = accessReads();
    test::saveForm(*form);
    ASSERT_TRUE(processUntil([&] { return accessReads() > reads; }));
    ASSERT_EQ(requestsTo(stop).size(), 2u);
    EXPECT_EQ(keyOf(stop, 0), keyOf(stop, 1));
    EXPECT_EQ(json::compact(bodyOf(stop, 1)), QByteArray("{}"));

    startFlow(controller().stopSharing(link_));
    EditDialog *second = test::shownForm();
    ASSERT_NE(second, nullptr);
    test::saveForm(*second);
    ASSERT_EQ(requestsTo(stop).size(), 3u);
    EXPECT_NE(keyOf(stop, 2), keyOf(stop, 0));
}

TEST_F(BranchSeparationTest, StopSharingInArabic)
{
    // SetUp has already opened a page in the default language. It is closed and opened again so
    // that the new language is in force while the page is built.
    closePage();
    language_ = "ar";
    show();
    startFlow(controller().stopSharing(link_));
    EditDialog *form = test::shownForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("إنهاء مشاركة الفرعين"));
    EXPECT_TRUE(test::laidOutRightToLeft(form));
    form->reject();
}

// A missing count or a missing manifest is treated as no dispute, so Continue stays enabled. A
// count of 1 disables it and adds the explaining label.
TEST_F(BranchSeparationTest, ThePlanShowsTheCountsAsSentAndADisputeBlocksIt)
{
    struct Case {
        const char *name;
        Json manifest;
        bool disputed;
    };
    const Case cases[] = {
        { "one dispute", Json { { "unresolved_disputes", 1 } }, true },
        { "none", Json { { "unresolved_disputes", 0 } }, false },
        { "missing count", Json::object(), false },
        { "no manifest", Json(), false },
    };
    // Inside this loop the name row means the case and hides the fixture's row() function, which
    // can be called again after the loop.
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        Json answer { { "create_proof", test::proofOf("u") } };
        // A null manifest stands for an answer without that member, so the key is left out and not
        // sent as null.
        if (!row.manifest.is_null()) {
            answer["manifest"] = row.manifest;
        }
        preview(answer);
        QDialog *dialog = plan();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->findChild<QPushButton *>(QStringLiteral("continue"))->isEnabled(), !row.disputed);
        // The label is expected to be absent from the dialog when nothing is disputed, not merely
        // hidden.
        EXPECT_EQ(
            dialog->findChild<QLabel *>(QStringLiteral("disputedUnlinkBlocked")) != nullptr, row.disputed);
        // The next round looks for a visible dialog of the same name, so this one has to be gone
        // first or it could be found in place of the new one.
        test::dismiss(dialog);
    }
    // Continue was not clicked in the loop, so the agreements must not have been asked for: the
    // plan alone does not load them.
    EXPECT_TRUE(requestsTo(agreementsPath).empty());

    // Mixed count types check that values are shown as sent: "12" reads 12, 0.5 is not rounded,
    // and null leaves the place after "Tasks:" empty, hence the two spaces there. No create proof
    // is sent either, and the plan still opens.
    preview(Json { { "manifest",
        Json { { "branches",
            Json::array({ row("00001", 3, 4, 1, 0), row("00017", "12", 0.5, nullptr, 2) }) } } } });
    QDialog *dialog = plan();
    ASSERT_NE(dialog, nullptr);
    QStringList lines;
    for (QLabel *label : dialog->findChildren<QLabel *>(QStringLiteral("separationBranch"))) {
        lines << label->text();
    }
    EXPECT_EQ(lines,
        (QStringList {
            QStringLiteral("00001 · Cases: 3 · Documents: 4 · Tasks: 1 · Shared financial obligations: 0"),
            QStringLiteral(
                "00017 · Cases: 12 · Documents: 0.5 · Tasks:  · Shared financial obligations: 2") }));
    dialog->reject();
}

// Follows one separation through its order of steps: plan, agreement, proof, post, read of the new
// request, its dialog, and the page's reload after that dialog.
TEST_F(BranchSeparationTest, ASeparationIsCreatedUnderAFreshKeyAndItsRequestShownBeforeTheReload)
{
    QDialog *agreement = agreementDialog();
    ASSERT_NE(agreement, nullptr);
    EXPECT_EQ(requestsTo(agreementsPath).front().query, QByteArray("purpose=branch_unlink"));
    select(agreement);
    QDialog *request = test::shownDialog("separationRequest");
    ASSERT_NE(request, nullptr);
    // The request's dialog opens after the proof and the post, so once it is shown both can be
    // checked without more waiting.
    ASSERT_EQ(script_->asked.size(), 1u);
    EXPECT_EQ(script_->asked[0].purpose, QStringLiteral("branch_unlink"));
    EXPECT_EQ(script_->asked[0].scopeHash, QStringLiteral("hu"));
    // "v1" is the version selected above, and "p1" is the script's answer to the first proof
    // asked.
    EXPECT_EQ(json::compact(bodyOf(createPath)),
        QByteArray(R"({"agreement_version_id":"v1","mfa_proof_id":"p1"})"));
    const QByteArray firstKey = keyOf(createPath);
    EXPECT_EQ(firstKey.size(), 48);
    // The page reloads only once the request's dialog has closed.
    const size_t reads = accessReads();
    // A condition that stays false keeps the event loop turning for the full 50 ms, which gives a
    // reload that came too early the time to show up in the count.
    processUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(accessReads(), reads);
    request->findChild<QPushButton *>(QStringLiteral("close"))->click();
    ASSERT_TRUE(processUntil([&] { return accessReads() > reads; }));

    // A second separation makes a key of its own.
    QDialog *again = agreementDialog();
    ASSERT_NE(again, nullptr);
    select(again);
    QDialog *second = test::shownDialog("separationRequest");
    ASSERT_NE(second, nullptr);
    // Index 1 is the second separation's post. Equal keys would present two separate requests as a
    // repeat of one.
    EXPECT_NE(keyOf(createPath, 1), firstKey);
    second->reject();
}

TEST_F(BranchSeparationTest, AStepThatCannotGoOnEndsTheFlow)
{
    const char *invalid = "The office server returned an invalid response. Refresh or contact support.";
    // No create proof: told, nothing sent.
    preview(Json { { "manifest", Json::object() } });
    // The missing proof does not stop the plan or the agreement dialog. It is noticed after a
    // version is selected, so the test has to go that far.
    QDialog *agreement = agreementDialog();
    ASSERT_NE(agreement, nullptr);
    select(agreement);
    ASSERT_TRUE(processUntil([&] { return !notices_.isEmpty(); }));
    EXPECT_EQ(notices_, QStringList { QString::fromUtf8(invalid) });
    EXPECT_TRUE(requestsTo(createPath).empty());
    EXPECT_TRUE(script_->asked.empty());

    // A cancelled agreement or proof sends nothing and says nothing.
    preview(Json { { "create_proof", test::proofOf("u") } });
    // Notices add up over the test, so the first part's message is removed before silence is
    // checked.
    notices_.clear();
    agreement = agreementDialog();
    ASSERT_NE(agreement, nullptr);
    agreement->reject();
    // An empty optional scripts the next proof as cancelled. The agreement rejected above did not
    // reach the proof step, so this answer is still there for the second run.
    script_->answers = { std::nullopt };
    agreement = agreementDialog();
    ASSERT_NE(agreement, nullptr);
    select(agreement);
    // No proof was asked for earlier in this test, so a count of 1 marks the moment the cancelled
    // one was asked. The 50 ms after it leave time for a wrong post or notice to appear.
    ASSERT_TRUE(processUntil([&] { return script_->asked.size() == 1; }));
    processUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_TRUE(requestsTo(createPath).empty());
    EXPECT_TRUE(notices_.isEmpty());

    // A created request without an id: told, and the page still reloads.
    server_->route("POST", createPath, jsonReply(R"({"status":"PENDING_APPROVAL"})"));
    const size_t reads = accessReads();
    agreement = agreementDialog();
    ASSERT_NE(agreement, nullptr);
    select(agreement);
    ASSERT_TRUE(processUntil([&] { return accessReads() > reads; }));
    // The two cancelled runs added no notice, so the list holds exactly the one from this run.
    EXPECT_EQ(notices_, QStringList { QString::fromUtf8(invalid) });
    EXPECT_EQ(requestsTo("/api/v1/branches/unlink-requests/", "GET").size(), 0u);
}

TEST_F(BranchSeparationTest, OnlyAttestedReviewedVersionsCanBeChosen)
{
    struct Case {
        const char *name;
        Json items;
    };
    // Each case fails a different condition: an attestation that is false, no review record, a
    // status other than REVIEWED, and an empty list. The outcome is the same notice for all four.
    const Case cases[] = {
        { "attestation false",
            Json::array(
                { version("v1", "REVIEWED", Json { { "qualified_oman_review_attested", false } }) }) },
        { "no review", Json::array({ version("v1", "REVIEWED", Json()) }) },
        { "a draft", Json::array({ version("v1", "DRAFT") }) },
        { "none", Json::array() },
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        notices_.clear();
        agreements(row.items);
        // No dialog opens in these cases, so the flow ends by itself and can be run to its end.
        // The lambda takes parameters instead of captures because a coroutine copies its
        // parameters into its frame, while captures would die with the temporary lambda.
        runFlow(
            [](BranchLinkingController &controller, std::shared_ptr<std::optional<QString>> out) -> Task<> {
                const std::optional<QString> chosen
                    = co_await controller.reviewedAgreement(QStringLiteral("branch_unlink"));
                *out = chosen;
            }(controller(), std::make_shared<std::optional<QString>>()));
        EXPECT_EQ(
            notices_, QStringList { QStringLiteral("A reviewed agreement for this purpose is required.") });
    }
    // Usable versions keep the server's order; the hash reads left to right.
    agreements(Json::array({ version("v2"), version("v0", "DRAFT"), version("v1") }));
    // Shared between the test and the coroutine, which fills it after the dialog closes. An empty
    // optional means that no version has been chosen so far.
    auto chosen = std::make_shared<std::optional<QString>>();
    startFlow([](BranchLinkingController &controller, std::shared_ptr<std::optional<QString>> out) -> Task<> {
        const std::optional<QString> chosen = co_await controller.reviewedAgreement(
            QStringLiteral("branch_unlink"), QStringLiteral("Branch 3 · 00003"));
        *out = chosen;
    }(controller(), chosen));
    QDialog *dialog = test::shownDialog("branchAgreement");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("verifiedBranch"))->text(),
        QStringLiteral("Branch 3 · 00003"));
    const auto cards = dialog->findChildren<QWidget *>(QStringLiteral("agreementVersion"));
    // Three versions are sent and the draft "v0" is dropped, which leaves "v2" and then "v1" with
    // no sorting by id.
    ASSERT_EQ(cards.size(), 2);
    EXPECT_EQ(cards[0]->findChild<QLabel *>(QStringLiteral("expand-title"))->text(),
        QStringLiteral("Agreement v2"));
    EXPECT_EQ(cards[0]->findChild<QLabel *>(QStringLiteral("expand-subtitle"))->text(),
        QStringLiteral("Version: 3 · Qualified Oman legal review attestation recorded"));
    QLabel *hash = cards[0]->findChild<QLabel *>(QStringLiteral("textHash"));
    EXPECT_EQ(hash->layoutDirection(), Qt::LeftToRight);
    EXPECT_TRUE(hash->textInteractionFlags() & Qt::TextSelectableByMouse);
    // The second card is taken on purpose: the "v1" expected below shows that the result comes
    // from the clicked card and not from the first one.
    cards[1]->findChild<QToolButton *>(QStringLiteral("expand"))->click();
    cards[1]->findChild<QPushButton *>(QStringLiteral("select"))->click();
    ASSERT_TRUE(processUntil([&] { return chosen->has_value(); }));
    EXPECT_EQ(**chosen, QStringLiteral("v1"));
}

TEST_F(BranchSeparationTest, ARequestOffersWhatItsFlagsAllow)
{
    struct Case {
        const char *name;
        Json extra;
        QStringList buttons;
    };
    // Review and close appear whatever the flags are. With both activation flags the resume button
    // takes the place of the activate button, so the two are not offered together.
    const Case cases[] = {
        { "no flags", Json::object(), { QStringLiteral("reviewApprove"), QStringLiteral("close") } },
        { "both activation flags", Json { { "can_activate", true }, { "can_resume", true } },
            { QStringLiteral("reviewApprove"), QStringLiteral("resumeBranchOperation"),
                QStringLiteral("close") } },
        { "activate, cancel, rollback",
            Json { { "can_activate", true }, { "can_cancel", true }, { "can_rollback", true } },
            { QStringLiteral("reviewApprove"), QStringLiteral("activateSeparation"),
                QStringLiteral("cancelBranchOperation"), QStringLiteral("rollbackBranchOperation"),
                QStringLiteral("close") } },
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        QDialog *dialog = openRequest(
            test::merged(Json { { "id", "u9" }, { "lifecycle_state", "APPROVED" } }, row.extra));
        ASSERT_NE(dialog, nullptr);
        QStringList shown;
        // Buttons without an object name are skipped. The rest are compared as a list, so their
        // order in the dialog counts as well as their presence.
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            if (!button->objectName().isEmpty()) {
                shown << button->objectName();
            }
        }
        EXPECT_EQ(shown, row.buttons);
        EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("separationState"))->text(),
            QStringLiteral("Status: Approved"));
        test::dismiss(dialog);
    }
}

TEST_F(BranchSeparationTest, TheRequestsLinesFollowItsFailureAndLease)
{
    struct Case {
        const char *name;
        Json extra;
        bool failure;
        const char *lease;
    };
    // A null failure code counts as no failure. The lease time is given in UTC and shown in Muscat
    // time, four hours ahead, with the seconds dropped: 05:07:59Z becomes 09:07, not 09:08.
    const Case cases[] = {
        { "null failure, no lease", Json { { "last_failure_code", nullptr } }, false, nullptr },
        { "failure and lease",
            Json { { "last_failure_code", "x" }, { "preparation_expires_at", "2026-03-05T05:07:59Z" } }, true,
            "Preparation lease expires at: 2026-03-05 09:07" },
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        QDialog *dialog = openRequest(test::merged(Json { { "id", "u9" } }, row.extra));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("operationFailed")) != nullptr, row.failure);
        QLabel *lease = dialog->findChild<QLabel *>(QStringLiteral("preparationLease"));
        // A missing label and a null expectation both turn into an empty string, so one comparison
        // serves both cases.
        EXPECT_EQ(lease ? lease->text() : QString(), row.lease ? QString::fromUtf8(row.lease) : QString());
        test::dismiss(dialog);
    }
    // A list in place of the request: told, no dialog.
    server_->route("GET", requestPath, jsonReply("[]"));
    runFlow(controller().separationRequest(QStringLiteral("u9")));
    // Comparing the whole list also shows that the dialogs opened in the loop left no notice
    // behind.
    EXPECT_EQ(notices_,
        QStringList {
            QStringLiteral("The office server returned an invalid response. Refresh or contact support.") });
}

TEST_F(BranchSeparationTest, ResumingVerifiesTheBackupThenPostsUnderTheActivationKey)
{
    // Both flags are set, so the dialog offers resuming. The two proofs have different purposes
    // because the recovery check and the activation are proved separately.
    server_->route("GET", requestPath,
        jsonReply(Json { { "id", "u9" }, { "can_activate", true }, { "can_resume", true },
            { "consent_id", "c9" }, { "recovery_proof", test::proofOf("recover", "rv") },
            { "activation_proof", test::proofOf("act", "ra") } }));
    server_->route("POST", "/api/v1/branches/unlink-requests/u9/recovery", jsonReply(R"({"verified":true})"));
    server_->route("POST", "/api/v1/branches/unlink-requests/u9/resume", jsonReply("{}"));
    startFlow(controller().separationRequest(QStringLiteral("u9")));
    QDialog *dialog = test::shownDialog("separationRequest");
    ASSERT_NE(dialog, nullptr);
    const size_t reads = accessReads();
    dialog->findChild<QPushButton *>(QStringLiteral("resumeBranchOperation"))->click();
    ASSERT_TRUE(processUntil([&] { return accessReads() > reads; }));
    // These keys are built from the request's id and the step, not made anew, so repeating a step
    // repeats its key. Resuming uses the "activate" key although it posts to the resume path.
    EXPECT_EQ(keyOf("/api/v1/branches/unlink-requests/u9/recovery"), QByteArray("branch-u9-recovery"));
    EXPECT_EQ(keyOf("/api/v1/branches/unlink-requests/u9/resume"), QByteArray("branch-u9-activate"));
    // The recovery proof is asked first and gets "p1", so the activation proof that goes with the
    // resume is "p2".
    EXPECT_EQ(json::compact(bodyOf("/api/v1/branches/unlink-requests/u9/resume")),
        QByteArray(R"({"mfa_proof_id":"p2"})"));
    EXPECT_TRUE(requestsTo("/api/v1/branches/unlink-requests/u9/activate").empty());

    // The review closes the dialog and leaves the page as it is.
    startFlow(controller().separationRequest(QStringLiteral("u9")));
    dialog = test::shownDialog("separationRequest");
    ASSERT_NE(dialog, nullptr);
    const size_t before = accessReads();
    dialog->findChild<QPushButton *>(QStringLiteral("reviewApprove"))->click();
    // The script is set up to close a review without approving, so the consent id is recorded and
    // nothing changes that the page would have to reload.
    ASSERT_TRUE(processUntil([&] { return script_->reviewed.size() == 1; }));
    processUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(script_->reviewed, QStringList { QStringLiteral("c9") });
    EXPECT_EQ(accessReads(), before);
}

TEST_F(BranchSeparationTest, IdsThePathCannotHoldSendNothing)
{
    // A slash inside an id has to be escaped as %2F to stay within one path segment. The dialog
    // opens only if the request reached this route.
    server_->route("GET", "/api/v1/branches/unlink-requests/a%2Fb", jsonReply(R"({"id":"a/b"})"));
    startFlow(controller().separationRequest(QStringLiteral("a/b")));
    QDialog *dialog = test::shownDialog("separationRequest");
    ASSERT_NE(dialog, nullptr);
    dialog->reject();
    // An empty id leaves no segment, and "." and ".." are path steps that URL handling resolves
    // away, so these ids would address another resource. They are refused before a request is
    // made.
    for (const char *id : { "", ".", ".." }) {
        SCOPED_TRACE(id);
        notices_.clear();
        // Counts requests to any path, so a request sent to a wrongly built address would be
        // noticed too.
        const size_t before = server_->requests().size();
        runFlow(controller().separationRequest(QString::fromLatin1(id)));
        runFlow(controller().stopSharing(Json { { "id", id } }));
        runFlow(controller().unlink(Json { { "id", id } }));
        EXPECT_EQ(server_->requests().size(), before);
        // Three flows ran for this id and each one reports once, so the same text is expected
        // three times.
        EXPECT_EQ(notices_,
            QStringList(3,
                QStringLiteral(
                    "The office server returned an invalid response. Refresh or contact support.")));
    }
}

} // namespace
} // namespace rarade
