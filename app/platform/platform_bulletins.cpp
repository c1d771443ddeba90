/*
 * Answers the overlay's questions about the feed's JSON: which bulletins it holds, which revision
 * each one is, when it runs out and which one to draw. The functions keep no state of their own.
 * feedItems() filters an answer, and shown() then combines identity() and expiry() with the
 * dismissals and the time its caller passes in.
 */
#include "app/platform/platform_bulletins.h"

#include "app/core/errors.h"
#include "app/net/api/api_client.h"

#include <nlohmann/json.hpp>

#include <QWidget>

namespace rarade::bulletins {

QString identity(const Json &bulletin)
{
    return json::fieldText(bulletin, "id") + QLatin1Char(':') + json::fieldText(bulletin, "revision");
}

QString dismissalKey(const ApiClient &api, const QString &userId, const QString &identity)
{
    // For id 7 in revision 2 the key ends in ":7:2", after server, office and user, so one user's
    // dismissal does not hide the bulletin from another. Changing this format would orphan the
    // dismissals already stored.
    return QStringLiteral("platform-bulletin:") + api.server() + QLatin1Char(':') + api.office()
        + QLatin1Char(':') + userId + QLatin1Char(':') + identity;
}

std::optional<QDateTime> expiry(const Json &bulletin)
{
    const std::optional<QString> written = json::text(bulletin, "expires_at");
    if (!written) {
        return std::nullopt;
    }
    const QDateTime at = QDateTime::fromString(*written, Qt::ISODateWithMs);
    if (!at.isValid()) {
        return std::nullopt;
    }
    return at;
}

std::vector<Json> feedItems(const Json &answer)
{
    if (!answer.is_object()) {
        throw FormatError("The announcement feed is not an object");
    }
    std::vector<Json> kept;
    const Json *items = json::find(answer, "items");
    if (!items || items->is_null()) {
        return kept;
    }
    if (!items->is_array()) {
        throw FormatError("The announcement feed's items are not a list");
    }
    for (const Json &item : *items) {
        if (item.is_object()) {
            kept.push_back(item);
        }
    }
    return kept;
}

std::optional<Json> shown(const std::vector<Json> &bulletins, const QSet<QString> &dismissed,
    const QDateTime &now, const char *placement)
{
    for (const Json &bulletin : bulletins) {
        if (json::textOr(bulletin, "placement") != QLatin1String(placement)
            || dismissed.contains(identity(bulletin))) {
            continue;
        }
        const std::optional<QDateTime> until = expiry(bulletin);
        // A bulletin without a readable expiry is not drawn at all, and one is already out of
        // force at the exact instant it expires.
        if (until && *until > now) {
            return bulletin;
        }
    }
    return std::nullopt;
}

void ownDirection(QWidget *widget, const QString &text)
{
    // Empty text counts as left-to-right.
    widget->setLayoutDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
}

} // namespace rarade::bulletins
