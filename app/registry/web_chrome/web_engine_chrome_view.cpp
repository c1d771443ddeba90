#include "app/registry/web_chrome/web_engine_chrome_view.h"

#include "app/core/errors.h"
#include "app/registry/web_chrome/chrome_feature_grant.h"
#include "app/registry/web_chrome/chrome_page_bridge.h"
#include "app/registry/web_chrome/chrome_request_filter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QLoggingCategory>
#include <QWebChannel>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <nlohmann/json.hpp>

#include <utility>

namespace rarade {

Q_LOGGING_CATEGORY(lcWebChrome, "rarade.webchrome", QtWarningMsg)

// The page's own hooks: one navigation per load, no windows, no dialogs, no files.
class WebEngineChromeView::Page : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

    void allowNextNavigation() { navigationAllowed_ = true; }
    int refusedNavigations() const { return refused_; }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        if (isMainFrame && std::exchange(navigationAllowed_, false)) {
            return true;
        }
        ++refused_;
        qCDebug(lcWebChrome) << "refused navigation to" << url.scheme();
        return false;
    }
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }
    QStringList chooseFiles(FileSelectionMode, const QStringList &, const QStringList &) override
    {
        return {};
    }
    // The engine's own dialogs would open over the chrome, modal; the page has none to show.
    void javaScriptAlert(const QUrl &, const QString &) override { }
    bool javaScriptConfirm(const QUrl &, const QString &) override { return false; }
    bool javaScriptPrompt(const QUrl &, const QString &, const QString &, QString *) override
    {
        return false;
    }
    void javaScriptConsoleMessage(
        JavaScriptConsoleMessageLevel, const QString &message, int line, const QString &) override
    {
        qCDebug(lcWebChrome) << "page line" << line << message;
    }

private:
    bool navigationAllowed_ = false;
    int refused_ = 0;
};

namespace {

void lockDown(QWebEngineSettings *settings)
{
    using S = QWebEngineSettings;
    for (const S::WebAttribute off :
        { S::JavascriptCanOpenWindows, S::JavascriptCanAccessClipboard, S::JavascriptCanPaste,
            S::LocalContentCanAccessRemoteUrls, S::LocalContentCanAccessFileUrls, S::ErrorPageEnabled,
            S::PluginsEnabled, S::PdfViewerEnabled, S::FullScreenSupportEnabled, S::ScreenCaptureEnabled,
            S::HyperlinkAuditingEnabled, S::DnsPrefetchEnabled, S::AutoLoadIconsForPage, S::TouchIconsEnabled,
            S::AllowWindowActivationFromJavaScript, S::NavigateOnDropEnabled, S::AllowRunningInsecureContent,
            S::AllowGeolocationOnInsecureOrigins }) {
        settings->setAttribute(off, false);
    }
}

// A script's value as the engine hands it over, as JSON: through Qt's JSON, which holds what a
// script's value can be (numbers come as doubles and are written without a fraction when whole).
Json scriptValue(const QVariant &value)
{
    const QByteArray text
        = QJsonDocument(QJsonArray { QJsonValue::fromVariant(value) }).toJson(QJsonDocument::Compact);
    try {
        Json list = json::parse(text);
        return list.is_array() && list.size() == 1 ? std::move(list.at(0)) : Json();
    } catch (const FormatError &) {
        return Json();
    }
}

} // namespace

