/*
 * Drives the panel of reviewed agreements against a fake server, from the list through drafting to
 * the legal review. A review passes through three windows in a fixed order: the dialog with two
 * boxes, the attestation form and the proof form. Nothing is posted before the last of them is
 * submitted, and the proof's id then goes into the review itself. The fixture's read count ties
 * the steps together: a success must read the list again, while a refusal or a cancelled step must
 * not post or reload anything further.
 */
#include "app/administration/reviewed_agreements_panel.h"
#include "tests/administration/governance_panel_support.h"

#include <QCheckBox>
#include <QLabel>

namespace rarade {
namespace {

using test::FakeReply;
using test::jsonReply;
using test::processUntil;
using test::settlesWithoutWaiting;

// The list is read from and new drafts are posted to this one path, so the checks always name the
// method too when it matters.
const QByteArray listPath = "/api/v1/governance/agreements";
// The round brackets matter: this is 64 times the letter a, while braces would make a string of
// two characters.
const std::string textHash(64, 'a');
// The panel's rows, the draft's preview and the second box of the review dialog must all show this
// same sentence.
const QString reviewRequired = QStringLiteral(
    "A qualified Omani legal reviewer must review these exact terms before operational use. This is a human "
    "attestation; the application does not verify professional qualification.");

// The id is passed as Json so that a test can give the number a server sends or a string that does
// not fit into a path.
Json draftVersion(Json id = 5)
{
    return Json { { "id", std::move(id) }, { "title", "Branch terms" }, { "version", "3" },
        { "status", "DRAFT" }, { "text_hash", textHash }, { "text", "The exact terms." } };
}

// The helpers address rows by their index in the panel opened last, so openPanel has to run before
// any of them.
class AgreementsPanelTest : public test::GovernancePanelTest {
protected:
    // The panel once its first list read has ended.
    ReviewedAgreementsPanel &openPanel(FakeReply list)
    {
        // The route must stand before the panel opens, since opening it starts the first read.
        server_->route("GET", listPath, std::move(list));
        // Tests open several panels on one server and the requests add up, so the count is taken
        // before this opening and not assumed to be zero.
        const size_t before = reads();
        panel_ = &open<ReviewedAgreementsPanel>();
        EXPECT_TRUE(readAgain(before));
        return *panel_;
    }
    ReviewedAgreementsPanel &openPanel(const Json &list) { return openPanel(jsonReply(list)); }
    size_t reads() const { return requestsTo(listPath, "GET").size(); }
    // The list was read again since before, and its answer applied.
    bool readAgain(size_t before)
    {
        // Both halves are needed: the request is counted before its answer has been applied, and
        // loading() can be false before the read has begun.
        return processUntil([&] { return reads() > before && !panel_->controller().loading(); });
    }
    static QStringList texts(const QWidget *row, const char *name)
    {
        // The texts come back as a list, so a comparison also checks how many labels there are. A
        // row with an empty title gives a list of one empty string, not an empty list.
        QStringList out;
        for (const QLabel *label : row->findChildren<QLabel *>(QLatin1String(name))) {
            out << label->text();
        }
        return out;
    }
    QPushButton *reviewButton(int row) const
    {
        // Gives null for a row without the button, which the tests use to show that no review is
        // offered. The index is not checked, so the row must exist.
        return panel_->rows()[size_t(row)]->findChild<QPushButton *>(QStringLiteral("review-agreement"));
    }
    static QualifiedZezivReviewDialog *reviewDialog()
    {
        return test::shownWindow<QualifiedZezivReviewDialog>();
    }
    // The review's dialog confirmed and its attestation given: the proof form is next.
    void attest(int row)
    {
        // A failed ASSERT in here leaves only this helper, and the calling test goes on.
        QTest::mouseClick(reviewButton(row), Qt::LeftButton);
        QualifiedZezivReviewDialog *dialog = reviewDialog();
        ASSERT_TRUE(dialog);
        dialog->humanReview()->setChecked(true);
        dialog->omanReview()->setChecked(true);
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        EditDialog *attestation = form();
        ASSERT_EQ(attestation->windowTitle(), QStringLiteral("Record the human legal review attestation"));
        // These three values must come back unchanged in the body of the review's request.
        ASSERT_TRUE(test::saveForm(attestation,
            { { QStringLiteral("reviewer_name"), QStringLiteral("Salim") },
                { QStringLiteral("reviewer_capacity"), QStringLiteral("Advocate") },
                { QStringLiteral("review_reference"), QStringLiteral("REF-9") } }));
    }

