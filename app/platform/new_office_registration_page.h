#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/platform/new_office_registration_controller.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/page/page_result.h"

#include <QString>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The platform owner's registration of a new customer office: its name, how it heard of the
// service and, when another office referred it, that office looked up by its number and confirmed
// by name. The registration goes through the sensitive form; the page ends with true after one.
namespace rarade {

class NewOfficeRegistrationPage : public QWidget, public PageResult {
    Q_OBJECT
public:
    explicit NewOfficeRegistrationPage(const PageContext &context, QWidget *parent = nullptr);

    NewOfficeRegistrationController &controller() const { return *controller_; }
    QLineEdit *nameField() const { return name_; }
    QLineEdit *referralField() const { return referral_; }
    QComboBox *sourceChoice() const { return source_; }
    QPushButton *lookupButton() const { return lookup_; }
    QPushButton *registerButton() const { return register_; }

private:
    void redraw();

    NewOfficeRegistrationController *controller_;
    QLineEdit *name_;
    QLabel *nameError_;
    QComboBox *source_;
    QWidget *referralPart_;
    QLineEdit *referral_;
    QLabel *referralError_;
    QPushButton *lookup_;
    QLabel *confirmed_;
    QLabel *message_;
    QPushButton *register_;
};

} // namespace rarade
