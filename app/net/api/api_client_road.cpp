/*
 * Carries the client's JSON requests from call to decoded answer. Reads may be cached or shared,
 * writes get a key, and both end in _request, which waits for a saved session to resume and then
 * takes a request context. From there a request goes through the write journal, to the office
 * node, or to the server when the node gave no answer. Caches are emptied before and after a
 * write, and abort and context are checked again between the steps, so a late answer does not
 * reach another session.
 */
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/net/office/office_library_router_paths.h"

#include <nlohmann/json.hpp>

// The request road: get with its shared reads, the writes and their keys, and _request, which
// routes, sends within the road's time limit, reads a bounded answer and decodes it, checking the
// request context after every awaited step.
namespace rarade {

namespace {

// Reads that panels of one screen ask for at once: shared while in flight (exact paths, any query).
bool isBusyList(const QString &path)
{
    static const QStringList paths = {
        QStringLiteral("/dashboard"),
        QStringLiteral("/clients"),
        QStringLiteral("/cases"),
        QStringLiteral("/tasks"),
        QStringLiteral("/sessions"),
        QStringLiteral("/notifications"),
        QStringLiteral("/case-attention"),
        QStringLiteral("/zeziv/collected-library"),
    };
    // The comparison is exact: "/cases" is shared, "/cases/1" is not.
    return paths.contains(path);
}

// Sign-in, sign-out and resumption themselves never wait for a resumption.
bool resumesFirst(const QString &path)
{
    return path != u"/auth/login" && path != u"/auth/logout" && path != u"/auth/resume";
}

// A 401 to these asks for the password again; it does not end the session.
bool endsSessionOn401(const QString &path)
{
    return path != u"/auth/reauth" && path != u"/auth/password" && path != u"/auth/account/security"
        && path != u"/auth/login";
}

std::optional<QString> firstValue(const url::QueryItems &query, QStringView key)
{
    // With a repeated key the first value wins. An empty value is still returned, unlike a missing
    // key.
    for (const auto &[name, value] : query) {
        if (name == key) {
            return value;
        }
    }
    return std::nullopt;
}

} // namespace

Task<Json> ApiClient::get(QString path, GetOptions options)
{
    const std::optional<url::QueryItems> query = options.query;
    // A missing query and an empty one give the same key for sharing, while the request itself
    // keeps the difference.
    const url::QueryItems keyQuery = query.value_or(url::QueryItems {});
    throwIfAborted(options.abort);
    // A shared read goes on for its other callers: an abort ends only this caller's wait.
    if (token_ && path == u"/office/document-types") {
        const RequestContext context = _requestContext();
        // Everything is captured by copy because the load may outlast the caller that started it.
        // Inside the cache the coalescer joins loads that are in flight together.
        ScopedReadCache::Loader load = [this, context, path, query, keyQuery] {
            return coalescer_.run(context, path, keyQuery, [this, path, query] {
                return _request(QStringLiteral("GET"), path, RequestOptions { .query = query });
            });
        };
        auto value
            = co_await untilAborted(cache_.read(context, path, keyQuery, std::move(load)), options.abort);
        // The wait may have outlasted the session, so the value is not handed out before this
        // check.
        _requireRequestContext(context);
        co_return value;
    }
    if (token_ && isBusyList(path)) {
        const RequestContext context = _requestContext();
        // These lists are shared while in flight but not cached, so a later call asks again. No
        // abort signal is passed in, since it would end the read for the other callers.
        ReadCoalescer::Loader load = [this, path, query] {
            return _request(QStringLiteral("GET"), path, RequestOptions { .query = query });
        };
        auto value
            = co_await untilAborted(coalescer_.run(context, path, keyQuery, std::move(load)), options.abort);
        _requireRequestContext(context);
        co_return value;
    }
    // Arguments of a co_await as named locals: GCC 12 destroys a braced temporary there twice.
    RequestOptions request { .query = query, .abort = options.abort };
    co_return co_await untilAborted(_request(QStringLiteral("GET"), path, std::move(request)), options.abort);
}

Task<Json> ApiClient::post(QString path, Json body, WriteOptions options)
{
    // This is not a coroutine: it hands on the task of _writeRequest, whose parameters own the
    // moved arguments. The other three verbs do the same.
    return _writeRequest(QStringLiteral("POST"), std::move(path), std::move(body), std::move(options.key),
        std::move(options.abort));
}

Task<Json> ApiClient::put(QString path, Json body, WriteOptions options)
{
    return _writeRequest(QStringLiteral("PUT"), std::move(path), std::move(body), std::move(options.key),
        std::move(options.abort));
}

Task<Json> ApiClient::patch(QString path, Json body, WriteOptions options)
{
    return _writeRequest(QStringLiteral("PATCH"), std::move(path), std::move(body), std::move(options.key),
        std::move(options.abort));
}

Task<Json> ApiClient::delete_(QString path, Json body, WriteOptions options)
{
    return _writeRequest(QStringLiteral("DELETE"), std::move(path), std::move(body), std::move(options.key),
        std::move(options.abort));
}

Task<Json> ApiClient::_writeRequest(
    QString method, QString path, Json body, std::optional<QString> key, std::optional<AbortSignal> abort)
{
    // An office core write always carries a key, so that the node and the server recognise a
    // repeat. While the journal is bound, a pending write of the same method, path and body lends
    // its key, so that the repeat of a write whose answer was lost is not made twice.
    if (!key && OfficeLibraryRouterPaths::coreWritePath(method, path)) {
        if (coreWritesBound() && coreWrites_) {
            // A pending write is recognised by the digest of its body, so the same path with
            // changed content gets a new key.
            const QString digest = CoreWriteOutbox::bodyDigest(body);
            std::vector<CoreWriteRecord> writes;
            bool unreadable = false;
            try {
                auto listed = co_await coreWrites_->pending(writeScope());
                writes = std::move(listed);
            } catch (const Error &) {
                // The failure is noted and thrown further down, so that an abort is reported
                // first.
                unreadable = true;
            }
            throwIfAborted(abort);
            if (unreadable) {
                // With an unreadable journal a pending twin cannot be ruled out, and a new key
                // could make the write twice.
                throw ApiFailure(QStringLiteral("local_backup_unavailable"));
            }
            for (const CoreWriteRecord &write : writes) {
                if (json::text(*write.metadata, "method") == method
                    && json::text(*write.metadata, "path") == path
                    && json::text(*write.metadata, "body_sha256") == digest) {
                    key = write.operation();
                    break;
                }
            }
        }
        if (!key) {
            // Reached when there is no journal to search or no pending write matches.
            key = api::requestKey();
        }
    }
    // The signal is copied, not moved, because the wait below uses it too.
    RequestOptions options { .body = std::move(body), .key = std::move(key), .abort = abort };
    co_return co_await untilAborted(_request(std::move(method), std::move(path), std::move(options)), abort);
}

Task<Json> ApiClient::_request(QString method, QString path, RequestOptions options)
{
    if (server_.isEmpty()) {
        throw ApiFailure(QStringLiteral("invalidServer"));
    }
    throwIfAborted(options.abort);
    if (token_ && resumesFirst(path)) {
        const RequestContext before = _requestContext();
        auto resumed = co_await resumption_->resumeSavedSession();
        (void)resumed;
        // The session may have been replaced while it was being resumed; the request must not go
        // out under another one.
        _requireRequestContext(before);
        throwIfAborted(options.abort);
    }
    const bool write = method != u"GET";
    if (write) {
        // Emptied before the write and again when it ends, because a read made during the write
        // could have stored the old state.
        invalidateCaches();
    }
    // Taken afresh after the resumption; the checks that follow compare with this one.
    const RequestContext context = _requestContext();
    try {
        HttpRequest request;
        request.method = method.toLatin1();
        request.url = uri(path, options.query);
        // The road's own time limit fires the request's signal, never the caller's.
        request.abort = AbortSignal::childOf(options.abort);
        HttpHeaders requestHeaders = headers();
        if (options.technicalHeaders) {
            for (const auto &[name, value] : options.technicalHeaders->entries()) {
                // Set after the standard headers, so a technical header of the same name replaces
                // it.
                requestHeaders.set(name, value);
            }
        }
        if (path == u"/auth/login") {
            // A sign-in must not carry the authorization of an earlier session.
            requestHeaders.remove("Authorization");
        }
        QByteArray bodyBytes;
        if (options.body) {
            requestHeaders.set("Content-Type", "application/json");
            // The bytes are kept in a variable of their own, because the node and the server
            // request are given the same body.
            bodyBytes = json::compact(*options.body);
            request.body = bodyBytes;
        }
        if (options.key) {
            requestHeaders.set("Idempotency-Key", options.key->toUtf8());
        }
        request.headers = requestHeaders;

        // The journal takes writes with key and body and without query or extra headers. Replayed
        // writes pass this test too, since they come with their stored key.
        if (coreWritesBound() && coreWrites_ && options.key && options.body && !options.technicalHeaders
            && !options.query && OfficeLibraryRouterPaths::coreWritePath(method, path)) {
            co_return co_await journalledWrite(
                std::move(request), context, method, path, std::move(*options.body), *options.key);
        }

        std::optional<NodeResponse> node;
        if (path.startsWith(u"/intercom/")) {
            std::exception_ptr refused;
            try {
                auto answer = co_await localLibrary_->intercom(
                    context.server, context.office, method, path, requestHeaders, bodyBytes, options.query);
                node = std::move(answer);
            } catch (...) {
                refused = std::current_exception();
            }
            if (refused) {
                // A change of session is reported ahead of the refused intercom call, which is not
                // sent to the server instead.
                _requireRequestContext(context);
                throw ApiFailure(QStringLiteral("local_intercom_unavailable"));
            }
        } else if (method == u"GET" && !options.body) {
            // The node's read gets the standard headers, without the caller's technical ones.
            const HttpHeaders standard = headers();
            const OfficeLibraryRouter::GetOptions nodeOptions { .query = options.query };
            const QString &server = context.server;
            auto answer = co_await localLibrary_->get(server, context.office, path, standard, nodeOptions);
            node = std::move(answer);
        } else if (options.key && options.body && !options.technicalHeaders && !options.query) {
            // A write whose outcome at the node is uncertain must not go on to the server, where
            // it could be made a second time. Both refusals therefore end the request.
            std::optional<QString> refusal;
            try {
                auto answer = co_await localLibrary_->mutate(
                    context.server, context.office, method, path, requestHeaders, bodyBytes);
                node = std::move(answer);
            } catch (const LocalWriteUnavailable &) {
                refusal = QStringLiteral("local_write_unavailable");
            } catch (const LocalWriteUncertain &) {
                refusal = QStringLiteral("local_write_uncertain");
            }
            if (refusal) {
                _requireRequestContext(context);
                throw ApiFailure(*refusal);
            }
        }
        // The last check before the server is contacted or the node's answer is used.
        _requireRequestContext(context);
        throwIfAborted(options.abort);

        Answer answer;
        if (node) {
            answer = Answer { node->status, std::move(node->body) };
        } else {
            // The server is asked only when no road above has produced an answer.
            const Milliseconds limit = timeLimit(method, path, options.query);
            auto sent = co_await exchange(std::move(request), limit);
            answer = std::move(sent);
        }
        _requireRequestContext(context);

        if ((answer.status == 403 || answer.status == 404) && path.startsWith(u"/branches/unified/")
            && onBranchAccessChanged) {
            // Called before decoding, which turns a refusal into an exception and would skip this.
            onBranchAccessChanged();
        }
        // The path decides whether a 401 may end the session.
        const DecodeOptions decoding { .invalidateSession = endsSessionOn401(path) };
        auto value = co_await decodeWhole(answer.status, std::move(answer.body), decoding);
        if (answer.status >= 200 && answer.status <= 299) {
            observations_.observeReturn(path);
        }
        if (write) {
            invalidateCaches();
        }
        co_return value;
    } catch (const ApiFailure &) {
        if (write) {
            invalidateCaches();
        }
        // Whatever an aborted request ended with, it ended because of the abort.
        throwIfAborted(options.abort);
        throw;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (write) {
            invalidateCaches();
        }
        // An aborted request is no connection loss.
        throwIfAborted(options.abort);
        // A request of an earlier context reports that, not the network failure.
        _requireRequestContext(context);
        ApiFailure failure = ApiFailure::transport(error);
        // Not reached for an aborted request or one of an earlier session, so neither is counted
        // as a lost connection.
        observations_.observeLoss(path);
        throw failure;
    }
}

Milliseconds ApiClient::timeLimit(
    const QString &method, const QString &path, const std::optional<url::QueryItems> &query) const
{
    if (method == u"GET" && path == u"/zeziv/collected-library" && query) {
        const auto q = firstValue(*query, u"q");
        const auto kind = firstValue(*query, u"kind");
        // Only a search over all kinds gets its own limit. A q of "abc" without kind qualifies; a
        // blank q, or "abc" with a kind set, keeps the ordinary one.
        if (q && !q->trimmed().isEmpty() && (!kind || kind->isEmpty())) {
            return librarySearchTimeout;
        }
    }
    return requestTimeout;
}

Task<ApiClient::Answer> ApiClient::exchange(HttpRequest request, Milliseconds limit)
{
    ExchangeLimits limits { .within = limit,
        .maxBytes = maxAnswerBytes,
        .timeoutMessage = "Request timed out",
        .tooLarge = std::make_exception_ptr(ApiFailure::invalidResponse()) };
    co_return co_await exchangeWhole(*http_, std::move(request), std::move(limits), timers_);
}

} // namespace rarade