    // Set by openPanel and not owned here; it must not be used after closePage.
    ReviewedAgreementsPanel *panel_ = nullptr;
};

TEST_F(AgreementsPanelTest, RowsFollowTheServersOrderAndOnlyDraftsOfferTheReview)
{
    // The version is a number here and a string in the draft, and the subtitle shows either one.
    Json reviewed { { "id", 4 }, { "title", "Old terms" }, { "version", 2 }, { "status", "REVIEWED" },
        { "zeziv_review", { { "qualified_oman_review_attested", true } } } };
    // A record with gaps and near misses: no title or version, a status in the wrong case, and an
    // attestation that is the string "true". Only the boolean counts, so this row still asks for
    // the review.
    Json loose { { "id", 3 }, { "status", "Draft" },
        { "zeziv_review", { { "qualified_oman_review_attested", "true" } } } };
    // The server may answer with a bare array or with the array under "items"; both must give the
    // same rows.
    const Json items[] = { Json::array({ draftVersion(), reviewed, loose }),
        Json { { "items", Json::array({ draftVersion(), reviewed, loose }) } } };
    for (const Json &answer : items) {
        auto &panel = openPanel(answer);
        ASSERT_EQ(panel.rows().size(), 3u) << answer.dump();
        EXPECT_EQ(texts(panel.rows()[0], "agreement-title"), QStringList { QStringLiteral("Branch terms") });
        // The subtitle is the version, a dot and the status, then the state of the review on a
        // second line. Without a version the first part is simply empty, as in the third row.
        EXPECT_EQ(texts(panel.rows()[0], "agreement-subtitle"),
            QStringList { QStringLiteral("3 · Draft\n") + reviewRequired });
        EXPECT_EQ(texts(panel.rows()[1], "agreement-subtitle"),
            QStringList { QStringLiteral("2 · Reviewed\nQualified Oman legal review attestation recorded") });
        // A status the catalog lacks shows its fallback; only "DRAFT" exactly is a draft.
        EXPECT_EQ(texts(panel.rows()[2], "agreement-title"), QStringList { QString() });
        EXPECT_EQ(texts(panel.rows()[2], "agreement-subtitle"),
            QStringList { QStringLiteral(" · Details\n") + reviewRequired });
        EXPECT_TRUE(reviewButton(0));
        EXPECT_FALSE(reviewButton(1));
        EXPECT_FALSE(reviewButton(2));
        EXPECT_EQ(reviewButton(0)->text(), QStringLiteral("Record human legal review"));
        EXPECT_FALSE(panel.error()->isVisible());
    }
}

TEST_F(AgreementsPanelTest, AFailedListReadIsThePanelsErrorText)
{
    // A failed read belongs to the panel itself and stays on it as text, whereas the failures of
    // the actions are told as notices.
    auto &panel = openPanel(jsonReply(R"({"error": {"code": "busy"}})", 503));
    EXPECT_TRUE(processUntil([&] { return panel.error()->isVisible(); }));
    EXPECT_EQ(panel.error()->text(),
        QStringLiteral("This server operation is currently unavailable. Retry later or contact the office "
                       "administrator."));
    EXPECT_TRUE(panel.rows().empty());
    EXPECT_TRUE(notices_.isEmpty());
}

TEST_F(AgreementsPanelTest, ADraftPostsThePurposesOfItsChoiceAndReloads)
{
    // The template is fetched when the draft button is clicked; its title fills the form and its
    // text also closes the preview.
    server_->route("GET", "/api/v1/governance/agreement-template",
        jsonReply(R"({"title": "Branch linking agreement", "text": "Template terms."})"));
    server_->route("POST", listPath, jsonReply(R"({"id": 6})"));
    // Without a choice the form keeps branch_combined, which is posted as five purposes and never
    // under its own name. A single purpose is posted as a list of one.
    const struct {
        std::optional<const char *> chosen;
        const char *purposes;
    } cases[] = {
        { std::nullopt,
            R"(["branch_link","branch_case_share","branch_finance_share","branch_unlink","branch_dispute_resolution"])" },
        { "branch_unlink", R"(["branch_unlink"])" },
        { "branch_dispute_resolution", R"(["branch_dispute_resolution"])" },
    };
    for (const auto &c : cases) {
        auto &panel = openPanel(Json::array());
        QTest::mouseClick(panel.draftButton(), Qt::LeftButton);
        EditDialog *draft = form();
        ASSERT_TRUE(draft);
        EXPECT_EQ(draft->windowTitle(), QStringLiteral("Create agreement draft"));
        const EditDialogController &controller = draft->controller();
        EXPECT_TRUE(controller.options().sensitive);
        EXPECT_EQ(controller.options().previewText,
            QStringLiteral("Draft\n") + reviewRequired + QStringLiteral("\nTemplate terms."));
        EXPECT_EQ(test::fieldKeys(*draft),
            (QStringList { QStringLiteral("version"), QStringLiteral("title"), QStringLiteral("text"),
                QStringLiteral("purpose") }));
        // The numbers are places in the list of keys just checked: 1 is the title and 3 the
        // purpose.
        EXPECT_EQ(controller.text(1), QStringLiteral("Branch linking agreement"));
        EXPECT_EQ(controller.text(3), QStringLiteral("branch_combined"));
        ASSERT_TRUE(controller.fields()[3].options);
        EXPECT_EQ(controller.fields()[3].options->size(), 6u);
        if (c.chosen) {
            draft->controller().choose(3, QString::fromLatin1(*c.chosen));
        }
        // The key is read while the form is still open and must be the very one sent, so that it
        // belongs to the form and not to the single attempt.
        const QString key = controller.idempotencyKey();
        const size_t before = reads();
        ASSERT_TRUE(test::saveForm(draft, { { QStringLiteral("version"), QStringLiteral("4") } }));
        const auto sent = requestsTo(listPath, "POST");
        ASSERT_FALSE(sent.empty());
        // The body is compared byte by byte, so the order of the members counts. The form's
        // purpose field does not appear in it; the purposes list takes its place at the end.
        EXPECT_EQ(sent.back().body,
            QByteArray(
                R"({"version":"4","title":"Branch linking agreement","text":"Template terms.","purposes":)")
                + c.purposes + "}");
        EXPECT_EQ(keyOf(sent.back()), key);
        EXPECT_TRUE(readAgain(before));
    }
    EXPECT_TRUE(notices_.isEmpty());
}

TEST_F(AgreementsPanelTest, ATemplateThatIsRefusedOrNoRecordIsANoticeAndNoForm)
{
    // The first answer succeeds and is valid JSON, but an array is not the record the form needs.
    // The second is an ordinary refusal.
    const struct {
        FakeReply answer;
        const char *told;
    } cases[] = {
        { jsonReply(R"(["Template terms."])"),
            "The office server returned an invalid response. Refresh or contact support." },
        { jsonReply(R"({"error": {"code": "forbidden"}})", 403),
            "You do not have permission for this action." },
    };
    for (const auto &c : cases) {
        server_->route("GET", "/api/v1/governance/agreement-template", c.answer);
        auto &panel = openPanel(Json::array());
        // The notices outlive the panel, so those of the last case are cleared or the wait below
        // would end at once.
        notices_.clear();
        QTest::mouseClick(panel.draftButton(), Qt::LeftButton);
        EXPECT_TRUE(processUntil([&] { return !notices_.isEmpty(); })) << c.told;
        EXPECT_EQ(notices_, QStringList { QString::fromUtf8(c.told) });
        EXPECT_FALSE(showing<EditDialog>());
    }
    EXPECT_TRUE(requestsTo(listPath, "POST").empty());
}

TEST_F(AgreementsPanelTest, TheReviewDialogConfirmsOnlyWithBothBoxesTicked)
{
    // The dialog is opened on its own, without a panel or a list, from the version that a draft
    // record yields.
    auto &dialog = open<QualifiedZezivReviewDialog>(ReviewedVersion::of(context().strings(), draftVersion()));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Record human legal review"));
    auto *version = dialog.findChild<QLabel *>(QStringLiteral("review-version"));
    ASSERT_TRUE(version);
    EXPECT_EQ(version->text(), QStringLiteral("Version: 3 · Draft"));
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("review-text-hash"))->text(),
        QString::fromStdString(textHash));
    EXPECT_EQ(dialog.omanReview()->accessibleName(), reviewRequired);
    auto *omanText = dialog.findChild<QLabel *>(QStringLiteral("confirm-oman-review-text"));
    ASSERT_TRUE(omanText);
    EXPECT_EQ(omanText->text(), reviewRequired);
    EXPECT_TRUE(omanText->wordWrap());
    // All four states of the two boxes; either one alone leaves the button disabled.
    const struct {
        bool human, oman, enabled;
    } cases[]
        = { { false, false, false }, { true, false, false }, { false, true, false }, { true, true, true } };
    for (const auto &c : cases) {
        // Both boxes are set in each round, so no case depends on what the one before it left.
        dialog.humanReview()->setChecked(c.human);
        dialog.omanReview()->setChecked(c.oman);
        EXPECT_EQ(dialog.confirmButton()->isEnabled(), c.enabled) << c.human << c.oman;
    }
    // The wrapped text beside a box ticks it too.
    dialog.humanReview()->setChecked(false);
    // The table ended with both boxes ticked. They are cleared first because a click on the text
    // toggles its box, and from a ticked state it would disable the button.
    dialog.omanReview()->setChecked(false);
    QTest::mouseClick(
        dialog.findChild<QLabel *>(QStringLiteral("confirm-human-review-text")), Qt::LeftButton);
    QTest::mouseClick(omanText, Qt::LeftButton);
    EXPECT_TRUE(dialog.confirmButton()->isEnabled());
    EXPECT_EQ(dialog.humanReview()->objectName(), QStringLiteral("confirm-human-review"));
    EXPECT_EQ(dialog.omanReview()->objectName(), QStringLiteral("confirm-oman-review"));
    EXPECT_EQ(dialog.confirmButton()->objectName(), QStringLiteral("record-qualified-review"));
}

