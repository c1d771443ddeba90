#pragma once

#include "app/sign_in/account_security_controller.h"
#include "app/ui/page/navigator.h"
#include "app/ui/page/page_context.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;

namespace rarade {

class SecretField;
class UserTextButton;

// The signed-in user's "My account security and password": the password change, the recovery
// address with its code, and the outgoing mail settings for a user who manages mail.
class PlatformAccountSecurityPage : public QWidget {
    Q_OBJECT

public:
    explicit PlatformAccountSecurityPage(const PageContext &context, QWidget *parent = nullptr);

    PlatformAccountSecurityController &controller() const { return *controller_; }

private:
    void refresh();
    void fill(const PlatformAccountSecurityController::Settings &settings);
    void clear(PlatformAccountSecurityController::Secrets secrets);
    void refreshPorts();

    Strings strings_;
    PlatformAccountSecurityController *controller_;
    SecretField *current_;
    SecretField *newPassword_;
    SecretField *confirmation_;
    UserTextButton *change_;
    QLabel *status_;
    QLineEdit *email_;
    QWidget *mail_;
    QLineEdit *smtpHost_;
    QComboBox *port_;
    QLineEdit *smtpUser_;
    QLineEdit *sender_;
    QLabel *mailPasswordLabel_;
    SecretField *mailPassword_;
    QLabel *centralMail_;
    UserTextButton *save_;
    QWidget *verification_;
    QLineEdit *code_;
    UserTextButton *verify_;
    QProgressBar *progress_;
    QLabel *message_;
};

// The page as the shell's registry opens it by name, "PlatformAccountSecurityPage"; it takes no
// arguments.
QWidget *makePlatformAccountSecurityPage(const PageContext &context, const PageArgs &args, QWidget *parent);

} // namespace rarade
