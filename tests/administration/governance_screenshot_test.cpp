// Pictures of the governance dialogs and panels for a person to look at, in Arabic and in English,
// saved as PNG files into the folder named by RARADE_SCREENSHOT_DIR. Without that variable the test
// does nothing. Run it on a real display server, for instance:
// QT_QPA_PLATFORM=xcb xvfb-run administration_tests --gtest_filter='Governance*Screenshots.*'
#include "app/administration/agreement_acceptance_dialog.h"
#include "app/administration/governance_approvals.h"
#include "app/administration/governance_security_panel.h"
#include "app/administration/governance_terms.h"
#include "app/administration/identity_registry_card.h"
#include "app/administration/reviewed_agreements_panel.h"
#include "tests/administration/governance_test_support.h"
#include "tests/support/check_box_click.h"
#include "tests/support/screenshot_test.h"

#include <QLineEdit>

namespace rarade {
namespace {

using test::jsonReply;

// Both the text and its digest in legalConsent are made from these bytes, so the wording can be
// edited without touching a hash.
const QByteArray copyText = QByteArray(
    "The two offices link their branches for the cases both owners list in the annex. Each office keeps its "
    "own clients, documents and accounts; a shared case is read only where this agreement names it.\n\n"
    "Either owner may end the link with thirty days' notice.");

// Builds a consent that carries its own agreement copy. With valid false the digest is put in
// upper case: it is the same hexadecimal value over the same text, and only the spelling differs,
// so a digest ending in "ab" would be served as ending in "AB". This gives the picture saved as
// governance-legal-invalid.
Json legalConsent(bool valid)
{
    const QString digest = test::digestOf(copyText);
    return Json { { "id", 41 }, { "purpose", "branch_link" }, { "approval_scope_hash", std::string(64, 'e') },
        { "scopes", Json::array({ "administrative", "cases.read", "documents.download" }) },
        { "approval_permission_code", "BRANCH_LINK_APPROVE" }, { "agreement", { { "text_hash", "t" } } },
        { "operation_agreement",
            { { "title", "Branch linking agreement — Muscat and Sohar" }, { "status", "ACTIVE" },
                { "template_version", "3" }, { "template_version_id", "tv-2026-03" },
                { "copy_hash", json::toStd(valid ? digest : digest.toUpper()) },
                { "text", copyText.toStdString() } } } };
}

class GovernanceScreenshots : public test::ScreenshotTest {
protected:
    void SetUp() override
    {
        ScreenshotTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so each SetUp further
        // down has to look for it and stop too.
        if (IsSkipped()) {
            return;
        }
        // No recent confirmation is reported, which makes the sensitive forms show their password
        // field; the waits for passwordShown() below depend on it.
        server_->route("GET", "/api/v1/auth/reauth-status", jsonReply(R"({"recent":false})"));
        server_->route("POST", "/api/v1/auth/reauth", jsonReply(R"({"ok":true})"));
    }

    void shoot(const char *language)
    {
        language_ = language;
        // Keeps the two languages apart in one folder: governance-proof-ar and
        // governance-proof-en.
        const QString suffix = QLatin1Char('-') + QLatin1String(language);
        auto &host = open<test::GovernanceHost>();
        PageController &controller = *host.controller;
        // The lambda is a coroutine and a temporary, so it takes the parent and the context as
        // parameters, which are kept in the coroutine's frame. Captures would live in the lambda
        // object and be gone by the time the coroutine resumed. The proof's result is dropped,
        // since the dialog is only pictured and then rejected.
        controller.run(
            [](QWidget *parent, PageContext context) -> Task<> {
                co_await governanceProof(parent, context, QStringLiteral("contact_change"),
                    QStringLiteral("u-7"), QString(64, QLatin1Char('a')));
            }(&host, controller.context()),
            [](const ApiFailure &) {});
        EditDialog *proof = test::shownWindow<EditDialog>();
        ASSERT_TRUE(proof);
        test::processUntil([&] { return proof->controller().passwordShown(); });
        // Five digits are one too few, so saving fails in the form and the picture includes the
        // error text. Waiting for error() makes sure it is there before the picture is taken.
        proof->controller().setText(0, QStringLiteral("12345"));
        proof->passwordField()->setText(QStringLiteral("Owner-pass-2026"));
        proof->controller().save();
        test::processUntil([&] { return proof->controller().error().has_value(); });
        save(*proof, QStringLiteral("governance-proof") + suffix);
        proof->reject();

        // Opens the acceptance dialog for one consent and saves it under the name and language.
        // Asking for ticks is only a wish: copyAccepted() may be null, and then both boxes are
        // left alone.
        const auto dialog = [&](const Json &consent, const QString &name, bool tick) {
            auto &shown = open<AgreementAcceptanceDialog>(consentTerms(context().strings(), consent));
            if (tick && shown.copyAccepted()) {
                test::clickIndicator(shown.copyAccepted());
                test::clickIndicator(shown.authorityConfirmed());
            }
            save(shown, name + suffix);
        };
        dialog(Json { { "purpose", "device_transfer" }, { "scopes", Json::array({ "transfer" }) } },
            QStringLiteral("governance-operational"), false);
        dialog(Json { { "purpose", "maintenance_session" },
                   { "scopes", Json::array({ "connection", "sync", "redacted_logs" }) },
                   { "approval_permission_code", "SUPPORT_SESSION_APPROVE" } },
            QStringLiteral("governance-maintenance"), false);
        // The same agreement is pictured twice, once with a digest spelled as computed and once in
        // upper case.
        dialog(legalConsent(true), QStringLiteral("governance-legal-valid"), true);
        dialog(legalConsent(false), QStringLiteral("governance-legal-invalid"), true);
    }
};

TEST_F(GovernanceScreenshots, Arabic)
{
    shoot("ar");
}

TEST_F(GovernanceScreenshots, English)
{
    shoot("en");
}

// The settings hub's governance panels and the dialogs they open.
class GovernancePanelScreenshots : public GovernanceScreenshots {
protected:
    // Adds the panels' answers to the confirmation routes set by the base class, which the setup
    // and phone dialogs need for their password fields.
    void SetUp() override
    {
        GovernanceScreenshots::SetUp();
        if (IsSkipped()) {
            return;
        }
        server_->route("POST", "/api/v1/governance/mfa/setup",
            jsonReply(
                R"({"otpauth_uri": "otpauth://totp/Rarade:owner%40office-00042?secret=JBSWY3DPEHPK3PXP&issuer=Rarade",
                "secret": "JBFHX9CSUMMI2IFV"})"));
        server_->route("GET", "/api/v1/identity/current",
            jsonReply(
                R"({"office_serial": "00042", "branch_serial": "00042-B02", "user_serial": "00042-U0007",
                "device_display_id": "DESK-7", "binding_assurance": "LEGACY_APPROVED_TRANSITION",
                "enrollment_required": true})"));
        // The draft comes first because shootPanels opens the review of row 0, and it waits for
        // exactly two rows. A change to the number or order of these records has to be carried
        // over there.
        server_->route("GET", "/api/v1/governance/agreements",
            jsonReply(
                Json::array({ Json { { "id", 5 }, { "title", "Branch linking agreement" }, { "version", "3" },
                                  { "status", "DRAFT" }, { "text_hash", std::string(64, 'a') },
                                  { "text",
                                      "The two offices link their branches for the cases both owners "
                                      "list in the annex.\n\nEither owner may end the link with "
                                      "thirty days' notice." } },
                    Json { { "id", 4 }, { "title", "Branch linking agreement" }, { "version", "2" },
                        { "status", "REVIEWED" },
                        { "zeziv_review", { { "qualified_oman_review_attested", true } } } } })));
    }

