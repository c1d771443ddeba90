/*
 * Shows the signed-in user's pages in a frame and exchanges page and frame as the selected key,
 * width, language or theme changes. A choice updates selection_ and runs rebuild(), which replaces
 * a key the session may not see, keeps the current page while its identity holds, decorates it,
 * passes it through the hosts and sets the result in the desktop chrome or the narrow frame. New
 * terms and width changes go through requestRebuild(), which merges them into one queued build.
 * Pushed pages share the outer stack with the shell's body.
 */
#include "app/shell/main_shell.h"

#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/net/session/app_session.h"
#include "app/shell/desktop_chrome/desktop_actions.h"
#include "app/shell/desktop_chrome/desktop_chrome.h"
#include "app/shell/launch_deep_links.h"
#include "app/shell/navigation_table.h"
#include "app/shell/push_stack.h"
#include "app/shell/shell_frame.h"
#include "app/shell/shell_pages.h"
#include "app/ui/failure_texts.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/page/not_in_this_build_page.h"
#include "app/ui/user_typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedLayout>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace rarade {

namespace {

// The shell's dialogs tell the user of the server's failures themselves; a failure of this kind
// that reaches launch is a bug, which launch logs and asserts.
void ignoreServerFailure(const ApiFailure &) { }

// The page a decorated content was made around, for content a host hands back.
constexpr char shellPageProperty[] = "rarade-shell-page";

} // namespace

MainShell::MainShell(
    AppSession &session, Strings strings, const ShellPages &pages, Options options, QWidget *parent)
    : QWidget(parent)
    , session_(session)
    , strings_(std::move(strings))
    , pages_(pages)
    , options_(std::move(options))
    , clock_(options_.clock ? options_.clock : &Clock::system())
    , timers_(options_.timers ? options_.timers : &TimerSource::system())
    , links_(options_.deepLinks ? *options_.deepLinks : launchDeepLinks())
    , searchText_(std::make_shared<QString>())
{
    setObjectName(u"main-shell"_qs);
    // First: the hosts and pages made below may already open pages through the shell.
    ShellControllerHooks hooks;
    // Queued rather than built at once, so that new terms never replace widgets in the middle of
    // the controller's own work.
    hooks.termsChanged = [this] { requestRebuild(); };
    hooks.selected = [this] { return selection_.key; };
    hooks.notice = [this](const QString &text) { notice(text); };
    controller_ = std::make_unique<ShellController>(context(), pages_, links_, std::move(hooks));
    setLayoutDirection(strings_.direction());
    if (facts().platformOwner()) {
        // The platform owner's console is drawn in the native pages' theme, in the other brand.
        const Theme base = baseTheme();
        Theme::set(this, referenceNativeTheme(base, !base.paletteOrDefault().olive));
    }
    stack_ = new QStackedLayout(this);
    pushes_ = std::make_unique<PushStack>(*stack_);
    body_ = new QWidget(this);
    body_->setObjectName(u"shell-body"_qs);
    bodyStack_ = new QStackedLayout(body_);
    frameSlot_ = new QWidget(body_);
    frameSlot_->setObjectName(u"shell-frame-slot"_qs);
    frameLayout_ = new QVBoxLayout(frameSlot_);
    frameLayout_->setContentsMargins(0, 0, 0, 0);
    developerSlot_ = new QWidget(body_);
    developerSlot_->setObjectName(u"shell-developer"_qs);
    developerLayout_ = new QVBoxLayout(developerSlot_);
    developerLayout_->setContentsMargins(0, 0, 0, 0);
    const PageContext hostContext = context();
    if (const ShellPages::HostFactory *intercom = pages_.host(QLatin1String(intercomHostName))) {
        ShellHost *host = (*intercom)(hostContext, body_);
        Json args = Json::object();
        args["key"] = "";
        args["arabic"] = strings_.isArabic();
        host->present(frameSlot_, args);
        // Whichever branch runs, index 0 of bodyStack_ leads to the frame, directly or inside this
        // host. rebuild() relies on that when it returns from the developer page.
        bodyStack_->addWidget(host);
    } else {
        bodyStack_->addWidget(frameSlot_);
    }
    bodyStack_->addWidget(developerSlot_);
    stack_->addWidget(body_);
    // The order of creation is the order of nesting: rebuild() hands the content to the first
    // host, that host to the second, and so on outwards. A name without a factory is left out of
    // the chain.
    for (const char *name : shellHostOrder) {
        if (const ShellPages::HostFactory *factory = pages_.host(QLatin1String(name))) {
            hosts_.push_back((*factory)(hostContext, this));
        }
    }
    alert_ = new shell::ShellAlert(*timers_, this);

    // Sets selection_ without building, so that the first rebuild() below already draws the linked
    // destination instead of building one page and then another.
    firstDestination();
    // The office's terms of the last shell go; this office's arrive with the first load.
    Strings::clearOfficeOverrides();
    controller_->start();
    rebuild();
}

