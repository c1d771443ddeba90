#pragma once

#include <QString>
#include <QStringList>

namespace rarade {

// The digest that binds an authenticator proof to exactly these scope codes, whatever order the
// caller lists them in: SHA-256, as 64 lower-case hexadecimal digits, of the compact JSON of a copy
// sorted by code units (not by locale, so both ends agree).
QString technicalScopeHash(const QStringList &scopes);

} // namespace rarade
