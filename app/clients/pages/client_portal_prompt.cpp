/*
 * Lays out the modal dialog and ties its two buttons to accept and reject. It checks and sends
 * nothing: the opener learns from the dialog's result which button was used and reads the text
 * from the field.
 */
#include "app/clients/pages/client_portal_prompt.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rarade {

detail::PortalPrompt::PortalPrompt(
    const QString &title, bool secret, const QString &cancel, const QString &confirm, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("portalPrompt"));
    setWindowTitle(title);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(title, this);
    heading->setWordWrap(true);
    layout->addWidget(heading);
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("promptField"));
    if (secret) {
        // Besides the hidden echo, the hints ask on-screen keyboards not to store or predict the
        // text, nor to capitalise it, which would alter a password.
        field_->setEchoMode(QLineEdit::Password);
        field_->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    }
    layout->addWidget(field_);
    auto *buttons = new QDialogButtonBox(this);
    // The roles let the button box order the two buttons as the platform does.
    QPushButton *no = buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    no->setObjectName(QStringLiteral("promptCancel"));
    QPushButton *yes = buttons->addButton(confirm, QDialogButtonBox::AcceptRole);
    yes->setObjectName(QStringLiteral("promptConfirm"));
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
    connect(yes, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(buttons);
}

} // namespace rarade

#include "moc_client_portal_prompt.cpp"
