/*
 * Builds a window-modal list dialog and suspends the calling coroutine until it closes. Each row
 * shows a label and carries its value as item data; the choose button and a double click run the
 * same handler, which stores that value and accepts. The result is read from shared storage after
 * the wait, since by then the dialog may be gone.
 */
#include "app/ui/kit/option_list_dialog.h"

#include "app/ui/kit/plain_label.h"
#include "app/ui/page/page_context.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace rarade {

Task<std::optional<QString>> chooseFromList(QWidget *host, const PageContext &context, const char *name,
    QString title, std::vector<ListOption> options)
{
    auto *dialog = new QDialog(host);
    dialog->setObjectName(QLatin1String(name));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(title);
    setWindowDirection(dialog, context);
    auto *layout = new QVBoxLayout(dialog);
    // The title again inside: a window manager may show no title bar over a dialog.
    layout->addWidget(plainLabel(title, dialog, { .name = "title", .role = TextRole::titleMedium }));
    auto *list = new QListWidget(dialog);
    list->setObjectName(QStringLiteral("options"));
    for (const ListOption &option : options) {
        auto *item = new QListWidgetItem(option.label, list);
        // The value travels with the row, so two options may share a label and still hand back
        // different values.
        item->setData(Qt::UserRole, option.value);
    }
    layout->addWidget(list);
    auto *buttons = new QDialogButtonBox(dialog);
    QPushButton *cancel
        = buttons->addButton(context.strings()(QStringLiteral("cancel")), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    QPushButton *choose
        = buttons->addButton(context.strings()(QStringLiteral("select")), QDialogButtonBox::AcceptRole);
    choose->setObjectName(QStringLiteral("choose"));
    choose->setEnabled(false);
    // The chosen value is read before the dialog goes: it deletes itself as it closes.
    auto chosen = std::make_shared<std::optional<QString>>();
    // Without a current row nothing happens and the dialog stays open, so an accepted result means
    // a value was stored.
    const auto accept = [dialog, list, chosen] {
        if (QListWidgetItem *item = list->currentItem()) {
            *chosen = item->data(Qt::UserRole).toString();
            dialog->accept();
        }
    };
    QObject::connect(list, &QListWidget::currentItemChanged, choose,
        [choose](QListWidgetItem *current) { choose->setEnabled(current != nullptr); });
    QObject::connect(list, &QListWidget::itemDoubleClicked, dialog, accept);
    QObject::connect(choose, &QPushButton::clicked, dialog, accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog->open();
    // From here on neither dialog, context nor name is touched; the coroutine needs only chosen.
    const int result = co_await awaitDialog(dialog);
    if (result != QDialog::Accepted) {
        co_return std::nullopt;
    }
    co_return *chosen;
}

} // namespace rarade
