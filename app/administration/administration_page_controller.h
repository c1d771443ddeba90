#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/net/api/api_client.h"
#include "app/ui/forms/form_field.h"
#include "app/ui/page/page_controller.h"

#include <QString>

#include <optional>
#include <vector>

// The state of the employee affairs hub: the member's own record and leave, and for the office's
// managers the employees, the staff's leave requests, the official holidays, the leave policy and
// the office's licences and lawyer cards. Every dialog of the hub closes into a reload.
namespace rarade {

class RecordListModel;

class AdministrationController : public PageController {
    Q_OBJECT
public:
    enum Section { staffSection = 0, licenseSection = 1, lawyerCardSection = 2 };
    static constexpr int pageSize = 20;

    struct FormOptions {
        bool put = false;
        // Sent on top of the form's values, replacing a value of the same key.
        Json extra;
    };
    // The own balance as shown, "—" for a figure the record lacks.
    struct Balance {
        QString entitlement, used, remaining;
    };
    // The leave counting policy as its form starts: "yes" or "no" for each count, the weekdays
    // joined by commas ("4,5" when none are sent), and the version an edit starts from (null when
    // the policy has none).
    struct LeavePolicy {
        QString weekends = QStringLiteral("no");
        QString holidays = QStringLiteral("no");
        QString weekendDays = QStringLiteral("4,5");
        Json version;
    };

    explicit AdministrationController(PageContext context, QObject *parent = nullptr);

    // The office owner or HR.
    bool manager() const;
    bool owner() const;
    bool arabic() const { return context().isArabic(); }

    bool loading() const { return loading_; }
    const std::optional<QString> &error() const { return error_; }
    const std::optional<QString> &ownMessage() const { return ownMessage_; }
    bool hasOwnRecord() const { return !own_.empty(); }
    Balance balance() const;
    const LeavePolicy &policy() const { return policy_; }
    // The reads' answers received, applied or overtaken by a newer load.
    quint64 answers() const { return answers_; }

    // Rows with "title" and "detail".
    RecordListModel &ownLeaves() const { return *ownLeaves_; }
    // Rows with "name", "job_title" and "annual_leave_days"; value "id".
    RecordListModel &employees() const { return *employees_; }
    // Rows with "title" and "detail"; values "id" and "pending".
    RecordListModel &staffRequests() const { return *staffRequests_; }
    // Every kind; rows with "title" and "detail"; values "id", "kind" and "has_attachment".
    RecordListModel &credentials() const { return *credentials_; }
    // Rows with "name" and "holiday_date".
    RecordListModel &holidays() const { return *holidays_; }

    int section() const { return section_; }
    void setSection(int section);
    int employeesPage() const { return employeesPage_; }
    qint64 employeesTotal() const { return employeesTotal_; }
    int requestsPage() const { return requestsPage_; }
    qint64 requestsTotal() const { return requestsTotal_; }
    // Another page: loading shows and the hub reads it.
    void setEmployeesPage(int page);
    void setRequestsPage(int page);

    const std::optional<Json> &chosenEmployee() const { return chosen_; }
    // The chosen employee's "id", none without one.
    std::optional<QString> chosenEmployeeId() const;
    bool officeView() const { return officeView_; }
    void toggleOfficeView();
    void showMyAttendance();

    // Reads everything shown, without raising loading; a newer load voids an older one's answers.
    void load();
    // Loading shows, then load().
    void refresh();

    // The shared form over the hub; its values, with extra on top, go to path with the dialog's key.
    // Saved or cancelled, the hub reloads when it closes.
    Task<> form(QString title, std::vector<FieldSpec> fields, QString path, FormOptions options);

    void addEmployee();
    void chooseAttendanceEmployee();
    // Pushes the profile of the shown employee's "id".
    void openEmployee(int row);

    void request();
    // A staff request of the shown page.
    void decide(int row, bool approved);
    void addHoliday();
    void policyDialog();

    // A new credential of kind, or the shown record's renewal.
    void credential(QString kind, std::optional<int> row = std::nullopt);
    void upload(int row);
    void download(int row);

private:
    Task<> loadNow(int generation);
    // Not shown(): the demo office answers at once, before the page is first shown; a page that has
    // gone has ended its reads with its controller.
    bool current(int generation) const { return generation == generation_; }
    void applyOwn(Json own);
    // A flow that ends in a reload of its own; a refusal, or a local failure, becomes the error text.
    void act(Task<> flow);
    Task<> reloadAfter(Task<> flow);
    Task<> addEmployeeNow(RequestGuard account);
    Task<> chooseNow(RequestGuard account);
    Task<> openEmployeeNow(QString id);
    Task<> policyNow();
    Task<> uploadNow(RequestGuard account, QString id);
    Task<> downloadNow(RequestGuard account, QString id, QString title);
    bool holds(const RequestGuard &account) const { return shown() && account.holds(); }

    Json own_ = Json::object();
    LeavePolicy policy_;
    RecordListModel *ownLeaves_;
    RecordListModel *employees_;
    RecordListModel *staffRequests_;
    RecordListModel *credentials_;
    RecordListModel *holidays_;
    std::optional<QString> error_;
    std::optional<QString> ownMessage_;
    bool loading_ = true;
    int section_ = staffSection;
    int employeesPage_ = 1;
    qint64 employeesTotal_ = 0;
    int requestsPage_ = 1;
    qint64 requestsTotal_ = 0;
    std::optional<Json> chosen_;
    bool officeView_ = false;
    int generation_ = 0;
    quint64 answers_ = 0;
    // The catalog key shown when the step running now fails on this computer.
    QString localFailure_;
};

} // namespace rarade
