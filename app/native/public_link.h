#pragma once

#include "app/core/errors.h"
#include "app/core/task.h"

#include <QString>
#include <QUrl>

#include <functional>

// The application's one gate for links that leave it: only a public https address reaches the
// desktop's default handler for links.
namespace rarade {

// The link is not a public https address.
class PublicLinkRefused : public FormatError {
public:
    PublicLinkRefused()
        : FormatError("Public HTTPS link required")
    {
    }
};

// The desktop had no program for the link, or could not start it.
class LinkHandlerFailed : public StateError {
public:
    LinkHandlerFailed()
        : StateError("The link could not be opened")
    {
    }
};

// Hands a parsed address to the desktop; false when nothing was started.
using LinkOpener = std::function<bool(const QUrl &)>;

// The desktop's default handler for links (QDesktopServices::openUrl).
LinkOpener desktopLinkOpener();

// The address when the text parses strictly as an https address (scheme in any case, given back in
// lower case) with a host and no user information; otherwise PublicLinkRefused.
QUrl checkedPublicLink(const QString &link);

// Opens the link through opener (the desktop's when empty); refuses it before anything is started,
// and fails with LinkHandlerFailed when the opener reports that nothing was started. Does not wait
// for the page.
Task<> openPublicLink(QString link, LinkOpener opener = {});

} // namespace rarade
