#pragma once

#include "app/ui/strings.h"

#include <QString>

// The text a view shows for the state of a followed Word document. The states themselves belong to
// the autosave manager; only their words live here, in the catalog.
namespace rarade {

// The catalog key of a state; empty for a state that has no text.
QString wordAutoSaveStateKey(const QString &state);
// The state's text; the saved state names its version.
QString wordAutoSaveStateText(const Strings &strings, const QString &state, qint64 version);

} // namespace rarade
