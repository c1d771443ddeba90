#pragma once

#include "app/core/json.h"
#include "app/ui/page/page_controller.h"

#include <QString>

#include <functional>
#include <vector>

// The tile of one device row in the device directory: its kind, approval state and last activity at
// a glance; opened, the facts the server recorded for it, the way into the approval dialog and, in
// the directory's history mode, the sign-ins the server recorded for it, a page of 20 at a time.
namespace rarade {

class Pager;
class PagedListController;
class RecordListModel;

// One recorded fact of a device row as the opened tile lists it.
struct DeviceFact {
    // The row's member it shows.
    QString key;
    QString label;
    QString value;
};

// The facts present with a text, in the tile's order: kind, system, app version, the hardware serial
// or the app installation's id, then the registration, approval, activity, address and revocation.
// Times read through formatDeviceActivity, which an Arabic line reads from the right like its month
// name; the identifiers and addresses keep their left-to-right order.
std::vector<DeviceFact> deviceFacts(const Json &device, bool arabic);

struct DeviceDetailsOptions {
    // Whether the tile starts opened: the directory keeps it per device and mode across its rebuilds.
    bool opened = false;
    // Told of each opening and closing by the user.
    std::function<void(bool opened)> onOpenedChanged;
};

// What the tile's head draws of its row.
struct DeviceHead {
    // "phone", "tablet" (drawn as a phone) or "computer": the icon.
    QString icon;
    QString title;
    // Kind and approval, then the last activity.
    QString summary;
    // The hardware serial's line; empty for a row without one.
    QString serialLine;
};

// The tile's state: whether it is opened, and the pages of recorded sign-ins, read only once it has
// been opened in history mode. Only the newest read shows: a page asked for during a read starts
// another, and the older answer is dropped.
class DeviceDetailsController : public PageController {
    Q_OBJECT

public:
    static constexpr int pageSize = 20;

    DeviceDetailsController(
        PageContext context, Json device, bool historyMode, bool opened, QObject *parent = nullptr);

    const Json &device() const { return device_; }
    const DeviceHead &head() const { return head_; }
    // The facts the opened tile lists.
    const std::vector<DeviceFact> &facts() const { return facts_; }
    bool historyMode() const { return historyMode_; }
    bool opened() const { return opened_; }
    // The first opening in history mode reads the first page right after the frame in which it
    // opened, unless the tile has gone or read meanwhile.
    void setOpened(bool opened);
    // Outside history mode, for a user who manages devices, a device awaiting or holding approval.
    bool offersApproval() const;

    RecordListModel &sessions() const { return *sessions_; }
    PagedListController &sessionsList() const { return *list_; }
    // Whether the sign-ins were ever asked for.
    bool sessionsAsked() const;
    // The pager follows when there is more than one page, or the reader is past the first.
    bool pages() const;

private:
    void readAfterFrame();

    Json device_;
    DeviceHead head_;
    std::vector<DeviceFact> facts_;
    bool historyMode_;
    bool opened_;
    RecordListModel *sessions_;
    PagedListController *list_;
};

} // namespace rarade
