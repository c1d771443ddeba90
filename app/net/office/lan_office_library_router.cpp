/*
 * Sends API calls to an office node on the local network once that node has proven its identity,
 * and by an empty result leaves a call to be served elsewhere. The public methods hand their
 * arguments and a shared State to coroutines. Reads and intercom calls go through locateIn, which
 * caches one probe result per signed-in context, while writes go through a table of pins so that a
 * retry reaches the same node. Apart from the signed identity check, the requests pass through
 * boundedExchange, which limits time and size. Session resumption proves the node anew and touches
 * neither cache nor pins.
 */
#include "app/net/office/lan_office_library_router.h"

#include "app/core/errors.h"
#include "app/net/office/office_library_router_paths.h"
#include "app/net/session/office_identity.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>

#include <map>

namespace rarade {

using Paths = OfficeLibraryRouterPaths;

// Shared by the router and its running coroutines, each holding a shared_ptr, so it can outlive
// the router. No lock guards it, so its users must not run on several threads at once. Whatever a
// coroutine read from it before a co_await may have changed afterwards.
struct LanOfficeLibraryRouter::State {
    // Null once the router is gone: a coroutine still running sends nothing more.
    HttpTransport *http = nullptr;
    Options options;
    // References, not copies: a clock or timer source given in the options must outlive the last
    // running coroutine, not just the router.
    const Clock &clock;
    TimerSource &timers;

    // The lookup cache: one signed-in context at a time.
    struct Lookup {
        // Empty until the first lookup. lookupKey yields at least the brackets of a JSON array, so
        // an unused entry matches no context.
        QByteArray key;
        // A time on clock.elapsed(). Unset while a lookup runs and after retryReadDiscovery;
        // without it locateIn doesn't answer from the cache.
        std::optional<Milliseconds> expiry;
        // Empty together with a set expiry is a remembered failure: the node was looked for and
        // not found.
        std::optional<QUrl> node;
        // The running lookup, awaited by every caller of the same context, so that simultaneous
        // reads cause one probe rather than one each.
        std::shared_ptr<Shared<std::optional<ProbeResult>>> inFlight;
        // The node's library status. It is {"ready": false} when the node serves the user but
        // refused the library request.
        std::optional<Json> library;
    };
    Lookup lookup;

    // Pin key -> node origin of every keyed write the node has not yet accepted.
    std::map<QByteArray, QString> writeTargets;

    // In the initialisers, options is the member, not the moved-from parameter. It must stay
    // declared ahead of clock and timers, which are built from it.
    State(HttpTransport &transport, Options given)
        : http(&transport)
        , options(std::move(given))
        , clock(options.clock ? *options.clock : Clock::system())
        , timers(options.timers ? *options.timers : TimerSource::system())
    {
    }

