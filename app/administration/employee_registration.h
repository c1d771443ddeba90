#pragma once

#include "app/administration/employee_registration_controller.h"
#include "app/administration/salary_editor_allowances.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"

#include <QDate>
#include <QDialog>
#include <QString>

#include <array>
#include <map>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The one road by which the client creates an employee record: the employee's personal and job
// data, the monthly salary with up to 50 named allowances, the leave days and the employee's own
// annual increase, collected in one dialog, then shown read-only for review; only the review's
// confirmation sends the registration.
namespace rarade {

class EmployeeRegistrationDialog : public QDialog {
    Q_OBJECT
public:
    explicit EmployeeRegistrationDialog(const PageContext &context, QWidget *parent = nullptr);

    EmployeeRegistrationController &controller() const { return *controller_; }
    // The payload once the submit passed.
    const std::optional<Json> &payload() const { return payload_; }
    QLineEdit *field(EmployeeRegistrationController::Field field) const { return edits_[field]; }
    std::vector<std::pair<QLineEdit *, QLineEdit *>> allowanceFields() const;
    QPushButton *addButton() const { return add_; }
    QPushButton *submitButton() const { return submit_; }
    QPushButton *dateButton(bool birth) const { return birth ? birth_ : start_; }
    QPushButton *userButton() const { return user_; }
    QLabel *grossLabel() const { return gross_; }
    QLabel *increaseLabel() const { return increase_; }
    QLabel *errorLabel() const { return error_; }
    QLabel *checkLabel(EmployeeRegistrationController::Field field) const { return checks_[field]; }

private:
    QLineEdit *textField(
        EmployeeRegistrationController::Field field, const QString &label, bool money, QVBoxLayout *column);
    QLabel *checkLine(QWidget *parent, QVBoxLayout *column);
    void refreshFigures();
    void refresh();

    PageContext context_;
    EmployeeRegistrationController *controller_;
    std::optional<Json> payload_;
    std::array<QLineEdit *, EmployeeRegistrationController::fieldCount> edits_ {};
    std::array<QLabel *, EmployeeRegistrationController::fieldCount> checks_ {};
    AllowanceCards *cards_;
    QPushButton *birth_;
    QPushButton *start_;
    QPushButton *user_;
    QPushButton *add_;
    QLabel *gross_;
    QLabel *increase_;
    QLabel *error_;
    QPushButton *submit_;
};

// The registration dialog over parent; completes with its payload, or none when it was cancelled
// or dismissed.
Task<std::optional<Json>> askEmployeeRegistration(QWidget *parent, PageContext context);

} // namespace rarade
