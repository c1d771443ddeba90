#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/net/api/core_write_route.h"
#include "app/net/office/office_library_router_paths.h"

#include <nlohmann/json.hpp>

#include <QMap>
#include <QRegularExpression>

// Document upload: the one operation through which pages send a file. While the write journal is
// bound, uploads of documents and new versions are journalled and then sent to the office node or
// the server; everything else goes to the server, directly to object storage or as a multipart POST.
namespace rarade {

namespace {

// Room for the Base64 form of the largest file in the journal body.
constexpr qint64 journalledUploadBytes = 33'554'432;

ApiFailure failure(const char *code, int status)
{
    return ApiFailure(QString::fromLatin1(code), ApiFailure::Details { .status = status });
}

ApiFailure failure(const char *code)
{
    return ApiFailure(QString::fromLatin1(code));
}

bool matches(const QString &path, const char *pattern)
{
    return QRegularExpression(QString::fromLatin1(pattern)).match(path).hasMatch();
}

// A refusal of the server for good. The context check's own 403 says nothing about the upload,
// which stays journalled for the next sign-in of the same user.
bool uploadRefused(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiFailure &api) {
        const int status = api.status().value_or(0);
        return !api.contextChanged()
            && (status == 400 || status == 403 || status == 404 || status == 413 || status == 415
                || status == 422);
    } catch (...) {
        return false;
    }
}

QMap<QString, QString> fieldTexts(const Json &fields)
{
    QMap<QString, QString> texts;
    if (fields.is_object()) {
        for (const auto &[name, value] : fields.items()) {
            texts.insert(json::fromStd(name), api::uploadFieldText(value));
        }
    }
    return texts;
}

// The answer of an upload is an object; any other value is a malformed answer.
Json answerObject(Json value)
{
    if (!value.is_object()) {
        throw FormatError("Upload answer is not an object");
    }
    return value;
}

} // namespace

void api::rethrowUploadFailure(const RequestGuard &guard, std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiFailure &) {
        throw;
    } catch (...) {
    }
    guard.check();
    std::optional<ApiFailure> offline;
    try {
        offline = ApiFailure::transport(error);
    } catch (...) {
        offline = failure("offline");
    }
    throw *offline;
}

QString api::uploadFieldText(const Json &value)
{
    if (value.is_string()) {
        return json::fromStd(value.get<std::string>());
    }
    return QString::fromUtf8(json::compact(value));
}

bool ApiClient::directPath(const QString &path) const
{
    if (path == u"/documents" || path == u"/document-intelligence/sources"
        || matches(path, "^/documents/[a-f0-9-]{36}/versions$")
        || matches(path, "^/document-intelligence/sources/[a-f0-9-]{36}/word-versions$")
        || matches(path, "^/daily-bag/(cases|tasks)/[a-f0-9-]{36}/documents$")) {
        return true;
    }
    return oracleDirectUploads_
        && (path == u"/manual-word-templates" || path == u"/document-intelligence/convert-word"
            || matches(path,
                "^/(administration/credentials/[a-f0-9-]{36}/attachment|support/tickets/[a-f0-9-]{36}/"
                "attachments)$"));
}

Task<Json> ApiClient::upload(QString fileName, QByteArray bytes, Json fields, UploadOptions options)
{
    const QString path = options.path;
    const std::optional<AbortSignal> abort = options.abort;
    throwIfAborted(abort);
    if (!coreWritesBound() || !coreWrites_ || !OfficeLibraryRouterPaths::documentUploadPath(path)) {
        co_return co_await _remoteUpload(
            std::move(fileName), std::move(bytes), std::move(fields), std::move(options.key), path, abort);
    }
    if (bytes.isEmpty() || bytes.size() > maxUploadBytes) {
        throw failure("request_too_large", 413);
    }
    const RequestContext context = _requestContext();
    const QString scope = fileWriteScope();
    const QString key = options.key ? *options.key : api::requestKey();
    // The journal's body, made straight from the file: the file is held beside it once.
    QByteArray body = CoreWriteOutbox::uploadBytes(fileName, fields, bytes);

    CoreWriteOutbox::Sender send = [this, context, fileName, bytes, fields, path, abort](
                                       CoreWriteRecord record, CoreWriteOutbox::RouteCallback saveRoute) {
        return sendJournalledUpload(
            context, fileName, bytes, fields, path, abort, std::move(record), std::move(saveRoute));
    };
    const CoreWriteOutbox::ExecuteOptions limit { .maximumBytes = journalledUploadBytes };
    const QString method = QStringLiteral("POST");
    std::exception_ptr error;
    Json answer;
    try {
        // The journal goes on with the upload for a caller that leaves; it stays pending if unsent.
        auto sent = co_await untilAborted(coreWrites_->executeCanonical(std::move(send), std::move(body),
                                              method, key, path, uploadRefused, scope, limit),
            abort);
        answer = std::move(sent);
    } catch (...) {
        error = std::current_exception();
    }
    _requireRequestContext(context);
    // The upload stays journalled; the caller that went wants nothing more of it.
    if (error) {
        throwIfAborted(abort);
    }
    if (!error) {
        if (!answer.is_object()) {
            throw failure("offline");
        }
        co_return answer;
    }
    try {
        std::rethrow_exception(error);
    } catch (const CoreWriteBodyChanged &) {
        throw failure("write_body_pending");
    } catch (const LocalWriteUncertain &) {
        throw failure("write_saved_pending");
    } catch (const LocalWriteUnavailable &) {
        throw failure("write_saved_pending");
    } catch (const ApiFailure &api) {
        if (api.code() == u"offline") {
            throw failure("write_saved_pending");
        }
        throw;
    } catch (...) {
        throw failure("local_backup_unavailable");
    }
}