WebEngineChromeView::WebEngineChromeView(QWidget *parent, ChromePageKind kind)
    : ChromeWebView(nullptr)
    , kind_(kind)
{
    // A profile without a storage name is off the record: nothing reaches the disk.
    profile_ = new QWebEngineProfile(this);
    profile_->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile_->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    profile_->setSpellCheckEnabled(false);
    filter_ = new ChromeRequestFilter(this);
    profile_->setUrlRequestInterceptor(filter_);

    page_ = new Page(profile_, this);
    lockDown(page_->settings());
    if (kind == ChromePageKind::Media) {
        // The colleague's voice plays as soon as it arrives; no one clicks in a page never shown.
        page_->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    }
    QWebEnginePage *page = page_;
    connect(page, &QWebEnginePage::featurePermissionRequested, this,
        [page, kind](const QUrl &origin, QWebEnginePage::Feature feature) {
            page->setFeaturePermission(origin, feature,
                chromeGrants(kind, origin, feature) ? QWebEnginePage::PermissionGrantedByUser
                                                    : QWebEnginePage::PermissionDeniedByUser);
        });
    connect(page, &QWebEnginePage::fullScreenRequested, this,
        [](QWebEngineFullScreenRequest request) { request.reject(); });
    connect(page, &QWebEnginePage::registerProtocolHandlerRequested, this,
        [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
    connect(page, &QWebEnginePage::fileSystemAccessRequested, this,
        [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
    connect(page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (std::exchange(awaitingLoad_, false) && !ok) {
            later([this] { emit failed(); });
        }
    });
    connect(page, &QWebEnginePage::renderProcessTerminated, this, [this] { renderProcessEnded(); });

    channel_ = new QWebChannel(this);
    channel_->registerObject(QStringLiteral("bridge"),
        new ChromePageBridge(
            [this](const QString &text) { later([this, text] { emit posted(text); }); }, channel_));
    page_->setWebChannel(channel_, QWebEngineScript::MainWorld);

    if (kind == ChromePageKind::Media) {
        // Never shown: the page runs without a view.
        return;
    }
    view_ = new QWebEngineView(parent);
    view_->setPage(page_);
    // The engine's menu offers back, reload and the page's source: ways off the page.
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    view_->setAcceptDrops(false);
}

WebEngineChromeView::~WebEngineChromeView()
{
    ended_ = true;
    page_->disconnect(this);
    endScripts();
    delete view_.data();
    delete page_;
    // The profile goes after every page made on it.
    delete profile_;
}

ChromeWebViewMaker WebEngineChromeView::maker()
{
    return [](QWidget *parent) -> std::unique_ptr<ChromeWebView> {
        return std::make_unique<WebEngineChromeView>(parent);
    };
}

ChromeWebViewMaker WebEngineChromeView::mediaMaker()
{
    return [](QWidget *parent) -> std::unique_ptr<ChromeWebView> {
        return std::make_unique<WebEngineChromeView>(parent, ChromePageKind::Media);
    };
}

QWidget *WebEngineChromeView::widget()
{
    return view_.data();
}

void WebEngineChromeView::load(const QString &html)
{
    // The engine refuses a page beyond 2 MiB of URL once percent-encoded, as a failed load.
    awaitingLoad_ = true;
    ended_ = false;
    page_->allowNextNavigation();
    if (kind_ == ChromePageKind::Media) {
        page_->setHtml(html, chromeMediaOrigin());
    } else {
        page_->setHtml(html);
    }
}

Task<Json> WebEngineChromeView::runScript(QString script)
{
    if (ended_) {
        co_return Json();
    }
    const std::uint64_t id = ++lastScript_;
    Completion<Json> done;
    scripts_.emplace(id, done);
    page_->runJavaScript(script, QWebEngineScript::MainWorld, [this, id](const QVariant &value) {
        later([this, id, result = scriptValue(value)]() mutable { finishScript(id, std::move(result)); });
    });
    co_return co_await done;
}

QList<QUrl> WebEngineChromeView::blockedRequests() const
{
    return filter_->blocked();
}

QWebEnginePage *WebEngineChromeView::page() const
{
    return page_;
}

int WebEngineChromeView::refusedNavigations() const
{
    return page_->refusedNavigations();
}

void WebEngineChromeView::later(std::function<void()> step)
{
    QMetaObject::invokeMethod(this, std::move(step), Qt::QueuedConnection);
}

void WebEngineChromeView::renderProcessEnded()
{
    // The engine starts a new render process only for a new load; until then no script runs.
    ended_ = true;
    later([this] { emit failed(); });
    later([this] { endScripts(); });
}

void WebEngineChromeView::finishScript(std::uint64_t id, Json value)
{
    const auto found = scripts_.find(id);
    if (found == scripts_.end()) {
        return;
    }
    const Completion<Json> done = found->second;
    scripts_.erase(found);
    done.complete(std::move(value));
}

void WebEngineChromeView::endScripts()
{
    // A resumed caller may run another script; complete a list of our own.
    const Scripts waiting = std::exchange(scripts_, {});
    for (const auto &[id, done] : waiting) {
        done.complete(Json());
    }
}

} // namespace rarade

#include "moc_web_engine_chrome_view.cpp"