TEST_F(AgreementsPanelTest, AReviewIsAttestedProvedPostedAndReloaded)
{
    // The id in this answer, p-4, has to turn up again as mfa_proof_id in the review's body.
    server_->route("POST", "/api/v1/governance/mfa/proofs", jsonReply(R"({"proof_id": "p-4"})"));
    server_->route("POST", "/api/v1/governance/agreements/5/review", jsonReply(R"({"status": "REVIEWED"})"));
    openPanel(Json::array({ draftVersion() }));
    // Taken after the first read has ended, so that only the reload after the review can raise it.
    const size_t before = reads();
    attest(0);
    // The attestation itself sent nothing.
    EXPECT_TRUE(requestsTo("/api/v1/governance/agreements/5/review").empty());
    // The attestation form has closed by now, and the form shown is the one for the proof.
    EditDialog *proof = form();
    ASSERT_EQ(proof->windowTitle(), QStringLiteral("Verify sensitive action"));
    ASSERT_TRUE(submit(proof, QStringLiteral("123456")));
    // The proof is bound to one action on one text: its purpose, the agreement's id and the hash
    // of the terms. The id travels as the text "5" although the record holds a number.
    const Json proofBody = lastBody("/api/v1/governance/mfa/proofs");
    EXPECT_EQ(json::text(proofBody, "purpose"), QStringLiteral("agreement_review"));
    EXPECT_EQ(json::text(proofBody, "request_id"), QStringLiteral("5"));
    EXPECT_EQ(json::text(proofBody, "scope_hash"), QString::fromStdString(textHash));

    // The reload comes after the accepted review, so waiting for it also ensures that the review's
    // request is there to be read.
    ASSERT_TRUE(readAgain(before));
    const auto sent = requestsTo("/api/v1/governance/agreements/5/review", "POST");
    ASSERT_EQ(sent.size(), 1u);
    // The attested values come first, then both confirmations from the boxes, then the proof's id,
    // in exactly this order.
    EXPECT_EQ(sent[0].body,
        QByteArray(
            R"({"reviewer_name":"Salim","reviewer_capacity":"Advocate","review_reference":"REF-9",)"
            R"("zeziv_review_confirmed":true,"oman_zeziv_review_confirmed":true,"mfa_proof_id":"p-4"})"));
    EXPECT_TRUE(isRequestKey(keyOf(sent[0])));
    // Proof and review are two requests with a key each; a shared key would make them look like
    // repeats of one another.
    EXPECT_NE(keyOf(sent[0]), keyOf(requestsTo("/api/v1/governance/mfa/proofs")[0]));
    EXPECT_TRUE(notices_.isEmpty());
}

