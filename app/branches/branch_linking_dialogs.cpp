/*
 * Builds the branch page's dialogs and the small widgets they share with it. Each dialog function
 * is a coroutine that assembles its widgets, opens the dialog without blocking, waits on
 * awaitDialog() and turns the integer result into a typed answer. QDialog keeps 0 for rejected and
 * 1 for accepted, so a dialog with several choices reports them from firstChoice upwards, and the
 * code after the wait subtracts it again. Nothing is kept between calls: all a dialog shows comes
 * from its arguments.
 */
#include "app/branches/branch_linking_dialogs.h"

#include "app/branches/branch_linking_records.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/expandable_card.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/scrolling_dialog.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/office_days.h"
#include "app/ui/page/page_context.h"
#include "app/ui/theme.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace rarade {

namespace {

// Result codes above QDialog's own two: the chosen action, or the index of the chosen version.
constexpr int firstChoice = 2;

// The role decides which signal the box sends on a click, accepted() or rejected(), so callers
// connect the box once and not each button. The object name stays the same in both languages,
// unlike the text.
QPushButton *dialogButton(
    QDialogButtonBox *buttons, const QString &text, const char *name, QDialogButtonBox::ButtonRole role)
{
    QPushButton *button = buttons->addButton(text, role);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

// The reading start is taken from parent, so parent must already have its layout direction when
// this is called.
QLabel *leftToRightLabel(const QString &text, QWidget *parent, const char *name)
{
    QLabel *label = plainLabel(text, parent, name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Read left to right, yet placed at the page's reading start.
    const bool rightToLeft = parent->isRightToLeft();
    label->setLayoutDirection(Qt::LeftToRight);
    // AlignAbsolute makes left and right physical sides that no layout direction mirrors. Under an
    // Arabic parent a hash therefore sits at the right edge while its characters still run from
    // left to right.
    label->setAlignment(
        Qt::AlignAbsolute | (rightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return label;
}

// Call it last: Close ends the row only if the actions were added before, and the dialog is shown
// on return. Close goes through reject(), so its result is 0, the same as for Escape, and the
// caller has one case to handle for leaving.
void closeRowAndOpen(WrappingRow *row, QDialog *dialog, QBoxLayout *layout, const QString &closeText)
{
    auto *close = new QPushButton(closeText, row);
    close->setObjectName(QStringLiteral("close"));
    setButtonVariant(close, "text");
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    row->add(close);
    layout->addWidget(row);
    dialog->open();
}

QString heldTimestamp(const PageContext &context, const QString &timestamp)
{
    // The conversion gets the plain server text; the direction marks are put around the finished
    // display string only.
    const QString shown = governance_widgets::displayLocalTimestamp(timestamp);
    // Inside Arabic text the date and time keep their left-to-right order.
    return context.isArabic() ? isolatedLeftToRight(shown) : shown;
}

// branchLines is taken by value and so lives in the coroutine's own frame. context is only a
// reference and must stay alive at least until the dialog has been built.
Task<bool> confirmSeparationPlan(
    QWidget *host, const PageContext &context, QStringList branchLines, bool disputed)
{
    const Strings &strings = context.strings();
    ScrollingDialog parts
        = scrollingDialog(host, context, "separationPlan", strings(QStringLiteral("unlinkBranches")));
    parts.column->addWidget(plainLabel(strings(QStringLiteral("unlinkPreservesOwnership")), parts.content));
    for (const QString &line : branchLines) {
        parts.column->addWidget(plainLabel(line, parts.content, "separationBranch"));
    }
    if (disputed) {
        parts.column->addWidget(tintedLabel(strings(QStringLiteral("disputedUnlinkBlocked")), Tint::error,
            parts.content, { .name = "disputedUnlinkBlocked" }));
    }
    parts.column->addWidget(plainLabel(strings(QStringLiteral("verifiedBackupRequired")), parts.content));
    parts.column->addStretch(1);
    auto *buttons = new QDialogButtonBox(parts.dialog);
    dialogButton(buttons, strings(QStringLiteral("cancel")), "cancel", QDialogButtonBox::RejectRole);
    QPushButton *go = dialogButton(
        buttons, strings(QStringLiteral("continue")), "continue", QDialogButtonBox::AcceptRole);
    // A disabled button can be neither clicked nor triggered by the keyboard, so with a dispute
    // accepted() is not sent from here and the answer stays false.
    go->setEnabled(!disputed);
    QObject::connect(buttons, &QDialogButtonBox::accepted, parts.dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, parts.dialog, &QDialog::reject);
    // Added to the dialog's layout, not to the column, so the buttons stay under the body however
    // long the list of branches is.
    parts.layout->addWidget(buttons);
    parts.dialog->resize(560, 420);
    parts.dialog->open();
    const int result = co_await awaitDialog(parts.dialog);
    co_return result == QDialog::Accepted;
}

// The answer travels as an index into versions. The vector is the coroutine's own copy and is not
// changed after the buttons are made, so the index still names the same version when the dialog
// closes.
Task<std::optional<QString>> chooseReviewedAgreement(QWidget *host, const PageContext &context,
    std::vector<AgreementVersionRow> versions, std::optional<QString> verifiedBranch)
{
    const Strings &strings = context.strings();
    ScrollingDialog parts
        = scrollingDialog(host, context, "branchAgreement", strings(QStringLiteral("branchAgreement")));
    QDialog *dialog = parts.dialog;
    if (verifiedBranch) {
        parts.column->addWidget(plainLabel(*verifiedBranch, parts.content, "verifiedBranch"));
    }
    parts.column->addWidget(
        plainLabel(strings(QStringLiteral("agreementReviewedNotZezivAdvice")), parts.content));
    for (size_t i = 0; i < versions.size(); ++i) {
        const AgreementVersionRow &version = versions[i];
        auto *body = new QWidget(parts.content);
        auto *lines = new QVBoxLayout(body);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->addWidget(leftToRightLabel(version.textHash, body, "textHash"));
        QLabel *text = plainLabel(version.text, body, "agreementText");
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        lines->addWidget(text);
        auto *select = new QPushButton(strings(QStringLiteral("select")), body);
        select->setObjectName(QStringLiteral("select"));
        setButtonVariant(select, "filled");
        // i is captured by value, since the loop is long over when the click comes. The third
        // version has i = 2 and closes the dialog with 2 + 2 = 4.
        QObject::connect(
            select, &QPushButton::clicked, dialog, [dialog, i] { dialog->done(firstChoice + int(i)); });
        lines->addWidget(select, 0, Qt::AlignLeading);
        const QString subtitle = strings(QStringLiteral("version")) + QStringLiteral(": ") + version.version
            + QStringLiteral(" · ") + strings(QStringLiteral("qualifiedOmanReviewRecorded"));
        parts.column->addWidget(
            expandableCard(version.title, subtitle, body, parts.content, QStringLiteral("agreementVersion")));
    }
    parts.column->addStretch(1);
    auto *buttons = new QDialogButtonBox(dialog);
    dialogButton(buttons, strings(QStringLiteral("cancel")), "cancel", QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    parts.layout->addWidget(buttons);
    dialog->resize(620, 520);
    dialog->open();
    const int result = co_await awaitDialog(dialog);
    const int chosen = result - firstChoice;
    // Code 4 gives 2, the third version. Cancel and Escape give 0 - 2 = -2 and a plain accept 1 -
    // 2 = -1, both none. The upper bound keeps the index inside the list, also when the list is
    // empty.
    if (chosen < 0 || chosen >= int(versions.size())) {
        co_return std::nullopt;
    }
    co_return versions[size_t(chosen)].id;
}

// The buttons follow the flags in request as they were passed in and do not change while the
// dialog is open. Review is offered in every case, the others only when their flag allows them.
Task<SeparationAction> showSeparationRequest(
    QWidget *host, const PageContext &context, SeparationRequestFacts request)
{
    const Strings &strings = context.strings();
    ScrollingDialog parts
        = scrollingDialog(host, context, "separationRequest", strings(QStringLiteral("unlinkBranches")));
    QDialog *dialog = parts.dialog;
    parts.column->addWidget(
        plainLabel(strings(QStringLiteral("status")) + QStringLiteral(": ") + strings(request.state),
            parts.content, "separationState"));
    parts.column->addWidget(plainLabel(strings(QStringLiteral("verifiedBackupRequired")), parts.content));
    if (request.failed) {
        parts.column->addWidget(tintedLabel(strings(QStringLiteral("operationFailedPreserved")), Tint::error,
            parts.content, { .name = "operationFailed" }));
    }
    if (request.preparationExpires) {
        parts.column->addWidget(
            plainLabel(strings(QStringLiteral("operationPreparationExpires")) + QStringLiteral(": ")
                    + governance_widgets::displayLocalTimestamp(*request.preparationExpires),
                parts.content, "preparationLease"));
    }
    parts.column->addStretch(1);

    // Long labels in a row that wraps: a button box would push them past the dialog's edge.
    auto *buttons = new WrappingRow(8, dialog);
    buttons->setObjectName(QStringLiteral("actions"));
    // Makes one action button whose catalog key is also its object name. The result is firstChoice
    // plus the enumerator: review is 1 and gives 3, rollback is 4 and gives 6. The references
    // captured here are used only while the dialog is built; the click handler holds its own
    // copies.
    const auto choice = [&](const char *key, SeparationAction action) {
        auto *button = new QPushButton(strings(QLatin1String(key)), buttons);
        button->setObjectName(QLatin1String(key));
        setButtonVariant(button, "outlined");
        QObject::connect(button, &QPushButton::clicked, dialog,
            [dialog, action] { dialog->done(firstChoice + int(action)); });
        buttons->add(button);
        return button;
    };
    choice("reviewApprove", SeparationAction::review);
    const bool resume = request.canResume;
    // One button serves both cases, and resuming wins the label when both flags are set. The
    // answer is activate either way, so the caller must tell a resume from a first activation by
    // the request's own facts.
    if (resume || request.canActivate) {
        QPushButton *activate
            = choice(resume ? "resumeBranchOperation" : "activateSeparation", SeparationAction::activate);
        // Replaces the outlined look that choice() has just set.
        setButtonVariant(activate, "filled");
    }
    if (request.canCancel) {
        choice("cancelBranchOperation", SeparationAction::cancel);
    }
    if (request.canRollback) {
        choice("rollbackBranchOperation", SeparationAction::rollback);
    }
    dialog->resize(600, 360);
    closeRowAndOpen(buttons, dialog, parts.layout, strings(QStringLiteral("close")));
    const int result = co_await awaitDialog(dialog);
    // Both of QDialog's own codes, 0 and 1, mean that no action was chosen. From 2 on, the cast
    // below relies on the enumerators being numbered from 0 without gaps.
    if (result < firstChoice) {
        co_return SeparationAction::close;
    }
    co_return SeparationAction(result - firstChoice);
}

} // namespace rarade
