#pragma once

#include <QHostAddress>
#include <QStringView>

// The two tests that decide which hosts the office's own trust applies to: a managed office node
// name, and an address that may be an office peer on the office network.
namespace rarade {

// "rarade-" + 32 lower-case hexadecimal digits + ".local", matched whole and case-sensitively
// (host names taken from parsed addresses are already lower case).
bool managedOfficeHost(QStringView host);

// An IPv4 address in 10.0.0.0/8, 172.16.0.0/12 or 192.168.0.0/16. Everything else, IPv6 (an
// IPv4-mapped IPv6 address included), loopback and carrier-grade NAT space, is refused.
bool privateOfficePeer(const QHostAddress &address);

} // namespace rarade
