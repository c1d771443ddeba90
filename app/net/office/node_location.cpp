/*
 * Converts between an office's UUID and its addresses, and checks the signed grant that ties a
 * node to an office. The UUID read from a server address feeds both origin builders, and the grant
 * check compares the payload with the node origin its caller passes and the public origin built
 * here. The bytes to verify are rebuilt from the received payload, so they must match the signer's
 * exactly.
 */
#include "app/net/office/node_location.h"

#include "app/core/errors.h"
#include "app/net/session/office_identity.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>
#include <QUrl>

namespace rarade::node {

namespace {

QString digitsOf(const QString &officeId)
{
    return QString(officeId).remove(QLatin1Char('-'));
}

} // namespace

std::optional<QString> officeIdOf(const QString &server, const OfficeTrustSettings &trust)
{
    const QUrl url(server, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || !url.userInfo().isEmpty()
        || url.hasQuery() || url.hasFragment()) {
        return std::nullopt;
    }
    // The canonical form is tried first because its UUID sits in the path, which the port and path
    // test below would refuse.
    if (isCanonicalServerOfficeUri(server, trust)) {
        return url.path(QUrl::FullyEncoded).section(QLatin1Char('/'), -1);
    }
    const QString path = url.path(QUrl::FullyEncoded);
    if (url.port(443) != 443 || (!path.isEmpty() && path != QLatin1String("/"))) {
        return std::nullopt;
    }
    static const QRegularExpression publicHost(
        QRegularExpression::anchoredPattern(QStringLiteral("rarade-([0-9a-f]{32})\\.(.+)")));
    const auto match = publicHost.match(url.host());
    if (!match.hasMatch() || match.captured(2) != trust.officeZone) {
        return std::nullopt;
    }
    const QString digits = match.captured(1);
    // The all-zero UUID names no office.
    if (digits == QString(32, QLatin1Char('0'))) {
        return std::nullopt;
    }
    // For example, 0123456789abcdef0123456789abcdef becomes 01234567-89ab-cdef-0123-456789abcdef.
    return digits.left(8) + QLatin1Char('-') + digits.mid(8, 4) + QLatin1Char('-') + digits.mid(12, 4)
        + QLatin1Char('-') + digits.mid(16, 4) + QLatin1Char('-') + digits.mid(20);
}

QString nodeOrigin(const QString &officeId, quint16 port)
{
    return QStringLiteral("https://rarade-") + digitsOf(officeId) + QStringLiteral(".local:")
        + QString::number(port);
}

QString publicOrigin(const QString &officeId, const OfficeTrustSettings &trust)
{
    return QStringLiteral("https://rarade-") + digitsOf(officeId) + QLatin1Char('.') + trust.officeZone;
}

QByteArray continuityMessage(const Json &payload)
{
    QByteArray message(continuitySignatureContext);
    // Appended as a char, since an empty C string would add no byte.
    message.append('\0');
    message.append(json::canonical(payload));
    return message;
}

bool continuityGrantHolds(
    const Json &document, const QString &officeId, const QString &origin, const OfficeTrustSettings &trust)
{
    const Json *grant = json::find(document, "grant");
    const Json *payload = grant ? json::find(*grant, "payload") : nullptr;
    if (!document.is_object() || !grant || !grant->is_object() || !payload || !payload->is_object()) {
        return false;
    }
    const auto signatureText = json::text(*grant, "signature");
    if (!signatureText) {
        return false;
    }
    QByteArray message;
    // A payload without a canonical form cannot have been signed, so it is an ordinary refusal and
    // not an exception for the caller.
    try {
        message = continuityMessage(*payload);
    } catch (const FormatError &) {
        return false;
    }
    if (!signedWithOfficeTrustKey(trust.officeTrustKey, *signatureText, message)) {
        return false;
    }
    // The document's node id lies outside the signed payload; equality with the signed
    // local_node_id binds it to the grant. Both pointers are tested before they are read, and a
    // missing text field compares unequal.
    const Json *nodeId = json::find(document, "node_id");
    const Json *localNodeId = json::find(*payload, "local_node_id");
    return json::integer(*payload, "schema") == 1 && json::text(*payload, "office_id") == officeId
        && json::text(*payload, "local_origin") == origin
        && json::text(document, "role") == QLatin1String("local") && nodeId && localNodeId
        && *nodeId == *localNodeId && json::text(*payload, "cloud_origin") == publicOrigin(officeId, trust);
}

} // namespace rarade::node
