#pragma once

#include "app/administration/employee_salaries_controller.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// The office's salaries register: every employee's basic salary, allowances, gross, deduction and
// net, twenty a page; a row opens the employee's file, and with "finance.write" an edit button opens
// the salary editor.
namespace rarade {

class Pager;
class ReferenceTable;

class EmployeeSalaries : public QWidget {
    Q_OBJECT
public:
    explicit EmployeeSalaries(const PageContext &context, QWidget *parent = nullptr);

    EmployeeSalariesController &controller() const { return *controller_; }
    QToolButton *refreshButton() const { return refresh_; }
    QProgressBar *busy() const { return busy_; }
    QPushButton *retryButton() const { return retry_; }
    QLabel *emptyLine() const { return empty_; }
    // The table of the page read; null while nothing is loaded or the page is empty.
    ReferenceTable *table() const { return table_; }
    Pager *pager() const { return pager_; }

private:
    void refresh();
    void fillTable();

    PageContext context_;
    EmployeeSalariesController *controller_;
    QToolButton *refresh_;
    QProgressBar *busy_;
    QPushButton *retry_;
    QLabel *empty_;
    QVBoxLayout *tableHolder_;
    ReferenceTable *table_ = nullptr;
    Pager *pager_;
};

} // namespace rarade
