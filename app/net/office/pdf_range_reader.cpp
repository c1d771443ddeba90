/*
 * Serves chunks of a PDF from a cache, from a fetch already running for the same key, or by a new
 * fetch that asks the office node and turns to object storage only while the node has not yet
 * served the file. A longer range is cut into chunks that take this same path and are joined
 * again, and the chunks behind it are started early. The coroutines share one State through a
 * shared_ptr, so they may outlive the reader; they check it again after waiting because it may
 * have been closed meanwhile. A range needs the file's size, so some chunk must have been read
 * first.
 */
#include "app/net/office/pdf_range_reader.h"

#include "app/core/abort.h"
#include "app/net/api/api_failure.h"
#include "app/net/http/curl_transport.h"
#include "app/net/office/office_library_reads.h"
#include "app/net/office/storage_descriptor.h"

#include <QHash>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <list>

namespace rarade {

namespace {

using namespace std::chrono_literals;

// The status is chosen here by the kind of failure, not copied from an answer of the storage or
// the node.
ApiFailure failure(const char *code, std::optional<int> status = std::nullopt)
{
    return ApiFailure(QString::fromLatin1(code), { .status = status });
}

ApiFailure changed()
{
    return failure("library_changed", 409);
}
ApiFailure unavailable()
{
    return failure("library_range_unavailable", 503);
}
ApiFailure rangeRequired()
{
    return failure("library_range_required", 503);
}

// Built from the end that was asked for, not the end that was delivered, so the same bytes asked
// for with another end are another entry.
QString keyOf(qint64 start, qint64 end)
{
    return QString::number(start) + u':' + QString::number(end);
}

// Only the chunk at offset 0 can show the signature, so later offsets pass. A first chunk of fewer
// than five bytes fails.
bool startsPdf(qint64 offset, const QByteArray &bytes)
{
    return offset != 0 || (bytes.size() >= 5 && bytes.startsWith("%PDF-"));
}

constexpr QLatin1StringView libraryObjectPrefix("/rarade-legal-library/platform/zeziv-library/");

// True when the encoded path stays below the library prefix: no segment that decodes to "." or
// "..", which the transport would fold away into another object's path.
bool plainSegments(const QString &encodedPath)
{
    // Each segment is decoded before the comparison, so "%2E%2E" is caught like a literal "..".
    const auto segments = encodedPath.split(u'/');
    return std::none_of(segments.begin(), segments.end(), [](const QString &segment) {
        const QByteArray decoded = QByteArray::fromPercentEncoding(segment.toLatin1());
        return decoded == "." || decoded == "..";
    });
}

std::unique_ptr<HttpTransport> plainClient()
{
    return std::make_unique<CurlTransport>();
}

} // namespace

struct OraclePdfRangeReader::State {
    // The id tells one fetch from a later one under the same key, so that a fetch that ends
    // removes only its own entry.
    struct Pending {
        quint64 id = 0;
        std::shared_ptr<Shared<OraclePdfChunk>> fetch;
    };
    using Entry = std::pair<QString, OraclePdfChunk>;

    StreamUrl streamUrl;
    Allowed allowed;
    OfficeRange officeRange;
    OfficeRetry officeRetry;
    std::unique_ptr<HttpTransport> client;
    QString storageHost;
    // Held by reference, like the timers: both must outlive the reader and also any fetch that
    // still holds this State.
    const Clock &clock;
    TimerSource &timers;

    // Set by the first chunk the node serves. From then on it bars object storage, and every
    // further chunk of the node must carry the same value.
    std::optional<QString> identity;
    std::optional<QByteArray> url;
    std::optional<QString> urlPath;
    // Set together with url, so it may be dereferenced wherever url holds a value.
    std::optional<Milliseconds> urlExpiry;
    std::optional<qint64> total;
    // A list, because its iterators stay valid while other entries are moved or erased; chunkIndex
    // stores them.
    std::list<Entry> chunks; // oldest first
    QHash<QString, std::list<Entry>::iterator> chunkIndex;
    // Fetches still running, so that a second reader of a key waits for the first fetch instead of
    // starting its own.
    QHash<QString, Pending> pending;
    qint64 cachedBytes = 0;
    bool closed = false;
    std::shared_ptr<Shared<QByteArray>> urlRequest;
    quint64 urlRequestId = 0;
    quint64 nextId = 0;
    int readAheadChunks = 0;
    // Set once the file changed under the reader: nothing more is read ahead.
    bool fileChanged = false;

