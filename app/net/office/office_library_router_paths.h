#pragma once

#include <QStringView>

// Which office requests the office node may serve, as pure tests of method and API path (below
// "/api/v1", without query; matched whole and case-sensitively). The office router uses them to
// pick reads and writes for the node; the request road uses coreWritePath to decide which writes
// carry an idempotency key without being given one.
//
// They are static members of OfficeLibraryRouterPaths; the router calls them as its own path tests.
namespace rarade {

class OfficeLibraryRouterPaths {
public:
    OfficeLibraryRouterPaths() = delete;

    // Finance, HR, notification preferences and recycle-bin requests of the office domain.
    static bool officeDomainPath(QStringView method, QStringView path);
    // Writes of core office data the node accepts (officeDomainPath included).
    static bool coreWritePath(QStringView method, QStringView path);
    // Reads (GET) of core office data the node serves.
    static bool coreReadPath(QStringView path);
    // Document bytes: /documents/{H}/content, /documents/{H}/preview, /documents/{H}/versions/{n}/content.
    static bool documentContentPath(QStringView path);
    // Document uploads: "/documents" and /documents/{H}/versions.
    static bool documentUploadPath(QStringView path);
    // Intercom calls the node serves (only ever the node).
    static bool intercomPath(QStringView method, QStringView path);
};

} // namespace rarade
