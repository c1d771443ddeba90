/*
 * Builds the recovery form once and from then on only shows, hides and relabels parts of it.
 * Clicks and Enter go to the controller, whose changed() signal brings refresh() to redraw
 * everything from its state, so the page keeps no step or mode of its own. Both steps exist from
 * the start, and the hidden one keeps its text. showPlatformPasswordRecovery() lays the page over
 * another widget and waits until the page is destroyed.
 */
#include "app/sign_in/password_recovery_page.h"

#include "app/net/api/api_client.h"
#include "app/sign_in/account_form.h"
#include "app/sign_in/secret_field.h"
#include "app/sign_in/user_text_button.h"
#include "app/ui/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>

namespace rarade {

namespace {

using Field = PasswordRecoveryController::Field;
using Mode = PasswordRecoveryController::Mode;

constexpr int columnWidth = 560;

// Keeps a page the size of the widget it covers.
class Cover : public QObject {
public:
    // The page is the parent, so the filter goes away with it, and Qt drops a destroyed filter
    // from the widget it watched. The size is also set once here because a resize event comes only
    // with the next change.
    Cover(QWidget *page, QWidget *covered)
        : QObject(page)
        , page_(page)
    {
        covered->installEventFilter(this);
        page->setGeometry(covered->rect());
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter sits on the covered widget alone, which makes the cast valid. The page is
        // that widget's child, so it needs rect(), which starts at 0,0, and not geometry(), which
        // is relative to the widget's own parent.
        if (event->type() == QEvent::Resize) {
            page_->setGeometry(static_cast<QWidget *>(watched)->rect());
        }
        // False lets the covered widget handle its events as usual.
        return false;
    }

private:
    QWidget *page_;
};

} // namespace

PasswordRecoveryPage::PasswordRecoveryPage(const PageContext &context, PasswordRecoveryRequest request,
    OfficeHostVerification verifyOffice, QWidget *parent)
    : QWidget(parent)
    , strings_(context.strings())
    , controller_(new PasswordRecoveryController(context, request, std::move(verifyOffice), this))
{
    setLayoutDirection(context.direction());
    // A full page: nothing of what it covers shows through.
    setAutoFillBackground(true);
    // The automatic fill paints with the palette's Window role, so the theme's canvas colour has
    // to be set there.
    QPalette canvas = palette();
    canvas.setColor(QPalette::Window, context.theme().canvas);
    setPalette(canvas);
    const Strings &strings = strings_;
    QVBoxLayout *column = account::scrollingColumn(this, columnWidth);

    account::textLine(TextRole::headlineSmall, QStringLiteral("title"), column)
        ->setText(strings(QStringLiteral("recoveryTitle")));
    account::textLine(TextRole::bodyMedium, QStringLiteral("intro"), column)
        ->setText(strings(QStringLiteral("recoveryIntro")));

    QVBoxLayout *first = account::section(QStringLiteral("firstStep"), column);
    // The section's widget is kept so that refresh() can show or hide the step as a whole.
    firstStep_ = first->parentWidget();
    auto *modes = new QHBoxLayout();
    modes->setSpacing(0);
    userNameMode_ = new UserTextButton(strings(QStringLiteral("recoveryUsername")), "outlined", firstStep_);
    userNameMode_->setObjectName(QStringLiteral("modeUsername"));
    passwordMode_ = new UserTextButton(strings(QStringLiteral("recoveryPassword")), "outlined", firstStep_);
    passwordMode_->setObjectName(QStringLiteral("modePassword"));
    // No button group makes the two segments exclusive: each click toggles its own button, and
    // refresh() then sets both from the controller's mode.
    for (QPushButton *segment : { userNameMode_, passwordMode_ }) {
        segment->setCheckable(true);
        modes->addWidget(segment, 1);
    }
    first->addLayout(modes);
    connect(userNameMode_, &QPushButton::clicked, controller_,
        [this] { controller_->chooseMode(Mode::userName); });
    connect(passwordMode_, &QPushButton::clicked, controller_,
        [this] { controller_->chooseMode(Mode::password); });

    platformLine_ = account::textLine(TextRole::bodyMedium, QStringLiteral("platformOwner"), first);
    platformLine_->setText(strings(QStringLiteral("recoveryPlatformOwner")));
    const account::FieldRow office = account::fieldRow(strings(QStringLiteral("recoveryOfficeNumber")),
        new QLineEdit(), QStringLiteral("officeNumber"), first);
    officeRow_ = office.row;
    office_ = office.edit;
    officeError_ = office.error;
    // Filled in platform-owner mode too, where the row is hidden; the controller then uses the
    // request's own office value and ignores this field.
    office_->setText(controller_->request().officeNumber);
    const account::FieldRow email = account::fieldRow(
        strings(QStringLiteral("recoveryVerifiedEmail")), new QLineEdit(), QStringLiteral("email"), first);
    emailRow_ = email.row;
    email_ = email.edit;
    emailError_ = email.error;
    // Hints steer an on-screen keyboard and do not limit what can be entered; the controller's
    // validation decides. The existing hints are kept by adding to them.
    email_->setInputMethodHints(email_->inputMethodHints() | Qt::ImhEmailCharactersOnly);
    const account::FieldRow user = account::fieldRow(
        strings(QStringLiteral("recoveryUsername")), new QLineEdit(), QStringLiteral("userName"), first);
    userRow_ = user.row;
    user_ = user.edit;
    userError_ = user.error;
    user_->setText(controller_->request().initialUserName(controller_->platformRecovery()));
    account::textLine(TextRole::bodySmall, QStringLiteral("deliveryNote"), first)
        ->setText(strings(QStringLiteral("recoveryDeliveryNote")));

    QVBoxLayout *second = account::section(QStringLiteral("secondStep"), column);
    secondStep_ = second->parentWidget();
    const account::FieldRow code = account::fieldRow(
        strings(QStringLiteral("recoveryCode")), new QLineEdit(), QStringLiteral("code"), second);
    code_ = code.edit;
    codeError_ = code.error;
    // Eight digits read left to right in both languages.
    code_->setLayoutDirection(Qt::LeftToRight);
    code_->setInputMethodHints(code_->inputMethodHints() | Qt::ImhDigitsOnly);
    newPassword_ = new SecretField(strings_);
    // Only the error label is needed from the row, as the field itself is already held.
    newPasswordError_ = account::fieldRow(
        strings(QStringLiteral("accountNewPassword")), newPassword_, QStringLiteral("newPassword"), second)
                            .error;
    confirmation_ = new SecretField(strings_);
    confirmationError_ = account::fieldRow(strings(QStringLiteral("recoveryConfirmPassword")), confirmation_,
        QStringLiteral("confirmPassword"), second)
                             .error;

    message_ = account::textLine(TextRole::bodyMedium, QStringLiteral("message"), column);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    progress_ = account::busyBar(column);
    // Created without a text: refresh() names the button after the step and mode.
    submit_ = new UserTextButton(QString(), "filled", column->parentWidget());
    submit_->setObjectName(QStringLiteral("submit"));
    column->addWidget(submit_);
    return_ = new UserTextButton(strings(QStringLiteral("recoveryReturn")), "text", column->parentWidget());
    return_->setObjectName(QStringLiteral("return"));
    column->addWidget(return_, 0, Qt::AlignHCenter);
    // Takes up the spare height, so the form stays at the top.
    column->addStretch(1);

    connect(submit_, &QPushButton::clicked, this, &PasswordRecoveryPage::submit);
    // A braced list in a range-for needs a single element type, hence the casts of the two secret
    // fields. Enter in a field of either step does the same as the button.
    for (QLineEdit *field : { office_, email_, user_, code_, static_cast<QLineEdit *>(newPassword_),
             static_cast<QLineEdit *>(confirmation_) }) {
        connect(field, &QLineEdit::returnPressed, this, &PasswordRecoveryPage::submit);
    }
    // Passed on as a signal: the page does not close itself, whoever showed it does.
    connect(return_, &QPushButton::clicked, this, &PasswordRecoveryPage::returnToSignIn);
    connect(controller_, &PasswordRecoveryController::changed, this, &PasswordRecoveryPage::refresh);
    // Comes before the final changed(), so the secrets are gone from the fields by the time the
    // success message appears.
    connect(controller_, &PasswordRecoveryController::secretsUsed, this, [this] {
        code_->clear();
        newPassword_->clear();
        confirmation_->clear();
    });
    // Nothing has emitted changed() yet, so the first visibility, labels and enabled states are
    // set here.
    refresh();
}

// Sends all six fields whichever step is showing. The reset still needs the office number and user
// name from the first step, which by then is hidden.
void PasswordRecoveryPage::submit()
{
    controller_->submit({ .officeNumber = office_->text(),
        .userName = user_->text(),
        .email = email_->text(),
        .code = code_->text(),
        .newPassword = newPassword_->text(),
        .confirmation = confirmation_->text() });
}

// A field without a refusal passes nullopt, so the text of an earlier submission does not stay.
void PasswordRecoveryPage::showError(QLabel *label, Field field) const
{
    const auto &errors = controller_->errors();
    const auto found = errors.find(field);
    account::showText(label, found == errors.end() ? std::nullopt : std::optional<QString>(*found));
}

// Derives every visible part from the controller and changes nothing in it, so it may run at any
// time and repeatedly.
void PasswordRecoveryPage::refresh()
{
    const Strings &strings = strings_;
    const bool busy = controller_->busy();
    const bool done = controller_->done();
    const bool second = controller_->secondStep();
    const bool platform = controller_->platformRecovery();
    const bool userNameMode = controller_->mode() == Mode::userName;

    // Once done, both steps are hidden whether or not a challenge is held: after the user name was
    // requested there is none, after a reset there still is. The message and the return button
    // remain.
    firstStep_->setVisible(!done && !second);
    secondStep_->setVisible(!done && second);
    userNameMode_->setChecked(userNameMode);
    passwordMode_->setChecked(!userNameMode);
    account::setVariant(userNameMode_, userNameMode ? "filled" : "outlined");
    account::setVariant(passwordMode_, userNameMode ? "outlined" : "filled");
    platformLine_->setVisible(platform);
    officeRow_->setVisible(!platform);
    emailRow_->setVisible(userNameMode);
    userRow_->setVisible(!userNameMode);

    showError(officeError_, Field::officeNumber);
    showError(emailError_, Field::email);
    showError(userError_, Field::userName);
    showError(codeError_, Field::code);
    showError(newPasswordError_, Field::newPassword);
    showError(confirmationError_, Field::confirmation);
    account::showText(message_, controller_->message());
    progress_->setVisible(busy);

    // The return button is included, so the page cannot be left through it while a request runs.
    for (QWidget *control : std::initializer_list<QWidget *> { userNameMode_, passwordMode_, office_, email_,
             user_, code_, newPassword_, confirmation_, submit_, return_ }) {
        control->setEnabled(!busy);
    }
    newPassword_->setRevealEnabled(!busy);
    confirmation_->setRevealEnabled(!busy);
    submit_->setVisible(!done);
    // The step is tested before the mode: with a challenge held the button resets the password,
    // otherwise it requests the user name or a code.
    submit_->setText(second ? strings(QStringLiteral("recoveryResetPassword"))
            : userNameMode  ? strings(QStringLiteral("recoveryEmailUsername"))
                            : strings(QStringLiteral("recoverySendCode")));
}

Task<> showPlatformPasswordRecovery(
    QWidget *from, PageContext context, PasswordRecoveryRequest request, OfficeHostVerification verifyOffice)
{
    auto *page = new PasswordRecoveryPage(context, std::move(request), std::move(verifyOffice), from);
    // deleteLater() lets the signal's delivery finish before the page, its sender, is deleted.
    QObject::connect(page, &PasswordRecoveryPage::returnToSignIn, page, &QObject::deleteLater);
    // Not a leak: the cover makes the page its parent.
    new Cover(page, from);
    // A child added to a widget that is already visible stays hidden until shown, and raise() puts
    // it above its siblings.
    page->show();
    page->raise();
    // Takes the keyboard away from the covered widget's fields, which would otherwise go on
    // receiving keys.
    page->setFocus();
    Completion<> closed;
    // Waits for the destruction and not for the return signal, so the coroutine also completes
    // when the covered widget is destroyed and takes its child page along.
    QObject::connect(page, &QObject::destroyed, [closed] { closed.complete(); });
    co_await closed;
}

} // namespace rarade

#include "moc_password_recovery_page.cpp"
