#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/core/url.h"
#include "app/office/device_directory_entries.h"
#include "app/office/device_list_read.h"
#include "app/ui/page/page_controller.h"

#include <QString>

#include <optional>
#include <vector>

// The state of the device directory: the rows the module page hands over, the enrollment requests
// it reads itself for a user who manages devices, and the view (users page, chosen user, history
// mode). The groups are made when the rows, the requests or the mode change, not on every paint. A
// read overtaken by a newer one changes nothing, so a slow earlier answer cannot show a decided
// request as pending again.
namespace rarade {

class RecordListModel;

class DeviceDirectoryController : public PageController {
    Q_OBJECT

public:
    static constexpr int pageSize = 20;

    // rows: the module page's list of devices.
    DeviceDirectoryController(PageContext context, const RecordListModel &rows, QObject *parent = nullptr);

    bool manages() const;
    // Reads the requests once, with "devices.manage" only.
    void open();

    // New rows from the module page: the view state stays.
    void setRows(const RecordListModel &rows);
    const std::vector<DeviceDirectoryRow> &enrollments() const { return enrollments_; }
    const std::optional<QString> &errorText() const { return errorText_; }

    bool historyMode() const { return historyMode_; }
    // Flips the mode and goes back to the first page; the chosen user stays.
    void toggleHistory();
    const std::vector<DeviceUserGroup> &groups() const { return groups_; }
    int pages() const;
    // The page shown, kept within the pages.
    int page() const;
    void setPage(int page);
    const std::optional<QString> &selectedKey() const { return selectedKey_; }
    void select(const QString &key);
    // The chosen group on the shown page, or null.
    const DeviceUserGroup *chosen() const;
    // The groups of the shown page.
    std::vector<const DeviceUserGroup *> shownGroups() const;

    // The users of the shown page as their rows draw them: the columns "name" and "counts" (the
    // users line), the values "key" and "selected".
    RecordListModel &users() const { return *users_; }
    // The chosen user's details, a row a piece in drawing order. Values: "piece" ("tile", "entry",
    // "policy" or "request"), "name" (its object name), "inside" (the name of the entry holding it,
    // empty at the top), "title" and "priority" of an entry, "status" and "pending" (decided here)
    // of a request, and the request's applicant as "applicantName", "applicantKind" and
    // "applicantSerial".
    RecordListModel &details() const { return *details_; }
    // The device row of a "tile" piece, which the tile takes whole.
    const Json &tileRow(int piece) const;
    // decide() on the request of a "request" piece.
    Task<> decideAt(int piece, QString action);

    Task<> load();
    // The owner's decision on a request, "approve" or "reject", through the form.
    Task<> decide(Json request, QString action);

private:
    void regroup();
    // The users' page and the chosen user's details afresh, after any change of the view.
    void refresh();
    std::vector<Json> userRecords() const;
    std::vector<Json> detailRecords() const;
    Task<> submitDecision(Json request, QString action, url::QueryItems values, QString key);

    std::vector<DeviceDirectoryRow> rows_;
    std::vector<DeviceDirectoryRow> enrollments_;
    std::optional<QString> errorText_;
    int page_ = 1;
    std::optional<QString> selectedKey_;
    bool historyMode_ = false;
    std::vector<DeviceUserGroup> groups_;
    // The entries of each group, made with the groups.
    std::vector<std::vector<DeviceApprovalEntry>> entries_;
    RecordListModel *users_;
    RecordListModel *details_;
    DeviceListRead reads_;
};

} // namespace rarade
