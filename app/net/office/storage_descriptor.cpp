/*
 * Decides whether a storage descriptor fits the API path it was given for and the caller's own
 * scope. The path predicates sort the API paths, and checkStorageDescriptor then compares address,
 * object name, kind, office, size, digest and headers before it returns them as a StorageObject.
 * delegatedSupportOffice checks a support descriptor against the caller's identity and the path,
 * and yields the office it names. No value is repaired or defaulted into validity: the first
 * mismatch throws.
 */
#include "app/net/office/storage_descriptor.h"

#include "app/core/errors.h"
#include "app/net/api/api_failure.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>

namespace rarade {

namespace {

// The closing slash of both prefixes matters: without it a sibling directory whose name merely
// begins the same way would pass startsWith.
const QString libraryPrefix = QStringLiteral("/rarade-legal-library/platform/zeziv-library/");
const QString officePrefix = QStringLiteral("/rarade-legal-documents/offices/");

// hasMatch is also true for a match inside the text, so every pattern given here must bring its
// own ^ and $.
bool matches(const QRegularExpression &pattern, const QString &text)
{
    return pattern.match(text).hasMatch();
}

// Lower-case digits only: the same identifier in capitals is refused.
const QRegularExpression &uuidPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^[a-f0-9]{8}-[a-f0-9]{4}-[a-f0-9]{4}-[a-f0-9]{4}-[a-f0-9]{12}$"));
    return pattern;
}

bool isDigest(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[a-f0-9]{64}$"));
    return matches(pattern, text);
}

// One failure for all refusals, so the caller does not learn which check failed. As it never
// returns, the code after a check may rely on the optionals it tested.
[[noreturn]] void refuse()
{
    throw ApiFailure::invalidResponse();
}

// Expects a name already in lower case, since header names may come in any case.
bool isCustomerKeyHeader(const QString &lowerName)
{
    return lowerName == u"x-amz-server-side-encryption-customer-algorithm"
        || lowerName == u"x-amz-server-side-encryption-customer-key"
        || lowerName == u"x-amz-server-side-encryption-customer-key-md5";
}

} // namespace

// A path of its own: the document pattern of isDirectDownloadPath covers content, versioned
// content and preview, but not the display image.
bool isDisplayImagePath(const QString &path)
{
    static const QRegularExpression pattern(QStringLiteral("^/documents/[a-f0-9-]{36}/display-image$"));
    return matches(pattern, path);
}

bool isDirectDownloadPath(const QString &path)
{
    // Identifiers are tested only for length and alphabet here. "versions/3/content" passes and
    // "versions/0/content" does not, as a version starts with 1 to 9. A library entry may have any
    // name without a slash, "?" or "#".
    static const QRegularExpression patterns[] = {
        QRegularExpression(QStringLiteral("^/manual-word-templates/[a-f0-9-]{36}/content$")),
        QRegularExpression(QStringLiteral("^/(administration/credentials/[a-f0-9-]{36}/attachment|support/"
                                          "attachments/[a-f0-9-]{36}/content)$")),
        QRegularExpression(
            QStringLiteral("^/documents/[a-f0-9-]{36}/((versions/[1-9][0-9]*/)?content|preview)$")),
        QRegularExpression(QStringLiteral("^/daily-bag/attachments/[a-f0-9-]{36}/content$")),
        QRegularExpression(QStringLiteral("^/document-intelligence/sources/[a-f0-9-]{36}/"
                                          "(original-content|word-versions/[a-f0-9-]{36}/content)$")),
        QRegularExpression(QStringLiteral("^/document-intelligence/artifacts/[a-f0-9-]{36}/content$")),
        QRegularExpression(QStringLiteral("^/zeziv/collected-library/[^/?#]+/(file|cover)$")),
    };
    for (const QRegularExpression &pattern : patterns) {
        if (matches(pattern, path)) {
            return true;
        }
    }
    return false;
}

// Wider than the library pattern above: every path under this prefix is held to the library rules
// in checkStorageDescriptor, whatever follows it.
bool isLibraryPath(const QString &path)
{
    return path.startsWith(u"/zeziv/collected-library/");
}

