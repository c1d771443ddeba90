#pragma once

#include "app/core/clock.h"
#include "app/core/task.h"
#include "app/shell/destinations.h"
#include "app/ui/page/navigator.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/strings.h"

#include <QString>

#include <chrono>
#include <functional>

// The main shell's work beside its layout: the office's terminology, read at start and again every
// 45 s; for an owner who may back up, the local archive pass at start and every 1,800 s; the first
// case a deep link asks for; sign-out; and the push events, opened once the server has said what
// they are. Its timers and coroutines end with it, and the shell lets it go first when it ends.
namespace rarade {

class ShellPages;
struct LaunchDeepLinks;

// What the controller asks of the shell it works for.
struct ShellControllerHooks {
    // The office's terms changed: the shell builds its pages again.
    std::function<void()> termsChanged;
    // The destination the shell shows now.
    std::function<QString()> selected;
    // A notice over the shell.
    std::function<void(const QString &text)> notice;
};

class ShellController : public PageController {
    Q_OBJECT

public:
    static constexpr std::chrono::seconds terminologyInterval { 45 };
    static constexpr std::chrono::seconds archiveInterval { 1800 };

    // The context's navigator is the shell; the registry and the deep links outlive the controller.
    ShellController(PageContext context, const ShellPages &pages, const LaunchDeepLinks &links,
        ShellControllerHooks hooks, QObject *parent = nullptr);
    ~ShellController() override;

    // Runs the first archive pass (when the session calls for it) and the first terms read, each
    // followed by its timer.
    void start();
    // The texts the controller's notices are written in follow the shell's language.
    void setStrings(Strings strings) { strings_ = std::move(strings); }

    bool terminologyTimerActive() const { return termsTimer_.isActive(); }
    bool archiveTimerActive() const { return archiveTimer_.isActive(); }

    // Opens a named page over the shell; nothing follows its closing.
    void open(const QString &page, const PageArgs &args);
    // Opens the first case of the office over the cases, when the cases are still shown.
    void openFirstCase();
    void signOut();
    // Opens what a push event names, once the server has said what it is.
    Task<> openPushEvent(QString eventId);
    // The same, from a slot.
    void startPushEvent(const QString &eventId);

private:
    nav::SessionFacts facts() const;
    void archiveTick();
    void termsTick();
    Task<> loadTerms(AbortSignal abort);
    Task<> openingFirstCase(AbortSignal abort);
    Task<> signingOut(AbortSignal abort);
    // Logs a failure that is not the server's and shows the general failure text.
    void reportUnexpected(const Error &error, const char *what);

    const ShellPages &pages_;
    const LaunchDeepLinks &links_;
    ShellControllerHooks hooks_;
    Strings strings_;
    TimerHandle termsTimer_;
    TimerHandle archiveTimer_;
};

} // namespace rarade