    State(StreamUrl streamUrl, Allowed allowed, OfficeRange officeRange, OfficeRetry officeRetry,
        Options options)
        : streamUrl(std::move(streamUrl))
        , allowed(std::move(allowed))
        , officeRange(std::move(officeRange))
        , officeRetry(std::move(officeRetry))
        , client(options.client ? std::move(options.client) : plainClient())
        , storageHost(options.objectStorageHost.isEmpty() ? QString::fromLatin1(builtInObjectStorageHost)
                                                          : options.objectStorageHost.toLower())
        , clock(options.clock ? *options.clock : Clock::system())
        , timers(options.timers ? *options.timers : TimerSource::system())
        , readAheadChunks(options.readAheadChunks)
    {
    }

    bool usable() const { return !closed && (!allowed || allowed()); }

    void check() const
    {
        if (!usable()) {
            throw ApiFailure::unauthorized();
        }
    }

    void dropPending(const QString &key, quint64 id)
    {
        const auto found = pending.constFind(key);
        if (found != pending.cend() && found->id == id) {
            pending.erase(found);
        }
    }

    // An entry under the same key is taken out first, so its bytes are not counted twice. Then the
    // oldest entries go until the new one fits: 64 full chunks of 262144 bytes fill the 16777216
    // allowed, and a 65th pushes out one.
    void cache(const QString &key, const OraclePdfChunk &chunk)
    {
        const qint64 length = chunk.bytes.size();
        if (const auto found = chunkIndex.constFind(key); found != chunkIndex.cend()) {
            cachedBytes -= (*found)->second.bytes.size();
            chunks.erase(*found);
            chunkIndex.erase(found);
        }
        while (!chunks.empty() && cachedBytes + length > maxCachedBytes) {
            cachedBytes -= chunks.front().second.bytes.size();
            chunkIndex.remove(chunks.front().first);
            chunks.pop_front();
        }
        chunks.emplace_back(key, chunk);
        chunkIndex.insert(key, std::prev(chunks.end()));
        cachedBytes += length;
    }

    // The chunk the node supplied, if it fits the file as known so far.
    bool fits(const OraclePdfChunk &chunk, qint64 start, qint64 end) const
    {
        // The length must be exact, with the end cut at the file's size: for 262144 to 524288 of a
        // file of 300000 bytes, exactly 37856 bytes fit. Identity and size are compared only once
        // they are known.
        return chunk.offset == start && start < chunk.total && chunk.total <= maxFileBytes
            && chunk.bytes.size() == std::min(end, chunk.total) - start && chunk.identity
            && library::isContentIdentity(*chunk.identity) && (!identity || *identity == *chunk.identity)
            && (!total || *total == chunk.total) && startsPdf(start, chunk.bytes);
    }

