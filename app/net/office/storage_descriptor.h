#pragma once

#include "app/core/json.h"
#include "app/net/deployment.h"
#include "app/net/http/http.h"

#include <QString>
#include <QUrl>

// The checks of a storage descriptor, the server's pre-signed description of one object in the
// platform's object storage, and the API paths whose bytes may come from there.
namespace rarade {

inline constexpr qint64 kMaxLibraryObjectBytes = 134'217'728;
inline constexpr qint64 kMaxOfficeObjectBytes = 20'971'520;

// A document's display image.
bool isDisplayImagePath(const QString &path);
// The paths that may go straight to object storage when direct downloads are on.
bool isDirectDownloadPath(const QString &path);
bool isLibraryPath(const QString &path);

// What a descriptor is checked against besides itself.
struct StorageDescriptorScope {
    QString storageHost = QString::fromLatin1(builtInObjectStorageHost);
    // The office whose area must hold an office object: the delegated office when delegated, else
    // the bound direct office identifier (may be empty, which refuses every office object).
    QString officeId;
    bool delegated = false;
    qint64 maxLibraryBytes = kMaxLibraryObjectBytes;
};

// A checked descriptor: the object's address, size, digest and the headers every read sends.
struct StorageObject {
    QUrl url;
    QByteArray encodedUrl; // as the server wrote it
    qint64 size = 0;
    QString sha256;
    HttpHeaders headers;
};

// Refuses with ApiFailure "invalid_response" anything but an https address of the storage host
// without port, user information or fragment, under the prefix of its kind with the object name
// of that kind, the kind the path implies, the scope's office, a size from 1 to the kind's bound,
// a 64-digit lower-case digest and only the customer-key headers (none for the library, whose
// address must hold the digest). A "headers" member that is not an object is a FormatError: the
// descriptor is malformed rather than refused.
StorageObject checkStorageDescriptor(
    const QString &path, const Json &descriptor, const StorageDescriptorScope &scope);

// The caller's side of a delegated support descriptor.
struct DelegatedSupportScope {
    bool directAllowed = false; // the flag of the mode: direct uploads or direct downloads
    bool platformOwner = false;
    QString server;
    QString platformApiHost;
    QString directUserId;
    QString directOfficeId;
};

// The office whose support attachment the descriptor names, or ApiFailure "invalid_response".
QString delegatedSupportOffice(
    const QString &path, const Json &descriptor, bool upload, const DelegatedSupportScope &scope);

} // namespace rarade
