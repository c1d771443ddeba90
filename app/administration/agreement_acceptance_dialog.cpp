#include "app/administration/agreement_acceptance_dialog.h"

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
namespace {

constexpr int columnWidth = 650;

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    return line;
}

// Hashes, ids and versions are Latin names the owner may copy: they read left to right in Arabic
// too, and sit at the reading start of the column.
QLabel *nameLabel(const QString &text, QWidget *parent, const char *name)
{
    QLabel *label = plainLabel(text, parent, { .name = name, .readingStart = false });
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setLayoutDirection(Qt::LeftToRight);
    const bool rightToLeft = parent->layoutDirection() == Qt::RightToLeft;
    label->setAlignment(
        (rightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter);
    return label;
}

} // namespace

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
    setModal(true);
    setWindowDirection(this, context);
    const QString title
        = strings(terms_.legal ? QStringLiteral("branchAgreement") : QStringLiteral("ownerConsent"));
    setWindowTitle(title);

    auto *outer = new QVBoxLayout(this);
    outer->addWidget(plainLabel(title, this, { .name = "acceptance-title", .role = TextRole::titleLarge }));
    const auto [scroll, content, column]
        = scrollingPart(this, { .margins = QMargins(0, 0, 0, 0), .spacing = 10 });
    scroll_ = scroll;
    content->setFixedWidth(columnWidth);
    // The column keeps its width; only its height scrolls.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMinimumWidth(columnWidth + style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    column->addWidget(
        plainLabel(strings(QStringLiteral("independentConsentPolicy")), content, "consent-policy"));
    column->addWidget(plainLabel(terms_.scopeLine, content, "consent-scopes"));
    if (terms_.permissionLabel) {
        column->addWidget(plainLabel(*terms_.permissionLabel, content, "consent-permission"));
    }
    column->addWidget(divider(content));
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
            connect(check, &QCheckBox::toggled, this, [this] { refresh(); });
            column->addWidget(check);
            return check;
        };
        copyAccepted_ = box("acceptExactOperationCopy", "accept-operation-copy");
        authorityConfirmed_ = box("confirmZezivAuthority", "confirm-legal-authority");
    } else if (terms_.purpose == QLatin1String("device_transfer")) {
        column->addWidget(
            plainLabel(strings(QStringLiteral("deviceTransferPolicy")), content, "device-transfer-policy"));
    } else {
        column->addWidget(
            plainLabel(strings(QStringLiteral("supportTechnicalOnly")), content, "support-technical-only"));
        column->addWidget(plainLabel(
            strings(QStringLiteral("maintenanceApprovalPolicy")), content, "maintenance-approval-policy"));
    }
    column->addStretch();
    outer->addWidget(scroll, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new QPushButton(strings(QStringLiteral("cancel")), this);
    cancel->setObjectName(QStringLiteral("cancel-governance-consent"));
    setButtonVariant(cancel, "text");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    accept_ = new QPushButton(strings(QStringLiteral("acceptAgreement")), this);
    accept_->setObjectName(QStringLiteral("accept-governance-consent"));
    setButtonVariant(accept_, "filled");
    connect(accept_, &QPushButton::clicked, this, &QDialog::accept);
    for (QPushButton *button : { cancel, accept_ }) {
        // Return must not accept terms the owner has not chosen to accept.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    outer->addLayout(buttons);
    refresh();
    fitDialogToContent(this, scroll_, 720);
}

void AgreementAcceptanceDialog::refresh()
{
    bool acknowledged = true;
    if (terms_.legal) {
        acknowledged = copyAccepted_->isChecked() && authorityConfirmed_->isChecked();
    }
    accept_->setEnabled(terms_.copyValid && acknowledged);
}

} // namespace rarade

#include "moc_agreement_acceptance_dialog.cpp"