    // The address without fragment, if it names a library object on the platform's storage.
    QByteArray acceptedAddress(QByteArray address) const
    {
        if (const qsizetype hash = address.indexOf('#'); hash >= 0) {
            address.truncate(hash);
        }
        static const QRegularExpression objectName(QStringLiteral("/[a-f0-9]{64}(?:\\.[a-z0-9]{1,8})?$"));
        const QUrl parsed = QUrl::fromEncoded(address, QUrl::StrictMode);
        const QString path = parsed.path(QUrl::FullyEncoded);
        // An explicit port is refused even if it is 443, since port() is -1 only when the address
        // names none. The object name must be 64 lower-case hex digits with an optional short
        // extension.
        if (!parsed.isValid() || parsed.scheme() != u"https" || parsed.host() != storageHost
            || parsed.port() != -1 || !parsed.userInfo().isEmpty() || !path.startsWith(libraryObjectPrefix)
            || !objectName.match(path).hasMatch() || !plainSegments(path)) {
            throw ApiFailure::invalidResponse();
        }
        return address;
    }
};

namespace {

using State = OraclePdfRangeReader::State;

Task<QByteArray> askAddress(std::shared_ptr<State> state)
{
    auto given = co_await state->streamUrl();
    // The reader may have been closed during the wait; without this check the address would be
    // stored in a State already cleared.
    state->check();
    QByteArray address = state->acceptedAddress(given);
    const QString path = QUrl::fromEncoded(address, QUrl::StrictMode).path(QUrl::FullyEncoded);
    // A renewed address may differ in its query but must keep its path. Another path means another
    // object, whose bytes must not be mixed with those already read.
    if (state->urlPath && *state->urlPath != path) {
        throw changed();
    }
    state->urlPath = path;
    state->url = address;
    state->urlExpiry = state->clock.elapsed() + OraclePdfRangeReader::addressLifetime;
    co_return address;
}

// Keeps the error until the shared request has been taken out of the State, so that a failed
// request is not handed to later readers; the next one asks anew. The id keeps a newer request in
// place.
Task<QByteArray> addressRequest(std::shared_ptr<State> state, quint64 id)
{
    std::exception_ptr error;
    QByteArray address;
    try {
        auto asked = co_await askAddress(state);
        address = asked;
    } catch (...) {
        error = std::current_exception();
    }
    if (state->urlRequestId == id) {
        state->urlRequest.reset();
    }
    if (error) {
        std::rethrow_exception(error);
    }
    co_return address;
}

// The object-storage address, shared by concurrent reads and reused until it expires.
Task<QByteArray> target(std::shared_ptr<State> state, bool renew)
{
    state->check();
    if (!renew && state->url && state->clock.elapsed() < *state->urlExpiry) {
        co_return QByteArray(*state->url);
    }
    // A renewal joins a request already running too, so several chunks refused at the same time
    // share one new address.
    std::shared_ptr<Shared<QByteArray>> request = state->urlRequest;
    if (!request) {
        const quint64 id = ++state->nextId;
        state->urlRequestId = id;
        request = std::make_shared<Shared<QByteArray>>(addressRequest(state, id));
        // A request that finished at once has already done its cleanup. Storing it now would leave
        // a finished request in place for later readers.
        if (!request->isDone()) {
            state->urlRequest = request;
        }
    }
    co_return co_await request->get();
}

// Makes at most two attempts: the second only after a 403 to the first, with a renewed address.
// Every other outcome returns or throws.
Task<OraclePdfChunk> fromStorage(std::shared_ptr<State> state, qint64 start, qint64 end)
{
    for (int attempt = 0;; ++attempt) {
        auto address = co_await target(state, attempt > 0);
        // HTTP ranges include their last byte, so 0 to 262144 is asked for as "bytes=0-262143".
        // Once the size is known, the last byte is also kept inside the file.
        qint64 last = end - 1;
        if (state->total) {
            last = std::min(last, *state->total - 1);
        }
        HttpRequest request;
        request.url = address;
        request.headers.set("Range", "bytes=" + QByteArray::number(start) + '-' + QByteArray::number(last));
        request.headers.set("Cache-Control", "no-store");
        AbortUnlessDone guard;
        request.abort = guard.signal;

        std::optional<HttpResponse> response;
        bool sendFailed = false;
        try {
            auto sent = co_await withTimeout(state->client->send(std::move(request)),
                OraclePdfRangeReader::storageWait, "Object storage headers timed out", state->timers);
            response = std::move(sent);
        } catch (...) {
            sendFailed = true;
        }
        if (sendFailed) {
            // Checked first so that a reader closed during the request reports that it is
            // unauthorized rather than that the range is unavailable.
            state->check();
            throw unavailable();
        }
        state->check();
        std::shared_ptr<BodyReader> reader(std::move(response->body));

        // A 403 may mean that the address ran out before its 90 seconds here, so one renewal is
        // tried. A second 403 ends below as a missing range.
        if (response->status == 403 && attempt == 0) {
            reader->cancel();
            continue;
        }
        const auto range
            = library::parseContentRange(response->headers.value("content-range").value_or(QByteArray()));
        // A 200 would carry the whole file instead of the range, so it is cancelled here before
        // its body is read.
        if (response->status != 206 || !range) {
            reader->cancel();
            throw rangeRequired();
        }
        // The server may end earlier than asked only at the end of the file: asked for 262144 to
        // 524287 of 300000 bytes, it must answer 262144 to 299999. A size already known must not
        // change.
        const bool valid = start < range->size && range->size <= OraclePdfRangeReader::maxFileBytes
            && range->first == start && range->size > 0 && range->last == std::min(last, range->size - 1)
            && range->last >= range->first && (!state->total || *state->total == range->size)
            && library::mediaType(response->headers.value("content-type")) == "application/pdf";
        if (!valid) {
            reader->cancel();
            throw ApiFailure::invalidResponse();
        }
        const qint64 first = range->first;
        const qint64 size = range->size;
        const qint64 lastGiven = range->last;

        const qint64 expected = lastGiven - first + 1;
        QByteArray body;
        body.reserve(expected);
        bool readFailed = false;
        try {
            for (;;) {
                auto piece = co_await nextChunkWithin(reader, OraclePdfRangeReader::storageWait,
                    "Object storage body timed out", state->timers);
                if (!piece) {
                    break;
                }
                state->check();
                body += *piece;
                // Checked after each piece, so a body longer than announced is stopped early
                // instead of being collected in full.
                if (body.size() > OraclePdfRangeReader::chunkBytes || body.size() > expected) {
                    throw ApiFailure::invalidResponse();
                }
            }
        } catch (const ApiFailure &) {
            reader->cancel();
            throw;
        } catch (...) {
            readFailed = true;
        }
        if (readFailed) {
            reader->cancel();
            state->check();
            throw unavailable();
        }
        // Set only once the body has been read to its end; every earlier way out leaves it unset.
        guard.done = true;
        if (body.size() != expected || !startsPdf(start, body)) {
            throw ApiFailure::invalidResponse();
        }
        state->total = size;
        state->check();
        co_return OraclePdfChunk { .offset = start, .total = size, .bytes = body, .identity = std::nullopt };
    }
}

// One chunk: the node first, object storage only while the node has not served the file.
Task<OraclePdfChunk> fetchChunk(std::shared_ptr<State> state, qint64 start, qint64 end)
{
    state->check();
    // The size is compared only when known. A start equal to the size is already past the file, as
    // offsets count from 0.
    if (start < 0 || start >= OraclePdfRangeReader::maxFileBytes || (state->total && start >= *state->total)
        || start >= end || end - start > OraclePdfRangeReader::chunkBytes) {
        throw ApiFailure::invalidResponse();
    }
    std::optional<OraclePdfChunk> chunk;
    // A node that has never served the file is asked once, then storage takes over. After it has
    // served a chunk, it is asked up to three times, with pauses of 150 ms and 300 ms.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0) {
            if (state->officeRetry) {
                state->officeRetry();
            }
            const Milliseconds pause = attempt == 1 ? 150ms : 300ms;
            co_await sleepFor(pause, state->timers);
        }
        state->check();
        if (state->officeRange) {
            auto answer = co_await state->officeRange(start, end);
            chunk = std::move(answer);
        }
        state->check();
        if (chunk || !state->identity) {
            break;
        }
    }
    if (chunk) {
        // A chunk that does not fit counts as a changed file, which also stops further reading
        // ahead.
        if (!state->fits(*chunk, start, end)) {
            throw changed();
        }
        state->identity = chunk->identity;
        state->total = chunk->total;
        co_return OraclePdfChunk(*chunk);
    }
    if (state->identity) {
        throw unavailable();
    }
    co_return co_await fromStorage(state, start, end);
}

