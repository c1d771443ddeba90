/*
 * Shows an owner what a consent covers and keeps the accept button disabled until the terms allow
 * it. The dialog keeps its own terms, fills the shared terms frame from top to bottom, and
 * branches on whether the purpose is legal: that branch adds the agreement preview and two check
 * boxes, the other adds policy text alone. Every toggle of a box runs refresh, which decides the
 * button's state from the terms and the boxes.
 */
#include "app/administration/agreement_acceptance_dialog.h"

#include "app/administration/governance_frame.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/strings.h"
#include "app/ui/theme.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <utility>

namespace rarade {

using governance::divider;
using governance::nameLabel;

OperationAgreementPreview::OperationAgreementPreview(
    const Strings &strings, const OperationAgreementTerms &terms, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("operation-agreement-preview"));
    const QString colon = QStringLiteral(": ");
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(
        plainLabel(terms.title, this, { .name = "agreement-title", .role = TextRole::titleMedium }));
    column->addWidget(
        plainLabel(strings(QStringLiteral("status")) + colon + terms.status, this, "agreement-status"));
    column->addWidget(plainLabel(strings(QStringLiteral("templateVersion")) + colon + terms.templateVersion,
        this, "agreement-version"));
    column->addWidget(nameLabel(terms.templateVersionId, this, "agreement-version-id"));
    column->addWidget(
        plainLabel(strings(QStringLiteral("operationAgreementHash")), this, "agreement-hash-heading"));
    column->addWidget(nameLabel(terms.copyHash, this, "agreement-copy-hash"));
    column->addWidget(divider(this));
    QLabel *copy = plainLabel(terms.text, this, "operation-agreement-copy");
    // Selection by mouse or keyboard lets the reader copy the wording out, while the label offers
    // no editing.
    copy->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addWidget(copy);
    column->addWidget(divider(this));
    column->addWidget(plainLabel(strings(QStringLiteral("agreementReviewedNotZezivAdvice")), this,
        { .name = "agreement-advice", .role = TextRole::bodySmall }));
}

AgreementAcceptanceDialog::AgreementAcceptanceDialog(
    const PageContext &context, ConsentTerms terms, QWidget *parent)
    : QDialog(parent)
    , terms_(std::move(terms))
{
    const Strings &strings = context.strings();
    setObjectName(QStringLiteral("agreement-acceptance"));
    const QString title
        = strings(terms_.legal ? QStringLiteral("branchAgreement") : QStringLiteral("ownerConsent"));
    const governance::TermsDialog frame = governance::termsDialog(this, context, title, "acceptance-title");
    scroll_ = frame.scroll;
    QWidget *content = frame.content;
    QVBoxLayout *column = frame.column;
    column->addWidget(
        plainLabel(strings(QStringLiteral("independentConsentPolicy")), content, "consent-policy"));
    column->addWidget(plainLabel(terms_.scopeLine, content, "consent-scopes"));
    if (terms_.permissionLabel) {
        column->addWidget(plainLabel(*terms_.permissionLabel, content, "consent-permission"));
    }
    column->addWidget(divider(content));
    // The boxes exist only in this branch. refresh relies on terms_.legal and the two pointers
    // agreeing, which holds because terms_ is not changed after construction.
    if (terms_.legal) {
        column->addWidget(new OperationAgreementPreview(strings, terms_.agreement, content));
        if (!terms_.copyValid) {
            column->addWidget(tintedLabel(strings(QStringLiteral("operationCopyInvalid")), Tint::error,
                content, { .name = "copy-invalid" }));
        }
        const auto box = [&](const char *key, const char *name) {
            auto *check = new QCheckBox(strings(QString::fromLatin1(key)), content);
            check->setObjectName(QLatin1String(name));
            // A copy that does not verify cannot be acknowledged.
            check->setEnabled(terms_.copyValid);
            // The signal comes for ticking and unticking, so withdrawing an acknowledgement
            // disables accept again. Nothing may tick a box during construction: refresh reads
            // both boxes and accept_, and accept_ is set only further down.
            connect(check, &QCheckBox::toggled, this, [this] { refresh(); });
            column->addWidget(check);
            return check;
        };
        copyAccepted_ = box("acceptExactOperationCopy", "accept-operation-copy");
        authorityConfirmed_ = box("confirmZezivAuthority", "confirm-legal-authority");
    } else if (terms_.purpose == QLatin1String("device_transfer")) {
        // A device transfer is described by its own policy; any other purpose that is not legal
        // falls to the support text below.
        column->addWidget(
            plainLabel(strings(QStringLiteral("deviceTransferPolicy")), content, "device-transfer-policy"));
    } else {
        column->addWidget(
            plainLabel(strings(QStringLiteral("supportTechnicalOnly")), content, "support-technical-only"));
        column->addWidget(plainLabel(
            strings(QStringLiteral("maintenanceApprovalPolicy")), content, "maintenance-approval-policy"));
    }
    accept_ = governance::closeTermsDialog(
        this, frame, context, "cancel-governance-consent", "acceptAgreement", "accept-governance-consent");
    // Sets the button before the dialog is first shown, since no toggle has happened yet; it has
    // to follow the line that fills accept_.
    refresh();
}

void AgreementAcceptanceDialog::refresh()
{
    // Starts true so that a consent without boxes depends on copyValid alone. For a legal purpose
    // with a valid copy, one ticked box gives false and both give true.
    bool acknowledged = true;
    if (terms_.legal) {
        acknowledged = copyAccepted_->isChecked() && authorityConfirmed_->isChecked();
    }
    accept_->setEnabled(terms_.copyValid && acknowledged);
}

} // namespace rarade

#include "moc_agreement_acceptance_dialog.cpp"