TEST_F(AgreementsPanelTest, ARefusedReviewIsANoticeOnly)
{
    server_->route("POST", "/api/v1/governance/mfa/proofs", jsonReply(R"({"proof_id": "p-4"})"));
    // The proof is accepted and only the review is refused, so this failure comes at the very last
    // step.
    server_->route("POST", "/api/v1/governance/agreements/5/review",
        jsonReply(R"({"error": {"code": "conflict"}})", 409));
    openPanel(Json::array({ draftVersion() }));
    const size_t before = reads();
    attest(0);
    ASSERT_TRUE(submit(form(), QStringLiteral("123456")));
    EXPECT_TRUE(processUntil([&] { return !notices_.isEmpty(); }));
    EXPECT_EQ(notices_,
        QStringList { QStringLiteral("The record has changed or this action is already recorded. Refresh and "
                                     "review before retrying.") });
    // The list is not read again after a refusal; the notice leaves the refresh to the user.
    EXPECT_EQ(reads(), before);
}

// An id that would leave its path segment is refused before the dialog: no attestation, no
// proof, no post, no reload.
TEST_F(AgreementsPanelTest, ARefusedIdEndsTheReviewBeforeItStarts)
{
    // Put into /agreements/<id>/review, ".." would resolve to /governance/review and an empty id
    // would leave an empty segment. The first three ids break the path itself, the last one
    // carries a line feed.
    for (const char *id : { "..", ".", "", "5\n" }) {
        openPanel(Json::array({ draftVersion(id) }));
        notices_.clear();
        // Counted after the panel's own first read, so any further read could only come from the
        // click.
        const size_t before = reads();
        QTest::mouseClick(reviewButton(0), Qt::LeftButton);
        EXPECT_TRUE(processUntil([&] { return !notices_.isEmpty(); })) << id;
        EXPECT_EQ(notices_,
            QStringList { QStringLiteral(
                "The office server returned an invalid response. Refresh or contact support.") });
        EXPECT_FALSE(showing<QualifiedZezivReviewDialog>());
        EXPECT_EQ(reads(), before);
    }
    // Every request of all four rounds is checked, whatever its path, so a proof sent too early
    // would be caught as well as a review.
    for (const auto &request : server_->requests()) {
        EXPECT_NE(request.method, QByteArray("POST")) << request.path.toStdString();
    }
}

