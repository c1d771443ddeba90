#include "app/native/public_link.h"

#include <QDesktopServices>

namespace rarade {

LinkOpener desktopLinkOpener()
{
    return [](const QUrl &url) { return QDesktopServices::openUrl(url); };
}

QUrl checkedPublicLink(const QString &link)
{
    const QUrl url(link, QUrl::StrictMode);
    // QUrl writes the scheme back in lower case. User info would let a link pose as another host
    // ("https://bank.om@elsewhere/").
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()
        || !url.userInfo().isEmpty()) {
        throw PublicLinkRefused();
    }
    return url;
}

Task<> openPublicLink(QString link, LinkOpener opener)
{
    const QUrl url = checkedPublicLink(link);
    const LinkOpener open = opener ? std::move(opener) : desktopLinkOpener();
    if (!open(url)) {
        throw LinkHandlerFailed();
    }
    co_return;
}

} // namespace rarade
