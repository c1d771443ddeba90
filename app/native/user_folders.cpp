/*
 * Works out the folder paths from environment variables alone; nothing is created here.
 */
#include "app/native/user_folders.h"

#include <QDir>

namespace rarade::native {

QString userDataFolder()
{
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, since its meaning would change with the working
    // directory.
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) {
        return QDir::cleanPath(xdg);
    }
    return QDir::cleanPath(qEnvironmentVariable("HOME") + QStringLiteral("/.local/share"));
}

QString applicationDataFolder()
{
    return userDataFolder() + QLatin1Char('/') + QLatin1String(applicationFolderName);
}

} // namespace rarade::native