TEST_F(AgreementsPanelTest, ACancelledStepSendsNothing)
{
    openPanel(Json::array({ draftVersion() }));
    // The dialog cancelled.
    QTest::mouseClick(reviewButton(0), Qt::LeftButton);
    // The flow ends here at its first window, so the attestation form must not follow.
    reviewDialog()->reject();
    EXPECT_TRUE(settlesWithoutWaiting([&] { return !showing<QualifiedZezivReviewDialog>(); }));
    EXPECT_FALSE(showing<EditDialog>());
    // The proof cancelled.
    attest(0);
    // The form open at this point is the proof, as attest has already saved the attestation.
    // Cancelling it drops those values too, for they are sent only together with a proof.
    form()->reject();
    EXPECT_TRUE(settlesWithoutWaiting([&] { return !showing<EditDialog>(); }));
    for (const auto &request : server_->requests()) {
        EXPECT_NE(request.method, QByteArray("POST")) << request.path.toStdString();
    }
    EXPECT_TRUE(notices_.isEmpty());
}

TEST_F(AgreementsPanelTest, APanelThatGoesTakesItsOpenDialogAlongAndSendsNothingMore)
{
    // The page is closed at two depths: with the first dialog open, and with the proof form open
    // after the attestation has been given.
    for (const bool attested : { false, true }) {
        openPanel(Json::array({ draftVersion() }));
        if (attested) {
            attest(0);
            ASSERT_EQ(form()->windowTitle(), QStringLiteral("Verify sensitive action"));
        } else {
            QTest::mouseClick(reviewButton(0), Qt::LeftButton);
            ASSERT_TRUE(reviewDialog());
        }
        // The review is still waiting for its window when the panel goes, so it must end there
        // without a notice and without touching the panel again.
        closePage();
        EXPECT_TRUE(settlesWithoutWaiting([&] {
            return !showing<EditDialog>() && !showing<QualifiedZezivReviewDialog>();
        })) << attested;
    }
    for (const auto &request : server_->requests()) {
        EXPECT_NE(request.method, QByteArray("POST")) << request.path.toStdString();
    }
    EXPECT_TRUE(notices_.isEmpty());
}

