/*
 * Downloads files either whole into memory or chunk by chunk into a sink. A whole download asks
 * the office node first for document contents and display images, then goes to object storage if
 * the path and settings allow it, and otherwise to the server. Storage reads start from a
 * descriptor that is checked before its URL is used, and run as one read or block by block when
 * compressed parts are offered. Certain refusals of document contents lead to a second try through
 * storage. Each road compares the request context after its waits, and aborts or unexpected errors
 * are sorted out at the end.
 */
#include "app/native/digest.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/net/api/document_download.h"
#include "app/net/http/lossless_parts.h"
#include "app/net/http/lossless_transfer.h"
#include "app/net/office/office_library_router_paths.h"
#include "app/net/office/office_trust.h"
#include "app/net/office/storage_descriptor.h"

#include <nlohmann/json.hpp>

// ApiClient.download: the node, object storage through a checked descriptor, or the server's GET;
// every object-storage byte checked against the descriptor's size and digest and the request
// context the download began in.
namespace rarade {

namespace {

using native::sha256Hex;

using namespace std::chrono_literals;

// Applies to the head and again to each chunk, so a large transfer may take far longer than 45 s
// as long as bytes keep coming.
constexpr Milliseconds storageWait = 45s;
// Covers the whole transfer in download, but just the wait for the head in downloadStream.
constexpr Milliseconds serverWait = 45s;
// Compared between blocks, so a descriptor can grow older than this while one block is being read.
constexpr Milliseconds renewAfter = 90s;
// 20 × 1024 × 1024 bytes, the most accepted from the node for a document; an image may have 4 ×
// 1024 × 1024.
constexpr qint64 nodeContentLimit = 20'971'520;
constexpr qint64 nodeImageLimit = 4'194'304;
// The server's own GET has no announced size; no object of any kind is larger than this.
constexpr qint64 serverDownloadLimit = kMaxLibraryObjectBytes;

ApiFailure integrityFailed()
{
    return ApiFailure(QStringLiteral("document_integrity_failed"));
}

struct Fetched {
    int status = 0;
    HttpHeaders headers;
    QByteArray body;
};

// One object-storage read: the head within 45 s, the context compared after it and after every
// chunk, at most 45 s between chunks, and more than limit bytes refused at the chunk that passes
// it. The buffer is reserved for limit once (the caller's announced length), never grown. An
// answer whose status is not onlyStatus (when given) has its body discarded unread.
Task<Fetched> fetchStored(ApiClient &api, TimerSource &timers, HttpRequest request, RequestGuard guard,
    qint64 limit, std::optional<int> onlyStatus = std::nullopt)
{
    // Object storage may take longer than the gate's limit of a GET for the head.
    request.headerLimit = storageWait;
    // Copied before the request is moved away, because the handler at the end still needs the
    // signal.
    const AbortSignal abort = request.abort;
    try {
        auto sending = api.objectStorageHttp().send(std::move(request));
        auto response = co_await withTimeout(
            std::move(sending), storageWait, "Object storage timed out", timers, abort);
        guard.check();
        Fetched out { response.status, response.headers, {} };
        std::shared_ptr<BodyReader> reader(std::move(response.body));
        // Without a reader the result has an empty body, which the callers' size checks then
        // judge.
        if (!reader) {
            co_return out;
        }
        // The whole-object read passes 200 here. The block reads pass nothing and test the status
        // themselves after the body has been read within its limit.
        if (onlyStatus && response.status != *onlyStatus) {
            reader->cancel();
            co_return out;
        }
        out.body.reserve(limit);
        for (;;) {
            auto chunk
                = co_await nextChunkWithin(reader, storageWait, "Object storage body timed out", timers);
            guard.check();
            if (!chunk) {
                break;
            }
            // Tested before the append. With a limit of 10 and 6 bytes held, a chunk of 4 still
            // fits and one of 5 is refused.
            if (out.body.size() + chunk->size() > limit) {
                reader->cancel();
                throw ApiFailure::invalidResponse();
            }
            out.body.append(*chunk);
        }
        co_return out;
    } catch (...) {
        // A timeout or a changed context ends the wait but not the transfer, so the transfer is
        // stopped here.
        abort.abort();
        throw;
    }
}

HttpRequest storageRequest(
    const QByteArray &url, const HttpHeaders &headers, const std::optional<AbortSignal> &abort)
{
    HttpRequest request;
    request.url = url;
    // These headers come from the descriptor's object, not from the client's own headers(), so the
    // session's authorization is not added here.
    request.headers = headers;
    // A child signal lets fetchStored stop this one request without firing the caller's signal.
    request.abort = AbortSignal::childOf(abort);
    return request;
}

void checkWhole(const QByteArray &bytes, const StorageObject &object)
{
    // The size is compared first, so bytes of the wrong length are refused without computing a
    // digest.
    if (bytes.size() != object.size || sha256Hex(bytes) != object.sha256) {
        throw integrityFailed();
    }
}

// The server's GET of an API path: head and whole body within 45 s, straight to the transport,
// the buffer reserved from the announced length.
Task<Fetched> serverGet(ManagedHttpClient &http, HttpRequest request)
{
    // The status is not judged here: the body of a refusal is read as well, because the caller
    // decodes it into a failure.
    auto response = co_await http.send(std::move(request));
    Fetched out { response.status, response.headers, {} };
    if (!response.body) {
        co_return out;
    }
    if (response.contentLength) {
        // A length announced above the limit is refused before any of the body is read or memory
        // is reserved.
        if (*response.contentLength > serverDownloadLimit) {
            response.body->cancel();
            throw ApiFailure::invalidResponse();
        }
        out.body.reserve(*response.contentLength);
    }
    for (;;) {
        auto chunk = co_await response.body->next();
        if (!chunk) {
            break;
        }
        // Still needed after the check of the announced length, which may be absent.
        if (out.body.size() + chunk->size() > serverDownloadLimit) {
            response.body->cancel();
            throw ApiFailure::invalidResponse();
        }
        out.body.append(*chunk);
    }
    co_return out;
}

// The descriptor of the object behind an API path, asked for along the request road.
Task<Json> describeObject(ApiClient &api, QString path, RequestGuard guard, std::optional<AbortSignal> abort)
{
    ApiClient::GetOptions options {
        .query = url::QueryItems {
            { QStringLiteral("path"), path },
            { QStringLiteral("lossless"), QString::fromLatin1(kLosslessTransferToken) },
        },
        .abort = std::move(abort),
    };
    auto descriptor = co_await api.get(QStringLiteral("/storage/direct-download"), std::move(options));
    if (!descriptor.is_object()) {
        // A descriptor of the wrong JSON type is malformed, not refused: the caller sees "offline".
        throw FormatError("Storage descriptor is not an object");
    }
    guard.check();
    co_return descriptor;
}

// The failure an answer above 399 decodes into.
ApiFailure refusalOf(const ApiClient &api, int status, const QByteArray &body)
{
    // Decoding is expected to throw for such a status. If it returns a value after all, the answer
    // counts as invalid.
    try {
        (void)api.decode(status, body);
    } catch (const ApiFailure &decoded) {
        return decoded;
    }
    return ApiFailure::invalidResponse();
}

// The descriptor's object, in the office the path and the descriptor's kind name.
StorageObject checkedObject(
    const ApiClient &api, const QString &path, const Json &descriptor, qint64 maxLibraryBytes)
{
    StorageDescriptorScope scope;
    scope.maxLibraryBytes = maxLibraryBytes;
    // A library path keeps the scope's default office fields. Other paths need an office: the one
    // named by delegated support, or the office the client is bound to.
    if (!isLibraryPath(path)) {
        scope.delegated = json::text(descriptor, "kind") == QStringLiteral("delegated_support");
        scope.officeId
            = scope.delegated ? api.delegatedSupportOffice(path, descriptor, false) : api.directOfficeId();
    }
    return checkStorageDescriptor(path, descriptor, scope);
}

} // namespace

ApiFailure transferOffline(std::exception_ptr error)
{
    try {
        // The conversion can return a failure or throw one. Both become the return value, so a
        // caller has one ApiFailure to throw.
        return ApiFailure::transport(error);
    } catch (const ApiFailure &failure) {
        return failure;
    } catch (...) {
        return ApiFailure(QStringLiteral("offline"), { .messageKey = QStringLiteral("offline") });
    }
}

bool ApiClient::_canRecoverOfficeDocument(const ApiFailure &failure)
{
    // Status and code must both fit; a 503 with another code is passed on as a plain refusal.
    return failure.status() == 503
        && (failure.code() == u"document_storage_recovery"
            || failure.code() == u"document_cloud_unavailable");
}

QUrl ApiClient::validateOracleDescriptor(
    const QString &path, const Json &descriptor, qint64 maxLibraryBytes) const
{
    // Runs the same check as a download and hands back the URL alone.
    return checkedObject(*this, path, descriptor, maxLibraryBytes).url;
}

QString ApiClient::delegatedSupportOffice(const QString &path, const Json &descriptor, bool upload) const
{
    DelegatedSupportScope scope;
    // Uploads and downloads are switched on separately, so the direction picks the flag.
    scope.directAllowed = upload ? oracleDirectUploads_ : oracleDirectDownloads_;
    scope.platformOwner = platformOwner;
    scope.server = server_;
    scope.platformApiHost = QString::fromLatin1(builtInPlatformApiHost);
    scope.directUserId = directUserId_;
    scope.directOfficeId = directOfficeId_;
    // The namespace is spelled out because the member of the same name would otherwise hide the
    // free function.
    return rarade::delegatedSupportOffice(path, descriptor, upload, scope);
}

Task<QByteArray> ApiClient::download(QString path, DownloadOptions options)
{
    const std::optional<AbortSignal> abort = options.abort;
    throwIfAborted(abort);
    // Taken before the first wait; every later step is compared with this snapshot.
    const RequestContext context = _requestContext();
    const bool content = OfficeLibraryRouterPaths::documentContentPath(path);
    if (path.startsWith(u"/manual-word-templates/") && !oracleDirectDownloads_) {
        // Fails without sending anything, since these paths are not offered while direct downloads
        // are off.
        throw ApiFailure(QStringLiteral("serviceUnavailable"), { .status = 503 });
    }
    std::exception_ptr error;
    try {
        const bool image = isDisplayImagePath(path);
        if (content || image) {
            NodeGetOptions nodeOptions;
            nodeOptions.maximum = content ? nodeContentLimit : nodeImageLimit;
            auto answer = co_await untilAborted(
                localLibrary_->get(context.server, context.office, path, headers(), nodeOptions), abort);
            _requireRequestContext(context);
            // An answer from the node is final, apart from the recovery below. Without one the
            // download goes on to storage or the server.
            if (answer) {
                if (answer->status > 399) {
                    const ApiFailure failure = refusalOf(*this, answer->status, answer->body);
                    if (content && _canRecoverOfficeDocument(failure)) {
                        co_return co_await _recoverOfficeDocumentFromOracle(path, context, failure, abort);
                    }
                    throw failure;
                }
                const QByteArray type = answer->headers.value("content-type").value_or(QByteArray());
                // Parameters are cut off before comparing: "image/webp; q=1" becomes "image/webp".
                // Without a semicolon the index is negative and the whole value is used.
                const qsizetype cut = type.indexOf(';');
                const bool webp = (cut < 0 ? type : type.left(cut)).trimmed().toLower() == "image/webp";
                // Nothing but a 200 counts, so partial or redirected answers are refused. The
                // content type is tested for images, not for documents.
                if (answer->status != 200 || (image && !webp)) {
                    throw ApiFailure::invalidResponse();
                }
                co_return std::move(answer->body);
            }
        }
        // Reached for documents and images as well when the node had no answer.
        if (oracleDirectDownloads_ && isDirectDownloadPath(path)) {
            co_return co_await _downloadFromOracle(path, context, abort);
        }

        HttpRequest request;
        request.url = uri(path);
        request.headers = headers();
        request.abort = AbortSignal::childOf(abort);
        const AbortSignal stop = request.abort;
        std::optional<Fetched> fetched;
        try {
            auto getting = serverGet(*http_, std::move(request));
            auto answer
                = co_await withTimeout(std::move(getting), serverWait, "Download timed out", timers_, abort);
            fetched.emplace(std::move(answer));
        } catch (...) {
            // Stops the transfer after a timeout, which by itself ends just the wait.
            stop.abort();
            throw;
        }
        _requireRequestContext(context);
        const int status = fetched->status;
        // Without this a redirect's body would be returned as the file, because the test below
        // starts at 400.
        if (status >= 300 && status <= 399) {
            throw ApiFailure::invalidResponse();
        }
        if ((status == 403 || status == 404) && path.startsWith(u"/branches/unified/")
            && onBranchAccessChanged) {
            onBranchAccessChanged();
        }
        if (status > 399) {
            // The same recovery rule as for the node's answer, now applied to the server's
            // refusal.
            const ApiFailure failure = refusalOf(*this, status, fetched->body);
            if (content && _canRecoverOfficeDocument(failure)) {
                co_return co_await _recoverOfficeDocumentFromOracle(path, context, failure, abort);
            }
            throw failure;
        }
        co_return std::move(fetched->body);
    } catch (const ApiFailure &) {
        // Whatever an aborted download ended with, it ended because of the abort.
        throwIfAborted(abort);
        throw;
    } catch (...) {
        error = std::current_exception();
    }
    // The order decides what the caller sees: an abort first, then a changed session, and the
    // connection failure last.
    throwIfAborted(abort);
    _requireRequestContext(context);
    throw transferOffline(error);
}

Task<> ApiClient::downloadStream(QString path, DownloadSink sink, DownloadOptions options)
{
    const std::optional<AbortSignal> abort = options.abort;
    throwIfAborted(abort);
    const RequestContext context = _requestContext();
    HttpRequest request;
    request.url = uri(path);
    request.headers = headers();
    request.abort = AbortSignal::childOf(abort);
    const AbortSignal stop = request.abort;
    std::exception_ptr error;
    std::exception_ptr sinkError;
    try {
        // This road goes straight to the server, without node, storage or digest. The time limit
        // here ends with the head, and the chunks that follow have none of their own in this
        // method.
        auto sending = http_->send(std::move(request));
        auto response
            = co_await withTimeout(std::move(sending), serverWait, "Download timed out", timers_, abort);
        _requireRequestContext(context);
        std::unique_ptr<BodyReader> reader = std::move(response.body);
        if (response.status >= 300) {
            QByteArray body;
            if (reader && response.status > 399) {
                // A refusal's body is read up to 1 MiB to be decoded; a redirect's body is not
                // read at all.
                auto read = co_await readAll(*reader, 1024 * 1024);
                body = std::move(read);
            }
            if (response.status <= 399) {
                throw ApiFailure::invalidResponse();
            }
            throw refusalOf(*this, response.status, body);
        }
        // An answer without a body skips the loop, so the sink is not called.
        while (reader) {
            auto chunk = co_await reader->next();
            // Compared before the sink sees the chunk, so no bytes are delivered after the session
            // has changed.
            _requireRequestContext(context);
            if (!chunk) {
                break;
            }
            try {
                sink(*chunk, response.contentLength);
            } catch (...) {
                reader->cancel();
                // Kept apart from transfer errors, so the caller gets the sink's own exception and
                // not "offline".
                sinkError = std::current_exception();
                break;
            }
        }
    } catch (const ApiFailure &) {
        stop.abort();
        throwIfAborted(abort);
        throw;
    } catch (...) {
        stop.abort();
        error = std::current_exception();
    }
    if (sinkError) {
        std::rethrow_exception(sinkError);
    }
    if (!error) {
        co_return;
    }
    throwIfAborted(abort);
    _requireRequestContext(context);
    throw transferOffline(error);
}

Task<QByteArray> ApiClient::_recoverOfficeDocumentFromOracle(
    QString path, RequestContext context, ApiFailure failure, std::optional<AbortSignal> abort)
{
    std::optional<ApiFailure> raised;
    try {
        co_return co_await _downloadFromOracle(path, context, std::move(abort));
    } catch (const ApiFailure &recovery) {
        const auto status = recovery.status();
        // These statuses are taken to mean that no descriptor can be had, so the first failure is
        // the more useful one: a 503 followed by a 404 reports the 503. Other recovery failures
        // are reported themselves.
        const bool noDescriptor = status == 404 || status == 405 || status == 501;
        raised = noDescriptor ? failure : recovery;
    }
    throw *raised;
}

Task<QByteArray> ApiClient::_downloadFromOracle(
    QString path, RequestContext context, std::optional<AbortSignal> abort)
{
    auto first = co_await describeObject(*this, path, guardOf(context), abort);
    StorageObject object = checkedObject(*this, path, first, kMaxLibraryObjectBytes);
    // The parts are looked up by block offset. An empty map means the object is read in one
    // request.
    auto parts = compressedParts(first, object.url, object.size, object.sha256);

    if (parts.empty()) {
        auto request = storageRequest(object.encodedUrl, object.headers, abort);
        auto whole
            = co_await fetchStored(*this, timers_, std::move(request), guardOf(context), object.size, 200);
        if (whole.status != 200) {
            throw ApiFailure(QStringLiteral("cloud_download_pending"));
        }
        // The bytes leave this method after size and digest have matched the descriptor.
        checkWhole(whole.body, object);
        _requireRequestContext(context);
        co_return std::move(whole.body);
    }

    QByteArray bytes;
    bytes.reserve(object.size);
    Milliseconds started = clock_.elapsed();
    for (const LosslessBlock &block : losslessBlocks(object.size)) {
        // Asked before each block, so a long download does not go on with an old descriptor.
        if (clock_.elapsed() - started >= renewAfter) {
            auto renewed = co_await describeObject(*this, path, guardOf(context), abort);
            StorageObject fresh = checkedObject(*this, path, renewed, kMaxLibraryObjectBytes);
            // The renewed descriptor must describe the same bytes, or blocks of two versions would
            // be joined.
            if (fresh.size != object.size || fresh.sha256 != object.sha256) {
                throw integrityFailed();
            }
            // Parts carry their own URLs, so they are replaced together with the object.
            parts = compressedParts(renewed, fresh.url, fresh.size, fresh.sha256);
            object = std::move(fresh);
            started = clock_.elapsed();
        }
        const auto part = parts.find(block.offset);
        // Blocks with and without a compressed part may alternate; the latter are read as ranges
        // of the plain object.
        if (part != parts.end()) {
            auto request = storageRequest(part->second.url, object.headers, abort);
            request.headers.set("Accept-Encoding", "identity");
            auto fetched = co_await fetchStored(
                *this, timers_, std::move(request), guardOf(context), part->second.wireSize);
            // Size and digest of the compressed bytes are checked before they reach the decoder.
            if (fetched.status != 200 || fetched.body.size() != part->second.wireSize
                || sha256Hex(fetched.body) != part->second.wireSha256) {
                throw integrityFailed();
            }
            QByteArray decoded;
            try {
                decoded = decodeLosslessDownload(fetched.body, block.size);
            } catch (const Error &) {
                throw integrityFailed();
            }
            bytes.append(decoded);
            continue;
        }
        // The end of a range is inclusive: offset 0 and size 1000 give "bytes 0-999". The request
        // header writes "bytes=0-999", with mid(6) dropping the word and its space, and for an
        // object of 5000 bytes the answer must say "bytes 0-999/5000".
        const QByteArray range = "bytes " + QByteArray::number(block.offset) + '-'
            + QByteArray::number(block.offset + block.size - 1);
        auto request = storageRequest(object.encodedUrl, object.headers, abort);
        request.headers.set("Accept-Encoding", "identity");
        request.headers.set("Range", "bytes=" + range.mid(6));
        auto fetched = co_await fetchStored(*this, timers_, std::move(request), guardOf(context), block.size);
        const QByteArray expectedRange = range + '/' + QByteArray::number(object.size);
        // A 200 would mean that the range was ignored, so just a 206 with the exact range and
        // length is taken.
        if (fetched.status != 206 || fetched.headers.value("content-range") != expectedRange
            || fetched.body.size() != block.size) {
            throw ApiFailure::invalidResponse();
        }
        bytes.append(fetched.body);
    }
    // Plain ranges have no digest of their own, so this check of the joined bytes is the one that
    // covers them.
    checkWhole(bytes, object);
    _requireRequestContext(context);
    co_return bytes;
}

} // namespace rarade
