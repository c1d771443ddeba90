#pragma once

#include "app/core/task.h"

// Whether the server still counts a recent password confirmation for this session, so that a
// sensitive action need not ask for the password again.
namespace rarade {

class AppSession;

// True only when GET "/auth/reauth-status" answers "recent" true with more than 5 seconds of
// "valid_for_seconds" left, for the same server, office, token and user as when it was asked. The
// platform owner is always counted as recent, without a request. Never fails: any failure is false.
Task<bool> hasRecentAuthentication(AppSession &session);

} // namespace rarade
