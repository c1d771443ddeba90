#pragma once

#include "app/registry/web_chrome/chrome_page_kind.h"
#include "app/ui/kit/chrome_web_view.h"

#include <QList>
#include <QPointer>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class QWebChannel;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;

// The desktop chrome's web view on Qt WebEngine. The page gets a profile of its own that keeps
// nothing on disk, loads only its own content, navigates nowhere after its first load, opens no
// windows and is granted no permission; it talks to the program through one channel object,
// "bridge", whose post(text) slot is the page's only way out. The media kind (the intercom's audio)
// is the same but for three things: it has no widget, its page runs under an https origin of its
// own and may capture the microphone from there, and it plays audio without a user's gesture.
namespace rarade {

class ChromeRequestFilter;

class WebEngineChromeView : public ChromeWebView {
    Q_OBJECT
public:
    explicit WebEngineChromeView(QWidget *parent, ChromePageKind kind = ChromePageKind::Chrome);
    ~WebEngineChromeView() override;

    static ChromeWebViewMaker maker();
    // Media views; their widget() is null.
    static ChromeWebViewMaker mediaMaker();

    QWidget *widget() override;
    void load(const QString &html) override;
    Task<Json> runScript(QString script) override;

    // Requests of the page the filter refused, in order.
    QList<QUrl> blockedRequests() const;
    // Navigations of the page refused after its first load.
    int refusedNavigations() const;
    // The engine's page, for the program's own checks.
    QWebEnginePage *page() const;

private:
    class Page;
    using Scripts = std::map<std::uint64_t, Completion<Json>>;

    // What the view tells its owner, and the scripts it completes, go out from a step of their own:
    // the owner may delete the view in answer, which the engine does not survive inside its own
    // signals and callbacks.
    void later(std::function<void()> step);
    void renderProcessEnded();
    void finishScript(std::uint64_t id, Json value);
    // Completes every script still waiting, with null: the engine calls no callback of a page that is
    // gone.
    void endScripts();

    ChromePageKind kind_;
    QWebEngineProfile *profile_ = nullptr;
    ChromeRequestFilter *filter_ = nullptr;
    Page *page_ = nullptr;
    QWebChannel *channel_ = nullptr;
    QPointer<QWebEngineView> view_;
    Scripts scripts_;
    std::uint64_t lastScript_ = 0;
    bool awaitingLoad_ = false;
    bool ended_ = false;
};

} // namespace rarade
