#pragma once

#include "app/net/api/api_failure.h"
#include "app/ui/strings.h"

#include <QString>

// One user text for a failed server call, in the user's language, from the failure's message key,
// its code or its HTTP status; and the variants for the sign-in form and for opening a document.
namespace rarade::forms {

QString failureText(const Strings &strings, const ApiFailure &failure);
// A 422 names the rejected sign-in fields; other failures read as failureText. A well-formed trace
// id adds a reference line.
QString loginFailureText(const Strings &strings, const ApiFailure &failure);
// The document codes come first (a message key does not win here); then failureText; then the
// reference line.
QString documentPreviewFailureText(const Strings &strings, const ApiFailure &failure);

} // namespace rarade::forms
