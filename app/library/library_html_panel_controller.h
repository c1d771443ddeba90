#pragma once

#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/net/api/api_client.h"
#include "app/ui/page/page_controller.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <optional>

// The work of the library's HTML catalogue: it starts the web view with the catalogue's page under
// a watchdog, owns every request the catalogue needs, checks each message the page posts before
// acting on it, and hands the page only projected rows as JSON. The page never reaches the server,
// the session or another page but through the callbacks its host gave.
namespace rarade {

class ChromeWebView;

struct LibraryHtmlPanelCallbacks {
    // Opens one row of the catalogue, as the server sent it.
    std::function<void(const Json &row)> readEntry;
    // Switches the shell to a route by key; empty when the host has none.
    std::function<void(const QString &key)> navigate;
    // The library's sources and tools.
    std::function<void()> openTools;
    std::function<void()> openPrinciples;
    // The host gives up the catalogue and shows its native index.
    std::function<void()> fallback;
};

class LibraryHtmlPanelController : public PageController {
    Q_OBJECT

public:
    static constexpr Milliseconds startLimit { 25000 };
    static constexpr Milliseconds refreshEvery { 300000 };
    // The section cards the start script must leave in the page.
    static constexpr int sections = 6;
    // The keys of a row the page sees, in order.
    static const char *const projectedKeys[13];

    // Starts the catalogue's request at once, before any web view exists.
    LibraryHtmlPanelController(PageContext context, LibraryHtmlPanelCallbacks callbacks, bool active,
        bool dark, QObject *parent = nullptr);
    ~LibraryHtmlPanelController() override;

    // Reads the page text at pagePath, passes it through prepare, makes the view (null: none could
    // be made) and loads the page into it, under the start watchdog.
    void start(const QString &pagePath, const std::function<QString(QString html)> &prepare,
        const std::function<ChromeWebView *()> &makeView);
    // One message the page posted, as it came.
    void handle(const QString &message);
    // Ends the start with code; the failure text stays for the panel's life.
    void fail(const QString &code = QStringLiteral("timeout"));
    // The activity flag or the theme around the panel changed.
    void surroundings(bool active, bool dark);

    const QString &stage() const { return stage_; }
    // "<stage> / <code>" once the start failed.
    const std::optional<QString> &failureText() const { return failureText_; }
    bool loaded() const { return loaded_; }
    bool rendered() const { return rendered_; }
    bool principlesEnabled() const { return principlesEnabled_; }
    bool active() const { return active_; }
    bool dark() const { return dark_; }
    const LibraryHtmlPanelCallbacks &callbacks() const { return callbacks_; }
    // What the page shows now, for the accessibility label; empty before the first render.
    const QString &statusText() const { return statusText_; }
    bool refreshTimerMade() const { return refreshTimerMade_; }
    // The rows the page was handed, by the text form of their id; none is ever dropped.
    const std::map<QString, Json> &rowsById() const { return rowsById_; }

    // A row holding only projectedKeys, in their order.
    static Json project(const Json &row);
    // The text form of a row's "id".
    static QString idText(const Json &id);

private:
    bool allowed() const;
    Task<Json> catalogueRequest();
    Task<Json> get(QString path, url::QueryItems query);
    Task<> handleMessage(QString text);
    Task<> ready();
    Task<> refresh();
    // A refresh whose failures, the paint's render error included, are dropped.
    Task<> refreshQuietly();
    Task<> search(Json message);
    // The theme script, then a refresh when the panel has just become active.
    Task<> followSurroundings(bool refresh);
    Task<> paintCatalog(Json catalogue, Json principles, std::optional<QString> error, bool loading = false);
    // The projected rows of a list (anything else counts as empty), entered into the rows by id.
    Json projectRows(const Json *rows);
    Json navigation() const;
    bool mayNavigate(const QString &key) const;
    Task<Json> js(QString script);
    void armRefresh();

    LibraryHtmlPanelCallbacks callbacks_;
    QPointer<ChromeWebView> view_;
    TimerHandle watchdog_;
    TimerHandle refreshTimer_;
    bool refreshTimerMade_ = false;
    QString stage_ = QStringLiteral("asset");
    std::optional<QString> failureText_;
    bool loaded_ = false;
    bool rendered_ = false;
    bool principlesEnabled_ = false;
    bool active_;
    bool dark_;
    std::map<QString, Json> rowsById_;
    std::optional<Shared<Json>> prefetch_;
    QString statusText_;
};

} // namespace rarade
