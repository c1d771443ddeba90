/*
 * Starts the program in the mode its arguments choose and fills the host's window with that mode's
 * content. startProgram installs the font and style, creates a Program as a child of the window
 * and launches run(), whose errors go to the host's failure report. The sample modes put a session
 * in session_ and then build the root on it; the normal run builds a bootstrap widget from a
 * launch profile instead. Whatever is shown goes through place(), which keeps the widget in
 * content_ so that the destructor can delete it ahead of the session.
 */
#include "app/shell/program_entry.h"

#include "app/core/errors.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/demo/demo_office_session.h"
#include "app/net/demo/developer_preview_profile.h"
#include "app/net/demo/developer_preview_session.h"
#include "app/net/session/office_role_permissions.h"
#include "app/shell/bootstrap_app.h"
#include "app/shell/installation_seed.h"
#include "app/shell/launch_deep_links.h"
#include "app/shell/preview_ribbon.h"
#include "app/shell/program_switches.h"
#include "app/shell/rarade_app.h"
#include "app/shell/shell_home.h"
#include "app/shell/shell_pages.h"
#include "app/shell/staying_navigator.h"
#include "app/shell/update_handover.h"
#include "app/ui/fonts.h"
#include "app/ui/page/navigator.h"
#include "app/ui/page/not_in_this_build_page.h"
#include "app/ui/page/page_context.h"
#include "app/ui/reading_direction_style.h"
#include "app/ui/strings.h"

#include <QPoint>
#include <QVBoxLayout>
#include <QWidget>

#include <nlohmann/json.hpp>

