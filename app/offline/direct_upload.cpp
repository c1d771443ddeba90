/*
 * Sends a file to object storage: a prepare post describes it, a PUT carries the bytes to the
 * address in the answer, and a complete post trades the ticket for a receipt. send admits one run
 * per scope and attempt id through inFlight_, and upload sees to what a repeat needs before
 * sendDirect runs: a record in store_, or for version paths an intent in the vault.
 * resumePendingUploads later takes the stored records through the same sendDirect. The
 * RequestGuard taken at the start is checked again after waits, before their results are used.
 */
#include "app/offline/direct_upload.h"

#include "app/native/digest.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/offline/sealed_box.h"

#include <nlohmann/json.hpp>

#include <QLoggingCategory>
#include <QRegularExpression>

#include <algorithm>
#include <utility>
#include <vector>

namespace rarade::offline {

Q_LOGGING_CATEGORY(lcDirectUploads, "rarade.offline.directuploads", QtWarningMsg)

namespace {

// An error answer of object storage is small; more is not worth reading.
constexpr qint64 putAnswerBytes = 1'048'576;

// A failure made without a status, such as "offline", ends a replay pass, because replay stops on
// a missing status.
ApiFailure failure(const char *code, std::optional<int> status = std::nullopt)
{
    return ApiFailure(QString::fromLatin1(code), ApiFailure::Details { .status = status });
}

bool isAllowedPutHeader(const QString &name)
{
    static const QStringList allowed = {
        QStringLiteral("content-type"),
        QStringLiteral("content-md5"),
        QStringLiteral("if-none-match"),
        QStringLiteral("x-amz-server-side-encryption-customer-algorithm"),
        QStringLiteral("x-amz-server-side-encryption-customer-key"),
        QStringLiteral("x-amz-server-side-encryption-customer-key-md5"),
        QStringLiteral("x-amz-meta-sha256"),
    };
    // The name is lowered before the lookup, so "Content-Type" passes; entries of the list have to
    // be in lower case to be found.
    return allowed.contains(name.toLower());
}

// The PUT's headers; names outside the allowed set (an "Authorization", a "Content-Length") refuse
// the whole answer.
HttpHeaders putHeaders(const Json *headers)
{
    // An empty object is accepted and gives a PUT without extra headers; a missing member arrives
    // as null and is refused.
    if (!headers || !headers->is_object()) {
        throw ApiFailure::invalidResponse();
    }
    HttpHeaders out;
    for (const auto &[name, value] : headers->items()) {
        const QString text = json::fromStd(name);
        if (!isAllowedPutHeader(text)) {
            throw ApiFailure::invalidResponse();
        }
        out.add(text.toLatin1(), api::uploadFieldText(value).toUtf8());
    }
    return out;
}

// The answer's body is read before the status is returned, so the time limit in putObject covers
// the body as well, and a failure while reading it fails the PUT although a status had come.
Task<int> sendPut(ManagedHttpClient &http, HttpRequest request)
{
    auto response = co_await http.send(std::move(request));
    if (response.body) {
        auto drained = co_await readAll(*response.body, putAnswerBytes);
        (void)drained;
    }
    co_return response.status;
}

// Launched by upload without being awaited: attempt is held by value because upload's own frame
// ends meanwhile, and the client has to outlive the post.
Task<> postNotice(ApiClient *api, QString attempt)
{
    try {
        Json body = Json::object();
        body.emplace("attempt_id", json::toStd(attempt));
        auto answer = co_await api->post(QStringLiteral("/continuity/local-upload-notice"), std::move(body));
        (void)answer;
    } catch (...) {
        // A notice only: the caller already has the failure that matters.
    }
}

// A member missing on both sides does not count as the same, so two incomplete objects never
// match.
bool sameMember(const Json &a, const Json &b, std::string_view key)
{
    const Json *left = json::find(a, key);
    const Json *right = json::find(b, key);
    return left && right && *left == *right;
}

Json objectOrInvalid(Json value)
{
    if (!value.is_object()) {
        throw ApiFailure::invalidResponse();
    }
    return value;
}

} // namespace

// One storage target: the path prefix of the prepare, complete and status posts, and the host and
// bucket that stagingAddress demands of the upload address.
struct DirectUploads::Storage {
    QString base;
    QString host;
    QString bucket;
};

// The hosts are lowered because QUrl gives its host in lower case and stagingAddress compares the
// two exactly.
DirectUploads::DirectUploads(Options options)
    : store_(std::move(options.store))
    , timers_(options.timers ? *options.timers : TimerSource::system())
    , platformHost_(options.platformHost.toLower())
    , secondaryHost_(options.secondaryHost.toLower())
{
}

DirectUploads::Storage DirectUploads::storage(const ApiClient &api) const
{
    if (api.oracleDirectUploads()) {
        return { QStringLiteral("/storage/oracle-upload"), platformHost_,
            QStringLiteral("rarade-legal-documents") };
    }
    return { QStringLiteral("/storage/direct-upload"), secondaryHost_,
        QStringLiteral("rarade-legal-documents-172514974") };
}

// Hashes a JSON array and not joined strings, so the borders between the parts count: "ab","c" and
// "a","bc" give different scopes. A change of server, office or user therefore leads to another
// set of records.
QString DirectUploads::uploadScope(const ApiClient &api)
{
    const Json parts = Json::array({ json::toStd(api.server()), json::toStd(api.office()),
        json::toStd(api.directOfficeId()), json::toStd(api.directUserId()) });
    return sha256Hex(json::compact(parts));
}

// The description serves three ends: it is the body of the prepare and status posts, the metadata
// of the stored record, and, apart from its key, the source of the attempt id. Fields that are not
// an object are taken as no fields.
Json DirectUploads::intent(
    const QString &path, const QString &name, const Json &fields, const QByteArray &bytes, const QString &key)
{
    std::vector<std::pair<QString, QString>> texts;
    if (fields.is_object()) {
        for (const auto &[field, value] : fields.items()) {
            texts.emplace_back(json::fromStd(field), api::uploadFieldText(value));
        }
    }
    // Ascending UTF-16 code units: the attempt id must not depend on the caller's key order.
    std::sort(texts.begin(), texts.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    Json sorted = Json::object();
    for (const auto &[field, text] : texts) {
        sorted.emplace(json::toStd(field), json::toStd(text));
    }
    Json out = Json::object();
    out.emplace("path", json::toStd(path));
    out.emplace("name", json::toStd(name));
    out.emplace("fields", std::move(sorted));
    out.emplace("size", static_cast<qint64>(bytes.size()));
    out.emplace("sha256", sha256Hex(bytes).toStdString());
    out.emplace("md5", native::md5(bytes).toBase64().toStdString());
    out.emplace("idempotency_key", json::toStd(key));
    return out;
}

// The key is overwritten with a constant before hashing, so the same file sent twice with keys k1
// and k2 has one attempt id. That is how a retry with a fresh key finds the record of the first
// try; a change in path, name, fields or bytes gives another id.
QString DirectUploads::attemptId(const Json &intent)
{
    Json keyless = intent;
    keyless["idempotency_key"] = "";
    return sha256Hex(json::compact(keyless));
}

// Both the writer, rememberVersionIntent, and the reader, ownsPendingVersion, build the key here,
// so they meet only when given the identical path text.
QString DirectUploads::versionIntentsKey(const QString &scope, const QString &path)
{
    return QStringLiteral("direct-intents:") + scope + u':' + path;
}

// Decides where the file's bytes may go: the address comes from an answer and has to fit the
// target and office exactly. With bucket "b" and office "7" the path must be /b/offices/7/staging/
// followed by 32 lower-case hex digits and ".bin".
QUrl DirectUploads::stagingAddress(
    const Json &url, const QString &host, const QString &bucket, const QString &office)
{
    if (!url.is_string()) {
        throw ApiFailure::invalidResponse();
    }
    const QByteArray text = QByteArray::fromStdString(url.get<std::string>());
    static const QRegularExpression objectName(QStringLiteral("^[a-f0-9]{32}\\.bin$"));
    const QUrl address = QUrl::fromEncoded(text, QUrl::StrictMode);
    const QString prefix = u'/' + bucket + QStringLiteral("/offices/") + office + QStringLiteral("/staging/");
    // The path is compared in its encoded form, so an escaped slash stays "%2F" and cannot stand
    // in for a separator.
    const QString path = address.path(QUrl::FullyEncoded);
    // Port -1 means that no port is written; even an explicit 443 is refused. An empty configured
    // host or office refuses every address.
    const bool valid = address.isValid() && address.scheme() == u"https" && address.port() == -1
        && !host.isEmpty() && address.host() == host && !address.hasFragment()
        && !address.authority(QUrl::FullyEncoded).contains(u'@') && !office.isEmpty()
        && path.startsWith(prefix) && objectName.match(path.mid(prefix.size())).hasMatch();
    if (!valid) {
        throw ApiFailure::invalidResponse();
    }
    return address;
}

Task<Json> DirectUploads::directUpload(
    ApiClient &api, QString fileName, QByteArray bytes, Json fields, QString path, std::optional<QString> key)
{
    co_return co_await send(api, std::move(fileName), std::move(bytes), std::move(fields), std::move(path),
        std::move(key), false);
}

// For a caller that keeps the bytes itself: the flag only skips the put in upload. A record
// already stored for the attempt still lends its key and is removed after success.
Task<Json> DirectUploads::journalledDirectUpload(
    ApiClient &api, QString fileName, QByteArray bytes, Json fields, QString path, QString key)
{
    co_return co_await send(api, std::move(fileName), std::move(bytes), std::move(fields), std::move(path),
        std::optional<QString>(std::move(key)), true);
}

Task<Json> DirectUploads::send(ApiClient &api, QString fileName, QByteArray bytes, Json fields, QString path,
    std::optional<QString> key, bool kept)
{
    if (api.directUserId().isEmpty() || !api.token()) {
        throw failure("unauthorized", 401);
    }
    if (bytes.isEmpty() || bytes.size() > ApiClient::maxUploadBytes) {
        throw failure("fileTooLarge", 413);
    }
    // Taken before the first wait, so that it stands for the session in which the upload was asked
    // for.
    const RequestGuard guard = api.requestGuard();
    const QString scope = uploadScope(api);
    Json described = intent(path, fileName, fields, bytes, key ? *key : api::requestKey());
    const QString attempt = attemptId(described);
    const QString entry = scope + u'/' + attempt;
    if (!inFlight_.insert(entry).second) {
        // The same attempt is being sent: a second copy would race the first for one object.
        throw failure("offline");
    }
    // The error is held and not passed on at once, because the entry must leave inFlight_ on both
    // outcomes; one left behind would refuse every later try of this attempt and make replay skip
    // it.
    std::exception_ptr error;
    Json receipt;
    try {
        auto sent
            = co_await upload(api, scope, attempt, std::move(described), std::move(bytes), path, guard, kept);
        receipt = std::move(sent);
    } catch (...) {
        error = std::current_exception();
    }
    inFlight_.erase(entry);
    if (error) {
        api::rethrowUploadFailure(guard, error);
    }
    co_return receipt;
}

Task<Json> DirectUploads::upload(ApiClient &api, QString scope, QString attempt, Json intent,
    QByteArray bytes, QString path, RequestGuard guard, bool kept)
{
    // A version upload puts no record in store_, so replay has nothing of it to send again. Only
    // its intent is remembered, for ownsPendingVersion to recognise the result later.
    const bool version = path.endsWith(u"/versions") || path.endsWith(u"/word-versions");
    if (version) {
        co_await rememberVersionIntent(api, scope, path, intent, guard);
    } else {
        auto stored = co_await store_->get(scope, attempt);
        guard.check();
        if (stored) {
            // The server sees the key of the first attempt, so it recognises the repeat.
            if (const Json *first = json::find(stored->metadata, "idempotency_key")) {
                intent["idempotency_key"] = *first;
            }
        } else if (!kept) {
            std::exception_ptr refused;
            try {
                PendingRecord record { bytes, intent };
                co_await store_->put(scope, attempt, std::move(record));
            } catch (...) {
                refused = std::current_exception();
            }
            if (refused) {
                // Without a stored record the file is not sent at all: the caller gets the store's
                // error, and the notice goes out alongside without delaying it.
                guard.check();
                launch(nullptr, postNotice(&api, attempt), [](const Error &) {});
                std::rethrow_exception(refused);
            }
        }
    }
    guard.check();
    auto receipt = co_await sendDirect(api, intent, bytes, guard, true);
    guard.check();
    if (!version) {
        // Removed only once the receipt is in hand. A failure before this point, including a
        // conversion still being processed, leaves the record for replay.
        co_await store_->remove(scope, attempt);
    }
    co_return receipt;
}

// Keeps the intents oldest first with one entry per key. With a, b, c stored, a repeat of b gives
// a, c, b. It is awaited before the prepare post, so the intent is already in the vault when the
// server first hears of the upload.
Task<> DirectUploads::rememberVersionIntent(
    ApiClient &api, QString scope, QString path, Json intent, RequestGuard guard)
{
    const QString vaultKey = versionIntentsKey(scope, path);
    auto text = co_await api.vault().read(vaultKey);
    guard.check();
    Json kept = Json::array();
    if (text) {
        Json earlier = json::parse(text->toUtf8());
        if (!earlier.is_array()) {
            // A text that is not a list raises an error here and is not overwritten with a new
            // list.
            throw FormatError("Invalid version intents");
        }
        const Json *key = json::find(intent, "idempotency_key");
        for (Json &item : earlier) {
            const Json *itemKey = item.is_object() ? json::find(item, "idempotency_key") : nullptr;
            if (!(itemKey && key && *itemKey == *key)) {
                kept.push_back(std::move(item));
            }
        }
    }
    kept.push_back(std::move(intent));
    // The oldest intents fall out at the front; an upload whose intent is gone is no longer
    // recognised by ownsPendingVersion.
    while (kept.size() > static_cast<size_t>(versionIntentsKept)) {
        kept.erase(kept.begin());
    }
    co_await api.vault().write(vaultKey, QString::fromUtf8(json::compact(kept)));
}

Task<Json> DirectUploads::sendDirect(
    ApiClient &api, Json intent, QByteArray bytes, RequestGuard guard, bool waitForProcessing)
{
    const Storage target = storage(api);
    auto prepared = co_await api.post(target.base + QStringLiteral("/prepare"), intent);
    const Json prepare = objectOrInvalid(std::move(prepared));
    guard.check();

    Json receipt;
    // A repeat of an attempt the server has already finished ends here, with its receipt and
    // without a second PUT or complete post.
    const Json *completed = json::find(prepare, "completed");
    if (completed && completed->is_object()) {
        receipt = *completed;
    } else {
        // The office decides which staging folder the address must lie in; for delegated support
        // it is derived from the path and the answer.
        const QString office = json::text(prepare, "kind") == u"delegated_support"
            ? api.delegatedSupportOffice(json::text(intent, "path").value_or(QString()), prepare, true)
            : api.directOfficeId();
        // Only an explicit false skips the PUT; a missing member means that the bytes are sent.
        if (json::boolean(prepare, "upload_required") != false) {
            const Json *url = json::find(prepare, "url");
            const QUrl address = stagingAddress(url ? *url : Json(), target.host, target.bucket, office);
            co_await putObject(api, address, prepare.value("headers", Json()), bytes, guard);
        }
        // The ticket is handed back just as prepare gave it; it is what ties the complete post to
        // this upload.
        Json ticket = Json::object();
        ticket.emplace("ticket", prepare.value("ticket", Json()));
        auto completedNow = co_await api.post(target.base + QStringLiteral("/complete"), std::move(ticket));
        receipt = std::move(completedNow);
    }
    receipt = objectOrInvalid(std::move(receipt));
    co_return co_await conversionReceipt(
        api, std::move(receipt), std::move(intent), guard, waitForProcessing);
}

Task<> DirectUploads::putObject(
    ApiClient &api, QUrl address, Json headers, QByteArray bytes, RequestGuard guard)
{
    HttpRequest request;
    request.method = "PUT";
    request.url = address.toEncoded();
    request.headers = putHeaders(&headers);
    request.body = std::move(bytes);
    // Storage answers only after the whole body arrived: the head may come as late as the limit.
    request.headerLimit = putTimeout;
    // Kept aside because the request is moved into sendPut below, and the handler still needs the
    // signal to end an exchange that ran past its time limit.
    const AbortSignal abort = request.abort;
    std::exception_ptr error;
    int status = 0;
    try {
        const std::string message = "Object upload timed out";
        auto exchanged = sendPut(api.objectStorageHttp(), std::move(request));
        auto answered = co_await withTimeout(std::move(exchanged), putTimeout, message, timers_);
        status = answered;
    } catch (...) {
        error = std::current_exception();
        abort.abort();
    }
    // Checked before the error is looked at, so a guard that no longer holds takes precedence over
    // the transport failure.
    guard.check();
    if (error) {
        api::rethrowUploadFailure(guard, error);
    }
    // 412: the object is already there, from an earlier attempt whose answer was lost.
    if (status != 200 && status != 201 && status != 204 && status != 412) {
        // Storage's own status is not passed on. A 403 from storage thus becomes a failure without
        // a status, which stops a replay pass and leaves the record stored.
        throw failure("offline");
    }
}

// A call during a running pass returns at once and does not queue another; without a user or token
// nothing is tried.
Task<> DirectUploads::resumePendingUploads(ApiClient &api)
{
    if (replaying_ || api.directUserId().isEmpty() || !api.token()) {
        co_return;
    }
    replaying_ = true;
    try {
        co_await replay(api);
    } catch (const std::exception &error) {
        // Nobody waits for a replay pass: the records stay for the next one.
        qCInfo(lcDirectUploads) << "A replay pass of direct uploads ended:" << error.what();
    }
    replaying_ = false;
}

Task<> DirectUploads::replay(ApiClient &api)
{
    const QString scope = uploadScope(api);
    const RequestGuard guard = api.requestGuard();
    // The list is read once, so a record added during the pass waits for the next one.
    auto ids = co_await store_->ids(scope);
    for (const QString &attempt : ids) {
        if (!guard.holds()) {
            co_return;
        }
        const QString entry = scope + u'/' + attempt;
        if (!inFlight_.insert(entry).second) {
            continue; // an upload of it runs
        }
        bool stop = false;
        try {
            // Read anew for each id, since an upload may have finished and removed the record
            // after the list was made; a missing record is simply passed over.
            auto record = co_await store_->get(scope, attempt);
            guard.check();
            if (record) {
                auto receipt = co_await sendDirect(api, record->metadata, record->bytes, guard, false);
                guard.check();
                // The replay does not wait for a conversion, so the receipt can still be pending.
                // The record then stays, and a later pass asks again.
                if (json::boolean(receipt, "processing_pending") != true) {
                    co_await store_->remove(scope, attempt);
                }
            }
        } catch (const ApiFailure &failure) {
            const std::optional<int> status = failure.status();
            // These outcomes would likely meet the next record too, so the pass ends. Another
            // status, such as 422, keeps this record and goes on to the next.
            stop = !status || *status == 401 || *status == 403 || *status == 429 || *status == 503;
        } catch (...) {
            inFlight_.erase(entry);
            throw;
        }
        inFlight_.erase(entry);
        if (stop) {
            co_return;
        }
    }
}

// Receipts of other paths or of the other storage target pass through unchanged. For a conversion,
// each pass judges the receipt in hand first, and only a pending one leads to a sleep and a status
// post.
Task<Json> DirectUploads::conversionReceipt(
    ApiClient &api, Json receipt, Json intent, RequestGuard guard, bool wait)
{
    if (!api.oracleDirectUploads() || json::text(intent, "path") != u"/document-intelligence/convert-word") {
        co_return receipt;
    }
    static const QRegularExpression recordId(QStringLiteral("^[a-f0-9-]{36}$"));
    for (int pass = 0; pass < conversionPasses; ++pass) {
        guard.check();
        if (json::boolean(receipt, "processing_pending") != true) {
            const Json *source = json::find(receipt, "source_record");
            // The source record must carry the same id as the receipt, a name ending in .docx and
            // a size from 1 to the upload limit. A missing size counts as 0 and so fails.
            const bool valid = source && source->is_object() && json::text(*source, "id")
                && recordId.match(*json::text(*source, "id")).hasMatch()
                && json::text(*source, "id") == json::text(receipt, "id")
                && json::text(*source, "name").value_or(QString()).endsWith(u".docx", Qt::CaseInsensitive)
                && json::integer(*source, "bytes").value_or(0) >= 1
                && json::integer(*source, "bytes").value_or(0) <= ApiClient::maxUploadBytes;
            if (!valid) {
                throw ApiFailure::invalidResponse();
            }
            co_return receipt;
        }
        if (!wait) {
            // Returned with its pending flag still set, which is what tells replay to keep the
            // record.
            co_return receipt;
        }
        co_await sleepFor(statusInterval, timers_);
        guard.check();
        auto status = co_await api.post(QStringLiteral("/storage/oracle-upload/status"), intent);
        const Json *completed = json::find(status, "completed");
        // Without a completed object the earlier pending receipt stays, and the next pass sleeps
        // and asks again.
        if (completed && completed->is_object()) {
            receipt = *completed;
        }
    }
    // Thrown through upload before its remove, so a conversion that outlasts the passes keeps its
    // stored record.
    throw failure("oracle_processing_pending", 503);
}

// Tells whether a document version came from an upload remembered on this client for the current
// scope, by asking the server what became of the intents with the same digest.
Task<bool> DirectUploads::ownsPendingVersion(ApiClient &api, QString versionsPath, Json document)
{
    if (!api.directObjectStorage() || api.directUserId().isEmpty()) {
        co_return false;
    }
    const RequestGuard guard = api.requestGuard();
    const QString scope = uploadScope(api);
    auto text = co_await api.vault().read(versionIntentsKey(scope, versionsPath));
    guard.check();
    if (!text) {
        co_return false;
    }
    const Json intents = json::parse(text->toUtf8());
    if (!intents.is_array()) {
        co_return false;
    }
    const QString base = storage(api).base + QStringLiteral("/status");
    const std::optional<QString> sha256 = json::text(document, "sha256");
    // Walks from the newest intent to the oldest. Those with another digest are skipped without a
    // post, and a document without a digest matches none.
    for (auto item = intents.rbegin(); item != intents.rend(); ++item) {
        if (!item->is_object() || !sha256 || json::text(*item, "sha256") != sha256) {
            continue;
        }
        auto status = co_await api.post(base, *item);
        guard.check();
        const Json *completed = json::find(status, "completed");
        // The digest alone is not enough, since the same bytes may be uploaded as two versions; id
        // and version have to agree as well.
        if (completed && completed->is_object() && sameMember(*completed, document, "id")
            && sameMember(*completed, document, "version") && sameMember(*completed, document, "sha256")) {
            co_return true;
        }
    }
    co_return false;
}

} // namespace rarade::offline