MainShell::~MainShell()
{
    // Its timers stop and its waiters end on its aborted scope, the pushed pages' among them.
    controller_.reset();
    // Pushed pages go while the shell is whole, so that their waiters end on the aborted scope.
    pushes_->clear();
    Strings::clearOfficeOverrides();
}

PageContext MainShell::context() const
{
    // A context is made anew from the current strings and options at each call, so pages built
    // after a language or theme change get the new values. The search text goes in as the shell's
    // shared pointer; setSearchText() therefore writes into the string and does not replace the
    // pointer.
    PageContext::Options options;
    options.clock = clock_;
    options.timers = timers_;
    options.notices = options_.notices;
    options.theme = options_.theme;
    options.onLanguage = options_.onLanguage;
    options.onAppearance = options_.onAppearance;
    options.searchText = searchText_;
    return PageContext(session_, strings_, const_cast<MainShell &>(*this), std::move(options));
}

nav::SessionFacts MainShell::facts() const
{
    return nav::SessionFacts::of(session_, links_.sharedFolderReview);
}

QStringList MainShell::visibleKeys() const
{
    return nav::visibleKeys(facts());
}

void MainShell::setSearchText(const QString &text)
{
    *searchText_ = text;
}

int MainShell::pushedPages() const
{
    return pushes_->count();
}

void MainShell::notice(const QString &text)
{
    context().notice(this, text);
}

// --- choice -------------------------------------------------------------------------------------

void MainShell::choose(const QString &key)
{
    // A choice that changes nothing costs no build. A completed one builds before this returns, so
    // callers must set whatever the build reads beforehand.
    if (nav::choose(selection_, key, facts())) {
        rebuild();
    }
}

void MainShell::guardedChoose(const QString &key)
{
    // The desktop chrome reports its keys through here, and one that is not accepted is dropped
    // silently. The shell's own buttons call choose() directly.
    if (nav::guardedChoiceAccepts(key, facts())) {
        choose(key);
    }
}

void MainShell::ownerSearch(const QString &query)
{
    *searchText_ = query;
    // The query is stored first, because this call builds at once and the build copies the search
    // text into its page input.
    choose(u"owner"_qs);
}

void MainShell::setStrings(Strings strings)
{
    strings_ = std::move(strings);
    controller_->setStrings(strings_);
    setLayoutDirection(strings_.direction());
    rebuild();
}

void MainShell::setTheme(const Theme &theme)
{
    options_.theme = theme;
    // A platform owner's shell carries a theme of its own, derived again here from the new one.
    // For other sessions the new theme reaches the build through options_.theme.
    if (facts().platformOwner()) {
        Theme::set(this, referenceNativeTheme(theme, !theme.paletteOrDefault().olive));
    }
    rebuild();
}

Theme MainShell::baseTheme() const
{
    // Falls back to the parent's theme, not the shell's. A platform owner's shell carries the
    // theme already turned to the other brand, and deriving from that would turn it back.
    return options_.theme ? *options_.theme : Theme::of(parentWidget());
}

Theme MainShell::desktopNativeTheme() const
{
    const Theme base = baseTheme();
    return referenceNativeTheme(base, !base.paletteOrDefault().olive);
}

void MainShell::open(const QString &page, const PageArgs &args)
{
    controller_->open(page, args);
}

void MainShell::openRecord(const QString &kind, const QString &id)
{
    // Without a registered opener the call does nothing. With one, a server failure is shown as a
    // notice here, unlike the dialogs below, which report theirs themselves.
    if (const ShellPages::RecordOpener &opener = pages_.recordOpener()) {
        controller_->run(opener(this, context(), kind, id),
            [this](const ApiFailure &failure) { notice(forms::failureText(strings_, failure)); });
    }
}

// --- pushed pages -------------------------------------------------------------------------------

Task<Json> MainShell::pushPage(QString title, QWidget *page)
{
    // The abort signal ties the wait to the controller: when the destructor resets the controller,
    // those waiting for a pushed page are ended too.
    return pushes_->push(std::move(title), page, strings_.isArabic(), controller_->abortSignal());
}

