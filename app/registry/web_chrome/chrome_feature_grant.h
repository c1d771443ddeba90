#pragma once

#include "app/registry/web_chrome/chrome_page_kind.h"

#include <QUrl>
#include <QWebEnginePage>

// Which engine feature a page of the program's may use. The chrome's pages use none; the
// intercom's media page, on its own origin alone, captures the microphone. Nothing else is ever
// granted: not the camera, not the screen, not to any other origin.
namespace rarade {

inline bool chromeGrants(ChromePageKind kind, const QUrl &origin, QWebEnginePage::Feature feature)
{
    if (kind != ChromePageKind::Media || feature != QWebEnginePage::MediaAudioCapture) {
        return false;
    }
    const QUrl own = chromeMediaOrigin();
    return origin.scheme() == own.scheme() && origin.host() == own.host() && origin.port(443) == 443
        && origin.userInfo().isEmpty() && (origin.path().isEmpty() || origin.path() == u"/")
        && !origin.hasQuery() && !origin.hasFragment();
}

} // namespace rarade
