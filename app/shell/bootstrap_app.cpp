/*
 * Builds the session and its client from the launch profile and options, runs start-up, and swaps
 * the start page for the application. The constructor wires everything but starts nothing; the
 * first show event starts the controller. The controller prepares the profile, restores the
 * session and reports each state change through a queued signal, on which the widget rebuilds its
 * content from the controller's current flags. Once the application view has been made, later
 * signals change nothing. The session must outlive the pages and the controller, which both refer
 * to it.
 */
#include "app/shell/bootstrap_app.h"

#include "app/native/installed_office_provisioning.h"
#include "app/native/linux_office_devices.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/net/session/app_session.h"
#include "app/net/session/session_resumption.h"
#include "app/net/session/sign_in.h"
#include "app/offline/core_write_journal.h"
#include "app/offline/direct_upload.h"
#include "app/offline/encrypted_pending_upload_store.h"
#include "app/offline/office_client.h"
#include "app/shell/biometric_gate.h"
#include "app/shell/installation_vault.h"
#include "app/shell/session_hosts.h"
#include "app/shell/staying_navigator.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/qt_translations.h"
#include "app/ui/reading_direction.h"
#include "app/ui/theme.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace rarade {

namespace {

constexpr std::chrono::seconds appLockIdleLimit { 3600 };

// The session's client holds the upload engine too; it is handed back separately so that the
// autosave host can ask the same engine about pending versions.
struct NormalRun {
    std::unique_ptr<AppSession> session;
    std::shared_ptr<offline::DirectUploads> uploads;
};

// A new office made by the broker of the installation this program runs from; its refusals reach
// the registration page as the failures of the creation.
Task<Json> provisionOnThisComputer(Json request, TimerSource *timers)
{
    // Only the refusal's code leaves the handler; the ApiFailure is thrown after it, once the
    // setup failure itself is done with.
    std::optional<QString> refused;
    try {
        native::OfficeProvisioningOptions options;
        options.timers = timers;
        auto made = co_await native::provisionInstalledOffice(std::move(request), std::move(options));
        co_return made;
    } catch (const native::OfficeSetupFailure &failure) {
        refused = failure.code();
    }
    throw ApiFailure(*refused);
}

// The client of a normal run over the scoped vault: one resumption shared by the client and the
// session, one direct-upload engine over the client's pending-upload store, and the installation's
// broker as the owner provisioner.
NormalRun normalRun(const std::optional<PlatformLaunchProfile> &profile, BootstrapOptions &options)
{
    // The store below shares this vault, so it has to be made before the vault is moved into the
    // client.
    std::shared_ptr<TokenVault> vault = options.vault ? options.vault : installationVault(profile);
    OfficeIdentityOptions identity;
    identity.trust = options.trust;
    identity.clock = options.clock;
    identity.timers = options.timers;
    auto resumption = std::make_shared<SessionResumption>(SessionResumption::Options {
        .identity = identity, .clock = options.clock, .timers = options.timers });
    auto store = std::make_shared<offline::EncryptedPendingUploadStore>(vault);
    auto uploads
        = std::make_shared<offline::DirectUploads>(offline::DirectUploads::Options { .store = store });

    ApiClientOptions client;
    // Takes the transport out of the caller's options, which is why they come by non-const
    // reference and can serve only one run.
    client.client = std::move(options.transport);
    client.loopbackDeviceReview = loopbackDeviceReview(profile);
    client.directObjectStorage = false;
    client.oracleDirectDownloads = false;
    client.oracleDirectUploads = false;
    client.clock = options.clock;
    client.timers = options.timers;
    // The write journal and the upload engine sit on the same store, so both keep their pending
    // work in one place.
    client.coreWrites = offline::CoreWriteJournal::overStore(store);
    client.resumption = resumption;
    client.pendingUploads = uploads;
    client.directUploads = uploads;
    client.officeLocator = options.officeLocator;
    std::unique_ptr<ApiClient> api = makeOfficeClient(std::move(vault), std::move(client));
    // The client needs the resumption when it is made, and the resumption needs the finished
    // client, so the link back is closed here.
    resumption->attach(*api);

    AppSession::Options session;
    session.signIn.identity = identity;
    session.signIn.timers = options.timers;
    session.resumption = resumption;
    session.timers = options.timers;
    // Captures the timer source by value: the options belong to the constructor's caller and are
    // gone by the time a setup page calls this.
    session.provisionInstalledOffice = [timers = options.timers](Json request) {
        return provisionOnThisComputer(std::move(request), timers);
    };
    // The office setup pages see this computer's LAN and find servers with the sign-in page's
    // discovery.
    session.officeNetwork = { .devices = native::linuxOfficeDevices(), .discover = options.discovery };
    return { std::make_unique<AppSession>(std::move(api), std::move(session)), std::move(uploads) };
}

} // namespace

