/*
 * Turns a permission code into its label key by scanning namedPermissions, where the first match
 * would win.
 */
#include "app/ui/kit/named_permissions.h"

namespace rarade {

std::optional<QString> namedPermissionLabelKey(const QString &code)
{
    for (const NamedPermission &permission : namedPermissions) {
        if (code == QLatin1String(permission.code)) {
            return QString::fromLatin1(permission.labelKey);
        }
    }
    return std::nullopt;
}

} // namespace rarade
