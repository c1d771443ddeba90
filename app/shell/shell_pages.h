#pragma once

#include "app/core/task.h"
#include "app/ui/kit/chrome_web_view.h"
#include "app/ui/page/navigator.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

// The registry from the names of pages, hosts and dialogs to what makes them. Page issues register
// theirs in the application library's top layer; the shell asks by name and shows the
// not-in-this-build page for a page nobody registered, leaves out an unregistered host, and offers
// no button for an unregistered dialog. A name may stand for a dialog or a page: pushNamed looks
// for the dialog first.
namespace rarade {

class AppSession;
class PageContext;
class TimerSource;
struct LoginOptions;

// Fills the sign-in page's openers of other parts' pages (registration, invitations, the network
// check) into its options; the root calls it once it has set the full-page presenter, which the
// openers show their pages through. An opener it leaves null keeps the sign-in page's own answer.
using SignInOpeners = std::function<void(LoginOptions &options)>;

// Builds the whole application of a normal run below a host (the Word autosave host, the lock gate
// and the root), again each time the host shows it anew.
using ApplicationView = std::function<QWidget *(QWidget *parent)>;
// The host around the whole application of a normal run (the phone pairing host); it builds what it
// shows with makeApplication, and waits on the run's timers.
using ApplicationHost = std::function<QWidget *(
    AppSession &session, ApplicationView makeApplication, TimerSource &timers, QWidget *parent)>;

// What the desktop chrome runs on a module page it opened, once the page is ready. Each completes
// when what it opened has closed; it fails with AbortError when the page went first.
class ChromeModuleActions {
public:
    virtual ~ChromeModuleActions() = default;
    virtual Task<> newCase() = 0;
    virtual Task<> newClient() = 0;
    virtual Task<> newTask() = 0;
    virtual Task<> newSession() = 0;
    // The hearing distribution of the week.
    virtual Task<> weekly() = 0;
    virtual Task<> openTaskDistribution() = 0;
    // One record of the list of key, as the page's own row would open it.
    virtual Task<> openRecord(Json record, QString key) = 0;
};

// The same for the execution register.
class ChromeRegisterActions {
public:
    virtual ~ChromeRegisterActions() = default;
    virtual Task<> add() = 0;
    virtual Task<> action(Json record) = 0;
    virtual Task<> history(Json record) = 0;
};

// Wraps every page of the shell. Made once per shell, it is handed each new page (or the host
// inside it) with the page's arguments, and keeps what it must across pages.
class ShellHost : public QWidget {
public:
    using QWidget::QWidget;
    // Shows child (now the host's to place) for the destination of args ("key" and the row's values).
    virtual void present(QWidget *child, const PageArgs &args) = 0;
    // What the host keeps from an earlier build for a build of args: the shell then presents it as it
    // is, without making or decorating a page. Null (the default): nothing kept.
    virtual QWidget *kept(const PageArgs &args) const
    {
        Q_UNUSED(args);
        return nullptr;
    }
};

class ShellPages {
public:
    // A page of a destination or a pushed page: its arguments are the destination's key and values.
    using PageFactory = std::function<QWidget *(const PageContext &, const PageArgs &, QWidget *parent)>;
    using HostFactory = std::function<ShellHost *(const PageContext &, QWidget *parent)>;
    // A dialog opened over parent; completes with its answer when it closes (null: none).
    using DialogOpener = std::function<Task<Json>(QWidget *parent, const PageContext &, const PageArgs &)>;
    // Opens one record of a kind ("clients", "tasks", ...) by its id over `over` as a module page's
    // row would; completes when what it opened has closed.
    using RecordOpener = std::function<Task<>(QWidget *over, const PageContext &, QString kind, QString id)>;
    // One pass of the office owner's private local archive.
    using ArchivePass = std::function<Task<>(AppSession &)>;
    // The template preview process's start on the program's arguments: false without its switch,
    // true once its window is handed to show as the process's only page; fails when the switch or
    // the hand-over is refused.
    using TemplatePreviewLaunch
        = std::function<Task<bool>(QStringList arguments, std::function<void(QWidget *page)> show)>;
    // The module page of a list key for the desktop chrome; onReady runs once the page is shown
    // and ready, with the actions, which live as long as the page.
    using ChromeModulePage = std::function<QWidget *(const PageContext &, const QString &key,
        std::function<void(ChromeModuleActions &)> onReady, QWidget *parent)>;
    // The execution register for the desktop chrome, the same way.
    using ChromeExecutionRegister = std::function<QWidget *(
        const PageContext &, std::function<void(ChromeRegisterActions &)> onReady, QWidget *parent)>;
    // The developer workbench alone, as the standalone design preview shows it: Arabic, with no
    // owner session; onClose leaves it.
    using StandaloneWorkbench = std::function<QWidget *(std::function<void()> onClose, QWidget *parent)>;
    // The session of the design preview, signed in on sample data with nothing sent or written.
    using DesignPreviewSession = std::function<std::unique_ptr<AppSession>()>;

