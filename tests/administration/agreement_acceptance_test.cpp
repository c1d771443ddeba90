/*
 * Checks the dialog in which an owner reads a governance consent and accepts it. Consent JSON goes
 * through consentTerms, and the resulting terms are either compared directly or handed to a dialog
 * opened by the fixture. A legal consent comes from agreementConsent with a copy hash that
 * verifies or does not, while the operational cases pass little more than a purpose. Labels and
 * boxes are mostly found by object name, so those names and the English wording are fixed by these
 * tests as much as the behaviour is.
 */
#include "app/administration/agreement_acceptance_dialog.h"
#include "app/administration/governance_terms.h"
#include "app/ui/kit/named_permissions.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/scoped_permission_legend.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/strings.h"
#include "tests/administration/governance_test_support.h"
#include "tests/support/check_box_click.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

namespace rarade {
namespace {

// The same bytes are hashed and sent as the text, so the digest matches only while both come from
// this constant. Keep it ASCII: a test below reads it back with fromLatin1, which would garble
// anything else.
const QByteArray copyText = QByteArrayLiteral("Both offices keep their own clients; shared cases only.");

// Builds a legal consent, complete with its agreement copy. With validCopy false only the letter
// case of copy_hash changes, so a digest starting "3fa" would be sent as "3FA"; the text and its
// true digest stay as they were. The hash therefore has to be compared exactly for the copy to
// count as unverified.
Json agreementConsent(const char *purpose, bool validCopy)
{
    const QString copyHash = test::digestOf(copyText);
    return Json { { "id", 3 }, { "purpose", purpose }, { "approval_scope_hash", std::string(64, 'b') },
        { "scopes", Json::array({ "cases.read", "cases.add" }) },
        { "approval_permission_code", "CROSS_BRANCH_CASE_READ" }, { "agreement", { { "text_hash", "t" } } },
        { "operation_agreement",
            { { "status", "ACTIVE" }, { "version", 4 }, { "template_version_id", "tv-9" },
                { "copy_hash", json::toStd(validCopy ? copyHash : copyHash.toUpper()) },
                { "text", copyText.toStdString() } } } };
}

QString labelText(const QWidget *root, const char *name)
{
    const auto *label = root->findChild<QLabel *>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<none>");
}

using AgreementDialogTest = test::GovernanceTest;

TEST_F(AgreementDialogTest, TheScopesAndPermissionReadAsTheirLabels)
{
    const ConsentTerms terms = consentTerms(context().strings(), agreementConsent("branch_link", true));
    // The two scopes, cases.read and cases.add, become "View" and "Create" in the order they were
    // sent, joined by a middle dot.
    EXPECT_EQ(terms.scopeLine, QStringLiteral("Approval scope: View · Create"));
    EXPECT_EQ(terms.permissionLabel, QStringLiteral("Read specifically authorized cross-branch cases"));
    // A consent without scopes keeps the prefix and has nothing after it.
    EXPECT_EQ(
        consentTerms(context().strings(), Json::object()).scopeLine, QStringLiteral("Approval scope: "));
    // An unknown permission code gives no label at all, rather than showing the raw code to the
    // owner.
    EXPECT_EQ(
        consentTerms(context().strings(), Json { { "approval_permission_code", "BOGUS" } }).permissionLabel,
        std::nullopt);
}

TEST_F(AgreementDialogTest, ALegalConsentIsAcceptedOnlyWithBothBoxes)
{
    auto &dialog = open<AgreementAcceptanceDialog>(
        consentTerms(context().strings(), agreementConsent("branch_link", true)));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Branch linking agreement"));
    EXPECT_EQ(labelText(&dialog, "agreement-status"), QStringLiteral("Status: Active"));
    EXPECT_EQ(labelText(&dialog, "agreement-version"), QStringLiteral("Template version: 4"));
    // The version id and the hash are shown bare, without a caption in the same label, so each can
    // be compared whole.
    EXPECT_EQ(labelText(&dialog, "agreement-version-id"), QStringLiteral("tv-9"));
    EXPECT_EQ(labelText(&dialog, "agreement-copy-hash"), test::digestOf(copyText));
    EXPECT_EQ(labelText(&dialog, "operation-agreement-copy"), QString::fromLatin1(copyText));
    EXPECT_TRUE(dialog.findChild<QLabel *>(QStringLiteral("operation-agreement-copy"))->textInteractionFlags()
        & Qt::TextSelectableByMouse);
    EXPECT_FALSE(dialog.findChild<QLabel *>(QStringLiteral("copy-invalid")));
    QCheckBox *copy = dialog.findChild<QCheckBox *>(QStringLiteral("accept-operation-copy"));
    QCheckBox *authority = dialog.findChild<QCheckBox *>(QStringLiteral("confirm-legal-authority"));
    auto *accept = dialog.findChild<QPushButton *>(QStringLiteral("accept-governance-consent"));
    // The clicks below go through all three pointers, so the test has to stop here if one is
    // missing.
    ASSERT_TRUE(copy && authority && accept);
    // The button is followed through four states: no box, the copy alone, both boxes, and the copy
    // unticked again. The last one shows that acceptance is withdrawn with a tick and does not
    // stay granted once reached.
    EXPECT_FALSE(accept->isEnabled());
    test::clickIndicator(copy);
    EXPECT_FALSE(accept->isEnabled());
    test::clickIndicator(authority);
    EXPECT_TRUE(accept->isEnabled());
    test::clickIndicator(copy);
    EXPECT_FALSE(accept->isEnabled());
}

TEST_F(AgreementDialogTest, AnInvalidCopyIsRedAndCannotBeAcknowledged)
{
    auto &dialog = open<AgreementAcceptanceDialog>(
        consentTerms(context().strings(), agreementConsent("branch_unlink", false)));
    auto *invalid = dialog.findChild<QLabel *>(QStringLiteral("copy-invalid"));
    ASSERT_TRUE(invalid);
    EXPECT_EQ(invalid->text(),
        QStringLiteral("The exact agreement copy could not be verified. Approval is blocked."));
    // The colour is compared with the error colour of the dialog's own theme, so a change of
    // palette does not break this check.
    EXPECT_EQ(invalid->palette().color(QPalette::WindowText), Theme::of(&dialog).scheme.error);
    QCheckBox *copy = dialog.findChild<QCheckBox *>(QStringLiteral("accept-operation-copy"));
    QCheckBox *authority = dialog.findChild<QCheckBox *>(QStringLiteral("confirm-legal-authority"));
    // Both boxes are clicked as an owner would do it. They must stay unticked, because ticking
    // them is what enables the button for a copy that verifies.
    test::clickIndicator(copy);
    test::clickIndicator(authority);
    EXPECT_FALSE(copy->isChecked());
    EXPECT_FALSE(authority->isChecked());
    EXPECT_FALSE(dialog.acceptButton()->isEnabled());
}

TEST_F(AgreementDialogTest, AnOperationalConsentShowsItsPolicyAndNoAgreement)
{
    using Text = std::pair<const char *, const char *>;
    // Each label's object name is paired with the key of the string it must show, listed from top
    // to bottom.
    const struct {
        const char *purpose;
        std::vector<Text> texts;
    } cases[] = {
        { "device_transfer", { { "device-transfer-policy", "deviceTransferPolicy" } } },
        { "maintenance_session",
            { { "support-technical-only", "supportTechnicalOnly" },
                { "maintenance-approval-policy", "maintenanceApprovalPolicy" } } },
    };
    for (const auto &c : cases) {
        auto &dialog = open<AgreementAcceptanceDialog>(
            consentTerms(context().strings(), Json { { "purpose", c.purpose } }));
        // The positions compared below exist only once the layout has run.
        test::settleWidgets();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Owner consent")) << c.purpose;
        EXPECT_FALSE(dialog.findChild<OperationAgreementPreview *>()) << c.purpose;
        // An operational consent has no boxes, so copyAccepted() is null and the button is enabled
        // from the start.
        EXPECT_FALSE(dialog.copyAccepted()) << c.purpose;
        EXPECT_TRUE(dialog.acceptButton()->isEnabled()) << c.purpose;
        // Starting at -1 lets the first label sit at y 0. Each later label must then lie strictly
        // below the one before; y() is relative to the parent widget, so the labels compared need
        // to share a parent.
        int above = -1;
        for (const auto &[name, key] : c.texts) {
            const QLabel *label = dialog.findChild<QLabel *>(QLatin1String(name));
            ASSERT_TRUE(label) << name;
            EXPECT_EQ(label->text(), context().strings()(QLatin1String(key))) << name;
            // In the order given: support's limits above the maintenance policy.
            EXPECT_GT(label->y(), above) << name;
            above = label->y();
        }
    }
}

TEST_F(AgreementDialogTest, EscapeAndClosingAreACancel)
{
    auto &dialog = open<AgreementAcceptanceDialog>(
        consentTerms(context().strings(), Json { { "purpose", "device_transfer" } }));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    auto &closed = open<AgreementAcceptanceDialog>(
        consentTerms(context().strings(), Json { { "purpose", "device_transfer" } }));
    // A new QDialog already reports Rejected. Setting Accepted first means that the Rejected read
    // below can only have come from close().
    closed.setResult(QDialog::Accepted);
    closed.close();
    EXPECT_EQ(closed.result(), QDialog::Rejected);
}

TEST_F(AgreementDialogTest, TheColumnIsSixHundredFiftyWide)
{
    auto &dialog = open<AgreementAcceptanceDialog>(
        consentTerms(context().strings(), agreementConsent("branch_link", true)));
    auto *scroll = dialog.findChild<QScrollArea *>();
    ASSERT_TRUE(scroll && scroll->widget());
    // This is the width of the content inside the scroll area, not of the window around it.
    EXPECT_EQ(scroll->widget()->width(), 650);
}

TEST_F(AgreementDialogTest, InArabicTheDialogReadsRightToLeftWithNamesLeftToRight)
{
    // The language is set before the test first asks for strings or opens a dialog, so that both
    // are in Arabic.
    language_ = "ar";
    auto &dialog = open<AgreementAcceptanceDialog>(
        consentTerms(context().strings(), agreementConsent("branch_link", true)));
    test::settleWidgets();
    EXPECT_EQ(dialog.layoutDirection(), Qt::RightToLeft);
    EXPECT_TRUE(test::laidOutRightToLeft(&dialog));
    // The id and the hash are Latin strings that must keep their own direction inside a mirrored
    // dialog, while the policy text checked afterwards follows the Arabic. Both also stay
    // selectable, so they can be copied out.
    for (const char *name : { "agreement-version-id", "agreement-copy-hash" }) {
        auto *label = dialog.findChild<QLabel *>(QLatin1String(name));
        ASSERT_TRUE(label) << name;
        EXPECT_EQ(label->layoutDirection(), Qt::LeftToRight) << name;
        EXPECT_TRUE(label->textInteractionFlags() & Qt::TextSelectableByMouse) << name;
    }
    auto *policy = dialog.findChild<QLabel *>(QStringLiteral("consent-policy"));
    EXPECT_EQ(policy->layoutDirection(), Qt::RightToLeft);
}

} // namespace
} // namespace rarade