Task<Json> MainShell::pushNamed(QString name, PageArgs args)
{
    // Dialogs are looked up first, so a name registered both as dialog and as page opens the
    // dialog and nothing is pushed.
    if (const ShellPages::DialogOpener *dialog = pages_.dialog(name)) {
        co_return co_await controller_->untilClosed((*dialog)(this, context(), args));
    }
    QString title = json::text(args, "title").value_or(QString());
    if (title.isEmpty()) {
        if (const auto key = json::text(args, "key")) {
            title = nav::navigationLabel(*key, facts(), strings_);
        }
    }
    // The arguments are moved into the page here, so the title and key had to be read from them
    // above. With neither given, the page is pushed under an empty title.
    QWidget *page = makePage({ name, std::move(args), {} }, nullptr);
    co_return co_await pushPage(title, page);
}

// --- start ---------------------------------------------------------------------------------------

void MainShell::firstDestination()
{
    LaunchDeepLinks &links = links_;
    const nav::SessionFacts sessionFacts = facts();
    auto can = [this](const char *permission) { return session_.can(QLatin1String(permission)); };
    std::optional<QString> key;
    if (links.officeNotifications && sessionFacts.officeOwner() && can("cases.read")) {
        key = u"notifications"_qs;
    }
    // Each allowed flag overwrites the key, so the last one wins: with finance and tasks both set
    // and allowed, the shell opens on tasks and both flags are cleared. A flag the session may not
    // use stays set and changes nothing.
    auto take = [&key](bool &flag, bool allowed, const char *destination) {
        if (flag && allowed) {
            key = QLatin1String(destination);
            flag = false;
        }
    };
    take(links.openFinance, can("finance.read") || sessionFacts.role == QLatin1String("LAWYER"), "finance");
    take(links.openExecution, can("cases.read"), "executionFiles");
    take(links.openClients, can("clients.read"), "clients");
    take(links.openSessions, can("sessions.read"), "sessions");
    take(links.openTasks, can("tasks.read"), "tasks");
    take(links.openDailyBag, can("documents.read"), "dailyBag");
    // Comes after the flags above and so overrides them. Just the case list is selected here; the
    // case itself is opened once the first frame has been painted.
    if (links.openCaseDetails && can("cases.read")) {
        key = u"cases"_qs;
        links.openCaseDetails = false;
        openCaseAfterFrame_ = true;
    }
    if (links.storageAlertsPreview && sessionFacts.platformOwner()) {
        key = u"platformStorage"_qs;
    }
    // Reached when no link gave a destination. The required actions need a public demo session as
    // well as the link, and otherwise the library link is tried before the dashboard.
    if (!key) {
        if (sessionFacts.publicDemo && links.demoRequiredActions) {
            key = u"actionRequired"_qs;
        } else if (links.zezivLibraryHome) {
            key = u"zeziv"_qs;
        } else {
            key = u"dashboard"_qs;
        }
    }
    // Set directly rather than through nav::choose(), so it does not count as a choice. Whether
    // the session may see the key is settled by the fallback in rebuild().
    selection_.key = *key;
}

void MainShell::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (!firstFramePainted_) {
        // Set before the call is queued, so a second paint that arrives before the queued call
        // runs does not queue another.
        firstFramePainted_ = true;
        // After the frame, not inside its paint.
        QMetaObject::invokeMethod(
            this, [this] { afterFirstFrame(); }, Qt::QueuedConnection);
    }
}

void MainShell::afterFirstFrame()
{
    // Cleared before the case is opened, so the request is carried out once.
    if (openCaseAfterFrame_) {
        openCaseAfterFrame_ = false;
        controller_->openFirstCase();
    }
}

Task<> MainShell::openPushEvent(QString eventId)
{
    co_await controller_->openPushEvent(std::move(eventId));
}

void MainShell::foregroundAlert(const QString &eventId)
{
    const bool arabic = strings_.isArabic();
    // The event's id is copied into the callback, which runs after this function has returned.
    alert_->show(inlineText(arabic, u"لديك تنبيه مهم من ZIRORE VAVOZ", u"Important ZIRORE VAVOZ alert"),
        strings_(QStringLiteral("openAction")), [this, eventId] { controller_->startPushEvent(eventId); });
}

// --- builds -------------------------------------------------------------------------------------

bool MainShell::computeWide(int width) const
{
    if (width >= wideWidth) {
        return true;
    }
    // A tablet also counts as wide from tabletWideWidth on. Other device types, and a session that
    // names none, need the full wideWidth.
    return facts().deviceType == QLatin1String("tablet") && width >= tabletWideWidth;
}

void MainShell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Compared with the mode of the last build, so resizing within one mode builds nothing.
    // Crossing over queues a build instead of replacing child widgets inside the resize event.
    if (computeWide(event->size().width()) != wide_) {
        requestRebuild();
    }
}

