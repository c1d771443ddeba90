/*
 * Supplies the answers given when no office node takes part: lookups and sends end with an empty
 * optional, while intercom and pinWrite throw LocalWriteUnavailable. The CoreWriteRecord accessors
 * read the journal metadata on each call and keep no copy.
 */
#include "app/net/api/client_seams.h"
#include "app/net/api/core_write_outbox.h"
#include "app/net/office/office_library_router.h"

#include <nlohmann/json.hpp>

namespace rarade {

Task<bool> NeverDueResumption::resumeSavedSession()
{
    co_return false;
}

Task<std::optional<NodeResponse>> NullOfficeLibraryRouter::get(
    QString, QString, QString, HttpHeaders, GetOptions)
{
    co_return std::nullopt;
}

Task<std::optional<NodeResponse>> NullOfficeLibraryRouter::mutate(
    QString, QString, QString, QString, HttpHeaders, QByteArray)
{
    co_return std::nullopt;
}

Task<NodeResponse> NullOfficeLibraryRouter::intercom(
    QString, QString, QString, QString, HttpHeaders, QByteArray, std::optional<url::QueryItems>)
{
    // The co_return below is never reached, but it makes this function a coroutine, so the
    // exception goes through the task's promise instead of leaving the call itself.
    throw LocalWriteUnavailable();
    co_return NodeResponse {};
}

Task<std::optional<QUrl>> OfficeLibraryRouter::locate(QString, QString, HttpHeaders)
{
    co_return std::nullopt;
}

Task<std::optional<Json>> OfficeLibraryRouter::status(QString, QString, HttpHeaders)
{
    co_return std::nullopt;
}

void OfficeLibraryRouter::retryReadDiscovery(QString, QString, HttpHeaders) { }

void OfficeLibraryRouter::pinWrite(QString, QString, QString, QString, HttpHeaders, QUrl)
{
    // No node can be this office's node here.
    throw LocalWriteUnavailable();
}

// An empty result does not send the file to the server: sendJournalledUpload turns it into
// LocalWriteUnavailable.
Task<std::optional<NodeResponse>> OfficeLibraryRouter::uploadDocument(
    QString, QString, QString, HttpHeaders, QString, QByteArray, QMap<QString, QString>)
{
    co_return std::nullopt;
}

Task<std::optional<NodeResponse>> OfficeLibraryRouter::resumeSession(QString, QString, HttpHeaders, QString)
{
    co_return std::nullopt;
}

QString CoreWriteRecord::operation() const
{
    return json::text(*metadata, "operation").value_or(QString());
}

// A missing route reads as empty text, which is neither "cloud" nor "local", so
// sendJournalledUpload rejects the record.
QString CoreWriteRecord::route() const
{
    return json::text(*metadata, "route").value_or(QString());
}

// Stays optional because a "local" record without an origin must be told apart and refused.
std::optional<QString> CoreWriteRecord::origin() const
{
    return json::text(*metadata, "origin");
}

} // namespace rarade
