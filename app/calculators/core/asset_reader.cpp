/*
 * Opens a bundled Qt resource and returns all its bytes, reporting a missing one as ENOENT.
 */
#include "app/calculators/core/asset_reader.h"

#include <QFile>

#include <cerrno>

namespace rarade {

Task<QByteArray> readShippedAsset(QString assetPath)
{
    QFile file(QStringLiteral(":/") + assetPath);
    if (!file.open(QIODevice::ReadOnly)) {
        throw FileSystemError("Asset missing", assetPath, ENOENT);
    }
    co_return file.readAll();
}

} // namespace rarade
