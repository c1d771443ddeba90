#pragma once

#include "app/core/json.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace rarade {

// The stored form of a user's desktop quick routes: a vault key per server, office and user, and
// a small versioned JSON value that only ever yields route keys the caller allows.
class PersonalQuickAccess {
public:
    static constexpr int maxRoutes = 12;

    // "desktop_quick_access_v1_" and the padded base64url of the JSON list [server, office, user id].
    static QString storageKey(const QString &server, const QString &office, const QString &userId);
    // The texts of `routes` that `allowed` holds, in order, each once, at most maxRoutes.
    static QStringList sanitize(const Json &routes, const QStringList &allowed);
    static QStringList sanitize(const QStringList &routes, const QStringList &allowed);
    // {"version":1,"routes":[...]} of the sanitised routes.
    static QString encode(const QStringList &routes, const QStringList &allowed);
    // The sanitised routes of a stored version-1 value; nothing stored, bad JSON or another shape
    // gives none.
    static QStringList decode(const std::optional<QString> &stored, const QStringList &allowed);
};

} // namespace rarade
