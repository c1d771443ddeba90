#include "app/shell/rarade_app.h"

#include "app/net/api/api_client.h"
#include "app/net/demo/demo_office_session.h"
#include "app/net/office/lan_discovery.h"
#include "app/net/session/app_session.h"
#include "app/shell/main_shell.h"
#include "app/shell/root_controller.h"
#include "app/shell/session_root.h"
#include "app/shell/staying_navigator.h"
#include "app/shell/theme_fade.h"
#include "app/sign_in/login_page.h"
#include "app/sign_in/password_recovery_page.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/qt_translations.h"
#include "app/ui/reading_direction.h"
#include "app/ui/user_typography.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace rarade {

namespace {

// The public demo office in a full page: its own session (disposed when the page goes) under a root
// of its own; leaving the demo closes the page.
class PublicDemoPage : public QWidget {
public:
    PublicDemoPage(bool arabic, RaradeAppOptions options)
    {
        setObjectName(QStringLiteral("publicDemoPage"));
        setAttribute(Qt::WA_DeleteOnClose);
        // The session is the page's own: it calls back only while the page stands.
        session_ = std::make_unique<PublicDemoOfficeSession>([this] { return leave(); },
            PublicDemoOfficeSession::Options { .clock = options.clock, .timers = options.timers });
        app_ = new RaradeApp(*session_, arabic, std::move(options), this);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(app_);
    }

    ~PublicDemoPage() override
    {
        // The pages go before the session they were built on.
        delete app_;
        session_->dispose();
    }

private:
    Task<> leave()
    {
        close();
        co_return;
    }

    std::unique_ptr<PublicDemoOfficeSession> session_;
    RaradeApp *app_;
};

// The discovery object lives until the last search made through it has ended.
Task<QStringList> discoverWith(std::shared_ptr<const LanDiscovery> lan, QString mode)
{
    co_return co_await lan->discoverOfficeServers(std::move(mode));
}

// The recovery page over the sign-in page, its office checked by the sign-in page's own host
// verification. The page goes once the user returns to sign in.
QWidget *recoveryPage(const PageContext &context, const RecoveryStart &start)
{
    ApiClient &api = context.api();
    const QString officeNumber = start.platformOwner ? api.office() : start.officeNumber;
    PasswordRecoveryRequest request { officeNumber, start.userName, start.host, start.presetEmail };
    OfficeHostVerification verify = [&api, options = start.verification](QString number, QString host) {
        return verifiedOfficeHost(api, std::move(number), std::move(host), options);
    };
    auto *page = new PasswordRecoveryPage(context, std::move(request), std::move(verify));
    page->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(page, &PasswordRecoveryPage::returnToSignIn, page, &QWidget::close);
    return page;
}

} // namespace

