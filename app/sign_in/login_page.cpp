/*
 * Builds the sign-in card inside a scroll area and keeps it in step with a LoginController, which
 * holds the state. Typed text and clicks go from the widgets to the controller; its changed signal
 * comes back to render(), which sets field values, visibility and enabled state anew. Texts that
 * depend on the language are set by retranslate(), and setStrings() runs both once the controller
 * has the new catalog. Paints of the card are reported to the controller while its automatic
 * sign-in waits for one.
 */
#include "app/sign_in/login_page.h"

#include "app/net/api/api_client.h"
#include "app/sign_in/sign_in_pages.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/theme.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace rarade {

namespace {

// A text of the page, in the account's fonts.
QLabel *pageText(QWidget *parent, const char *name)
{
    return plainLabel(QString(), std::nullopt, parent, { .name = name, .readingStart = false });
}

// A field that reads left to right in both languages: numbers, user names, passwords, codes.
QLineEdit *leftToRightField(const char *name, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    // Set on the field itself, so the page's direction, which follows the language, is not
    // inherited here.
    field->setLayoutDirection(Qt::LeftToRight);
    field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    field->setInputMethodHints(Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    return field;
}

QPushButton *pageButton(const char *name, const char *variant, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    setButtonVariant(button, variant);
    return button;
}

// Stacks the items in the order given, in one box that render() can show or hide as a unit. The
// box becomes their parent and owner, which is why the items may be made with a null parent.
QWidget *group(QWidget *parent, std::initializer_list<QWidget *> items)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    for (QWidget *item : items) {
        item->setParent(box);
        column->addWidget(item);
    }
    return box;
}

} // namespace