void MainShell::requestRebuild()
{
    // Three requests before the event loop turns give one build, since the second and third find
    // the flag set.
    if (rebuildQueued_) {
        return;
    }
    rebuildQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // A direct rebuild() in the meantime clears the flag, and this queued call then has
            // nothing left to do.
            if (rebuildQueued_) {
                rebuild();
            }
        },
        Qt::QueuedConnection);
}

QWidget *MainShell::makePage(const nav::PageSpec &wanted, QWidget *parent)
{
    if (const ShellPages::PageFactory *factory = pages_.page(wanted.name)) {
        return (*factory)(context(), wanted.args, parent);
    }
    auto *holder = new QWidget(parent);
    holder->setObjectName(u"not-built-"_qs + wanted.name);
    // rebuild() casts this page's layout to QVBoxLayout when it adds a close button to a developer
    // page that was not built, so the placeholder must keep a vertical box as its top layout.
    auto *column = new QVBoxLayout(holder);
    const QString key = json::text(wanted.args, "key").value_or(QString());
    if (!key.isEmpty()) {
        auto *title = new QLabel(nav::navigationLabel(key, facts(), strings_), holder);
        title->setObjectName(u"destination-title"_qs);
        title->setTextFormat(Qt::PlainText);
        title->setFont(Theme::of(this).font(TextRole::headlineSmall));
        column->addWidget(title);
    }
    column->addWidget(new NotInThisBuildPage(strings_, holder), 1);
    return holder;
}

QWidget *MainShell::makeTabs(
    const std::vector<nav::PageSpec> &tabs, QWidget *first, const QString &firstTitle)
{
    auto *tabWidget = new QTabWidget;
    tabWidget->setObjectName(u"shell-tabs"_qs);
    tabWidget->setDocumentMode(true);
    // The given widget, when there is one, becomes the leading tab, ahead of the pages made from
    // the specifications. The tab widget itself has no parent yet; whoever places it takes it
    // over.
    if (first) {
        tabWidget->addTab(first, firstTitle);
    }
    for (const nav::PageSpec &tab : tabs) {
        tabWidget->addTab(makePage(tab, tabWidget), tab.title);
    }
    return tabWidget;
}

QWidget *MainShell::servicesPage(const nav::SessionFacts &sessionFacts)
{
    std::vector<shell::Destination> services;
    QStringList keys;
    for (const nav::NavItem *row : nav::visible(sessionFacts)) {
        // The page offers what the sidebar would, so a key hidden there is missing here as well,
        // and the callback below does not take it either.
        if (nav::hiddenFromSidebar(row->keyText(), sessionFacts)) {
            continue;
        }
        services.push_back(
            { row->keyText(), nav::navigationLabel(row->keyText(), sessionFacts, strings_), row->icon() });
        keys.push_back(row->keyText());
    }
    const QString name = json::text(session_.user(), "name").value_or(QString());
    return shell::buildServicesPage(
        services, strings_.isArabic(), name,
        [this, keys](const QString &key) {
            // Checked against the keys offered when this page was built, so any other key is
            // ignored.
            if (keys.contains(key)) {
                choose(key);
            }
        },
        nullptr);
}

namespace {

// On a phone the urgent card above the page would take half the screen: it stands folded to one
// line there, and opens on a tap.
QWidget *foldedUrgentPanel(QWidget *panel, bool arabic, QWidget *parent)
{
    const Theme &theme = Theme::of(parent);
    auto *fold = new QWidget(parent);
    fold->setObjectName(u"urgent-fold"_qs);
    auto *column = new QVBoxLayout(fold);
    column->setContentsMargins(12, 4, 12, 4);
    column->setSpacing(0);
    auto *head = new QToolButton(fold);
    head->setObjectName(u"urgent-fold-head"_qs);
    head->setText(DesktopActions::urgentTitle(arabic));
    head->setAccessibleName(head->text());
    head->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    head->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    head->setFont(theme.font(TextStyle { .size = 14, .weight = 700 }));
    // Captures the colour by value, because the click handler uses it long after the theme
    // reference here has gone.
    const auto mark = [head, colour = theme.scheme.primary](bool open) {
        head->setIcon(glyphIcon(filledIcon(open ? "expand_less" : "expand_more"), 20, colour));
    };
    mark(false);
    column->addWidget(head);
    // The panel arrives as a child of the wrapper and moves into the fold, so hiding or deleting
    // the fold takes it along.
    panel->setParent(fold);
    panel->hide();
    column->addWidget(panel);
    // The panel is the connection's context, so the handler is disconnected when the panel is
    // destroyed.
    QObject::connect(head, &QToolButton::clicked, panel, [panel, mark] {
        // isHidden() tells whether the panel itself was hidden, even while a parent is not on
        // screen; isVisible() would be false in both states then and the fold could not close.
        const bool open = panel->isHidden();
        mark(open);
        panel->setVisible(open);
    });
    return fold;
}

} // namespace

