#include "app/branches/link_request_dialog.h"

#include "app/branches/branch_linking_dialogs.h"
#include "app/branches/branch_linking_records.h"
#include "app/net/api/api.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/scrolling_dialog.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/office_days.h"
#include "app/ui/page/page_context.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace rarade {

namespace {

bool present(const Json &record, const char *key)
{
    const Json *value = json::find(record, key);
    return value && !value->is_null();
}

// "name serial" of a side; a part it lacks is empty.
QString sideLine(const Json &side)
{
    return json::fieldText(side, "name") + u' ' + json::fieldText(side, "serial");
}

} // namespace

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

Task<LinkRequestChoice> showLinkRequest(QWidget *host, const PageContext &context, Json detail)
{
    const Strings &strings = context.strings();
    ScrollingDialog parts
        = scrollingDialog(host, context, "linkRequestDetail", strings(QStringLiteral("branchLinkPreview")));
    QDialog *dialog = parts.dialog;
    QWidget *content = parts.content;
    const auto line = [&](const QString &shown, const char *name) {
        parts.column->addWidget(plainLabel(shown, content, name));
    };
    const auto labelled = [&](const char *key, const QString &value, const char *name) {
        line(strings(QLatin1String(key)) + QStringLiteral(": ") + value, name);
    };
    const Json *sourceValue = json::find(detail, "source_branch");
    const Json source = sourceValue && sourceValue->is_object() ? *sourceValue : Json::object();
    labelled("sourceBranch", sideLine(source), "sourceBranch");
    const Json *target = json::find(detail, "target_branch");
    if (!target || !target->is_object()) {
        line(strings(QStringLiteral("targetIdentityProtected")), "targetBranch");
    } else {
        labelled("targetBranch", sideLine(*target), "targetBranch");
    }
    labelled("unifiedOfficeName", json::fieldText(detail, "display_name"), "displayName");
    labelled("status", strings(branchLifecycleState(detail)), "state");
    QStringList scopes;
    if (const Json *requested = json::find(detail, "requested_scopes"); requested && requested->is_array()) {
        for (const Json &scope : *requested) {
            scopes << strings(linkScopeLabel(forms::textForm(&scope)));
        }
    }
    labelled("approvalScope", scopes.join(QStringLiteral(" · ")), "scopes");
    line(strings(QStringLiteral("financialSeparatePolicy")), nullptr);
    auto *divider = new QFrame(content);
    divider->setFrameShape(QFrame::HLine);
    parts.column->addWidget(divider);
    if (present(detail, "last_failure_code")) {
        parts.column->addWidget(tintedLabel(strings(QStringLiteral("operationFailedPreserved")), Tint::error,
            content, { .name = "operationFailed" }));
    }
    if (const Json *attempts = json::find(detail, "attempt_count"); attempts && attempts->is_number()) {
        labelled("operationAttempts", forms::textForm(attempts), "attempts");
    }
    if (present(detail, "preparation_expires_at")) {
        labelled("operationPreparationExpires",
            heldTimestamp(context, json::fieldText(detail, "preparation_expires_at")), "preparationLease");
    }
    auto chosen = std::make_shared<LinkRequestChoice>();
    const Json *consents = json::find(detail, "consent_requests");
    for (const Json &consent : consents ? api::records(*consents) : std::vector<Json> {}) {
        auto *row = new QWidget(content);
        row->setObjectName(QStringLiteral("consentRequest"));
        auto *rowLines = new QVBoxLayout(row);
        rowLines->setContentsMargins(0, 0, 0, 0);
        const bool finance = json::fieldText(consent, "purpose") == u"branch_finance_share";
        rowLines->addWidget(plainLabel(strings(finance ? QStringLiteral("financialIndependentApproval")
                                                       : QStringLiteral("ownerConsent")),
            row, "purpose"));
        rowLines->addWidget(plainLabel(strings(present(consent, "status") ? json::fieldText(consent, "status")
                                                                          : QStringLiteral("status")),
            row, "status"));
        auto *review = new QPushButton(strings(QStringLiteral("reviewApprove")), row);
        review->setObjectName(QStringLiteral("reviewApprove"));
        setButtonVariant(review, "outlined");
        const QString id = branchRecordId(consent);
        QObject::connect(review, &QPushButton::clicked, dialog, [dialog, chosen, id] {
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
    if (branchFlag(detail, "can_submit")) {
        action("submitForOwnerApproval", LinkRequestAction::submit, false);
    }
    if (branchFlag(detail, "can_activate")) {
        action("activateLink", LinkRequestAction::activate, true);
    }
    if (branchFlag(detail, "can_resume")) {
        action("resumeBranchOperation", LinkRequestAction::resume, true);
    }
    if (branchFlag(detail, "can_cancel")) {
        action("cancelBranchOperation", LinkRequestAction::cancel, false);
    }
    const QString state = branchLifecycleState(detail);
    if (branchProofRequest(detail, "rejection_proof")
        && (state == u"PENDING_APPROVAL" || state == u"PARTIALLY_APPROVED" || state == u"APPROVED")) {
        action("rejectBranchOperation", LinkRequestAction::reject, false);
    }
    if (branchFlag(detail, "can_rollback")) {
        action("rollbackBranchOperation", LinkRequestAction::rollback, false);
    }
    dialog->resize(640, 560);
    closeRowAndOpen(buttons, dialog, parts.layout, strings(QStringLiteral("close")));
    const int result = co_await awaitDialog(dialog);
    if (result != QDialog::Accepted) {
        co_return LinkRequestChoice {};
    }
    co_return LinkRequestChoice(*chosen);
}

} // namespace rarade
