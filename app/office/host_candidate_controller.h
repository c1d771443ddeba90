#pragma once

#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/page/page_controller.h"

#include <QString>

#include <optional>

// Which computer of the office the server proposes as the office's local server, and how much space
// its best drive offers: a notice the office owner's settings show above their content. The server
// chooses from the drive reports every computer sends; the notice only asks and shows.
namespace rarade {

// The two lines shown for a candidate of GET "/continuity/host-candidate". The record's own texts
// come cleaned of hidden marks and isolated, so that a Latin computer name or a drive root keeps its
// order inside an Arabic sentence and an Arabic name does not turn an English line around; a missing
// "name", "best_drive" or numeric "available_bytes" reads "—".
struct HostCandidateLines {
    QString title;
    QString details;
};
HostCandidateLines hostCandidateLines(const Json &candidate, bool arabic);

// Reads the candidate once the notice is first shown and then every minute, one read at a time: a
// tick during a read is skipped, not queued. A failure takes a shown candidate away and tells the
// user nothing.
class HostCandidateController : public PageController {
    Q_OBJECT

public:
    static constexpr Milliseconds refreshEvery { 60000 };

    explicit HostCandidateController(PageContext context, QObject *parent = nullptr);

    // The first read and the minute's timer; later calls change nothing.
    void start();
    // Skipped while a read runs.
    void refresh();

    bool busy() const { return busy_; }
    // None while the server has no candidate or the last read failed.
    const std::optional<Json> &candidate() const { return candidate_; }

private:
    Task<> read();
    void arm();

    bool started_ = false;
    bool busy_ = false;
    std::optional<Json> candidate_;
    TimerHandle timer_;
};

} // namespace rarade
