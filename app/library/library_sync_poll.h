#pragma once

#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/net/api/request_context.h"
#include "app/ui/page/page_controller.h"

#include <QString>

#include <optional>

// The status of the office's own copy of the legal library, asked of the office node, and what the
// library's band draws of it.
namespace rarade {

// What the band draws of one status record of the office copy.
struct LibrarySyncView {
    QString line;
    // The bar and the count line under it: only while the copy is not ready and has files to prepare.
    bool bar = false;
    // The search is being prepared: the bar runs without a value.
    bool indeterminate = false;
    // Prepared of total, held to 0..1.
    double fraction = 0;
    QString counts;

    bool operator==(const LibrarySyncView &) const = default;
};

// A count that is not a number reads as 0, a fraction by its whole part.
LibrarySyncView librarySyncView(const Json &status);

// Asks the office node for its library copy's status at once and every 15 s, one request at a time:
// a tick while one runs is skipped, not queued. Without the library's permission it asks nothing.
class LibrarySyncPoll : public PageController {
    Q_OBJECT
public:
    static constexpr Milliseconds interval { 15'000 };

    explicit LibrarySyncPoll(PageContext context, QObject *parent = nullptr);

    // Asks once, unless a request runs, nobody is signed in or the session may not read the library.
    void refresh();
    bool running() const { return running_; }
    // Null without a verified node, after a failed request, or without the permission.
    const std::optional<LibrarySyncView> &view() const { return view_; }

private:
    Task<> ask(RequestContext before);
    void arm();
    bool sameAccount(const RequestContext &before) const;

    bool running_ = false;
    std::optional<LibrarySyncView> view_;
    TimerHandle poll_;
};

} // namespace rarade