Task<Json> ApiClient::sendJournalledUpload(RequestContext context, QString fileName, QByteArray bytes,
    Json fields, QString path, std::optional<AbortSignal> abort, CoreWriteRecord record,
    CoreWriteOutbox::RouteCallback saveRoute)
{
    co_await fixJournalledRoute(*this, guardOf(context), record, std::move(saveRoute));
    const QString route = record.route();
    const std::optional<QString> origin = record.origin();
    if (route == u"cloud") {
        co_return co_await _remoteUpload(std::move(fileName), std::move(bytes), std::move(fields),
            record.operation(), std::move(path), std::move(abort), true);
    }
    if (route != u"local" || !origin) {
        throw ApiFailure::invalidResponse();
    }
    HttpHeaders nodeHeaders = headers();
    nodeHeaders.set("Idempotency-Key", record.operation().toUtf8());
    localLibrary_->pinWrite(
        context.server, context.office, QStringLiteral("POST"), path, nodeHeaders, QUrl(*origin));
    auto node = co_await localLibrary_->uploadDocument(
        context.server, context.office, path, nodeHeaders, fileName, bytes, fieldTexts(fields));
    _requireRequestContext(context);
    // An upload fixed to the node never falls back to the server.
    if (!node) {
        throw LocalWriteUnavailable();
    }
    co_return co_await decodeWhole(node->status, std::move(node->body));
}

Task<Json> ApiClient::_remoteUpload(QString fileName, QByteArray bytes, Json fields,
    std::optional<QString> key, QString path, std::optional<AbortSignal> abort, bool journalled)
{
    const RequestContext context = _requestContext();
    if (path == u"/manual-word-templates" && !(directObjectStorage_ && oracleDirectUploads_)) {
        // Word templates are accepted only through object storage.
        throw failure("serviceUnavailable", 503);
    }
    if (directObjectStorage_ && directPath(path)) {
        // The direct route keeps its own pending record unless the journal keeps the file; a caller
        // that leaves stops only waiting.
        auto sent = co_await untilAborted(_directUpload(std::move(fileName), std::move(bytes),
                                              std::move(fields), std::move(path), std::move(key), journalled),
            abort);
        co_return sent;
    }
    HttpRequest request;
    request.method = "POST";
    request.url = uri(path);
    request.abort = AbortSignal::childOf(abort);
    HttpHeaders requestHeaders = headers();
    requestHeaders.set("Idempotency-Key", (key ? *key : api::requestKey()).toUtf8());
    request.headers = requestHeaders;
    auto body = std::make_shared<MultipartBody>();
    for (const auto &[name, text] : fieldTexts(fields).asKeyValueRange()) {
        body->addField(name.toUtf8(), text.toUtf8());
    }
    body->addFile("file", fileName, "application/octet-stream", std::move(bytes));
    request.body = std::shared_ptr<const MultipartBody>(std::move(body));
    const Milliseconds limit
        = path == u"/document-intelligence/convert-word" ? conversionUploadTimeout : uploadTimeout;

    std::exception_ptr error;
    Json value;
    try {
        auto answer = co_await untilAborted(exchange(std::move(request), limit), abort);
        _requireRequestContext(context);
        auto decoded = co_await decodeWhole(answer.status, std::move(answer.body));
        value = answerObject(std::move(decoded));
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        throwIfAborted(abort);
        api::rethrowUploadFailure(guardOf(context), error);
    }
    co_return value;
}

Task<Json> ApiClient::_directUpload(QString fileName, QByteArray bytes, Json fields, QString path,
    std::optional<QString> key, bool journalled)
{
    if (!directUploads_) {
        throw failure("serviceUnavailable", 503);
    }
    if (journalled && key) {
        co_return co_await directUploads_->journalledDirectUpload(*this, std::move(fileName),
            std::move(bytes), std::move(fields), std::move(path), std::move(*key));
    }
    co_return co_await directUploads_->directUpload(
        *this, std::move(fileName), std::move(bytes), std::move(fields), std::move(path), std::move(key));
}

} // namespace rarade