// Fetches a chunk once for every reader of its key and caches it.
Task<OraclePdfChunk> fetchAndCache(
    std::shared_ptr<State> state, QString key, quint64 id, qint64 start, qint64 end)
{
    std::exception_ptr error;
    OraclePdfChunk chunk;
    try {
        auto fetched = co_await fetchChunk(state, start, end);
        chunk = std::move(fetched);
        // Nothing waits between this check and the caching below, so a fetch that ends after
        // close() cannot refill the cleared cache.
        state->check();
    } catch (const ApiFailure &failure) {
        state->fileChanged = state->fileChanged || failure.code() == u"library_changed";
        error = std::current_exception();
    } catch (...) {
        error = std::current_exception();
    }
    // Removed on success and failure alike; a failed fetch left here would be given to every later
    // reader of the key.
    state->dropPending(key, id);
    if (error) {
        std::rethrow_exception(error);
    }
    state->cache(key, chunk);
    co_return chunk;
}

std::shared_ptr<Shared<OraclePdfChunk>> startFetch(
    const std::shared_ptr<State> &state, const QString &key, qint64 start, qint64 end)
{
    const quint64 id = ++state->nextId;
    auto fetch = std::make_shared<Shared<OraclePdfChunk>>(fetchAndCache(state, key, id, start, end));
    // A fetch that finished at once has already tried to remove its entry, so inserting it now
    // would leave it pending for good.
    if (!fetch->isDone()) {
        state->pending.insert(key, State::Pending { id, fetch });
    }
    return fetch;
}

