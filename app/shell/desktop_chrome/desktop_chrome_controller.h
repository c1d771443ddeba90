#pragma once

#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/shell/desktop_chrome/desktop_chrome_host.h"
#include "app/shell/desktop_chrome/desktop_lists.h"
#include "app/ui/page/page_controller.h"

#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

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

class DesktopChromeController : public PageController, private DesktopChromeHost {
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
    // A new build's values: the palette, the language and the selected page reach the page when
    // they changed.
    void reconfigure(DesktopChromeConfig config);
    // One message the page posted, as it came.
    void handle(const QString &message);
    // A key event of the application; never consumed.
    void workKey(const QKeyEvent &event, const QWidget *focus);
    void nativePointerPressed();
    // Sends bytes to the page under name in chunks, each script awaited, the last one marked.
    Task<> asset(QString name, QString mime, QByteArray bytes) override;

    const PageContext &context() const override { return language_ ? *language_ : PageController::context(); }
    const AbortSignal &abortSignal() const override { return PageController::abortSignal(); }
    using PageController::untilClosed;
    const DesktopChromeConfig &config() const override { return config_; }
    bool loaded() const { return loaded_; }
    bool painted() const { return painted_; }
    bool nativeVisible() const { return nativeVisible_; }
    const std::optional<QString> &errorText() const { return errorText_; }
    const std::optional<QRectF> &nativeRect() const { return nativeRect_; }
    const QSizeF &viewport() const { return viewport_; }
    bool platformOwner() const override;
    // The office's lists the page shows.
    DesktopLists &lists() override { return lists_; }
    DesktopActions &actions() const { return *actions_; }
    DesktopRefreshes &refreshes() const override { return *refreshes_; }
    const QStringList &quickRoutes() const override { return quickRoutes_; }

    // The rectangle of the native page in a chrome of size: scaled from page units, clamped.
    QRect nativeGeometry(const QSize &size) const;

    // The text the start failure shows.
    static QString startFailureText();

private:
    // What the actions and the refreshes use of the chrome.
    using Scope = DesktopScope;
    Scope scope() const override;
    bool allowed(const QString &key) const override;
    void runQuietly(Task<> work) override;

    Task<> handleMessage(QString message);
    Task<> ready();
    Task<> hydrate();
    Task<> firstHydration();
    Task<> handOverLists();
    Task<> listMessage(QString action, Json message);
    Task<> paint() override;
    Task<> js(QString script) override;
    Task<> appAsset(QString name, QString mime, QString path);
    Task<> roster();
    Task<> presence();
    void startFailed();
    void record(const QString &kind);
    void notice(const QString &text) override;
    Json navigationJson() const override;
    Json stateObject() const override;
    QWidget *place() const override;
    void setQuickRoutes(QStringList routes) override { quickRoutes_ = std::move(routes); }

    DesktopChromeConfig config_;
    // The chrome's context in the language of the last build, once that differs from its start.
    std::optional<PageContext> language_;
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
    // The lists as they stood at start, shown to the page until it takes the first hydration's
    // answers where it used to begin that hydration: after its pictures and font.
    std::optional<DesktopLists> shownLists_;
    // The first hydration's end: whether what it brought is to be painted.
    std::optional<bool> firstFresh_;
    // The page's first "ready" has sent its pictures and font: the lists go to it once they are in.
    bool listsAwaited_ = false;
    bool readyBefore_ = false;
    std::unique_ptr<DesktopActions> actions_;
    std::unique_ptr<DesktopRefreshes> refreshes_;
};

} // namespace rarade
