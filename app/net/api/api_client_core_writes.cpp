/*
 * Binds the write journal to one user and office, sends journalled writes and repeats pending
 * ones. A binding feeds the scope digests that separate one user's records from another's, and
 * starts a timer whose passes read the pending records. A pass hands each eligible record back to
 * the client's ordinary request or upload call with its stored key. For office writes that leads
 * into journalledWrite again, which gives the outbox a sender; the sender settles the route before
 * anything is sent. Passes share one running flag, and the request context is compared again after
 * waits so that work begun for one session does not go on in another.
 */
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/net/api/core_write_route.h"
#include "app/net/office/office_library_router_paths.h"

#include <nlohmann/json.hpp>

#include <QLoggingCategory>
#include <QRegularExpression>

#include <algorithm>

// The write journal's side of the client: its binding to the signed-in user and office, the
// journalled route of the road with its sender and its failure mapping, and the replay that sends
// journalled writes again until they are answered.
namespace rarade {

Q_LOGGING_CATEGORY(lcCoreWrites, "rarade.net.corewrites", QtWarningMsg)

namespace {

constexpr Milliseconds replayInterval = std::chrono::seconds(30);

bool isOfficeUuid(const QString &text)
{
    // Checks length and alphabet, not where the hyphens stand.
    static const QRegularExpression form(QStringLiteral("^[0-9a-fA-F-]{36}$"));
    return form.match(text).hasMatch();
}

bool isUploadPath(const QString &path)
{
    // Matches a new version of one document; together with the exact path of a new document these
    // are the uploads that a pass will repeat.
    static const QRegularExpression versions(QStringLiteral("^/documents/[0-9a-fA-F-]{36}/versions$"));
    return path == u"/documents" || versions.match(path).hasMatch();
}

// A refusal of the server for good. The context check's 403 is the client's own and says nothing
// about the write, which stays pending for the next sign-in.
bool refusedForGood(std::exception_ptr failure)
{
    try {
        // An exception_ptr cannot be inspected, so it is thrown again here to get its type back.
        std::rethrow_exception(failure);
    } catch (const ApiFailure &api) {
        // A failure without a status counts as 0 and so is not final. A 422 gives true; a 401, 429
        // or 503 gives false and the write may be tried again.
        const int status = api.status().value_or(0);
        return !api.contextChanged() && (status == 400 || status == 403 || status == 404 || status == 422);
    } catch (...) {
        return false;
    }
}

// Failures after which the rest of a replay loop would fail the same way: no network or node, the
// session refused, the server busy.
bool stopsReplay(const ApiFailure &failure)
{
    const auto status = failure.status();
    // A 400, 404 or 422 concerns one write, so the loop goes on to the next. A 403 ends the loop
    // even though refusedForGood can count it as final for its own write.
    return !status || *status == 401 || *status == 403 || *status == 429 || *status == 503;
}

Task<> reportUnattended(Task<> pass)
{
    // The coroutine holds the pass by value, so the task lives as long as the wait for it.
    try {
        co_await std::move(pass);
    } catch (const std::exception &error) {
        // Nobody waits for a timer's pass: the next tick tries again.
        qCInfo(lcCoreWrites) << "A replay pass of journalled writes ended:" << error.what();
    }
}

} // namespace

// --- binding ---

void ApiClient::bindCoreWrites(QString userId, QString officeUuid)
{
    // An unusable identity removes the earlier binding instead of keeping it, so no later write is
    // journalled under the previous user.
    if (userId.isEmpty() || !isOfficeUuid(officeUuid)) {
        stopCoreWrites();
        return;
    }
    // The office goes into the scope digest, where a different letter case would give a different
    // scope and hide the pending records.
    const QString office = officeUuid.toLower();
    // The same identity again leaves the running timer alone.
    if (coreWriteUserId_ == userId && coreWriteOfficeId_ == office) {
        return;
    }
    // This must come before the assignments, because it clears both identity fields.
    stopCoreWrites();
    coreWriteUserId_ = std::move(userId);
    coreWriteOfficeId_ = office;
    // A client without a journal (the in-process sessions) has nothing to replay.
    if (coreWrites_) {
        armCoreWriteTimer();
        // The first pass starts at once, so writes left from an earlier run do not wait 30
        // seconds.
        startCoreWritePass();
    }
}

void ApiClient::stopCoreWrites()
{
    // This ends the ticks, not a pass already under way; that one stops at its own context checks.
    coreWriteTimer_.cancel();
    coreWriteUserId_.clear();
    coreWriteOfficeId_.clear();
}

void ApiClient::armCoreWriteTimer()
{
    coreWriteTimer_ = timers_.start(replayInterval, [this] {
        // The next tick is armed before the pass starts, so a slow or failed pass does not hold it
        // up. Overlapping passes are turned away by replayingCoreWrites_.
        armCoreWriteTimer();
        startCoreWritePass();
    });
}

void ApiClient::startCoreWritePass()
{
    // The error callback is empty because reportUnattended has already logged the failure.
    launch(nullptr, reportUnattended(resumePendingCoreWrites()), [](const Error &) {});
}

QString ApiClient::writeScope() const
{
    // A JSON array keeps the borders between the parts: "ab","c" and "a","bc" give different
    // digests. Changing the tag, the order or a part makes records journalled under the old scope
    // unreachable.
    const Json parts = Json::array({ "core-write-v1", json::toStd(server_), json::toStd(office_),
        json::toStd(coreWriteOfficeId_), json::toStd(coreWriteUserId_) });
    return CoreWriteOutbox::digest(json::compact(parts));
}

QString ApiClient::fileWriteScope() const
{
    // The prefix keeps file uploads apart from the other writes in the same journal, while both
    // stay tied to the same user and office.
    return CoreWriteOutbox::digest((QStringLiteral("local-files-v1/") + writeScope()).toUtf8());
}

// --- the journalled route of the road ---

Task<Json> ApiClient::journalledWrite(
    HttpRequest request, RequestContext context, QString method, QString path, Json body, QString key)
{
    // The request and its context are captured by copy, so the sender does not depend on this
    // coroutine's parameters.
    CoreWriteOutbox::Sender send = [this, request, context, method, path](
                                       CoreWriteRecord record, CoreWriteOutbox::RouteCallback save) {
        return sendJournalled(request, context, method, path, std::move(record), std::move(save));
    };
    std::exception_ptr failure;
    bool bodyChanged = false;
    Json value;
    try {
        auto answer = co_await coreWrites_->execute(
            std::move(send), std::move(body), method, key, path, refusedForGood, writeScope());
        value = std::move(answer);
    } catch (const CoreWriteBodyChanged &) {
        bodyChanged = true;
    } catch (...) {
        failure = std::current_exception();
    }
    // Runs after failures too, since a write that ended in an error may still have taken effect.
    invalidateCaches();
    if (bodyChanged) {
        throw ApiFailure(QStringLiteral("write_body_pending"));
    }
    // Comes before the failure is mapped, so a changed session is reported as such and not as a
    // pending write.
    _requireRequestContext(context);
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const ApiFailure &api) {
            const QString &code = api.code();
            // These codes come from sendJournalled when delivery failed or its outcome is unknown.
            // Other API failures, such as a 422, reach the caller unchanged.
            if (code == u"offline" || code == u"local_write_uncertain"
                || code == u"local_write_unavailable") {
                throw ApiFailure(QStringLiteral("write_saved_pending"));
            }
            throw;
        } catch (...) {
            qCWarning(lcCoreWrites) << "A write could not be journalled";
            throw ApiFailure(QStringLiteral("local_backup_unavailable"));
        }
    }
    co_return value;
}