QWidget *MainShell::decorate(QWidget *page, const nav::PageSwitchInput &input)
{
    // What stands around the page is decided in one place from the build's input; the code below
    // draws it from top to bottom: administration header, history button, urgent panel, page.
    const nav::Decorations decorations = nav::decorationsFor(input);
    const QString &key = input.selection.key;
    auto *wrapper = new QWidget;
    wrapper->setObjectName(u"shell-decorated"_qs);
    auto *column = new QVBoxLayout(wrapper);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (decorations.administration) {
        auto *header = new QWidget(wrapper);
        header->setObjectName(u"office-administration-header"_qs);
        auto *headerColumn = new QVBoxLayout(header);
        headerColumn->setContentsMargins(16, 12, 16, 4);
        auto *heading
            = new QLabel(nav::navigationLabel(u"officeAdministration"_qs, input.facts, strings_), header);
        heading->setObjectName(u"office-administration-heading"_qs);
        heading->setTextFormat(Qt::PlainText);
        heading->setFont(Theme::of(this).font(TextRole::titleLarge));
        headerColumn->addWidget(heading);
        auto *chips = new QHBoxLayout;
        chips->setSpacing(8);
        for (const QString &child : decorations.chips) {
            auto *chip
                = new QPushButton(glyphIcon(nav::item(child)->icon(), 18, Theme::of(this).scheme.primary),
                    nav::navigationLabel(child, input.facts, strings_), header);
            chip->setObjectName(u"office-admin-"_qs + child);
            chip->setCheckable(true);
            // The mark follows the selected key, and a click goes through choose(), so the next
            // build draws the chips with the new mark.
            chip->setChecked(child == key);
            setButtonVariant(chip, "outlined");
            connect(chip, &QPushButton::clicked, this, [this, child] { choose(child); });
            chips->addWidget(chip);
        }
        chips->addStretch();
        headerColumn->addLayout(chips);
        column->addWidget(header);
    }
    const ShellPages::DialogOpener *history = pages_.dialog(QLatin1String(activityHistoryName));
    // The button needs both the decoration and a registered dialog, so a build without the dialog
    // shows no dead button.
    if (decorations.activityHistory && history) {
        auto *line = new QHBoxLayout;
        line->setContentsMargins(16, 4, 16, 4);
        line->addStretch();
        auto *button = new QPushButton(glyphIcon(roundedIcon("history"), 18, Theme::of(this).scheme.primary),
            strings_.builtIn(u"activityHistory"_qs), wrapper);
        button->setObjectName(u"activity-history"_qs);
        setButtonVariant(button, "text");
        // The opener is copied into the handler rather than reached through the pointer, so a
        // later click does not depend on where the table keeps it.
        const ShellPages::DialogOpener opener = *history;
        connect(button, &QPushButton::clicked, this, [this, opener, key] {
            Json args = Json::object();
            args["panel"] = json::toStd(key);
            controller_->run(untilPopped(opener(this, context(), args)), ignoreServerFailure);
        });
        line->addWidget(button);
        column->addLayout(line);
    }
    // Asked for beforehand, since makePage() would otherwise put its placeholder above the
    // destination.
    if (decorations.urgentDeadlines && pages_.page(decorations.deadlines.name)) {
        QWidget *panel = makePage(decorations.deadlines, wrapper);
        panel->setObjectName(u"urgent-deadlines-"_qs + key);
        column->addWidget(input.phoneLayout ? foldedUrgentPanel(panel, input.arabic, wrapper) : panel);
    }
    // A page that stays from an earlier build leaves its old wrapper here, before that wrapper is
    // deleted. Changing the parent hides a widget, hence the show() below.
    page->setParent(wrapper);
    column->addWidget(page, 1);
    page->show();
    // The library's whole wrapper, decorations included, becomes the leading tab, with the
    // official updates beside it.
    if (decorations.zezivTabs) {
        return makeTabs({ decorations.officialUpdates }, wrapper, decorations.libraryTitle);
    }
    return wrapper;
}

