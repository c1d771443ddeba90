/*
 * Checks each request's URL against a fixed allow list, then blocks and records whatever falls
 * outside it.
 */
#include "app/registry/web_chrome/chrome_request_filter.h"

#include <QWebEngineUrlRequestInfo>

namespace rarade {

bool ChromeRequestFilter::allows(const QUrl &url)
{
    // QUrl lowercases the scheme, so "DATA:" matches too.
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("data") || scheme == QLatin1String("blob")) {
        return true;
    }
    // Of the program's resources the page needs only the channel's script.
    return scheme == QLatin1String("qrc") && url.host().isEmpty()
        && url.path() == QLatin1String("/qtwebchannel/qwebchannel.js");
}

void ChromeRequestFilter::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (!allows(info.requestUrl())) {
        info.block(true);
        // Repeats are kept: a URL refused twice is listed twice.
        blocked_.append(info.requestUrl());
    }
}

} // namespace rarade
