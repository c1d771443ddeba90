/*
 * Builds the widgets that list agreement versions and confirm the review of one, and leaves
 * requests and their order to the controller. The panel's show event starts the first read; the
 * controller's row model then signals rowsChanged, which rebuilds the rows, and changed, which
 * updates the error line. Button clicks go the other way, into the controller's draft and review.
 * The controller opens the review dialog as one step of a review and takes from it only whether it
 * was accepted.
 */
#include "app/administration/reviewed_agreements_panel.h"

#include "app/administration/governance_approvals.h"
#include "app/administration/governance_forms.h"
#include "app/administration/governance_frame.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/strings.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

#include <utility>

namespace rarade {
// Everything shown is copied into labels here and the version is not kept, so the dialog stays as
// it was opened even if the list is read again behind it. The hash shown is the one the controller
// later passes on when it asks for the proof.
QualifiedZezivReviewDialog::QualifiedZezivReviewDialog(
    const PageContext &context, ReviewedVersion version, QWidget *parent)
    : QDialog(parent)
{
    const Strings &strings = context.strings();
    setObjectName(QStringLiteral("qualified-review"));
    const governance::TermsDialog frame
        = governance::termsDialog(this, context, strings(QStringLiteral("reviewAgreement")), "review-title");
    QWidget *content = frame.content;
    QVBoxLayout *column = frame.column;
    column->addWidget(plainLabel(version.versionLine, content, "review-version"));
    column->addWidget(governance::nameLabel(version.textHash, content, "review-text-hash"));
    column->addWidget(governance::divider(content));
    QLabel *text = plainLabel(version.text, content, "review-text");
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addWidget(text);
    column->addWidget(governance::divider(content));
    human_ = governance::wrappingCheckBox(
        strings(QStringLiteral("humanZezivReviewConfirmation")), content, column, "confirm-human-review");
    oman_ = governance::wrappingCheckBox(
        strings(QStringLiteral("qualifiedOmanReviewRequired")), content, column, "confirm-oman-review");
    confirm_ = governance::closeTermsDialog(
        this, frame, context, "cancel-qualified-review", "confirmHumanReview", "record-qualified-review");
    // Both boxes have to be ticked at the same time: ticking one and then clearing it disables the
    // button again. The lambda reads the members, so it may run only once both boxes and the
    // button have been created.
    const auto refresh = [this] { confirm_->setEnabled(human_->isChecked() && oman_->isChecked()); };
    connect(human_, &QCheckBox::toggled, this, refresh);
    connect(oman_, &QCheckBox::toggled, this, refresh);
    // toggled is emitted only on a change, so without this first call the button would keep the
    // state it was created with until a box is clicked.
    refresh();
}

// The controller is a child of the panel and lives as long as it does. No read is started here;
// that waits for the first show event.
ReviewedAgreementsPanel::ReviewedAgreementsPanel(const PageContext &context, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , controller_(new ReviewedAgreementsPanelController(context, this))
{
    setObjectName(QStringLiteral("ReviewedAgreementsPanel"));
    const Strings &strings = context.strings();
    QVBoxLayout *column = governance::panelColumn(this, context, "reviewedAgreements", "agreements-title");
    column->addWidget(
        plainLabel(strings(QStringLiteral("agreementReviewedNotZezivAdvice")), this, "agreements-advice"));
    auto *actions = new QHBoxLayout;
    // Never disabled while an action runs: each step is a modal dialog.
    draft_ = new QPushButton(strings(QStringLiteral("draftAgreement")), this);
    draft_->setObjectName(QStringLiteral("draft-agreement"));
    setButtonVariant(draft_, "outlined");
    connect(draft_, &QPushButton::clicked, controller_, &ReviewedAgreementsPanelController::draft);
    actions->addWidget(draft_);
    actions->addStretch();
    column->addLayout(actions);
    error_ = errorLine(this, { .name = "agreements-error" });
    column->addWidget(error_);
    list_ = new QVBoxLayout;
    list_->setSpacing(6);
    column->addLayout(list_);
    // Rows and error are refreshed by separate signals. A failed read emits only changed, so the
    // rows of the last successful read stay on screen beneath the error.
    connect(&controller_->versions(), &RecordListModel::rowsChanged, this, [this] { rebuild(); });
    connect(controller_, &PageController::changed, this, [this] {
        error_->setText(controller_->error());
        error_->setVisible(!controller_->error().isEmpty());
    });
}

// Qt sends this event each time the panel is shown again, for example after a switch of pages. The
// controller's start() acts only on the first one, so coming back does not read the list anew.
void ReviewedAgreementsPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    controller_->start();
}

// Replaces all rows instead of updating them in place. That keeps each row's position equal to its
// index in the model, which the review buttons rely on.
void ReviewedAgreementsPanel::rebuild()
{
    // deleteLater keeps a row alive until control is back in the event loop, so a button is not
    // destroyed while its own click is being handled. Hiding the row first takes it out of view
    // and out of the layout's space at once, so old and new rows do not show together.
    for (QWidget *row : rows_) {
        row->hide();
        row->deleteLater();
    }
    // The old pointers are dropped here because the widgets will soon be gone; a later rebuild
    // would otherwise hide deleted rows.
    rows_.clear();
    const RecordListModel &versions = controller_->versions();
    for (int i = 0; i < versions.rowCount(); ++i) {
        auto *row = new QWidget(this);
        row->setObjectName(QStringLiteral("agreement-row"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 4, 0, 4);
        auto *texts = new QVBoxLayout;
        texts->addWidget(plainLabel(versions.value(i, "title").toString(), row,
            { .name = "agreement-title", .role = TextRole::titleSmall }));
        texts->addWidget(plainLabel(versions.value(i, "subtitle").toString(), row,
            { .name = "agreement-subtitle", .role = TextRole::bodySmall }));
        line->addLayout(texts, 1);
        if (versions.value(i, "draft").toBool()) {
            auto *review = new QPushButton(context_.strings()(QStringLiteral("reviewAgreement")), row);
            review->setObjectName(QStringLiteral("review-agreement"));
            setButtonVariant(review, "outlined");
            // The index is fixed when the row is built. It stays right because a change of the
            // model's rows replaces every button along with its index.
            connect(review, &QPushButton::clicked, controller_, [this, i] { controller_->review(i); });
            line->addWidget(review, 0, Qt::AlignVCenter);
        }
        list_->addWidget(row);
        rows_.push_back(row);
    }
}

} // namespace rarade

#include "moc_reviewed_agreements_panel.cpp"