    // Goes through the panels one after another, leaving each dialog before the next step so that
    // shownWindow finds the intended one. The language is set first, since the panels are opened
    // with it.
    void shootPanels(const char *language)
    {
        language_ = language;
        const QString suffix = QLatin1Char('-') + QLatin1String(language);

        auto &security = open<GovernanceSecurityPanel>();
        QTest::mouseClick(security.mfaButton(), Qt::LeftButton);
        EditDialog *setup = test::shownWindow<EditDialog>();
        ASSERT_TRUE(setup);
        test::processUntil([&] { return setup->controller().passwordShown(); });
        setup->passwordField()->setText(QStringLiteral("Owner-pass-2026"));
        setup->controller().setPassword(QStringLiteral("Owner-pass-2026"));
        setup->controller().save();
        EditDialog *enable = nullptr;
        // The setup dialog can still be on screen while its request runs, so the wait is for a
        // different dialog. From here on setup is only compared by address and not used, as it may
        // already be gone.
        test::processUntil([&] {
            enable = test::shownWindow<EditDialog>();
            return enable && enable != setup;
        });
        ASSERT_TRUE(enable && enable != setup);
        save(*enable, QStringLiteral("governance-enable-mfa") + suffix);
        enable->reject();
        // The enrolment has ended only when the panel lets go of its secret; the phone button is
        // not clicked before that.
        test::processUntil([&] { return !security.controller().holdsSetup(); });

        QTest::mouseClick(security.phoneButton(), Qt::LeftButton);
        EditDialog *phone = test::shownWindow<EditDialog>();
        ASSERT_TRUE(phone);
        test::processUntil([&] { return phone->controller().passwordShown(); });
        // The number mixes Arabic and ASCII digits and keeps its spaces, so the picture shows it
        // as typed. It is never submitted.
        phone->controller().setText(0, QString::fromUtf8("+٩٦٨ 9123 4567"));
        save(*phone, QStringLiteral("governance-owner-phone") + suffix);
        phone->reject();

        auto &card = open<IdentityRegistryCard>();
        // The card fills in once the server has answered, so a picture taken earlier would miss
        // its lines.
        test::processUntil([&] { return card.controller().lines().has_value(); });
        save(*card.window(), QStringLiteral("governance-identity-card") + suffix);

        auto &agreements = open<ReviewedAgreementsPanel>();
        test::processUntil([&] { return agreements.rows().size() == 2; });
        save(*agreements.window(), QStringLiteral("governance-agreements") + suffix);
        // Opens the review of the draft, the first of the two rows.
        agreements.controller().review(0);
        auto *review = test::shownWindow<QualifiedZezivReviewDialog>();
        ASSERT_TRUE(review);
        test::clickIndicator(review->humanReview());
        save(*review, QStringLiteral("governance-review-dialog") + suffix);
        // The dialog is dismissed with its box ticked, so no review is sent and no route for one
        // is needed.
        review->reject();
    }
};

TEST_F(GovernancePanelScreenshots, Arabic)
{
    shootPanels("ar");
}

TEST_F(GovernancePanelScreenshots, English)
{
    shootPanels("en");
}

} // namespace
} // namespace rarade