// True only when there is a profile, it is marked for loopback review, and both its server and
// office match exactly. The right server with another office gives false, as does no profile at
// all.
bool loopbackDeviceReview(const std::optional<PlatformLaunchProfile> &profile)
{
    return profile && profile->loopbackReview() && profile->server() == QLatin1String(loopbackReviewServer)
        && profile->office() == QLatin1String(loopbackReviewOffice);
}

BootstrapController::BootstrapController(
    PageContext context, std::optional<PlatformLaunchProfile> profile, SeedReader seedReader, QObject *parent)
    : PageController(std::move(context), parent)
    , profile_(std::move(profile))
    , seedReader_(std::move(seedReader))
{
}

void BootstrapController::initialize()
{
    // A second call during a run, or after success, does nothing. A failure clears running_ and
    // leaves ready_ false, so Retry passes this check and starts the whole sequence again.
    if (ready_ || running_) {
        return;
    }
    running_ = true;
    failed_ = false;
    Q_EMIT changed();
    // Every cause shows the same page; the message stays out of it (it may name the binding).
    run(start(), [this](const Error &error) {
        qWarning("Start-up failed: %s", error.what());
        running_ = false;
        failed_ = true;
        Q_EMIT changed();
    });
}

// The profile is prepared before the session is restored, so the restore runs on a client already
// bound to it. An exception from either step skips the lines that set ready_ and ends in the error
// handler of initialize. The seed is read anew on each attempt, and only when there is a profile.
Task<> BootstrapController::start()
{
    AppSession &session = context().session();
    if (profile_) {
        std::optional<WindowsInstallationSeed> seed;
        if (seedReader_) {
            seed = seedReader_();
        }
        co_await untilClosed(profile_->prepare(session.api(), std::move(seed)));
    }
    co_await untilClosed(session.restore());
    running_ = false;
    ready_ = true;
    Q_EMIT changed();
}

void BootstrapController::switchLanguage()
{
    arabic_ = !arabic_;
    Q_EMIT changed();
}

BootstrapApp::BootstrapApp(std::optional<PlatformLaunchProfile> profile, SeedReader seedReader,
    BootstrapOptions options, QWidget *parent)
    : QWidget(parent)
    , navigator_(std::make_shared<StayingNavigator>())
    , clock_(options.clock)
    , timers_(options.timers)
{
    rootOptions_.home = options.home;
    rootOptions_.signInOpeners = options.signInOpeners;
    applicationHost_ = std::move(options.applicationHost);
    rootOptions_.clock = options.clock;
    rootOptions_.timers = options.timers;
    rootOptions_.navigator = navigator_;
    OfficeHostVerificationOptions &verification = rootOptions_.signIn.verification;
    // The default has to be filled in before normalRun, which copies the discovery into the
    // session for the office setup pages; the sign-in page gets the same one.
    if (!options.discovery) {
        options.discovery = lanOfficeDiscovery();
    }
    verification.discover = options.discovery;
    verification.identity.trust = options.trust;
    verification.identity.clock = options.clock;
    verification.identity.timers = options.timers;
    NormalRun run = normalRun(profile, options);
    session_ = std::move(run.session);
    uploads_ = std::move(run.uploads);
    // Made after session_ is set, because its context holds a reference to the session. The Arabic
    // strings match the controller's initial language.
    controller_ = new BootstrapController(PageContext(*session_, Strings::forLanguage(true), *navigator_,
                                              { .clock = clock_, .timers = timers_ }),
        std::move(profile), std::move(seedReader), this);
    // The minimal root's look until the application root takes over.
    Theme::set(this, Theme::application());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Rebuilt on a queued notification: the button that asked is not deleted under its own click.
    connect(controller_, &PageController::changed, this, &BootstrapApp::rebuild, Qt::QueuedConnection);
    // Called directly so that the progress view is in place before the first show event.
    rebuild();
}

BootstrapApp::~BootstrapApp()
{
    // The pages go before the session they were built on.
    delete content_;
    delete controller_;
    session_->dispose();
}

void BootstrapApp::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A widget gets a show event each time it is shown again, for example after being hidden; only
    // the first one starts the sequence.
    if (!shown_) {
        shown_ = true;
        controller_->initialize();
    }
}

