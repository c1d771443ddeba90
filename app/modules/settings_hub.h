#pragma once

#include "app/core/task.h"
#include "app/modules/module_page.h"
#include "app/ui/page/page_context.h"
#include "app/ui/page/page_controller.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

// The settings hub, the body of the module page "settings": one card of entries that lead to the
// user's own settings, the office's settings pages and, for the platform owner, the platform's; the
// account's governance cards below. And the office settings workspace the shell shows for
// "settings" to office owners and lawyers, with the rule of which settings tabs a user may open.
namespace rarade {

class AppSession;

struct SettingsHubOptions {
    // The application root's switch of the interface language, and of its palette.
    std::function<void()> onLanguage;
    std::function<void()> onAppearance;
    // The shell's choice of a module destination.
    std::function<void(const QString &module)> openModule;
    // Shows a named page over the shell as a full page and completes when it closes; none: the
    // navigator opens it and nothing follows its closing.
    std::function<Task<>(const QString &name, const PageArgs &args)> openPage;
    // Shows a built page over the shell as a full page and completes when it closes; none: the page
    // as a window of its own over the hub.
    std::function<Task<>(QWidget *page)> showPage;
    // Builds an inline card of another part by name; none: the not-in-this-build card.
    NamedPageFactory card;
};

// The hub's work: the pages its entries open, and the return to the settings destination once some
// of them close. It ends with the hub.
class SettingsHubController : public PageController {
    Q_OBJECT
public:
    SettingsHubController(PageContext context, SettingsHubOptions options, QObject *parent = nullptr);

    const SettingsHubOptions &options() const { return options_; }

    // Opens a named page; with reopenSettings the reader is sent back to the settings destination
    // once it closes.
    void open(const QString &name, const PageArgs &args, bool reopenSettings = false);
    // Shows a page the hub built, then sends the reader back to the settings destination.
    void show(QWidget *page);
    // The "My account fonts" dialog over place.
    void showTypography(QWidget *place);

private:
    Task<> afterClosing(Task<> closed, bool reopenSettings);

    SettingsHubOptions options_;
};

class SettingsHub : public QWidget {
    Q_OBJECT
public:
    SettingsHub(const PageContext &context, SettingsHubOptions options, QWidget *parent = nullptr);

    SettingsHubController &controller() const { return *controller_; }
    // The titles of the entries shown, in order; "—" for the divider and the card's name for an
    // inline card.
    QStringList shown() const;
    // An entry by its title, or null.
    QAbstractButton *entry(const QString &title) const;

private:
    void add(const QString &title, const QString &subtitle, const char *symbol, std::function<void()> tap);
    void addCard(const QString &name);
    void openTerminology();
    QWidget *card_;
    PageContext context_;
    SettingsHubController *controller_;
    QStringList shown_;
};

namespace office_settings_workspace {

// Office owners and lawyers.
bool usesOfficeSettings(const AppSession &session);
// Whether the user may open this settings tab.
bool officeSettingsAllowed(const AppSession &session, const QString &key);

} // namespace office_settings_workspace

struct OfficeSettingsOptions {
    std::function<void()> onLanguage;
    std::function<void()> onAppearance;
    std::function<void(const QString &module)> openModule;
    // The module pages' named pieces (the hub among them) and the workspace's own tab pages
    // ("BranchLinkingPage", "MaintenancePage", "ConnectedChannelsPage", "HostCandidateNotice").
    NamedPageFactory namedPage;
    // The seams of the module pages of its tabs and of the plain settings module page.
    ModulePageOptions modulePage;
    // The tab it opens on.
    QString tab = QStringLiteral("general");
};

// The workspace's state: the tab it shows (the one asked for when the user may open it, else
// "general") and the way to another module.
class OfficeSettingsController : public PageController {
    Q_OBJECT
public:
    OfficeSettingsController(PageContext context, OfficeSettingsOptions options, QObject *parent = nullptr);

    const OfficeSettingsOptions &options() const { return options_; }
    const QString &selected() const { return selected_; }
    // Whether the owner's notice of a host candidate stands above the tab.
    bool showsHostCandidate() const;
    // The module key to the shell.
    void choose(const QString &module);

private:
    OfficeSettingsOptions options_;
    QString selected_;
};

class OfficeSettingsWorkspace : public QWidget {
    Q_OBJECT
public:
    OfficeSettingsWorkspace(
        const PageContext &context, OfficeSettingsOptions options, QWidget *parent = nullptr);

    OfficeSettingsController &controller() const { return *controller_; }
    const QString &selected() const { return controller_->selected(); }
    // The module key to the shell.
    void choose(const QString &module) { controller_->choose(module); }

private:
    QWidget *named(const QString &name, const PageArgs &args);
    PageContext context_;
    OfficeSettingsController *controller_;
};

// What the shell shows for its destination "settings": the workspace for those who use office
// settings, the plain module page of "settings" otherwise.
QWidget *makeSettingsPage(const PageContext &context, OfficeSettingsOptions options, QWidget *parent);

} // namespace rarade
