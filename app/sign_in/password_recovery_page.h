#pragma once

#include "app/core/task.h"
#include "app/sign_in/password_recovery_controller.h"
#include "app/ui/page/page_context.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace rarade {

class SecretField;
class UserTextButton;

// The page behind the sign-in page's "Forgot username or password?": its texts, fields and steps
// over a PasswordRecoveryController. "Return to sign in" asks whoever showed it to close it.
class PasswordRecoveryPage : public QWidget {
    Q_OBJECT

public:
    PasswordRecoveryPage(const PageContext &context, PasswordRecoveryRequest request,
        OfficeHostVerification verifyOffice, QWidget *parent = nullptr);

    PasswordRecoveryController &controller() const { return *controller_; }

Q_SIGNALS:
    void returnToSignIn();

private:
    void refresh();
    void submit();
    void showError(QLabel *label, PasswordRecoveryController::Field field) const;

    Strings strings_;
    PasswordRecoveryController *controller_;
    QWidget *firstStep_;
    QPushButton *userNameMode_;
    QPushButton *passwordMode_;
    QLabel *platformLine_;
    QWidget *officeRow_;
    QLineEdit *office_;
    QLabel *officeError_;
    QWidget *emailRow_;
    QLineEdit *email_;
    QLabel *emailError_;
    QWidget *userRow_;
    QLineEdit *user_;
    QLabel *userError_;
    QWidget *secondStep_;
    QLineEdit *code_;
    QLabel *codeError_;
    SecretField *newPassword_;
    QLabel *newPasswordError_;
    SecretField *confirmation_;
    QLabel *confirmationError_;
    QLabel *message_;
    QProgressBar *progress_;
    UserTextButton *submit_;
    UserTextButton *return_;
};

// Opens the recovery page over `from` (the sign-in page), filling it, and completes when the page
// is closed. The sign-in page's own fields are left as they are.
Task<> showPlatformPasswordRecovery(
    QWidget *from, PageContext context, PasswordRecoveryRequest request, OfficeHostVerification verifyOffice);

} // namespace rarade
