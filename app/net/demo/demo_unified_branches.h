#pragma once

#include "app/core/json.h"

#include <QString>
#include <QUrl>

#include <optional>

// What the demo office's two linked branches share with it: a few cases, clients, hearings and
// approved finance records, each from its branch, and no open complaint.
namespace rarade::demo {

// The answer of a read at path (under "/api/v1") with url's query; none for a path that is not one.
std::optional<Json> unifiedBranchesAnswer(const QString &path, const QUrl &url);

} // namespace rarade::demo
