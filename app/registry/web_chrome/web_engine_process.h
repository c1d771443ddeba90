#pragma once

#include <QCoreApplication>

#include <unistd.h>

// What a program that shows the chrome's web view sets before it makes its application object:
// the web engine wants OpenGL contexts shared from the start, and cannot start its sandbox as
// root. Header only, so that the launcher, which links no layer, sets the same.
namespace rarade {

inline void prepareWebEngineProcess()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
}

} // namespace rarade
