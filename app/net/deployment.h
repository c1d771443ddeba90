#pragma once

// The values that tie a build to one deployment of the platform. They come from the build's options
// of the same names (the top-level CMakeLists.txt), which CMake writes into deployment_values.h from
// deployment_values.h.in; this header is their only reader. The defaults are placeholders, so a
// build made with them verifies no real office.

#include "app/net/deployment_values.h"

namespace rarade {

// The office trust key: the Ed25519 public key (32 bytes, standard base64) that checks the signed
// office identity, the node's public profile and the node's continuity grant. The default's private
// half was never kept, so nothing verifies under it.
inline constexpr char builtInOfficeTrustKey[] = RARADE_OFFICE_TRUST_KEY;
// The host of the platform's public API endpoint (always port 443).
inline constexpr char builtInPlatformApiHost[] = RARADE_PLATFORM_API_HOST;
// The DNS zone of the offices' public host names ("rarade-" + 32 hex digits + "." + zone).
inline constexpr char builtInOfficeZone[] = RARADE_OFFICE_ZONE;
// The host of the platform's object storage (always port 443).
inline constexpr char builtInObjectStorageHost[] = RARADE_OBJECT_STORAGE_HOST;
// The secondary object-storage host, which direct uploads use while oracleDirectUploads is off.
inline constexpr char builtInSecondaryStorageHost[] = RARADE_SECONDARY_STORAGE_HOST;

} // namespace rarade
