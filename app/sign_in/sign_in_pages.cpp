/*
 * Builds the full pages that open over sign-in on one shared frame, which supplies the back bar
 * and a scrolling column that each page's constructor fills from top to bottom. Buttons hand their
 * work to the LoginController. The connection setup page also writes edits to the controller as
 * they are made and redraws from it on its changed signal, so the controller holds the values and
 * the widgets mirror them. That page keeps a reference to the controller, which must therefore
 * outlive it.
 */
#include "app/sign_in/sign_in_pages.h"

#include "app/net/api/api_client.h"
#include "app/net/office/office_enrollment.h"
#include "app/net/session/app_session.h"
#include "app/sign_in/login_controller.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/page/not_in_this_build_page.h"
#include "app/ui/page/page_context.h"
#include "app/ui/strings.h"
#include "app/ui/theme.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace rarade {

namespace {

QPushButton *button(const QString &text, const char *name, const char *variant, QWidget *parent)
{
    auto *pushButton = new QPushButton(text, parent);
    pushButton->setObjectName(QString::fromLatin1(name));
    setButtonVariant(pushButton, variant);
    return pushButton;
}

// The direction is read from the parent once, while the button is made, so the parent must already
// have its own set. SignInSubPage sets it before a derived page adds its first button.
QPushButton *iconButton(const QString &text, const char *name, const char *icon, QWidget *parent)
{
    // The button draws its label from the left: an Arabic label with Latin words in it ("Wi-Fi")
    // keeps its reading order only inside a right-to-left embedding.
    const bool rightToLeft = parent->layoutDirection() == Qt::RightToLeft;
    // U+202B opens the embedding and U+202C closes it; under a left-to-right parent the text goes
    // in unchanged.
    const QString label = rightToLeft ? QChar(0x202B) + text + QChar(0x202C) : text;
    QPushButton *pushButton = button(label, name, "outlined", parent);
    pushButton->setIcon(glyphIcon(outlinedIcon(icon), 22, Theme::of(parent).scheme.primary));
    pushButton->setIconSize(QSize(22, 22));
    return pushButton;
}

UserText *paragraph(const QString &text, const char *name, QWidget *parent)
{
    auto *label = new UserText(text, Theme::of(parent).text[TextRole::bodyMedium], parent);
    label->setObjectName(QString::fromLatin1(name));
    // Without this QLabel guesses the format, and a text that looks like markup would be drawn as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    alignAtReadingStart(label);
    return label;
}

} // namespace

