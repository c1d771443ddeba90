#pragma once

#include "app/core/json.h"
#include "app/core/url.h"
#include "app/ui/forms/form_field.h"

#include <QString>

// What the governance flows share about their forms and answers: the fields they ask, a value of a
// submitted form and the check of a typed authenticator code.
namespace rarade {
class ApiFailure;
}

namespace rarade::governance {

// The submitted value under key; empty when the form left it out.
QString valueOf(const url::QueryItems &values, const char *key);

// The refusal of a value the client checks itself: "validateInput" (422), told in the form.
ApiFailure invalidInput();

// Refuses with invalidInput() anything but six ASCII digits: an obscured field is not trimmed, and
// Arabic-Indic digits are not what an authenticator shows.
void requireAuthenticatorCode(const QString &code);

// A required field typed like a password.
FieldSpec secretField(const char *key, const char *label);

// An answer that is no object cannot be read as a record: ApiFailure "invalid_response".
Json recordOf(Json answer);

} // namespace rarade::governance
