#pragma once

#include <QString>

// The build's settings that name the platform and the key it signs with. Production uses
// OfficeTrustSettings::builtIn(); tests and other builds hand their own value to everything that
// checks an office (the signed identity, the TLS bootstrap, the router). Never read from the
// environment.
namespace rarade {

// The office trust key: the Ed25519 public key (32 bytes, standard base64) that checks the signed
// office identity, the node's public profile and the node's continuity grant. No value was given
// for it: this is a placeholder whose private half was never kept, so nothing verifies until the
// platform's real key is set here at release.
inline constexpr char builtInOfficeTrustKey[] = "sO1QvJIVoOI64Ed5DbOb9smkE/8dbk/47DJSzx3FnyA=";
// The host of the platform's public API endpoint (always port 443).
inline constexpr char builtInPlatformApiHost[] = "api.rarade.om";
// The DNS zone of the offices' public host names ("rarade-" + 32 hex digits + "." + zone).
inline constexpr char builtInOfficeZone[] = "offices.rarade.om";

struct OfficeTrustSettings {
    QString officeTrustKey;
    QString platformApiHost; // lower case
    QString officeZone; // lower case

    static OfficeTrustSettings builtIn()
    {
        return { QString::fromLatin1(builtInOfficeTrustKey), QString::fromLatin1(builtInPlatformApiHost),
            QString::fromLatin1(builtInOfficeZone) };
    }
};

} // namespace rarade
