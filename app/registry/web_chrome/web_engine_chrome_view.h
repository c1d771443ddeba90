#pragma once

#include "app/shell/chrome_web_view.h"

#include <QList>
#include <QPointer>
#include <QUrl>

#include <cstdint>
#include <map>
#include <memory>

class QWebChannel;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;

// The desktop chrome's web view on Qt WebEngine. The page gets a profile of its own that keeps
// nothing on disk, loads only its own content, navigates nowhere after its first load, opens no
// windows and is granted no permission; it talks to the program through one channel object,
// "bridge", whose post(text) slot is the page's only way out.
namespace rarade {

class ChromeRequestFilter;

class WebEngineChromeView : public ChromeWebView {
    Q_OBJECT
public:
    explicit WebEngineChromeView(QWidget *parent);
    ~WebEngineChromeView() override;

    static ChromeWebViewMaker maker();

    QWidget *widget() override;
    void load(const QString &html) override;
    Task<> runScript(QString script) override;

    // Requests of the page the filter refused, in order.
    QList<QUrl> blockedRequests() const;
    // Navigations of the page refused after its first load.
    int refusedNavigations() const;

    // setHtml hands the page to the engine as one data: URL, which the engine refuses beyond this.
    static constexpr qsizetype maxPageUrlLength = 2 * 1024 * 1024;

private:
    class Page;
    using Scripts = std::map<std::uint64_t, Completion<>>;

    void renderProcessEnded();
    // Completes every script still waiting: the engine calls no callback of a page that is gone.
    void endScripts();

    QWebEngineProfile *profile_ = nullptr;
    ChromeRequestFilter *filter_ = nullptr;
    Page *page_ = nullptr;
    QWebChannel *channel_ = nullptr;
    QPointer<QWebEngineView> view_;
    std::shared_ptr<Scripts> scripts_ = std::make_shared<Scripts>();
    std::uint64_t lastScript_ = 0;
    bool awaitingLoad_ = false;
    bool ended_ = false;
};

} // namespace rarade
