/*
 * Sends requests for managed office hosts through a client bound to the discovered certificate and
 * address, and the others through a normal client. sendThrough finds or starts one discovery per
 * origin, waits for its entry, counts the request as active and wraps the response body so that
 * the entry stays in use until the body is done. A failed exchange or expired trust retires the
 * entry: it leaves the pins, the next request discovers anew, and the client closes after its last
 * use. The coroutines share State and may outlast the OfficeTransport object.
 */
#include "app/net/office/office_transport.h"

#include "app/core/errors.h"
#include "app/net/http/curl_transport.h"
#include "app/net/office/office_hosts.h"

#include <QUrl>

#include <map>
#include <set>

namespace rarade {

// One pinned client and its use: it closes when it is retired and no request uses it any more.
struct OfficeTransport::PinnedEntry {
    std::unique_ptr<HttpTransport> client;
    OfficeTlsTrust trust;
    std::function<void(PinnedEntry *)> onClose;
    // Requests being sent plus response bodies not yet finished. sendThrough raises it, and each
    // raise is matched by one release().
    qint64 active = 0;
    bool retired = false;
    bool closed = false;

    // With two uses active this only sets the flag, and the second release() closes the client;
    // with none active it closes at once.
    void retire()
    {
        retired = true;
        if (active == 0) {
            close();
        }
    }

    void release()
    {
        --active;
        if (retired && active == 0) {
            close();
        }
    }

    void close()
    {
        if (closed) {
            return;
        }
        // Set before the client is closed, so that a nested call returns early.
        closed = true;
        client->close();
        // The callback removes the entry from State::entries and so drops an owner of it; it
        // therefore comes last and is moved out of the entry before it runs.
        if (auto notify = std::exchange(onClose, {})) {
            notify(this);
        }
    }
};

namespace {

using Entry = OfficeTransport::PinnedEntry;
// An origin's discovery, pending or done; failed once it ended in an error, so that a failure
// nobody waited for (every waiter aborted) is never handed to a later request.
struct PendingEntry {
    std::optional<Shared<std::shared_ptr<Entry>>> shared;
    bool failed = false;
};
using EntryFuture = std::shared_ptr<PendingEntry>;

} // namespace

struct OfficeTransport::State {
    const Clock *clock = nullptr;
    OfficeTlsBootstrap bootstrap;
    std::unique_ptr<HttpTransport> normal;
    PinnedClientFactory pinned;
    // The entry that new requests of an origin get, or the discovery they wait for.
    std::map<QString, EntryFuture> pins;
    // Every open entry, including retired ones that have left pins but are still in use, so that
    // close() reaches them too.
    std::set<std::shared_ptr<Entry>> entries;
    bool closed = false;

    explicit State(OfficeTlsBootstrap::Options options)
        : bootstrap(std::move(options))
    {
    }

    // Drops the origin's pin if it is still this future (a newer one is left alone), then retires.
    void retire(const QString &origin, const EntryFuture &future, Entry &entry)
    {
        const auto found = pins.find(origin);
        if (found != pins.end() && found->second == future) {
            pins.erase(found);
        }
        entry.retire();
    }
};

namespace {

using State = OfficeTransport::State;

Task<std::optional<QHostAddress>> fixedAddress(QHostAddress address)
{
    co_return std::optional<QHostAddress>(address);
}

Task<std::shared_ptr<Entry>> createEntry(std::shared_ptr<State> state, QString address)
{
    auto trust = co_await state->bootstrap.discover(address);
    // The transport may have been closed during the discovery. Without this test a client would be
    // made after close() had gone through the entries.
    if (state->closed) {
        throw ClientError(officeTransportClosed);
    }
    auto entry = std::make_shared<Entry>();
    entry->client = state->pinned(trust);
    entry->trust = trust;
    // Weak, because the state's entries set owns the entry; a strong pointer back would keep both
    // alive.
    std::weak_ptr<State> weak = state;
    entry->onClose = [weak](Entry *closing) {
        if (auto alive = weak.lock()) {
            std::erase_if(alive->entries, [closing](const auto &held) { return held.get() == closing; });
        }
    };
    state->entries.insert(entry);
    co_return std::shared_ptr<Entry>(entry);
}

Task<std::shared_ptr<Entry>> discoverEntry(
    std::shared_ptr<State> state, QString address, std::shared_ptr<PendingEntry> pending)
{
    try {
        auto entry = co_await createEntry(state, address);
        co_return std::shared_ptr<Entry>(entry);
    } catch (...) {
        // Marked before the error reaches the waiters, since sendThrough reads the flag to decide
        // whether to unpin the origin.
        pending->failed = true;
        throw;
    }
}

// The origin's entry, or ClientError "Request aborted" as soon as the request's abort fires (the
// discovery goes on for the other requests of the origin).
Task<std::shared_ptr<Entry>> waitForEntry(EntryFuture future, AbortSignal abort)
{
    // Both the abort callback and the relay hold this completion, so either can end the wait, and
    // an abort leaves the shared discovery untouched.
    Completion<std::shared_ptr<Entry>> done;
    const auto subscription = abort.onAbort([done] { done.fail(ClientError("Request aborted")); });
    (void)detail::relay<std::shared_ptr<Entry>>(future->shared->get(), done);
    co_return co_await done;
}

// What a tracked body shares with its reads: the inner body, and the entry it releases once.
struct Relay {
    std::shared_ptr<BodyReader> inner;
    std::shared_ptr<Entry> entry;
    // Weak, so that a body kept by a caller does not keep the transport's state alive.
    std::weak_ptr<State> state;
    QString origin;
    EntryFuture future;
    bool released = false;

