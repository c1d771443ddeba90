/*
 * Builds the panel's column once, in the constructor: title, policy line, a row of buttons that
 * wraps, and a small closing line. A click goes straight to a slot of the controller, which runs
 * the dialogs, so the panel holds no state of a running flow. The session's role is read here and
 * not again: a role that changes later neither adds nor removes the phone button.
 */
#include "app/administration/governance_security_panel.h"

#include "app/administration/governance_approvals.h"
#include "app/administration/governance_forms.h"
#include "app/administration/governance_frame.h"
#include "app/administration/owner_phone.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/offline/sealed_box.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/strings.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace rarade {
namespace {

// label is a catalog key that is looked up here, not text to show, while name becomes the object
// name. The button gets a parent but no place: the caller adds it to a row.
QPushButton *actionButton(
    const PageContext &context, const char *label, const char *glyph, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(glyphIcon(filledIcon(glyph), 20, context.theme().scheme.primary),
        context.strings()(QString::fromLatin1(label)), parent);
    button->setObjectName(QLatin1String(name));
    setButtonVariant(button, "outlined");
    return button;
}

} // namespace

GovernanceSecurityPanel::GovernanceSecurityPanel(const PageContext &context, QWidget *parent)
    : QWidget(parent)
    , controller_(new GovernanceSecurityPanelController(context, this))
{
    setObjectName(QStringLiteral("GovernanceSecurityPanel"));
    const Strings &strings = context.strings();
    QVBoxLayout *column = governance::panelColumn(this, context, "governanceSecurity", "security-title");
    column->addWidget(plainLabel(strings(QStringLiteral("mfaApprovalPolicy")), this, "mfa-policy"));

    // Never disabled while an action runs: each step is a modal dialog.
    // They go on to a new line on a phone's width.
    auto *buttons = new WrappingRow(8, this);
    mfa_ = actionButton(context, "configureMfa", "phonelink_lock", "configure-mfa", this);
    connect(mfa_, &QPushButton::clicked, controller_, &GovernanceSecurityPanelController::configureMfa);
    buttons->add(mfa_);
    // The role must match exactly. For another role phone_ keeps its null default and the row
    // holds the authenticator button alone.
    if (context.session().role() == QLatin1String("OFFICE_OWNER")) {
        phone_ = actionButton(context, "registeredOwnerPhone", "phone", "registered-owner-phone", this);
        connect(
            phone_, &QPushButton::clicked, controller_, &GovernanceSecurityPanelController::configureContact);
        buttons->add(phone_);
    }
    column->addWidget(buttons);
    column->addWidget(plainLabel(strings(QStringLiteral("otpSandboxPolicy")), this,
        { .name = "otp-sandbox-policy", .role = TextRole::bodySmall }));
}

} // namespace rarade

#include "moc_governance_security_panel.cpp"
