#pragma once

#include "app/core/task.h"

#include <QByteArray>
#include <QString>

#include <functional>

// Assets shipped with the application (calculator rules, worked examples) are Qt resources whose
// resource path is ":/" followed by the asset path ("assets/calculators/suite_rules.json"). Readers
// are injectable so that tests can hand in missing, broken or late assets.
namespace rarade {

using AssetReader = std::function<Task<QByteArray>(QString assetPath)>;

// The bytes of the shipped asset at assetPath; fails with FileSystemError when it is missing.
Task<QByteArray> readShippedAsset(QString assetPath);

} // namespace rarade
