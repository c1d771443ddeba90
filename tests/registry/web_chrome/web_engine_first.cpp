// Runs before the shared test main makes the application object: the web engine wants OpenGL
// contexts shared from the start, and as root its sandbox cannot start.
#include <QCoreApplication>

#include <unistd.h>

namespace {

const bool webEnginePrepared = [] {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    return true;
}();

} // namespace
