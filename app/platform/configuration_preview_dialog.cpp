/*
 * Shows a staged configuration change and lets the owner approve it only while it still holds. The
 * constructor turns the stage record into a view once and draws everything from that; the record
 * itself is not kept. What changes afterwards is the clock and the owner's tick, and refresh()
 * weighs both to set the warning, the checkbox and the apply button. It runs at construction, at a
 * toggle of the checkbox and again inside accept(), since no timer watches the expiry. review()
 * wraps the dialog's life in a task that yields a bool.
 */
#include "app/platform/configuration_preview_dialog.h"

#include "app/ui/kit/plain_label.h"
#include "app/ui/strings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace rarade {

namespace {

// Adds one card for each row, a title above its lines joined into a single label. The cards of a
// list share the object name, so a lookup by name can find several; an empty list adds nothing.
void addRows(QVBoxLayout *column, QWidget *parent, const std::vector<ConfigurationStageView::Row> &rows,
    const char *name)
{
    for (const ConfigurationStageView::Row &row : rows) {
        auto *card = new QWidget(parent);
        card->setObjectName(QLatin1String(name));
        auto *lines = new QVBoxLayout(card);
        lines->setContentsMargins(8, 6, 8, 6);
        lines->addWidget(plainLabel(row.title, card, { .role = TextRole::titleSmall }));
        lines->addWidget(plainLabel(row.lines.join(QLatin1Char('\n')), card));
        column->addWidget(card);
    }
}

} // namespace

ConfigurationPreviewDialog::ConfigurationPreviewDialog(
    const PageContext &context, const Json &stage, QWidget *parent)
    : QDialog(parent)
    , context_(context)
    , view_(configurationStageView(context.strings(), stage))
{
    const Strings &strings = context.strings();
    setObjectName(QStringLiteral("configuration-preview"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setWindowDirection(this, context);
    setWindowTitle(strings(QStringLiteral("configurationPreview")));
    resize(560, 640);

    auto *layout = new QVBoxLayout(this);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    scroll->setWidget(content);
    layout->addWidget(scroll);

    // Captures locals by reference, so it may be called only while the constructor runs.
    const auto line
        = [&](const QString &text, const char *name) { column->addWidget(plainLabel(text, content, name)); };
    line(strings(QStringLiteral("configurationRestrictionPolicy")), "configuration-restriction-policy");
    line(configurationLine(strings, "version", view_.revision), "configuration-preview-revision");
    line(configurationLine(strings, "configurationAffectedOffices", view_.offices),
        "configuration-preview-offices");
    line(
        configurationLine(strings, "configurationAffectedUsers", view_.users), "configuration-preview-users");
    line(strings(QStringLiteral("configurationRollbackPolicy")), "configuration-rollback-policy");
    line(configurationLine(strings, "configurationRollbackKeys", view_.restoreKeys),
        "configuration-preview-restore-keys");
    // A stage without a rollback target gets no row here, where other absent values are drawn as a
    // dash.
    if (view_.rollbackTarget) {
        line(configurationLine(strings, "configurationRollbackTarget", *view_.rollbackTarget),
            "configuration-preview-rollback-target");
    }
    line(configurationLine(strings, "configurationDataDeleted", view_.dataDeleted),
        "configuration-preview-data-deleted");
    line(configurationLine(strings, "configurationExpiresAt", view_.expiresAt),
        "configuration-preview-expires");
    // The owner copies and compares the hash, so it reads in its own order and can be selected.
    QLabel *hash = plainLabel(view_.hash, content, "configuration-preview-hash");
    hash->setLayoutDirection(Qt::LeftToRight);
    hash->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    hash->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addWidget(hash);
    addRows(column, content, view_.changes, "configuration-preview-change");
    addRows(column, content, view_.effective, "configuration-preview-effective");
    // Tested apart from the rows below: a "conflicts" member that is not a list gives no rows but
    // still blocks approval, and this text is then the only sign of why.
    if (view_.conflicted) {
        column->addWidget(tintedLabel(strings(QStringLiteral("configurationConflictsBlocked")), Tint::error,
            content, { .name = "configuration-preview-conflicts" }));
    }
    addRows(column, content, view_.conflicts, "configuration-preview-conflict");
    // Created whether or not the stage is valid, because refresh() shows or hides it as the time
    // passes.
    invalid_ = tintedLabel(strings(QStringLiteral("invalidResponse")), Tint::error, content,
        { .name = "configuration-preview-invalid" });
    column->addWidget(invalid_);
    confirm_ = new QCheckBox(strings(QStringLiteral("configurationConfirmPreview")), content);
    confirm_->setObjectName(QStringLiteral("confirm-configuration-preview"));
    column->addWidget(confirm_);
    column->addStretch(1);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *cancel = buttons->addButton(strings(QStringLiteral("cancel")), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    apply_ = buttons->addButton(
        strings(QStringLiteral("configurationApplyReviewed")), QDialogButtonBox::AcceptRole);
    apply_->setObjectName(QStringLiteral("approve-configuration-preview"));
    // accept is virtual, so this connection reaches the override below and its fresh check of the
    // expiry.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // The tick is stored before refresh() runs, because refresh() decides from confirmed_ and
    // writes it back to the checkbox.
    connect(confirm_, &QCheckBox::toggled, this, [this](bool ticked) {
        confirmed_ = ticked;
        refresh();
    });
    // Sets the first state: confirmed_ is still false, so apply starts disabled even for a stage
    // that can be approved.
    refresh();
}

Task<bool> ConfigurationPreviewDialog::review(QWidget *host, const PageContext &context, const Json &stage)
{
    auto *dialog = new ConfigurationPreviewDialog(context, stage, host);
    dialog->open();
    // The dialog deletes itself on close, so only the result is used from here on. A result other
    // than Accepted, such as that of cancel, counts as a refusal.
    const int result = co_await awaitDialog(dialog);
    co_return result == QDialog::Accepted;
}

// When the fresh check disables the button, the dialog stays open and shows its new state instead
// of closing with an approval.
void ConfigurationPreviewDialog::accept()
{
    // A stage that lapsed while the owner read it is not applied.
    refresh();
    if (apply_->isEnabled()) {
        QDialog::accept();
    }
}

// Both answers use one reading of the clock, so they cannot disagree about the expiry. With an
// expiry of 12:00:00, a look at 11:59:59 is valid and one at 12:00:00 is not. A valid stage with
// conflicts shows no invalid text, yet its checkbox and apply button stay disabled.
void ConfigurationPreviewDialog::refresh()
{
    const QDateTime now = context_.clock().nowUtc();
    const bool valid = view_.validAt(now);
    const bool approvable = view_.approvableAt(now);
    invalid_->setVisible(!valid);
    confirm_->setEnabled(approvable);
    {
        // setChecked() emits toggled on a change, which would call refresh() again from within
        // itself; the blocker lasts only for this block.
        const QSignalBlocker quiet(confirm_);
        confirm_->setChecked(confirmed_);
    }
    // An earlier tick stays in confirmed_ after the stage lapses, so the tick alone must not
    // enable the button.
    apply_->setEnabled(approvable && confirmed_);
}

} // namespace rarade

#include "moc_configuration_preview_dialog.cpp"