TEST_F(AgreementsPanelTest, InArabicThePanelAndTheReviewDialogReadRightToLeftWithTheHashLeftToRight)
{
    // The language must be set before the panel opens, as its texts and direction are fixed from
    // it.
    language_ = "ar";
    auto &panel = openPanel(Json::array({ draftVersion() }));
    EXPECT_TRUE(test::laidOutRightToLeft(&panel));
    EXPECT_EQ(reviewButton(0)->text(), QString::fromUtf8("تسجيل المراجعة القانونية البشرية"));
    QTest::mouseClick(reviewButton(0), Qt::LeftButton);
    QualifiedZezivReviewDialog *dialog = reviewDialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(test::laidOutRightToLeft(dialog));
    auto *hash = dialog->findChild<QLabel *>(QStringLiteral("review-text-hash"));
    ASSERT_TRUE(hash);
    // The hash is a run of Latin characters and must read from its first one on the left even in a
    // mirrored dialog. It can also be selected with the mouse, so it can be compared elsewhere.
    EXPECT_EQ(hash->layoutDirection(), Qt::LeftToRight);
    EXPECT_TRUE(hash->textInteractionFlags() & Qt::TextSelectableByMouse);
    // The box leads on the right, its text across from it.
    EXPECT_TRUE(test::firstColumnOnTheRight(
        dialog->humanReview(), dialog->findChild<QLabel *>(QStringLiteral("confirm-human-review-text"))));
    // The review begun by the click is ended here, so that no open dialog is left for the fixture
    // to take down.
    dialog->reject();
}

} // namespace
} // namespace rarade