    void release()
    {
        if (!released) {
            released = true;
            entry->release();
        }
    }

    void retire()
    {
        if (auto alive = state.lock()) {
            alive->retire(origin, future, *entry);
        } else {
            // With the state gone there is no pin left to drop, only the entry to retire.
            entry->retire();
        }
    }
};

Task<std::optional<QByteArray>> relayNext(std::shared_ptr<Relay> relay)
{
    // After the end, an error or a cancel, a further read reports the end of the body and leaves
    // the inner reader alone.
    if (relay->released) {
        co_return std::optional<QByteArray>();
    }
    std::optional<QByteArray> chunk;
    try {
        auto next = co_await relay->inner->next();
        chunk = std::move(next);
    } catch (...) {
        // A broken body ends the use of the whole client: the origin is unpinned, and the client
        // closes once no other request uses it.
        relay->retire();
        relay->release();
        throw;
    }
    if (!chunk) {
        relay->release();
    }
    co_return chunk;
}

// Relays the pinned client's body unchanged; an error of it retires the entry, and however the
// relay ends (end, error, cancel, destruction) the entry is released once.
class TrackedBody final : public BodyReader {
public:
    explicit TrackedBody(std::shared_ptr<Relay> relay)
        : relay_(std::move(relay))
    {
    }
    ~TrackedBody() override { cancel(); }