// The order matters: the widgets exist before the controller is made and connected, and the
// controller exists before retranslate() and render() read it. Most texts start empty and are
// filled by those two calls at the end.
LoginPage::LoginPage(const PageContext &context, LoginOptions options, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("loginPage"));
    setLayoutDirection(context.direction());
    // The root's page colour shows through.
    QScrollArea *scroll = scrollArea(this, { .seeThrough = true });
    auto *inner = new QWidget(scroll);
    auto *centring = new QHBoxLayout(inner);
    centring->setContentsMargins(16, 24, 16, 24);
    card_ = new PlainCard(inner);
    card_->setObjectName(QStringLiteral("loginCard"));
    card_->setMaximumWidth(480);
    // There is no horizontal alignment, as that would hold the card at its preferred width. With
    // inner 400 wide the card gets 400 - 2 * 16 = 368; with 900 it stops at its maximum of 480.
    centring->addWidget(card_, 1, Qt::AlignVCenter);
    scroll->setWidget(inner);
    // setWidget fills the content's background.
    inner->setAutoFillBackground(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    const Theme &theme = Theme::of(this);
    auto *column = new QVBoxLayout(card_);
    column->setContentsMargins(28, 24, 28, 24);
    column->setSpacing(12);
    column->addWidget(new BrandMark(card_));
    title_ = new UserText(QString(), theme.text[TextRole::headlineSmall], card_);
    title_->setObjectName(QStringLiteral("loginTitle"));
    title_->setTextFormat(Qt::PlainText);
    title_->setAlignment(Qt::AlignCenter);
    column->addWidget(title_);
    demo_ = pageButton("public-demo-office", "outlined", card_);
    column->addWidget(demo_);

    officeLabel_ = plainLabel(QString(), nullptr, { .readingStart = false });
    office_ = leftToRightField("tenantId", nullptr);
    // Replaces the hints from leftToRightField() instead of adding to them. They only guide an
    // on-screen keyboard: no validator is set, so other characters can still reach the controller.
    office_->setInputMethodHints(Qt::ImhDigitsOnly);
    officeError_ = pageText(nullptr, "tenantIdError");
    userLabel_ = plainLabel(QString(), nullptr, { .readingStart = false });
    user_ = leftToRightField("email", nullptr);
    userError_ = pageText(nullptr, "emailError");
    officeFields_ = group(card_, { officeLabel_, office_, officeError_, userLabel_, user_, userError_ });
    officeLabel_->setBuddy(office_);
    userLabel_->setBuddy(user_);
    column->addWidget(officeFields_);

    ownerConnected_ = pageText(nullptr, "ownerConnected");
    ownerEmail_ = pageText(nullptr, "ownerEmail");
    ownerFields_ = group(card_, { ownerConnected_, ownerEmail_ });
    column->addWidget(ownerFields_);

    passwordLabel_ = plainLabel(QString(), nullptr, { .readingStart = false });
    password_ = leftToRightField("password", nullptr);
    password_->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    showPassword_ = password_->addAction(QIcon(), QLineEdit::TrailingPosition);
    showPassword_->setObjectName(QStringLiteral("showPassword"));
    passwordError_ = pageText(nullptr, "passwordError");
    passwordFields_ = group(card_, { passwordLabel_, password_, passwordError_ });
    passwordLabel_->setBuddy(password_);
    column->addWidget(passwordFields_);

    remember_ = new QCheckBox(nullptr);
    remember_->setObjectName(QStringLiteral("rememberMe"));
    rememberHint_ = new UserText(QString(), theme.text[TextRole::bodySmall], nullptr);
    rememberHint_->setTextFormat(Qt::PlainText);
    rememberHint_->setWordWrap(true);
    rememberFields_ = group(card_, { remember_, rememberHint_ });
    column->addWidget(rememberFields_);

    status_ = pageText(card_, "status");
    status_->setFont(theme.font(TextRole::bodyMedium));
    column->addWidget(status_);

    submit_ = pageButton("login-submit", "filled", card_);
    // The button gets a layout of its own so that the progress bar sits centred on its face, where
    // render() blanks the text during a flow.
    auto *submitRow = new QHBoxLayout(submit_);
    submitRow->setContentsMargins(0, 0, 0, 0);
    submitProgress_ = new QProgressBar(submit_);
    submitProgress_->setObjectName(QStringLiteral("submitProgress"));
    // An empty range makes the bar a moving busy indicator without a percentage.
    submitProgress_->setRange(0, 0);
    submitProgress_->setTextVisible(false);
    submitProgress_->setFixedSize(48, 6);
    submitRow->addWidget(submitProgress_, 0, Qt::AlignCenter);
    column->addWidget(submit_);

    codeLabel_ = plainLabel(QString(), nullptr, { .readingStart = false });
    code_ = leftToRightField("ownerEmailCode", nullptr);
    // Longer input, pasted text included, is cut to 8 characters by the field.
    code_->setMaxLength(8);
    code_->setInputMethodHints(Qt::ImhDigitsOnly);
    approve_ = pageButton("owner-email-code-confirm", "filled", nullptr);
    approve_->setIcon(glyphIcon(filledIcon("security"), 20, Theme::of(this).scheme.onPrimary));
    returnToSignIn_ = pageButton("returnToSignIn", "text", nullptr);
    codeFields_ = group(card_, { codeLabel_, code_, approve_, returnToSignIn_ });
    codeLabel_->setBuddy(code_);
    column->addWidget(codeFields_);

    registration_ = pageButton("registration-entry", "outlined", card_);
    column->addWidget(registration_);
    forgot_ = pageButton("forgot-password", "text", card_);
    column->addWidget(forgot_);
    language_ = pageButton("language", "text", card_);
    column->addWidget(language_, 0, Qt::AlignHCenter);

    // The options are moved from here, so nothing below may read them. As a child of the page, the
    // controller is deleted with it.
    controller_ = new LoginController(context, std::move(options), this);
    LoginController *login = controller_;
    // textEdited is emitted for the user's edits but not for setText(), so the values render()
    // writes into the fields do not come back to the controller as typing.
    connect(office_, &QLineEdit::textEdited, login, &LoginController::setOfficeNumber);
    connect(user_, &QLineEdit::textEdited, login, &LoginController::setUserName);
    connect(password_, &QLineEdit::textEdited, login, &LoginController::setPassword);
    connect(code_, &QLineEdit::textEdited, login, &LoginController::setCode);
    // Enter submits from the password field only, and checks the code from the code field.
    connect(password_, &QLineEdit::returnPressed, login, &LoginController::submit);
    connect(code_, &QLineEdit::returnPressed, login, &LoginController::verifyOwnerEmailCode);
    connect(showPassword_, &QAction::triggered, login, &LoginController::togglePasswordShown);
    // clicked, not toggled: render() calls setChecked(), and with toggled an untick made there
    // would run setRememberMe(false), which forgets the remembered sign-in.
    connect(remember_, &QCheckBox::clicked, login, &LoginController::setRememberMe);
    connect(demo_, &QPushButton::clicked, login, &LoginController::openPublicDemo);
    connect(submit_, &QPushButton::clicked, login, &LoginController::submit);
    connect(approve_, &QPushButton::clicked, login, &LoginController::verifyOwnerEmailCode);
    connect(returnToSignIn_, &QPushButton::clicked, login, &LoginController::returnToSignIn);
    connect(registration_, &QPushButton::clicked, this, &LoginPage::openRegistrationChoices);
    connect(forgot_, &QPushButton::clicked, login, &LoginController::openRecovery);
    connect(language_, &QPushButton::clicked, login, &LoginController::switchLanguage);
    connect(login, &PageController::changed, this, &LoginPage::render);
    // The automatic sign-in waits until a frame of the page has been drawn.
    card_->installEventFilter(this);
    // update() only asks for a paint, and a hidden card gets none. The event filter therefore
    // looks at the controller's flag on each paint, so the first one after the page is shown also
    // counts.
    connect(login, &LoginController::frameWanted, card_, qOverload<>(&QWidget::update));

    retranslate();
    render();
}

