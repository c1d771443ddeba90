/*
 * Builds the modal dialog that asks the user to confirm one office share, opens it and returns it
 * while it is still showing. The client name, the note and the message sit in a scrolling part
 * between the title and the buttons, so a long message cannot push the buttons out of reach. Both
 * buttons end the dialog through accept or reject, and the caller reads the answer from the
 * dialog's result.
 */
#include "app/clients/sharing/office_share_confirmation.h"

#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/reading_direction.h"
#include "app/ui/strings.h"
#include "app/ui/theme.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace rarade {

QDialog *officeShareConfirmation(QWidget *over, bool arabic, const QString &clientName, const QString &body)
{
    auto *dialog = new QDialog(over);
    dialog->setObjectName(QStringLiteral("officeShareConfirm"));
    // Closing destroys the dialog and its children, so a caller must not use the returned pointer
    // after the result has arrived.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    dialog->setLayoutDirection(readingDirection(arabic));
    applyCompactWorkspace(dialog);
    dialog->setWindowTitle(
        inlineText(arabic, "تأكيد المشاركة من واتساب المكتب", "Confirm office WhatsApp sharing"));
    auto *layout = new QVBoxLayout(dialog);
    auto *title = new UserText(dialog->windowTitle(), Theme::of(over).text[TextRole::titleMedium], dialog);
    alignAtReadingStart(title);
    layout->addWidget(title);
    const auto [scroll, content, column]
        = scrollingPart(dialog, { .margins = QMargins(0, 0, 0, 0), .spacing = std::nullopt });
    const auto line = [&](const QString &said, const char *key) {
        auto *label = new QLabel(said, content);
        label->setObjectName(QLatin1String(key));
        // QLabel guesses between plain and rich text by default; fixed to plain, a client name or
        // message containing angle brackets is shown letter for letter.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        alignAtReadingStart(label);
        column->addWidget(label);
        return label;
    };
    line(clientName, "office-share-confirm-client");
    line(inlineText(arabic, "سيُرسل رابط آمن للمستند إلى بوابة العميل.",
             "A secure document link will be sent to the client portal."),
        "office-share-confirm-note");
    column->addSpacing(8);
    QLabel *message = line(body, "office-share-confirm-body");
    message->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The stretch takes up spare height, so short texts stay together at the top.
    column->addStretch();
    layout->addWidget(scroll);
    auto *buttons = new QDialogButtonBox(dialog);
    QPushButton *cancel = buttons->addButton(
        Strings::forLanguage(arabic)(QStringLiteral("cancel")), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("office-share-confirm-cancel"));
    QPushButton *send = buttons->addButton(
        inlineText(arabic, "إرسال من المكتب", "Send from office"), QDialogButtonBox::AcceptRole);
    send->setObjectName(QStringLiteral("office-share-confirm-send"));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(send, &QPushButton::clicked, dialog, &QDialog::accept);
    layout->addWidget(buttons);
    // Unlike exec, open returns at once; the answer comes later, through the event loop.
    dialog->open();
    return dialog;
}

} // namespace rarade
