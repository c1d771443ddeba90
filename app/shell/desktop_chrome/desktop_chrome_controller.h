#pragma once

#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/shell/desktop_chrome/desktop_lists.h"
#include "app/shell/shell_pages.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/theme.h"

#include <QMap>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QKeyEvent;

// The desktop chrome's work: it starts the web view with the chrome's page, answers the page's
// messages (each its own step, checked against the navigation and the session before anything is
// done), sends the page the state, the selected page, the palette and the application's pictures
// and font, and follows the user's activity for the page's presence light.
namespace rarade {

class ChromeWebView;
class DesktopActions;
class DesktopRefreshes;
class WorkActivityClient;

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
    // The pages the chrome opens itself; empty: it pushes "ModulePage" or "PracticeWorkspace" by
    // name.
    ShellPages::ChromeModulePage modulePage;
    ShellPages::ChromeExecutionRegister executionRegister;
};

class DesktopChromeController : public PageController {
    Q_OBJECT

public:
    static constexpr qsizetype chunkBytes = 147456;
    static constexpr std::chrono::seconds noticeShownFor { 4 };
    // A selection this soon after a press in the native page was the user's own navigation.
    static constexpr std::chrono::seconds nativeNavigationWindow { 2 };

    DesktopChromeController(PageContext context, DesktopChromeConfig config, QObject *parent = nullptr);
    ~DesktopChromeController() override;

    // Takes the view (null: none could be made) and loads the page text at pagePath into it.
    void start(ChromeWebView *view, const QString &pagePath);
    // A new build's values: the palette and the selected page reach the page when they changed.
    void reconfigure(DesktopChromeConfig config);
    // One message the page posted, as it came.
    void handle(const QString &message);
    // A key event of the application; never consumed.
    void workKey(const QKeyEvent &event, const QWidget *focus);
    void nativePointerPressed();
    // Sends bytes to the page under name in chunks, each script awaited, the last one marked.
    Task<> asset(QString name, QString mime, QByteArray bytes);

    const DesktopChromeConfig &config() const { return config_; }
    bool loaded() const { return loaded_; }
    bool painted() const { return painted_; }
    bool nativeVisible() const { return nativeVisible_; }
    const std::optional<QString> &errorText() const { return errorText_; }
    const std::optional<QRectF> &nativeRect() const { return nativeRect_; }
    const QSizeF &viewport() const { return viewport_; }
    bool platformOwner() const;
    // The office's lists the page shows.
    DesktopLists &lists() { return lists_; }
    DesktopActions &actions() const { return *actions_; }
    DesktopRefreshes &refreshes() const { return *refreshes_; }
    const QStringList &quickRoutes() const { return quickRoutes_; }

    // The rectangle of the native page in a chrome of size: scaled from page units, clamped.
    QRect nativeGeometry(const QSize &size) const;

    // The page key of a destination key.
    static QString htmlKey(const QString &key);
    // The text the start failure shows.
    static QString startFailureText();

private:
    // The actions and the refreshes work on the chrome's state and its page.
    friend class DesktopActions;
    friend class DesktopRefreshes;

    using Scope = DesktopScope;
    Scope scope() const;
    bool allowed(const QString &key) const;

    Task<> handleMessage(QString message);
    Task<> ready();
    Task<> hydrate();
    Task<> listMessage(QString action, Json message);
    Task<> paint();
    Task<> js(QString script);
    Task<> appAsset(QString name, QString mime, QString path);
    Task<> roster();
    Task<> presence();
    void startFailed();
    void record(const QString &kind);
    void notice(const QString &text);
    Json navigationJson() const;
    Json stateObject() const;
    // The widget the chrome's dialogs open over.
    QWidget *place() const;
    void setQuickRoutes(QStringList routes) { quickRoutes_ = std::move(routes); }

    DesktopChromeConfig config_;
    QPointer<ChromeWebView> view_;
    std::unique_ptr<WorkActivityClient> activity_;
    bool loaded_ = false;
    bool painted_ = false;
    bool nativeVisible_ = false;
    std::optional<QString> errorText_;
    std::optional<QRectF> nativeRect_;
    QSizeF viewport_;
    std::optional<Milliseconds> lastNativePointer_;
    // The user's stored shortcuts, read again at every "ready".
    QStringList quickRoutes_;
    DesktopLists lists_;
    std::unique_ptr<DesktopActions> actions_;
    std::unique_ptr<DesktopRefreshes> refreshes_;
};

} // namespace rarade