namespace rarade {

namespace {

// The shared-folder review: the owner's whole permission set under the review's own name.
class SharedFolderReviewSession : public DeveloperPreviewSession {
public:
    SharedFolderReviewSession()
        : DeveloperPreviewSession(QStringLiteral("OFFICE_OWNER"), ownerPermissions())
    {
        // Works on a copy of the principal and sets it back whole. The local variable hides the
        // method of the same name, hence the this-> in the call.
        Json principal = *this->principal();
        principal["user"]["name"] = "مالك المكتب 00002";
        setPrincipal(std::move(principal));
    }

private:
    // Static because it supplies an argument to the base constructor, at a time when the object
    // does not yet exist.
    static QStringList ownerPermissions()
    {
        QStringList permissions;
        for (const QString &permission : officeRolePermissions().at(QStringLiteral("OFFICE_OWNER"))) {
            permissions.push_back(permission);
        }
        return permissions;
    }
};

// Starts the update hand-over once, after the first paint of the widget it watches.
class FirstFrameWatch : public QObject {
public:
    FirstFrameWatch(QString token, QObject *parent)
        : QObject(parent)
        , token_(std::move(token))
    {
    }

protected:
    // Returning false lets the paint event go on to the widget, so watching does not change what
    // is drawn.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !started_) {
            // Set before the call is queued, so a second paint cannot queue another hand-over.
            started_ = true;
            watched->removeEventFilter(this);
            // After the paint has finished, not inside it.
            QMetaObject::invokeMethod(
                this, [this] { startupReady(token_, parent()); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QString token_;
    bool started_ = false;
};

// Takes the pointer as a parameter, so the coroutine holds its own copy and does not depend on the
// lambda that called it.
Task<> closeWindow(QWidget *window)
{
    window->close();
    co_return;
}

std::optional<PlatformLaunchProfile> normalRunProfile(const QStringList &arguments)
{
    if (arguments.contains(u"--platform-cloud-owner"_qs)) {
        // Exactly one authority is accepted: none, or two, throws, and the error leaves run()
        // before a widget has been created.
        const QStringList authorities = switchValues(arguments, u"--platform-authority=");
        if (authorities.size() != 1) {
            throw FormatError("Invalid platform authority profile");
        }
        return PlatformLaunchProfile::mobileOwner(authorities.first());
    }
    return PlatformLaunchProfile::parse(arguments);
}

} // namespace

// Being a child of the window, the program is deleted with it.
Program::Program(AppHost &host, std::shared_ptr<const ShellPages> pages)
    : QObject(host.window)
    , host_(host)
    , navigator_(std::make_shared<StayingNavigator>())
    , pages_(std::move(pages))
{
}

// The body of a destructor runs before the members are destroyed, so the content goes while the
// session it was given by reference still exists.
Program::~Program()
{
    delete content_;
}

// Gives the lawyer dashboard a decision to show. Only the completion of the post matters; the
// content of the answer is not looked at.
Task<> postSampleReviewDecision(ApiClient &api)
{
    Json body = Json::object();
    body["decision_priority"] = "urgent";
    body["decision"] = "تجريبي: تقديم المذكرة قبل الجلسة المقبلة.";
    // Named first: GCC 12 frees a braced temporary of an awaited call too early.
    ApiClientWriteOptions options;
    options.key = api::requestKey();
    const Json answer
        = co_await api.post(QStringLiteral("/sessions/review-1/decision"), std::move(body), options);
    Q_UNUSED(answer);
}

// Shows the message in both languages, one per line, then an empty line and the error text,
// because the failure may come before any language is known.
QString Program::startupFailureText(const QString &error)
{
    const QString key = QStringLiteral("startupFailed");
    return Strings::forLanguage(true).builtIn(key) + u'\n' + Strings::forLanguage(false).builtIn(key)
        + QStringLiteral("\n\n") + error;
}

Task<> Program::run()
{
    const QStringList &arguments = host_.arguments;
    // Stored before the mode is chosen, so the links are in place whichever content is built
    // afterwards.
    launchDeepLinks() = LaunchDeepLinks::read(arguments);
    const ProgramChoice choice = ProgramChoice::read(arguments);
    switch (choice.mode) {
    case ProgramMode::PublicDemo: {
        // The session is the program's and the program the window's: the window stands whenever the
        // session calls back.
        QWidget *window = host_.window;
        session_ = std::make_unique<PublicDemoOfficeSession>([window] { return closeWindow(window); },
            PublicDemoOfficeSession::Options { .ownerPreview = choice.demoOwner });
        showSessionRoot();
        co_return;
    }
    case ProgramMode::SharedFolderReview:
        session_ = std::make_unique<SharedFolderReviewSession>();
        showSessionRoot();
        co_return;
    case ProgramMode::OwnerScroll:
        session_ = std::make_unique<DeveloperPreviewSession>(
            QStringLiteral("PLATFORM_OWNER"), QStringList { QStringLiteral("platform.manage") });
        showSessionRoot();
        co_return;
    case ProgramMode::LawyerDashboard: {
        session_ = std::make_unique<DeveloperPreviewSession>(QStringLiteral("LAWYER"),
            QStringList { QStringLiteral("cases.read"), QStringLiteral("clients.read"),
                QStringLiteral("sessions.read"), QStringLiteral("sessions.write"),
                QStringLiteral("tasks.read"), QStringLiteral("documents.read") },
            DeveloperPreviewSession::Options { .acceptReviewDecisions = true, .reviewRun = true });
        // Awaited before the root is built, so the root starts with the sample decision already
        // posted. The session must exist first, since the post goes through its api.
        co_await postSampleReviewDecision(session_->api());
        showSessionRoot();
        co_return;
    }
    case ProgramMode::LegalCalculators:
        session_ = std::make_unique<DeveloperPreviewSession>(
            QStringLiteral("LAWYER"), QStringList { QStringLiteral("zeziv.read") });
        showSessionRoot();
        co_return;
    case ProgramMode::OfficeOwnerWorkbench:
        // Both the page set and its workbench entry may be absent; either case shows the
        // substitute page instead.
        if (pages_ && pages_->standaloneWorkbench()) {
            showWorkbench();
        } else {
            showNotInThisBuild();
        }
        co_return;
    case ProgramMode::TemplatePreview:
        co_await runTemplatePreview();
        co_return;
    case ProgramMode::WhatsAppDesignPreview:
        if (pages_ && pages_->designPreviewSession()) {
            // The first call fetches the factory and the second runs it to make the session. This
            // is the one mode that asks for the ribbon.
            session_ = pages_->designPreviewSession()();
            showSessionRoot(true);
        } else {
            showNotInThisBuild();
        }
        co_return;
    case ProgramMode::NormalRun:
        // A malformed profile is rejected before anything is shown.
        profile_ = normalRunProfile(arguments);
        showBootstrap(choice.startupToken);
        co_return;
    }
}

Task<> Program::runTemplatePreview()
{
    if (!pages_ || !pages_->templatePreviewLaunch()) {
        showNotInThisBuild();
        co_return;
    }
    // A named copy in this coroutine's frame, so the callable outlives the await below.
    const ShellPages::TemplatePreviewLaunch launch = pages_->templatePreviewLaunch();
    // Collects both ways of failing, a false result and a thrown Error, so that they are reported
    // in one place after the try block.
    std::optional<QString> failure;
    try {
        // No session, vault, router, shell or timer: the preview window is the whole process.
        std::function<void(QWidget *)> show = [this](QWidget *page) {
            // Smaller than the main window and set off from it, which stays in sight and in use.
            host_.window->resize(1040, 680);
            host_.window->move(host_.window->pos() + QPoint(120, 60));
            host_.window->setLayoutDirection(page->layoutDirection());
            place(page);
        };
        auto launching = launch(host_.arguments, std::move(show));
        const bool ran = co_await std::move(launching);
        if (!ran) {
            failure = QStringLiteral("Invalid preview");
        }
    } catch (const Error &error) {
        failure = QString::fromUtf8(error.what());
    }
    if (failure) {
        // No box: the first process hears of the failure as the preview's end, which reads as back.
        const QString text = QStringLiteral("template preview: ") + *failure;
        // The direct end is optional for a host; without it the text takes the ordinary startup
        // failure route.
        if (host_.endAtOnce) {
            host_.endAtOnce(text);
        } else {
            host_.startupFailed(text);
        }
    }
}

// session_ must be set before this is called, as it is dereferenced here. pages_ may be null, in
// which case there are no sign-in openers.
void Program::showSessionRoot(bool ribbon)
{
    host_.window->setLayoutDirection(Qt::RightToLeft);
    RaradeAppOptions options;
    options.home = mainShellHome(pages_);
    options.signInOpeners = pages_ ? pages_->signInOpeners() : nullptr;
    options.navigator = navigator_;
    options.signIn.verification.discover = lanOfficeDiscovery();
    QWidget *root = new RaradeApp(*session_, true, std::move(options));
    // The ribbon takes the app as its child and becomes the root itself, so place() and the
    // destructor deal with one widget in either case.
    if (ribbon) {
        root = new PreviewRibbon(root, QStringLiteral("معاينة · بيانات تجريبية"));
    }
    place(root);
}

void Program::showBootstrap(const std::optional<QString> &startupToken)
{
    host_.window->setLayoutDirection(Qt::RightToLeft);
    BootstrapOptions options;
    options.home = mainShellHome(pages_);
    options.signInOpeners = pages_ ? pages_->signInOpeners() : nullptr;
    options.applicationHost = pages_ ? pages_->applicationHost() : nullptr;
    auto *bootstrap = new BootstrapApp(profile_, installerSeed, std::move(options));
    if (startupToken) {
        // The updater learns that this release is up once its window has drawn a frame.
        auto *firstFrame = new FirstFrameWatch(*startupToken, host_.window);
        // The filter sits on the bootstrap widget but belongs to the window, which is also the
        // parent it passes on to startupReady.
        bootstrap->installEventFilter(firstFrame);
    }
    place(bootstrap);
}

// run() calls this only after finding both pages_ and its workbench, and neither is tested again
// here.
void Program::showWorkbench()
{
    host_.window->setLayoutDirection(Qt::RightToLeft);
    // No session and no root: the workbench is the whole program, and leaving it ends the program.
    QWidget *window = host_.window;
    place(pages_->standaloneWorkbench()([window] { window->close(); }, nullptr));
}

void Program::showNotInThisBuild()
{
    host_.window->setLayoutDirection(Qt::RightToLeft);
    place(new NotInThisBuildPage(Strings::forLanguage(true)));
}

// Meant for one call per window: a QWidget that already has a layout does not accept a second one.
// The host is told of the first page only after the content is in the layout and recorded.
void Program::place(QWidget *content)
{
    auto *layout = new QVBoxLayout(host_.window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    content_ = content;
    host_.firstPageShown();
}

// The font and the style are installed before the program exists, so the widgets it creates start
// out with them. The error handler keeps a reference to host, which must therefore outlive the
// launched run.
void startProgram(AppHost &host, std::shared_ptr<const ShellPages> pages)
{
    installApplicationFont();
    installReadingDirectionStyle();
    auto *program = new Program(host, std::move(pages));
    launch(program, program->run(), [&host](const Error &error) {
        host.startupFailed(Program::startupFailureText(QString::fromUtf8(error.what())));
    });
}

} // namespace rarade

#include "moc_program_entry.cpp"
