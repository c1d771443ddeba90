#pragma once

#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/core/url.h"
#include "app/net/api/request_context.h"

#include <chrono>
#include <functional>
#include <memory>

// Keeps the JSON text of small reference answers (the office's document types) for 30 s, so that
// the dialogs that all read them cost one request. Entries are keyed by request context, path and
// query text (readQueryText), bounded to 16 entries and 262,144 bytes of text in all, and evicted
// least recently used first. It keeps text, not values: every caller decodes a copy of its own.
namespace rarade {

class ScopedReadCache {
public:
    static constexpr Milliseconds ttl = std::chrono::seconds(30);
    static constexpr qint64 maxBytes = 262'144;
    static constexpr qint64 maxEntries = 16;

    using Loader = std::function<Task<Json>()>;

    // Time runs on clock's monotonic elapsed(), counted from construction; clock outlives the cache.
    explicit ScopedReadCache(const Clock &clock = Clock::system());
    ~ScopedReadCache();
    ScopedReadCache(const ScopedReadCache &) = delete;
    ScopedReadCache &operator=(const ScopedReadCache &) = delete;

    // The cached value under the key, or loader's value (stored when it is small enough and the cache
    // was not invalidated meanwhile). Concurrent misses each load; the later store wins. A failure of
    // loader reaches the caller and stores nothing. An absent query is an empty one.
    Task<Json> read(
        const RequestContext &context, const QString &path, const url::QueryItems &query, Loader loader);

    // Empties the cache; loads under way return their value but store nothing.
    void invalidate();

    // Entries held, and the sum of their sizes in bytes.
    qint64 entries() const;
    qint64 bytes() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace rarade
