#pragma once

#include "app/sign_in/login_controller.h"
#include "app/ui/page/page_context.h"

#include <QWidget>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// The sign-in page the application root shows while no user is signed in: one centred card with
// the office number, user name and password (only the password in platform-owner mode), remember
// me, the status line and Sign in, or in the e-mail code stage the owner's code; the doors to the
// demo office, registration, recovery and the other language. Everything but the language button
// is disabled while a sign-in or a code check runs.
namespace rarade {

class LoginPage : public QWidget {
    Q_OBJECT

public:
    explicit LoginPage(const PageContext &context, LoginOptions options = {}, QWidget *parent = nullptr);

    LoginController &controller() const { return *controller_; }
    // Shows the page in another language in place, keeping what was typed and the stage.
    void setStrings(const Strings &strings);

    void openRegistrationChoices();
    void openConnectionSettings();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void retranslate();
    void render();

    LoginController *controller_;
    QWidget *card_;
    QLabel *title_;
    QPushButton *demo_;
    QWidget *officeFields_;
    QLabel *officeLabel_;
    QLineEdit *office_;
    QLabel *officeError_;
    QLabel *userLabel_;
    QLineEdit *user_;
    QLabel *userError_;
    QWidget *ownerFields_;
    QLabel *ownerConnected_;
    QLabel *ownerEmail_;
    QWidget *passwordFields_;
    QLabel *passwordLabel_;
    QLineEdit *password_;
    QAction *showPassword_;
    QLabel *passwordError_;
    QWidget *rememberFields_;
    QCheckBox *remember_;
    QLabel *rememberHint_;
    QLabel *status_;
    QPushButton *submit_;
    QProgressBar *submitProgress_;
    QWidget *codeFields_;
    QLabel *codeLabel_;
    QLineEdit *code_;
    QPushButton *approve_;
    QPushButton *returnToSignIn_;
    QPushButton *registration_;
    QPushButton *forgot_;
    QPushButton *language_;
};

} // namespace rarade
