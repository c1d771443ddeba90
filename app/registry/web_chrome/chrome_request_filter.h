#pragma once

#include <QList>
#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>

// Lets the chrome's page load nothing but its own content: the web channel's script from the
// program's resources, data: and blob: URLs the page makes itself. Everything else (the network,
// local files, other resources) is blocked and remembered.
namespace rarade {

class ChromeRequestFilter : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    static bool allows(const QUrl &url);
    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

    const QList<QUrl> &blocked() const { return blocked_; }

private:
    QList<QUrl> blocked_;
};

} // namespace rarade
