#pragma once

#include <QString>
#include <QUrl>

// The kinds of page the program's web views hold: the chrome's own pages (the desktop chrome, the
// library's catalogue), and the intercom's media page, which is never shown.
namespace rarade {

enum class ChromePageKind { Chrome, Media };

// The origin the media page is loaded under: https, so the page is a secure context, on a name no
// server has.
inline QUrl chromeMediaOrigin()
{
    return QUrl(QStringLiteral("https://intercom.invalid/"));
}

} // namespace rarade