SignInSubPage::SignInSubPage(const Strings &strings, const QString &title, int maxWidth, QWidget *parent)
    : QWidget(parent)
{
    // Closing destroys the page, so the back buttons need nothing more than close(). A pointer to
    // the page must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setLayoutDirection(strings.direction());
    const Theme &theme = Theme::of(this);

    auto *bar = new QWidget(this);
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(8, 8, 16, 8);
    auto *back = new QPushButton(bar);
    back->setObjectName(QStringLiteral("subPageBack"));
    back->setToolTip(strings(QStringLiteral("signInBack")));
    setButtonVariant(back, "text");
    // The arrow points to where the reader came from: the start edge.
    back->setIcon(
        glyphIcon(filledIcon(strings.direction() == Qt::RightToLeft ? "arrow_forward" : "arrow_back"), 22,
            theme.scheme.onSurface));
    connect(back, &QPushButton::clicked, this, &QWidget::close);
    barRow->addWidget(back);
    auto *heading = new UserText(title, theme.text[TextRole::titleLarge], bar);
    heading->setObjectName(QStringLiteral("subPageTitle"));
    heading->setTextFormat(Qt::PlainText);
    barRow->addWidget(heading, 1);

    // The root's page colour shows through.
    QScrollArea *scroll = scrollArea(this, { .seeThrough = true });
    auto *inner = new QWidget(scroll);
    auto *centring = new QHBoxLayout(inner);
    centring->setContentsMargins(16, 8, 16, 24);
    auto *body = new QWidget(inner);
    // The body takes the full width up to maxWidth and is centred beyond it. In an inner widget
    // 1000 wide the side margins leave 968, so a body limited to 560 has 204 free on either side.
    body->setMaximumWidth(maxWidth);
    column_ = new QVBoxLayout(body);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(14);
    centring->addWidget(body, 1, Qt::AlignTop);
    scroll->setWidget(inner);
    // setWidget fills the content's background.
    inner->setAutoFillBackground(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The bar stands outside the scroll area, so the way back stays in view however long the
    // column grows.
    layout->addWidget(bar);
    layout->addWidget(scroll, 1);
}

QWidget *notInThisBuildFullPage(const PageContext &context)
{
    // Made without a parent and not shown here: that is left to the caller, while the frame's
    // delete-on-close still destroys it.
    auto *page = new SignInSubPage(context.strings(), QString(), 600);
    page->setObjectName(QStringLiteral("notInThisBuildFullPage"));
    page->column()->addWidget(new NotInThisBuildPage(context, page));
    return page;
}

RegistrationPage::RegistrationPage(LoginController &controller, QWidget *parent)
    : SignInSubPage(
        controller.strings(), controller.strings()(QStringLiteral("signInRegistration")), 560, parent)
{
    setObjectName(QStringLiteral("registrationPage"));
    const Strings &strings = controller.strings();
    const Theme &theme = Theme::of(this);
    // The lambdas below run long after this constructor has returned and capture this pointer by
    // value. As receiver or context of the connections it also ends them when the controller is
    // destroyed.
    LoginController *login = &controller;

    auto *heading = new UserText(
        strings(QStringLiteral("signInChooseRegistration")), theme.text[TextRole::titleMedium], this);
    heading->setTextFormat(Qt::PlainText);
    column()->addWidget(heading);

    QPushButton *demo
        = button(strings(QStringLiteral("signInDemoOffice")), "registration-demo-office", "filled", this);
    connect(demo, &QPushButton::clicked, login, &LoginController::openPublicDemo);
    column()->addWidget(demo);

    // The demo office's own client has a locator and may create no office; a client that can
    // create one on this computer offers it even where a locator finds its offices.
    const AppSession &session = controller.context().session();
    // Of the four combinations just one leaves the button out: a locator is present and no owner
    // provisioner is held. The choice is made once, when the page is built.
    if (!session.api().officeLocator() || session.enrollment().holdsOwnerProvisioner()) {
        QPushButton *owner = iconButton(
            strings(QStringLiteral("signInRegisterOwner")), "register-office-owner", "business", this);
        connect(owner, &QPushButton::clicked, login, [login] { login->openOfficeRegistration(true); });
        // A page that offers to create an office has done its work once one exists, so it closes,
        // and is destroyed, on that signal.
        connect(login, &LoginController::officeCreated, this, &QWidget::close);
        column()->addWidget(owner);
    }
    QPushButton *user
        = iconButton(strings(QStringLiteral("signInRegisterUser")), "register-new-user", "person_add", this);
    // The same call as the owner's button makes; only the flag tells the two registrations apart.
    connect(user, &QPushButton::clicked, login, [login] { login->openOfficeRegistration(false); });
    column()->addWidget(user);

    column()->addWidget(paragraph(strings(QStringLiteral("signInHaveAccount")), "haveAccount", this));
    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    column()->addWidget(divider);

    QPushButton *connection = iconButton(
        strings(QStringLiteral("signInConnectionSetup")), "connection-settings", "settings", this);
    // The setup page is built anew on each press, so it opens with the controller's values of that
    // moment.
    connect(connection, &QPushButton::clicked, login,
        [login] { login->present(new ConnectionSetupPage(*login)); });
    column()->addWidget(connection);
    column()->addStretch();
}

ConnectionSetupPage::ConnectionSetupPage(LoginController &controller, QWidget *parent)
    : SignInSubPage(
        controller.strings(), controller.strings()(QStringLiteral("signInConnectionSetup")), 600, parent)
    , controller_(controller)
{
    setObjectName(QStringLiteral("connectionSetupPage"));
    const Strings &strings = controller.strings();
    LoginController *login = &controller;

    QPushButton *network
        = iconButton(strings(QStringLiteral("signInCheckNetwork")), "checkOfficeNetwork", "settings", this);
    connect(network, &QPushButton::clicked, login, &LoginController::openConnectionSetup);
    column()->addWidget(network);
    QPushButton *invitation
        = iconButton(strings(QStringLiteral("signInJoinInvitation")), "joinInvitation", "person_add", this);
    connect(invitation, &QPushButton::clicked, login, &LoginController::useOwnerInvitation);
    column()->addWidget(invitation);

    // Puts the label above its field and ties the two together as buddies. The label is returned
    // because the computer class has to hide its label along with its box.
    auto labelled = [this](const QString &text, QWidget *field) {
        auto *label = new QLabel(text, this);
        label->setTextFormat(Qt::PlainText);
        label->setBuddy(field);
        column()->addWidget(label);
        column()->addWidget(field);
        return label;
    };
    host_ = new QLineEdit(this);
    host_->setObjectName(QStringLiteral("host"));
    host_->setPlaceholderText(strings(QStringLiteral("hostHint")));
    // An address reads left to right in either language.
    host_->setLayoutDirection(Qt::LeftToRight);
    host_->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    // textEdited fires for the user's typing but not for setText, so what render writes into the
    // field does not come back to the controller as an edit.
    connect(host_, &QLineEdit::textEdited, login, &LoginController::setHost);
    labelled(strings(QStringLiteral("host")), host_);

    deviceName_ = new QLineEdit(this);
    deviceName_->setObjectName(QStringLiteral("deviceName"));
    deviceName_->setInputMethodHints(Qt::ImhNoPredictiveText);
    connect(deviceName_, &QLineEdit::textEdited, login, &LoginController::setDeviceName);
    labelled(strings(QStringLiteral("deviceName")), deviceName_);

    deviceType_ = new QComboBox(this);
    deviceType_->setObjectName(QStringLiteral("deviceType"));
    for (const char *type : { "computer", "phone", "tablet" }) {
        const QString key = QString::fromLatin1(type);
        // The entry shows the translated name and carries the untranslated key as its data. The
        // controller is given the key, and render finds the entry by it, so the language does not
        // matter to either.
        deviceType_->addItem(strings(key), key);
    }
    // activated reports a choice by the user and stays silent on setCurrentIndex, which keeps
    // render from setting off another change.
    connect(deviceType_, &QComboBox::activated, this,
        [this] { controller_.setDeviceType(deviceType_->currentData().toString()); });
    labelled(strings(QStringLiteral("deviceType")), deviceType_);

    computerClass_ = new QComboBox(this);
    computerClass_->setObjectName(QStringLiteral("computerClass"));
    computerClass_->addItem(strings(QStringLiteral("desktopClass")), QStringLiteral("A"));
    computerClass_->addItem(strings(QStringLiteral("laptopClass")), QStringLiteral("B"));
    connect(computerClass_, &QComboBox::activated, this,
        [this] { controller_.setComputerClass(computerClass_->currentData().toString()); });
    computerClassLabel_ = labelled(strings(QStringLiteral("computerClass")), computerClass_);

    column()->addWidget(paragraph(strings(QStringLiteral("enrollHint")), "enrollHint", this));
    QPushButton *back = button(strings(QStringLiteral("signInBack")), "connectionBack", "outlined", this);
    connect(back, &QPushButton::clicked, this, &QWidget::close);
    column()->addWidget(back, 0, Qt::AlignLeading);
    column()->addStretch();

    connect(&controller, &PageController::changed, this, &ConnectionSetupPage::render);
    // The fields are still blank here and take their first values from this call. It has to come
    // after all five widget members are made, since render uses each of them.
    render();
}

void ConnectionSetupPage::render()
{
    // setText moves the cursor to the end, so it is skipped when the text already agrees.
    // Otherwise a redraw set off by typing in the middle of the host would throw the cursor out of
    // place after each letter.
    if (host_->text() != controller_.host()) {
        host_->setText(controller_.host());
    }
    if (deviceName_->text() != controller_.deviceName()) {
        deviceName_->setText(controller_.deviceName());
    }
    // findData gives -1 for a value that is not in the list, and the box then shows no choice
    // rather than a wrong one.
    deviceType_->setCurrentIndex(deviceType_->findData(controller_.deviceType()));
    computerClass_->setCurrentIndex(computerClass_->findData(controller_.computerClass()));
    // The class belongs to computers alone. With "phone" or "tablet" both label and box disappear,
    // but the controller's class is left as it is and shows again when the type returns to
    // "computer".
    const bool computer = controller_.deviceType() == QLatin1String("computer");
    computerClassLabel_->setVisible(computer);
    computerClass_->setVisible(computer);
}

} // namespace rarade

#include "moc_sign_in_pages.cpp"
