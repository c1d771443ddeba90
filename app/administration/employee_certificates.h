#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/net/api/api_client.h"
#include "app/ui/page/page_controller.h"

#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// The certificates and achievements of one employee, a page at a time, each with an optional file
// attached. Without an employee id they are the signed-in user's own, who adds them and attaches the
// files; with one they are read only, but for saving an attachment.
namespace rarade {

class Pager;
class RecordListModel;

class EmployeeAchievementsController : public PageController {
    Q_OBJECT
public:
    EmployeeAchievementsController(
        PageContext context, std::optional<QString> employeeId, QObject *parent = nullptr);

    bool ownMode() const { return !employeeId_; }
    int page() const { return page_; }
    bool hasMore() const { return hasMore_; }
    bool pagerShown() const { return page_ > 1 || hasMore_; }
    bool busy() const { return busy_; }
    const std::optional<QString> &error() const { return error_; }
    // Rows with "title" and "attained_on"; values "id" and "has_attachment".
    RecordListModel &items() const { return *items_; }

    // Reads the page given, or the same page again; only the newest read is applied.
    void refresh(std::optional<int> page = std::nullopt);
    void add();
    void attach(int row);
    void saveAttachment(int row);

private:
    Task<> load(int generation, int page);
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
    int page_ = 1;
    bool hasMore_ = false;
    bool busy_ = false;
    std::optional<QString> error_;
    int generation_ = 0;
    // The catalog key shown when the step running now fails on this computer.
    QString localFailure_;
    std::optional<RequestGuard> account_;
};

class EmployeeAchievementsPanel : public QWidget {
    Q_OBJECT
public:
    EmployeeAchievementsPanel(
        const PageContext &context, std::optional<QString> employeeId = {}, QWidget *parent = nullptr);

    EmployeeAchievementsController &controller() const { return *controller_; }
    // Null in employee mode.
    QPushButton *addButton() const { return add_; }
    QProgressBar *busyBar() const { return busy_; }
    QPushButton *retryButton() const { return retry_; }
    QLabel *errorLabel() const { return error_; }
    QLabel *emptyLabel() const { return empty_; }
    Pager *pager() const { return pager_; }
    // The rows' titles and their buttons, in order; a button a row lacks is left out.
    QStringList titles() const;
    std::vector<QToolButton *> attachButtons() const;
    std::vector<QToolButton *> saveButtons() const;

private:
    void refreshState();
    void fillRows();

    PageContext context_;
    EmployeeAchievementsController *controller_;
    QPushButton *add_ = nullptr;
    QProgressBar *busy_;
    QPushButton *retry_;
    QLabel *error_;
    QLabel *empty_;
    QWidget *rows_;
    QVBoxLayout *rowsColumn_;
    Pager *pager_;
};

} // namespace rarade
