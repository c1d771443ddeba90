#pragma once

#include "app/core/clock.h"
#include "app/net/http/http.h"
#include "app/net/office/office_trust.h"
#include "app/shell/installation_seed.h"
#include "app/shell/launch_profile.h"
#include "app/shell/rarade_app.h"
#include "app/ui/page/page_controller.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

// The first page of a normal run. It creates the process's one session over a client whose vault
// is scoped to this installation and launch profile, binds the profile and the installer's seed to
// that vault, restores a saved session, and then shows the application root inside its hosts.
// Until then a progress indicator; when a start-up step fails, the storage error page with Retry
// and a switch of language. Once the root is shown bootstrap never runs again in the process.
namespace rarade {

class AppSession;
class Navigator;

namespace offline {
class DirectUploads;
}

using SeedReader = std::function<std::optional<WindowsInstallationSeed>()>;

struct BootstrapOptions {
    // Null: the secure storage under this installation's and profile's namespaces.
    std::shared_ptr<TokenVault> vault;
    // The client's server transport; null: the office transport.
    std::unique_ptr<HttpTransport> transport;
    // The office identity check of saved-session resumption and sign-in.
    OfficeTrustSettings trust = OfficeTrustSettings::builtIn();
    // Finds office servers for the sign-in page; null: none.
    std::function<Task<QStringList>()> officeLocator;
    // The sign-in page's LAN discovery; null: mDNS on this machine's interfaces.
    OfficeServerDiscovery discovery;
    // The signed-in home under the application root; null: the root's own.
    HomeFactory home;
    // The openers of other parts' pages over the sign-in page; null: none.
    SignInOpeners signInOpeners;
    // The host around the whole application; null: the application alone.
    ApplicationHost applicationHost;
    const Clock *clock = &Clock::system();
    TimerSource *timers = &TimerSource::system();
};

// Only the loopback review profile: "http://127.0.0.1:57841" exactly, office "00002".
bool loopbackDeviceReview(const std::optional<PlatformLaunchProfile> &profile);

class BootstrapController : public PageController {
    Q_OBJECT

public:
    BootstrapController(PageContext context, std::optional<PlatformLaunchProfile> profile,
        SeedReader seedReader, QObject *parent = nullptr);

    bool ready() const { return ready_; }
    bool failed() const { return failed_; }
    bool arabic() const { return arabic_; }

    // The start-up sequence: run when the page is first shown, and by Retry.
    void initialize();
    void switchLanguage();

private:
    Task<> start();

    std::optional<PlatformLaunchProfile> profile_;
    SeedReader seedReader_;
    bool ready_ = false;
    bool failed_ = false;
    bool arabic_ = true;
    bool running_ = false;
};

class BootstrapApp : public QWidget {
    Q_OBJECT

public:
    BootstrapApp(std::optional<PlatformLaunchProfile> profile, SeedReader seedReader,
        BootstrapOptions options = {}, QWidget *parent = nullptr);
    ~BootstrapApp() override;

    AppSession &session() const { return *session_; }
    BootstrapController &controller() const { return *controller_; }
    const std::shared_ptr<offline::DirectUploads> &directUploads() const { return uploads_; }
    // The application root inside the hosts, once ready; the one built last when a host rebuilds
    // the application, and null while a host shows something else in its place.
    QWidget *root() const { return root_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();
    QWidget *startView();
    QWidget *applicationView();
    // The lock gate and the root inside the Word autosave host.
    QWidget *application(QWidget *parent);

    std::shared_ptr<offline::DirectUploads> uploads_;
    std::unique_ptr<AppSession> session_;
    std::shared_ptr<Navigator> navigator_;
    const Clock *clock_;
    TimerSource *timers_;
    RaradeAppOptions rootOptions_;
    ApplicationHost applicationHost_;
    BootstrapController *controller_;
    QWidget *content_ = nullptr;
    QPointer<QWidget> root_;
    bool applicationShown_ = false;
    bool shown_ = false;
};

} // namespace rarade
