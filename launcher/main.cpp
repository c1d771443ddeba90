#include "launcher/launcher_run.h"

#include <QCoreApplication>

#include <cstdlib>

#include <unistd.h>

int main(int argc, char **argv)
{
    using namespace rarade::launcher;
    // The desktop chrome's web engine wants OpenGL contexts shared from the start, and cannot start
    // its sandbox as root.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    LauncherSeams seams;
    seams.folders = systemIdentityFolders();
    seams.report = std::getenv(reportVariable) != nullptr;
    return runLauncher(argc, argv, std::move(seams));
}
