#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/core/url.h"
#include "app/net/api/request_context.h"

#include <functional>
#include <memory>

// Shares one server read among the callers that ask for the same thing while it is in flight, so
// that panels reading the same list at once cause one request. Keeps nothing once a read has ended.
// Reads are keyed by request context, the coalescer's generation, path and query text; every caller
// gets its own copy of the value, and a failure reaches every caller that joined the read.
namespace rarade {

// The text a query is keyed by: its entries sorted by key (UTF-16 code units; entries with equal
// keys keep their order), written as a compact JSON object; no entries give "{}".
QString readQueryText(const url::QueryItems &query);

class ReadCoalescer {
public:
    // Most reads kept for sharing at one time; a read beyond them runs for its caller alone.
    static constexpr qint64 maxKeys = 64;

    using Loader = std::function<Task<Json>()>;

    ReadCoalescer();
    ~ReadCoalescer();
    ReadCoalescer(const ReadCoalescer &) = delete;
    ReadCoalescer &operator=(const ReadCoalescer &) = delete;

    // Joins the read in flight under the same key, or starts loader at once (a throw from loader
    // itself becomes the read's failure). An absent query is an empty one.
    Task<Json> run(
        const RequestContext &context, const QString &path, const url::QueryItems &query, Loader loader);

    // Makes every later call start a new read; reads in flight still complete for their callers.
    void invalidate();

    // Reads held for sharing now.
    qint64 inFlight() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace rarade