// Switches the language in place; what the user typed stays, as it is held by the controller. The
// controller must get the catalog first, because retranslate() and render() both read it from
// there.
void LoginPage::setStrings(const Strings &strings)
{
    setLayoutDirection(strings.direction());
    controller_->setStrings(strings);
    retranslate();
    render();
}

void LoginPage::openRegistrationChoices()
{
    // render() already disables the button while busy and hides it for the platform owner; the
    // check holds for a call from elsewhere too.
    if (controller_->busy() || controller_->platformOwner()) {
        return;
    }
    controller_->present(new RegistrationPage(*controller_));
}

// Unlike the registration choices, this makes no check of its own for a running flow or for the
// platform owner.
void LoginPage::openConnectionSettings()
{
    controller_->present(new ConnectionSetupPage(*controller_));
}

bool LoginPage::eventFilter(QObject *watched, QEvent *event)
{
    // The flag is only read here, so two paints before the queued call runs queue frameDrawn()
    // twice; it has to cope with a repeat.
    if (watched == card_ && event->type() == QEvent::Paint && controller_->awaitingFrame()) {
        // After the paint has finished, not inside it.
        QMetaObject::invokeMethod(controller_, &LoginController::frameDrawn, Qt::QueuedConnection);
    }
    // The base class returns false, so the card still receives the event and paints itself.
    return QWidget::eventFilter(watched, event);
}

// Sets the texts that change with the language alone. The submit button's text and the status line
// are left to render(), since they also depend on the state, so a language change needs both
// methods.
void LoginPage::retranslate()
{
    const Strings &strings = controller_->strings();
    title_->setText(
        strings(controller_->platformOwner() ? QStringLiteral("signInAdminTitle") : QStringLiteral("login")));
    demo_->setText(strings(QStringLiteral("signInDemoOffice")));
    officeLabel_->setText(strings(QStringLiteral("tenantId")));
    userLabel_->setText(strings(QStringLiteral("signInUsername")));
    ownerConnected_->setText(strings(QStringLiteral("signInAdminConnected")));
    passwordLabel_->setText(strings(QStringLiteral("password")));
    remember_->setText(strings(QStringLiteral("signInRememberMe")));
    rememberHint_->setText(strings(QStringLiteral("signInRememberHint")));
    codeLabel_->setText(strings(QStringLiteral("signInCodeLabel")));
    approve_->setText(strings(QStringLiteral("signInApproveDevice")));
    returnToSignIn_->setText(strings(QStringLiteral("signInReturn")));
    registration_->setText(strings(QStringLiteral("signInRegistration")));
    forgot_->setText(strings(QStringLiteral("signInForgot")));
    // The other language under its own name, from its own table.
    // The switch names the other language in that language.
    if (strings.isArabic()) {
        language_->setText(Strings::forLanguage(false)(QStringLiteral("english")));
    } else {
        language_->setText(Strings::forLanguage(true)(QStringLiteral("arabic")));
    }
    // The text is always in place; render() decides which of the three labels is seen.
    for (QLabel *error : { officeError_, userError_, passwordError_ }) {
        error->setText(strings(QStringLiteral("required")));
    }
}

