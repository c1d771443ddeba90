#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/office/office_registration_controller.h"
#include "app/sign_in/login_controller.h"
#include "app/sign_in/sign_in_pages.h"

#include <QHash>

#include <optional>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// The office registration page over the sign-in page: in the owner purpose a new office on the
// installed office machine or the connection of an existing one, in the join purpose a request to
// join an office. It closes itself; an owner's office answers with its address and number.
namespace rarade {

class PageContext;
class SecretField;

class OfficeRegistrationPage : public SignInSubPage {
    Q_OBJECT

public:
    OfficeRegistrationPage(const PageContext &context, bool allowNewOffice, QWidget *parent = nullptr);

    OfficeRegistrationController &controller() const { return *controller_; }
    // The picker of the fallback connection file; tests answer it.
    void setFallbackPicker(OfficeRegistrationController::FallbackPicker picker)
    {
        controller_->setFallbackPicker(std::move(picker));
    }

Q_SIGNALS:
    // Just before the page closes with an owner's office: the broker's or the connection's answer.
    void completed(const Json &answer);

private:
    void submit();
    void refresh();
    void showError(OfficeRegistrationController::Field field);
    void buildConnectionSection(QVBoxLayout *section);
    void buildManualAddress(QVBoxLayout *section);
    void refreshConnection();

    OfficeRegistrationController *controller_;
    QPushButton *newOffice_ = nullptr;
    QPushButton *existingOffice_ = nullptr;
    QWidget *newSection_ = nullptr;
    QWidget *existingSection_ = nullptr;
    QComboBox *connectionMode_ = nullptr;
    QLineEdit *serial_ = nullptr;
    QLineEdit *officeNameInput_ = nullptr;
    QLineEdit *userName_ = nullptr;
    QLineEdit *personName_ = nullptr;
    QLineEdit *email_ = nullptr;
    SecretField *password_ = nullptr;
    SecretField *confirmation_ = nullptr;
    QHash<OfficeRegistrationController::Field, QLabel *> errors_;
    // The existing office's connection section.
    QComboBox *connectionChoice_ = nullptr;
    QLabel *facts_ = nullptr;
    QVBoxLayout *devices_ = nullptr;
    QWidget *devicesPanel_ = nullptr;
    // The version of the network devices the panel shows.
    int devicesShown_ = -1;
    QWidget *officeFound_ = nullptr;
    QLabel *officeName_ = nullptr;
    QLabel *candidates_ = nullptr;
    QPushButton *searchAgain_ = nullptr;
    QCheckBox *manualSwitch_ = nullptr;
    QWidget *manualSection_ = nullptr;
    QPushButton *importFallback_ = nullptr;
    QLineEdit *manualAddress_ = nullptr;
    QLabel *manualError_ = nullptr;
    QLabel *status_;
    QPushButton *submit_;
};

// Shows the page through present (a window of its own when null) and completes once it has gone,
// with the owner's office when one was created or connected.
Task<std::optional<Json>> showOfficeRegistration(
    FullPagePresenter present, PageContext context, bool allowNewOffice);

} // namespace rarade
