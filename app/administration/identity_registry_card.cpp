/*
 * Draws the identity record in three stages: a busy bar while nothing is known, an error line
 * after a failure, and the rows once the lines are there. The first show starts the controller's
 * read; its changed signal leads to refresh(), which sets the bar and the error anew each time but
 * builds the rows a single time. The card does no request of its own and takes its data from the
 * controller's state and lines.
 */
#include "app/administration/identity_registry_card.h"

#include "app/administration/governance_forms.h"
#include "app/administration/governance_frame.h"
#include "app/net/api/api_client.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/strings.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QShowEvent>
#include <QVBoxLayout>

#include <utility>

namespace rarade {
IdentityRegistryCard::IdentityRegistryCard(const PageContext &context, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , controller_(new IdentityRegistryCardController(context, this))
{
    setObjectName(QStringLiteral("IdentityRegistryCard"));
    column_ = governance::panelColumn(this, context, "officeIdentity", "identity-title");
    progress_ = busyBar(this, { .name = "identity-progress" });
    column_->addWidget(progress_);
    error_ = errorLine(this, { .name = "identity-error" });
    column_->addWidget(error_);
    // With the card as the connection's context object, Qt drops the connection when the card is
    // destroyed.
    connect(controller_, &PageController::changed, this, [this] { refresh(); });
    // No change has been signalled yet, so the first state is drawn by hand: bar visible, error
    // hidden.
    refresh();
}

void IdentityRegistryCard::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Qt sends a show event each time the card appears; start() ignores the repeats. Starting here
    // and not in the constructor means that a card never shown sends no request.
    controller_->start();
}

void IdentityRegistryCard::refresh()
{
    const PageController::State &state = controller_->state();
    const bool failed = state.status == PageController::Status::failed;
    const std::optional<IdentityLines> &lines = controller_->lines();
    // True before the read has started as well, so the card does not stand empty in between.
    progress_->setVisible(!failed && !lines);
    error_->setText(failed ? state.failure : QString());
    error_->setVisible(failed);
    // body_ doubles as the mark that the rows exist. Without it a further change signal would add
    // a second set of rows below the first.
    if (!lines || body_) {
        return;
    }

    const Strings &strings = context_.strings();
    body_ = new QWidget(this);
    auto *rows = new QVBoxLayout(body_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(6);
    // Serials are Latin names to copy: left to right, held to the trailing edge across from their label.
    const Qt::Alignment trailing = (layoutDirection() == Qt::RightToLeft ? Qt::AlignLeft : Qt::AlignRight)
        | Qt::AlignAbsolute | Qt::AlignVCenter;
    const auto row = [&](const char *label, const QString &value, const char *name) {
        auto *line = new QHBoxLayout;
        line->addWidget(plainLabel(strings(QString::fromLatin1(label)), body_));
        // Takes up the free width, which pushes the value to the edge opposite its label.
        line->addStretch();
        QLabel *shown = governance::nameLabel(value, body_, name);
        // In an Arabic card the label stands at the right, so the value goes to the left. The side
        // is worked out from the card's direction because the value itself runs left to right, and
        // AlignAbsolute keeps Qt from mirroring it again.
        shown->setAlignment(trailing);
        line->addWidget(shown);
        rows->addLayout(line);
    };
    row("officeSerial", lines->officeSerial, "office-serial");
    row("branchSerial", lines->branchSerial, "branch-serial");
    row("userSerial", lines->userSerial, "user-serial");
    row("deviceDisplayId", lines->deviceLabel, "device-label");
    if (lines->legacyTransition) {
        rows->addWidget(
            plainLabel(strings(QStringLiteral("legacyDeviceTransition")), body_, "legacy-transition"));
    }
    if (lines->enrollment) {
        // Already translated when the lines were made, so it is not looked up in the catalog here.
        rows->addWidget(plainLabel(*lines->enrollment, body_, "installation-enrollment"));
    }
    rows->addWidget(plainLabel(strings(QStringLiteral("identityNeverReused")), body_,
        { .name = "identity-never-reused", .role = TextRole::bodySmall }));
    if (lines->sandbox) {
        rows->addWidget(plainLabel(strings(QStringLiteral("identitySandboxAuthority")), body_,
            { .name = "identity-sandbox", .role = TextRole::bodySmall }));
    }
    // A child created after its parent is visible stays hidden until it is shown; adding it to the
    // visible card's layout does that.
    column_->addWidget(body_);
}

} // namespace rarade

#include "moc_identity_registry_card.cpp"
