#pragma once

#include "app/core/json.h"

#include <QDateTime>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

// The platform's announcements as the feed and the owner's list carry them: a bulletin's identity
// (one revision of it), the vault key its dismissal is kept under, and which of the bulletins in
// force the overlay draws.
class QWidget;

namespace rarade {

class ApiClient;

namespace bulletins {

inline constexpr char feedPath[] = "/platform/control/feed";
inline constexpr char listPath[] = "/platform/control/bulletins";
inline constexpr char dismissedValue[] = "dismissed";

// "id:revision": a dismissal holds for that revision alone.
QString identity(const Json &bulletin);
// The dismissal key of this user on the client's server and office for a bulletin's identity.
QString dismissalKey(const ApiClient &api, const QString &userId, const QString &identity);
// "expires_at" read as an instant; without a zone it is local time. Null when missing or unreadable.
std::optional<QDateTime> expiry(const Json &bulletin);
// The feed's "items": the objects in feed order (missing or null: none). Throws FormatError when
// "items" is another kind of value or the answer is no object.
std::vector<Json> feedItems(const Json &answer);

// The first bulletin of placement among those in force at now and not dismissed.
std::optional<Json> shown(const std::vector<Json> &bulletins, const QSet<QString> &dismissed,
    const QDateTime &now, const char *placement);

// Server text keeps the direction it is written in, whatever the face around it.
void ownDirection(QWidget *widget, const QString &text);

} // namespace bulletins
} // namespace rarade
