#include "app/ui/kit/ask_dialog.h"

#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/page/page_context.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace rarade {

Task<bool> askQuestion(QWidget *host, const PageContext &context, Question question)
{
    auto *dialog = new QDialog(host);
    dialog->setObjectName(QLatin1String(question.name));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    setWindowDirection(dialog, context);
    dialog->setWindowTitle(question.title);
    auto *layout = new QVBoxLayout(dialog);
    if (question.heading) {
        auto *heading = new UserText(question.title, question.heading, dialog);
        alignAtReadingStart(heading);
        layout->addWidget(heading);
    }
    if (!question.text.isEmpty()) {
        layout->addWidget(plainLabel(question.text, dialog, question.textName));
    }
    auto *buttons = new QDialogButtonBox(dialog);
    QPushButton *cancel = buttons->addButton(question.cancel, QDialogButtonBox::RejectRole);
    cancel->setObjectName(QLatin1String(question.cancelName));
    QPushButton *confirm = buttons->addButton(question.confirm, QDialogButtonBox::AcceptRole);
    confirm->setObjectName(QLatin1String(question.confirmName));
    if (!question.confirmIcon.isNull()) {
        confirm->setIcon(question.confirmIcon);
    }
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog->open();
    const int result = co_await awaitDialog(dialog);
    co_return result == QDialog::Accepted;
}

} // namespace rarade
