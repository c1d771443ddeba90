/*
 * Builds the account security form once, in its constructor, and from then on only mirrors the
 * controller. Clicks and the port choice go to the controller with the texts as they stand at that
 * moment. Three signals come back: changed redraws everything derived from state through refresh,
 * settingsLoaded fills the text fields, and secretsUsed empties the used ones. Because refresh
 * runs often, it leaves the editable texts alone, so typing survives it.
 */
#include "app/sign_in/account_security_page.h"

#include "app/sign_in/account_form.h"
#include "app/sign_in/secret_field.h"
#include "app/sign_in/user_text_button.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/theme.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>

namespace rarade {

namespace {

using Controller = PlatformAccountSecurityController;
using Secret = Controller::Secret;

// The upper limit handed to scrollingColumn; on a narrower page the column may be smaller.
constexpr int columnWidth = 720;

} // namespace

// The controller is a child of the page and goes with it, so the raw pointer needs no delete. It
// is created among the initialisers because the connections and refresh in the body already use
// it.
PlatformAccountSecurityPage::PlatformAccountSecurityPage(const PageContext &context, QWidget *parent)
    : QWidget(parent)
    , strings_(context.strings())
    , controller_(new Controller(context, this))
{
    setLayoutDirection(context.direction());
    const Strings &strings = strings_;
    QVBoxLayout *column = account::scrollingColumn(this, columnWidth);
    // The layout's parent is the scrolled content widget, not the page; the buttons and the
    // divider need that one as parent to scroll along with the fields.
    QWidget *inside = column->parentWidget();

    account::textLine(TextRole::headlineSmall, QStringLiteral("title"), column)
        ->setText(strings(QStringLiteral("securityTitle")));
    account::textLine(TextRole::titleMedium, QStringLiteral("changeHeading"), column)
        ->setText(strings(QStringLiteral("securityChangePassword")));
    // This one field serves two actions: both changePassword and saveSetup send its text as the
    // current password.
    current_ = new SecretField(strings_);
    account::fieldRow(strings(QStringLiteral("securityCurrentPassword")), current_,
        QStringLiteral("currentPassword"), column);
    newPassword_ = new SecretField(strings_);
    account::fieldRow(
        strings(QStringLiteral("accountNewPassword")), newPassword_, QStringLiteral("newPassword"), column);
    confirmation_ = new SecretField(strings_);
    account::fieldRow(strings(QStringLiteral("securityConfirmNewPassword")), confirmation_,
        QStringLiteral("confirmPassword"), column);
    change_ = new UserTextButton(strings(QStringLiteral("securityChangePassword")), "filled", inside);
    change_->setObjectName(QStringLiteral("changePassword"));
    column->addWidget(change_, 0, Qt::AlignLeading);

    auto *divider = new QFrame(inside);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    column->addWidget(divider);
    account::textLine(TextRole::titleMedium, QStringLiteral("recoveryHeading"), column)
        ->setText(strings(QStringLiteral("securityRecoverHeading")));
    // Left without text here, because refresh chooses between the verified and the unverified
    // wording.
    status_ = account::textLine(TextRole::bodyMedium, QStringLiteral("status"), column);
    email_ = account::fieldRow(
        strings(QStringLiteral("securityRecoveryEmail")), new QLineEdit(), QStringLiteral("email"), column)
                 .edit;

    QVBoxLayout *mail = account::section(QStringLiteral("mail"), column);
    // The section's widget is kept so that refresh can hide the heading hint, the fields and the
    // port with one call.
    mail_ = mail->parentWidget();
    account::textLine(TextRole::bodySmall, QStringLiteral("mailHint"), mail)
        ->setText(strings(QStringLiteral("securityMailHint")));
    smtpHost_ = account::fieldRow(
        strings(QStringLiteral("securitySmtpHost")), new QLineEdit(), QStringLiteral("smtpHost"), mail)
                    .edit;
    QLabel *portLabel
        = account::caption(strings(QStringLiteral("securityPort")), QStringLiteral("portLabel"), mail);
    // Created empty: refreshPorts supplies the entries, as they depend on the port the controller
    // holds.
    port_ = new QComboBox(mail_);
    port_->setObjectName(QStringLiteral("port"));
    // A combo box is not built by fieldRow, so its label is tied to it by hand.
    portLabel->setBuddy(port_);
    mail->addWidget(port_, 0, Qt::AlignLeading);
    smtpUser_ = account::fieldRow(
        strings(QStringLiteral("securitySmtpUser")), new QLineEdit(), QStringLiteral("smtpUser"), mail)
                    .edit;
    sender_ = account::fieldRow(
        strings(QStringLiteral("securitySender")), new QLineEdit(), QStringLiteral("sender"), mail)
                  .edit;
    mailPassword_ = new SecretField(strings_);
    // The label starts empty and is kept, because its wording depends on whether the server
    // already holds a mail password.
    mailPasswordLabel_
        = account::fieldRow(QString(), mailPassword_, QStringLiteral("mailPassword"), mail).label;
    // Stands in the place of the mail section: refresh shows exactly one of the two.
    centralMail_ = account::textLine(TextRole::bodyMedium, QStringLiteral("centralMail"), column);
    centralMail_->setText(strings(QStringLiteral("securityCentralMail")));

    save_ = new UserTextButton(strings(QStringLiteral("securitySaveSetup")), "outlined", inside);
    save_->setObjectName(QStringLiteral("saveSetup"));
    column->addWidget(save_, 0, Qt::AlignLeading);

    QVBoxLayout *verification = account::section(QStringLiteral("verification"), column);
    verification_ = verification->parentWidget();
    code_ = account::fieldRow(
        strings(QStringLiteral("securityCode")), new QLineEdit(), QStringLiteral("code"), verification)
                .edit;
    // Eight digits read left to right in both languages.
    code_->setLayoutDirection(Qt::LeftToRight);
    // Added to the hints already present; assigning the digits hint alone would drop those the
    // field was given before.
    code_->setInputMethodHints(code_->inputMethodHints() | Qt::ImhDigitsOnly);
    verify_ = new UserTextButton(strings(QStringLiteral("securityVerify")), "filled", verification_);
    verify_->setObjectName(QStringLiteral("verify"));
    verification->addWidget(verify_, 0, Qt::AlignLeading);

    progress_ = account::busyBar(column);
    message_ = account::textLine(TextRole::bodyMedium, QStringLiteral("message"), column);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addStretch(1);

    connect(change_, &QPushButton::clicked, controller_, [this] {
        controller_->changePassword(current_->text(), newPassword_->text(), confirmation_->text());
    });
    connect(save_, &QPushButton::clicked, controller_, [this] {
        controller_->saveSetup({ .currentPassword = current_->text(),
            .email = email_->text(),
            .smtpHost = smtpHost_->text(),
            .smtpUser = smtpUser_->text(),
            .smtpPassword = mailPassword_->text(),
            .sender = sender_->text() });
    });
    connect(verify_, &QPushButton::clicked, controller_, [this] { controller_->verifyEmail(code_->text()); });
    // activated is emitted for a choice by the user only. With currentIndexChanged, the clearing
    // and refilling in refreshPorts would itself call choosePort, which emits changed and leads
    // straight back into refreshPorts.
    connect(port_, &QComboBox::activated, controller_,
        [this](int index) { controller_->choosePort(port_->itemData(index).toInt()); });
    connect(controller_, &Controller::changed, this, &PlatformAccountSecurityPage::refresh);
    connect(controller_, &Controller::settingsLoaded, this, &PlatformAccountSecurityPage::fill);
    connect(controller_, &Controller::secretsUsed, this, &PlatformAccountSecurityPage::clear);
    // The first refresh sets visibility and texts from the initial state. open comes last, after
    // the connections, so that none of its signals is missed and the page is already in order
    // while the settings load.
    refresh();
    controller_->open();
}

// Fills the mail fields even for a user who does not see them; that is harmless to the save, since
// saveSetup leaves those keys out for such a user.
void PlatformAccountSecurityPage::fill(const Controller::Settings &settings)
{
    email_->setText(settings.recoveryEmail);
    smtpHost_->setText(settings.smtpHost);
    smtpUser_->setText(settings.smtpUser);
    sender_->setText(settings.sender);
}

void PlatformAccountSecurityPage::clear(Controller::Secrets secrets)
{
    // Ties each flag to its field. After a save the controller sends currentPassword and
    // mailPassword, 1 | 8 = 9, so just those two are emptied and a half-typed new password stays.
    // A new secret needs a row here as well as a flag.
    const std::pair<Secret, QLineEdit *> fields[] = { { Secret::currentPassword, current_ },
        { Secret::newPassword, newPassword_ }, { Secret::confirmation, confirmation_ },
        { Secret::mailPassword, mailPassword_ }, { Secret::code, code_ } };
    for (const auto &[secret, field] : fields) {
        if (secrets.testFlag(secret)) {
            field->clear();
        }
    }
}

void PlatformAccountSecurityPage::refreshPorts()
{
    // The two secure ports, and a port of the server's that is neither, under its own number until
    // one of the two is chosen.
    const int port = controller_->port();
    // Rebuilt from nothing on every refresh. With 2525 from the server there are three entries;
    // after 465 is chosen, the next pass leaves two and the old number is gone.
    port_->clear();
    // Protocol names, the same in either language.
    port_->addItem(QStringLiteral("587 — STARTTLS"), Controller::startTlsPort);
    port_->addItem(QStringLiteral("465 — TLS"), Controller::tlsPort);
    if (port != Controller::startTlsPort && port != Controller::tlsPort) {
        port_->addItem(QString::number(port), port);
    }
    // The lookup goes by the stored number, not the text, and finds it in every case, because a
    // port that is neither of the fixed two was appended just above.
    port_->setCurrentIndex(port_->findData(port));
}

// Derives everything afresh from the controller rather than from what changed, so calling it at
// any time and any number of times gives the same picture.
void PlatformAccountSecurityPage::refresh()
{
    const Strings &strings = strings_;
    const bool busy = controller_->busy();
    const bool manageMail = controller_->canManageMail();
    status_->setText(strings(controller_->verified() ? QStringLiteral("securityVerified")
                                                     : QStringLiteral("securityNotVerified")));
    mail_->setVisible(manageMail);
    centralMail_->setVisible(!manageMail);
    mailPasswordLabel_->setText(
        strings(controller_->mailPasswordSaved() ? QStringLiteral("securityMailPasswordSaved")
                                                 : QStringLiteral("securityMailPassword")));
    refreshPorts();
    // The code field exists only for the user while a code is pending; it goes again once the
    // challenge is reset.
    verification_->setVisible(controller_->challenge().has_value());
    // The text fields are not in this list and can be edited during an action. That does not
    // disturb it, because the controller took its values at the click.
    for (QWidget *control : std::initializer_list<QWidget *> { change_, save_, verify_, port_ }) {
        control->setEnabled(!busy);
    }
    // The secret fields themselves stay enabled; only their reveal control is locked while an
    // action runs.
    for (SecretField *field : { current_, newPassword_, confirmation_, mailPassword_ }) {
        field->setRevealEnabled(!busy);
    }
    progress_->setVisible(busy);
    account::showText(message_, controller_->message());
}

QWidget *makePlatformAccountSecurityPage(const PageContext &context, const PageArgs &, QWidget *parent)
{
    // The parent owns the page through Qt's object tree; with a null parent the caller has to
    // delete it.
    return new PlatformAccountSecurityPage(context, parent);
}

} // namespace rarade

#include "moc_account_security_page.cpp"