Task<OraclePdfChunk> readChunk(std::shared_ptr<State> state, qint64 start, std::optional<qint64> end)
{
    state->check();
    const qint64 stop = end.value_or(start + OraclePdfRangeReader::chunkBytes);
    const QString key = keyOf(start, stop);
    if (const auto found = state->chunkIndex.constFind(key); found != state->chunkIndex.cend()) {
        // Moves the entry to the newest end without copying it, which makes eviction take the
        // least recently used chunk. The iterator in chunkIndex stays valid.
        state->chunks.splice(state->chunks.end(), state->chunks, *found);
        co_return OraclePdfChunk((*found)->second);
    }
    std::shared_ptr<Shared<OraclePdfChunk>> fetch;
    if (const auto found = state->pending.constFind(key); found != state->pending.cend()) {
        fetch = found->fetch;
    } else {
        fetch = startFetch(state, key, start, stop);
    }
    co_return co_await fetch->get();
}

// The chunks after a range, on the grid of the range's own chunks, where the range that follows
// asks for them: as many as asked for, not past the file's end, and never more than the cache holds
// beside the range itself, so that they never push out the range being read.
void readAhead(const std::shared_ptr<State> &state, qint64 start, qint64 end)
{
    if (state->readAheadChunks <= 0 || state->fileChanged || !state->total || !state->usable()) {
        return;
    }
    // With a range of 1048576 bytes, 15728640 remain, room for 60 full chunks. Chunks already
    // cached or pending use up room as well.
    qint64 room = OraclePdfRangeReader::maxCachedBytes - (end - start);
    qint64 offset = end;
    for (int i = 0; i < state->readAheadChunks && offset < *state->total; ++i) {
        // The stop is cut at the file's end just as a range's last chunk is, so the keys agree:
        // for 300000 bytes both use "262144:300000".
        const qint64 stop = std::min(offset + OraclePdfRangeReader::chunkBytes, *state->total);
        room -= stop - offset;
        if (room < 0) {
            return;
        }
        const QString key = keyOf(offset, stop);
        if (!state->chunkIndex.contains(key) && !state->pending.contains(key)) {
            // Nobody awaits it: a failure only leaves the chunk to be read when it is asked for.
            (void)startFetch(state, key, offset, stop);
        }
        offset = stop;
    }
}

