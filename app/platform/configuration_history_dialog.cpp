/*
 * Builds a read-only detail of one applied revision and hands its closing back as a task. The
 * texts arrive already formatted in the revision view, so the code only lays them out top to
 * bottom, opens the dialog and awaits it.
 */
#include "app/platform/configuration_history_dialog.h"

#include "app/ui/kit/plain_label.h"
#include "app/ui/strings.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace rarade::configuration_history {

Task<int> show(QWidget *host, const PageContext &context, const ConfigurationRevisionView &revision)
{
    const Strings &strings = context.strings();
    auto *dialog = new QDialog(host);
    dialog->setObjectName(QStringLiteral("configuration-history-detail"));
    // Closing the dialog deletes it together with its labels and layout, so no caller has to free
    // it, and none may keep a pointer to it past the close.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    setWindowDirection(dialog, context);
    dialog->setWindowTitle(strings(QStringLiteral("configurationHistory")));
    auto *column = new QVBoxLayout(dialog);
    column->addWidget(plainLabel(revision.version, dialog, "configuration-history-version"));
    column->addWidget(plainLabel(revision.appliedAt, dialog, "configuration-history-at"));
    QLabel *hash = plainLabel(revision.hash, dialog, "configuration-history-hash");
    // A digest reads left to right in either face.
    hash->setLayoutDirection(Qt::LeftToRight);
    hash->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    hash->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addWidget(hash);
    // One label for each change; its text already carries its own line breaks, and an empty list
    // adds no label.
    for (const QString &change : revision.changes) {
        column->addWidget(plainLabel(change, dialog, "configuration-history-change"));
    }
    auto *buttons = new QDialogButtonBox(dialog);
    QPushButton *close = buttons->addButton(strings(QStringLiteral("close")), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("close"));
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    column->addWidget(buttons);
    // open() returns at once and leaves the event loop running; the result comes through the task,
    // not from this call.
    dialog->open();
    return awaitDialog(dialog);
}

} // namespace rarade::configuration_history
