#pragma once

#include "app/core/clock.h"
#include "app/core/task.h"
#include "app/offline/update_restart_barrier.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The update hand-over: a release started by the updater with a startup token writes a ready file
// named after the token, then polls for the updater's restart request and ends the process with
// exit code 75 once the user has been idle for an hour, nothing holds the restart barrier and the
// user agrees. Outside a release folder, or without the install root's "release-state.json",
// nothing of this runs.
namespace rarade {

inline constexpr int updateRestartExitCode = 75;

// The user has given no input for at least an hour; false where no idle source answers (none).
bool windowsHasUpdateIdleTime(std::optional<Milliseconds> idle);
// The restart prompt, OK and Cancel, in Arabic (right to left) or English: true for OK. It does not
// block the event thread.
Task<bool> confirmWindowsUpdate(bool arabic);
// The system's language (not the application's) is Arabic.
bool systemLanguageIsArabic();

class StartupReadyWatcher : public QObject {
    Q_OBJECT

public:
    static constexpr Milliseconds tickInterval = std::chrono::seconds(2);
    static constexpr Milliseconds cancelPause = std::chrono::seconds(60);
    static constexpr qint64 maxRestartFileBytes = 1024;

    struct Options {
        // The running executable's folder; empty: the application's.
        QString executableFolder;
        const Clock *clock = &Clock::system();
        TimerSource *timers = &TimerSource::system();
        offline::UpdateRestartBarrier *barrier = &offline::UpdateRestartBarrier::officeUpdateRestart();
        // Null: the display's idle time, systemLanguageIsArabic, confirmWindowsUpdate and
        // ending the event loop with the code.
        std::function<std::optional<Milliseconds>()> idleTime;
        std::function<bool()> arabic;
        std::function<Task<bool>(bool arabic)> confirm;
        std::function<void(int code)> exit;
    };

    StartupReadyWatcher(QString token, Options options, QObject *parent = nullptr);
    ~StartupReadyWatcher() override;

    // Writes the ready file and starts polling; false (nothing written, no polling) outside an
    // install layout or on any failure.
    bool start();
    bool polling() const { return timer_.isActive(); }

    QString handOverFolder() const { return handOverFolder_; }

private:
    void schedule();
    Task<> tick();
    Task<> check();
    bool restartRequested() const;
    Task<bool> exitForUpdate();

    QString token_;
    Options options_;
    QString handOverFolder_;
    TimerHandle timer_;
    bool busy_ = false;
    Milliseconds nextCheck_ { 0 };
};

// The normal run's hand-over: a watcher under owner, started once.
void startupReady(const QString &token, QObject *owner);

} // namespace rarade
