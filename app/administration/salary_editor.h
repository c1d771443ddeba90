#pragma once

#include "app/administration/salary_editor_allowances.h"
#include "app/administration/salary_editor_controller.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"

#include <QByteArray>
#include <QDialog>
#include <QString>

#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// One employee's monthly salary edited: the basic salary, up to 50 named allowances and a
// deduction, exact to the baisa, stored against the revision the record was read at.
namespace rarade {

class SalaryEditor : public QDialog {
    Q_OBJECT
public:
    SalaryEditor(const PageContext &context, Json record, QWidget *parent = nullptr);

    SalaryEditorController &controller() const { return *controller_; }
    QLineEdit *basicField() const { return basic_; }
    QLineEdit *deductionField() const { return deduction_; }
    // The name and amount fields of the allowance cards, in order.
    std::vector<std::pair<QLineEdit *, QLineEdit *>> allowanceFields() const;
    QPushButton *addButton() const { return add_; }
    QPushButton *saveButton() const { return save_; }
    QPushButton *closeButton() const { return close_; }
    QLabel *grossLabel() const { return gross_; }
    QLabel *netLabel() const { return net_; }
    QLabel *errorLabel() const { return error_; }

    // Escape and the window's close do nothing while a save runs; otherwise they are Close.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void refreshFigures();
    void refreshState();
    QLineEdit *amountField(const QString &label, const QString &text, QWidget *parent, QVBoxLayout *column);

    PageContext context_;
    SalaryEditorController *controller_;
    QLineEdit *basic_;
    QLineEdit *deduction_;
    AllowanceCards *cards_;
    QPushButton *add_;
    QLabel *gross_;
    QLabel *net_;
    QLabel *error_;
    QPushButton *close_;
    QPushButton *save_;
};

// Opens the editor over parent for one salary record and completes with true after a save, or
// after a close once the record is locked (the register then reads the new revision).
Task<bool> editSalary(QWidget *parent, PageContext context, Json record);

} // namespace rarade