QWidget *MainShell::desktopFrame(QWidget *content, const nav::SessionFacts &sessionFacts)
{
    const QStringList visible = nav::visibleKeys(sessionFacts);
    DesktopChromeConfig config;
    config.referenceBrand = !baseTheme().paletteOrDefault().olive;
    config.nativeTheme = desktopNativeTheme();
    for (const QString &key : visible) {
        QMap<QString, QString> entry;
        entry.insert(u"key"_qs, key);
        entry.insert(u"label"_qs, nav::navigationLabel(key, sessionFacts, strings_));
        // Hidden keys remain in the list with a mark instead of being left out, so the chrome
        // still knows their labels.
        if (sessionFacts.officeNavigation() && nav::hiddenFromOfficeSidebar().contains(key)) {
            entry.insert(u"sidebar"_qs, u"hidden"_qs);
        }
        if (!sessionFacts.platformOwner() && nav::officeAdministrationChildren().contains(key)) {
            entry.insert(u"parent"_qs, u"officeAdministration"_qs);
        }
        config.navigation.push_back(std::move(entry));
    }
    config.selected = selection_.key;
    config.onNavigate = [this](const QString &key) { guardedChoose(key); };
    config.onLanguage = options_.onLanguage;
    config.onPalette = options_.onAppearance;
    // The search callback stays unset for other sessions, and also for a platform owner who cannot
    // see the page it leads to.
    if (sessionFacts.platformOwner() && visible.contains(u"owner"_qs)) {
        config.onOwnerSearch = [this](const QString &query) { ownerSearch(query); };
    }
    config.fullOfficeReview = sessionFacts.fullOfficeReview();
    config.modulePage = pages_.chromeModulePage();
    config.executionRegister = pages_.chromeExecutionRegister();

    config.strings = strings_;

    const ApiClient &api = session_.api();
    // Not the language: the chrome's page is told it, so a language switch reloads nothing.
    const QString identity = QStringList { u"literal"_qs, api.server(), api.office(), session_.userId(),
        QString::number(session_.branchAccessRevision()) }
                                 .join(u'\n');
    // Another server, office, user or branch revision gets a new chrome; any other change is
    // passed to the existing one. The chrome replaced here is still frame_, and rebuild() releases
    // it afterwards.
    if (!desktop_ || desktop_->identity() != identity) {
        const QString page
            = options_.chromePage.isEmpty() ? QLatin1String(DesktopChrome::defaultPage) : options_.chromePage;
        desktop_ = new DesktopChrome(context(), pages_.chromeViewMaker(), page, identity, config, frameSlot_);
    }
    desktop_->reconfigure(std::move(config), content);
    return desktop_;
}

