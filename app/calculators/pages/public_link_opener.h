#pragma once

#include "app/core/task.h"

#include <QString>

#include <functional>

namespace rarade {

// Hands a public https link to the desktop; fails when the link is refused or cannot be opened.
// The calculators' default is openPublicLink.
using PublicLinkOpener = std::function<Task<>(QString link)>;

// The opener's task (openPublicLink's when the opener is empty); an opener that throws before it
// returns a task fails the task instead.
Task<> openPublicLinkThrough(PublicLinkOpener opener, QString link);

} // namespace rarade
