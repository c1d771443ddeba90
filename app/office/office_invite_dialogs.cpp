/*
 * Runs the two invitation dialogs as coroutines: each builds its dialog over the page, opens it
 * without blocking and then waits in awaitDialog. Both dialogs delete themselves on closing, so
 * nothing inside them may be touched after the wait. The e-mail therefore leaves its dialog
 * through shared storage, filled at the moment of acceptance, while the link is held by value. The
 * context is read only before the wait.
 */
#include "app/office/office_invite_dialogs.h"

#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/page/page_context.h"
#include "app/ui/theme.h"

#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace rarade {

namespace {

// The ready dialog holds the only copy of the link: Escape must not throw it away.
class InvitationLinkDialog : public QDialog {
public:
    using QDialog::QDialog;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape) {
            event->accept();
            return;
        }
        // Other keys keep their usual handling, such as Enter pressing the default button.
        QDialog::keyPressEvent(event);
    }
    // Refuses a close request from the window system or from close(). The dialog's own button
    // still works, because it goes through accept(), which finishes a QDialog without consulting
    // this handler.
    void closeEvent(QCloseEvent *event) override { event->ignore(); }
};

// The role decides what a click sets off: the box emits accepted for AcceptRole and rejected for
// RejectRole, but neither for ActionRole. A button with that last role therefore leaves the dialog
// open unless its own click handler closes it.
QPushButton *dialogButton(QDialogButtonBox *buttons, const QString &text, QDialogButtonBox::ButtonRole role,
    const char *name, const char *variant)
{
    QPushButton *button = buttons->addButton(text, role);
    button->setObjectName(QString::fromLatin1(name));
    setButtonVariant(button, variant);
    return button;
}

} // namespace

// Cancelling gives no value, while accepting an empty or blank field gives an empty string.
// Callers have to handle both, as the address is not checked here in any way.
Task<std::optional<QString>> askInvitationEmail(QWidget *page, const PageContext &context)
{
    const bool arabic = context.isArabic();
    auto *dialog = new QDialog(page);
    dialog->setObjectName(QStringLiteral("inviteEmailDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    setWindowDirection(dialog, context);
    dialog->setWindowTitle(inlineText(arabic, "دعوة جهاز لمستخدم موجود", "Invite an existing office user"));
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(
        plainLabel(dialog->windowTitle(), dialog, { .name = "title", .role = TextRole::titleMedium }));
    layout->addWidget(plainLabel(
        inlineText(arabic, "البريد الإلكتروني للموظف", "Employee email"), dialog, { .name = "emailLabel" }));
    auto *field = new QLineEdit(dialog);
    field->setObjectName(QStringLiteral("inviteEmail"));
    field->setLayoutDirection(Qt::LeftToRight);
    // These hints only guide on-screen keyboards and input methods; they do not restrict what a
    // physical keyboard can enter.
    field->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    field->setMinimumWidth(360);
    layout->addWidget(field);
    auto *buttons = new QDialogButtonBox(dialog);
    dialogButton(
        buttons, context.strings()(QStringLiteral("cancel")), QDialogButtonBox::RejectRole, "cancel", "text");
    dialogButton(buttons, inlineText(arabic, "إنشاء الدعوة", "Create invitation"),
        QDialogButtonBox::AcceptRole, "createInvitation", "filled");
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    // Taken as the dialog closes: it is gone by the time the wait ends.
    auto typed = std::make_shared<std::optional<QString>>();
    // The storage is shared between this handler and the coroutine, so it stays valid whichever of
    // them goes first. Only acceptance fills it; after a rejection it still holds no value, which
    // is what the caller receives.
    QObject::connect(
        dialog, &QDialog::accepted, dialog, [field, typed] { *typed = field->text().trimmed(); });
    dialog->open();
    field->setFocus();
    co_await awaitDialog(dialog);
    co_return std::optional<QString>(*typed);
}

Task<> showInvitationLink(QWidget *page, const PageContext &context, QString link)
{
    const bool arabic = context.isArabic();
    auto *dialog = new InvitationLinkDialog(page);
    dialog->setObjectName(QStringLiteral("invitationReadyDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Only its own button closes it.
    dialog->setWindowFlag(Qt::WindowCloseButtonHint, false);
    setWindowDirection(dialog, context);
    dialog->setWindowTitle(inlineText(arabic, "رابط الربط جاهز", "Invitation ready"));
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(
        plainLabel(dialog->windowTitle(), dialog, { .name = "title", .role = TextRole::titleMedium }));
    layout->addWidget(
        plainLabel(inlineText(arabic,
                       "أرسل هذا الرابط للموظف المعني فقط. تنتهي صلاحيته بعد 30 دقيقة، ولن يفتح "
                       "المكتب دون كلمة مرور الموظف وموافقتك على الجهاز.",
                       "Share only with this employee. The link expires in 30 minutes and does not "
                       "bypass password or owner device approval."),
            dialog, { .name = "warning" }));
    QLabel *shown = plainLabel(link, dialog, { .name = "invitationLink", .readingStart = false });
    shown->setLayoutDirection(Qt::LeftToRight);
    // Qt mirrors AlignLeft in right-to-left widgets, so the link sits at the physical left only
    // together with the direction set just before, also in the Arabic interface.
    shown->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    shown->setMinimumWidth(420);
    layout->addWidget(shown);
    auto *buttons = new QDialogButtonBox(dialog);
    QPushButton *copy = dialogButton(buttons, inlineText(arabic, "نسخ الرابط", "Copy invitation link"),
        QDialogButtonBox::ActionRole, "copyInvitationLink", "filled");
    QPushButton *close = dialogButton(
        buttons, context.strings()(QStringLiteral("close")), QDialogButtonBox::AcceptRole, "close", "text");
    layout->addWidget(buttons);
    // The handler keeps its own copy of the link, and copying leaves the dialog open, so the link
    // can be copied again if the clipboard is overwritten.
    QObject::connect(
        copy, &QPushButton::clicked, dialog, [link] { QGuiApplication::clipboard()->setText(link); });
    // Connected to the button itself, since the box's accepted signal is not connected in this
    // dialog.
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    dialog->open();
    co_await awaitDialog(dialog);
}

} // namespace rarade
