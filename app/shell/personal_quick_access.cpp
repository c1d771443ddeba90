/*
 * Turns a user's route keys into a small JSON text and back. Writing and reading pass through the
 * same filter, so a stored route that is no longer allowed is dropped when it is read. No state is
 * held and no storage is touched here: the functions only compute the key and the value.
 */
#include "app/shell/personal_quick_access.h"

#include "app/core/errors.h"

#include <nlohmann/json.hpp>

namespace rarade {

QString PersonalQuickAccess::storageKey(const QString &server, const QString &office, const QString &userId)
{
    // A JSON list keeps the parts apart: "a", "bc" and "ab", "c" would look the same if simply
    // joined.
    const Json identity = Json::array({ json::toStd(server), json::toStd(office), json::toStd(userId) });
    return QStringLiteral("desktop_quick_access_v1_")
        + QString::fromLatin1(json::compact(identity).toBase64(QByteArray::Base64UrlEncoding));
}

QStringList PersonalQuickAccess::sanitize(const Json &routes, const QStringList &allowed)
{
    QStringList out;
    if (!routes.is_array()) {
        return out;
    }
    for (const Json &route : routes) {
        // Counts the routes kept, not those read, so entries that are not text, not allowed or
        // repeated use up none of the limit.
        if (out.size() >= maxRoutes) {
            break;
        }
        const std::optional<QString> key = json::asText(route);
        if (key && allowed.contains(*key) && !out.contains(*key)) {
            out.push_back(*key);
        }
    }
    return out;
}

QStringList PersonalQuickAccess::sanitize(const QStringList &routes, const QStringList &allowed)
{
    Json list = Json::array();
    for (const QString &route : routes) {
        list.push_back(json::toStd(route));
    }
    return sanitize(list, allowed);
}

QString PersonalQuickAccess::encode(const QStringList &routes, const QStringList &allowed)
{
    Json kept = Json::array();
    for (const QString &route : sanitize(routes, allowed)) {
        kept.push_back(json::toStd(route));
    }
    Json value = Json::object();
    value["version"] = 1;
    value["routes"] = std::move(kept);
    return QString::fromUtf8(json::compact(value));
}

QStringList PersonalQuickAccess::decode(const std::optional<QString> &stored, const QStringList &allowed)
{
    if (!stored) {
        return {};
    }
    Json value;
    try {
        value = json::parse(stored->toUtf8());
    } catch (const FormatError &) {
        // A damaged value reads as no shortcuts; the next save writes a fresh one.
        return {};
    }
    const Json *routes = json::find(value, "routes");
    // The null test must stand before the use of the pointer. A version other than 1 is dropped
    // whole, even if its routes could be read.
    if (json::integer(value, "version") != 1 || routes == nullptr || !routes->is_array()) {
        return {};
    }
    return sanitize(*routes, allowed);
}

} // namespace rarade
