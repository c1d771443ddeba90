/*
 * Builds a link request's dialog from facts that were read beforehand, then waits for the user and
 * hands back one choice. It sends nothing to the server; the caller acts on the result. The button
 * handlers and the waiting coroutine share one choice object: a handler writes its action there
 * and then accepts the dialog. A dialog closed in another way gives the default choice, which
 * means close.
 */
#include "app/branches/link_request_dialog.h"

#include "app/branches/branch_linking_dialogs.h"
#include "app/branches/branch_linking_records.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/scrolling_dialog.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/office_days.h"
#include "app/ui/page/page_context.h"
#include "app/ui/theme.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace rarade {

// Takes one scope as the server names it. An unknown scope falls back to the key that also
// captions the scopes line, so it still shows as a readable text.
QString linkScopeLabel(const QString &scope)
{
    if (scope == u"administrative") {
        return QStringLiteral("administrativeLink");
    }
    if (scope == u"cases") {
        return QStringLiteral("shareCases");
    }
    if (scope == u"finance") {
        return QStringLiteral("shareFinance");
    }
    return QStringLiteral("approvalScope");
}

// The facts come by value, so the coroutine owns them while the dialog is open. The host and the
// context are not copied and must outlive the wait.
Task<LinkRequestChoice> showLinkRequest(QWidget *host, const PageContext &context, LinkRequestFacts facts)
{
    const Strings &strings = context.strings();
    ScrollingDialog parts
        = scrollingDialog(host, context, "linkRequestDetail", strings(QStringLiteral("branchLinkPreview")));
    QDialog *dialog = parts.dialog;
    QWidget *content = parts.content;
    const auto line = [&](const QString &shown, const char *name) {
        parts.column->addWidget(plainLabel(shown, content, name));
    };
    // Translates the caption but not the value. A value that is itself a catalog key, such as the
    // state, has to be looked up by the caller.
    const auto labelled = [&](const char *key, const QString &value, const char *name) {
        line(strings(QLatin1String(key)) + QStringLiteral(": ") + value, name);
    };
    labelled("sourceBranch", facts.source, "sourceBranch");
    // An unset target is a regular case, not an error: the line then says that the identity is
    // protected.
    if (!facts.target) {
        line(strings(QStringLiteral("targetIdentityProtected")), "targetBranch");
    } else {
        labelled("targetBranch", *facts.target, "targetBranch");
    }
    labelled("unifiedOfficeName", facts.displayName, "displayName");
    labelled("status", strings(facts.state), "state");
    QStringList scopes;
    // The scopes "administrative" and "cases" become the labels of administrativeLink and
    // shareCases, joined by " · " in the order sent.
    for (const QString &scope : facts.scopes) {
        scopes << strings(linkScopeLabel(scope));
    }
    labelled("approvalScope", scopes.join(QStringLiteral(" · ")), "scopes");
    // Shown for every request, whatever its scopes are.
    line(strings(QStringLiteral("financialSeparatePolicy")), nullptr);
    auto *divider = new QFrame(content);
    divider->setFrameShape(QFrame::HLine);
    parts.column->addWidget(divider);
    if (facts.failed) {
        parts.column->addWidget(tintedLabel(strings(QStringLiteral("operationFailedPreserved")), Tint::error,
            content, { .name = "operationFailed" }));
    }
    if (facts.attempts) {
        labelled("operationAttempts", *facts.attempts, "attempts");
    }
    if (facts.preparationExpires) {
        labelled("operationPreparationExpires", heldTimestamp(context, *facts.preparationExpires),
            "preparationLease");
    }
    // Starts as close. Shared ownership keeps it valid for the handlers as well as for the code
    // after the wait.
    auto chosen = std::make_shared<LinkRequestChoice>();
    for (const LinkRequestFacts::Consent &consent : facts.consents) {
        auto *row = new QWidget(content);
        row->setObjectName(QStringLiteral("consentRequest"));
        auto *rowLines = new QVBoxLayout(row);
        rowLines->setContentsMargins(0, 0, 0, 0);
        rowLines->addWidget(
            plainLabel(strings(consent.finance ? QStringLiteral("financialIndependentApproval")
                                               : QStringLiteral("ownerConsent")),
                row, "purpose"));
        rowLines->addWidget(plainLabel(strings(consent.status), row, "status"));
        auto *review = new QPushButton(strings(QStringLiteral("reviewApprove")), row);
        review->setObjectName(QStringLiteral("reviewApprove"));
        setButtonVariant(review, "outlined");
        // The id is copied into the handler, since the click comes long after this loop has ended.
        // The choice must be written before accept(), because the waiting code reads it once the
        // dialog is done. With the dialog as context object, the connection ends when the dialog
        // does.
        QObject::connect(review, &QPushButton::clicked, dialog, [dialog, chosen, id = consent.id] {
            *chosen = { LinkRequestAction::review, id };
            dialog->accept();
        });
        rowLines->addWidget(review, 0, Qt::AlignLeading);
        parts.column->addWidget(row);
    }
    parts.column->addStretch(1);

    // In their fixed order, each closing the dialog with its action.
    auto *buttons = new WrappingRow(8, dialog);
    buttons->setObjectName(QStringLiteral("actions"));
    // One key serves as both the label's catalog key and the button's object name, so renaming it
    // changes both. These handlers set just the action; the consent id stays empty.
    const auto action = [&](const char *key, LinkRequestAction value, bool emphasised) {
        auto *button = new QPushButton(strings(QLatin1String(key)), buttons);
        button->setObjectName(QLatin1String(key));
        setButtonVariant(button, emphasised ? "filled" : "outlined");
        QObject::connect(button, &QPushButton::clicked, dialog, [dialog, chosen, value] {
            chosen->action = value;
            dialog->accept();
        });
        buttons->add(button);
    };
    // The flags are independent, so several buttons may appear together. With none set, the row
    // gets no action from here. Activate and resume are the filled buttons, the others are
    // outlined.
    if (facts.canSubmit) {
        action("submitForOwnerApproval", LinkRequestAction::submit, false);
    }
    if (facts.canActivate) {
        action("activateLink", LinkRequestAction::activate, true);
    }
    if (facts.canResume) {
        action("resumeBranchOperation", LinkRequestAction::resume, true);
    }
    if (facts.canCancel) {
        action("cancelBranchOperation", LinkRequestAction::cancel, false);
    }
    if (facts.canReject) {
        action("rejectBranchOperation", LinkRequestAction::reject, false);
    }
    if (facts.canRollback) {
        action("rollbackBranchOperation", LinkRequestAction::rollback, false);
    }
    dialog->resize(640, 560);
    closeRowAndOpen(buttons, dialog, parts.layout, strings(QStringLiteral("close")));
    const int result = co_await awaitDialog(dialog);
    // The dialog's result is what counts, not the shared object: without an accept the caller gets
    // a fresh close choice.
    if (result != QDialog::Accepted) {
        co_return LinkRequestChoice {};
    }
    // Copied out rather than moved, since the handlers may still hold the same object.
    co_return LinkRequestChoice(*chosen);
}

} // namespace rarade
