#pragma once

#include "app/core/json.h"
#include "app/core/url.h"

// The body the office's decision and cancel forms send.
namespace rarade {

// The form's values as one JSON object of texts, in the form's order; a later value of a repeated
// name wins.
Json formBody(const url::QueryItems &values);

} // namespace rarade
