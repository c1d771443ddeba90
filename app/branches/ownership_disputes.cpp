/*
 * Lists a link's disputes as cards in a scrolling dialog and hands its caller the one step the
 * user picked. The buttons write an action and a place in the list into one shared choice, then
 * accept the dialog; the coroutine, suspended until the dialog ends, reads that choice afterwards.
 * Nothing is sent to the server from here. The caller uses the place as an index into its own
 * records, so the cards must keep the order of the rows given.
 */
#include "app/branches/ownership_disputes.h"

#include "app/branches/branch_linking_dialogs.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/scrolling_dialog.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/page/page_context.h"
#include "app/ui/theme.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace rarade {

Task<DisputeChoice> showDisputes(QWidget *host, const PageContext &context, std::vector<DisputeRow> disputes)
{
    const Strings &strings = context.strings();
    ScrollingDialog parts
        = scrollingDialog(host, context, "ownershipDisputes", strings(QStringLiteral("ownershipDisputes")));
    QDialog *dialog = parts.dialog;
    parts.column->addWidget(plainLabel(strings(QStringLiteral("disputedUnlinkBlocked")), parts.content));
    parts.column->addWidget(plainLabel(strings(QStringLiteral("sourceOwnershipPreserved")), parts.content));
    // Shared between the button handlers and this coroutine; it starts as close with dispute -1.
    auto chosen = std::make_shared<DisputeChoice>();
    const auto choose = [dialog, chosen](DisputeAction action, int dispute) {
        *chosen = { action, dispute };
        // The choice is written before accept(), because the coroutine reads it once the dialog
        // has finished.
        dialog->accept();
    };
    for (size_t i = 0; i < disputes.size(); ++i) {
        const DisputeRow &dispute = disputes[i];
        auto *body = new QWidget(parts.content);
        auto *lines = new QVBoxLayout(body);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->addWidget(leftToRightLabel(dispute.id, body, "disputeId"));
        lines->addWidget(plainLabel(dispute.status, body, "status"));
        lines->addWidget(plainLabel(dispute.reason, body, "reason"));
        if (dispute.open) {
            auto *buttons = new WrappingRow(8, body);
            buttons->setObjectName(QStringLiteral("actions"));
            const auto button = [&](const char *key, DisputeAction action) {
                auto *press = new QPushButton(strings(QLatin1String(key)), buttons);
                press->setObjectName(QLatin1String(key));
                setButtonVariant(press, "outlined");
                // The click comes long after this iteration, so the handler copies choose, action
                // and i; a reference to any of them would dangle by then.
                QObject::connect(
                    press, &QPushButton::clicked, dialog, [choose, action, i] { choose(action, int(i)); });
                buttons->add(press);
            };
            button("requestSettlement", DisputeAction::settle);
            if (dispute.reviewable) {
                button("reviewApprove", DisputeAction::review);
            }
            button("disputeResolution", DisputeAction::resolve);
            lines->addWidget(buttons);
        }
        auto *card = new ReferenceCard(body, false, false, {}, QMargins(16, 12, 16, 12), parts.content);
        card->setObjectName(QStringLiteral("dispute"));
        parts.column->addWidget(card);
    }
    parts.column->addStretch(1);
    auto *actions = new WrappingRow(8, dialog);
    auto *record = new QPushButton(strings(QStringLiteral("recordDispute")), actions);
    record->setObjectName(QStringLiteral("recordDispute"));
    setButtonVariant(record, "filled");
    // A new dispute belongs to no card, hence -1, which the caller tells apart from the places 0
    // and up.
    QObject::connect(record, &QPushButton::clicked, dialog, [choose] { choose(DisputeAction::record, -1); });
    actions->add(record);
    dialog->resize(620, 520);
    closeRowAndOpen(actions, dialog, parts.layout, strings(QStringLiteral("close")));
    const int result = co_await awaitDialog(dialog);
    // Leaving without a step gives any result but Accepted and yields the default choice, close
    // with -1.
    if (result != QDialog::Accepted) {
        co_return DisputeChoice {};
    }
    co_return DisputeChoice(*chosen);
}

} // namespace rarade