Task<Json> ApiClient::sendJournalled(HttpRequest request, RequestContext context, QString method,
    QString path, CoreWriteRecord record, CoreWriteOutbox::RouteCallback saveRoute)
{
    // The route is settled before the first byte goes out, so a repeat of the write takes the same
    // road.
    co_await fixJournalledRoute(*this, guardOf(context), record, std::move(saveRoute));
    const QString route = record.route();
    Answer answer;
    std::optional<QString> refusal;
    try {
        if (route == u"local") {
            const QUrl origin(record.origin().value_or(QString()));
            localLibrary_->pinWrite(context.server, context.office, method, path, request.headers, origin);
            const QByteArray *bytes = std::get_if<QByteArray>(&request.body);
            // A body that is not a byte array reaches the node as empty bytes.
            const QByteArray body = bytes ? *bytes : QByteArray();
            auto node = co_await localLibrary_->mutate(
                context.server, context.office, method, path, request.headers, body);
            // A write fixed to the node never falls back to the server.
            if (!node) {
                throw LocalWriteUncertain();
            }
            answer = Answer { node->status, std::move(node->body) };
        } else if (route == u"cloud") {
            auto sent = co_await exchange(std::move(request), requestTimeout);
            answer = std::move(sent);
        } else {
            // A route that is neither of the two, such as one still "auto", is refused instead of
            // guessed.
            throw ApiFailure::invalidResponse();
        }
    } catch (const ApiFailure &) {
        // Keeps the codes of API failures from being turned into "offline" by the handlers below.
        throw;
    } catch (const LocalWriteUncertain &) {
        refusal = QStringLiteral("local_write_uncertain");
    } catch (const LocalWriteUnavailable &) {
        refusal = QStringLiteral("local_write_unavailable");
    } catch (const Error &) {
        refusal = QStringLiteral("offline");
    }
    if (refusal) {
        throw ApiFailure(*refusal);
    }
    // An answer that arrives after a change of session must not be decoded in the new one.
    _requireRequestContext(context);
    auto value = co_await decodeWhole(answer.status, std::move(answer.body));
    if (answer.status >= 200 && answer.status <= 299) {
        observations_.observeReturn(path);
    }
    co_return value;
}

