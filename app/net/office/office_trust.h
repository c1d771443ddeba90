#pragma once

#include "app/net/deployment.h"

#include <QString>

// The build's settings that name the platform and the key it signs with. Production uses
// OfficeTrustSettings::builtIn(); tests and other builds hand their own value to everything that
// checks an office (the signed identity, the TLS bootstrap, the router). Never read from the
// environment.
namespace rarade {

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
