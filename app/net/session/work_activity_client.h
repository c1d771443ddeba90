#pragma once

#include "app/core/clock.h"
#include "app/core/task.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

// Tells the office server that the signed-in user is working, and the desktop chrome whether the
// user counts as active. The chrome feeds it genuine activity only (typing and editing keys in text
// fields, page changes that follow a user action, its embedded page's activity messages); the
// client reports the kind, at most every 30 s and not for 60 s after a failed report, and counts the
// user active for 600 s after each activity. Listeners (changed()) hear when the user turns active
// and when the quiet time runs out.
namespace rarade {

class AppSession;

struct WorkActivityOptions {
    // Null: the system's.
    const Clock *clock = nullptr;
    TimerSource *timers = nullptr;
};

class WorkActivityClient : public QObject {
    Q_OBJECT

public:
    using Options = WorkActivityOptions;

    static constexpr Milliseconds activeWindow = std::chrono::seconds(600);
    static constexpr Milliseconds reportInterval = std::chrono::seconds(30);
    static constexpr Milliseconds failurePause = std::chrono::seconds(60);

    explicit WorkActivityClient(AppSession &session, Options options = {});
    ~WorkActivityClient() override;

    // Notes one activity ("typing", "edit" or "navigation") and reports it when due. Anything not
    // genuine, another kind, or no signed-in user is ignored. Never fails for a report.
    Task<> record(QString kind, bool genuine);
    // True while the last activity is less than 600 s old (and not in the future).
    bool active() const;
    void dispose();

Q_SIGNALS:
    void changed();

private:
    struct ReportContext {
        QString server;
        QString office;
        QString userId;
        std::optional<QString> token;
        friend bool operator==(const ReportContext &, const ReportContext &) = default;
    };
    ReportContext reportContext() const;

    AppSession &session_;
    const Clock &clock_;
    TimerSource &timers_;
    // Monotonic times (Clock::elapsed).
    std::optional<Milliseconds> lastActivity_;
    std::optional<Milliseconds> lastReport_;
    std::optional<Milliseconds> retryAfter_;
    TimerHandle quietTimer_;
    bool posting_ = false;
    bool disposed_ = false;
};

} // namespace rarade