Task<> fixJournalledRoute(
    ApiClient &api, RequestGuard guard, CoreWriteRecord record, CoreWriteOutbox::RouteCallback saveRoute)
{
    guard.check();
    // A route fixed earlier stands, even if a node has appeared or gone since; a repeat on the
    // other side could be made twice.
    if (record.route() != u"auto") {
        co_return;
    }
    const HttpHeaders standard = api.headers();
    const RequestContext &context = guard.context();
    auto node = co_await api.localLibrary().locate(context.server, context.office, standard);
    // The search for a node may outlast the session, and its result must not be saved for another
    // one.
    guard.check();
    if (node) {
        const QString origin = QString::fromUtf8(node->adjusted(QUrl::RemovePath).toEncoded());
        co_await saveRoute(QStringLiteral("local"), origin);
    } else {
        co_await saveRoute(QStringLiteral("cloud"), std::nullopt);
    }
}

// --- the replay ---

Task<> ApiClient::resumePendingCoreWrites()
{
    // No co_await lies between this test and setting the flag, so two passes cannot both get
    // through.
    if (replayingCoreWrites_ || !coreWritesBound() || !token_ || !coreWrites_) {
        co_return;
    }
    replayingCoreWrites_ = true;
    std::exception_ptr failure;
    try {
        co_await replayCoreWrites(_requestContext());
    } catch (...) {
        // The failure is held until the flag is cleared; a flag left set would turn away every
        // later pass.
        failure = std::current_exception();
    }
    replayingCoreWrites_ = false;
    if (failure) {
        std::rethrow_exception(failure);
    }
}

Task<> ApiClient::replayCoreWrites(RequestContext snapshot)
{
    // Computed before the first wait, so both lists belong to the same binding even if it changes
    // during the loop.
    const QString uploadsScope = fileWriteScope();
    auto writes = co_await coreWrites_->pending(writeScope());
    // In the order the user made them: a change before the next change of the same record, a delete
    // before its restore.
    std::stable_sort(writes.begin(), writes.end(),
        [](const CoreWriteRecord &a, const CoreWriteRecord &b) { return a.journalled < b.journalled; });
    for (const CoreWriteRecord &write : writes) {
        _requireRequestContext(snapshot);
        const QString method = json::text(*write.metadata, "method").value_or(QString());
        const QString path = json::text(*write.metadata, "path").value_or(QString());
        if (json::boolean(*write.metadata, "rejected") == true
            || !OfficeLibraryRouterPaths::coreWritePath(method, path)) {
            continue;
        }
        bool stop = false;
        try {
            // The stored key and body lead _request back into the journalled route under the same
            // operation.
            RequestOptions options { .body = write.body, .key = write.operation() };
            auto answer = co_await _request(method, path, std::move(options));
            (void)answer;
        } catch (const ApiFailure &refused) {
            stop = stopsReplay(refused);
        }
        // Ends this loop alone; the uploads below are still tried.
        if (stop) {
            break;
        }
    }

    _requireRequestContext(snapshot);
    auto uploads = co_await coreWrites_->pending(uploadsScope);
    std::stable_sort(uploads.begin(), uploads.end(),
        [](const CoreWriteRecord &a, const CoreWriteRecord &b) { return a.journalled < b.journalled; });
    for (const CoreWriteRecord &journalled : uploads) {
        _requireRequestContext(snapshot);
        const QString path = json::text(*journalled.metadata, "path").value_or(QString());
        if (json::boolean(*journalled.metadata, "rejected") == true || !isUploadPath(path)) {
            continue;
        }
        QString name = json::text(journalled.body, "name").value_or(QString());
        // The file is stored as base64 text: "aGk=" gives the two bytes "hi". A missing value
        // gives empty bytes.
        QByteArray bytes = QByteArray::fromBase64(
            json::text(journalled.body, "file_base64").value_or(QString()).toLatin1());
        const Json *stored = json::find(journalled.body, "fields");
        Json fields = stored ? Json(*stored) : Json::object();
        // The stored path tells a new document from a new version, and the stored key marks the
        // upload as a repeat.
        UploadOptions options { .key = journalled.operation(), .path = path };
        bool stop = false;
        try {
            auto answer
                = co_await upload(std::move(name), std::move(bytes), std::move(fields), std::move(options));
            (void)answer;
        } catch (const ApiFailure &refused) {
            stop = stopsReplay(refused);
        }
        if (stop) {
            break;
        }
    }
}

} // namespace rarade