StorageObject checkStorageDescriptor(
    const QString &path, const Json &descriptor, const StorageDescriptorScope &scope)
{
    const bool library = isLibraryPath(path);
    const QString urlText = json::text(descriptor, "url").value_or(QString());

    // The bytes are kept beside the parsed address because a pre-signed address may stop verifying
    // once its escapes are rewritten.
    const QByteArray encoded = urlText.toUtf8();
    const QUrl url = QUrl::fromEncoded(encoded, QUrl::StrictMode);
    // port() is -1 only when no port is written, so even an explicit ":443" is refused.
    if (urlText.isEmpty() || !url.isValid() || url.scheme() != u"https" || url.port() != -1
        || url.host(QUrl::FullyEncoded) != scope.storageHost || !url.userInfo().isEmpty() || url.hasFragment()
        || encoded.contains('#')) {
        refuse();
    }

    // Left encoded, so that an escaped slash stays "%2F" and fails the name patterns instead of
    // turning into a path separator.
    const QString objectPath = url.path(QUrl::FullyEncoded);
    if (library) {
        // Only source files may have a free extension of one to eight characters, such as ".pdf",
        // or none at all; the other areas fix theirs.
        static const QRegularExpression rest(
            QStringLiteral("^(?:(corpus|principles-corpus)/content/[a-f0-9]{64}\\.(bin|png)|legacy-v1/"
                           "content/[a-f0-9]{64}\\.bin"
                           "|source-files/[a-f0-9]{64}(?:\\.[a-z0-9]{1,8})?)$"));
        if (!objectPath.startsWith(libraryPrefix) || !matches(rest, objectPath.mid(libraryPrefix.size()))) {
            refuse();
        }
    } else {
        static const QRegularExpression rest(QStringLiteral("^[a-f0-9]{32}\\.bin$"));
        const QString prefix = officePrefix + scope.officeId + QStringLiteral("/live/");
        // An empty office would make the prefix end in "offices//live/", so it is refused before
        // the comparison.
        if (scope.officeId.isEmpty() || !objectPath.startsWith(prefix)
            || !matches(rest, objectPath.mid(prefix.size()))) {
            refuse();
        }
    }

    // The expected kind comes from the path and the scope, never from the descriptor, which only
    // has to agree. For a library path the delegated flag has no effect.
    const QString kind = library ? QStringLiteral("library")
        : scope.delegated        ? QStringLiteral("delegated_support")
                                 : QStringLiteral("office");
    if (json::text(descriptor, "kind") != kind) {
        refuse();
    }
    // The address already lies in the office's area; the descriptor's own statement must name the
    // same office. A library descriptor needs none.
    if (!library && (scope.officeId.isEmpty() || json::text(descriptor, "office_id") != scope.officeId)) {
        refuse();
    }
    const auto size = json::integer(descriptor, "size");
    const qint64 bound = library ? scope.maxLibraryBytes : kMaxOfficeObjectBytes;
    if (!size || *size < 1 || *size > bound) {
        refuse();
    }
    const auto sha256 = json::text(descriptor, "sha256");
    if (!sha256 || !isDigest(*sha256)) {
        refuse();
    }

    const Json *headers = json::find(descriptor, "headers");
    // A missing member is treated like one of the wrong type, while an empty object is accepted.
    if (!headers || !headers->is_object()) {
        throw FormatError("Storage descriptor headers are not an object");
    }
    StorageObject object { url, encoded, *size, *sha256, {} };
    for (auto it = headers->begin(); it != headers->end(); ++it) {
        const QString name = json::fromStd(it.key());
        const auto value = json::asText(it.value());
        if (!isCustomerKeyHeader(name.toLower()) || !value) {
            refuse();
        }
        // The name keeps the server's spelling; lower case served only the comparison.
        object.headers.add(name.toUtf8(), value->toUtf8());
    }
    // Library objects are named by digest, so an address without the stated digest points to other
    // content.
    if (library && (!object.headers.isEmpty() || !objectPath.contains(*sha256))) {
        refuse();
    }
    return object;
}

QString delegatedSupportOffice(
    const QString &path, const Json &descriptor, bool upload, const DelegatedSupportScope &scope)
{
    if (!scope.directAllowed || !scope.platformOwner) {
        refuse();
    }
    const QUrl server(scope.server, QUrl::StrictMode);
    const bool platformEndpoint = server.isValid() && server.scheme() == u"https" && server.port() == -1
        && server.host() == scope.platformApiHost;
    const bool localEndpoint = server.isValid() && server.scheme() == u"http" && server.host() == u"127.0.0.1"
        && server.port() != -1;
    if (!platformEndpoint && !localEndpoint) {
        refuse();
    }
    if (scope.directUserId.isEmpty() || !matches(uuidPattern(), scope.directOfficeId)) {
        refuse();
    }
    static const QRegularExpression uploadPath(
        QStringLiteral("^/support/tickets/([a-f0-9-]{36})/attachments$"));
    static const QRegularExpression downloadPath(
        QStringLiteral("^/support/attachments/([a-f0-9-]{36})/content$"));
    // The captured identifier is the ticket for an upload and the attachment for a download.
    const QRegularExpressionMatch match = (upload ? uploadPath : downloadPath).match(path);
    if (!match.hasMatch()) {
        refuse();
    }
    const auto officeId = json::text(descriptor, "office_id");
    // principal_office_id must be the caller's own office. office_id is the one returned, and it
    // may differ from the caller's, so only its form is checked.
    if (json::text(descriptor, "kind") != QStringLiteral("delegated_support")
        || json::text(descriptor, "principal_office_id") != scope.directOfficeId || !officeId
        || !matches(uuidPattern(), *officeId)) {
        refuse();
    }
    const auto ticketId = json::text(descriptor, "ticket_id");
    const auto captured = json::text(descriptor, upload ? "ticket_id" : "attachment_id");
    // A download compares the attachment with the path and still needs a well-formed ticket. For
    // an upload both tests fall on the ticket, so the looser pattern of the path is tightened
    // here.
    if (captured != match.captured(1) || !ticketId || !matches(uuidPattern(), *ticketId)) {
        refuse();
    }
    return *officeId;
}

} // namespace rarade