QWidget *MainShell::makeFrame(QWidget *content, const nav::SessionFacts &sessionFacts)
{
    if (wide_) {
        return desktopFrame(content, sessionFacts);
    }
    // Forgets the chrome without deleting it: it is still frame_, which rebuild() releases after
    // this returns. The next wide build therefore makes a new one.
    desktop_ = nullptr;
    shell::FrameModel model;
    model.arabic = strings_.isArabic();
    model.olive = Theme::of(this).paletteOrDefault().olive;
    model.userName = json::text(session_.user(), "name").value_or(QString());
    model.roleText = sessionFacts.role.isEmpty() ? QString() : strings_(sessionFacts.role);
    const QString &selected = selection_.key;
    const std::vector<const nav::NavItem *> visible = nav::visible(sessionFacts);
    auto destination = [&](const nav::NavItem *row) {
        return shell::Destination { row->keyText(),
            nav::navigationLabel(row->keyText(), sessionFacts, strings_), row->icon() };
    };

    std::vector<const nav::NavItem *> sidebar;
    for (const nav::NavItem *row : visible) {
        if (!nav::hiddenFromSidebar(row->keyText(), sessionFacts)) {
            sidebar.push_back(row);
        }
    }
    // The sidebar is filled in three passes: journey keys in journey order, then the rest as
    // listed, then settings. If the journey named just cases, a list of settings, clients, cases
    // would become cases, clients, settings.
    for (const QString &first : nav::journeyOrder()) {
        for (const nav::NavItem *row : sidebar) {
            if (row->keyText() == first) {
                model.sidebar.push_back(destination(row));
            }
        }
    }
    for (const nav::NavItem *row : sidebar) {
        const QString key = row->keyText();
        if (!nav::journeyOrder().contains(key) && key != QLatin1String("settings")) {
            model.sidebar.push_back(destination(row));
        }
    }
    for (const nav::NavItem *row : sidebar) {
        if (row->keyText() == QLatin1String("settings")) {
            model.sidebar.push_back(destination(row));
        }
    }
    // An administration child marks its parent's entry, so the sidebar shows where the user is
    // even though the selected key is the child's.
    model.markedSidebarKey
        = sessionFacts.officeNavigation() && nav::officeAdministrationChildren().contains(selected)
        ? u"officeAdministration"_qs
        : selected;

    for (const nav::NavItem *row : visible) {
        // At most three destinations are taken, in the order of the visible list, which leaves
        // room for the services entry added below.
        if (nav::phoneBarKeys().contains(row->keyText()) && model.phoneItems.size() < 3) {
            model.phoneItems.push_back(destination(row));
        }
    }
    // With none of the bar's keys visible, the first visible destination stands in, so the bar
    // holds more than the services entry.
    if (model.phoneItems.empty() && !visible.empty()) {
        model.phoneItems.push_back(destination(visible.front()));
    }
    model.phoneItems.push_back({ QLatin1String(nav::mobileServicesKey),
        inlineText(model.arabic, u"كل الخدمات", u"Services"), nav::mobileServicesIcon() });
    // Services is marked unless another item matches. With three destinations the list has four
    // items and starts at index 3; if the second is selected the loop sets 1, and a key outside
    // the bar leaves 3.
    model.markedPhoneItem = int(model.phoneItems.size()) - 1;
    for (int i = 0; i < int(model.phoneItems.size()) - 1; ++i) {
        if (model.phoneItems[i].key == selected) {
            model.markedPhoneItem = i;
            break;
        }
    }

    const bool platformOwner = sessionFacts.platformOwner();
    const bool hasCases = std::any_of(
        visible.begin(), visible.end(), [](const nav::NavItem *row) { return row->keyText() == u"cases"; });
    model.searchEnabled = platformOwner || hasCases;
    model.searchHint = platformOwner
        ? inlineText(model.arabic, u"ابحث عن مكتب بالاسم أو الرقم", u"Search an office by name or number")
        : strings_(u"searchHint"_qs);
    model.searchText = *searchText_;
    model.sidebarScroll = sidebarScroll_;
    model.notificationsTip = strings_(u"notifications"_qs);
    model.menuTip = strings_(u"app"_qs);
    model.signOutText = strings_(u"logout"_qs);

    shell::FrameActions actions;
    actions.choose = [this](const QString &key) { choose(key); };
    actions.openFonts = [this] {
        controller_->run(showTypographySettings(this, strings_.isArabic()), ignoreServerFailure);
    };
    actions.openContact = [this] {
        Json args = Json::object();
        args["title"] = json::toStd(
            inlineText(strings_.isArabic(), u"بيانات التواصل مع المكتب", u"Office contact details"));
        open(u"OfficeContactPage"_qs, args);
    };
    actions.notifications
        = [this, platformOwner] { choose(platformOwner ? u"platformAlerts"_qs : u"notifications"_qs); };
    // Typing changes the shared text without a build, so the field is not replaced under the
    // cursor. Submitting chooses a destination, and that build reads the text.
    actions.searchEdited = [this](const QString &text) { *searchText_ = text; };
    actions.submitSearch = [this, platformOwner] { choose(platformOwner ? u"owner"_qs : u"search"_qs); };
    actions.signOut = [this] { controller_->signOut(); };
    // Kept in the shell because each narrow build makes a new frame, which takes its starting
    // position from the model.
    actions.sidebarScrolled = [this](int position) { sidebarScroll_ = position; };
    return shell::buildFrame(model, content, actions, frameSlot_);
}

