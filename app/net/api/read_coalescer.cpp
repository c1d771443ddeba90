#include "app/net/api/read_coalescer.h"

#include <nlohmann/json.hpp>

#include <QHash>

#include <algorithm>

namespace rarade {

QString readQueryText(const url::QueryItems &query)
{
    url::QueryItems sorted = query;
    // QString's operator< compares UTF-16 code units, which is the order the key asks for.
    std::stable_sort(
        sorted.begin(), sorted.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    // Written by hand rather than through a JSON object, so that a repeated key stays in the text.
    QByteArray text = "{";
    for (const auto &[key, value] : sorted) {
        if (text.size() > 1) {
            text.append(',');
        }
        text.append(json::compact(Json(json::toStd(key))));
        text.append(':');
        text.append(json::compact(Json(json::toStd(value))));
    }
    text.append('}');
    return QString::fromUtf8(text);
}

namespace {

struct ReadKey {
    RequestContext context;
    qint64 generation = 0;
    QString path;
    QString query;

    friend bool operator==(const ReadKey &, const ReadKey &) = default;
};

size_t qHash(const ReadKey &key, size_t seed = 0) noexcept
{
    return qHashMulti(seed, key.context, key.generation, key.path, key.query);
}

} // namespace

struct ReadCoalescer::State {
    // The value of a read, held once for all its callers.
    using Held = std::shared_ptr<Json>;

    struct Pending {
        quint64 id = 0;
        Shared<Held> result;
        // Callers that have not yet taken the value.
        std::shared_ptr<int> waiting;
    };

    qint64 generation = 0;
    quint64 nextId = 0;
    QHash<ReadKey, Pending> inFlight;

    // Runs the loader and, when it ends either way, drops the entry it was stored under, but only
    // while the key still names this same read (invalidate may have emptied the map meanwhile).
    static Task<Held> load(std::weak_ptr<State> weak, ReadKey key, quint64 id, Loader loader)
    {
        std::exception_ptr failure;
        try {
            auto value = co_await loader();
            forget(weak, key, id);
            co_return std::make_shared<Json>(std::move(value));
        } catch (...) {
            failure = std::current_exception();
        }
        forget(weak, key, id);
        std::rethrow_exception(failure);
    }

    // Each caller owns its value: the last to take it gets the read's own, the others a copy (a
    // list of many records takes a long turn to copy). No caller joins once the read has ended, so
    // the count is whole when the value arrives.
    static Task<Json> take(Shared<Held> result, std::shared_ptr<int> waiting)
    {
        auto value = co_await result.get();
        if (--*waiting == 0) {
            co_return std::move(*value);
        }
        co_return Json(*value);
    }

    static void forget(const std::weak_ptr<State> &weak, const ReadKey &key, quint64 id)
    {
        if (const auto state = weak.lock()) {
            const auto it = state->inFlight.constFind(key);
            if (it != state->inFlight.cend() && it->id == id) {
                state->inFlight.erase(it);
            }
        }
    }
};

ReadCoalescer::ReadCoalescer()
    : state_(std::make_shared<State>())
{
}

ReadCoalescer::~ReadCoalescer() = default;

Task<Json> ReadCoalescer::run(
    const RequestContext &context, const QString &path, const url::QueryItems &query, Loader loader)
{
    ReadKey key { context, state_->generation, path, readQueryText(query) };
    const auto joined = state_->inFlight.constFind(key);
    if (joined != state_->inFlight.cend()) {
        ++*joined->waiting;
        return State::take(joined->result, joined->waiting);
    }
    const bool share = state_->inFlight.size() < maxKeys;
    const quint64 id = ++state_->nextId;
    Shared<State::Held> result(State::load(state_, key, id, std::move(loader)));
    auto waiting = std::make_shared<int>(1);
    // A loader that completed at once has nothing left to share.
    if (share && !result.isDone()) {
        state_->inFlight.insert(std::move(key), State::Pending { id, result, waiting });
    }
    return State::take(std::move(result), std::move(waiting));
}

void ReadCoalescer::invalidate()
{
    ++state_->generation;
    state_->inFlight.clear();
}

qint64 ReadCoalescer::inFlight() const
{
    return state_->inFlight.size();
}

} // namespace rarade
