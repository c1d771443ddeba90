#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/net/api/api_client.h"
#include "app/ui/page/page_controller.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// The loading and writing of one employee's file: its lines as shown, the history of HR entries as
// rows, and the entry, increase and salary flows.
namespace rarade {

class RecordListModel;

class EmployeeProfileController : public PageController {
    Q_OBJECT
public:
    // A label and its value as shown.
    using Line = std::pair<QString, QString>;

    EmployeeProfileController(PageContext context, QString employeeId, QObject *parent = nullptr);

    const QString &employeeId() const { return employeeId_; }
    bool hasAnswer() const { return answer_.has_value(); }
    const std::optional<QString> &error() const { return error_; }
    // The employee's "name", else "Employee profile".
    QString title() const;
    // Both "hr.write" and "finance.write".
    bool writer() const;
    bool ownerView() const;

    std::vector<Line> personalLines() const;
    std::vector<Line> leaveLines() const;
    std::vector<Line> salaryLines() const;
    std::vector<Line> annualLines() const;
    // Rows with "title" (the kind's label, " · " and the date), "note" and "amount" ("" for none).
    RecordListModel &events() const { return *events_; }

    void load();
    void addEntry();
    void setIncrease();
    void editSalary();
    // The salary object the editor is given: its "employee_id" and "name" filled from the page.
    Json salaryRecord() const;

private:
    Task<> loadNow();
    Task<> addEntryNow();
    Task<> setIncreaseNow(Json annual);
    Task<> editSalaryNow(Json salary);
    // The session is still the one of the first load.
    bool valid() const;
    const Json &member(const char *key) const;
    void applied(Json answer);

    QString employeeId_;
    QString path_;
    std::optional<Json> answer_;
    std::optional<QString> error_;
    RecordListModel *events_;
    struct Bound {
        RequestGuard account;
        QString userId;
    };
    std::optional<Bound> bound_;
};

} // namespace rarade
