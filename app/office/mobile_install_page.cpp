/*
 * Shows the page that creates a pairing QR code, and the password dialog its controller asks for.
 * The button runs the controller's create(), which calls back into askAccountPassword() when it
 * needs a password and then reports progress through changed(). refresh() copies the controller's
 * busy, error and symbol into the widgets; the page itself holds no pairing state.
 */
#include "app/office/mobile_install_page.h"

#include "app/office/mobile_install_controller.h"
#include "app/office/qr_painter.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/theme.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace rarade {

namespace {

// Resolves to the typed text, or to none when the dialog was dismissed. Accepting an empty field
// gives an empty text, not none, so the caller goes on with it. The context is taken by value so
// that it lives in the coroutine's frame across the wait.
Task<std::optional<QString>> askAccountPassword(QWidget *page, PageContext context)
{
    const bool arabic = context.isArabic();
    auto *dialog = new QDialog(page);
    dialog->setObjectName(QStringLiteral("pairingPasswordDialog"));
    // The dialog and its field delete themselves after closing, so nothing may be read from them
    // once the wait below is over.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    setWindowDirection(dialog, context);
    dialog->setWindowTitle(inlineText(arabic, "تأكيد كلمة مرور حسابك", "Confirm account password"));
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(
        plainLabel(dialog->windowTitle(), dialog, { .name = "title", .role = TextRole::titleMedium }));
    auto *field = new QLineEdit(dialog);
    field->setObjectName(QStringLiteral("password"));
    field->setEchoMode(QLineEdit::Password);
    // Echo mode hides the characters on screen; these hints ask an input method not to capitalise,
    // predict or remember them.
    field->setInputMethodHints(
        Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    field->setMinimumWidth(320);
    layout->addWidget(field);
    auto *buttons = new QDialogButtonBox(dialog);
    QPushButton *cancel
        = buttons->addButton(context.strings()(QStringLiteral("cancel")), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    setButtonVariant(cancel, "text");
    QPushButton *accept = buttons->addButton(
        inlineText(arabic, "إنشاء رمز الربط", "Create pairing code"), QDialogButtonBox::AcceptRole);
    accept->setObjectName(QStringLiteral("createPairingCode"));
    setButtonVariant(accept, "filled");
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    // Taken as the dialog closes, and the field emptied: it is gone by the time the wait ends.
    auto typed = std::make_shared<std::optional<QString>>();
    // Relies on accepted being emitted before finished, which clears the field on the next
    // connection; in the opposite order the copy would be empty. The shared pointer keeps the text
    // beyond the dialog's life. On rejection this does not run and the optional stays empty.
    QObject::connect(dialog, &QDialog::accepted, dialog, [field, typed] { *typed = field->text(); });
    QObject::connect(dialog, &QDialog::finished, field, &QLineEdit::clear);
    // open() is modal to the window and returns at once, unlike exec(), so the coroutine does the
    // waiting and no nested event loop runs.
    dialog->open();
    // Puts the cursor in the field as the dialog appears, so the password can be typed without a
    // click.
    field->setFocus();
    co_await awaitDialog(dialog);
    co_return std::optional<QString>(*typed);
}

} // namespace

MobileInstallPage::MobileInstallPage(const PageContext &context, QWidget *parent)
    : QWidget(parent)
{
    const bool arabic = context.isArabic();
    // The callback copies the context, because the constructor's reference may be gone when a
    // password is asked for later. It may hold the page itself, since the page is the controller's
    // parent and outlives it as a complete widget owner.
    controller_ = new MobileInstallController(
        context, [this, context] { return askAccountPassword(this, context); }, this);
    setObjectName(QStringLiteral("mobileInstallPage"));
    setLayoutDirection(context.direction());
    setWindowTitle(inlineText(arabic, "تنزيل وربط الهاتف والتابلت", "Download and pair mobile devices"));
    QVBoxLayout *column = scrollingColumn(this, { .name = "mobileInstallScroll", .sideways = false });
    column->addWidget(plainLabel(inlineText(arabic,
                                     "رمز خاص بحسابك، صالح 30 دقيقة. لا يحتوي كلمة المرور ولا يعتمد "
                                     "الجهاز. سيطلب الهاتف موافقة التثبيت، ثم تدخل كلمة مرور حسابك "
                                     "ويوافق المالك على الجهاز.",
                                     "An account-specific code valid for 30 minutes. It contains no "
                                     "password and does not approve a device. Confirm installation, "
                                     "enter your password and obtain owner approval."),
        std::nullopt, this, { .name = "intro" }));
    column->addWidget(plainLabel(inlineText(arabic,
                                     "يتطلب الوصول إلى خادم المكتب عبر HTTPS موثوق. Android متاح "
                                     "للتجربة؛ iPhone وiPad غير متاحين بعد.",
                                     "Requires a reachable, trusted HTTPS office server. Android is "
                                     "experimental; iPhone and iPad are not available yet."),
        std::nullopt, this, { .name = "requirements" }));
    create_ = new QPushButton(inlineText(arabic, "إنشاء باركود لحسابي", "Create my QR code"), this);
    create_->setObjectName(QStringLiteral("createQrCode"));
    setButtonVariant(create_, "filled");
    // A new task is made on each click. The handler for AbortError is empty: an aborted run gives
    // the user nothing to read.
    connect(create_, &QPushButton::clicked, controller_,
        [this] { controller_->run(controller_->create(), [](const AbortError &) {}); });
    column->addWidget(create_, 0, Qt::AlignLeading);
    busy_ = new QProgressBar(this);
    busy_->setObjectName(QStringLiteral("busy"));
    // A range of 0 to 0 makes Qt draw a moving indicator without a percentage, as the length of
    // the requests is unknown.
    busy_->setRange(0, 0);
    busy_->setTextVisible(false);
    column->addWidget(busy_);
    error_ = errorLine(this, { .name = "error" });
    column->addWidget(error_);

    // Holds the code together with the advice for after the installation, so that both appear and
    // vanish through one widget.
    symbolBox_ = new QWidget(this);
    symbolBox_->setObjectName(QStringLiteral("symbolBox"));
    auto *symbolColumn = new QVBoxLayout(symbolBox_);
    symbolColumn->setContentsMargins(0, 0, 0, 0);
    painter_ = new QrPainter(symbolBox_);
    painter_->setObjectName(QStringLiteral("qrCode"));
    symbolColumn->addWidget(painter_, 0, Qt::AlignHCenter);
    symbolColumn->addWidget(plainLabel(inlineText(arabic,
                                           "بعد تثبيت التطبيق ارجع إلى صفحة التنزيل واضغط «فتح "
                                           "التطبيق وربط الحساب». إنشاء رمز جديد يلغي السابق.",
                                           "After installation, return to the download page and "
                                           "tap “Open and pair”. Creating a new code revokes the "
                                           "previous one."),
        std::nullopt, symbolBox_, { .name = "afterInstall" }));
    column->addWidget(symbolBox_);
    column->addStretch(1);

    connect(controller_, &MobileInstallController::changed, this, &MobileInstallPage::refresh);
    // No signal has been sent yet, so this first call sets the idle look: button enabled, with the
    // bar, the error line and the symbol box hidden.
    refresh();
}

// Sets each widget from the controller's present state, not from what changed, so the order of
// signals does not matter. During a run the button is disabled, which keeps a second link from
// being requested by a click.
void MobileInstallPage::refresh()
{
    create_->setEnabled(!controller_->busy());
    busy_->setVisible(controller_->busy());
    error_->setText(controller_->error());
    error_->setVisible(!controller_->error().isEmpty());
    // Called with null as well, while a link is being requested or after a failure, so the painter
    // drops its old symbol too.
    painter_->setSymbol(controller_->symbol());
    symbolBox_->setVisible(controller_->symbol() != nullptr);
}

} // namespace rarade

#include "moc_mobile_install_page.cpp"
