#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The full pages the sign-in page opens over itself: the registration choices, the connection and
// device setup, and the not-in-this-build page of the parts that are not built yet. Each has a
// title bar with a way back and closes itself (and is then destroyed).
namespace rarade {

class LoginController;
class PageContext;
class Strings;

// The frame of a full page: a bar with the back button and the title, then a scrollable column at
// most maxWidth wide, centred.
class SignInSubPage : public QWidget {
    Q_OBJECT

public:
    SignInSubPage(const Strings &strings, const QString &title, int maxWidth, QWidget *parent = nullptr);

    QVBoxLayout *column() const { return column_; }

private:
    QVBoxLayout *column_;
};

// The not-in-this-build page as a full page with its way back.
QWidget *notInThisBuildFullPage(const PageContext &context);

// "Registration": the demo office, registering an office owner or a user, and the way to the
// connection and device setup.
class RegistrationPage : public SignInSubPage {
    Q_OBJECT

public:
    RegistrationPage(LoginController &controller, QWidget *parent = nullptr);
};

// "Connection and device setup": the office network check, the owner's invitation, the host
// field and this device's name and class. Edits go straight into the sign-in page's state.
class ConnectionSetupPage : public SignInSubPage {
    Q_OBJECT

public:
    ConnectionSetupPage(LoginController &controller, QWidget *parent = nullptr);

private:
    void render();

    LoginController &controller_;
    QLineEdit *host_;
    QLineEdit *deviceName_;
    QComboBox *deviceType_;
    QLabel *computerClassLabel_;
    QComboBox *computerClass_;
};

} // namespace rarade