// Brings each widget in line with the controller, whatever was shown before, so it can run at any
// time once the controller exists. For the platform owner in the code stage, for example, the
// owner texts, the code fields, the recovery button and the language button remain, while the
// password, submit, demo, remember and registration parts are hidden.
void LoginPage::render()
{
    const LoginController &login = *controller_;
    const Strings &strings = login.strings();
    const Theme &theme = Theme::of(this);
    const bool office = !login.platformOwner();
    const bool codeStage = login.codeStage();
    const bool busy = login.busy();

    // setText() moves the cursor to the end and drops the undo history, so an equal text is left
    // alone. If the user inserts 7 into 123 to get 1723, the controller already holds 1723 and the
    // cursor stays behind the 7.
    auto sync = [](QLineEdit *field, const QString &text) {
        if (field->text() != text) {
            field->setText(text);
        }
    };
    sync(office_, login.officeNumber());
    sync(user_, login.userName());
    sync(password_, login.password());
    sync(code_, login.code());

    demo_->setVisible(office && !codeStage);
    officeFields_->setVisible(office);
    ownerFields_->setVisible(!office);
    const QString presetEmail = login.context().api().signInEmail;
    ownerEmail_->setText(presetEmail);
    ownerEmail_->setVisible(!office && !presetEmail.isEmpty());
    // The password with its submit button and the code fields take turns: just one of the two sets
    // is visible. The office fields stay visible in the code stage.
    passwordFields_->setVisible(!codeStage);
    rememberFields_->setVisible(office);
    submit_->setVisible(!codeStage);
    codeFields_->setVisible(codeStage);
    registration_->setVisible(office);

    // The keys match those the controller records at submission. A label made visible here still
    // does not show while its group is hidden, as with the password error in the code stage.
    officeError_->setVisible(login.missingFields().contains(QStringLiteral("tenantId")));
    userError_->setVisible(login.missingFields().contains(QStringLiteral("email")));
    passwordError_->setVisible(login.missingFields().contains(QStringLiteral("password")));
    for (QLabel *error : { officeError_, userError_, passwordError_ }) {
        tint(error, theme.scheme.error);
    }

    // The icon and the tooltip name what a click will do, not the present state: a shown password
    // gets the crossed-out eye and the hide text.
    password_->setEchoMode(login.passwordShown() ? QLineEdit::Normal : QLineEdit::Password);
    showPassword_->setIcon(glyphIcon(filledIcon(login.passwordShown() ? "visibility_off" : "visibility"), 20,
        theme.scheme.onSurfaceVariant));
    // One text in both languages.
    showPassword_->setToolTip(login.passwordShown() ? QStringLiteral("إخفاء كلمة المرور / Hide password")
                                                    : QStringLiteral("إظهار كلمة المرور / Show password"));
    remember_->setChecked(login.rememberMe());

    const QString status = login.statusText();
    status_->setText(status);
    // An empty status is hidden so that the column leaves no gap for it.
    status_->setVisible(!status.isEmpty());
    tint(status_, login.statusIsSuccess() ? theme.scheme.secondary : theme.scheme.error);

    // The text goes while busy, or it would lie under the progress bar. In the code stage the
    // button is hidden, and the bar, being its child, with it.
    submit_->setText(busy ? QString() : strings(QStringLiteral("login")));
    submitProgress_->setVisible(busy);

    // The language button is not in this list and stays usable during a flow.
    for (QWidget *control : std::initializer_list<QWidget *> { demo_, office_, user_, password_, remember_,
             submit_, code_, approve_, returnToSignIn_, registration_, forgot_ }) {
        control->setEnabled(!busy);
    }
    // A QAction is not a widget, so it cannot be in the list above.
    showPassword_->setEnabled(!busy);
}

} // namespace rarade

#include "moc_login_page.cpp"