void BootstrapApp::rebuild()
{
    // Queued signals are answered with the flags as they are on delivery. If start-up finishes
    // before the event loop runs, the signals for "running" and "ready" both find ready set: the
    // first builds the application and the second stops here, so it is not built twice.
    if (applicationShown_) {
        return;
    }
    // Dialogs and popups, windows of their own, follow the chosen language too.
    QGuiApplication::setLayoutDirection(readingDirection(controller_->arabic()));
    useQtTranslations(controller_->arabic());
    QWidget *next = controller_->ready() ? applicationView() : startView();
    if (content_) {
        // Deletion waits for the event loop, so the old view is hidden at once to keep it from
        // sharing the layout with the new one.
        content_->hide();
        content_->deleteLater();
    }
    content_ = next;
    layout()->addWidget(content_);
}

QWidget *BootstrapApp::startView()
{
    const bool arabic = controller_->arabic();
    const Strings strings = Strings::forLanguage(arabic);
    setLayoutDirection(readingDirection(arabic));
    auto *view = new QWidget(this);
    view->setObjectName(u"bootstrap"_qs);
    view->setLayoutDirection(layoutDirection());
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(18);
    column->addStretch();
    if (!controller_->failed()) {
        auto *progress = new QProgressBar(view);
        progress->setObjectName(u"startupProgress"_qs);
        // An empty range makes the bar show a busy animation instead of a percentage, as the steps
        // report no progress.
        progress->setRange(0, 0);
        progress->setTextVisible(false);
        progress->setFixedWidth(160);
        column->addWidget(progress, 0, Qt::AlignHCenter);
    } else {
        const Theme &theme = Theme::of(this);
        auto *lock = new GlyphIcon(filledIcon("lock"), 40, theme.scheme.primary, view);
        lock->setObjectName(u"lockIcon"_qs);
        column->addWidget(lock, 0, Qt::AlignHCenter);
        auto *text = new QLabel(strings(u"startupStorageError"_qs), view);
        text->setObjectName(u"startupStorageError"_qs);
        text->setTextFormat(Qt::PlainText);
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        text->setFont(theme.font(TextRole::bodyLarge));
        column->addWidget(text);
        auto *retry = new QPushButton(strings(u"retry"_qs), view);
        retry->setObjectName(u"retry"_qs);
        setButtonVariant(retry, "filled");
        connect(retry, &QPushButton::clicked, controller_, &BootstrapController::initialize);
        column->addWidget(retry, 0, Qt::AlignHCenter);
        // The other language under its own name, from its own table.
        const QString other
            = arabic ? Strings::forLanguage(false)(u"english"_qs) : Strings::forLanguage(true)(u"arabic"_qs);
        auto *language = new QPushButton(other, view);
        language->setObjectName(u"language"_qs);
        setButtonVariant(language, "text");
        connect(language, &QPushButton::clicked, controller_, &BootstrapController::switchLanguage);
        column->addWidget(language, 0, Qt::AlignHCenter);
    }
    column->addStretch();
    return view;
}

QWidget *BootstrapApp::applicationView()
{
    const bool arabic = controller_->arabic();
    setLayoutDirection(readingDirection(arabic));
    // Set before the view is built, so a signal delivered while a host is building it cannot start
    // another rebuild.
    applicationShown_ = true;
    if (!applicationHost_) {
        return application(this);
    }
    // The host receives a builder rather than a finished widget, so it can choose the parent and
    // build the application again later.
    return applicationHost_(
        *session_, [this](QWidget *parent) { return application(parent); }, *timers_, this);
}

QWidget *BootstrapApp::application(QWidget *parent)
{
    // The options are copied, not moved, because this may run more than once. root_ is a guarded
    // pointer: it follows the newest root and turns null when that root is deleted.
    root_ = new RaradeApp(*session_, controller_->arabic(), rootOptions_);
    // The root has no parent until the gate's layout adopts it, and the gate in turn is handed to
    // the autosave host. Each new gate starts its idle time from zero.
    auto *gate = new BiometricGate(*session_, root_,
        BiometricGate::Options { .idleLimit = appLockIdleLimit, .clock = clock_, .timers = timers_ });
    // The callback holds its own share of the engine instead of this widget, so the engine lives
    // as long as the host may call it.
    std::shared_ptr<offline::DirectUploads> uploads = uploads_;
    return new WordAutoSaveHost(
        *session_,
        [uploads](ApiClient &api, QString versionsPath, Json document) {
            return uploads->ownsPendingVersion(api, std::move(versionsPath), std::move(document));
        },
        gate, parent);
}

} // namespace rarade

#include "moc_bootstrap_app.cpp"
