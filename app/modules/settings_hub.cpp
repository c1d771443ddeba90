/*
 * Builds the settings screens: a hub of entries chosen by role and permission, and a workspace
 * that shows one office settings tab. A tap in SettingsHub goes to its controller, which opens the
 * page through the callbacks in its options or, without them, through the navigator or a separate
 * window, and may return to settings after the page closes. OfficeSettingsController settles which
 * tab is allowed before OfficeSettingsWorkspace builds its page. makeSettingsPage chooses between
 * that workspace and the plain settings module by role. Roles and permissions are read while the
 * widgets are built, so a change shows only in new ones.
 */
#include "app/modules/settings_hub.h"

#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/office_settings/office_terminology_page.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/page/navigator.h"
#include "app/ui/page/not_in_this_build_page.h"
#include "app/ui/theme.h"
#include "app/ui/user_typography.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace rarade {

namespace {

// An exact match, with no ranking among roles: a platform owner does not pass as an office owner,
// so the hub tests the two separately.
bool isRole(const AppSession &session, const char *role)
{
    return session.role() == QLatin1String(role);
}

// The error handler for tasks that only wait on another page or dialog; a failure there changes
// nothing the hub displays.
void ignore(const Error &) { }

// Turns a completion into a Task. It is taken by value so that the coroutine keeps its own copy
// while suspended.
Task<> untilDone(Completion<> done)
{
    co_await done;
}

// Shows a page as its own window and finishes when the page is destroyed. The page pointer is not
// used after the wait, when it no longer points to anything.
Task<> ownWindow(QWidget *page)
{
    Completion<> closed;
    // Connected before the page is shown, so its end cannot be missed. The lambda holds a copy of
    // the completion and does not reach into the coroutine's locals.
    QObject::connect(page, &QObject::destroyed, [closed] { closed.complete(); });
    // By default closing only hides a widget; destroyed would then not fire and the wait would not
    // end.
    page->setAttribute(Qt::WA_DeleteOnClose);
    // Makes the page top-level even if it has a parent. It comes before show() because changing
    // window flags hides a widget.
    page->setWindowFlag(Qt::Window);
    page->resize(900, 640);
    page->show();
    co_await untilDone(closed);
}

// An entry of the hub: its office icon, title and optional subtitle, all one button.
class HubEntry : public QPushButton {
public:
    // The texts are child labels and the button's own text stays empty, which allows two styles
    // and wrapping but leaves name and size to be supplied by hand.
    HubEntry(const QString &title, const QString &subtitle, const char *symbol, QWidget *parent)
        : QPushButton(parent)
    {
        // All entries share this name; SettingsHub::entry collects them by it and then tells them
        // apart by accessible name.
        setObjectName(QStringLiteral("settingsEntry"));
        setAccessibleName(title);
        setFlat(true);
        setCursor(Qt::PointingHandCursor);
        const Theme &theme = Theme::of(this);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(14);
        auto *icon = new OfficeIcon(
            OfficeIconLook { .glyph = filledIcon(symbol), .size = 26, .color = theme.scheme.primary }, this);
        // Lets clicks and hovering over the icon reach the button beneath; the labels do the same,
        // so the whole row acts as one target.
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(icon);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *titleLabel = new UserText(title, TextStyle { .size = 15, .weight = 600 }, this);
        titleLabel->setObjectName(QStringLiteral("entryTitle"));
        titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        titleLabel->setWordWrap(true);
        alignAtReadingStart(titleLabel);
        texts->addWidget(titleLabel);
        // An empty subtitle gets no label at all, which would otherwise add an empty line and
        // spacing under the title.
        if (!subtitle.isEmpty()) {
            auto *subtitleLabel = new UserText(subtitle, TextStyle { .size = 12 }, this);
            subtitleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
            subtitleLabel->setWordWrap(true);
            alignAtReadingStart(subtitleLabel);
            texts->addWidget(subtitleLabel);
        }
        // The stretch gives the spare width to the texts, while the icon keeps its own size.
        row->addLayout(texts, 1);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // Tells the surrounding layout that the height depends on the width, in step with the
        // overrides below, so a title that wraps on a narrow page gets room for its second line.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    // Sized by its texts, which wrap on a narrow page: as wide as its longest word asks, and as
    // high as the texts need at the width it is given.
    QSize sizeHint() const override { return layout()->sizeHint(); }
    // QPushButton measures its own text and icon, both unset here, and ignores the layout inside
    // it; without these overrides the entry would be sized like an empty button.
    QSize minimumSizeHint() const override { return layout()->minimumSize(); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return layout()->totalHeightForWidth(width); }
};

} // namespace

SettingsHubController::SettingsHubController(PageContext context, SettingsHubOptions options, QObject *parent)
    : PageController(std::move(context), parent)
    , options_(std::move(options))
{
}

// With an openPage callback the page's closing is awaited. The navigator path returns at once, and
// reopenSettings has no effect there.
void SettingsHubController::open(const QString &name, const PageArgs &args, bool reopenSettings)
{
    if (!options_.openPage) {
        context().navigator().open(name, args);
        return;
    }
    run(afterClosing(options_.openPage(name, args), reopenSettings), ignore);
}

// For a page that is already built, where open() takes a name. Without a showPage callback it
// becomes its own window, and in both cases settings is reopened after it closes.
void SettingsHubController::show(QWidget *page)
{
    Task<> closed = options_.showPage ? options_.showPage(page) : ownWindow(page);
    run(afterClosing(std::move(closed), true), ignore);
}

// Goes through neither openPage nor afterClosing, so nothing is reopened when it ends.
void SettingsHubController::showTypography(QWidget *place)
{
    run(showTypographySettings(place, context().isArabic()), ignore);
}

// Awaits the page's closing, then sends the reader back to the settings destination while the hub
// still stands.
Task<> SettingsHubController::afterClosing(Task<> closed, bool reopenSettings)
{
    co_await untilClosed(std::move(closed));
    // Reached only once the page has closed. Without an openModule callback there is nothing to
    // reopen and the reader stays where the closing left them.
    if (reopenSettings && options_.openModule) {
        options_.openModule(QStringLiteral("settings"));
    }
}

// The order of the add calls is the order on screen. The controller is a child of the hub and goes
// with it, so the entries' closures can use it through this.
SettingsHub::SettingsHub(const PageContext &context, SettingsHubOptions options, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , controller_(new SettingsHubController(context, std::move(options), this))
{
    setObjectName(QStringLiteral("settingsHub"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    card_ = new PlainCard(this);
    outer->addWidget(card_);
    // Has to exist before the first add(), which appends to whatever layout the card has.
    auto *column = new QVBoxLayout(card_);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(4);

    const AppSession &session = context_.session();
    const bool arabic = context_.isArabic();
    const Strings &strings = context_.strings();
    const bool owner = isRole(session, "OFFICE_OWNER");
    const bool platformOwner = isRole(session, "PLATFORM_OWNER");
    // The entries capture this by copy, since the local is gone by the time one is tapped.
    const Json withLanguage { { "arabic", arabic } };

    // The language in use follows the label, so an English reader sees "English" after it.
    add(strings(QStringLiteral("language")) + QStringLiteral(" · ") + context_.text("العربية", "English"), {},
        "translate", [this] {
            // Checked at the tap: the entry is shown even when there is no handler, and then does
            // nothing.
            if (controller_->options().onLanguage) {
                controller_->options().onLanguage();
            }
        });
    // Depends on a permission, not on a role, so whoever may read documents gets it.
    if (context_.can(QStringLiteral("documents.read"))) {
        add(context_.text("التوقيع وختم المكتب", "Signature and office stamp"), {}, "draw",
            [this, withLanguage] { controller_->open(QStringLiteral("DocumentMarksPage"), withLanguage); });
    }
    add(context_.text("أمان حسابي وكلمة المرور", "My account security and password"), {}, "lock_outline",
        [this, withLanguage] {
            controller_->open(QStringLiteral("PlatformAccountSecurityPage"), withLanguage);
        });
    // This test and the next exclude each other: a platform owner gets the two platform entries in
    // place of device pairing.
    if (!platformOwner) {
        add(context_.text("تنزيل وربط الهاتف والتابلت", "Download and pair mobile devices"), {}, "qr_code_2",
            [this] { controller_->open(QStringLiteral("MobileInstallPage"), Json::object()); });
    }
    if (platformOwner) {
        add(context_.text("اتصال المكاتب من أي شبكة", "Office connections from any network"), {}, "public",
            [this] { controller_->open(QStringLiteral("OfficeDirectorySettings"), Json::object()); });
        add(context_.text("إعداد إشعارات الهاتف — Firebase", "Mobile notifications — Firebase"), {},
            "notifications_active",
            [this] { controller_->open(QStringLiteral("MobilePushSettingsPage"), Json::object()); });
    }
    add(context_.text("بيانات التواصل مع المكتب", "Office contact details"),
        context_.text("الهاتف • البريد الإلكتروني", "Phone • Email"), "contact_phone",
        [this, withLanguage] { controller_->open(QStringLiteral("OfficeContactPage"), withLanguage); });
    add(context_.text("خطوط حسابي", "My account fonts"), {}, "font_download",
        [this] { controller_->showTypography(this); });
    // The office owner's entries come in two blocks so that the network entry, which every role
    // gets, keeps its place between them.
    if (owner) {
        add(context_.text("مراجعة الأرشيف الأولي", "Initial archive review"),
            context_.text("اختيار الملفات بموافقتك وربطها بالقضايا بأمان",
                "Choose files explicitly and review case links safely"),
            "inventory_2",
            [this] { controller_->open(QStringLiteral("SmartImportReviewPage"), Json::object()); });
    }
    add(context_.text("مساعد الشبكة وسرعة النقل", "Network & upload setup"),
        context_.text("فحص LAN وWi-Fi واتصال الخادم دون إنترنت", "Check local network and office host"),
        "wifi_tethering", [this, owner] {
            // The server address is read at the tap and so is current, while owner was fixed when
            // the hub was built.
            controller_->open(QStringLiteral("OfficeConnectionSetupPage"),
                Json { { "initial_host", json::toStd(context_.api().server()) }, { "owner", owner } });
        });
    if (owner) {
        // The true asks for settings to be reopened after the page closes, which takes effect only
        // when an openPage callback is given.
        add(strings(QStringLiteral("zezivDeadlines")), {}, "timer",
            [this] { controller_->open(QStringLiteral("ZezivDeadlinesPage"), Json::object(), true); });
        add(context_.text("طلبات المستخدمين والأجهزة الجديدة", "New user and device requests"), {},
            "how_to_reg",
            [this] { controller_->open(QStringLiteral("RegistrationReviewPage"), Json::object()); });
        add(context_.text("دعوة أجهزة المكتب بسهولة", "Invite office devices"),
            context_.text("رابط مؤقت للموظف دون رقم مكتب أو إعداد تقني",
                "Time-limited staff invitations without technical configuration"),
            "person_add_alt_1",
            [this] { controller_->open(QStringLiteral("OfficeInviteOwnerPage"), Json::object()); });
        // Opened by building the page here and not by name, so it does not depend on the openPage
        // callback.
        add(context_.text("مصطلحات المكتب", "Office terminology"),
            context_.text(
                "تغيير المسميات الشائعة لجميع المستخدمين", "Customize common labels for your office"),
            "edit_note", [this] { openTerminology(); });
    }
    add(strings(QStringLiteral("appearance")), {}, "contrast", [this] {
        if (controller_->options().onAppearance) {
            controller_->options().onAppearance();
        }
    });
    auto *divider = new QFrame(card_);
    divider->setObjectName(QStringLiteral("divider"));
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    // Stands for the divider, so that the list matches the card from top to bottom.
    shown_ << QStringLiteral("—");
    addCard(QStringLiteral("IdentityRegistryCard"));
    addCard(QStringLiteral("GovernanceSecurityPanel"));
    if (context_.can(QStringLiteral("platform.manage"))) {
        addCard(QStringLiteral("ReviewedAgreementsPanel"));
    }
}

// Entry titles in the current language, then "—", then the untranslated names of the cards, in
// screen order.
QStringList SettingsHub::shown() const
{
    return shown_;
}

// Matches the whole title as displayed, so the argument has to be in the hub's language. Gives
// null when no entry has that title, which includes those hidden from this role.
QAbstractButton *SettingsHub::entry(const QString &title) const
{
    for (QPushButton *button : card_->findChildren<QPushButton *>(QStringLiteral("settingsEntry"))) {
        if (button->accessibleName() == title) {
            return button;
        }
    }
    return nullptr;
}

void SettingsHub::add(
    const QString &title, const QString &subtitle, const char *symbol, std::function<void()> tap)
{
    auto *button = new HubEntry(title, subtitle, symbol, card_);
    // With the hub as context the connection ends when the hub is destroyed, so a closure that
    // captured this is not called afterwards.
    connect(button, &QPushButton::clicked, this, std::move(tap));
    card_->layout()->addWidget(button);
    shown_ << title;
}

// The result of the factory is used at once, so a factory that is set must return a widget. With
// none set, a placeholder takes the card's place under the same name.
void SettingsHub::addCard(const QString &name)
{
    const NamedPageFactory &factory = controller_->options().card;
    QWidget *card = factory ? factory(name, Json { { "arabic", context_.isArabic() } }, card_)
                            : new NotInThisBuildPage(context_, card_);
    // Replaces any name the factory gave: "IdentityRegistryCard" is found as
    // "card-IdentityRegistryCard".
    card->setObjectName(QStringLiteral("card-") + name);
    card_->layout()->addWidget(card);
    shown_ << name;
}

// The page is made without a parent. In the window fallback it deletes itself on closing;
// otherwise the showPage callback receives it.
void SettingsHub::openTerminology()
{
    auto *page = new OfficeTerminologyPage(context_);
    page->setObjectName(QStringLiteral("OfficeTerminologyPage"));
    // The title of its window, or of the shell's bar over it.
    page->setWindowTitle(context_.text("مصطلحات المكتب", "Office terminology"));
    controller_->show(page);
}

namespace office_settings_workspace {

bool usesOfficeSettings(const AppSession &session)
{
    return isRole(session, "OFFICE_OWNER") || isRole(session, "LAWYER");
}

// A tab needs one of the two office roles, a row in the table and that row's permission, and two
// tabs also need the owner. A lawyer with "branches.manage" passes the permission test for
// "branches" but is refused as no owner; with "users.read" the same lawyer gets "users".
bool officeSettingsAllowed(const AppSession &session, const QString &key)
{
    static constexpr std::array<std::pair<const char *, const char *>, 6> tabs { {
        { "users", "users.read" },
        { "devices", "devices.read" },
        { "branches", "branches.manage" },
        { "backup", "backup.manage" },
        { "maintenance", "maintenance.approve" },
        { "connectedMail", "messages.read" },
    } };
    if (!usesOfficeSettings(session)) {
        return false;
    }
    // Keys are unique, so the first match decides and the loop ends there. A key without a row,
    // "general" included, falls out below as not allowed.
    for (const auto &[tab, permission] : tabs) {
        if (key != QLatin1String(tab)) {
            continue;
        }
        if (!session.can(QString::fromLatin1(permission))) {
            return false;
        }
        const bool ownersOnly = key == QLatin1String("branches") || key == QLatin1String("maintenance");
        return !ownersOnly || isRole(session, "OFFICE_OWNER");
    }
    return false;
}

} // namespace office_settings_workspace

// The tab is read from options_, since the argument has been moved from by then. Members are
// initialised in the order the class declares them, so options_ must be declared before selected_.
OfficeSettingsController::OfficeSettingsController(
    PageContext context, OfficeSettingsOptions options, QObject *parent)
    : PageController(std::move(context), parent)
    , options_(std::move(options))
    , selected_(options_.tab)
{
    // "general" is exempt because the check refuses keys it does not list. A refused tab falls
    // back to it instead of leaving the page empty. The this-> is needed: the bare name is the
    // constructor's parameter, already moved from.
    if (selected_ != QLatin1String("general")
        && !office_settings_workspace::officeSettingsAllowed(this->context().session(), selected_)) {
        selected_ = QStringLiteral("general");
    }
}

// A missing token and an empty one both count as none; its presence is tested before it is
// dereferenced.
bool OfficeSettingsController::showsHostCandidate() const
{
    const auto &token = context().api().token();
    return isRole(context().session(), "OFFICE_OWNER") && token && !token->isEmpty();
}

// Asks the host to switch and leaves selected_ alone, so this controller keeps its tab for life.
void OfficeSettingsController::choose(const QString &module)
{
    if (options_.openModule) {
        options_.openModule(module);
    }
}

OfficeSettingsWorkspace::OfficeSettingsWorkspace(
    const PageContext &context, OfficeSettingsOptions options, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , controller_(new OfficeSettingsController(context, std::move(options), this))
{
    setObjectName(QStringLiteral("OfficeSettingsWorkspace"));
    // Taken from the controller and not from the options, as it may have replaced a tab the
    // session is not allowed.
    const QString &selected = controller_->selected();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (controller_->showsHostCandidate()) {
        QWidget *notice
            = named(QStringLiteral("HostCandidateNotice"), Json { { "arabic", context_.isArabic() } });
        notice->setObjectName(QStringLiteral("hostCandidateNotice"));
        layout->addWidget(notice);
    }
    QWidget *page = nullptr;
    const Json withLanguage { { "arabic", context_.isArabic() } };
    // Three tabs are pages of their own, made by name; "general", "users", "devices" and "backup"
    // go to ModulePage.
    if (selected == QLatin1String("branches")) {
        page = named(QStringLiteral("BranchLinkingPage"), withLanguage);
    } else if (selected == QLatin1String("maintenance")) {
        page = named(QStringLiteral("MaintenancePage"), Json { { "staff_side", false } });
    } else if (selected == QLatin1String("connectedMail")) {
        page = named(QStringLiteral("ConnectedChannelsPage"),
            Json { { "arabic", context_.isArabic() }, { "settings_mode", false } });
    } else {
        const OfficeSettingsOptions &options = controller_->options();
        // "general" is a tab name only; the module behind it is "settings". The other tabs use
        // their own key as the module.
        page = new ModulePage(context_,
            selected == QLatin1String("general") ? QStringLiteral("settings") : selected, options.modulePage,
            options.namedPage, this);
    }
    // Built from the tab and not the module, so the general tab is "tab-general". The stretch
    // below gives the page all the height the notice leaves.
    page->setObjectName(QStringLiteral("tab-") + selected);
    layout->addWidget(page, 1);
}

// Reads the factory from the controller, so it can be called only after the controller exists.
// Without a factory a placeholder is returned, so callers have a widget to name and lay out.
QWidget *OfficeSettingsWorkspace::named(const QString &name, const PageArgs &args)
{
    const NamedPageFactory &factory = controller_->options().namedPage;
    return factory ? factory(name, args, this) : new NotInThisBuildPage(context_, this);
}

// Roles outside the office settings get the settings module directly, and options.tab is not
// consulted for them.
QWidget *makeSettingsPage(const PageContext &context, OfficeSettingsOptions options, QWidget *parent)
{
    if (office_settings_workspace::usesOfficeSettings(context.session())) {
        return new OfficeSettingsWorkspace(context, std::move(options), parent);
    }
    auto *page = new ModulePage(
        context, QStringLiteral("settings"), std::move(options.modulePage), options.namedPage, parent);
    page->setObjectName(QStringLiteral("ModulePage"));
    return page;
}

} // namespace rarade

#include "moc_settings_hub.cpp"
