/*
 * Drives the form that trades an authenticator code for a proof id, from the typed code to the
 * request and on to what the asking page receives. A test usually sets the server's answer with
 * answerProof, opens the form with startProof and types through submit. It then ends the wait in
 * one of three ways: proof() reads the id, a rejected form leads to proofCancelled(), or the page
 * itself is closed. A refused code leaves the form open, so the same dialog can be submitted
 * again.
 */
#include "tests/administration/governance_test_support.h"

#include <QRegularExpression>

namespace rarade {
namespace {

using test::FakeReply;
using test::FakeRequest;
using test::jsonReply;

class GovernanceProofTest : public test::GovernanceTest {
protected:
    // May be called again in the middle of a test: the newer answer replaces the older one for
    // this path, as when a 422 is followed by a good proof.
    void answerProof(const char *answer, int status = 200)
    {
        server_->route("POST", "/api/v1/governance/mfa/proofs", jsonReply(answer, status));
    }
    // The same text is expected for a code the form refuses by itself and for a 422 from the
    // server.
    static QString validateInput()
    {
        return QStringLiteral("Review the required fields, dates and amount precision, then try again.");
    }
};

// Six ASCII digits and nothing else: the code is obscured, so a space around it stays.
TEST_F(GovernanceProofTest, MalformedCodesStayInTheFormAndSendNothing)
{
    // The server would grant a proof for whatever it is sent, so a malformed code that got through
    // would show both in submit's result and in the recorded requests.
    answerProof(R"({"proof_id": "p1"})");
    startProof();
    EditDialog *dialog = form();
    ASSERT_TRUE(dialog);
    // The Arabic digits are also six characters long, so a check of the length alone would let
    // them through; they are not converted to ASCII here, as they are in the phone form.
    for (const QString &code : { QStringLiteral("12345"), QStringLiteral("1234567"), QStringLiteral("12 456"),
             QString::fromUtf8("١٢٣٤٥٦"), QStringLiteral(" 012345") }) {
        EXPECT_FALSE(submit(dialog, code)) << code.toStdString();
        EXPECT_EQ(dialog->controller().error(), validateInput()) << code.toStdString();
    }
    EXPECT_TRUE(requestsTo("/api/v1/governance/mfa/proofs").empty());
    dialog->reject();
    EXPECT_TRUE(proofCancelled());
}

TEST_F(GovernanceProofTest, TheFormIsTheSensitiveOneWithItsTexts)
{
    startProof();
    EditDialog *dialog = form();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Verify sensitive action"));
    const EditDialogController &controller = dialog->controller();
    EXPECT_TRUE(controller.options().sensitive);
    EXPECT_EQ(controller.options().previewText,
        QStringLiteral(
            "Use a fresh authenticator code. Each successful sensitive proof consumes that code; wait "
            "for the next one before a second approval."));
    ASSERT_EQ(controller.fields().size(), 1u);
    EXPECT_EQ(controller.fields()[0].key, QStringLiteral("code"));
    EXPECT_EQ(controller.fields()[0].label, QStringLiteral("authenticatorCode"));
    EXPECT_TRUE(controller.fields()[0].required);
    EXPECT_TRUE(controller.fields()[0].obscured);
    dialog->reject();
    EXPECT_TRUE(proofCancelled());
}

TEST_F(GovernanceProofTest, ACodeIsSentAsTypedWithTheBindingAndTheFormsKey)
{
    answerProof(R"({"proof_id": "p1"})");
    startProof();
    ASSERT_TRUE(submit(form(), QStringLiteral("012345")));
    EXPECT_EQ(proof(), std::optional<QString>(QStringLiteral("p1")));
    const auto sent = requestsTo("/api/v1/governance/mfa/proofs", "POST");
    ASSERT_EQ(sent.size(), 1u);
    // Compared byte for byte, which fixes the order of the members too. The code travels as a
    // string: as a number, 012345 would lose its leading zero.
    EXPECT_EQ(sent[0].body,
        QByteArray(R"({"code":"012345","purpose":"contact_change","request_id":"u-7","scope_hash":")")
            + test::hashH.toLatin1() + "\"}");
    const QString key = QString::fromLatin1(sent[0].header("Idempotency-Key").value_or(QByteArray()));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{48}$")).match(key).hasMatch())
        << key.toStdString();
}

TEST_F(GovernanceProofTest, TheProofIdIsTakenInItsTextForm)
{
    // A numeric id is accepted and handed on as text, so 17 arrives as "17".
    const struct {
        const char *answer;
        const char *proof;
    } cases[] = {
        { R"({"proof_id": "p1"})", "p1" },
        { R"({"proof_id": 17})", "17" },
    };
    for (const auto &c : cases) {
        answerProof(c.answer);
        startProof();
        ASSERT_TRUE(submit(form(), QStringLiteral("012345"))) << c.answer;
        EXPECT_EQ(proof(), std::optional<QString>(QString::fromLatin1(c.proof))) << c.answer;
    }
}

// A proof without an id is refused in the form; the resubmit is the same operation.
TEST_F(GovernanceProofTest, AnEmptyProofIdKeepsTheFormOpenUnderOneKey)
{
    answerProof(R"({"proof_id": ""})");
    startProof();
    EditDialog *dialog = form();
    EXPECT_FALSE(submit(dialog, QStringLiteral("012345")));
    EXPECT_EQ(dialog->controller().error(),
        QStringLiteral("The office server returned an invalid response. Refresh or contact support."));
    EXPECT_FALSE(submit(dialog, QStringLiteral("012345")));
    const auto sent = requestsTo("/api/v1/governance/mfa/proofs", "POST");
    // Both tries reach the server, because an empty id can only be noticed in the answer; a
    // malformed code would have sent nothing. The check also guards the reading of sent[1].
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].header("Idempotency-Key"), sent[1].header("Idempotency-Key"));
    dialog->reject();
    EXPECT_TRUE(proofCancelled());
}

