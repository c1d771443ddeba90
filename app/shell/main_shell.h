#pragma once

#include "app/core/clock.h"
#include "app/core/task.h"
#include "app/shell/desktop_chrome/desktop_chrome.h"
#include "app/shell/destinations.h"
#include "app/shell/page_switch.h"
#include "app/shell/shell_controller.h"
#include "app/ui/page/navigator.h"
#include "app/ui/page/page_context.h"
#include "app/ui/strings.h"

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QStackedLayout;
class QVBoxLayout;

// The signed-in user's home: the destinations the session may see in a sidebar, a phone bar and a
// services grid, the page of the chosen destination with the shell's decorations and shared hosts,
// and the full pages pushed over it. It is the pages' Navigator. At start it takes its first
// destination from the launch deep links; its controller loads the office's terminology (again
// every 45 s), runs the owner's local archive pass (again every 1,800 s) and opens push events.
namespace rarade {

class AppSession;
class PushStack;
class ShellHost;
class ShellPages;
struct LaunchDeepLinks;

namespace shell {
class ShellAlert;
}

struct MainShellOptions {
    // The application's switches; the shell passes them on to its pages.
    std::function<void()> onLanguage;
    std::function<void()> onAppearance;
    // Null: the system's.
    const Clock *clock = nullptr;
    TimerSource *timers = nullptr;
    // Null: the window's notice board.
    NoticeSink notices;
    std::optional<Theme> theme;
    // Null: the process's.
    LaunchDeepLinks *deepLinks = nullptr;
    // The desktop chrome's page text; empty: the application's.
    QString chromePage;
};

class MainShell : public QWidget, public Navigator {
    Q_OBJECT

public:
    using Options = MainShellOptions;

    static constexpr std::chrono::seconds terminologyInterval = ShellController::terminologyInterval;
    static constexpr std::chrono::seconds archiveInterval = ShellController::archiveInterval;
    static constexpr int wideWidth = 800;
    static constexpr int tabletWideWidth = 600;

    // The session and the registry outlive the shell.
    MainShell(AppSession &session, Strings strings, const ShellPages &pages, Options options = {},
        QWidget *parent = nullptr);
    ~MainShell() override;

    // Navigator: the one way a page changes the destination.
    void choose(const QString &key) override;
    void open(const QString &page, const PageArgs &args) override;
    void openRecord(const QString &kind, const QString &id) override;
    Task<Json> pushPage(QString title, QWidget *page) override;
    Task<Json> pushNamed(QString page, PageArgs args) override;

    // The desktop chrome's choice: taken only for keys the session may open.
    void guardedChoose(const QString &key);
    // The platform owner's office search: the query becomes the search text and "owner" is chosen.
    void ownerSearch(const QString &query);
    // A language switch keeps the shell and its selection; the pages are built again.
    void setStrings(Strings strings);
    // So does a palette switch.
    void setTheme(const Theme &theme);

    // Opens what a push event names, once the server has said what it is.
    Task<> openPushEvent(QString eventId);
    // Announces an event that arrived while the application is in front, with "Open".
    void foregroundAlert(const QString &eventId);

    const nav::Selection &selection() const { return selection_; }
    // The links this shell and its module pages act on.
    LaunchDeepLinks &deepLinks() const { return links_; }
    nav::SessionFacts facts() const;
    QStringList visibleKeys() const;
    bool wideLayout() const { return wide_; }
    // The desktop chrome of a wide window; null in a narrow one.
    DesktopChrome *desktop() const { return desktop_; }
    // The shown page (without decorations and hosts), and how many pages the shell has built.
    QWidget *page() const { return page_; }
    const QString &pageIdentity() const { return pageIdentity_; }
    int pagesBuilt() const { return pagesBuilt_; }
    QString searchText() const { return *searchText_; }
    void setSearchText(const QString &text);
    bool terminologyTimerActive() const { return controller_->terminologyTimerActive(); }
    bool archiveTimerActive() const { return controller_->archiveTimerActive(); }
    // The shell's work: its timers, its coroutines and the dialogs it opens.
    ShellController &controller() const { return *controller_; }
    // The full pages over the shell, the last one in front.
    int pushedPages() const;
    // The context the shell's pages are built with.
    PageContext context() const;
    // Builds now what a queued rebuild would build.
    void rebuild();

signals:
    // After every build.
    void built();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void requestRebuild();
    bool computeWide(int width) const;
    // The application's theme the shell is drawn in (the platform owner's console aside).
    Theme baseTheme() const;
    // The theme of the desktop chrome's native page: the reference brand's under its palette.
    Theme desktopNativeTheme() const;
    void firstDestination();
    void afterFirstFrame();
    void notice(const QString &text);

    QWidget *makePage(const nav::PageSpec &wanted, QWidget *parent);
    QWidget *makeTabs(const std::vector<nav::PageSpec> &tabs, QWidget *first, const QString &firstTitle);
    QWidget *decorate(QWidget *page, const nav::PageSwitchInput &input);
    QWidget *servicesPage(const nav::SessionFacts &facts);
    QWidget *makeFrame(QWidget *content, const nav::SessionFacts &facts);
    QWidget *desktopFrame(QWidget *content, const nav::SessionFacts &facts);
    void showOverlay(QWidget *overlay);
    void letPageGo(QWidget *page);

    AppSession &session_;
    Strings strings_;
    const ShellPages &pages_;
    Options options_;
    const Clock *clock_;
    TimerSource *timers_;
    LaunchDeepLinks &links_;
    std::shared_ptr<QString> searchText_;
    // Goes first when the shell ends.
    std::unique_ptr<ShellController> controller_;

    nav::Selection selection_;
    bool wide_ = false;
    int sidebarScroll_ = 0;
    bool firstFramePainted_ = false;
    bool rebuildQueued_ = false;
    bool openCaseAfterFrame_ = false;

    // The shell's body, with the pages pushed over it on top.
    QStackedLayout *stack_;
    std::unique_ptr<PushStack> pushes_;
    QWidget *body_;
    QStackedLayout *bodyStack_;
    QWidget *frameSlot_;
    QVBoxLayout *frameLayout_;
    QWidget *developerSlot_;
    QVBoxLayout *developerLayout_;
    QPointer<QWidget> frame_;
    QPointer<DesktopChrome> desktop_;
    QPointer<QWidget> decorated_;
    QPointer<QWidget> page_;
    QString pageIdentity_;
    int pagesBuilt_ = 0;
    std::vector<ShellHost *> hosts_;
    shell::ShellAlert *alert_;
};

} // namespace rarade
