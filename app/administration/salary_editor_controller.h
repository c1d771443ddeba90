#pragma once

#include "app/administration/salary_editor_allowances.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"

#include <QByteArray>
#include <QDialog>
#include <QString>

#include <optional>
#include <vector>

// The editing of one employee's monthly salary: the typed figures checked and summed to the baisa,
// and the save against the revision the record was read at.
namespace rarade {

class SalaryEditorController : public PageController {
    Q_OBJECT
public:
    static constexpr int maxAllowances = SalaryAllowances::limit;

    SalaryEditorController(PageContext context, Json record, QObject *parent = nullptr);

    const Json &record() const { return record_; }
    // The employee's "name" as the title shows it.
    QString employeeName() const;
    const QString &basic() const { return basic_; }
    const QString &deduction() const { return deduction_; }
    const std::vector<SalaryAllowance> &allowances() const { return allowances_.entries(); }
    void setBasic(const QString &text);
    void setDeduction(const QString &text);
    void setAllowanceName(int id, const QString &text);
    void setAllowanceAmount(int id, const QString &text);
    // The new allowance's id; none at the limit or while locked.
    std::optional<int> addAllowance();
    void removeAllowance(int id);

    // The basic salary and every allowance in baisa; none while any of them does not read.
    std::optional<qint64> gross() const;
    // The deduction in baisa, 0 when blank; none when it does not read.
    std::optional<qint64> discount() const;
    // "Gross salary · 370.500 OMR" and "Net salary · 370.5 OMR", "—" where the figure is none.
    QString grossLine() const;
    QString netLine() const;

    bool saving() const { return saving_; }
    // A 409, or a write the journal kept: only Close is left, and it answers true.
    bool locked() const { return locked_; }
    bool editable() const { return !saving_ && !locked_; }
    bool canAdd() const { return editable() && !allowances_.full(); }
    const std::optional<QString> &error() const { return error_; }
    const QString &requestKey() const { return key_; }

    // Checks the form and posts it; a refused form only sets the error text.
    void save();

Q_SIGNALS:
    // A keystroke: the figures and the error line follow, the fields stay as they are.
    void typed();
    void saved();

private:
    Task<> post(QString path, Json body, QString key);
    void failed(const ApiFailure &failure);
    void edited();
    bool acceptable() const;

    Json record_;
    QString basic_, deduction_;
    SalaryAllowances allowances_;
    bool saving_ = false;
    bool locked_ = false;
    std::optional<QString> error_;
    // The last body sent, compact, and the key it went with: an unchanged retry reuses the key.
    std::optional<QByteArray> lastBody_;
    QString key_;
};

} // namespace rarade
