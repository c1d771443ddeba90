#pragma once

#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/core/task.h"

#include <QLoggingCategory>

#include <chrono>
#include <optional>

// What the desktop chrome keeps fresh by itself: the office's urgent case deadlines, the home
// header's picture and the owner's approvals with the count of devices waiting, on two timers that
// the page's "ready" (re)starts and that stop with the chrome. No failure here is the user's to see.
namespace rarade {

Q_DECLARE_LOGGING_CATEGORY(lcDesktop)

class DesktopChromeHost;

class DesktopRefreshes {
public:
    static constexpr std::chrono::seconds deadlinesEvery { 60 };
    static constexpr std::chrono::seconds approvalsEvery { 30 };
    static constexpr int deadlinePageSize = 100;
    // A server that never says the list has ended is cut off here (10,000 deadlines).
    static constexpr int deadlinePageLimit = 100;

    explicit DesktopRefreshes(DesktopChromeHost &chrome);

    // The refreshes of "ready": the deadlines at once, then the timers, each replacing its kind.
    void start();
    // The platform's and then the office's header picture, after the application's own.
    Task<> headerPictures();

    Task<> refreshDeadlines();
    Task<> refreshOfficeHeader();
    Task<> refreshOwnerApprovals();

    // As received; the state object copies a few of their fields.
    const Json &urgentDeadlines() const { return urgentDeadlines_; }
    bool loadingDeadlines() const { return loadingDeadlines_; }
    bool headerBusy() const { return headerBusy_; }
    qint64 headerVersion() const { return headerVersion_; }

private:
    void deadlinesTick();
    void approvalsTick();
    // Every page of urgent deadlines; throws ApiFailure, and invalid_response past the page limit.
    Task<std::optional<Json>> readDeadlines();
    Task<> platformHeader();
    // The approval rows as the state object has them.
    QByteArray approvalRows() const;

    DesktopChromeHost &chrome_;
    Json urgentDeadlines_ = Json::array();
    bool loadingDeadlines_ = false;
    qint64 headerVersion_ = 0;
    bool headerBusy_ = false;
    TimerHandle deadlinesTimer_;
    TimerHandle approvalsTimer_;
};

} // namespace rarade
