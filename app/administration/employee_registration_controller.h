#pragma once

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

// The form of a new employee checked as it is typed, the registration payload it makes, and the
// flow that reviews and posts it.
namespace rarade {

class EmployeeRegistrationController : public PageController {
    Q_OBJECT
public:
    enum Field { name, jobTitle, phone, email, nationality, leaveDays, basic, percent, fieldCount };
    static constexpr int maxAllowances = SalaryAllowances::limit;
    static inline const QDate firstDay { 1900, 1, 1 };
    static inline const QDate lastStartDay { 2200, 1, 1 };

    explicit EmployeeRegistrationController(PageContext context, QObject *parent = nullptr);

    const QString &text(Field field) const { return texts_[field]; }
    void setText(Field field, const QString &text);
    const std::vector<SalaryAllowance> &allowances() const { return allowances_.entries(); }
    void setAllowanceName(int id, const QString &text);
    void setAllowanceAmount(int id, const QString &text);
    std::optional<int> addAllowance();
    void removeAllowance(int id);
    bool canAdd() const { return !allowances_.full(); }

    const std::optional<QDate> &birthDate() const { return birth_; }
    const std::optional<QDate> &startDate() const { return start_; }
    // An invalid day clears the choice.
    void setDate(bool birth, QDate day);
    const std::optional<Json> &linkedUser() const { return user_; }
    void linkUser(Json user);
    // The pickers over `over`; a choice applies while the dialog is open.
    void chooseDate(bool birth, QWidget *over);
    void chooseUser(QWidget *over);

    // The basic salary and the allowances in baisa, a field that does not read counting as 0.
    qint64 gross() const;
    // Gross × percent / 100 to the nearest baisa, a half going up; a percent that does not read is 0.
    qint64 increase() const;
    int nextYear() const;
    QDate today() const;
    QString grossLine() const;
    QString increaseLine() const;
    QString dateLine(bool birth) const;
    QString userLine() const;

    // A field's refusal as typed now; empty when it passes.
    QString check(Field field) const;
    QString nameCheck(const SalaryAllowance &allowance) const;
    QString amountCheck(const SalaryAllowance &allowance) const;
    // The refusals shown since the last submit, field by field and per allowance (name, amount).
    const std::array<QString, fieldCount> &shownChecks() const { return checks_; }
    std::pair<QString, QString> shownChecks(int allowanceId) const;
    // The cross-field refusal, kept until the dialog closes.
    const std::optional<QString> &errorText() const { return error_; }

    // Checks the form; the registration payload when it passes, else none (the reasons shown).
    std::optional<Json> submit();

Q_SIGNALS:
    // A keystroke: the gross and increase lines follow, the fields stay as they are.
    void typed();

private:
    Task<> chooseDateNow(bool birth, QWidget *over);
    Task<> chooseUserNow(QWidget *over);

    std::array<QString, fieldCount> texts_ {};
    std::array<QString, fieldCount> checks_ {};
    SalaryAllowances allowances_;
    std::map<int, std::pair<QString, QString>> allowanceChecks_;
    std::optional<QDate> birth_, start_;
    std::optional<Json> user_;
    std::optional<QString> error_;
};

// The dialog, then the read-only review that posts the registration with its own key, over the
// page's host() and ending with the page. Completes with true once the server accepted it; false
// when either dialog was cancelled, the session changed meanwhile or the page is no longer shown.
Task<bool> registerStaff(PageController &page);
// The same opened by name over parent, on a controller of its own (runOverView).
Task<bool> registerStaff(QWidget *parent, PageContext context);

} // namespace rarade