void MainShell::rebuild()
{
    // Cleared first, so a request made while this build runs queues another one instead of being
    // lost.
    rebuildQueued_ = false;
    const nav::SessionFacts sessionFacts = facts();
    // The width comes before the fallback, which needs to know whether the layout is a phone's.
    // The replaced key is stored back, so everything below, and the next build, works from a key
    // the session may see.
    wide_ = computeWide(width());
    selection_.key = nav::fallback(selection_.key, sessionFacts, !wide_);
    nav::PageSwitchInput input { sessionFacts, selection_, !wide_, strings_.isArabic(), *searchText_ };
    const nav::PageChoice choice = nav::pageFor(input);
    const PageArgs args = [&] {
        PageArgs hostArguments = nav::hostArgs(input, wide_);
        hostArguments["arabic"] = strings_.isArabic();
        return hostArguments;
    }();

    // What a host kept from an earlier build comes back as it was: the library kept offstage.
    QWidget *keptContent = nullptr;
    // The developer page bypasses the hosts, so they are not asked for kept content. Otherwise the
    // first host that has some wins.
    if (choice.kind != nav::PageChoice::Kind::developer) {
        for (ShellHost *host : hosts_) {
            keptContent = host->kept(args);
            if (keptContent) {
                break;
            }
        }
    }
    bool freshPage = false;
    if (keptContent) {
        // Content already on show needs no change. If a host brings back other content, the
        // present page is let go and the bare page is recovered from the property; content without
        // it counts as the page itself.
        if (keptContent != decorated_) {
            letPageGo(page_);
            const QVariant shown = keptContent->property(shellPageProperty);
            page_ = shown.isValid() ? qobject_cast<QWidget *>(shown.value<QObject *>()) : keptContent;
            decorated_ = keptContent;
            pageIdentity_ = choice.identity;
        }
    } else if (!page_ || choice.identity != pageIdentity_) {
        // Reached when there is no page yet or its identity changed. The old page is held until
        // the new one stands and is let go at the end of the branch.
        QWidget *old = page_;
        switch (choice.kind) {
        case nav::PageChoice::Kind::page:
        case nav::PageChoice::Kind::developer:
            page_ = makePage(choice.page, nullptr);
            break;
        case nav::PageChoice::Kind::tabs:
            page_ = makeTabs(choice.tabs, nullptr, {});
            break;
        case nav::PageChoice::Kind::services:
            page_ = servicesPage(sessionFacts);
            break;
        }
        if (choice.kind == nav::PageChoice::Kind::developer && !pages_.page(choice.page.name)) {
            // Without the workbench there must still be a way back.
            auto *close = new QPushButton(strings_.builtIn(u"close"_qs), page_);
            close->setObjectName(u"developer-close"_qs);
            setButtonVariant(close, "outlined");
            connect(close, &QPushButton::clicked, this, [this] { choose(u"platformHome"_qs); });
            // The cast holds because no factory exists for this name, so the page is makePage()'s
            // placeholder, whose layout is a vertical box.
            static_cast<QVBoxLayout *>(page_->layout())->addWidget(close, 0, Qt::AlignHCenter);
        }
        pageIdentity_ = choice.identity;
        ++pagesBuilt_;
        freshPage = true;
        letPageGo(old);
    }

    if (choice.kind == nav::PageChoice::Kind::developer) {
        // A build that kept the same developer page finds it in the slot already and does not add
        // it twice.
        if (page_->parentWidget() != developerSlot_) {
            developerLayout_->addWidget(page_);
            page_->show();
        }
        bodyStack_->setCurrentWidget(developerSlot_);
        emit built();
        // Ends here without touching the frame or the decorated content, which stay behind the
        // developer page for the return.
        return;
    }
    bodyStack_->setCurrentIndex(0);
    QWidget *oldDecorated = decorated_;
    // The library's tab pair stays while its page does, with the updates page and the chosen tab:
    // the terms read every 45 s must not reload the updates or turn the tabs back.
    const bool keepTabs = !freshPage && decorated_ && decorated_ != page_ && decorated_->isAncestorOf(page_)
        && nav::decorationsFor(input).zezivTabs;
    // In other cases the decorations are made again even around an unchanged page, because chips,
    // labels and the urgent panel follow the selection and the language.
    if (!keptContent && !keepTabs) {
        decorated_ = decorate(page_, input);
        // Lets a later build find the bare page inside decorated content that a host hands back.
        decorated_->setProperty(shellPageProperty, QVariant::fromValue<QObject *>(page_.data()));
    }
    if (desktop_) {
        // The kept page is out of the chrome's place now: a new palette there restyles it once, as it
        // comes back, instead of once more after.
        desktop_->themeNativePlace(desktopNativeTheme());
    }
    QWidget *content = decorated_;
    // Each host wraps what came before: with two hosts the first holds the content, the second
    // holds the first, and the second goes into the frame. Without hosts the decorated content
    // goes in directly.
    for (ShellHost *host : hosts_) {
        host->present(content, args);
        content = host;
    }
    // Remembered before makeFrame(), which may return the same desktop chrome again; the
    // comparison below then leaves it in place.
    QWidget *oldFrame = frame_;
    frame_ = makeFrame(content, sessionFacts);
    content->show();
    frameLayout_->addWidget(frame_);
    // The desktop chrome stays from build to build while its identity holds.
    if (oldFrame && oldFrame != frame_) {
        frameLayout_->removeWidget(oldFrame);
        oldFrame->hide();
        // Deleted later, not at once, because the click that led to this build may come from a
        // button inside this very frame, whose handler is still running.
        oldFrame->deleteLater();
    }
    // A host takes its child's place in the hosts' hands; without hosts the shell lets it go.
    if (hosts_.empty() && oldDecorated && oldDecorated != decorated_) {
        oldDecorated->hide();
        oldDecorated->deleteLater();
    }
    emit built();
}

// Accepts null, which is what the first build passes as its old page. The deletion is deferred for
// the same reason as the old frame's: a handler inside the page may have started the build.
void MainShell::letPageGo(QWidget *page)
{
    // A page handed to the hosts is theirs to let go (one may keep it); the developer slot's page and
    // the pages of a shell without hosts are the shell's.
    if (!page || (!hosts_.empty() && page->parentWidget() != developerSlot_)) {
        return;
    }
    page->hide();
    page->deleteLater();
}

} // namespace rarade

#include "moc_main_shell.cpp"
