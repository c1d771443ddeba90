#pragma once

#include "app/administration/numbered_pages_controller.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/net/api/api_client.h"
#include "app/ui/page/page_controller.h"

#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

// The loading of an employee's certificates, a page at a time, as rows, and the flows that add one,
// attach its file and save the attachment.
namespace rarade {

class RecordListModel;

class EmployeeAchievementsController : public NumberedPagesController {
    Q_OBJECT
public:
    EmployeeAchievementsController(
        PageContext context, std::optional<QString> employeeId, QObject *parent = nullptr);

    bool ownMode() const { return !employeeId_; }
    bool hasMore() const { return hasMore_; }
    bool pagerShown() const { return page() > 1 || hasMore_; }
    bool busy() const { return busy_; }
    const std::optional<QString> &error() const { return error_; }
    // Rows with "title" and "attained_on"; values "id" and "has_attachment".
    RecordListModel &items() const { return *items_; }

    // Reads the page given, or the same page again; only the newest read is applied.
    void refresh(std::optional<int> page = std::nullopt) { readPage(page); }
    void add();
    void attach(int row);
    void saveAttachment(int row);

private:
    Task<> read(int generation, int page) override;
    // Sets busy, clears the error text and takes the account the action holds to.
    RequestGuard begin();
    // Busy while the action runs; a refusal becomes the error text, a local file that could not
    // be read or written its own text.
    void act(Task<> action);
    Task<> addNow(RequestGuard account);
    Task<> attachNow(RequestGuard account, QString id);
    Task<> saveNow(RequestGuard account, QString id);
    bool holds(const RequestGuard &account) const { return shown() && account.holds(); }

    std::optional<QString> employeeId_;
    RecordListModel *items_;
    bool hasMore_ = false;
    bool busy_ = false;
    std::optional<QString> error_;
    // The catalog key shown when the step running now fails on this computer.
    QString localFailure_;
    std::optional<RequestGuard> account_;
};

} // namespace rarade
