#pragma once

#include "app/core/json.h"

#include <QString>

// The short texts the library's pages build from a record's fields.
namespace rarade::templates {

// A member as it is shown: a text as it is, a number in decimal, anything else empty.
QString shownValue(const Json &record, std::string_view key);

} // namespace rarade::templates
