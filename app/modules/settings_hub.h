#pragma once

#include "app/core/task.h"
#include "app/modules/module_page.h"
#include "app/ui/page/page_context.h"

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

class SettingsHub : public QWidget {
    Q_OBJECT
public:
    SettingsHub(const PageContext &context, SettingsHubOptions options, QWidget *parent = nullptr);

    // The titles of the entries shown, in order; "—" for the divider and the card's name for an
    // inline card.
    QStringList shown() const;
    // An entry by its title, or null.
    QAbstractButton *entry(const QString &title) const;

private:
    void add(const QString &title, const QString &subtitle, const char *symbol, std::function<void()> tap);
    void addCard(const QString &name);
    void open(const QString &name, PageArgs args, bool reopenSettings = false);
    void openTerminology();
    QWidget *card_;
    PageContext context_;
    SettingsHubOptions options_;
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

class OfficeSettingsWorkspace : public QWidget {
    Q_OBJECT
public:
    OfficeSettingsWorkspace(
        const PageContext &context, OfficeSettingsOptions options, QWidget *parent = nullptr);

    const QString &selected() const { return selected_; }
    // The module key to the shell.
    void choose(const QString &module);

private:
    QWidget *named(const QString &name, const PageArgs &args);
    PageContext context_;
    OfficeSettingsOptions options_;
    QString selected_;
};

// What the shell shows for its destination "settings": the workspace for those who use office
// settings, the plain module page of "settings" otherwise.
QWidget *makeSettingsPage(const PageContext &context, OfficeSettingsOptions options, QWidget *parent);

} // namespace rarade