    Task<std::optional<QByteArray>> next() override { return relayNext(relay_); }
    void pause() override { relay_->inner->pause(); }
    void resume() override { relay_->inner->resume(); }
    void cancel() override
    {
        relay_->inner->cancel();
        relay_->release();
    }

private:
    std::shared_ptr<Relay> relay_;
};

QString originOf(const QUrl &url)
{
    return url.scheme() + QStringLiteral("://") + url.host() + QLatin1Char(':')
        + QString::number(url.port(443));
}

Task<HttpResponse> sendThrough(std::shared_ptr<State> state, HttpRequest request)
{
    if (state->closed) {
        throw ClientError(officeTransportClosed);
    }
    const QUrl url = request.parsedUrl();
    if (!managedOfficeHost(url.host())) {
        co_return co_await state->normal->send(std::move(request));
    }
    // Plain HTTP to a managed host is refused, not redirected or upgraded.
    if (url.scheme() != QLatin1String("https")) {
        throw ClientError(officeHttpsRequired);
    }
    const QString origin = originOf(url);
    EntryFuture future;
    if (const auto found = state->pins.find(origin); found != state->pins.end() && !found->second->failed) {
        future = found->second;
    } else {
        // Created before the discovery starts, because discoverEntry needs the record to mark a
        // failure. Its optional is filled on the next line.
        future = std::make_shared<PendingEntry>();
        future->shared.emplace(discoverEntry(state, QString::fromLatin1(request.url), future));
        // No wait lies between the search in pins and this line, so a later request of the origin
        // joins this discovery instead of starting a second one.
        state->pins[origin] = future;
    }
    std::shared_ptr<Entry> entry;
    try {
        auto ready = co_await waitForEntry(future, request.abort);
        entry = std::move(ready);
    } catch (...) {
        // Only the discovery's own failure unpins the origin, not this request's abort.
        const auto found = state->pins.find(origin);
        // Another request may already have replaced the pin, so it is erased only if it is still
        // this one.
        if (future->failed && found != state->pins.end() && found->second == future) {
            state->pins.erase(found);
        }
        throw;
    }
    // Trust ends at the very second of expiresAt: at 12:00:00 an expiry of 12:00:00 is refused.
    // This request fails; it is the next one that starts a new discovery.
    if (entry->retired || entry->closed || entry->trust.expiresAt <= state->clock->nowUtc()) {
        state->retire(origin, future, *entry);
        throw ClientError(officeTrustMustBeRefreshed);
    }
    // From here each way out owes exactly one release(): after a failed send, for an answer
    // without a body, or later through Relay.
    ++entry->active;
    std::optional<HttpResponse> inner;
    try {
        auto response = co_await entry->client->send(std::move(request));
        inner.emplace(std::move(response));
    } catch (...) {
        // Whatever made send() fail, the entry is given up, while other requests still using it
        // may finish.
        state->retire(origin, future, *entry);
        entry->release();
        throw;
    }
    if (!inner->body) {
        entry->release();
        co_return std::move(*inner);
    }
    auto relay = std::make_shared<Relay>();
    relay->inner = std::shared_ptr<BodyReader>(std::move(inner->body));
    relay->entry = entry;
    relay->state = state;
    relay->origin = origin;
    relay->future = future;
    HttpResponse response = std::move(*inner);
    response.body = std::make_unique<TrackedBody>(std::move(relay));
    co_return response;
}

} // namespace

std::unique_ptr<HttpTransport> OfficeTransport::normalClient(std::shared_ptr<const LanDiscovery> discovery)
{
    CurlTransport::Options options;
    configureOfficeLocalResolution(options, std::move(discovery));
    return std::make_unique<CurlTransport>(std::move(options));
}

std::unique_ptr<HttpTransport> OfficeTransport::pinnedClient(const OfficeTlsTrust &trust)
{
    CurlTransport::Options options;
    options.trustedRootPem = trust.certificatePem;
    options.direct = true;
    const QHostAddress address = trust.address;
    // Ignores the host and port asked for and gives the address that served the profile, so DNS
    // has no say in where the connection goes.
    options.resolve = [address](QString, quint16, AbortSignal) { return fixedAddress(address); };
    return std::make_unique<CurlTransport>(std::move(options));
}

OfficeTransport::OfficeTransport()
    : OfficeTransport(Options {})
{
}

OfficeTransport::OfficeTransport(Options options)
{
    // A discovery given in one place serves both; with none given, one new instance is shared.
    // This must precede the move of options.bootstrap below.
    if (!options.bootstrap.discovery) {
        options.bootstrap.discovery
            = options.discovery ? options.discovery : std::make_shared<LanDiscovery>();
    }
    if (!options.discovery) {
        options.discovery = options.bootstrap.discovery;
    }
    state_ = std::make_shared<State>(std::move(options.bootstrap));
    state_->clock = options.clock;
    state_->normal = options.normalClient ? std::move(options.normalClient) : normalClient(options.discovery);
    state_->pinned
        = options.pinnedClient ? std::move(options.pinnedClient) : PinnedClientFactory(&pinnedClient);
}

OfficeTransport::~OfficeTransport()
{
    close();
}

Task<HttpResponse> OfficeTransport::send(HttpRequest request)
{
    return sendThrough(state_, std::move(request));
}

void OfficeTransport::close()
{
    if (state_->closed) {
        return;
    }
    // Set first, so that a discovery still running finds it when it resumes in createEntry.
    state_->closed = true;
    state_->normal->close();
    // A copy, because entry->close() erases the entry from state_->entries through onClose and
    // would invalidate the iteration. It also keeps each entry alive during its own close().
    const auto entries = state_->entries;
    for (const auto &entry : entries) {
        // close() instead of retire(), so requests still active do not delay it.
        entry->close();
    }
    state_->pins.clear();
}

int OfficeTransport::openEntries() const
{
    // Counts retired entries still in use as well; after close() it is 0.
    return int(state_->entries.size());
}

} // namespace rarade
