// Pictures of the governance dialogs for a person to look at, in Arabic and in English, saved as PNG
// files into the folder named by RARADE_SCREENSHOT_DIR. Without that variable the test does nothing.
// Run it on a real display server, for instance:
// QT_QPA_PLATFORM=xcb xvfb-run administration_tests --gtest_filter='GovernanceScreenshots.*'
#include "app/administration/agreement_acceptance_dialog.h"
#include "app/administration/governance_approvals.h"
#include "app/administration/governance_terms.h"
#include "tests/administration/governance_test_support.h"
#include "tests/support/check_box_click.h"
#include "tests/support/screenshot_test.h"

#include <QLineEdit>

namespace rarade {
namespace {

using test::jsonReply;

const QByteArray copyText = QByteArray(
    "The two offices link their branches for the cases both owners list in the annex. Each office keeps its "
    "own clients, documents and accounts; a shared case is read only where this agreement names it.\n\n"
    "Either owner may end the link with thirty days' notice.");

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
        if (IsSkipped()) {
            return;
        }
        server_->route("GET", "/api/v1/auth/reauth-status", jsonReply(R"({"recent":false})"));
        server_->route("POST", "/api/v1/auth/reauth", jsonReply(R"({"ok":true})"));
    }

    void shoot(const char *language)
    {
        language_ = language;
        const QString suffix = QLatin1Char('-') + QLatin1String(language);
        auto &host = open<test::GovernanceHost>();
        PageController &controller = *host.controller;
        controller.run(
            [](QWidget *parent, PageContext context) -> Task<> {
                co_await governanceProof(parent, context, QStringLiteral("contact_change"),
                    QStringLiteral("u-7"), QString(64, QLatin1Char('a')));
            }(&host, controller.context()),
            [](const ApiFailure &) {});
        EditDialog *proof = test::shownWindow<EditDialog>();
        ASSERT_TRUE(proof);
        test::processUntil([&] { return proof->controller().passwordShown(); });
        proof->controller().setText(0, QStringLiteral("12345"));
        proof->passwordField()->setText(QStringLiteral("Owner-pass-2026"));
        proof->controller().save();
        test::processUntil([&] { return proof->controller().error().has_value(); });
        save(*proof, QStringLiteral("governance-proof") + suffix);
        proof->reject();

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

} // namespace
} // namespace rarade
