#pragma once

#include "app/core/json.h"

#include <QString>
#include <QUrl>

#include <optional>

// The platform owner's private library and the directory of official legal sources as the demo
// shows them: a few references and an indexed book, its pages searched by word, and reviewed
// links of Oman and the Gulf. Writes meet the demo's refusal.
namespace rarade::demo {

// The answer of a read at path (under "/api/v1") with url's query; none for a path that is neither
// a private library read nor the source directory. The retained files are served apart.
std::optional<Json> privateLibraryAnswer(const QString &path, const QUrl &url);

// Whether path is the retained file of a private reference ("/platform/private-library/<id>/file").
bool privateLibraryFile(const QString &path);

} // namespace rarade::demo