TEST_F(GovernanceProofTest, AServerRefusalIsToldInTheForm)
{
    answerProof(R"({"error": {"code": "mfa_invalid"}})", 422);
    startProof();
    EditDialog *dialog = form();
    EXPECT_FALSE(submit(dialog, QStringLiteral("012345")));
    EXPECT_EQ(dialog->controller().error(), validateInput());
    answerProof(R"({"proof_id": "p2"})");
    ASSERT_TRUE(submit(dialog, QStringLiteral("654321")));
    EXPECT_EQ(proof(), std::optional<QString>(QStringLiteral("p2")));
}

TEST_F(GovernanceProofTest, WithoutARecentConfirmationThePasswordComesFirst)
{
    confirmedRecently(false);
    server_->route("POST", "/api/v1/auth/reauth", jsonReply(R"({"ok": true})"));
    answerProof(R"({"proof_id": "p1"})");
    startProof();
    EditDialog *dialog = form();
    // The password field appears some time after the form opens, so submitting at once could miss
    // it.
    ASSERT_TRUE(test::processUntil([&] { return dialog->controller().passwordShown(); }));
    ASSERT_TRUE(submit(dialog, QStringLiteral("012345"), QStringLiteral("Owner-pass-2026")));
    EXPECT_EQ(proof(), std::optional<QString>(QStringLiteral("p1")));
    // Only POST requests are gathered, so reads made along the way don't disturb the order under
    // test: the password is confirmed first, then the proof is asked for.
    QList<QByteArray> writes;
    for (const FakeRequest &request : server_->requests()) {
        if (request.method == "POST") {
            writes << request.path;
        }
    }
    EXPECT_EQ(writes, QList<QByteArray>({ "/api/v1/auth/reauth", "/api/v1/governance/mfa/proofs" }));
}

TEST_F(GovernanceProofTest, InArabicTheFormReadsRightToLeft)
{
    // The language has to be set before a page is opened. The page already open is therefore
    // closed and host_ pointed at the new one, or startProof would work on a page that is gone.
    language_ = "ar";
    closePage();
    host_ = &open<test::GovernanceHost>();
    startProof();
    EditDialog *dialog = form();
    ASSERT_TRUE(dialog);
    test::settleWidgets();
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("التحقق من إجراء حساس"));
    EXPECT_TRUE(test::laidOutRightToLeft(dialog));
    dialog->reject();
    EXPECT_TRUE(proofCancelled());
}

// The page that asked goes while the form is open: the wait ends and nothing is told.
TEST_F(GovernanceProofTest, AClosedPageEndsTheWait)
{
    startProof();
    // A QPointer turns null when its object is destroyed, so the wait below proves that the dialog
    // was deleted and not merely hidden; a plain pointer would be left dangling.
    QPointer<EditDialog> dialog = form();
    ASSERT_TRUE(dialog);
    closePage();
    EXPECT_TRUE(test::processUntil([&] { return !dialog; }));
    EXPECT_TRUE(notices_.isEmpty());
}

} // namespace
} // namespace rarade
