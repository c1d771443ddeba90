#pragma once

#include <QString>

// What this desktop build has of push delivery: the check of a push event's id. Nothing here
// receives push messages; the shell opens an event by its id and shows its alert through direct
// calls. The start-up registration, the permission offer and the session binding of a phone build
// have no work to do on a desktop and are left out.
namespace rarade {

// Exactly 64 lower-case hex digits, the whole text: only such an id may go into a request path.
bool validPushEvent(const QString &id);

} // namespace rarade
