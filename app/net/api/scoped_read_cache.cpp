/*
 * Caches read answers as compact JSON text, bounded by age, entry count and total bytes. A read
 * first drops what has expired, then parses the stored text on a hit, or awaits the loader on a
 * miss and stores its result. invalidate empties the cache and raises the generation, so a load
 * begun earlier still answers its caller but is not stored. Reads that miss at the same time each
 * run their own loader.
 */
#include "app/net/api/scoped_read_cache.h"

#include "app/net/api/read_coalescer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

namespace rarade {

struct ScopedReadCache::State {
    struct Key {
        RequestContext context;
        QString path;
        QString query;

        friend bool operator==(const Key &, const Key &) = default;
    };

    struct Entry {
        Key key;
        qint64 bytes = 0;
        Milliseconds expires { 0 };
        QByteArray json;
    };

    const Clock *clock = nullptr;
    Milliseconds start { 0 };
    // Least recently used first. At most 16 entries, so a linear search is the simple choice.
    std::vector<Entry> entries;
    // Sum of the entries' bytes; whatever removes an entry for good must subtract its size.
    qint64 bytes = 0;
    qint64 generation = 0;

    Milliseconds elapsed() const { return clock->elapsed() - start; }

    std::vector<Entry>::iterator find(const Key &key)
    {
        return std::find_if(
            entries.begin(), entries.end(), [&](const Entry &entry) { return entry.key == key; });
    }

    void erase(std::vector<Entry>::iterator it)
    {
        bytes -= it->bytes;
        entries.erase(it);
    }

    void dropExpired(Milliseconds now)
    {
        // An entry expiring at 5,000 ms is kept at 4,999 and dropped at 5,000.
        std::erase_if(entries, [&](const Entry &entry) {
            if (entry.expires > now) {
                return false;
            }
            bytes -= entry.bytes;
            return true;
        });
    }

    void store(Key key, QByteArray text)
    {
        const qint64 size = text.size();
        // Two misses of one key may overlap; the later result replaces the earlier, whose size
        // must not stay in the total.
        if (const auto it = find(key); it != entries.end()) {
            erase(it);
        }
        // read passes only texts of at most maxBytes, so the new entry fits at the latest once all
        // others are gone.
        while (!entries.empty() && (bytes + size > maxBytes || qint64(entries.size()) >= maxEntries)) {
            erase(entries.begin());
        }
        entries.push_back(Entry { std::move(key), size, elapsed() + ttl, std::move(text) });
        bytes += size;
    }

    static Task<Json> read(std::shared_ptr<State> state, Key key, Loader loader)
    {
        state->dropExpired(state->elapsed());
        if (const auto it = state->find(key); it != state->entries.end()) {
            // A hit becomes the most recently used; its expiry stays.
            Entry hit = std::move(*it);
            // Erased directly, not through erase(), because the entry comes straight back and the
            // byte total must stay.
            state->entries.erase(it);
            const QByteArray text = hit.json;
            state->entries.push_back(std::move(hit));
            co_return json::parse(text);
        }
        const qint64 generation = state->generation;
        auto value = co_await loader();
        QByteArray text = json::compact(value);
        if (state->generation == generation && text.size() <= maxBytes) {
            state->store(std::move(key), std::move(text));
        }
        // The value is this caller's own: the loader made it for this call.
        co_return value;
    }
};

ScopedReadCache::ScopedReadCache(const Clock &clock)
    : state_(std::make_shared<State>())
{
    state_->clock = &clock;
    state_->start = clock.elapsed();
}

ScopedReadCache::~ScopedReadCache() = default;

Task<Json> ScopedReadCache::read(
    const RequestContext &context, const QString &path, const url::QueryItems &query, Loader loader)
{
    // The query text is sorted by key, so a=1, b=2 and b=2, a=1 find the same entry.
    return State::read(state_, State::Key { context, path, readQueryText(query) }, std::move(loader));
}

void ScopedReadCache::invalidate()
{
    ++state_->generation;
    state_->entries.clear();
    state_->bytes = 0;
}

qint64 ScopedReadCache::entries() const
{
    return state_->entries.size();
}

qint64 ScopedReadCache::bytes() const
{
    return state_->bytes;
}

} // namespace rarade
