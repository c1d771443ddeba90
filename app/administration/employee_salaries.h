#pragma once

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
class RecordListModel;
class ReferenceTable;

class EmployeeSalariesController : public PageController {
    Q_OBJECT
public:
    static constexpr int pageSize = 20;

    explicit EmployeeSalariesController(PageContext context, QObject *parent = nullptr);

    // Reads the page given, or the same page again; only the newest read is applied.
    void reload(std::optional<int> page = std::nullopt);
    int page() const { return page_; }
    qint64 total() const { return total_; }
    RecordListModel &rows() const { return *rows_; }
    bool canEdit() const;
    bool pagerShown() const { return page_ > 1 || qint64(page_) * pageSize < total_; }
    bool canGoBack() const { return page_ > 1; }
    bool canGoForward() const { return qint64(page_) * pageSize < total_; }

    // The employee's file as a full page; nothing reloads when it closes.
    void openProfile(int row);
    // The salary editor for the row; a save (or a close after a conflict) reads the page again.
    void edit(int row);

private:
    Task<> load(int generation, int page);
    Task<> openProfileNow(QString employeeId);
    Task<> editNow(Json record);

    RecordListModel *rows_;
    int page_ = 1;
    qint64 total_ = 0;
    int generation_ = 0;
};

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