    void addPage(const QString &name, PageFactory factory) { pages_[name] = std::move(factory); }
    void addHost(const QString &name, HostFactory factory) { hosts_[name] = std::move(factory); }
    void addDialog(const QString &name, DialogOpener opener) { dialogs_[name] = std::move(opener); }
    void setArchivePass(ArchivePass pass) { archivePass_ = std::move(pass); }
    void setTemplatePreviewLaunch(TemplatePreviewLaunch launch)
    {
        templatePreviewLaunch_ = std::move(launch);
    }
    void setRecordOpener(RecordOpener opener) { recordOpener_ = std::move(opener); }
    void setChromeViewMaker(ChromeWebViewMaker maker) { chromeViewMaker_ = std::move(maker); }
    void setIntercomMediaViewMaker(ChromeWebViewMaker maker) { intercomMediaViewMaker_ = std::move(maker); }
    void setChromeModulePage(ChromeModulePage maker) { chromeModulePage_ = std::move(maker); }
    void setChromeExecutionRegister(ChromeExecutionRegister maker)
    {
        chromeExecutionRegister_ = std::move(maker);
    }
    void setStandaloneWorkbench(StandaloneWorkbench maker) { standaloneWorkbench_ = std::move(maker); }
    void setDesignPreviewSession(DesignPreviewSession maker) { designPreviewSession_ = std::move(maker); }
    void setApplicationHost(ApplicationHost host) { applicationHost_ = std::move(host); }
    // Each feature adds the openers of its own pages; they run in the order added.
    void addSignInOpeners(SignInOpeners fill) { signInOpeners_.push_back(std::move(fill)); }

    // Null when nothing is registered under the name.
    const PageFactory *page(const QString &name) const { return find(pages_, name); }
    const HostFactory *host(const QString &name) const { return find(hosts_, name); }
    const DialogOpener *dialog(const QString &name) const { return find(dialogs_, name); }
    const ArchivePass &archivePass() const { return archivePass_; }
    // Empty when this build has no template preview.
    const TemplatePreviewLaunch &templatePreviewLaunch() const { return templatePreviewLaunch_; }
    // Empty when nothing opens records: the shell then opens none.
    const RecordOpener &recordOpener() const { return recordOpener_; }
    // Empty when this build has no web view: the desktop chrome then shows its start failure.
    const ChromeWebViewMaker &chromeViewMaker() const { return chromeViewMaker_; }
    // The views the intercom's calls run their audio in; empty when this build has none, and calls
    // then fail.
    const ChromeWebViewMaker &intercomMediaViewMaker() const { return intercomMediaViewMaker_; }
    // Empty when this build has none: the chrome then pushes "ModulePage" or "PracticeWorkspace" by
    // name.
    const ChromeModulePage &chromeModulePage() const { return chromeModulePage_; }
    const ChromeExecutionRegister &chromeExecutionRegister() const { return chromeExecutionRegister_; }
    // Empty when this build has no workbench: the standalone preview then shows the
    // not-in-this-build page.
    const StandaloneWorkbench &standaloneWorkbench() const { return standaloneWorkbench_; }
    // Empty when this build has no design preview: its switches then show the not-in-this-build page.
    const DesignPreviewSession &designPreviewSession() const { return designPreviewSession_; }
    // Empty when this build has none: the normal run shows the application alone.
    const ApplicationHost &applicationHost() const { return applicationHost_; }
    // All the features' openers in one filler; null when none was added.
    SignInOpeners signInOpeners() const
    {
        if (signInOpeners_.empty()) {
            return nullptr;
        }
        return [fills = signInOpeners_](LoginOptions &options) {
            for (const SignInOpeners &fill : fills) {
                fill(options);
            }
        };
    }

private:
    template<class Map> static const typename Map::mapped_type *find(const Map &map, const QString &name)
    {
        const auto at = map.find(name);
        return at == map.end() ? nullptr : &at->second;
    }

    std::map<QString, PageFactory> pages_;
    std::map<QString, HostFactory> hosts_;
    std::map<QString, DialogOpener> dialogs_;
    ArchivePass archivePass_;
    TemplatePreviewLaunch templatePreviewLaunch_;
    RecordOpener recordOpener_;
    ChromeWebViewMaker chromeViewMaker_;
    ChromeWebViewMaker intercomMediaViewMaker_;
    ChromeModulePage chromeModulePage_;
    ChromeExecutionRegister chromeExecutionRegister_;
    StandaloneWorkbench standaloneWorkbench_;
    DesignPreviewSession designPreviewSession_;
    ApplicationHost applicationHost_;
    std::vector<SignInOpeners> signInOpeners_;
};

// The hosts around every page, from the inside out.
inline constexpr const char *shellHostOrder[] = { "RetainedLibraryPanel", "PanelEntrance",
    "PlatformBulletinHost", "MobileUploadHost", "PublishedDesignHost" };
// The host around the whole shell.
inline constexpr char intercomHostName[] = "OfficeIntercomHost";
inline constexpr char archivePassName[] = "LocalOfficeArchive";
inline constexpr char activityHistoryName[] = "ActivityHistoryDialog";

} // namespace rarade
