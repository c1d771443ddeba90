#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"

#include <QString>

#include <chrono>
#include <initializer_list>

namespace rarade {

class RecordListModel;

namespace office_control {
// The pause between the re-reads of a queued fetch, and how many there are at most.
inline constexpr std::chrono::seconds rereadEvery { 6 };
inline constexpr int rereads = 3;
} // namespace office_control

// The control record's single values, as the view draws them.
struct OfficeControlSummary {
    QString name;
    QString status;
    QString createdAt;
    QString userLimit;
    QString deviceLimit;
    bool awaiting = false;
    bool stale = false;
    bool approvalPending = false;
    bool approvalFailed = false;
    bool received = false;
};

// One office's control record: the fetch that asks its server for fresh data, the reads after it,
// and the owner's decisions on its enrollments and links.
class OfficeControlController : public PageController {
    Q_OBJECT
public:
    OfficeControlController(PageContext context, Json office, QObject *parent = nullptr);

    const Json &office() const { return office_; }
    // The office as the page heads it before the first read: its name, and its serial and status.
    QString officeName() const;
    QString officeSubtitle() const;
    // Whether a read was asked for yet: before it, the page shows its first view.
    bool started() const { return started_; }
    int generation() const { return generation_; }
    // The role "PLATFORM_OWNER" together with "platform.manage".
    bool manage() const;

    // A new data request to the office server and the reads after it; an older one still waiting
    // stops at its next check.
    void fetch();
    // A plain read of the control record; the generation stays.
    void refresh();
    // Approves a pending registration (stop false) or ends a branch link (stop true).
    void decide(Json record, bool stop);
    void proposeLink();

    const OfficeControlSummary &summary() const { return summary_; }
    // The control record's lists: "title" and "subtitle" of each row.
    RecordListModel &branches() const { return *branches_; }
    RecordListModel &registrations() const { return *registrations_; }
    RecordListModel &approvedDevices() const { return *approvedDevices_; }
    RecordListModel &pendingDevices() const { return *pendingDevices_; }
    RecordListModel &users() const { return *users_; }
    RecordListModel &links() const { return *links_; }
    RecordListModel &linkRequests() const { return *linkRequests_; }

private:
    // The office path and the parts after it; an id that is no one segment fails here.
    QString path(std::initializer_list<const char *> tail) const;
    QString itemPath(const char *collection, const Json &record, const char *action) const;
    Task<Json> readControl();
    Task<> fetchDetails(int generation, int read);
    Task<> readOnce(int read);
    Task<> decideNow(Json record, bool stop);
    Task<> proposeNow();
    // Runs a read as the current one: its failure becomes the failed view unless a newer read came.
    void startRead(Task<> task, int read);
    // The answer of the current read becomes the view.
    void show(const Json &answer, int read);

    Json office_;
    bool started_ = false;
    int generation_ = 0;
    // Raised by every fetch and refresh: only the latest read reaches the view.
    int read_ = 0;
    OfficeControlSummary summary_;
    RecordListModel *branches_;
    RecordListModel *registrations_;
    RecordListModel *approvedDevices_;
    RecordListModel *pendingDevices_;
    RecordListModel *users_;
    RecordListModel *links_;
    RecordListModel *linkRequests_;
};

} // namespace rarade
