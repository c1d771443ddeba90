#pragma once

#include "app/core/abort.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/shell/desktop_chrome/desktop_lists.h"
#include "app/shell/shell_pages.h"
#include "app/ui/page/page_context.h"
#include "app/ui/theme.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

// What the desktop chrome's parts (its actions and its refreshes) need of the chrome: the values
// of its build, its session's scope, its lists and its page. The chrome's controller gives them;
// the parts know nothing else of it.
namespace rarade {

class DesktopRefreshes;

// What the shell hands the chrome at every build.
struct DesktopChromeConfig {
    // True under the red brand, false under olive.
    bool referenceBrand = false;
    // One map per visible destination: "key", "label", and "sidebar"/"parent" where they apply.
    std::vector<QMap<QString, QString>> navigation;
    QString selected;
    std::function<void(const QString &key)> onNavigate;
    std::function<void()> onLanguage;
    std::function<void()> onPalette;
    // Only for the platform owner's chrome with the owner console visible.
    std::function<void(const QString &query)> onOwnerSearch;
    bool fullOfficeReview = false;
    // The theme the native page is drawn in.
    Theme nativeTheme;
    // The language the page and the chrome's own dialogs speak; unset: the one the chrome started
    // in.
    std::optional<Strings> strings;
    // The pages the chrome opens itself; empty: it pushes "ModulePage" or "PracticeWorkspace" by
    // name.
    ShellPages::ChromeModulePage modulePage;
    ShellPages::ChromeExecutionRegister executionRegister;
};

class DesktopChromeHost {
public:
    virtual ~DesktopChromeHost() = default;

    virtual const PageContext &context() const = 0;
    // The signal every request and timer of the chrome takes: it fires when the chrome goes.
    virtual const AbortSignal &abortSignal() const = 0;
    // Starts work on the chrome's scope; no failure of it is the user's to see.
    virtual void runQuietly(Task<> work) = 0;
    // Awaits an operation that takes no abort signal of its own, until the chrome goes.
    template<class T> Task<T> untilClosed(Task<T> operation) const
    {
        return untilAborted<T>(std::move(operation), abortSignal());
    }

    virtual const DesktopChromeConfig &config() const = 0;
    virtual bool platformOwner() const = 0;
    // Whether key is one of the visible destinations.
    virtual bool allowed(const QString &key) const = 0;
    // An answer asked for under one scope is dropped under another.
    virtual DesktopScope scope() const = 0;
    virtual DesktopLists &lists() = 0;
    virtual DesktopRefreshes &refreshes() const = 0;
    // The visible destinations as the state object has them.
    virtual Json navigationJson() const = 0;
    virtual Json stateObject() const = 0;
    virtual const QStringList &quickRoutes() const = 0;
    virtual void setQuickRoutes(QStringList routes) = 0;

    // Sends the page the state and the presence.
    virtual Task<> paint() = 0;
    virtual Task<> js(QString script) = 0;
    virtual Task<> asset(QString name, QString mime, QByteArray bytes) = 0;
    virtual void notice(const QString &text) = 0;
    // The widget the chrome's dialogs open over.
    virtual QWidget *place() const = 0;
};

} // namespace rarade
