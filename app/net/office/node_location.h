#pragma once

#include "app/core/json.h"
#include "app/net/office/office_trust.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Where an office's node on the office network is and how it proves it belongs to the office. The
// node's address follows from the office's UUID alone ("https://rarade-<32 hex>.local:8443"), so
// nothing found on the network can move it; the node then shows a continuity grant: a payload
// signed with the office trust key that names the office, the node's origin, the node's id and the
// office's public origin.
namespace rarade::node {

inline constexpr quint16 defaultNodePort = 8443;
inline constexpr char continuityIdentityPath[] = "/api/v1/continuity/identity";
inline constexpr char continuitySignatureContext[] = "RARADE_OFFICE_CONTINUITY_V1";

// The office UUID (lower case, hyphenated) of a server address: the last segment of a canonical
// office address on the platform's endpoint, or the 32 digits of a public office host name
// ("rarade-" + 32 lower-case hex + "." + zone, port 443, no path) regrouped 8-4-4-4-12. Nothing for
// any other address (a LAN or loopback server has no node in front of it).
std::optional<QString> officeIdOf(const QString &server, const OfficeTrustSettings &trust);

// "https://rarade-<32 hex>.local:<port>" of the office; no path.
QString nodeOrigin(const QString &officeId, quint16 port = defaultNodePort);
// "https://rarade-<32 hex>.<zone>": the office's address on the internet, as the grant names it.
QString publicOrigin(const QString &officeId, const OfficeTrustSettings &trust);

// The bytes the office signs: the context text, one zero byte, the payload's canonical JSON.
// Throws FormatError for a payload that has no canonical form (a non-integer number).
QByteArray continuityMessage(const Json &payload);

// True when the continuity identity document (the node's answer at continuityIdentityPath) carries
// a grant signed with the trust key whose payload names this office, this node origin, the
// document's own node id and the office's public origin, and the document's role is "local".
bool continuityGrantHolds(const Json &document, const QString &officeId, const QString &nodeOrigin,
    const OfficeTrustSettings &trust);

} // namespace rarade::node
