#pragma once

#include "app/core/json.h"

#include <QString>

// How the inheritance page's numeric fields read and show counts and the estate: text that cannot
// be read is stored as not-a-number, which fails every check of the questionnaire.
namespace rarade {

// A whole number typed into a count field, as a JSON integer, or not-a-number.
Json wholeValue(const QString &typed);
// A decimal number typed into the estate field, or not-a-number.
Json decimalValue(const QString &typed);
// A finite number in its plain decimal form (72000, 0.001, 555358830965.857); empty for anything else.
QString plainNumber(const Json *value);
QString plainNumber(double value);

} // namespace rarade
