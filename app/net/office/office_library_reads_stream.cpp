/*
 * Obtains a short-lived direct address for a library PDF and appends the page to open as a
 * fragment. HTTP clients do not send fragments to the server, so the signed part of the address is
 * unaffected.
 */
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>

namespace rarade {

Task<QByteArray> ApiClient::oracleLibraryStream(QString path, qint64 page)
{
    static const QRegularExpression filePath(QStringLiteral("^/zeziv/collected-library/[^/?#]{1,160}/file$"));
    // Tested before the descriptor is requested, so a refused path or page causes no traffic. The
    // path must have a single segment between the library and "file".
    if (!oracleDirectDownloads_ || !filePath.match(path).hasMatch() || page < 1) {
        throw ApiFailure::invalidResponse();
    }
    const RequestGuard guard = requestGuard();
    const GetOptions options { .query = url::QueryItems {
                                   { QStringLiteral("path"), path },
                                   { QStringLiteral("stream"), QStringLiteral("true") },
                               } };
    auto descriptor = co_await get(QStringLiteral("/storage/direct-download"), options);
    guard.check();
    if (!descriptor.is_object()) {
        throw ApiFailure::invalidResponse();
    }
    (void)validateOracleDescriptor(path, descriptor, library::maxFileBytes);
    const Json *stream = json::find(descriptor, "stream");
    const auto expiresIn = json::integer(descriptor, "expires_in");
    // stream must be the JSON value true, not a text. A lifetime outside 1 to 120 is refused just
    // like a missing one.
    if (!stream || !stream->is_boolean() || !stream->get<bool>()
        || json::text(descriptor, "media_type") != QStringLiteral("application/pdf") || !expiresIn
        || *expiresIn < 1 || *expiresIn > 120) {
        throw ApiFailure::invalidResponse();
    }
    // The address exactly as the server signed it; the check above accepted this text.
    co_return json::text(descriptor, "url").value_or(QString()).toUtf8()
        + "#page=" + QByteArray::number(page);
}

} // namespace rarade
