#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The fixed facts of each office module key: which list it reads, what its heading says and which
// columns its record table shows.
namespace rarade {

class Strings;

namespace modules {

// The path of the module's list read; none for "settings" and for a key that is not a module.
std::optional<QString> listPath(const QString &module);
// The modules whose lists the server sorts on request.
bool sortedRegister(const QString &module);
// The heading of the module's page.
QString title(const Strings &strings, const QString &module);
// The record table's columns of a table key, in display order; the first is the record's title.
QStringList columns(const QString &tableKey);

} // namespace modules
} // namespace rarade
