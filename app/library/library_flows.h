#pragma once

#include "app/core/task.h"

#include <QtGlobal>

// What the library's readers share in their flows: the step back through a paged read, and the
// await whose failure the reader tells in its own words.
namespace rarade::library {

// offset − step, held to 0 .. total.
qint64 offsetBack(qint64 offset, qint64 step, qint64 total);

// Awaits operation: false when it ran through, true when it failed (an abort passes on, since the
// reader that aborted it wants nothing more).
Task<bool> endsInFailure(Task<> operation);

} // namespace rarade::library