Task<QByteArray> assembleRange(std::shared_ptr<State> state, qint64 start, qint64 end)
{
    state->check();
    // Refuses every range until a chunk has told the file's size.
    if (start < 0 || start >= end || !state->total || end > *state->total
        || end - start > OraclePdfRangeReader::maxRangeBytes) {
        throw ApiFailure::invalidResponse();
    }
    std::vector<Task<OraclePdfChunk>> reads;
    // The grid begins at start, not at multiples of the chunk size: 100 to 600000 is read as 100
    // to 262244, 262244 to 524388 and 524388 to 600000.
    for (qint64 offset = start; offset < end; offset += OraclePdfRangeReader::chunkBytes) {
        reads.push_back(readChunk(state, offset, std::min(offset + OraclePdfRangeReader::chunkBytes, end)));
    }
    readAhead(state, start, end);
    std::vector<OraclePdfChunk> chunks;
    std::exception_ptr firstFailure;
    // Every read is awaited even after one has failed, and the failure that comes first in file
    // order is the one reported.
    for (auto &read : reads) {
        try {
            auto chunk = co_await std::move(read);
            chunks.push_back(std::move(chunk));
        } catch (...) {
            if (!firstFailure) {
                firstFailure = std::current_exception();
            }
        }
    }
    if (firstFailure) {
        std::rethrow_exception(firstFailure);
    }
    QByteArray bytes;
    bytes.reserve(end - start);
    for (const OraclePdfChunk &chunk : chunks) {
        state->check();
        // Each chunk must begin where the bytes joined so far end, so a gap, an overlap or an
        // excess is refused.
        if (chunk.offset != start + bytes.size() || bytes.size() + chunk.bytes.size() > end - start) {
            throw ApiFailure::invalidResponse();
        }
        bytes += chunk.bytes;
    }
    state->check();
    if (bytes.size() != end - start) {
        throw ApiFailure::invalidResponse();
    }
    co_return bytes;
}

} // namespace

OraclePdfRangeReader::OraclePdfRangeReader(
    StreamUrl streamUrl, Allowed allowed, OfficeRange officeRange, OfficeRetry officeRetry, Options options)
    : state_(std::make_shared<State>(std::move(streamUrl), std::move(allowed), std::move(officeRange),
        std::move(officeRetry), std::move(options)))
{
}

OraclePdfRangeReader::~OraclePdfRangeReader()
{
    close();
}

Task<OraclePdfChunk> OraclePdfRangeReader::read(qint64 start, std::optional<qint64> end)
{
    return readChunk(state_, start, end);
}

Task<QByteArray> OraclePdfRangeReader::rangeData(qint64 start, qint64 end)
{
    return assembleRange(state_, start, end);
}

bool OraclePdfRangeReader::usable() const
{
    return state_->usable();
}

// Fetches still running keep the State alive and fail at their next check. The identity and the
// size stay readable afterwards.
void OraclePdfRangeReader::close()
{
    State &state = *state_;
    state.closed = true;
    state.chunks.clear();
    state.chunkIndex.clear();
    state.pending.clear();
    state.cachedBytes = 0;
    state.url.reset();
    state.urlPath.reset();
    state.urlExpiry.reset();
    state.urlRequest.reset();
    state.client->close();
}

std::optional<QString> OraclePdfRangeReader::identity() const
{
    return state_->identity;
}

std::optional<qint64> OraclePdfRangeReader::total() const
{
    return state_->total;
}

qint64 OraclePdfRangeReader::cachedBytes() const
{
    return state_->cachedBytes;
}

QStringList OraclePdfRangeReader::cachedKeys() const
{
    QStringList keys;
    for (const auto &entry : state_->chunks) {
        keys.append(entry.first);
    }
    return keys;
}

} // namespace rarade
