#pragma once

#include <QString>

// The owner's phone as the server registers it: E.164, with the digits a user may type in Arabic.
namespace rarade {

// "+" and 8 to 15 ASCII digits, the first not 0, once Arabic digits are taken as ASCII and spaces,
// hyphens and round brackets are dropped. Nothing else is dropped (a no-break space or a direction
// mark makes the phone invalid) and no country code is guessed. Fails with ApiFailure
// "validateInput" (422).
QString normalizeOwnerPhone(const QString &text);

} // namespace rarade