RaradeApp::RaradeApp(AppSession &session, bool arabic, Options options, QWidget *parent)
    : QWidget(parent)
    , session_(session)
    , arabic_(arabic)
    , options_(std::move(options))
    , navigator_(options_.navigator ? options_.navigator : std::make_shared<StayingNavigator>())
    , typography_(new UserTypography(session_.api().vault(), this))
    , stack_(new QStackedWidget(this))
    , outerDirection_(QGuiApplication::layoutDirection())
{
    // Its context carries no theme of its own: the controller draws nothing.
    controller_ = new RootController(PageContext(session_, Strings::forLanguage(arabic_), *navigator_,
                                         { .clock = options_.clock, .timers = options_.timers }),
        *typography_, this);
    setObjectName(QStringLiteral("raradeApp"));
    setWindowTitle(QStringLiteral("ZIRORE VAVOZ"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(stack_, 1);
    if (dynamic_cast<PublicDemoOfficeSession *>(&session_)) {
        demoBar_ = new QWidget(this);
        demoBar_->setObjectName(QStringLiteral("demoBar"));
        demoBar_->setAutoFillBackground(true);
        auto *row = new QHBoxLayout(demoBar_);
        row->setContentsMargins(12, 6, 12, 6);
        row->setSpacing(12);
        demoText_ = new UserText(QString(), std::nullopt, demoBar_);
        demoText_->setObjectName(QStringLiteral("demoBarText"));
        demoText_->setTextFormat(Qt::PlainText);
        row->addWidget(demoText_, 1);
        demoExit_ = new QPushButton(demoBar_);
        demoExit_->setObjectName(QStringLiteral("demoExit"));
        setButtonVariant(demoExit_, "text");
        connect(demoExit_, &QPushButton::clicked, controller_, &RootController::leaveDemo);
        row->addWidget(demoExit_);
        layout->addWidget(demoBar_);
    }
    TypographyScope::set(this, typography_);
    connect(typography_, &UserTypography::changed, this, &RaradeApp::scheduleRebuild);
    connect(controller_, &PageController::changed, this, &RaradeApp::scheduleRebuild);
    connect(&session_, &AppSession::changed, controller_, &RootController::followSession);
    controller_->followSession();
    rebuild();
}

RaradeApp::~RaradeApp()
{
    disconnect(&session_, nullptr, this, nullptr);
    // A switch cut short leaves no picture over the window.
    if (heldFade_) {
        heldFade_->release();
    }
    // Its waiters end first, the full pages' among them, while the stack still stands; the pages
    // go before the typography they were drawn with.
    delete controller_;
    delete stack_;
    typography_->dispose();
    // A root over another (the demo opened from sign-in) hands the windows back to the one below.
    QGuiApplication::setLayoutDirection(outerDirection_);
}

bool RaradeApp::olivePalette() const
{
    return controller_->olivePalette();
}

RaradeApp::Key RaradeApp::currentKey() const
{
    const ApiClient &api = session_.api();
    return { session_.principal().has_value(), session_.userId(), api.server(), api.office(),
        session_.branchAccessRevision() };
}

PageContext RaradeApp::pageContext() const
{
    return PageContext(session_, Strings::forLanguage(arabic_), *navigator_,
        { .clock = options_.clock, .timers = options_.timers, .theme = theme_ });
}

void RaradeApp::togglePalette()
{
    controller_->togglePalette();
}

Theme RaradeApp::rootTheme(bool olive, const UserTypography *typography)
{
    return applicationRootTheme(olive, typography);
}

// --- building what is shown ---

void RaradeApp::paintEvent(QPaintEvent *)
{
    // The page colour behind every page below; painted rather than filled, so that the window
    // beneath still receives its own paint (the launcher waits for the first one).
    QPainter painter(this);
    painter.fillRect(rect(), theme_.canvas);
}

void RaradeApp::switchLanguage()
{
    arabic_ = !arabic_;
    scheduleRebuild();
}

void RaradeApp::scheduleRebuild()
{
    if (rebuildQueued_) {
        return;
    }
    rebuildQueued_ = true;
    // Queued: the control that asked is not deleted under its own click.
    QMetaObject::invokeMethod(this, &RaradeApp::rebuild, Qt::QueuedConnection);
}

void RaradeApp::rebuild()
{
    rebuildQueued_ = false;
    const Theme theme = rootTheme(controller_->olivePalette(), typography_);
    const bool themeChanged = !(theme == theme_);
    if (themeChanged && key_ && isVisible() && !heldFade_) {
        // The window as it stood holds over the new colours and then fades. The restyles go in the
        // turns after this one, each in its own, so that no turn holds the whole switch.
        heldFade_ = ThemeFade::over(window(), controller_->context().clock(), controller_->context().timers(),
            ThemeFade::Start::held);
        scheduleRebuild();
        return;
    }
    if (themeChanged || !key_) {
        theme_ = theme;
        Theme::set(this, theme_);
        // Dialogs and pages shown as windows of their own are coloured by the application's palette.
        Theme::setApplication(theme_);
        update();
        if (demoBar_) {
            QPalette palette = demoBar_->palette();
            palette.setColor(QPalette::Window, theme_.scheme.surfaceLow);
            demoBar_->setPalette(palette);
        }
        shellThemePending_ = true;
        if (heldFade_ && key_) {
            scheduleRebuild();
            return;
        }
    }
    setLayoutDirection(readingDirection(arabic_));
    window()->setLayoutDirection(layoutDirection());
    // Dialogs, menus and popups are windows of their own: they take the application's direction,
    // not their parent's. Only the direction: an Arabic locale would write Arabic-Indic digits.
    QGuiApplication::setLayoutDirection(layoutDirection());
    useQtTranslations(arabic_);
    retranslateDemoBar();

    const Key key = currentKey();
    if (!key_ || !(key == *key_) || !home_) {
        key_ = key;
        replaceHome();
    } else if (homeArabic_ != arabic_) {
        // The sign-in page takes the other language in place, keeping what was typed.
        if (auto *login = qobject_cast<LoginPage *>(home_.data())) {
            login->setStrings(Strings::forLanguage(arabic_));
            homeArabic_ = arabic_;
        } else if (auto *shell = qobject_cast<MainShell *>(home_.data())) {
            // The shell keeps its selection and builds its pages again in the new language.
            shell->setStrings(Strings::forLanguage(arabic_));
            homeArabic_ = arabic_;
        } else {
            replaceHome();
        }
    } else if (shellThemePending_) {
        // The shell builds again in the new palette, as it does in a new language.
        if (auto *shell = qobject_cast<MainShell *>(home_.data())) {
            shell->setTheme(theme_);
        }
    }
    shellThemePending_ = false;
    if (heldFade_) {
        // Queued behind the layouts the builds above asked for, so that the fade's first frame is
        // the page already laid out.
        QMetaObject::invokeMethod(heldFade_.data(), &ThemeFade::release, Qt::QueuedConnection);
        heldFade_ = nullptr;
    }
}

void RaradeApp::replaceHome()
{
    // Every page below goes: the home and whatever full pages stand over it.
    while (stack_->count() > 0) {
        QWidget *page = stack_->widget(0);
        stack_->removeWidget(page);
        page->hide();
        page->deleteLater();
    }
    const PageContext context = pageContext();
    QWidget *next = nullptr;
    if (key_->signedIn) {
        RootSwitches switches { [this] { switchLanguage(); }, [this] { togglePalette(); } };
        next = options_.home ? options_.home(context, std::move(switches), stack_)
                             : new SessionRoot(context, stack_);
    } else {
        // The sign-in page lives in the stack: its doors never outlive the root.
        LoginOptions login = options_.signIn;
        login.showFullPage = [this](QWidget *page) { return controller_->showFullPage(stack_, page); };
        login.switchLanguage = [this] { switchLanguage(); };
        if (options_.signInOpeners) {
            options_.signInOpeners(login);
        }
        if (!login.openRecovery) {
            login.openRecovery = [this](const PageContext &context, RecoveryStart start) {
                return controller_->showFullPage(stack_, recoveryPage(context, start));
            };
        }
        RaradeAppOptions demo = options_;
        demo.navigator = nullptr;
        login.openPublicDemo
            = [this, demo] { return controller_->showFullPage(stack_, new PublicDemoPage(arabic_, demo)); };
        next = new LoginPage(context, std::move(login), stack_);
    }
    home_ = next;
    homeArabic_ = arabic_;
    stack_->addWidget(next);
    stack_->setCurrentWidget(next);
}

void RaradeApp::retranslateDemoBar()
{
    if (!demoBar_) {
        return;
    }
    const Strings strings = Strings::forLanguage(arabic_);
    demoText_->setText(strings(QStringLiteral("rootDemoBar")));
    demoExit_->setText(strings(QStringLiteral("rootDemoExit")));
}

OfficeServerDiscovery lanOfficeDiscovery()
{
    auto lan = std::make_shared<const LanDiscovery>();
    return [lan](QString mode) { return discoverWith(lan, std::move(mode)); };
}

} // namespace rarade

#include "moc_rarade_app.cpp"