    // Call it anew after a co_await instead of keeping the reference: the router may have been
    // destroyed while the coroutine was suspended, and the pointer is then null.
    HttpTransport &transport() const
    {
        if (!http) {
            throw StateError("Office router closed");
        }
        return *http;
    }
};

namespace {

using State = LanOfficeLibraryRouter::State;
using ProbeResult = LanOfficeLibraryRouter::ProbeResult;
using Router = LanOfficeLibraryRouter;

const QString libraryPrefix = QStringLiteral("/zeziv/collected-library");
const QString nodeLibraryPrefix = QStringLiteral("/zeziv/office-library");

// "/zeziv/collected-library" alone, or an item of it and "/unit" or "/file". An item named "." or
// ".." would be a step along the node's path, not an item: never sent.
bool libraryPath(const QString &path)
{
    // Anchored at both ends, so nothing may follow "/unit" or "/file".
    // "/zeziv/collected-library/ab.pdf/file" matches and captures "ab.pdf" as the item, which is
    // then compared with the two dot names.
    static const QRegularExpression item(QRegularExpression::anchoredPattern(
        QStringLiteral("/zeziv/collected-library/([A-Za-z0-9._-]{1,128})/(unit|file)")));
    if (path == libraryPrefix) {
        return true;
    }
    const auto match = item.match(path);
    return match.hasMatch() && match.captured(1) != u"." && match.captured(1) != u"..";
}

// A rendered unit of a library item: "<base>.j<n>-<n>/unit" or "<base>.p<n>/unit".
bool unitPath(const QString &path)
{
    // The base has no dot and the numbers no leading zero: "a.j2-5/unit" and "a.p3/unit" are
    // rendered units, while "a.p0/unit" and "a.b.p3/unit" are not, though libraryPath still
    // accepts them as items.
    static const QRegularExpression unit(QRegularExpression::anchoredPattern(QStringLiteral(
        "/zeziv/collected-library/[A-Za-z0-9_-]+\\.(j[1-9][0-9]*-[1-9][0-9]*|p[1-9][0-9]*)/unit")));
    return unit.match(path).hasMatch();
}

// Exactly five ASCII digits other than all zeros: "00042" passes, "42" and "00000" do not.
bool officeSerial(const QString &office)
{
    static const QRegularExpression serial(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{5}")));
    return serial.match(office).hasMatch() && office != QLatin1String("00000");
}

// A locally made answer for a rendered unit the node can't deliver. getIn returns it where other
// paths get an empty result.
NodeResponse libraryUnavailable()
{
    NodeResponse response;
    response.status = 503;
    response.headers.set("content-type", "application/json");
    response.body = R"({"error":{"code":"local_library_unavailable"}})";
    return response;
}

// Keeps a missing header (null) apart from an empty one ("") in the keys built below.
Json textOrNull(const std::optional<QByteArray> &value)
{
    return value ? Json(value->toStdString()) : Json(nullptr);
}

// The JSON array keeps the parts apart: "a" with "bc" and "ab" with "c" give different keys. The
// token is part of it, so a new token means a new lookup.
QByteArray lookupKey(const QString &server, const QString &office, const HttpHeaders &headers)
{
    const Json key = Json::array(
        { json::toStd(server), json::toStd(office), textOrNull(headers.value("Authorization")) });
    return json::compact(key);
}

// Identifies one write across its retries. A retry must repeat the token, method, path and
// Idempotency-Key to find its pin; the body isn't part of the key.
QByteArray pinKey(const QString &server, const QString &office, const HttpHeaders &headers,
    const QString &method, const QString &path)
{
    const Json key
        = Json::array({ json::toStd(server), json::toStd(office), textOrNull(headers.value("Authorization")),
            json::toStd(method), json::toStd(path), textOrNull(headers.value("Idempotency-Key")) });
    return json::compact(key);
}

// The node's address of an API path: origin + "/api/v1" + path, and the query when one is given.
QByteArray nodeAddress(
    const QUrl &node, const QString &path, const std::optional<url::QueryItems> &query = {})
{
    // The path is appended as it stands, without percent-encoding, so callers check it against the
    // allowed paths first.
    QByteArray address = node.toEncoded() + "/api/v1" + path.toUtf8();
    if (query) {
        const QByteArray encoded = url::encodeQuery(*query);
        // An empty query adds no bare "?".
        if (!encoded.isEmpty()) {
            address += '?' + encoded;
        }
    }
    return address;
}

QByteArray originAddress(const QString &origin, const char *path)
{
    return origin.toUtf8() + path;
}

// For requests that go out without the caller's headers, and so without the token: the continuity
// document and "/ready".
HttpHeaders acceptJson()
{
    HttpHeaders headers;
    headers.set("Accept", "application/json");
    return headers;
}

// Counts UTF-16 units of the decoded text, not bytes. A missing header counts as 0 and so fails
// the lower limit of both mutateIn and uploadIn.
qsizetype keyLength(const HttpHeaders &headers)
{
    const auto key = headers.value("Idempotency-Key");
    return key ? QString::fromUtf8(*key).size() : 0;
}

// The limits of one exchange. They cap each wait, not the total: with a gap of 5 s, a body of ten
// chunks may take up to 50 s after the head. tooLarge is not owned, so it has to point to text
// that outlives the exchange.
struct Bounds {
    Milliseconds head;
    Milliseconds gap;
    qint64 maximum;
    const char *tooLarge;
};

// Sends the request and reads the whole answer: the head within bounds.head, each body chunk within
// bounds.gap of the last, at most bounds.maximum bytes. Any failure aborts the request.
Task<NodeResponse> boundedExchange(std::shared_ptr<State> state, HttpRequest request, Bounds bounds)
{
    // The gate's own head limit must not end an upload that the node answers only once stored.
    request.headerLimit = bounds.head;
    // Taken before the request is moved into send, because the catch block needs it to end the
    // transfer.
    const AbortSignal abort = request.abort;
    try {
        auto sent = state->transport().send(std::move(request));
        auto response = co_await withTimeout(
            std::move(sent), bounds.head, "Office node headers timed out", state->timers);
        NodeResponse answer;
        answer.status = response.status;
        answer.headers = response.headers;
        if (response.body) {
            std::shared_ptr<BodyReader> reader(std::move(response.body));
            // The reservation only saves reallocations. A body with no announced length is held to
            // the limit by the size check in the loop.
            if (const auto length = announcedLength(response.headers, bounds.maximum)) {
                answer.body.reserve(*length);
            }
            for (;;) {
                auto chunk = co_await nextChunkWithin(
                    reader, bounds.gap, "Office node body timed out", state->timers);
                if (!chunk) {
                    break;
                }
                answer.body += *chunk;
                // Checked after appending, so a body of exactly the maximum passes: with a maximum
                // of 10, chunks of 6 and 4 are accepted, 6 and 5 throw.
                if (answer.body.size() > bounds.maximum) {
                    reader->cancel();
                    throw FormatError(bounds.tooLarge);
                }
            }
        }
        co_return answer;
    } catch (...) {
        // Covers failures after the head too, when the transfer would otherwise go on with nobody
        // reading it. The exception is passed on, and each caller decides what it means.
        abort.abort();
        throw;
    }
}

// Uses one timeout both for the head and for each wait between chunks, so the whole read can take
// longer than timeout.
Task<NodeResponse> readIn(std::shared_ptr<State> state, QByteArray address, HttpHeaders headers,
    qint64 maximum, Milliseconds timeout)
{
    HttpRequest request;
    request.url = std::move(address);
    request.headers = std::move(headers);
    const Bounds bounds { timeout, timeout, maximum, libraryResponseTooLarge };
    co_return co_await boundedExchange(std::move(state), std::move(request), bounds);
}

// Throws for arrays, strings and other non-objects, so the field lookups that follow can rely on
// an object. probeIn and resumeIn turn the exception into an empty result.
Json parsedObject(const QByteArray &body)
{
    Json value = json::parse(body);
    if (!value.is_object()) {
        throw FormatError("invalid_response");
    }
    return value;
}

// The office's signed identity at the node's origin names this office, and the node's continuity
// grant holds. Throws on a failed exchange.
Task<bool> nodeProven(std::shared_ptr<State> state, QString officeId, QString office)
{
    const QString origin = node::nodeOrigin(officeId, state->options.nodePort);
    OfficeIdentityOptions identity;
    identity.trust = state->options.trust;
    identity.clock = &state->clock;
    identity.timers = &state->timers;
    auto claims = co_await verifyOfficeIdentity(state->transport(), origin, office, identity);
    // The identity was checked for the office serial. This ties it to the office id derived from
    // the server as well, so a node of another office is turned down.
    if (json::text(claims, "office_id") != officeId) {
        co_return false;
    }
    // The caller's headers are not used in either proof step: verifyOfficeIdentity isn't given
    // them, and this read sends Accept alone. Keep it so, as the node is still unproven here.
    auto answer = co_await readIn(state, originAddress(origin, node::continuityIdentityPath), acceptJson(),
        Router::defaultReadMaximum, Router::defaultReadTimeout);
    if (answer.status != 200) {
        co_return false;
    }
    const Json document = parsedObject(answer.body);
    co_return node::continuityGrantHolds(document, officeId, origin, state->options.trust);
}

// The order matters: local checks that cost no traffic, then the proof, and only then requests
// with the caller's headers, so the token goes to a proven node. An empty result stands for every
// kind of failure, including a thrown one.
Task<std::optional<ProbeResult>> probeIn(
    std::shared_ptr<State> state, QString server, QString office, HttpHeaders headers)
{
    try {
        const auto officeId = node::officeIdOf(server, state->options.trust);
        if (!officeId || !officeSerial(office)) {
            co_return std::nullopt;
        }
        auto proven = co_await nodeProven(state, *officeId, office);
        if (!proven) {
            co_return std::nullopt;
        }
        const QString origin = node::nodeOrigin(*officeId, state->options.nodePort);
        const QUrl nodeUrl(origin, QUrl::StrictMode);
        auto library = co_await readIn(state, originAddress(origin, "/api/v1/zeziv/office-library/status"),
            headers, Router::defaultReadMaximum, Router::defaultReadTimeout);
        if (library.status == 200) {
            Json status = parsedObject(library.body);
            if (!json::boolean(status, "ready")) {
                co_return std::nullopt;
            }
            co_return ProbeResult { nodeUrl, std::move(status) };
        }
        // Only these two answers lead on to the checks below. Any other, such as 404 or 500,
        // counts as no node at all.
        if (library.status != 403 && library.status != 503) {
            co_return std::nullopt;
        }
        // The node answers, only not for the library: it still serves the signed-in user.
        auto ready = co_await readIn(state, originAddress(origin, "/ready"), acceptJson(),
            Router::defaultReadMaximum, Router::defaultReadTimeout);
        if (ready.status != 200) {
            co_return std::nullopt;
        }
        // Sent with the caller's headers, so a 200 shows that this node accepts the caller's
        // sign-in.
        auto me = co_await readIn(state, originAddress(origin, "/api/v1/auth/me"), headers,
            Router::defaultReadMaximum, Router::defaultReadTimeout);
        if (me.status != 200) {
            co_return std::nullopt;
        }
        const Json user = parsedObject(me.body);
        const Json *member = json::find(user, "user");
        // The signed-in user must belong to this very office; an account of another tenant doesn't
        // make the node usable.
        if (!member || !member->is_object() || json::text(*member, "tenant_id") != *officeId) {
            co_return std::nullopt;
        }
        // With ready false, getIn still uses the node for "/auth/me" and core reads but turns
        // library paths away.
        co_return ProbeResult { nodeUrl, Json { { "ready", false } } };
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
}

// One lookup: a probe, and once more at once when the context's previous lookup had found the node.
Task<std::optional<ProbeResult>> lookupOnce(
    std::shared_ptr<State> state, QString server, QString office, HttpHeaders headers, bool hadNode)
{
    auto found = co_await probeIn(state, server, office, headers);
    // Without the second try, one failed exchange would mark a working node as absent for
    // negativeLookupLife. A context that had no node costs a single probe.
    if (!found && hadNode) {
        auto again = co_await probeIn(state, server, office, headers);
        found = std::move(again);
    }
    co_return found;
}

// Answers from the cache, else joins the running lookup of the same context, else starts one. A
// caller with another key replaces the entry, so two contexts used in turn keep displacing each
// other.
Task<std::optional<QUrl>> locateIn(
    std::shared_ptr<State> state, QString server, QString office, HttpHeaders headers)
{
    // No lookup without a signed-in token.
    if (!headers.contains("Authorization")) {
        co_return std::nullopt;
    }
    const QByteArray key = lookupKey(server, office, headers);
    State::Lookup &cache = state->lookup;
    // A remembered failure is returned here too, as an empty node. The entry is stale at the very
    // moment of expiry, not just after it.
    if (cache.key == key && cache.expiry && state->clock.elapsed() < *cache.expiry) {
        co_return std::optional<QUrl>(cache.node);
    }
    // Must be read before the entry is replaced below, which clears the node.
    const bool hadNode = cache.key == key && cache.node.has_value();
    std::shared_ptr<Shared<std::optional<ProbeResult>>> flight;
    if (cache.key == key && cache.inFlight) {
        flight = cache.inFlight;
    } else {
        flight = std::make_shared<Shared<std::optional<ProbeResult>>>(
            lookupOnce(state, server, office, headers, hadNode));
        // Stored before the co_await, so that calls arriving meanwhile join this flight. The whole
        // entry is replaced, so no node or status of an earlier context or lookup survives.
        cache = State::Lookup { key, std::nullopt, std::nullopt, flight, std::nullopt };
    }
    auto found = co_await flight->get();
    // The entry may have changed during the wait. The first caller to resume stores the result and
    // clears inFlight; the others fail this test and so don't extend the expiry, and an overtaken
    // lookup can't overwrite a newer one.
    if (cache.key == key && cache.inFlight == flight) {
        cache.node = found ? std::optional<QUrl>(found->node) : std::nullopt;
        cache.library = found ? std::optional<Json>(found->library) : std::nullopt;
        cache.expiry = state->clock.elapsed()
            + (found ? LanOfficeLibraryRouter::positiveLookupLife
                     : LanOfficeLibraryRouter::negativeLookupLife);
        cache.inFlight.reset();
    }
    // A lookup overtaken by another context's finds nothing.
    co_return cache.key == key ? std::optional<QUrl>(cache.node) : std::nullopt;
}

// An empty result leaves the read to the server. A rendered unit that passes the path check gets
// the local 503 instead when the node can't be used.
Task<std::optional<NodeResponse>> getIn(std::shared_ptr<State> state, QString server, QString office,
    QString path, HttpHeaders headers, NodeGetOptions options)
{
    const bool core = Paths::coreReadPath(path);
    const bool library = libraryPath(path);
    if (path != u"/auth/me" && !core && !library) {
        co_return std::nullopt;
    }
    const bool libraryRead = path.startsWith(libraryPrefix);
    const bool unit = unitPath(path);
    const std::optional<NodeResponse> fallback
        = unit ? std::optional<NodeResponse>(libraryUnavailable()) : std::nullopt;

    auto found = co_await locateIn(state, server, office, headers);
    if (!found) {
        co_return fallback;
    }
    if (library) {
        // Must directly follow locateIn: another co_await in between would let a different context
        // replace the entry, and this status would then be that context's.
        const std::optional<Json> &status = state->lookup.library;
        // Comparing with true turns away both a false and a missing "ready".
        if (!status || json::boolean(*status, "ready") != true) {
            co_return fallback;
        }
    }
    QString nodePath = path;
    // "/zeziv/collected-library/a.p3/unit" becomes "/zeziv/office-library/a.p3/unit"; the rest of
    // the path stays the same.
    if (libraryRead) {
        nodePath.replace(0, libraryPrefix.size(), nodeLibraryPrefix);
    }
    HttpHeaders sent = headers;
    if (options.extraHeaders) {
        for (const auto &[name, value] : options.extraHeaders->entries()) {
            sent.set(name, value);
        }
    }
    try {
        auto answer
            = co_await readIn(state, nodeAddress(*found, nodePath, options.query), sent, options.maximum,
                libraryRead ? LanOfficeLibraryRouter::libraryReadTimeout
                            : LanOfficeLibraryRouter::coreReadTimeout);
        // "/auth/me" and the library's lists and files fall back to the server on a node's error.
        if (!core && !unit && answer.status != 200 && answer.status != 206 && answer.status != 401
            && answer.status != 403) {
            // A 404 for a library file ends here and goes to the server, while a 404 for a core
            // path or a rendered unit is returned as the node's answer.
            co_return std::nullopt;
        }
        co_return answer;
    } catch (const std::exception &) {
        // The cached lookup stays as it is after such a failure; retryReadDiscovery can expire it
        // early.
        co_return fallback;
    }
}

// The pinned node of a write, else the located one; pins it unless the table is full.
Task<std::optional<QUrl>> pinnedOrLocated(
    std::shared_ptr<State> state, QString server, QString office, HttpHeaders headers, QByteArray key)
{
    // A pin is used without any lookup, so a retry still goes to the node that may hold the first
    // attempt, even if a probe would now fail.
    const auto pinned = state->writeTargets.find(key);
    if (pinned != state->writeTargets.end()) {
        co_return QUrl(pinned->second, QUrl::StrictMode);
    }
    auto found = co_await locateIn(state, server, office, headers);
    if (!found) {
        co_return std::nullopt;
    }
    // The located node may have been pinned for this write while the lookup ran.
    if (!state->writeTargets.contains(key)) {
        // A full table refuses the new write rather than dropping an old pin, which would lose
        // track of where an unsettled write was sent.
        if (qsizetype(state->writeTargets.size()) >= LanOfficeLibraryRouter::maxWriteTargets) {
            throw LocalWriteUnavailable();
        }
        // Pinned before anything is sent, so the pin is already there if the exchange fails
        // halfway.
        state->writeTargets.emplace(key, found->toString());
    }
    // Read from the table, not from the lookup's result, because a pin set in the meantime takes
    // precedence.
    co_return QUrl(state->writeTargets.at(key), QUrl::StrictMode);
}

// Sends a pinned write; a 2xx answer releases the pin, anything else keeps it.
Task<NodeResponse> sendPinned(
    std::shared_ptr<State> state, HttpRequest request, QByteArray key, Bounds bounds)
{
    NodeResponse answer;
    try {
        auto sent = co_await boundedExchange(state, std::move(request), bounds);
        answer = std::move(sent);
    } catch (const std::exception &) {
        // The node may have carried out the write before the exchange failed, so the outcome is
        // unknown. The pin stays, and a retry with the same Idempotency-Key reaches the same node.
        throw LocalWriteUncertain();
    }
    if (answer.status >= 200 && answer.status <= 299) {
        // Does nothing if clearWriteTargets removed the pin while the request ran.
        state->writeTargets.erase(key);
    }
    co_return answer;
}

// Has three ways to not deliver an answer: empty when the path isn't a core write or no node is
// found, LocalWriteUnavailable when the write is refused before sending, and LocalWriteUncertain
// when the exchange failed.
Task<std::optional<NodeResponse>> mutateIn(std::shared_ptr<State> state, QString server, QString office,
    QString method, QString path, HttpHeaders headers, QByteArray body)
{
    if (!Paths::coreWritePath(method, path)) {
        co_return std::nullopt;
    }
    const qsizetype keySize = keyLength(headers);
    // The key is required because it's what tells a retry from a new write in the pin table.
    // Lengths 1 and 128 are both accepted.
    if (keySize < 1 || keySize > 128 || body.size() > LanOfficeLibraryRouter::maxWriteBody) {
        throw LocalWriteUnavailable();
    }
    const QByteArray key = pinKey(server, office, headers, method, path);
    auto target = co_await pinnedOrLocated(state, server, office, headers, key);
    if (!target) {
        co_return std::nullopt;
    }
    HttpRequest request;
    request.method = method.toUtf8();
    request.url = nodeAddress(*target, path);
    request.headers = headers;
    request.body = body;
    const Bounds bounds { LanOfficeLibraryRouter::writeTimeout, LanOfficeLibraryRouter::writeTimeout,
        LanOfficeLibraryRouter::maxWriteAnswer, localResponseTooLarge };
    auto answer = co_await sendPinned(state, std::move(request), key, bounds);
    co_return answer;
}

Task<std::optional<NodeResponse>> uploadIn(std::shared_ptr<State> state, QString server, QString office,
    QString path, HttpHeaders headers, QString fileName, QByteArray file, QMap<QString, QString> fields)
{
    const qsizetype keySize = keyLength(headers);
    // Unlike mutateIn, a path outside the allowed ones throws here instead of giving an empty
    // result. The key limits are narrower too: 8 to 120.
    if (!Paths::documentUploadPath(path) || file.isEmpty()
        || file.size() > LanOfficeLibraryRouter::maxUploadBytes || keySize < 8 || keySize > 120) {
        throw LocalWriteUnavailable();
    }
    // The method is fixed to "POST", so a pin set through pinWrite for an upload is found only if
    // it was given the same method.
    const QByteArray key = pinKey(server, office, headers, QStringLiteral("POST"), path);
    auto target = co_await pinnedOrLocated(state, server, office, headers, key);
    if (!target) {
        co_return std::nullopt;
    }
    auto form = std::make_shared<MultipartBody>();
    // QMap iterates in key order, so the fields are sent sorted by name, with the file as the last
    // part.
    for (auto field = fields.cbegin(); field != fields.cend(); ++field) {
        form->addField(field.key().toUtf8(), field.value().toUtf8());
    }
    form->addFile("file", fileName, "application/octet-stream", file);
    // The form sets its own content type, with its boundary.
    headers.remove("content-type");
    HttpRequest request;
    request.method = "POST";
    request.url = nodeAddress(*target, path);
    request.headers = headers;
    request.body = std::shared_ptr<const MultipartBody>(std::move(form));
    // The head wait includes sending the file, hence a limit of its own; once the head is in, the
    // ordinary write limit applies between chunks.
    const Bounds bounds { LanOfficeLibraryRouter::uploadHeadTimeout, LanOfficeLibraryRouter::writeTimeout,
        LanOfficeLibraryRouter::maxWriteAnswer, localResponseTooLarge };
    auto answer = co_await sendPinned(state, std::move(request), key, bounds);
    co_return answer;
}

Task<NodeResponse> intercomIn(std::shared_ptr<State> state, QString server, QString office, QString method,
    QString path, HttpHeaders headers, QByteArray body, std::optional<url::QueryItems> query)
{
    if (!Paths::intercomPath(method, path) || body.size() > LanOfficeLibraryRouter::maxIntercomBody) {
        throw LocalWriteUnavailable();
    }
    auto found = co_await locateIn(state, server, office, headers);
    // There's no empty result to fall back on here: without a node the call fails. Intercom calls
    // aren't pinned either, and a failed exchange reaches the caller with its own exception.
    if (!found) {
        throw LocalWriteUnavailable();
    }
    HttpRequest request;
    request.method = method.toUtf8();
    request.url = nodeAddress(*found, path, query);
    request.headers = std::move(headers);
    // A body passed along with a GET is dropped, though its size was checked above.
    if (method != u"GET") {
        request.body = std::move(body);
    }
    const Bounds bounds { LanOfficeLibraryRouter::intercomTimeout, LanOfficeLibraryRouter::intercomTimeout,
        LanOfficeLibraryRouter::maxIntercomAnswer, intercomResponseTooLarge };
    co_return co_await boundedExchange(state, std::move(request), bounds);
}

Task<std::optional<NodeResponse>> resumeIn(
    std::shared_ptr<State> state, QString server, QString office, HttpHeaders headers, QString body)
{
    const auto officeId = node::officeIdOf(server, state->options.trust);
    if (!officeId || !officeSerial(office) || body.size() > LanOfficeLibraryRouter::maxResumeBody) {
        co_return std::nullopt;
    }
    AbortUnlessDone guard;
    try {
        // Afresh: a resumption never rests on a cached lookup.
        auto proven = co_await nodeProven(state, *officeId, office);
        if (!proven) {
            co_return std::nullopt;
        }
        HttpRequest request;
        request.method = "POST";
        request.url
            = originAddress(node::nodeOrigin(*officeId, state->options.nodePort), "/api/v1/auth/resume");
        headers.set("Content-Type", "application/json");
        request.headers = std::move(headers);
        request.body = body.toUtf8();
        // The guard and boundedExchange share this signal, so either can end the request.
        request.abort = guard.signal;
        const Bounds bounds { LanOfficeLibraryRouter::resumeTimeout, LanOfficeLibraryRouter::resumeTimeout,
            LanOfficeLibraryRouter::maxResumeAnswer, localResponseTooLarge };
        auto exchange = boundedExchange(state, std::move(request), bounds);
        // boundedExchange limits each wait separately; this outer limit caps the head and all
        // chunks together, so a slowly trickling answer can't exceed resumeTimeout.
        auto answer = co_await withTimeout(std::move(exchange), LanOfficeLibraryRouter::resumeTimeout,
            "Office node resumption timed out", state->timers);
        // Set only once the whole answer has arrived, so that leaving by an exception or timeout
        // still finds the guard not done.
        guard.done = true;
        co_return answer;
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
}

} // namespace

// The transport is kept by pointer and not owned, so it must live at least as long as the router.
LanOfficeLibraryRouter::LanOfficeLibraryRouter(HttpTransport &http, Options options)
    : state_(std::make_shared<State>(http, std::move(options)))
{
}

LanOfficeLibraryRouter::~LanOfficeLibraryRouter()
{
    // Running coroutines keep the State alive, but their next call of transport() throws, so they
    // don't reach a transport that may be gone.
    state_->http = nullptr;
}

Task<std::optional<NodeResponse>> LanOfficeLibraryRouter::get(
    QString server, QString office, QString path, HttpHeaders headers, GetOptions options)
{
    // Passes the shared state instead of this, so the returned task may outlive the router. The
    // other forwarding methods do the same.
    return getIn(state_, std::move(server), std::move(office), std::move(path), std::move(headers),
        std::move(options));
}

Task<std::optional<NodeResponse>> LanOfficeLibraryRouter::mutate(
    QString server, QString office, QString method, QString path, HttpHeaders headers, QByteArray body)
{
    return mutateIn(state_, std::move(server), std::move(office), std::move(method), std::move(path),
        std::move(headers), std::move(body));
}

Task<NodeResponse> LanOfficeLibraryRouter::intercom(QString server, QString office, QString method,
    QString path, HttpHeaders headers, QByteArray body, std::optional<url::QueryItems> query)
{
    return intercomIn(state_, std::move(server), std::move(office), std::move(method), std::move(path),
        std::move(headers), std::move(body), std::move(query));
}

void LanOfficeLibraryRouter::clearWriteTargets()
{
    // A retry of a cleared write is located afresh, so it's no longer bound to the node that got
    // the first attempt.
    state_->writeTargets.clear();
}

Task<std::optional<QUrl>> LanOfficeLibraryRouter::locate(QString server, QString office, HttpHeaders headers)
{
    return locateIn(state_, std::move(server), std::move(office), std::move(headers));
}

Task<std::optional<Json>> LanOfficeLibraryRouter::status(QString server, QString office, HttpHeaders headers)
{
    // Copied before the first co_await, since the router may be gone when the coroutine resumes;
    // from there on only the copy is used.
    const std::shared_ptr<State> state = state_;
    auto found = co_await locateIn(state, std::move(server), std::move(office), std::move(headers));
    if (!found) {
        co_return std::nullopt;
    }
    co_return std::optional<Json>(state->lookup.library);
}

void LanOfficeLibraryRouter::retryReadDiscovery(QString server, QString office, HttpHeaders headers)
{
    State::Lookup &cache = state_->lookup;
    // Leaves another context's entry alone, and a running lookup too, as its result will be fresh
    // anyway.
    if (cache.key == lookupKey(server, office, headers) && !cache.inFlight) {
        // Clears only the expiry. The node stays, so the next locateIn sees that there was one and
        // allows a second probe.
        cache.expiry.reset();
    }
}

void LanOfficeLibraryRouter::pinWrite(
    QString server, QString office, QString method, QString path, HttpHeaders headers, QUrl node)
{
    const auto id = officeId(server);
    if (!id || !headers.contains("Idempotency-Key")) {
        throw LocalWriteUnavailable();
    }
    const QString origin = node::nodeOrigin(*id, state_->options.nodePort);
    const QString nodePath = node.path(QUrl::FullyEncoded);
    // The URL must spell out the port: QUrl::port() gives -1 when it's absent, which matches no
    // node port. The rebuilt scheme, host and port must then equal the origin derived from the
    // server, so a write can't be pinned to another host.
    const bool sameOrigin = node.isValid() && node.scheme() == u"https" && node.userInfo().isEmpty()
        && node.port() == int(state_->options.nodePort) && !node.hasQuery() && !node.hasFragment()
        && node.scheme() + QStringLiteral("://") + node.host() + QLatin1Char(':')
                + QString::number(node.port())
            == origin;
    // An empty path and "/" both stand for the bare origin; any other path is refused.
    if (!sameOrigin || (!nodePath.isEmpty() && nodePath != u"/")) {
        throw LocalWriteUnavailable();
    }
    // Stores the derived origin, not the URL as given, and replaces a pin this write already has.
    state_->writeTargets[pinKey(server, office, headers, method, path)] = origin;
}

Task<std::optional<NodeResponse>> LanOfficeLibraryRouter::uploadDocument(QString server, QString office,
    QString path, HttpHeaders headers, QString fileName, QByteArray file, QMap<QString, QString> fields)
{
    return uploadIn(state_, std::move(server), std::move(office), std::move(path), std::move(headers),
        std::move(fileName), std::move(file), std::move(fields));
}

Task<std::optional<NodeResponse>> LanOfficeLibraryRouter::resumeSession(
    QString server, QString office, HttpHeaders headers, QString body)
{
    return resumeIn(state_, std::move(server), std::move(office), std::move(headers), std::move(body));
}

std::optional<QString> LanOfficeLibraryRouter::officeId(const QString &server) const
{
    return node::officeIdOf(server, state_->options.trust);
}

// Goes past the cache: it neither reads a stored lookup nor stores its result.
Task<std::optional<LanOfficeLibraryRouter::ProbeResult>> LanOfficeLibraryRouter::_probe(
    QString server, QString office, HttpHeaders headers)
{
    return probeIn(state_, std::move(server), std::move(office), std::move(headers));
}

Task<NodeResponse> LanOfficeLibraryRouter::_read(
    QByteArray address, HttpHeaders headers, qint64 maximum, Milliseconds timeout)
{
    return readIn(state_, std::move(address), std::move(headers), maximum, timeout);
}

// Counts writes still without a 2xx answer, including pins set through pinWrite that haven't been
// sent yet.
qsizetype LanOfficeLibraryRouter::writeTargetCount() const
{
    return qsizetype(state_->writeTargets.size());
}

std::function<std::unique_ptr<OfficeLibraryRouter>(ManagedHttpClient &)> lanOfficeLibraryRouter(
    LanOfficeLibraryRouterOptions options)
{
    // The options are captured by value, so the factory can be called repeatedly. Each router it
    // makes has its own lookup cache and pins.
    return [options](ManagedHttpClient &http) -> std::unique_ptr<OfficeLibraryRouter> {
        return std::make_unique<LanOfficeLibraryRouter>(http, options);
    };
}

} // namespace rarade
