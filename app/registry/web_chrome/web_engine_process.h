#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QList>

#include <unistd.h>

// What a program that shows the chrome's web view sets before it makes its application object:
// the web engine wants OpenGL contexts shared from the start, cannot start its sandbox as root, and
// is told its flags through the environment. Header only, so that the launcher, which links no layer, sets
// the same.
namespace rarade {

// The engine's flags with the feature that hides local addresses behind ".local" names turned off,
// keeping every other flag: the intercom sends only host candidates, which would otherwise carry
// names that need multicast to resolve. The engine reads one --disable-features, so the feature
// joins the list already given.
inline QByteArray withLocalIpsShown(const QByteArray &flags)
{
    const QByteArray feature = "WebRtcHideLocalIpsWithMdns";
    const QByteArray disable = "--disable-features=";
    QList<QByteArray> parts = flags.simplified().split(' ');
    parts.removeAll(QByteArray());
    for (QByteArray &part : parts) {
        if (part.startsWith(disable)) {
            const QByteArray list = part.mid(disable.size());
            if (!list.split(',').contains(feature)) {
                part = disable + (list.isEmpty() ? feature : list + ',' + feature);
            }
            return parts.join(' ');
        }
    }
    parts.append(disable + feature);
    return parts.join(' ');
}

inline void prepareWebEngineProcess()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", withLocalIpsShown(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")));
}

} // namespace rarade
