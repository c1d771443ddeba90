/*
 * Turns a list of scope codes into one digest by way of a sorted JSON array.
 */
#include "app/office/technical_scope.h"

#include "app/core/json.h"
#include "app/offline/sealed_box.h"

#include <algorithm>

namespace rarade {

QString technicalScopeHash(const QStringList &scopes)
{
    // Duplicates stay: {"b","a","b"} is hashed as ["a","b","b"], not as ["a","b"].
    QStringList sorted = scopes;
    // QString's operator< compares UTF-16 code units.
    std::sort(sorted.begin(), sorted.end());
    Json list = Json::array();
    for (const QString &scope : sorted)
        list.push_back(scope.toStdString());
    return offline::sha256Hex(json::compact(list));
}

} // namespace rarade
