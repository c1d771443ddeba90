#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/forms/picked_file.h"
#include "app/ui/page/page_controller.h"

#include <QString>

#include <functional>
#include <vector>

namespace rarade {

class RecordListModel;

namespace managed_offices {

inline constexpr qint64 maxFileBytes = 16384;

// The management file's content: at most 16,384 bytes of UTF-8 JSON, its size taken from the
// file system first. Fails with "invalid_response" otherwise.
Json managementFile(const PickedFile &file);
// The publish's sequence: a whole number, else "invalid_response".
qint64 sequence(const QString &typed);

} // namespace managed_offices

// The managed servers' list, read again every 30 s, and the enrolment, sync and publish the page
// starts, one at a time.
class ManagedOfficesController : public PageController {
    Q_OBJECT
public:
    // The picker of one ".json" file; nothing chosen: an empty list.
    using FilePicker = std::function<Task<std::vector<PickedFile>>(QWidget *parent)>;

    explicit ManagedOfficesController(PageContext context, QObject *parent = nullptr);

    // The first read and the 30 s timer, once.
    void start();
    // One read, unless one is under way.
    void load();
    // The guarded operations; none while another runs.
    void enroll(const QString &label);
    void sync(int row);
    void publish(const QString &version, const QString &sequence);
    void setFilePicker(FilePicker picker) { picker_ = std::move(picker); }

    // One row per office: "label", "last_checked", "attention", "version", "device_titles",
    // "device_lines".
    RecordListModel &offices() const { return *offices_; }
    bool loading() const { return loading_; }
    bool busy() const { return busy_; }
    const QString &error() const { return error_; }

private:
    enum class Operation { enroll, sync, publish };
    struct Request {
        Operation operation;
        // The label for an enrolment, the office id for a sync, the version for a publish.
        QString text;
        QString sequence;
    };
    void action(Request request);
    Task<> actionNow(Request request);
    Task<> operate(Request request);
    Task<> loadNow();
    Task<> tick();

    RecordListModel *offices_;
    FilePicker picker_;
    bool loading_ = false;
    bool busy_ = false;
    bool started_ = false;
    // A failed operation's text outlives the read that follows it.
    bool keepError_ = false;
    QString error_;
};

} // namespace rarade
