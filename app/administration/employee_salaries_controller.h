#pragma once

#include "app/administration/numbered_pages_controller.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"

#include <QString>
#include <QWidget>

#include <optional>

// The loading of the office's salaries register, twenty a page, as rows of shown amounts; opening
// an employee's file and editing a salary from a row.
namespace rarade {

class RecordListModel;
class EmployeeSalariesController : public NumberedPagesController {
    Q_OBJECT
public:
    static constexpr int pageSize = 20;

    explicit EmployeeSalariesController(PageContext context, QObject *parent = nullptr);

    // Reads the page given, or the same page again; only the newest read is applied.
    void reload(std::optional<int> page = std::nullopt) { readPage(page); }
    qint64 total() const { return total_; }
    RecordListModel &rows() const { return *rows_; }
    bool canEdit() const;
    bool pagerShown() const { return page() > 1 || qint64(page()) * pageSize < total_; }
    bool canGoBack() const { return page() > 1; }
    bool canGoForward() const { return qint64(page()) * pageSize < total_; }

    // The employee's file as a full page; nothing reloads when it closes.
    void openProfile(int row);
    // The salary editor for the row; a save (or a close after a conflict) reads the page again.
    void edit(int row);

private:
    Task<> read(int generation, int page) override;
    Task<> openProfileNow(QString employeeId);
    Task<> editNow(Json record);

    RecordListModel *rows_;
    qint64 total_ = 0;
};

} // namespace rarade
